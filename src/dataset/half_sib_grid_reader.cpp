#include "dataset/half_sib_grid_reader.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <optional>
#include <utility>

#include "dataset/half_sib_grid_values.h"
#include "dataset/mcd_cursor.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"

namespace {

// The step of a grid of one point: the half cM of the grid that a
// chromosome's length gives.
constexpr double kOnePointStep = 0.5;

// Positions within this of each other are the same, in cM.
constexpr double kPositionTolerance = 1e-9;

// What keeps a grid from being read: the line of the file and what is wrong
// there.
struct GridFault {
  ProbGridAbsence absence = ProbGridAbsence::kGridNotRead;
  int line = 0;
  std::string reason;
};

// The rows of a grid's text read into the data set's grid tables, one step
// after the other; each step gives the fault that stops it, if any.
class GridRows {
 public:
  GridRows(CSourceData& data, const std::string& text) : d_(data), text_(text), grid_(text) {}

  std::optional<GridFault> ReadCodes();
  std::optional<GridFault> ReadPositions();
  std::optional<GridFault> ReadProbabilities();
  // The grid read so far does not fit into memory.
  GridFault OutOfMemory() const {
    GridFault fault = Fault("there is not enough memory to hold the grid up to this line");
    fault.absence = ProbGridAbsence::kNotEnoughMemory;
    return fault;
  }
  // The line of the positions (from 1).
  int PositionsLine() const { return positionsLine_; }

 private:
  GridFault Fault(std::string reason) const {
    return {ProbGridAbsence::kGridNotRead, LineNumberAt(text_, grid_.LineBegin()),
            std::move(reason)};
  }
  // A row holds a value per point of the grid and ends there.
  std::optional<GridFault> EndsAtItsPoints(const std::string& row);

  CSourceData& d_;
  const std::string& text_;
  McdCursor grid_;
  long long points_ = 0;  // of every chromosome
  int positionsLine_ = 0;
};

std::optional<GridFault> GridRows::EndsAtItsPoints(const std::string& row) {
  int more = 0;
  while (!grid_.NextLineToken().empty()) ++more;
  if (more == 0) return std::nullopt;
  return Fault(GridRowBeyondPoints(row, points_, more));
}

std::optional<GridFault> GridRows::ReadCodes() {
  const int chromosomes = d_.m_chromosomeCount;
  d_.m_gridPointCounts.assign(static_cast<std::size_t>(chromosomes), 1);
  d_.m_gridCodes.assign(static_cast<std::size_t>(chromosomes), std::vector<int>());
  // When line 1 ends early, the chromosome it ends in gets one point more
  // than the codes read and every later chromosome one point; each such
  // point is the chromosome's own.
  grid_.NextLine();
  bool ended = false;
  for (int c = 0; c < chromosomes; ++c) {
    std::vector<int>& codes = d_.m_gridCodes[c];
    if (ended) {
      codes.assign(1, c + 1);
    } else {
      const long long expected = GridPointsOfLength(d_.m_chromosomeLengths[c]);
      for (long long k = 0; k < expected; ++k) {
        const std::string token = grid_.NextLineToken();
        if (token.empty()) {
          codes.push_back(c + 1);
          ended = true;
          break;
        }
        int code = 0;
        const std::string wrong = ReadGridCode(token, chromosomes, code);
        if (!wrong.empty()) return Fault(wrong);
        codes.push_back(code);
      }
    }
    d_.m_gridPointCounts[c] = static_cast<int>(codes.size());
    points_ += d_.m_gridPointCounts[c];
  }
  if (std::optional<GridFault> beyond = EndsAtItsPoints("the grid codes")) return beyond;
  if (const std::optional<GridPointOff> off = FirstPointOffItsChromosome(d_.m_gridCodes)) {
    ProbGridAbsenceFacts& facts = d_.m_probGridFacts;
    facts.chromosome = off->chromosome;
    facts.point = off->point;
    facts.code = off->label;
    GridFault fault = Fault(PointOffItsChromosomeText(*off));
    fault.absence = ProbGridAbsence::kCodesNotChromosomes;
    return fault;
  }
  return std::nullopt;
}

std::optional<GridFault> GridRows::ReadPositions() {
  const int chromosomes = d_.m_chromosomeCount;
  grid_.NextLine();
  positionsLine_ = LineNumberAt(text_, grid_.LineBegin());
  d_.m_gridPositions.assign(static_cast<std::size_t>(chromosomes), std::vector<double>());
  for (int c = 0; c < chromosomes; ++c) {
    const auto points = static_cast<std::size_t>(d_.m_gridPointCounts[c]);
    d_.m_gridPositions[c].resize(points);
    for (std::size_t k = 0; k < points; ++k) {
      const std::string token = grid_.NextLineToken();
      if (token.empty()) {
        return Fault(FormatText("the grid positions end before point %d of chromosome %d",
                                static_cast<int>(k) + 1, c + 1));
      }
      const std::string wrong = ReadGridPosition(d_, c, token, d_.m_gridPositions[c][k]);
      if (!wrong.empty()) return Fault(wrong);
    }
  }
  return EndsAtItsPoints("the grid positions");
}

std::optional<GridFault> GridRows::ReadProbabilities() {
  const int chromosomes = d_.m_chromosomeCount;
  // Each point's probabilities grow by the rows read: the memory follows
  // what the file holds, not the points and individuals it should hold.
  d_.m_gridProbabilities.assign(static_cast<std::size_t>(chromosomes), {});
  for (int c = 0; c < chromosomes; ++c) {
    d_.m_gridProbabilities[c].resize(static_cast<std::size_t>(d_.m_gridPointCounts[c]));
  }
  for (int i = 0; i < d_.m_sampleSize; ++i) {
    if (!grid_.NextLine()) {
      const std::size_t last = text_.find_last_not_of(" \t\r\n");
      return GridFault{ProbGridAbsence::kGridNotRead, LineNumberAt(text_, last),
                       FormatText("the file ends before the probabilities of individual %d", i + 1)};
    }
    for (int c = 0; c < chromosomes; ++c) {
      for (std::size_t k = 0; k < d_.m_gridProbabilities[c].size(); ++k) {
        const std::string token = grid_.NextLineToken();
        if (token.empty()) {
          return Fault(
              FormatText("the probabilities of individual %d end before point %d of chromosome %d",
                         i + 1, static_cast<int>(k) + 1, c + 1));
        }
        double probability = 0.0;
        const std::string wrong = ReadGridProbability(token, probability);
        if (!wrong.empty()) return Fault(wrong);
        d_.m_gridProbabilities[c][k].push_back(probability);
      }
    }
    if (std::optional<GridFault> beyond =
            EndsAtItsPoints(FormatText("the probabilities of individual %d", i + 1))) {
      return beyond;
    }
  }
  // A row of probabilities behind the last individual's would be passed over.
  if (grid_.NextLine()) {
    return Fault(FormatText(
        "the file holds a row of probabilities beyond the %d individuals of the data set",
        d_.m_sampleSize));
  }
  for (auto& points : d_.m_gridProbabilities) {
    for (std::vector<double>& point : points) point.shrink_to_fit();
  }
  return std::nullopt;
}

// Leaves the data set without a grid.
void ClearGrid(CSourceData& data) {
  data.m_gridPointCounts = {};
  data.m_gridCodes = {};
  data.m_gridPositions = {};
  data.m_gridProbabilities = {};
}

// "a to b cM".
std::string Stretch(double from, double to) { return FormatText("%g to %g cM", from, to); }

// Chromosome c's grid leaves more than its step of the markers' range
// uncovered at either end: where, or "" when it covers them. A grid of the
// points that the chromosome's length gives, every half cM, spans the whole
// cM of the length; the rest, under 1 cM, is the format's own and is not
// counted, at whichever end the grid leaves it.
std::string UncoveredStretches(const CSourceData& data, int c) {
  if (c >= static_cast<int>(data.m_gridPositions.size())) return {};
  const int count = data.m_markerCounts[c];
  const std::vector<double>& positions = data.m_gridPositions[c];
  if (count < 1 || positions.empty()) return {};
  const auto& markers = data.m_markers[c];
  const auto [low, high] = std::minmax_element(
      markers.begin(), markers.begin() + count,
      [](const CMarkerInfo& a, const CMarkerInfo& b) { return a.m_position < b.m_position; });
  const double lowest = low->m_position;
  const double highest = high->m_position;
  const auto [first, last] = std::minmax_element(positions.begin(), positions.end());
  const double step = positions.size() > 1
                          ? (*last - *first) / static_cast<double>(positions.size() - 1)
                          : kOnePointStep;
  const double spare = (highest - lowest) - std::floor(highest - lowest);
  const double allowed = spare + step + kPositionTolerance;
  std::string stretches;
  if (*first - lowest > allowed) stretches = Stretch(lowest, *first);
  if (highest - *last > allowed) {
    stretches += (stretches.empty() ? "" : " and ") + Stretch(*last, highest);
  }
  if (stretches.empty()) return {};
  return FormatText(
      "the probability grid of chromosome %d runs from %s, its markers from %s: the grid leaves "
      "%s uncovered, more than its step of %g cM; a position there takes the probabilities "
      "of the grid's nearest point (grid positions are positions on the data set's map)",
      c + 1, Stretch(*first, *last).c_str(), Stretch(lowest, highest).c_str(), stretches.c_str(),
      step);
}

}  // namespace

std::string HalfSibGridCoverageNote(const CSourceData& data) {
  if (data.m_halfSib == 0) return {};
  std::string note;
  for (int c = 0; c < data.m_chromosomeCount; ++c) {
    std::string uncovered = UncoveredStretches(data, c);
    if (uncovered.empty()) continue;
    uncovered[0] = 'T';  // "the probability grid of chromosome ..."
    note += (note.empty() ? "" : "\n") + uncovered + ".";
  }
  return note;
}

std::vector<std::string> ReadHalfSibGrid(CSourceData& data, const std::string& file,
                                         const std::string& text) {
  GridRows rows(data, text);
  std::optional<GridFault> fault;
  try {
    fault = rows.ReadCodes();
    if (!fault) fault = rows.ReadPositions();
    if (!fault) fault = rows.ReadProbabilities();
  } catch (const std::bad_alloc&) {
    // What was read is let go first: saying why takes memory too.
    ClearGrid(data);
    fault = rows.OutOfMemory();
  }
  if (fault) {
    ClearGrid(data);
    data.m_probGridAbsence = fault->absence;
    data.m_probGridFacts.line = fault->line;
    data.m_probGridFacts.reason = fault->reason;
    return {InputProblem(file, fault->line, fault->reason) +
            ": the data set is read without its probability grid\r\n"};
  }
  std::vector<std::string> warnings;
  for (int c = 0; c < data.m_chromosomeCount; ++c) {
    const std::string uncovered = UncoveredStretches(data, c);
    if (!uncovered.empty()) {
      warnings.push_back(InputProblem(file, rows.PositionsLine(), uncovered) + "\r\n");
    }
  }
  return warnings;
}
