// The configuration lists: pruning of unlikely genotypes, the 256 cut by
// probability mass, the index sort behind it and the genotype correlation.

#include "analyses/category/category_configurations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "../scan/simulated_cross.h"
#include "analyses/category/index_sort.h"

namespace {

using ::testing::ElementsAre;

// Checks the configuration lists against hand-worked cases and a brute-force ranking. The
// enumerator tests go through one helper, which runs a ConfigurationEnumerator over per-QTL
// genotype probabilities and copies the result into plain vectors, with genotypes and weights
// matched by index. The sort test checks the index array by itself, and the correlation test fills
// a CategoryConfigurations by hand, individual by individual, before reading it.
struct Listed {
  std::vector<std::vector<int>> genotypes;
  std::vector<double> weights;
};

// The row pointers borrow from the caller's vectors, which therefore have to outlive the call.
// Genotypes fills one entry per QTL, so its buffer is sized by the row count.
Listed Enumerate(const std::vector<std::vector<double>>& probabilities, int classes,
                 ConfigurationChoice choice = ConfigurationChoice::kPruned) {
  std::vector<const double*> rows;
  for (const auto& row : probabilities) rows.push_back(row.data());
  ConfigurationEnumerator enumerator;
  enumerator.Enumerate(static_cast<int>(rows.size()), classes, rows.data(), choice);
  Listed listed;
  for (int c = 0; c < enumerator.Count(); ++c) {
    std::vector<int> genotypes(rows.size());
    enumerator.Genotypes(c, genotypes.data());
    listed.genotypes.push_back(genotypes);
    listed.weights.push_back(enumerator.Weight(c));
  }
  return listed;
}

// Weights are rescaled over what survives: in the first case 0.01 is dropped and the remaining
// 0.99 becomes 1.0. In the last case doubling from 0.02 reaches 0.32, still below 0.33, and then
// 0.64, above even 0.34.
TEST(ConfigurationEnumerator, PrunesUnlikelyGenotypes) {
  struct Case {
    const char* what;
    std::vector<std::vector<double>> probabilities;
    int classes;
    std::vector<std::vector<int>> genotypes;
    std::vector<double> weights;
  };
  const std::vector<double> narrow{0.03, 0.94, 0.03};
  const std::vector<double> flat{0.33, 0.34, 0.33};
  const Case cases[] = {
      {"one QTL, one genotype left", {{0.01, 0.99}}, 2, {{1}}, {1.0}},
      {"one QTL, all kept", {{0.3, 0.5, 0.2}}, 3, {{0}, {1}, {2}}, {0.3, 0.5, 0.2}},
      {"QTL 0 varies slowest", {{0.5, 0.5}, {0.015, 0.985}}, 2, {{0, 1}, {1, 1}}, {0.5, 0.5}},
      // 3^9 combinations above 0.02; at 0.04 only the middle genotypes stay.
      {"threshold doubled",
       std::vector<std::vector<double>>(9, narrow),
       3,
       {std::vector<int>(9, 1)},
       {1.0}},
      // The doubled threshold passes every probability: the most probable
      // genotype of each QTL stays.
      {"threshold above every genotype",
       std::vector<std::vector<double>>(13, flat),
       3,
       {std::vector<int>(13, 1)},
       {1.0}},
  };
  for (const Case& c : cases) {
    const Listed listed = Enumerate(c.probabilities, c.classes);
    EXPECT_EQ(listed.genotypes, c.genotypes) << c.what;
    // Ends the test on a size mismatch, since the loop below indexes both vectors by the expected
    // size.
    ASSERT_EQ(listed.weights.size(), c.weights.size()) << c.what;
    for (std::size_t k = 0; k < c.weights.size(); ++k) {
      EXPECT_NEAR(listed.weights[k], c.weights[k], 1e-12) << c.what;
    }
  }
}

TEST(ConfigurationEnumerator, KeepsEveryCombinationUpTo256) {
  // 2^8 is exactly 256, the largest count that is not cut. An index read in binary gives the
  // genotypes with QTL 0 as the highest bit, so 128 sets QTL 0 alone.
  const Listed all = Enumerate(std::vector<std::vector<double>>(8, {0.5, 0.5}), 2);
  ASSERT_EQ(all.genotypes.size(), 256u);
  EXPECT_EQ(all.genotypes[1], std::vector<int>({0, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(all.genotypes[128], std::vector<int>({1, 0, 0, 0, 0, 0, 0, 0}));
  for (double w : all.weights) EXPECT_NEAR(w, 1.0 / 256, 1e-15);

  // The marker model keeps unlikely genotypes too, weighted by the plain
  // products.
  const Listed marker = Enumerate({{0.01, 0.99}, {0.5, 0.5}}, 2, ConfigurationChoice::kAllUpTo256);
  // ElementsAre compares the doubles exactly. That holds here because multiplying by 0.5 changes
  // only the exponent, so 0.01 * 0.5 equals the literal 0.005.
  EXPECT_THAT(marker.weights, ElementsAre(0.005, 0.005, 0.495, 0.495));
}

// Above 256 combinations: the most probable ones, by brute force, until
// their summed weight reaches 0.99 or 256 are taken, divided by their sum.
TEST(ConfigurationEnumerator, CutsMoreThan256ByProbabilityMass) {
  for (double base : {0.97, 0.6}) {
    std::vector<std::vector<double>> probabilities;
    for (int q = 0; q < 9; ++q) {  // 512 combinations, distinct weights
      // The smallest probability is 1 - 0.97 = 0.03, above the 0.02 threshold, so no genotype is
      // pruned and all 512 combinations compete. Distinct weights matter because ties would leave
      // the expected order open.
      const double p = base - 0.003 * q;
      probabilities.push_back({p, 1.0 - p});
    }
    std::vector<std::pair<double, std::vector<int>>> all;
    for (int c = 0; c < 512; ++c) {
      std::vector<int> g(9);
      double w = 1.0;
      for (int q = 0; q < 9; ++q) {
        // Bit 8 belongs to QTL 0, so c = 256 means genotype 1 at QTL 0 and 0 elsewhere.
        g[q] = (c >> (8 - q)) & 1;
        w *= probabilities[q][g[q]];
      }
      all.push_back({w, g});
    }
    std::sort(all.begin(), all.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    // The combination that carries the sum past 0.99 is itself taken, so the divisor is the sum
    // including it.
    std::size_t taken = 0;
    double sum = 0.0;
    while (taken < 256 && sum < 0.99) sum += all[taken++].first;

    const Listed listed = Enumerate(probabilities, 2);
    ASSERT_EQ(listed.genotypes.size(), taken) << base;
    for (std::size_t k = 0; k < taken; ++k) {
      EXPECT_EQ(listed.genotypes[k], all[k].second) << base << " " << k;
      EXPECT_NEAR(listed.weights[k], all[k].first / sum, 1e-12) << base << " " << k;
    }
    // 0.6 hits the 256 limit first, 0.97 the summed weight.
    EXPECT_EQ(taken == 256u, base == 0.6) << base;
  }
}

TEST(IndexSortAscending, OrdersValuesWithTies) {
  TestRandom random(99);
  for (int n : {0, 1, 2, 7, 8, 500, 7000}) {
    std::vector<double> values(n);
    for (double& v : values) v = std::floor(random.Uniform() * 50.0);  // many ties
    std::vector<int> index(n);
    IndexSortAscending(n, values.data(), index.data());
    // Sorted, the index must be exactly 0 to n - 1. Without this check, an index repeating one
    // position n times would pass the order check below.
    std::vector<int> seen = index;
    std::sort(seen.begin(), seen.end());
    std::vector<int> all(n);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(seen, all) << n;
    // Only non-decreasing values are required; the order among equal values is left free.
    for (int k = 1; k < n; ++k) ASSERT_LE(values[index[k - 1]], values[index[k]]) << n;
  }
}

TEST(GenotypeCorrelation, WeighsEveryConfiguration) {
  CategoryConfigurations configurations;
  configurations.Reset(2, 0);
  // Add returns the new configuration's number, through which its genotypes are then written. Each
  // individual's weights sum to 1 before CloseIndividual ends its list.
  const auto add = [&](double w, int a, int b) {
    const int l = configurations.Add(w);
    configurations.Genotypes(l)[0] = a;
    configurations.Genotypes(l)[1] = b;
  };
  add(0.5, 0, 0);
  add(0.5, 1, 1);
  configurations.CloseIndividual();
  add(1.0, 0, 1);
  configurations.CloseIndividual();
  // Means 0.25 and 0.75; weighted cross products 0.125, squares 0.375 each.
  EXPECT_NEAR(GenotypeCorrelation(configurations, 0, 1), 1.0 / 3.0, 1e-15);
  EXPECT_NEAR(GenotypeCorrelation(configurations, 0, 0), 1.0, 1e-15);
}

}  // namespace
