// Interval mapping of half-sib data on a map whose first chromosome has a
// single marker (no position to scan there): every position of the other
// chromosomes is tested against the null model of the trait values being
// scanned, in the mapping run and in each permutation.

#include "analyses/scan/half_sib_im_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "foundation/whole_file.h"
#include "../../foundation/in_scratch_folder.h"
#include "../support/simulated_half_sib_data.h"

namespace {

class HalfSibImRunTest : public InScratchFolder {
 protected:
  void SetUp() override {
    InScratchFolder::SetUp();
    SimulatedMap map;
    map.chromosomes = 3;
    source_ = SimulatedHalfSibData(map, 80, {{1, 30.0, {1.5}}}, 23, [](CSourceData& source) {
      source.m_markerCounts[0] = 1;
      source.m_chromosomeLengths[0] = 0.0;
    });
    run_.result_path = "halfsib.txt";
    run_.walk = 2.0;
    run_.permutations = 4;
  }

  std::unique_ptr<CSourceData> source_;
  HalfSibImRun run_;
  HalfSibImProgress progress_;
  ScanRunControl control_;
};

TEST_F(HalfSibImRunTest, EveryPositionIsTestedAgainstItsOwnNullModel) {
  RunHalfSibImTraits(*source_, run_, progress_, control_);
  // Profile lines "c m position LR 0 0 effect ...": LRs are finite and not
  // below 0, and the largest lies on the chromosome of the simulated QTL.
  std::istringstream lines(ReadWholeFile("halfsib.txt"));
  int profiled = 0;
  double largest = 0.0;
  int at = 0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    int chromosome = 0;
    int marker = 0;
    double position = 0.0;
    double lr = 0.0;
    if (!(words >> chromosome >> marker >> position >> lr)) continue;
    ++profiled;
    ASSERT_TRUE(std::isfinite(lr)) << line;
    EXPECT_GT(lr, -1e-6) << line;
    if (lr > largest) {
      largest = lr;
      at = chromosome;
    }
  }
  EXPECT_EQ(profiled, 2 * 25);  // 0, 2, ..., 48 cM on chromosomes 2 and 3
  EXPECT_EQ(at, 2);
  EXPECT_GT(largest, 10.0);

  const std::vector<std::vector<double>> maxima =
      RunHalfSibImPermutations(*source_, run_, progress_, control_);
  ASSERT_EQ(maxima.size(), 1u);
  ASSERT_EQ(maxima[0].size(), 4u);
  for (double maximum : maxima[0]) {
    EXPECT_TRUE(std::isfinite(maximum));
    EXPECT_GT(maximum, -1e-6);
  }
}

}  // namespace
