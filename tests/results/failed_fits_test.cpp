// The fits of a result that failed: the reader notes each point whose main
// test a scan wrote as a failed fit's (-666), also where the layout keeps
// the value as 0, and the profiles and stretches of positions follow.

#include "results/failed_fits.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/format_text.h"
#include "result_files.h"
#include "results/mapping_result.h"

namespace {

using ::testing::ElementsAre;

// Point lines "chromosome 1 position(M) LR 0.1 0.2 0.5 0.3" of a backcross
// result, an LR of -666 at the failed positions (cM).
std::string Lines(int chromosome, int points, const std::vector<int>& failed) {
  std::string block;
  for (int k = 0; k < points; ++k) {
    const bool fails = std::find(failed.begin(), failed.end(), k) != failed.end();
    block += FormatText("%d 1 %.4f %s 0.1 0.2 %s 0.3\n", chromosome, 0.01 * k,
                        fails ? "-666.0" : "2.5", fails ? "666.0" : "0.5");
  }
  return block;
}

TEST(FailedFits, TheReaderNotesEachFailedFitAndTheProfilesAndStretchesFollow) {
  ScratchDirectory folder;
  std::string text = kTitle;
  text += "-tnum 2 a b\n-cnum 2\n\nC1 2 m1 0.0 m2 10.0\nC2 2 m3 5.0 m4 10.0\n";
  text += "-mtraits 210\n-cross B1\n-origin first-marker\n";
  // Trait a: c1 fails at 0-2, 4 and 6-7 cM of its 8 points; trait b: every
  // point of c2 fails.
  text += "-s\n" + Lines(1, 8, {0, 1, 2, 4, 6, 7}) + Lines(2, 3, {}) + "-e\n";
  text += "-s\n" + Lines(1, 8, {}) + Lines(2, 3, {0, 1, 2}) + "-e\n";
  const CMappingResult result(folder.Write("failed.qrt", text));
  ASSERT_EQ(result.m_errmsg, "");
  // The layout keeps a failed fit's statistic as 0, as a fit can give.
  EXPECT_EQ(result.m_points[0][0][0].slot[2], 0.0);
  EXPECT_THAT(result.m_failedPoints[0][0], ElementsAre(0, 1, 2, 4, 6, 7));
  EXPECT_TRUE(result.m_failedPoints[1][0].empty());

  const std::vector<FailedFits> failed = FailedFitsOf(result);
  ASSERT_EQ(failed.size(), 2u);
  EXPECT_EQ(failed[0].trait, 0);
  EXPECT_EQ(failed[0].chromosome, 0);
  EXPECT_EQ(failed[0].total, 8);
  EXPECT_FALSE(failed[0].Every());
  EXPECT_EQ(failed[1].trait, 1);
  EXPECT_EQ(failed[1].chromosome, 1);
  EXPECT_TRUE(failed[1].Every());
  EXPECT_EQ(FailedPositionsText(result, failed[0], 4), "0.00-2.00, 4.00, 6.00-7.00 cM");
  EXPECT_EQ(FailedPositionsText(result, failed[0], 2), "0.00-2.00, 4.00, ... cM");
  // Positions on the map: c2 begins at 5 cM.
  EXPECT_EQ(FailedPositionsText(result, failed[1], 4), "5.00-7.00 cM");

  // A result merged with itself has the failed points of its added traits.
  CMappingResult merged(folder.Write("failed.qrt", text));
  ASSERT_EQ(merged.Merge(result), 1);
  EXPECT_EQ(FailedFitsOf(merged).size(), 4u);
  EXPECT_THAT(merged.m_failedPoints[1][3], ElementsAre(0, 1, 2));
}

}  // namespace
