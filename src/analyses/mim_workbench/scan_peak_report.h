#pragma once
// The QTL of a first MIM model taken from the peaks of a mapping result: the
// peak report that the result reader writes beside the result ("peaks%d.txt"
// for each hypothesis test) is read line by line, and a peak of the trait
// becomes a QTL when it reaches the LOD threshold, is parted from every
// higher peak beside it by a valley the minimum drop below it (the highest
// peak of a chromosome stretch falls by that drop on one side), and lies
// the minimum distance away from the QTL before it on the same chromosome.

#include <string>
#include <vector>

#include "analyses/mim/mim_model_rows.h"

class CSourceData;

// The search standard of the peaks, as dialog 165 sets it.
struct PeakSearchStandard {
  double lodThreshold = 2.0;
  double minDrop = 1.0;      // LOD from top to valley
  double minDistance = 5.0;  // cM between QTL of one chromosome
};

// The likelihood ratio of the report in LOD units.
inline constexpr double kLrToLod = 0.217;

// The QTL rows (chromosome and position, at most kMimMaxQtlRows) of the
// trait's accepted peaks in report order; a peak's position is its map
// position, as the result reader gives it. `trait` counts from 0, as the report's
// first column counts from 1. A line of the trait whose chromosome,
// statistics or position are not finite numbers, or that places its peak
// off the map (qtl_map_position.h), makes the report unusable: no rows,
// and `problem` (when given) says why with the report's name, the line and
// the value.
std::vector<CMimQtlRow> ScanPeakReport(const std::string& reportText,
                                       const std::string& reportName, int trait,
                                       const PeakSearchStandard& standard,
                                       const CSourceData& data, std::string* problem = nullptr);
