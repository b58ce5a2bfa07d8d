#include "engine/core/run_setup.h"
#include "engine/modules/orderer_two_point.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/cross_readers.h"
#include "engine/core/genome_node.h"
#include "engine/core/individual.h"
#include "engine/core/map_making.h"
#include "engine/core/map_readers.h"
#include "engine/core/markermap.h"
#include "engine/core/params.h"
#include "engine/modules/linkgen.h"
#include "engine/modules/orderer.h"
#include "engine/modules/popugen.h"
#include "engine_test_support.h"
#include "module_test_support.h"
#include "cross_files.h"
#include "haldane.h"
#include "simulated_cross.h"
#include "../../foundation/map_function_formulas.h"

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

// The nine class probabilities (class at A, class at B; + for AA, 0 for Aa,
// - for aa) of each cross, derived by following a population of ordered
// haplotype pairs from the coupling F1 through the cross's matings: a second
// derivation, independent of the state matrix and of the transition matrices.
// Haplotypes are bits: 2 the first parent's allele at A, 1 at B; P1 is 3
// (AB), P2 0 (ab).
using ClassTable = std::array<std::array<double, 3>, 3>;
using Gametes = std::array<double, 4>;
using Population = std::array<Gametes, 4>;  // [first haplotype][second]

Gametes gametes_of(int h1, int h2, double r) {
  Gametes g{};
  g[h1] += (1.0 - r) / 2.0;
  g[h2] += (1.0 - r) / 2.0;
  g[(h1 & 2) | (h2 & 1)] += r / 2.0;
  g[(h2 & 2) | (h1 & 1)] += r / 2.0;
  return g;
}

Population union_of(const Gametes& first, const Gametes& second) {
  Population next{};
  for (int x = 0; x < 4; ++x) {
    for (int y = 0; y < 4; ++y) next[x][y] = first[x] * second[y];
  }
  return next;
}

// The gametes of the whole population.
Gametes gamete_pool(const Population& population, double r) {
  Gametes pool{};
  for (int h1 = 0; h1 < 4; ++h1) {
    for (int h2 = 0; h2 < 4; ++h2) {
      const Gametes g = gametes_of(h1, h2, r);
      for (int x = 0; x < 4; ++x) pool[x] += population[h1][h2] * g[x];
    }
  }
  return pool;
}

// Every individual fertilises itself.
Population selfed(const Population& population, double r) {
  Population next{};
  for (int h1 = 0; h1 < 4; ++h1) {
    for (int h2 = 0; h2 < 4; ++h2) {
      const Gametes g = gametes_of(h1, h2, r);
      for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) next[x][y] += population[h1][h2] * g[x] * g[y];
      }
    }
  }
  return next;
}

// Random union of the population's gametes.
Population random_mated(const Population& population, double r) {
  const Gametes pool = gamete_pool(population, r);
  return union_of(pool, pool);
}

enum class Mating { kSelfing, kRandom };
enum class Tester { kNone, kP1, kP2 };

// An F_t bred from the F1 by selfing or random mating, crossed with a parent
// when there is a tester. Its cross name and its engine fields.
struct CrossModel {
  const char* name;
  int cross;
  Mating mating;
  int generation;
  Tester tester;
};

ClassTable class_probabilities(const CrossModel& model, double r) {
  Population population{};
  population[3][0] = 1.0;
  for (int t = 2; t <= model.generation; ++t) {
    population = model.mating == Mating::kSelfing ? selfed(population, r) : random_mated(population, r);
  }
  if (model.tester != Tester::kNone) {
    Gametes tester{};
    tester[model.tester == Tester::kP1 ? 3 : 0] = 1.0;
    population = union_of(gamete_pool(population, r), tester);
  }
  ClassTable classes{};
  for (int h1 = 0; h1 < 4; ++h1) {
    for (int h2 = 0; h2 < 4; ++h2) {
      classes[2 - (h1 >> 1) - (h2 >> 1)][2 - (h1 & 1) - (h2 & 1)] += population[h1][h2];
    }
  }
  return classes;
}

ClassTable selfed_classes(double r, int t) {
  return class_probabilities({"SF", kSelfed, Mating::kSelfing, t, Tester::kNone}, r);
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

params two_point_block(int cross, int generation, int tester = kNoTester) {
  params P;
  P.cross = cross;
  P.crossgen = generation;
  P.testcross = tester;
  return P;
}

int tester_code(Tester tester) {
  return tester == Tester::kP1 ? kTesterP1 : (tester == Tester::kP2 ? kTesterP2 : kNoTester);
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
    const params P = two_point_block(kSelfed, t);
    for (double r : {0.01, 0.13, 0.37}) {
      const ClassTable p = selfed_classes(r, t);
      for (int type_a : {0, 1, -1}) {
        for (int type_b : {0, 1, -1}) {
          EXPECT_NEAR(two_locus_loglik(&P, type_a, type_b, N, r),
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
  const params rf2 = two_point_block(kRandomMated, 2);
  EXPECT_NEAR(two_locus_loglik(&rf2, 0, 0, N, 0.2), merged_loglik(f2, N, 0, 0), 1e-9);
  // The random-mated F2 is fitted as the random union of its gametes, and its
  // log-likelihoods are still those of the selfed F2 to the last bit.
  const params sf2 = two_point_block(kSelfed, 2);
  for (double r : {0.0000025, 0.01, 0.13, 0.37, 0.4999975}) {
    for (int type_a : {0, 1, -1}) {
      for (int type_b : {0, 1, -1}) {
        EXPECT_EQ(two_locus_loglik(&rf2, type_a, type_b, N, r),
                  two_locus_loglik(&sf2, type_a, type_b, N, r))
            << r << ' ' << type_a << ' ' << type_b;
      }
    }
  }
}

// The random-mated generations and the test crosses to a parent, each with
// the classes it produces and the marker types that can read them.
const CrossModel kRandomAndTestCrosses[] = {
    {"RF3", kRandomMated, Mating::kRandom, 3, Tester::kNone},
    {"RF5", kRandomMated, Mating::kRandom, 5, Tester::kNone},
    {"T(B1)SF3", kSelfed, Mating::kSelfing, 3, Tester::kP1},
    {"T(B2)SF4", kSelfed, Mating::kSelfing, 4, Tester::kP2},
    {"T(B1)RF3", kRandomMated, Mating::kRandom, 3, Tester::kP1},
    {"T(B2)RF4", kRandomMated, Mating::kRandom, 4, Tester::kP2},
};

TEST(TwoPointEstimate, RandomMatedAndTestCrossLikelihoodsFollowTheirPopulations) {
  for (const CrossModel& model : kRandomAndTestCrosses) {
    // Counts in the classes the cross produces; a dominant marker type that
    // still tells them apart.
    PairCounts N = counts_of({21, 9, 2, 11, 30, 7, 3, 8, 19});
    std::vector<int> types = {0, 1, -1};
    if (model.tester == Tester::kP1) {
      N = counts_of({41, 9, 0, 11, 37, 0, 0, 0, 0});
      types = {0, -1};
    } else if (model.tester == Tester::kP2) {
      N = counts_of({0, 0, 0, 0, 41, 9, 0, 11, 37});
      types = {0, 1};
    }
    const params P = two_point_block(model.cross, model.generation, tester_code(model.tester));
    for (double r : {0.01, 0.13, 0.37}) {
      const ClassTable p = class_probabilities(model, r);
      for (int type_a : types) {
        for (int type_b : types) {
          EXPECT_NEAR(two_locus_loglik(&P, type_a, type_b, N, r), merged_loglik(p, N, type_a, type_b),
                      1e-9)
              << model.name << " r " << r << " types " << type_a << ' ' << type_b;
        }
      }
    }
    const auto loglik = [&](double r) { return merged_loglik(class_probabilities(model, r), N, 0, 0); };
    double estimate_loglik = 0.0;
    const double r = two_point_fraction(&P, N, 0, 0, &estimate_loglik);
    EXPECT_NEAR(r, argmax(loglik, 1e-9, 0.5 - 1e-9), kGridStep) << model.name;
    EXPECT_NEAR(estimate_loglik, loglik(r), 1e-9) << model.name;
  }
}

TEST(TwoPointEstimate, ScoresInClassesTheCrossCannotProduceCountAsMissing) {
  // A few individuals scored in a class the cross cannot produce (aa with P1,
  // AA with P2, Aa in recombinant inbred lines) leave the estimate and its
  // log-likelihood as they are without them, instead of making every
  // fraction impossible or diluting the recombinants.
  struct Case {
    int cross;
    int generation;
    std::array<int, 9> clean;
    std::array<int, 9> stray;
    int tester = kNoTester;
  };
  const Case cases[] = {
      {kSelfed, 3, {400, 50, 0, 45, 410, 0, 0, 0, 0}, {400, 50, 3, 45, 410, 2, 1, 0, 4}, kTesterP1},
      {kBackcrossP1, 1, {400, 50, 0, 45, 410, 0, 0, 0, 0}, {400, 50, 3, 45, 410, 2, 1, 0, 4}},
      {kBackcrossP2, 1, {0, 0, 0, 0, 410, 45, 0, 50, 400}, {4, 0, 1, 2, 410, 45, 3, 50, 400}},
      {kRecombinantInbred, 0, {400, 0, 50, 0, 0, 0, 45, 0, 410}, {400, 3, 50, 2, 1, 4, 45, 0, 410}},
      {kRecombinantInbred, 2, {400, 0, 50, 0, 0, 0, 45, 0, 410}, {400, 3, 50, 2, 1, 4, 45, 0, 410}},
  };
  for (const Case& c : cases) {
    const params P = two_point_block(c.cross, c.generation, c.tester);
    double clean_loglik = 0.0;
    double stray_loglik = 0.0;
    const double clean = two_point_fraction(&P, counts_of(c.clean), 0, 0, &clean_loglik);
    const double stray = two_point_fraction(&P, counts_of(c.stray), 0, 0, &stray_loglik);
    EXPECT_GT(clean, 0.01) << c.cross;
    EXPECT_EQ(stray, clean) << c.cross << ' ' << c.generation;
    EXPECT_EQ(stray_loglik, clean_loglik) << c.cross << ' ' << c.generation;
  }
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
}

// A pair whose likelihood over 0 .. 0.5 is largest at 0.5 (more
// recombinants than unlinked markers give: the classes of a fraction of
// 0.6 in the crosses' gametes) is unlinked, exactly 0.5 with the
// log-likelihood there, as the closed forms give it: the search used to end
// a rounding step below 0.5, which Orderer wrote as 1767.5253 cM.
TEST(TwoPointEstimate, SearchedEstimatesWhoseMaximumIsAtTheTopAreUnlinked) {
  const CrossModel models[] = {
      {"SF2", kSelfed, Mating::kSelfing, 2, Tester::kNone},
      {"SF3", kSelfed, Mating::kSelfing, 3, Tester::kNone},
      {"RF3", kRandomMated, Mating::kRandom, 3, Tester::kNone},
      {"T(B1)SF3", kSelfed, Mating::kSelfing, 3, Tester::kP1},
      {"T(B2)SF3", kSelfed, Mating::kSelfing, 3, Tester::kP2},
  };
  for (const CrossModel& model : models) {
    SCOPED_TRACE(model.name);
    const ClassTable beyond = class_probabilities(model, 0.6);
    std::array<int, 9> classes{};
    for (int k = 0; k < 9; ++k) classes[k] = static_cast<int>(std::lround(400.0 * beyond[k / 3][k % 3]));
    const PairCounts N = counts_of(classes);
    const auto loglik = [&](double r) { return merged_loglik(class_probabilities(model, r), N, 0, 0); };
    ASSERT_GT(argmax(loglik, 1e-9, 0.5), 0.5 - 1e-6);
    const params P = two_point_block(model.cross, model.generation, tester_code(model.tester));
    double estimate_loglik = 0.0;
    EXPECT_EQ(two_point_fraction(&P, N, 0, 0, &estimate_loglik), 0.5);
    EXPECT_NEAR(estimate_loglik, loglik(0.5), 1e-9);
  }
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

TEST(TwoPointEstimate, ClosedFormsStopAtUnlinked) {
  // Recombinants and non-recombinants below, at and beyond the half that
  // unlinked markers give: the estimate is the maximum of the cross's
  // likelihood over the fractions 0 .. 0.5, so a pair with at least as many
  // recombinants as unlinked markers have is unlinked (0.5), never beyond.
  const std::function<double(double)> ri_fraction[] = {
      [](double r) { return r; },
      [](double r) { return 2.0 * r / (1.0 + 2.0 * r); },
      [](double r) { return 4.0 * r / (1.0 + 6.0 * r); },
  };
  struct Case {
    int cross;
    int generation;
    int rec;
    int non;
  };
  std::vector<Case> cases;
  for (const auto& [cross, generation] :
       {std::pair{kBackcrossP1, 1}, std::pair{kBackcrossP2, 1}, std::pair{kRecombinantInbred, 0},
        std::pair{kRecombinantInbred, 1}, std::pair{kRecombinantInbred, 2}}) {
    for (const auto& [rec, non] : {std::pair{30, 270}, std::pair{140, 160}, std::pair{150, 150},
                                   std::pair{160, 140}, std::pair{290, 10}}) {
      cases.push_back({cross, generation, rec, non});
    }
  }
  for (const Case& c : cases) {
    // The classes of each cross's recombinants and non-recombinants.
    std::array<int, 9> classes{};
    if (c.cross == kBackcrossP1) {
      classes = {c.non - c.non / 2, c.rec / 2, 0, c.rec - c.rec / 2, c.non / 2, 0, 0, 0, 0};
    } else if (c.cross == kBackcrossP2) {
      classes = {0, 0, 0, 0, c.non / 2, c.rec / 2, 0, c.rec - c.rec / 2, c.non - c.non / 2};
    } else {
      classes = {c.non / 2, 0, c.rec / 2, 0, 0, 0, c.rec - c.rec / 2, 0, c.non - c.non / 2};
    }
    const bool backcross = c.cross != kRecombinantInbred;
    const auto loglik = [&](double r) {
      const double R = backcross ? r : ri_fraction[c.generation](r);
      const double pair_scale = backcross || c.generation == 0 ? 1.0 : 0.5;
      return c.non * std::log((1.0 - R) * pair_scale) + c.rec * std::log(R * pair_scale);
    };
    const params P = two_point_block(c.cross, c.generation);
    double estimate_loglik = 0.0;
    const double r = two_point_fraction(&P, counts_of(classes), 0, 0, &estimate_loglik);
    SCOPED_TRACE(::testing::Message()
                 << c.cross << ' ' << c.generation << ' ' << c.rec << '/' << c.non);
    EXPECT_LE(r, 0.5);
    EXPECT_NEAR(r, argmax(loglik, 1e-9, 0.5), 1e-7);
    if (c.rec >= c.non) {
      EXPECT_EQ(r, 0.5);
    }
    EXPECT_NEAR(estimate_loglik, loglik(r), 1e-9);
  }
}

TEST(TwoPointEstimate, PairsWithoutAnEstimateAreUnlinked) {
  struct Case {
    int cross;
    int generation;
    int type_a;
    std::array<int, 9> classes;
    double loglik;
    int tester = kNoTester;
  };
  const Case cases[] = {
      {kBackcrossP1, 1, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 0.0},           // no individual scored at both
      {kRecombinantInbred, 1, 0, {0, 0, 10, 0, 0, 0, 6, 0, 0}, 16 * std::log(0.25)},  // all recombinant
      {kRecombinantInbred, 2, 0, {5, 0, 10, 0, 0, 0, 6, 0, 0}, 5 * std::log(0.25) + 16 * std::log(0.25)},
      {kRecombinantInbred, 4, 0, {10, 0, 0, 0, 0, 0, 0, 0, 10}, 20 * std::log(0.5)},  // unknown generation
      {kSelfed, 2, -99, {10, 0, 0, 0, 0, 0, 0, 0, 10}, 20 * std::log(0.5)},           // unknown marker type
      {kFourWay, 1, 0, {10, 0, 0, 0, 0, 0, 0, 0, 10}, 20 * std::log(0.5)},            // unknown cross
      // Pairs of which no individual says anything score as pairs scored in
      // no individual. A- scores cannot tell the two classes of a test cross
      // to P1 apart, nor a- scores those of a test cross to P2.
      {kSelfed, 3, 1, {30, 10, 0, 0, 0, 0, 0, 0, 0}, 0.0, kTesterP1},
      {kRandomMated, 3, -1, {0, 0, 0, 0, 0, 0, 0, 10, 30}, 0.0, kTesterP2},
      // Every individual scored at both markers in a class the cross cannot
      // produce at the first: aa with P1 in the line, AA with P2, Aa in
      // recombinant inbred lines.
      {kSelfed, 3, 0, {0, 0, 0, 0, 0, 0, 30, 10, 0}, 0.0, kTesterP1},
      {kRandomMated, 3, 0, {30, 0, 10, 0, 0, 0, 0, 0, 0}, 0.0, kTesterP2},
      {kBackcrossP1, 1, 0, {0, 0, 0, 0, 0, 0, 30, 10, 0}, 0.0},
      {kBackcrossP2, 1, 0, {30, 10, 0, 0, 0, 0, 0, 0, 0}, 0.0},
      {kRecombinantInbred, 0, 0, {0, 0, 0, 30, 0, 10, 0, 0, 0}, 0.0},
      {kRecombinantInbred, 1, 0, {0, 0, 0, 30, 0, 10, 0, 0, 0}, 0.0},
  };
  for (const Case& c : cases) {
    const params P = two_point_block(c.cross, c.generation, c.tester);
    double loglik = 1.0;
    EXPECT_EQ(two_point_fraction(&P, counts_of(c.classes), c.type_a, 0, &loglik), 0.5)
        << c.cross << ' ' << c.generation << ' ' << c.tester << ' ' << c.classes[3];
    EXPECT_NEAR(loglik, c.loglik, 1e-12) << c.cross << ' ' << c.generation << ' ' << c.tester;
  }
}

class MarkerPairsTest : public testing::EngineTest {};

TEST_F(MarkerPairsTest, CountsClassPairsOfTheScoredIndividuals) {
  // Codes at marker 1 and 2 of each individual: the class is the sign of a
  // code of at least -2.
  const std::vector<std::array<int, 2>> codes = {
      {1, 1}, {2, 0}, {1, -2}, {0, 2}, {0, 0}, {0, -1}, {-1, 1}, {-2, 0}, {-1, -1},
      {-3, 1}, {1, -3}, {1, 1}, {1, 0}, {0, 1}};
  params* P = create_params(nullptr, 1, nullptr);
  P->cross = kSelfed;
  P->crossgen = 2;
  P->nn = static_cast<int>(codes.size());
  P->markermap = make_simple_map(1, 2, 2, 1, 0.1);
  P->individuals = indvector(P->nn, P->markermap, nullptr);
  for (int k = 1; k <= P->nn; ++k) {
    P->individuals[k].genotypes[1][1] = codes[k - 1][0];
    P->individuals[k].genotypes[1][2] = codes[k - 1][1];
  }
  P->genome = map_to_genome(P->markermap);
  genome_node** nodes = genome_to_vector(P->genome);
  EXPECT_EQ(MarkerPairs(P, nodes, 2).counts(1, 2), (PairCounts{12, 2, 2, 1, 2, 1, 1, 1, 1, 1}));

  // A backcross to P1 has no aa: its A- scores say nothing and are not
  // counted.
  P->cross = kBackcrossP1;
  P->crossgen = 1;
  const MarkerPairs pairs(P, nodes, 2);
  EXPECT_EQ(pairs.counts(1, 2), (PairCounts{10, 2, 1, 1, 1, 1, 1, 1, 1, 1}));
  double loglik = 0.0;
  // Recombinants N2 + N4 = 2, non-recombinants N1 + N5 = 3; the 5 individuals
  // scored aa at either marker count as not scored.
  EXPECT_DOUBLE_EQ(pairs.estimate(1, 2, &loglik), 0.4);
  EXPECT_NEAR(loglik, 3 * std::log(0.6) + 2 * std::log(0.4), 1e-12);
  free_lsvector(nodes, 1, 2);
  create_params(P, 0, nullptr);
}

// The class (0 +, 1 0, 2 -) of a score of a data file; -1 for any other
// score, which the tests read as missing.
int score_class(char score) {
  switch (score) {
    case 'A':
      return 0;
    case 'H':
      return 1;
    case 'B':
      return 2;
    default:
      return -1;
  }
}

// The pair counts of two markers' scores over the individuals scored AA, Aa or
// aa at both.
PairCounts score_counts(const std::string& a, const std::string& b) {
  PairCounts N{};
  for (std::size_t k = 0; k < a.size(); ++k) {
    const int x = score_class(a[k]);
    const int y = score_class(b[k]);
    if (x < 0 || y < 0) continue;
    ++N[static_cast<std::size_t>(1 + 3 * x + y)];
    ++N[0];
  }
  return N;
}

// The maximum of the cross's own two-locus likelihood of the two markers'
// scores.
double independent_fraction(const CrossModel& model, const std::string& a, const std::string& b) {
  const PairCounts N = score_counts(a, b);
  return argmax([&](double r) { return merged_loglik(class_probabilities(model, r), N, 0, 0); },
                1e-9, 0.5 - 1e-9);
}

// One chromosome of a Linkgen map file: its marker names and the distances
// (cM) from each marker to the next.
struct MapChromosome {
  std::vector<std::string> names;
  std::vector<double> intervals;
};

std::vector<MapChromosome> map_chromosomes(const std::string& map) {
  const auto names = testing::linkgen_map_names(map);
  const auto intervals = testing::linkgen_map_intervals(map);
  std::vector<MapChromosome> chromosomes;
  for (std::size_t c = 0; c < names.size() && c < intervals.size(); ++c) {
    MapChromosome chromosome{names[c], {}};
    for (std::size_t j = 1; j < names[c].size(); ++j) {
      chromosome.intervals.push_back(intervals[c][j]);
    }
    chromosomes.push_back(chromosome);
  }
  return chromosomes;
}

// Orderer on data that Popugen simulates: three markers 10 cM apart, 2,000
// individuals of each cross.
class OrdererCrossModelsTest : public testing::ModuleTest {
 protected:
  static constexpr int kMarkers = 3;
  static constexpr int kIndividuals = 2000;
  // Marker rows of a data file: name and scores.
  using Markers = std::vector<std::pair<std::string, std::string>>;

  void SetUp() override {
    ModuleTest::SetUp();
    ASSERT_EQ(run(linkgen_main, {"Linkgen", "-A", "-V", "-o", "sim.map", "-c", "1", "-m",
                                 std::to_string(kMarkers), "-d", "10", "-t", "0", "-g", "1", "-s",
                                 "5"}),
              testing::ran_to_end(1));
  }

  // Simulates the cross into sim.cro in the standard data format. The
  // resource file is removed first: the previous Orderer run left its data
  // file in it as Popugen's input.
  void simulate(const std::string& cross, int seed) {
    std::remove("veltrix.rc");
    ASSERT_EQ(run(popugen_main, {"Popugen", "-A", "-V", "-m", "sim.map", "-o", "sim.cro", "-c",
                                 cross, "-n", std::to_string(kIndividuals), "-s",
                                 std::to_string(seed), "-g", "1"}),
              testing::ran_to_end(1));
  }

  // The scores of sim.cro, marker by marker: 'A' AA, 'H' Aa, 'B' aa.
  static std::vector<std::string> simulated_scores() {
    params* data = create_params(nullptr, 1, "none.rc");
    data->Verbosity = 0;
    read_map(data, "sim.map");
    read_cross(data, "sim.cro", 0);
    // Bit codes: 3 AA, 1 and 2 Aa, 0 aa.
    const auto score_of = [](int bits) { return bits == 3 ? 'A' : (bits == 0 ? 'B' : 'H'); };
    std::vector<std::string> scores(kMarkers);
    for (int k = 1; k <= data->nn; ++k) {
      for (int j = 1; j <= kMarkers; ++j) {
        scores[static_cast<std::size_t>(j - 1)] += score_of(data->individuals[k].genotypes[1][j]);
      }
    }
    create_params(data, 0, nullptr);
    return scores;
  }

  // The class counts of the neighbouring markers (j, j + 1) in sim.cro.
  static std::vector<PairCounts> neighbour_counts() {
    const std::vector<std::string> scores = simulated_scores();
    std::vector<PairCounts> counts;
    for (std::size_t j = 0; j + 1 < scores.size(); ++j) {
      counts.push_back(score_counts(scores[j], scores[j + 1]));
    }
    return counts;
  }

  // A data file of the cross with these markers.
  static void write_data(const std::string& path, const std::string& cross,
                         const Markers& markers) {
    testing::StandardCross data;
    data.cross = cross;
    data.individuals = kIndividuals;
    data.markers = markers;
    data.traits.emplace_back("weight", std::vector<double>(kIndividuals, 1.0));
    testing::write_standard_cross(path, data);
  }

  // The simulated markers c1m1 .. c1m3 with these scores.
  static Markers named(const std::vector<std::string>& scores) {
    Markers markers;
    for (std::size_t j = 0; j < scores.size(); ++j) {
      markers.emplace_back("c1m" + std::to_string(j + 1), scores[j]);
    }
    return markers;
  }

  // The map Orderer writes for the data file: estimated from the data alone
  // (no segregation test: the random-mated lines drift a little), or, with a
  // given map, the given map after three steps of order improvement.
  // The objective of the improvement is SAL ("0") or SAR ("1").
  std::string orderer_map(const std::string& data, const std::string& given = "",
                          const std::string& objective = "0", const std::string& function = "1") {
    const std::string method = given.empty() ? "10" : "13";
    EXPECT_EQ(run(orderer_main, {"Orderer", "-A", "-V", "-i", data, "-o", "veltrix.cro", "-m",
                                 given, "-l", "target.map", "-s", "1234", "-M", method, "-S", "0",
                                 "-L", "0.25", "-r", "0", "-f", function, "-p", "0.0", "-O",
                                 objective}),
              testing::ran_to_end(1));
    return read_file("target.map");
  }

  // The fractions between neighbours of a map of the one chromosome c1m1 ..
  // c1m3, in the order of the simulated map.
  static std::vector<double> neighbour_fractions(const std::string& map) {
    const std::vector<MapChromosome> chromosomes = map_chromosomes(map);
    const std::vector<std::string> forward = {"c1m1", "c1m2", "c1m3"};
    std::vector<std::string> backward = forward;
    std::reverse(backward.begin(), backward.end());
    const std::vector<std::string>& names = chromosomes.empty() ? forward : chromosomes[0].names;
    if (chromosomes.size() != 1 || (names != forward && names != backward)) {
      ADD_FAILURE() << map;
      return {};
    }
    std::vector<double> fractions;
    for (double cm : chromosomes[0].intervals) fractions.push_back(testing::haldane_fraction(cm));
    if (chromosomes[0].names == backward) std::reverse(fractions.begin(), fractions.end());
    return fractions;
  }

  // The fractions between neighbours of the map Orderer estimates from
  // sim.cro alone, in the order of the simulated map.
  std::vector<double> estimated_fractions() { return neighbour_fractions(orderer_map("sim.cro")); }
};

TEST_F(OrdererCrossModelsTest, NeighbourFractionsAreTheMaximaOfEachCrosssOwnLikelihood) {
  const CrossModel controls[] = {
      {"B1", kBackcrossP1, Mating::kSelfing, 1, Tester::kP1},
      {"SF3", kSelfed, Mating::kSelfing, 3, Tester::kNone},
  };
  const CrossModel mended[] = {
      {"RF3", kRandomMated, Mating::kRandom, 3, Tester::kNone},
      {"RF5", kRandomMated, Mating::kRandom, 5, Tester::kNone},
      {"T(B1)SF3", kSelfed, Mating::kSelfing, 3, Tester::kP1},
      {"T(B2)SF3", kSelfed, Mating::kSelfing, 3, Tester::kP2},
      {"T(B1)RF3", kRandomMated, Mating::kRandom, 3, Tester::kP1},
  };
  std::vector<CrossModel> crosses(std::begin(controls), std::end(controls));
  crosses.insert(crosses.end(), std::begin(mended), std::end(mended));
  int seed = 101;
  for (const CrossModel& model : crosses) {
    SCOPED_TRACE(model.name);
    simulate(model.name, seed++);
    const std::vector<PairCounts> counts = neighbour_counts();
    const std::vector<double> estimates = estimated_fractions();
    ASSERT_EQ(estimates.size(), counts.size());
    for (std::size_t j = 0; j < counts.size(); ++j) {
      const auto loglik = [&](double r) {
        return merged_loglik(class_probabilities(model, r), counts[j], 0, 0);
      };
      EXPECT_NEAR(estimates[j], argmax(loglik, 1e-9, 0.5 - 1e-9), 0.002) << j;
    }
  }
}

// The crosses whose two classes an A- score (with P1) or an a- score (with
// P2) cannot tell apart.
struct TwoClassCross {
  CrossModel model;
  char uninformative;  // 'D' A-, 'C' a-
};

const TwoClassCross kTwoClassCrosses[] = {
    {{"B1", kBackcrossP1, Mating::kSelfing, 1, Tester::kP1}, 'D'},
    {{"T(B1)SF3", kSelfed, Mating::kSelfing, 3, Tester::kP1}, 'D'},
    {{"B2", kBackcrossP2, Mating::kSelfing, 1, Tester::kP2}, 'C'},
    {{"T(B2)RF3", kRandomMated, Mating::kRandom, 3, Tester::kP2}, 'C'},
};

TEST_F(OrdererCrossModelsTest, AStrayDominantScoreThatSaysNothingIsReadAsMissing) {
  // One individual of 2,000 scored A- (a-) at the middle marker, where the
  // cross leaves that score without information: the marker keeps its place,
  // and every fraction is the one without that score, on a map made from the
  // data and on a given map.
  testing::write_interval_map("given.inp",
                              {{0.0, {{"c1m1", 10.0}, {"c1m2", 10.0}, {"c1m3", 0.0}}}});
  int seed = 201;
  for (const TwoClassCross& c : kTwoClassCrosses) {
    SCOPED_TRACE(c.model.name);
    simulate(c.model.name, seed++);
    std::vector<std::string> scores = simulated_scores();
    scores[1][0] = c.uninformative;
    write_data("stray.inp", c.model.name, named(scores));
    scores[1][0] = '-';
    write_data("missing.inp", c.model.name, named(scores));
    for (const char* given : {"", "given.inp"}) {
      SCOPED_TRACE(given);
      const std::vector<double> fractions = neighbour_fractions(orderer_map("stray.inp", given));
      EXPECT_EQ(fractions, neighbour_fractions(orderer_map("missing.inp", given)));
      ASSERT_EQ(fractions.size(), 2u);
      for (std::size_t j = 0; j < 2; ++j) {
        EXPECT_NEAR(fractions[j], independent_fraction(c.model, scores[j], scores[j + 1]), 0.002)
            << j;
      }
    }
  }
}

// The crosses of two classes and the class each cannot produce.
struct ImpossibleClass {
  const char* cross;
  char impossible;  // 'B' aa, 'A' AA, 'H' Aa
};

const ImpossibleClass kImpossibleClasses[] = {
    {"B1", 'B'},  {"T(B1)SF3", 'B'}, {"B2", 'A'},  {"T(B2)RF3", 'A'},
    {"RI0", 'H'}, {"RI1", 'H'},      {"RI2", 'H'},
};

TEST_F(OrdererCrossModelsTest, AMarkerScoredOnlyInAClassItsCrossCannotProduceIsAsIfUnscored) {
  // c1m1 .. c1m3 as simulated; d1 .. d3 the same chromosome of other
  // individuals (individual k takes the scores of k + 1000), unlinked to it,
  // the rows of the two alternating; x scored in every individual, always in
  // the class the cross cannot produce.
  testing::write_interval_map("given.inp",
                              {{0.0, {{"c1m1", 12.0}, {"x", 7.0}, {"c1m2", 9.0}, {"c1m3", 0.0}}},
                               {0.0, {{"d1", 11.0}, {"d2", 13.0}, {"d3", 0.0}}}});
  int seed = 301;
  for (const ImpossibleClass& c : kImpossibleClasses) {
    SCOPED_TRACE(c.cross);
    simulate(c.cross, seed++);
    const std::vector<std::string> scores = simulated_scores();
    Markers markers;
    for (std::size_t j = 0; j < scores.size(); ++j) {
      const std::string& s = scores[j];
      markers.emplace_back("c1m" + std::to_string(j + 1), s);
      markers.emplace_back("d" + std::to_string(j + 1), s.substr(1000) + s.substr(0, 1000));
    }
    markers.emplace_back("x", std::string(kIndividuals, c.impossible));
    write_data("impossible.inp", c.cross, markers);
    markers.back().second = std::string(kIndividuals, '-');
    write_data("missing.inp", c.cross, markers);

    // The map from the data: the two chromosomes apart, x in neither.
    const std::vector<MapChromosome> made = map_chromosomes(orderer_map("impossible.inp"));
    std::vector<std::vector<std::string>> groups;
    for (const MapChromosome& chromosome : made) {
      std::vector<std::string> names = chromosome.names;
      if (names.front() > names.back()) std::reverse(names.begin(), names.end());
      groups.push_back(names);
    }
    std::sort(groups.begin(), groups.end());
    const std::vector<std::vector<std::string>> apart = {{"c1m1", "c1m2", "c1m3"},
                                                         {"d1", "d2", "d3"}};
    EXPECT_EQ(groups, apart);

    // The given map improved by either objective: the map of the run with x
    // unscored, in which x stands at its given distances from its
    // neighbours (the given positions of the markers in cM).
    const std::map<std::string, double> given_cm = {
        {"c1m1", 0.0}, {"x", 12.0}, {"c1m2", 19.0}, {"c1m3", 28.0}};
    for (const char* objective : {"0", "1"}) {
      SCOPED_TRACE(objective);
      const std::vector<MapChromosome> improved =
          map_chromosomes(orderer_map("impossible.inp", "given.inp", objective));
      const std::vector<MapChromosome> unscored =
          map_chromosomes(orderer_map("missing.inp", "given.inp", objective));
      ASSERT_EQ(improved.size(), 2u);
      ASSERT_EQ(unscored.size(), 2u);
      for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(improved[k].names, unscored[k].names) << k;
        EXPECT_EQ(improved[k].intervals, unscored[k].intervals) << k;
      }
      const std::vector<std::string>& names = unscored[0].names;
      ASSERT_EQ(names.size(), 4u);
      for (std::size_t j = 0; j + 1 < names.size(); ++j) {
        if (names[j] != "x" && names[j + 1] != "x") continue;
        const double given = std::abs(given_cm.at(names[j + 1]) - given_cm.at(names[j]));
        EXPECT_NEAR(unscored[0].intervals[j], given, 1e-4) << names[j] << ' ' << names[j + 1];
      }
    }
  }
}

TEST_F(OrdererCrossModelsTest, UnlinkedNeighboursOfAGivenMapKeepTheirGivenInterval) {
  // m1 .. m4 with 200 recombinants of 2,000 between m1 and m2 and between m3
  // and m4, and between m2 and m3 exactly as many recombinants as
  // non-recombinants, or more: the data leave m2 and m3 unlinked, and every
  // other pair but the two tight ones too. The given map keeps its order and
  // the unlinked pair its given 150 cM (0 cM would place the two together;
  // no fraction beyond 0.5 has a distance), also a given 2500 cM, whose
  // fraction under Haldane's function is 0.5 (it was written as -2.0000),
  // and a given 400 cM under the arctangent form, whose search gives it the
  // fraction 0.49999 of 327.09 cM (it was written as 327.0923).
  struct Scores {
    const char* cross;
    char first;  // the two classes of the cross
    char second;
  };
  const Scores crosses[] = {{"B1", 'A', 'H'}, {"B2", 'H', 'B'}, {"RI0", 'A', 'B'},
                            {"RI1", 'A', 'B'}, {"RI2", 'A', 'B'}};
  // The recombination fraction r of a fraction R of recombinant lines
  // (inverting R = 2r / (1 + 2r) of selfing and R = 4r / (1 + 6r) of sib
  // mating); R itself otherwise.
  const auto fraction_of_lines = [](const std::string& cross, double R) {
    if (cross == "RI1") return R / (2.0 * (1.0 - R));
    if (cross == "RI2") return R / (4.0 - 6.0 * R);
    return R;
  };
  constexpr int kTight = 200;
  for (const auto& [given, function] :
       {std::pair{150.0, "1"}, std::pair{2500.0, "1"}, std::pair{400.0, "4"}}) {
    testing::write_interval_map(
        "given.inp", {{0.0, {{"m1", 12.0}, {"m2", given}, {"m3", 9.0}, {"m4", 0.0}}}});
    std::string given_map = read_file("given.inp");
    given_map.replace(given_map.find("-function 1"), 11, std::string("-function ") + function);
    write_file("given.inp", given_map);
    const auto centimorgans = [function](double r) {
      return std::string(function) == "4" ? 100.0 * map_formulas::ArctangentDistance(r)
                                          : testing::haldane_cm(r);
    };
    for (const Scores& c : crosses) {
      for (int recombinants : {kIndividuals / 2, kIndividuals / 2 + 100}) {
        std::string m1(kIndividuals, c.first);
        for (int k = 0; k < kIndividuals; k += 3) m1[static_cast<std::size_t>(k)] = c.second;
        const auto flipped = [&c](std::string scores, const std::vector<int>& at) {
          for (int k : at) {
            char& score = scores[static_cast<std::size_t>(k)];
            score = score == c.first ? c.second : c.first;
          }
          return scores;
        };
        // Disjoint sets of individuals recombinant in each interval.
        std::vector<int> first_interval;
        std::vector<int> last_interval;
        std::vector<int> middle;
        for (int k = 0; k < kIndividuals; ++k) {
          if (k % 10 == 0) {
            first_interval.push_back(k);
          } else if (k % 10 == 5) {
            last_interval.push_back(k);
          } else if (static_cast<int>(middle.size()) < recombinants) {
            middle.push_back(k);
          }
        }
        const std::string m2 = flipped(m1, first_interval);
        const std::string m3 = flipped(m2, middle);
        const std::string m4 = flipped(m3, last_interval);
        write_data("unlinked.inp", c.cross, {{"m1", m1}, {"m2", m2}, {"m3", m3}, {"m4", m4}});
        const double tight_share = static_cast<double>(kTight) / kIndividuals;
        const double tight_cm = centimorgans(fraction_of_lines(c.cross, tight_share));
        for (const char* objective : {"0", "1"}) {
          SCOPED_TRACE(::testing::Message() << c.cross << ' ' << recombinants << " objective "
                                            << objective << " given " << given);
          const std::vector<MapChromosome> map =
              map_chromosomes(orderer_map("unlinked.inp", "given.inp", objective, function));
          ASSERT_EQ(map.size(), 1u);
          EXPECT_EQ(map[0].names, (std::vector<std::string>{"m1", "m2", "m3", "m4"}));
          ASSERT_EQ(map[0].intervals.size(), 3u);
          EXPECT_NEAR(map[0].intervals[0], tight_cm, 1e-4);
          EXPECT_NEAR(map[0].intervals[1], given, 1e-4);
          EXPECT_NEAR(map[0].intervals[2], tight_cm, 1e-4);
        }
      }
    }
  }
}

}  // namespace
}  // namespace engine
