/*
 * Writes user-placed marks as the text of a QTL information file. Each mark is matched to its
 * trait and chromosome, takes its effects from the nearest profile point and, where a stored peak
 * lies close enough, its support intervals from that peak. The result is only read.
 */
#include "results/qtl_marks_file.h"

#include <cmath>

#include "foundation/format_text.h"
#include "results/mapping_result.h"

namespace {

// A peak this close to a mark (cM) gives it its support intervals.
constexpr double kMarkMatchDistance = 3.0;

// The profile point of the trait on the chromosome nearest the position;
// nullptr when the profile is empty.
const QrtPoint* NearestPoint(const CMappingResult& result, int trait, int chromosome,
                             double position) {
  // The strict comparison keeps the earlier point on a tie: for a position of 11 and points at 10
  // and 12, the point at 10 is returned.
  const QrtPoint* nearest = nullptr;
  for (const QrtPoint& point : result.m_points[chromosome][trait])
    if (nearest == nullptr ||
        std::fabs(point.Position() - position) < std::fabs(nearest->Position() - position))
      nearest = &point;
  return nearest;
}

QtlInfoRecord MarkRecord(const CMappingResult& result, const QtlMark& mark) {
  const int t = mark.trait - 1;
  const int c = mark.chromosome;
  // All four interval ends start at the mark itself, so a mark without a matching peak keeps
  // intervals of zero width.
  QtlInfoRecord record{mark.position, 0.0,           0.0,          mark.position,
                       mark.position, mark.position, mark.position};
  if (const QrtPoint* point = NearestPoint(result, t, c, mark.position)) {
    record.additive = point->slot[PeakAdditiveSlot(result.m_crosscode)];
    record.dominance = point->slot[PeakDominanceSlot(result.m_crosscode)];
  }
  if (result.m_crosscode != 2 || result.m_peakwork.empty()) return record;
  // Only the peaks of test index 0 are consulted; the report is indexed by trait first, unlike
  // m_points, which is indexed by chromosome first.
  const auto& report = result.m_peakwork[0];
  if (t >= static_cast<int>(report.size()) || c >= static_cast<int>(report[t].size()))
    return record;
  for (const ProfilePeak& peak : report[t][c]) {
    // The first peak in range wins, not the nearest: for a mark at 50 cM and peaks at 48 and 51,
    // the one at 48 supplies the intervals.
    if (std::fabs(peak.position[kPeak] - mark.position) < kMarkMatchDistance) {
      record.lod1_left = peak.left[kOneLodInterval];
      record.lod1_right = peak.right[kOneLodInterval];
      record.lod2_left = peak.left[kTwoLodInterval];
      record.lod2_right = peak.right[kTwoLodInterval];
      break;
    }
  }
  return record;
}

}  // namespace

std::string MarksQtlText(const CMappingResult& result, const std::vector<QtlMark>& marks) {
  std::string text =
      "=== QTL information ===\n"
      "// QTL number of each trait and chromosome //\n"
      "// number, cM, effect, LOD1-left1, right1, LOD2-left2, right2 ...... //\n\n";
  for (int t = 1; t <= result.m_tnum; ++t) {
    text += FormatText("-qtls of trait %d\n", t);
    for (int c = 0; c < result.m_cnum; ++c) {
      std::vector<QtlInfoRecord> records;
      for (const QtlMark& mark : marks)
        if (mark.trait == t && mark.chromosome == c) records.push_back(MarkRecord(result, mark));
      // Written even when it is 0, since readers assign lines to chromosomes by their order.
      text += FormatText("%d ", static_cast<int>(records.size()));
      for (const QtlInfoRecord& r : records)
        text += FormatText("%.1f %.4f %.4f %.1f %.1f %.1f %.1f ", r.position, r.additive,
                           r.dominance, r.lod1_left, r.lod1_right, r.lod2_left, r.lod2_right);
      text += "\n";
    }
  }
  text += "\n-end\n";
  return text;
}
