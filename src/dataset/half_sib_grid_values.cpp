/*
 * Checks the tokens of a half-sib probability grid one at a time and words the refusal for each
 * that does not fit. The three token readers share a convention: an empty string means that the
 * value has been stored, and a text means that the grid has to be refused. Nothing here keeps
 * state or changes the data set, so the order of calls is up to the reader that walks the rows.
 */
#include "dataset/half_sib_grid_values.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"

namespace {

// Half the grid's step, cM.
constexpr double kGridSlack = 0.5;

}  // namespace

long long GridPointsOfLength(double length) {
  // The negated comparison also catches NaN, which gets one point just as a negative length does.
  if (!(length >= 0.0)) return 1;
  // The cap keeps the conversion to an integer in range for huge or infinite lengths. A length of
  // 12.7 cM gives 2 * 12 + 1 = 25 points, one of 0.9 cM gives 1.
  return 2 * static_cast<long long>(std::floor(std::min(length, 1.0e9))) + 1;
}

std::optional<GridPointOff> FirstPointOffItsChromosome(const std::vector<std::vector<int>>& labels) {
  for (std::size_t c = 0; c < labels.size(); ++c) {
    const auto off =
        std::find_if(labels[c].begin(), labels[c].end(),
                     [number = static_cast<int>(c) + 1](int label) { return label != number; });
    if (off != labels[c].end()) {
      return GridPointOff{static_cast<int>(c), static_cast<int>(off - labels[c].begin()), *off};
    }
  }
  return std::nullopt;
}

std::string PointOffItsChromosomeText(const GridPointOff& off) {
  return FormatText("point %d of chromosome %d carries the code %d, not its chromosome's number %d",
                    off.point + 1, off.chromosome + 1, off.label, off.chromosome + 1);
}

std::string ReadGridCode(const std::string& token, int chromosomes, int& value) {
  const std::optional<int> number = WholeNumber(token);
  // A number too large for int is told apart first, so that it is not reported as no whole number.
  // A code such as 0 passes here and is left to FirstPointOffItsChromosome.
  if (!number && IsWholeNumberBeyondRange(token)) {
    return FormatText("the grid code \"%s\" is out of range (a point's code is the number of its "
                      "chromosome, from 1 to %d)",
                      token.c_str(), chromosomes);
  }
  if (!number) return FormatText("the grid code \"%s\" is not a whole number", token.c_str());
  value = *number;
  return {};
}

std::string ReadGridPosition(const CSourceData& data, int chromosome, const std::string& token,
                             double& value) {
  const std::optional<double> number = FiniteNumber(token);
  if (!number) return FormatText("the grid position \"%s\" is not a finite number", token.c_str());
  value = *number;
  // The markers' range, whatever their order: a map read with positions out
  // of order (with the reader's warning) keeps them as they stand.
  const std::vector<CMarkerInfo>& markers = data.m_markers[chromosome];
  const int count = data.m_markerCounts[chromosome];
  // Without markers both ends stay 0, and only positions from -0.5 to 0.5 are accepted.
  double lowest = 0.0;
  double highest = 0.0;
  if (count > 0) {
    const auto [low, high] = std::minmax_element(
        markers.begin(), markers.begin() + count,
        [](const CMarkerInfo& a, const CMarkerInfo& b) { return a.m_position < b.m_position; });
    lowest = low->m_position;
    highest = high->m_position;
  }
  // A grid that counts from 0 runs over the chromosome's length from there.
  const double from = std::min(lowest, 0.0);
  // Markers from 20 to 80 cM allow 0 to 80; markers from -10 to 50 allow -10 to 60, since their
  // length is 60.
  const double to = std::max(highest, highest - lowest);
  if (value >= from - kGridSlack && value <= to + kGridSlack) return {};
  return FormatText("the grid position %s cM is not on chromosome %d (%g to %g cM)", token.c_str(),
                    chromosome + 1, from, to);
}

std::string ReadGridProbability(const std::string& token, double& value) {
  const std::optional<double> number = FiniteNumber(token);
  if (!number || *number < 0.0 || *number > 1.0) {
    return FormatText("the probability \"%s\" is not a number from 0 to 1", token.c_str());
  }
  value = *number;
  return {};
}

std::string GridRowBeyondPoints(const std::string& row, long long points, int more) {
  return FormatText("%s hold more values than the %lld points of the grid: %d more stand on the line",
                    row.c_str(), points, more);
}
