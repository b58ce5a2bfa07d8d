#pragma once
// Automatic QTL locating: the peaks of a result's profiles that pass the
// trait's threshold and stand out of their troughs, with close peaks merged,
// written as a QTL information file.
//
// The peaks are those the result found when it was read (m_peakwork), not a
// peak report of the folder, which another result may have written since.
// Every comparison is made in LOD: LR / 4.605 for the peaks and troughs and
// for the trait's threshold alike, so the QTL found do not depend on the
// scale the graph shows.

#include <array>
#include <string>
#include <vector>

#include "results/profile_peak.h"

class CMappingResult;

// One peak while locating runs.
struct PeakRecord {
  int keep = 1;
  std::array<double, 3> lod{};       // left trough, peak, right trough (PeakSite order)
  std::array<double, 3> position{};  // cM
  double lod1_left = 0.0;
  double lod1_right = 0.0;
  double lod2_left = 0.0;
  double lod2_right = 0.0;
  double additive = 0.0;
  double dominance = 0.0;
};

// [trait][chromosome], peaks in order along the chromosome.
using PeakRecords = std::vector<std::vector<std::vector<PeakRecord>>>;

// The least LOD a peak must stand above the trough on its weaker side.
inline constexpr double kMinorLodDrop = 0.3;

// The peaks of the test index's profiles that reach their trait's threshold
// (LR units, one per trait) and drop by at least `min_lod_drop` on one side
// and kMinorLodDrop on the other.
PeakRecords FindQtlPeaks(const CMappingResult& result, int test_index,
                         const std::vector<double>& thresholds, double min_lod_drop);

// Of two neighbouring peaks closer than the distance (cM), the weaker is no
// longer kept (the later one on equal LODs); a dropped peak still takes part
// in the next comparison.
void MergeClosePeaks(PeakRecords& records, double min_distance);

// The QTL information file of the kept peaks.
std::string KeptPeaksText(const PeakRecords& records);

// Writes KeptPeaksText to the path; a file that cannot be created throws
// FileError ("Veltrixpad cannot create the file <path>. ").
void WriteKeptPeaks(const PeakRecords& records, const std::string& path);

// The whole locating: finds, merges and writes (throwing as WriteKeptPeaks).
void LocateQtl(const CMappingResult& result, int test_index, const std::vector<double>& thresholds,
               double min_lod_drop, double min_distance, const std::string& path);
