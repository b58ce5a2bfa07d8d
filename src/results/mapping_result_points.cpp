// The data blocks of a ".qrt" file: one "-s" ... "-e" block per trait (per
// trait and chromosome in files with an X chromosome), each holding the
// trait's point lines chromosome by chromosome. The first pass counts the
// points of every chromosome and trait so that each array is allocated once
// with its exact size; the second fills them.

#include <cmath>

#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/text_scan.h"
#include "results/mapping_result.h"
#include "results/qrt_format.h"
#include "results/qrt_lines.h"

namespace {

enum class BlockWalk { kDone, kMissingStart, kMissingEnd, kStopped };

// Calls visit(block, line, index) for every point line (index `index` of
// the file) of the first `blocks` data blocks; empty lines and lines
// beginning "=" are not point lines. A visit that returns false ends the
// walk (kStopped).
template <typename Visit>
BlockWalk WalkDataBlocks(const std::vector<std::string_view>& lines, long long blocks,
                         Visit&& visit) {
  std::size_t i = 0;
  for (long long block = 0; block < blocks; ++block) {
    while (i < lines.size() && !OpensQrtDataBlock(lines[i])) ++i;
    if (i == lines.size()) return BlockWalk::kMissingStart;
    for (++i;; ++i) {
      if (i == lines.size()) return BlockWalk::kMissingEnd;
      if (lines[i].starts_with("-e")) break;
      if (IsBlankLine(lines[i]) || lines[i].starts_with("=")) continue;
      if (!visit(block, lines[i], i)) return BlockWalk::kStopped;
    }
    ++i;
  }
  return BlockWalk::kDone;
}

// How a file's blocks map to traits and its point lines to chromosomes.
struct BlockPlan {
  long long blocks = 0;
  int chromosomes_per_block = 1;  // C in files with an X chromosome
  bool chromosome_from_token = true;
};

BlockPlan PlanOf(const CMappingResult& result, bool x_file) {
  // With one chromosome the first token is not read: a scan of one chosen
  // chromosome writes that chromosome's number in the whole map.
  const bool from_token = result.m_cnum >= 2;
  if (x_file) {
    return {static_cast<long long>(result.m_tnum) * result.m_cnum, result.m_cnum, from_token};
  }
  return {result.m_tnum, 1, from_token};
}

// The 0-based chromosome of a point line; -1 for a number that names no
// chromosome of the result.
int ChromosomeOf(std::string_view line, const CMappingResult& result, const BlockPlan& plan) {
  if (!plan.chromosome_from_token) return 0;
  const int chromosome = ParseInteger(FirstToken(line));
  return chromosome >= 1 && chromosome <= result.m_cnum ? chromosome - 1 : -1;
}

// The counting pass. A point line whose chromosome number names no
// chromosome of "-cnum" is refused naming the file and the line: its point
// (a trait's peak, perhaps) would be lost, and a file saved from the result
// would lack it.
bool CountBlocks(CMappingResult& result, const std::vector<std::string_view>& lines, bool x_file,
                 const std::string& path) {
  const BlockPlan plan = PlanOf(result, x_file);
  const BlockWalk walk = WalkDataBlocks(
      lines, plan.blocks, [&](long long block, std::string_view line, std::size_t i) {
        const int chromosome = ChromosomeOf(line, result, plan);
        if (chromosome < 0) {
          result.m_errmsg = InputProblem(
              path, static_cast<int>(i) + 1,
              FormatText("the point line names chromosome %s, none of the %d that -cnum counts",
                         std::string(FirstToken(line)).c_str(), result.m_cnum));
          return false;
        }
        ++result.m_ptnum[chromosome][block / plan.chromosomes_per_block];
        return true;
      });
  if (walk == BlockWalk::kStopped) return false;
  if (walk == BlockWalk::kMissingStart) {
    result.m_errmsg = "Could not found token -s, wrong file format";
    return false;
  }
  if (walk == BlockWalk::kMissingEnd) {
    result.m_errmsg = "Could not found token -e, wrong file format";
    return false;
  }
  for (int c = 0; c < result.m_cnum; ++c) {
    for (int t = 0; t < result.m_tnum; ++t) result.m_points[c][t].reserve(result.m_ptnum[c][t]);
  }
  return true;
}

double Limited(double value, double limit) { return std::fabs(value) > limit ? 0.0 : value; }

// Fills a point from the tokens of its line by the layout; true when its
// main test is a failed fit's (read before the values are limited).
bool FillPoint(const LineTokens& tokens, const QrtPointLayout& layout, QrtPoint& point) {
  point.slot[1] = tokens.Integer(1);
  int token = layout.marker_label ? 3 : 2;
  point.slot[0] = tokens.Number(token++) * 100.0;
  for (int slot : layout.slots) point.slot[slot] = tokens.Number(token++);
  const bool failed = point.slot[2] == kFailedFitLr;
  if (layout.limit_values) {
    for (int slot : {2, 3, 4, 11, 12, 13}) point.slot[slot] = Limited(point.slot[slot], kQrtValueLimit);
    point.slot[10] = Limited(point.slot[10], layout.slot10_limit);
  }
  if (layout.copy_h3_effects) {
    point.slot[11] = point.slot[10];
    point.slot[13] = point.slot[12];
  }
  return failed;
}

// What is wrong with a point: a value that is not finite, or a position
// before the one of the chromosome's previous point; "" when nothing is.
std::string PointProblem(const QrtPoint& point, const std::vector<QrtPoint>& before) {
  for (double value : point.slot) {
    if (!std::isfinite(value)) return FormatText("the value %g is not a finite number", value);
  }
  if (!before.empty() && point.Position() < before.back().Position()) {
    return FormatText("the position %g cM lies before the previous point's (%g cM)",
                      point.Position(), before.back().Position());
  }
  return {};
}

bool ReadBlocks(CMappingResult& result, const std::vector<std::string_view>& lines, bool x_file,
                const std::string& path) {
  const BlockPlan plan = PlanOf(result, x_file);
  const QrtPointLayout layout = SelectPointLayout(result.m_crosscode, result.m_mtraits, x_file, false);
  const QrtPointLayout x_layout = SelectPointLayout(result.m_crosscode, result.m_mtraits, x_file, true);
  LineTokens tokens;
  const BlockWalk walk = WalkDataBlocks(
      lines, plan.blocks, [&](long long block, std::string_view line, std::size_t i) {
        // The counting pass refused a line of no chromosome.
        const int chromosome = ChromosomeOf(line, result, plan);
        const bool on_x = x_file && chromosome + 1 == result.m_xchrom;
        const QrtPointLayout& chosen = on_x ? x_layout : layout;
        tokens.Assign(line, 4 + static_cast<int>(chosen.slots.size()));
        const long long trait = block / plan.chromosomes_per_block;
        std::vector<QrtPoint>& points = result.m_points[chromosome][trait];
        QrtPoint point;
        const bool failed = FillPoint(tokens, chosen, point);
        const std::string problem = PointProblem(point, points);
        if (!problem.empty()) {
          result.m_errmsg = InputProblem(path, static_cast<int>(i) + 1, problem);
          return false;
        }
        if (failed) {
          result.m_failedPoints[chromosome][trait].push_back(static_cast<int>(points.size()));
        }
        points.push_back(point);
        return true;
      });
  return walk == BlockWalk::kDone;
}

// A chromosome whose first marker lies below 1 cM says nothing of the
// file's origin: a writer on the map may begin at the whole cM below the
// first marker (0 cM), where the engine's first test position (0.01 cM)
// also lies. From 1 cM on, a profile on the map begins at least half-way
// to its first marker and the engine's nearer 0.
constexpr double kUnmovedStart = 1.0;

// Whether the points of a file that does not state its origin count from
// each chromosome's first marker, as the engine's scans write them and the
// workbench's own writers did before they wrote map positions: every
// profile on a chromosome whose first marker lies off 0 begins nearer 0
// than that marker (a profile on the map begins at or near its first
// marker), and at least one such profile exists.
bool CountsFromFirstMarkers(const CMappingResult& result) {
  bool counts = false;
  for (int c = 0; c < result.m_cnum; ++c) {
    if (result.m_markers[c].empty()) continue;
    const double first = result.m_markers[c].front().position;
    if (std::fabs(first) < kUnmovedStart) continue;
    for (const std::vector<QrtPoint>& points : result.m_points[c]) {
      if (points.empty()) continue;
      const double start = points.front().Position();
      if (!(std::fabs(start) < std::fabs(start - first))) return false;
      counts = true;
    }
  }
  return counts;
}

}  // namespace

void CMappingResult::PlacePointsOnMap(std::optional<QrtOrigin> stated) {
  m_origin =
      stated.value_or(CountsFromFirstMarkers(*this) ? QrtOrigin::kFirstMarker : QrtOrigin::kMap);
  if (m_origin == QrtOrigin::kMap) return;
  for (int c = 0; c < m_cnum; ++c) {
    if (m_markers[c].empty()) continue;
    const double first = m_markers[c].front().position;
    for (std::vector<QrtPoint>& points : m_points[c])
      for (QrtPoint& point : points) point.slot[0] += first;
  }
}

bool CMappingResult::CountPoints(const std::vector<std::string_view>& lines,
                                 const std::string& path) {
  return CountBlocks(*this, lines, false, path);
}

bool CMappingResult::CountPointsXChrom(const std::vector<std::string_view>& lines,
                                       const std::string& path) {
  return CountBlocks(*this, lines, true, path);
}

bool CMappingResult::ReadPoints(const std::vector<std::string_view>& lines,
                                const std::string& path) {
  return ReadBlocks(*this, lines, false, path);
}

bool CMappingResult::ReadPointsXChrom(const std::vector<std::string_view>& lines,
                                      const std::string& path) {
  return ReadBlocks(*this, lines, true, path);
}
