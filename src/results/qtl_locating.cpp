/*
 * Turns the peaks stored with a mapping result into a QTL information file. Peaks are converted
 * from LR to LOD, filtered by threshold and by their drop to the troughs, and held per trait and
 * chromosome. Merging only clears the keep flag of the weaker of two close peaks, and the text
 * builder skips the peaks so flagged. The steps therefore have to run in the order find, merge,
 * write.
 */
#include "results/qtl_locating.h"

#include <cmath>

#include "foundation/format_text.h"
#include "foundation/whole_file.h"
#include "results/mapping_result.h"

namespace {

double Lod(double lr) { return lr / kLrPerLod; }

PeakRecord RecordOf(const ProfilePeak& peak) {
  PeakRecord record;
  for (int site = 0; site < 3; ++site) {
    record.lod[site] = Lod(peak.lr[site]);
    record.position[site] = peak.position[site];
  }
  record.lod1_left = peak.left[kOneLodInterval];
  record.lod1_right = peak.right[kOneLodInterval];
  record.lod2_left = peak.left[kTwoLodInterval];
  record.lod2_right = peak.right[kTwoLodInterval];
  record.additive = peak.additive[kPeak];
  record.dominance = peak.dominance[kPeak];
  return record;
}

// The peak stands out by the drop on one side and the minor drop on the
// other.
bool StandsOut(const PeakRecord& record, double min_lod_drop) {
  const double left = std::fabs(record.lod[kPeak] - record.lod[kLeftTrough]);
  const double right = std::fabs(record.lod[kPeak] - record.lod[kRightTrough]);
  // With min_lod_drop at 1.0, drops of 1.2 and 0.4 pass on either side, while 1.2 and 0.2 fail the
  // minor limit and 0.9 and 0.9 fail the main one.
  return (left >= min_lod_drop && right >= kMinorLodDrop) ||
         (right >= min_lod_drop && left >= kMinorLodDrop);
}

}  // namespace

PeakRecords FindQtlPeaks(const CMappingResult& result, int test_index,
                         const std::vector<double>& thresholds, double min_lod_drop) {
  // Sized for every trait and chromosome up front, so an early return still gives the writer a
  // complete, empty grid.
  PeakRecords records(result.m_tnum, std::vector<std::vector<PeakRecord>>(result.m_cnum));
  // A test without a peak report has no peaks.
  if (test_index < 0 || test_index >= static_cast<int>(result.m_peakwork.size())) return records;
  const auto& report = result.m_peakwork[test_index];
  for (int t = 0; t < result.m_tnum && t < static_cast<int>(report.size()); ++t) {
    // A trait without a threshold of its own gets 0, so for LODs of 0 or more only the drop test
    // decides.
    const double threshold = t < static_cast<int>(thresholds.size()) ? Lod(thresholds[t]) : 0.0;
    for (int c = 0; c < result.m_cnum && c < static_cast<int>(report[t].size()); ++c)
      for (const ProfilePeak& peak : report[t][c]) {
        const PeakRecord record = RecordOf(peak);
        if (record.lod[kPeak] >= threshold && StandsOut(record, min_lod_drop))
          records[t][c].push_back(record);
      }
  }
  return records;
}

void MergeClosePeaks(PeakRecords& records, double min_distance) {
  for (auto& chromosomes : records)
    for (auto& peaks : chromosomes)
      for (std::size_t k = 1; k < peaks.size(); ++k) {
        PeakRecord& before = peaks[k - 1];
        PeakRecord& peak = peaks[k];
        // Peaks exactly min_distance apart both stay.
        if (std::fabs(before.position[kPeak] - peak.position[kPeak]) >= min_distance) continue;
        // Flagging instead of erasing keeps the neighbours fixed. With LODs 5, 4, 3 at 10, 14 and
        // 18 cM and a distance of 5, the second falls to the first and the third to the second,
        // although the third lies 8 cM from the first.
        if (before.lod[kPeak] >= peak.lod[kPeak]) peak.keep = 0;
        else before.keep = 0;
      }
}

std::string KeptPeaksText(const PeakRecords& records) {
  std::string text =
      "=== QTL information ===\n"
      "// QTL number of each trait and chromosome //\n"
      "// number, cM, aeffect, deffect, LOD1-left1, right1, LOD2-left2, right2 ...... //\n";
  for (std::size_t t = 0; t < records.size(); ++t) {
    // The trait line's line end is followed by a blank that begins the
    // first chromosome line.
    text += FormatText("-qtls of trait %d\n ", static_cast<int>(t + 1));
    for (const auto& peaks : records[t]) {
      int kept = 0;
      // This count must equal the number of seven-value groups written below, because a reader
      // uses it to split the line.
      for (const PeakRecord& peak : peaks) kept += peak.keep != 0 ? 1 : 0;
      text += FormatText("%d ", kept);
      for (const PeakRecord& peak : peaks) {
        if (peak.keep == 0) continue;
        text += FormatText("%.1f %.4f %.4f %.1f %.1f %.1f %.1f ", peak.position[kPeak],
                           peak.additive, peak.dominance, peak.lod1_left, peak.lod1_right,
                           peak.lod2_left, peak.lod2_right);
      }
      text += "\n";
    }
    text += "\n";
  }
  text += "-end\n";
  return text;
}

void WriteKeptPeaks(const PeakRecords& records, const std::string& path) {
  WriteTextFile(KeptPeaksText(records), path);
}

void LocateQtl(const CMappingResult& result, int test_index, const std::vector<double>& thresholds,
               double min_lod_drop, double min_distance, const std::string& path) {
  PeakRecords records = FindQtlPeaks(result, test_index, thresholds, min_lod_drop);
  MergeClosePeaks(records, min_distance);
  WriteKeptPeaks(records, path);
}
