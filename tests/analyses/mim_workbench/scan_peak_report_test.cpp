// The QTL taken from a peak report: the threshold, the drop to a valley,
// the distance on one chromosome and the trait of each line.

#include "analyses/mim_workbench/scan_peak_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
      Line(1, 1, 1.0, 20.0, 2.0, 12.0) +  // taken
      Line(1, 1, 1.0, 20.0, 2.0, 15.0) +  // 3 cM from the one before: one QTL
      Line(2, 1, 1.0, 30.0, 1.0, 40.0) +  // another trait
      Line(1, 1, 1.0, 8.0, 1.0, 30.0) +   // below the threshold (1.74 LOD)
      Line(1, 1, 1.0, 20.0, 1.0, 40.0) +  // taken
      Line(1, 2, 1.0, 20.0, 1.0, 41.0) +  // a new chromosome, close by position: taken
      "\n";
  const std::vector<CMimQtlRow> rows = ScanPeakReport(report, "peaks1.txt", 0, {}, *loaded.data);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].chromosome, 0);
  EXPECT_DOUBLE_EQ(rows[0].position, 12.0);
  EXPECT_EQ(rows[1].chromosome, 0);
  EXPECT_DOUBLE_EQ(rows[1].position, 40.0);
  EXPECT_EQ(rows[2].chromosome, 1);
  EXPECT_DOUBLE_EQ(rows[2].position, 41.0);
  // A stricter standard and the other trait.
  EXPECT_TRUE(ScanPeakReport(report, "peaks1.txt", 0, {.lodThreshold = 5.0}, *loaded.data).empty());
  EXPECT_EQ(ScanPeakReport(report, "peaks1.txt", 1, {}, *loaded.data).size(), 1u);
  EXPECT_TRUE(ScanPeakReport("", "peaks1.txt", 0, {}, *loaded.data).empty());
}

TEST(ScanPeakReport, ALineOffTheMapOrNotFiniteRefusesTheReport) {
  LibraryCross cross;  // three chromosomes of markers at 0 to 50 cM
  cross.individuals = 10;
  const LoadedMcd loaded = LoadMcdText(cross.McdText());
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  const std::string good = Line(1, 1, 1.0, 20.0, 2.0, 12.0);
  const struct {
    std::string line;
    const char* problem;
  } cases[] = {
      {Line(1, 1, 1.0, 20.0, 2.0, 500.0),
       "the position 500.0 cM lies off chromosome 1, which runs from 0.0 to 50.0 cM"},
      {Line(1, 2, 1.0, 20.0, 2.0, -3.0),
       "the position -3.0 cM lies off chromosome 2, which runs from 0.0 to 50.0 cM"},
      {Line(1, 4, 1.0, 20.0, 2.0, 12.0), "chromosome 4 is not one of the 3 chromosomes of the map"},
      {Line(1, 0, 1.0, 20.0, 2.0, 12.0), "chromosome 0 is not one of the 3 chromosomes of the map"},
      // The extremes of an int are refused before they are counted from 0.
      {Replaced(Line(1, 1, 1.0, 20.0, 2.0, 12.0), "01 ->", "-2147483648 ->"),
       "chromosome -2147483648 is not one of the 3 chromosomes of the map"},
      {Replaced(Line(1, 1, 1.0, 20.0, 2.0, 12.0), "01 ->", "2147483647 ->"),
       "chromosome 2147483647 is not one of the 3 chromosomes of the map"},
      {Replaced(Line(1, 1, 1.0, 20.0, 2.0, 12.0), "01 ->", "2147483648 ->"),
       "its chromosome, statistics or position are not finite numbers"},
      {Replaced(Line(1, 1, 1.0, 20.0, 2.0, 12.0), "   12.00", "     nan"),
       "its chromosome, statistics or position are not finite numbers"},
      {Replaced(Line(1, 1, 1.0, 20.0, 2.0, 12.0), "  20.00", "    inf"),
       "its chromosome, statistics or position are not finite numbers"},
  };
  for (const auto& c : cases) {
    std::string problem;
    EXPECT_TRUE(
        ScanPeakReport(good + c.line, "/r/peaks1.txt", 0, {}, *loaded.data, &problem).empty());
    EXPECT_EQ(problem, std::string("/r/peaks1.txt, line 2: ") + c.problem) << c.line;
  }
  // Lines of another trait are not the trait's business.
  std::string problem;
  EXPECT_EQ(ScanPeakReport(good + Line(2, 1, 1.0, 20.0, 2.0, 500.0), "peaks1.txt", 0, {},
                           *loaded.data, &problem)
                .size(),
            1u);
  EXPECT_EQ(problem, "");
}

// A chromosome's profile as its peak lines: the LOD of the first valley,
// then each peak's LOD with the LOD of the valley behind it, at 20, 40,
// 60 ... cM.
struct Peak {
  double lod;
  double valleyBehind;
};

std::string Profile(double firstValley, const std::vector<Peak>& peaks) {
  std::string report;
  double left = firstValley;
  for (std::size_t k = 0; k < peaks.size(); ++k) {
    report += Line(1, 1, left / kLrToLod, peaks[k].lod / kLrToLod, peaks[k].valleyBehind / kLrToLod,
                   20.0 * static_cast<double>(k + 1));
    left = peaks[k].valleyBehind;
  }
  return report;
}

TEST(ScanPeakReport, APeakStandsApartByItsValleyToEveryHigherPeak) {
  LibraryCross cross;  // chromosomes of markers at 0 to 100 cM: every peak on the map
  cross.individuals = 10;
  cross.spacing = 20.0;
  const LoadedMcd loaded = LoadMcdText(cross.McdText());
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  struct Case {
    const char* what;
    double firstValley;
    std::vector<Peak> peaks;
    std::vector<double> taken;  // cM
  };
  // Minimum drop 1.0 LOD, threshold 2.0 LOD.
  const Case cases[] = {
      {"a valley less than the minimum drop below the lower peak: one QTL at the higher peak",
       0.2,
       {{3.38, 3.11}, {3.68, 0.4}},
       {40.0}},
      {"the same pair parted by a valley of 2.0: two QTL",
       0.2,
       {{3.38, 2.0}, {3.68, 0.4}},
       {20.0, 40.0}},
      {"the valley to a lower peak does not matter", 0.2, {{3.68, 3.11}, {3.38, 0.4}}, {20.0}},
      {"the way to the higher peak passes a lower one: its lowest valley counts",
       0.2,
       {{3.0, 2.8}, {2.9, 2.7}, {5.0, 0.2}},
       {60.0}},
      {"a deep valley beyond the lower peak parts the first from the highest",
       0.2,
       {{3.0, 2.8}, {2.9, 1.0}, {5.0, 0.2}},
       {20.0, 60.0}},
      {"of two equal peaks on one hill the first stands", 0.2, {{4.0, 3.8}, {4.0, 0.5}}, {20.0}},
      {"a peak that falls by less than the drop on both sides", 2.0, {{2.5, 2.2}}, {}},
  };
  for (const Case& c : cases) {
    std::vector<double> taken;
    for (const CMimQtlRow& row :
         ScanPeakReport(Profile(c.firstValley, c.peaks), "peaks1.txt", 0, {.minDistance = 1.0},
                        *loaded.data))
      taken.push_back(row.position);
    EXPECT_EQ(taken, c.taken) << c.what;
  }
}

}  // namespace
