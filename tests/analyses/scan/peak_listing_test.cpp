#include "analyses/scan/peak_listing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <string>
#include <vector>

#include "foundation/whole_file.h"
#include "results/mapping_result.h"
#include "../../foundation/in_scratch_folder.h"

namespace {

class PeakListingTest : public InScratchFolder {};

TEST_F(PeakListingTest, PeaksWithTheirOneLodIntervals) {
  const std::string text =
      ReadWholeFile(std::string(VELTRIX_TEST_DATA) + "/results/bc_im_two_traits.qrt");
  const CMappingResult result(folder().Write("two traits.qrt", text));
  ASSERT_EQ(result.m_errmsg, "");
  // Trait 1 peaks at 10 cM with LR 12 between LR 5 at 5 cM and LR 6 at 15 cM;
  // the 1-LOD level 12 - 4.605 is crossed at 5 + 5 (7.395 - 5) / 7 = 6.71
  // and at 10 + 5 (12 - 7.395) / 6 = 13.84 cM. Trait 2 rises to its end on
  // C1 (no peak) and peaks on C2 at 5 cM with LR 8, below its threshold 12;
  // its level 3.395 is crossed at 0 + 5 (3.395 - 2.5) / 5.5 = 0.81 and, past
  // LR 4 at 10 cM, at 10 + 2.5 (4 - 3.395) / 3 = 10.50 cM.
  EXPECT_EQ(
      FormatPeakListing(result),
      "Trait 1 (wt), threshold LR 11.50\n"
      "  C1            10.00 cM  LR   12.00  LOD   2.61  1-LOD interval    6.71 -   13.84 cM  *\n"
      "Trait 2 (ht), threshold LR 12.00\n"
      "  C2             5.00 cM  LR    8.00  LOD   1.74  1-LOD interval    0.81 -   10.50 cM\n");
}

// A value that is not finite is a failed fit's: trait 1 once listed a
// support interval ending in "nan" and trait 2 a peak "LR inf LOD inf". Such a
// point is no peak and lies below every level, as a failed fit's -666 does.
// (A result file holding such values is refused when it is read; a result
// made in memory may still hold them.)
TEST_F(PeakListingTest, ValuesThatAreNotFiniteAreNeverPeaks) {
  const std::string path = folder().Write(
      "failed.qrt",
      ReadWholeFile(std::string(VELTRIX_TEST_DATA) + "/results/bc_im_two_traits.qrt"));
  CMappingResult result(path);
  ASSERT_EQ(result.m_errmsg, "");
  const auto set_lr = [&result](int chromosome, int trait, double position, double lr) {
    for (QrtPoint& point : result.m_points[chromosome][trait])
      if (point.Position() == position) point.slot[2] = lr;
  };
  set_lr(0, 0, 15.0, std::nan(""));
  set_lr(1, 1, 5.0, std::numeric_limits<double>::infinity());
  result.WritePeakReport(ResultFolder(path), result.m_crosscode);
  // Trait 1's right 1-LOD bound lies between LR 12 at 10 cM and the failed
  // point at 15 cM: 10 + 5 (12 - 7.395) / (12 + 666) = 10.03 cM.
  EXPECT_EQ(
      FormatPeakListing(result),
      "Trait 1 (wt), threshold LR 11.50\n"
      "  C1            10.00 cM  LR   12.00  LOD   2.61  1-LOD interval    6.71 -   10.03 cM  *\n"
      "  C1            20.00 cM  LR    3.00  LOD   0.65  1-LOD interval   20.00 -   20.00 cM\n"
      "Trait 2 (ht), threshold LR 12.00\n"
      "  C2             0.00 cM  LR    2.50  LOD   0.54  1-LOD interval    0.00 -    0.00 cM\n"
      "  C2            10.00 cM  LR    4.00  LOD   0.87  1-LOD interval   10.00 -   10.00 cM\n");
}

TEST_F(PeakListingTest, TraitsThatCannotBeMappedAreListedWithTheirObstacle) {
  const std::string text =
      ReadWholeFile(std::string(VELTRIX_TEST_DATA) + "/results/bc_im_two_traits.qrt");
  const CMappingResult result(folder().Write("two traits.qrt", text));
  const std::vector<std::string> obstacles = {"", "its values do not vary"};
  EXPECT_EQ(
      FormatPeakListing(result, obstacles),
      "Trait 1 (wt), threshold LR 11.50\n"
      "  C1            10.00 cM  LR   12.00  LOD   2.61  1-LOD interval    6.71 -   13.84 cM  *\n"
      "Trait 2 (ht): not mapped: its values do not vary\n");
}

}  // namespace
