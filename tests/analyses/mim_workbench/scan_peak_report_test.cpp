// The QTL taken from a peak report: the threshold, the drop to a valley,
// the distance on one chromosome and the trait of each line.

#include "analyses/mim_workbench/scan_peak_report.h"

#include <gtest/gtest.h>

#include <string>

#include "../../dataset/mcd_test_support.h"
#include "../mim_library/library_cross.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"

namespace {

// A line as the result reader writes it: trait and chromosome from 1, the
// LR at the left valley, the peak and the right valley, their positions.
std::string Line(int trait, int chromosome, double left, double peak, double right,
                 double position) {
  return FormatText(
      "%.2d %.2d -> ( %7.2f %7.2f %7.2f ) ( %7.2f %7.2f %7.2f ) %9.4f %9.4f ( %7.2f %7.2f ) "
      "( %7.2f %7.2f ) ( %7.2f %7.2f )  \n",
      trait, chromosome, left, peak, right, position - 5.0, position, position + 5.0, 0.5, 0.0,
      0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
}

TEST(ScanPeakReport, PeaksBecomeQtlByThresholdDropAndDistance) {
  LibraryCross cross;
  cross.individuals = 10;
  const LoadedMcd loaded = LoadMcdText(cross.McdText());
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  // LOD = 0.217 LR: 2.0 LOD is LR 9.22, a drop of 1.0 LOD is LR 4.61.
  const std::string report =
      Line(1, 1, 1.0, 20.0, 2.0, 12.0) +   // taken
      Line(1, 1, 1.0, 20.0, 2.0, 15.0) +   // 3 cM from the one before: one QTL
      Line(2, 1, 1.0, 30.0, 1.0, 40.0) +   // another trait
      Line(1, 1, 1.0, 8.0, 1.0, 30.0) +    // below the threshold (1.74 LOD)
      Line(1, 1, 18.0, 20.0, 17.0, 40.0) + // no drop of 1 LOD to either valley
      Line(1, 1, 18.0, 20.0, 1.0, 40.0) +  // a drop on the right: taken
      Line(1, 2, 1.0, 20.0, 1.0, 41.0) +   // a new chromosome, close by position: taken
      "\n";
  const std::vector<CMimQtlRow> rows = ScanPeakReport(report, 0, {}, *loaded.data);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].chromosome, 0);
  EXPECT_DOUBLE_EQ(rows[0].position, 12.0);
  EXPECT_EQ(rows[1].chromosome, 0);
  EXPECT_DOUBLE_EQ(rows[1].position, 40.0);
  EXPECT_EQ(rows[2].chromosome, 1);
  EXPECT_DOUBLE_EQ(rows[2].position, 41.0);
  // A stricter standard and the other trait.
  EXPECT_TRUE(ScanPeakReport(report, 0, {.lodThreshold = 5.0}, *loaded.data).empty());
  EXPECT_EQ(ScanPeakReport(report, 1, {}, *loaded.data).size(), 1u);
  EXPECT_TRUE(ScanPeakReport("", 0, {}, *loaded.data).empty());
}

}  // namespace
