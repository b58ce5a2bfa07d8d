#include "engine/core/run_setup.h"
#include "engine/modules/orderer_two_point.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/genome_node.h"
#include "engine/core/individual.h"
#include "engine/core/map_making.h"
#include "engine/core/markermap.h"
#include "engine/core/params.h"
#include "engine_test_support.h"

namespace engine {
namespace {

constexpr double kGridStep = 0.0000025;

// The maximiser of f on [a, b] by golden-section search.
double argmax(const std::function<double(double)>& f, double a, double b) {
  const double g = (std::sqrt(5.0) - 1.0) / 2.0;
  double c = b - g * (b - a);
  double d = a + g * (b - a);
  while (b - a > 1e-12) {
    if (f(c) > f(d)) {
      b = d;
    } else {
      a = c;
    }
    c = b - g * (b - a);
    d = a + g * (b - a);
  }
  return (a + b) / 2.0;
}

// The nine class probabilities (class at A, class at B; + 0 -) of a selfed
// generation t, by enumerating the gametes of every ordered pair of
// haplotypes: a second derivation, independent of the state matrix.
using ClassTable = std::array<std::array<double, 3>, 3>;

ClassTable selfed_classes(double r, int t) {
  // Haplotype bits: 2 = A, 1 = B. Genotype = ordered pair (h1, h2).
  std::array<std::array<double, 4>, 4> genotype{};
  genotype[3][0] = 1.0;  // the coupling F1 AB/ab
  for (int round = 0; round < t - 1; ++round) {
    std::array<std::array<double, 4>, 4> next{};
    for (int h1 = 0; h1 < 4; ++h1) {
      for (int h2 = 0; h2 < 4; ++h2) {
        const double p = genotype[h1][h2];
        if (p == 0.0) continue;
        std::array<double, 4> gametes{};
        gametes[h1] += (1.0 - r) / 2.0;
        gametes[h2] += (1.0 - r) / 2.0;
        gametes[(h1 & 2) | (h2 & 1)] += r / 2.0;
        gametes[(h2 & 2) | (h1 & 1)] += r / 2.0;
        for (int x = 0; x < 4; ++x) {
          for (int y = 0; y < 4; ++y) next[x][y] += p * gametes[x] * gametes[y];
        }
      }
    }
    genotype = next;
  }
  ClassTable classes{};
  for (int h1 = 0; h1 < 4; ++h1) {
    for (int h2 = 0; h2 < 4; ++h2) {
      const int a_alleles = (h1 >> 1) + (h2 >> 1);
      const int b_alleles = (h1 & 1) + (h2 & 1);
      classes[2 - a_alleles][2 - b_alleles] += genotype[h1][h2];
    }
  }
  return classes;
}

// Log-likelihood of the counts with the classes a marker type cannot tell
// apart merged (type 1: + with 0; type -1: 0 with -).
double merged_loglik(const ClassTable& p, const PairCounts& N, int type_a, int type_b) {
  const auto group = [](int type, int cls) {
    if (type == 1) return cls == 2 ? 1 : 0;
    if (type == -1) return cls == 0 ? 0 : 1;
    return cls;
  };
  ClassTable counts{};
  ClassTable probs{};
  for (int a = 0; a < 3; ++a) {
    for (int b = 0; b < 3; ++b) {
      counts[group(type_a, a)][group(type_b, b)] += N[1 + 3 * a + b];
      probs[group(type_a, a)][group(type_b, b)] += p[a][b];
    }
  }
  double sum = 0.0;
  for (int a = 0; a < 3; ++a) {
    for (int b = 0; b < 3; ++b) {
      if (counts[a][b] > 0) sum += counts[a][b] * std::log(probs[a][b]);
    }
  }
  return sum;
}

PairCounts counts_of(std::array<int, 9> classes) {
  PairCounts N{};
  for (int k = 0; k < 9; ++k) {
    N[k + 1] = classes[k];
    N[0] += classes[k];
  }
  return N;
}

params two_point_block(int cross, int generation) {
  params P;
  P.cross = cross;
  P.crossgen = generation;
  return P;
}

TEST(TwoPointEstimate, BackcrossesHaveTheClosedForm) {
  // 90 non-recombinants and 10 recombinants in the classes each backcross sees.
  const PairCounts b1 = counts_of({45, 6, 0, 4, 45, 0, 0, 0, 0});
  const PairCounts b2 = counts_of({0, 0, 0, 0, 45, 3, 0, 7, 45});
  const double expected_loglik = 90.0 * std::log(0.9) + 10.0 * std::log(0.1);
  for (const auto& [cross, N] : {std::pair{kBackcrossP1, b1}, std::pair{kBackcrossP2, b2}}) {
    const params P = two_point_block(cross, 1);
    double loglik = 0.0;
    EXPECT_DOUBLE_EQ(two_point_fraction(&P, N, 0, 0, &loglik), 0.1) << cross;
    EXPECT_NEAR(loglik, expected_loglik, 1e-10) << cross;
  }
  // No recombinant: r = 0 and 0 x ln 0 counts as 0.
  const params P = two_point_block(kBackcrossP1, 1);
  double loglik = -1.0;
  EXPECT_EQ(two_point_fraction(&P, counts_of({50, 0, 0, 0, 50, 0, 0, 0, 0}), 0, 0, &loglik), 0.0);
  EXPECT_EQ(loglik, 0.0);
}

TEST(TwoPointEstimate, StateMatrixMatchesGameteEnumeration) {
  const PairCounts N = counts_of({21, 9, 2, 11, 30, 7, 3, 8, 19});
  for (int t : {2, 3, 5}) {
    for (double r : {0.01, 0.13, 0.37}) {
      const ClassTable p = selfed_classes(r, t);
      for (int type_a : {0, 1, -1}) {
        for (int type_b : {0, 1, -1}) {
          EXPECT_NEAR(two_locus_loglik(kSelfed, t, type_a, type_b, N, r),
                      merged_loglik(p, N, type_a, type_b), 1e-9)
              << "t " << t << " r " << r << " types " << type_a << ' ' << type_b;
        }
      }
    }
  }
  // The F2 of a random-mated cross (R = r) is the selfed F2.
  const ClassTable f2 = selfed_classes(0.2, 2);
  EXPECT_NEAR(f2[0][0], 0.8 * 0.8 / 4.0, 1e-15);
  EXPECT_NEAR(f2[1][1], (0.8 * 0.8 + 0.2 * 0.2) / 2.0, 1e-15);
  EXPECT_NEAR(two_locus_loglik(kRandomMated, 2, 0, 0, N, 0.2), merged_loglik(f2, N, 0, 0), 1e-9);
}

TEST(TwoPointEstimate, SelfedEstimatesAreTheMaximumLikelihoodOnTheGrid) {
  struct Case {
    int cross;
    int generation;
    int type_a;
    int type_b;
    std::array<int, 9> classes;
  };
  const Case cases[] = {
      {kRandomMated, 2, 0, 0, {22, 5, 1, 6, 45, 4, 0, 6, 20}},
      {kSelfed, 2, 0, 0, {10, 12, 9, 11, 20, 10, 8, 12, 9}},
      {kSelfed, 2, 1, 0, {30, 20, 3, 0, 0, 0, 2, 9, 25}},
      {kSelfed, 3, 0, -1, {35, 4, 0, 3, 9, 2, 1, 5, 30}},
      {kSelfed, 6, 1, 1, {50, 0, 4, 0, 0, 0, 5, 0, 40}},
  };
  for (const Case& c : cases) {
    const params P = two_point_block(c.cross, c.generation);
    const PairCounts N = counts_of(c.classes);
    const auto loglik = [&](double r) {
      return merged_loglik(selfed_classes(r, c.generation), N, c.type_a, c.type_b);
    };
    const double best = argmax(loglik, 1e-9, 0.5 - 1e-9);
    double estimate_loglik = 0.0;
    const double r = two_point_fraction(&P, N, c.type_a, c.type_b, &estimate_loglik);
    EXPECT_NEAR(r, best, kGridStep) << c.classes[0];
    EXPECT_NEAR(estimate_loglik, loglik(r), 1e-9);
  }
}

TEST(TwoPointEstimate, SelfedEstimateStaysInsideTheRange) {
  const params P = two_point_block(kSelfed, 2);
  double loglik = 0.0;
  const double tight = two_point_fraction(&P, counts_of({30, 0, 0, 0, 40, 0, 0, 0, 30}), 0, 0, &loglik);
  EXPECT_GT(tight, 0.0);
  EXPECT_LE(tight, kGridStep * 1.0001);
  const double loose = two_point_fraction(&P, counts_of({0, 0, 30, 0, 40, 0, 30, 0, 0}), 0, 0, &loglik);
  EXPECT_LT(loose, 0.5);
  EXPECT_GT(loose, 0.5 - 2 * kGridStep);
}

TEST(TwoPointEstimate, RecombinantInbredFormulasAreTheMaximumLikelihood) {
  // Homozygous lines: rec = N3 + N7 = 12, non = N1 + N9 = 88.
  const PairCounts N = counts_of({40, 0, 5, 0, 0, 0, 7, 0, 48});
  const int rec = 12;
  const int non = 88;
  // RI fraction R(r) of selfing and of sib mating: the independent model.
  const std::function<double(double)> ri_fraction[] = {
      [](double r) { return r; },
      [](double r) { return 2.0 * r / (1.0 + 2.0 * r); },
      [](double r) { return 4.0 * r / (1.0 + 6.0 * r); },
  };
  for (int generation = 0; generation <= 2; ++generation) {
    const auto loglik = [&](double r) {
      const double R = ri_fraction[generation](r);
      const double pair_scale = generation == 0 ? 1.0 : 0.5;
      return non * std::log((1.0 - R) * pair_scale) + rec * std::log(R * pair_scale);
    };
    const params P = two_point_block(kRecombinantInbred, generation);
    double estimate_loglik = 0.0;
    const double r = two_point_fraction(&P, N, 0, 0, &estimate_loglik);
    EXPECT_NEAR(r, argmax(loglik, 1e-9, 0.5), 1e-7) << generation;
    EXPECT_NEAR(estimate_loglik, loglik(r), 1e-9) << generation;
  }
  const params selfing = two_point_block(kRecombinantInbred, 1);
  double loglik = 0.0;
  EXPECT_DOUBLE_EQ(two_point_fraction(&selfing, N, 0, 0, &loglik), 12.0 / (2.0 * 88.0));
  const params sib = two_point_block(kRecombinantInbred, 2);
  EXPECT_DOUBLE_EQ(two_point_fraction(&sib, N, 0, 0, &loglik), 12.0 / (2.0 * (2.0 * 88.0 - 12.0)));
}

TEST(TwoPointEstimate, PairsWithoutAnEstimateAreUnlinked) {
  struct Case {
    int cross;
    int generation;
    int type_a;
    std::array<int, 9> classes;
    double loglik;
  };
  const Case cases[] = {
      {kBackcrossP1, 1, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 0.0},           // no individual scored at both
      {kRecombinantInbred, 1, 0, {0, 0, 10, 0, 0, 0, 6, 0, 0}, 16 * std::log(0.25)},  // all recombinant
      {kRecombinantInbred, 2, 0, {5, 0, 10, 0, 0, 0, 6, 0, 0}, 5 * std::log(0.25) + 16 * std::log(0.25)},
      {kRecombinantInbred, 4, 0, {10, 0, 0, 0, 0, 0, 0, 0, 10}, 20 * std::log(0.5)},  // unknown generation
      {kSelfed, 2, -99, {10, 0, 0, 0, 0, 0, 0, 0, 10}, 20 * std::log(0.5)},           // unknown marker type
      {kFourWay, 1, 0, {10, 0, 0, 0, 0, 0, 0, 0, 10}, 20 * std::log(0.5)},            // unknown cross
  };
  for (const Case& c : cases) {
    const params P = two_point_block(c.cross, c.generation);
    double loglik = 1.0;
    EXPECT_EQ(two_point_fraction(&P, counts_of(c.classes), c.type_a, 0, &loglik), 0.5) << c.cross;
    EXPECT_NEAR(loglik, c.loglik, 1e-12) << c.cross << ' ' << c.generation;
  }
}

class MarkerPairsTest : public testing::EngineTest {};

TEST_F(MarkerPairsTest, CountsClassPairsOfTheScoredIndividuals) {
  // Codes at marker 1 and 2 of each individual: the class is the sign of a
  // code of at least -2.
  const std::vector<std::array<int, 2>> codes = {
      {1, 1}, {2, 0}, {1, -2}, {0, 2}, {0, 0}, {0, -1}, {-1, 1}, {-2, 0}, {-1, -1},
      {-3, 1}, {1, -3}, {1, 1}};
  params* P = create_params(nullptr, 1, nullptr);
  P->cross = kBackcrossP1;
  P->nn = static_cast<int>(codes.size());
  P->markermap = make_simple_map(1, 2, 2, 1, 0.1);
  P->individuals = indvector(P->nn, P->markermap, nullptr);
  for (int k = 1; k <= P->nn; ++k) {
    P->individuals[k].genotypes[1][1] = codes[k - 1][0];
    P->individuals[k].genotypes[1][2] = codes[k - 1][1];
  }
  P->genome = map_to_genome(P->markermap);
  genome_node** nodes = genome_to_vector(P->genome);
  const MarkerPairs pairs(P, nodes, 2);
  const PairCounts N = pairs.counts(1, 2);
  EXPECT_EQ(N, (PairCounts{10, 2, 1, 1, 1, 1, 1, 1, 1, 1}));
  double loglik = 0.0;
  // Recombinants N2 + N4 = 2, non-recombinants N1 + N5 = 3, 10 scored.
  EXPECT_DOUBLE_EQ(pairs.estimate(1, 2, &loglik), 0.2);
  EXPECT_NEAR(loglik, 3 * std::log(0.8) + 2 * std::log(0.2), 1e-12);
  free_lsvector(nodes, 1, 2);
  create_params(P, 0, nullptr);
}

}  // namespace
}  // namespace engine
