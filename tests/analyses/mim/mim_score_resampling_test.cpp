/*
 * Checks the resampling step of a candidate scan against hand-worked values and a direct reference
 * calculation. Random normal weights multiply the individuals' score contributions, each replicate
 * gives a statistic per candidate, and the largest within each group is kept, sorted from high to
 * low. P-values and percentiles are read from such sorted maxima. Reference and scan can agree
 * only when both draw the same random stream in the same order.
 */
#include "analyses/mim/mim_score_resampling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "analyses/mim/mim_candidate_scan.h"
#include "foundation/random_numbers.h"

namespace {

TEST(ScoreResamplingTest, EmpiricalPValueAndPercentiles) {
  const std::vector<double> maxima = {9.0, 7.0, 7.0, 5.0, 1.0};
  // The p-value is the share of maxima at or above the statistic, so ties count: 7.0 is met by 9,
  // 7 and 7, giving 3/5 = 0.6. A NaN statistic gets 1.0 and cannot look significant.
  const struct {
    double statistic;
    double p;
  } cases[] = {{10.0, 0.0}, {9.0, 0.2}, {8.0, 0.2},  {7.0, 0.6},
               {2.0, 0.8},  {0.5, 1.0}, {-1.0, 1.0}, {std::nan(""), 1.0}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(EmpiricalPValue(5, c.statistic, maxima.data()), c.p) << c.statistic;
  }
  std::vector<double> thousand(1000);
  for (int r = 0; r < 1000; ++r) thousand[r] = 1000 - r;
  // The 1 percent place among 1000 descending values is the tenth, index 1000 * 1 / 100 - 1 = 9.
  // With 10 replicates that rule would fall before the first entry, so index 0 is used.
  EXPECT_EQ(PercentileColumn(1, 1000, thousand.data()), thousand[9]);
  EXPECT_EQ(PercentileColumn(30, 1000, thousand.data()), thousand[299]);
  EXPECT_EQ(PercentileColumn(1, 10, thousand.data()), thousand[0]);
  // Without replicates there is no percentile (and nothing is read).
  EXPECT_TRUE(std::isnan(PercentileColumn(5, 0, nullptr)));
  EXPECT_EQ(EmpiricalPValue(0, 3.0, nullptr), 1.0);
}

// Contributions of three candidates over five individuals, one effect each,
// with the weight 1 / sum u^2; the fourth candidate tests two effects.
struct Candidates {
  std::vector<std::vector<double>> u = {
      {1.0, -2.0, 0.5, 0.0, 3.0}, {0.3, 0.3, -0.7, 1.1, -0.2}, {2.0, 1.0, 0.0, -1.0, -2.0}};
  std::vector<double> v = {0.5, -1.0, 0.25, 2.0, 1.0};
  // A 2 by 2 matrix stored flat; its off-diagonal entries are equal, so the reference takes one of
  // them twice.
  double weight2[4] = {2.0, 0.5, 0.5, 1.0};
};

// W* of replicate r, computed from weights drawn here replicate by
// replicate from the same stream.
std::vector<std::vector<double>> ReferenceStatistics(const Candidates& c, int replicates) {
  // The generator holds state besides the seed, so without this reset the first weight could come
  // from an earlier caller's stream.
  ResetRandomNormal();
  std::int32_t seed = kMimResampleSeed;
  std::vector<std::vector<double>> statistics(4, std::vector<double>(replicates));
  for (int r = 0; r < replicates; ++r) {
    std::vector<double> g(5);
    // One set of five weights serves all four candidates of a replicate, which makes their
    // statistics comparable in a maximum.
    for (double& weight : g) weight = RandomNormal(&seed);
    for (int k = 0; k < 3; ++k) {
      double sum = 0.0;
      double squares = 0.0;
      for (int i = 0; i < 5; ++i) {
        sum += g[i] * c.u[k][i];
        squares += c.u[k][i] * c.u[k][i];
      }
      statistics[k][r] = sum * sum / squares;
    }
    double s1 = 0.0;
    double s2 = 0.0;
    for (int i = 0; i < 5; ++i) {
      s1 += g[i] * c.u[0][i];
      s2 += g[i] * c.v[i];
    }
    statistics[3][r] = c.weight2[0] * s1 * s1 + 2 * c.weight2[1] * s1 * s2 + c.weight2[3] * s2 * s2;
  }
  return statistics;
}

TEST(ScoreResamplingTest, CandidateScanKeepsEachGroupsReplicateMaxima) {
  const Candidates c;
  const int replicates = 7;
  const std::vector<std::vector<double>> reference = ReferenceStatistics(c, replicates);
  // Groups: candidates 0 and 1, candidates 2 and 3.
  std::vector<std::vector<double>> expected(2, std::vector<double>(replicates, 0.0));
  for (int r = 0; r < replicates; ++r) {
    expected[0][r] = std::max({0.0, reference[0][r], reference[1][r]});
    expected[1][r] = std::max({0.0, reference[2][r], reference[3][r]});
  }
  // Sorting must follow the maxima, which compare candidates under the same draw. An ascending
  // sort through reverse iterators leaves the largest value first.
  for (auto& group : expected) std::sort(group.rbegin(), group.rend());

  std::int32_t pending = 5;
  RandomNormal(&pending);  // a deviate left over from elsewhere is dropped
  const MimResamplingWeights weights =
      MimResamplingWeights::FromSeed(replicates, 5, kMimResampleSeed);
  for (int workers : {1, 3}) {
    const MimCandidateScan scan =
        RunCandidateScan(4, 2, 5, &weights, 2, {0, 0, 1, 1}, workers, nullptr,
                         [&](int, int k, MimScoreScratch& scratch) {
                           double* const* rows = scratch.Rows();
                           double squares = 0.0;
                           for (int i = 0; i < 5; ++i) {
                             rows[0][i] = c.u[k < 3 ? k : 0][i];
                             rows[1][i] = c.v[i];
                             squares += rows[0][i] * rows[0][i];
                           }
                           // One-effect candidates leave the second row out of the weight.
                           double* w = scratch.Weight();
                           if (k < 3) {
                             w[0] = 1.0 / squares;
                             // Zero weights cancel the second row, leaving s1 * s1 / squares as in
                             // the one-effect reference.
                             w[1] = w[2] = w[3] = 0.0;
                           } else {
                             std::copy(c.weight2, c.weight2 + 4, w);
                           }
                           // The scores are 10, NaN, 8 and 7; the NaN is what marks candidate 1 as
                           // failed.
                           return MimCandidateTest{2.0 * k, k == 1 ? std::nan("") : 10.0 - k};
                         });
    ASSERT_EQ(scan.maxima.size(), 2u);
    // Candidate 1 failed its test: it takes no part in group 0's maxima.
    std::vector<double> first(replicates, 0.0);
    for (int r = 0; r < replicates; ++r) first[r] = std::max(0.0, reference[0][r]);
    std::sort(first.rbegin(), first.rend());
    for (int r = 0; r < replicates; ++r) {
      EXPECT_NEAR(scan.maxima[0][r], first[r], 1e-12) << workers;
      EXPECT_NEAR(scan.maxima[1][r], expected[1][r], 1e-12) << workers;
    }
    EXPECT_EQ(MimCandidateScan::FirstGreatest(scan.score, -1.0), 0);
    EXPECT_DOUBLE_EQ(scan.lr[3], 6.0);
  }
}

TEST(ScoreResamplingTest, FirstOfEqualValuesWinsAndCancelStops) {
  EXPECT_EQ(MimCandidateScan::FirstGreatest({1.0, 3.0, 3.0, 2.0}, -1.0), 1);
  // No value reaches the floor of 5.0, and -1 reports that nothing was chosen.
  EXPECT_EQ(MimCandidateScan::FirstGreatest({1.0, 3.0, 3.0}, 5.0), -1);
  EXPECT_EQ(MimCandidateScan::FirstGreatest({1.0, 3.0, 4.0}, -1.0, [](int c) { return c != 2; }),
            1);
  std::atomic<bool> cancel{false};
  const MimCandidateScan scan =
      RunCandidateScan(100, 1, 1, nullptr, 1, {}, 2, &cancel, [&](int, int k, MimScoreScratch&) {
        // The flag is raised from inside a candidate's test while two workers share it, hence the
        // atomic. How many candidates still run afterwards depends on timing, so no count is
        // checked.
        if (k == 5) cancel = true;
        return MimCandidateTest{0.0, 1.0};
      });
  EXPECT_TRUE(scan.cancelled);
  EXPECT_TRUE(scan.maxima.empty());
}

}  // namespace
