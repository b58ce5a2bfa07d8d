/*
 * Keeps the probability grid of a half-sib data set in step with edits of its chromosomes and
 * individuals, and refuses edits the grid cannot follow. DeleteGridChromosome and
 * DeleteGridIndividual change the grid in memory and set m_gridEdited, and HalfSibGridText writes
 * it in the layout of its file. HalfSibGridEditRefusal tries an edit on a copy, then reads the
 * resulting file text back to see whether the grid still fits. The probabilities are indexed by
 * chromosome, point and individual, while the text has one line per individual.
 */
#include "dataset/half_sib_grid_edits.h"

#include <cstddef>
#include <vector>

#include "dataset/half_sib_grid_reader.h"
#include "dataset/half_sib_grid_values.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"

namespace {

bool HoldsGrid(const CSourceData& data) {
  return data.m_halfSib != 0 && !data.m_gridProbabilities.empty();
}

// Appends the values of a row, a blank between them, and ends the line.
template <typename Value>
void AppendRow(std::string& text, const std::vector<std::vector<Value>>& values,
               std::string (*written)(Value)) {
  // Kept across chromosomes, so that they share one line with single blanks: {{1, 1}, {2}} becomes
  // "1 1 2".
  bool first = true;
  for (const std::vector<Value>& chromosome : values) {
    for (const Value value : chromosome) {
      if (!first) text += ' ';
      text += written(value);
      first = false;
    }
  }
  text += '\n';
}

std::string CodeText(int code) { return FormatText("%d", code); }

// The individuals the grid holds probabilities of.
std::size_t GridIndividuals(const CSourceData& data) {
  // Each point holds one value per individual, so the first point found gives the count;
  // chromosomes without points are passed over.
  for (const auto& points : data.m_gridProbabilities) {
    if (!points.empty()) return points[0].size();
  }
  return 0;
}

// What the edited data set holds that its grid has no values of: a
// chromosome or individuals added; "" when it has them all.
std::string ValuesMissing(const CSourceData& edited) {
  const int chromosomes = static_cast<int>(edited.m_gridProbabilities.size());
  if (edited.m_chromosomeCount > chromosomes) {
    // The message names the first chromosome without values: a grid of 3 chromosomes under an
    // edited data set of 4 gives 4.
    return FormatText("holds no grid points of chromosome %d, which the edit adds", chromosomes + 1);
  }
  const int individuals = static_cast<int>(GridIndividuals(edited));
  if (edited.m_sampleSize > individuals) {
    return FormatText("holds no probabilities of individual %d, which the edit adds",
                      individuals + 1);
  }
  return {};
}

// A chromosome whose length, after the edit, takes another number of points
// than its grid holds (`points`); "" when none does.
std::string LengthMisfit(const CSourceData& edited, const std::vector<int>& points) {
  for (int c = 0; c < edited.m_chromosomeCount && c < static_cast<int>(points.size()); ++c) {
    const double length = edited.m_chromosomeLengths[c];
    // By the rule in the message below, a length of 100 cM takes 201 points and one of 101 cM
    // takes 203, so lengthening a chromosome can leave its points too few.
    const long long takes = GridPointsOfLength(length);
    if (takes != points[c]) {
      return FormatText(
          "gives chromosome %d %d grid points, two for each whole cM of its length and one more, "
          "and the edit makes the chromosome %g cM long, which takes %lld",
          c + 1, points[c], length, takes);
    }
  }
  return {};
}

}  // namespace

std::string HalfSibGridText(const CSourceData& data) {
  std::string text;
  AppendRow(text, data.m_gridCodes, CodeText);
  AppendRow(text, data.m_gridPositions, ShortestText);
  const std::size_t individuals = GridIndividuals(data);
  std::vector<std::vector<double>> row(data.m_gridProbabilities.size());
  for (std::size_t i = 0; i < individuals; ++i) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      row[c].clear();
      for (const std::vector<double>& point : data.m_gridProbabilities[c]) row[c].push_back(point[i]);
    }
    AppendRow(text, row, ShortestText);
  }
  return text;
}

void DeleteGridChromosome(CSourceData& data, int c) {
  if (!HoldsGrid(data) || c < 0 || c >= static_cast<int>(data.m_gridProbabilities.size())) return;
  const auto at = static_cast<std::ptrdiff_t>(c);
  // The four arrays run parallel by chromosome, so the same entry leaves each of them.
  data.m_gridPointCounts.erase(data.m_gridPointCounts.begin() + at);
  data.m_gridCodes.erase(data.m_gridCodes.begin() + at);
  data.m_gridPositions.erase(data.m_gridPositions.begin() + at);
  data.m_gridProbabilities.erase(data.m_gridProbabilities.begin() + at);
  // Codes must equal the chromosome's number from 1, so those after the gap are renumbered: 1 1 2
  // 2 3 3 without the second chromosome is first 1 1 3 3, then 1 1 2 2.
  for (std::size_t later = static_cast<std::size_t>(c); later < data.m_gridCodes.size(); ++later) {
    data.m_gridCodes[later].assign(data.m_gridCodes[later].size(), static_cast<int>(later) + 1);
  }
  // Tells HalfSibGridEditRefusal to build the text from the grid in place of the stored file text.
  data.m_gridEdited = true;
}

void DeleteGridIndividual(CSourceData& data, int i) {
  if (!HoldsGrid(data) || i < 0 || static_cast<std::size_t>(i) >= GridIndividuals(data)) return;
  for (auto& points : data.m_gridProbabilities) {
    // Each point of each chromosome loses the same entry, so all keep one value per remaining
    // individual in the same order.
    for (std::vector<double>& point : points) point.erase(point.begin() + i);
  }
  data.m_gridEdited = true;
}

std::string HalfSibGridEditRefusal(const CSourceData& data, const std::string& name,
                                   const std::function<void(CSourceData&)>& edit,
                                   GridEditShown shown) {
  if (!HoldsGrid(data)) return {};
  // The edit runs on a copy, so the caller's data set stays as it is whatever the outcome. The
  // answer holds for the real edit as far as `edit` does the same to the copy.
  CSourceData edited(data.m_sampleSize, data.m_chromosomeCount, data.m_maxMarkers);
  data.CopyTo(edited);
  edit(edited);
  // Tested first, since a data set without chromosomes has no grid text to read back.
  if (edited.m_chromosomeCount < 1) {
    return FormatText(
        "%s is refused, and nothing is changed or written: it would leave the half-sib data set "
        "without a chromosome, and its probability file <%s> without a grid point.",
        name.c_str(), data.m_probFileName.c_str());
  }
  // Additions are caught before the read, so that the message can name the chromosome or
  // individual without values instead of a line of the file.
  std::string reason = ValuesMissing(edited);
  if (reason.empty()) {
    // The grid is read back from the text its file would then hold.
    const std::string text = edited.m_gridEdited ? HalfSibGridText(edited) : edited.m_probFileText;
    // Copied before the read works on the grid: LengthMisfit needs the counts as the edit left
    // them.
    const std::vector<int> points = edited.m_gridPointCounts;
    ReadHalfSibGrid(edited, edited.m_probFileName, text);
    if (!HoldsGrid(edited)) {
      // A changed length is tried first because it explains the failure in terms of the edit; the
      // reader's own line and reason serve when the lengths agree.
      reason = LengthMisfit(edited, points);
      if (reason.empty()) {
        reason = FormatText("would hold a grid that does not fit the data set (line %d: %s)",
                            edited.m_probGridFacts.line, edited.m_probGridFacts.reason.c_str());
      }
    }
  }
  if (reason.empty()) return {};
  // The reason continues the words "probability file <name>", so each one begins with a verb such
  // as "holds", "gives" or "would hold".
  return FormatText(
      "%s is refused, and nothing is changed or written: the half-sib data set's probability file "
      "<%s> %s, so the data set would be read without the probability grid that half-sib mapping "
      "fits. The workbench does not compute the grid: edit the data set's file and its probability "
      "file together, then %sopen the data set again with File > Open.",
      name.c_str(), data.m_probFileName.c_str(), reason.c_str(),
      shown == GridEditShown::kOverItsWindow ? "close this window and " : "");
}
