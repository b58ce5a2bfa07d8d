/*
 * Checks the probabilities of the genotype classes QQ, Qq and qq, at markers and between them,
 * against an independent calculation. The reference side builds the two-locus population of a
 * cross generation by generation, reads joint class frequencies from it, and chains these along a
 * chromosome by trying every sequence of classes. The engine side gets the same cross through
 * params_of, so population_of and params_of have to agree on every design. A second fixture holds
 * one chromosome with its node list and individuals; its build() replaces the previous data, and
 * its teardown requires that all counted memory is gone.
 */
#include "engine/core/genotype_probs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/genome_node.h"
#include "engine/core/individual.h"
#include "engine/core/markermap.h"
#include "engine/core/params.h"
#include "engine/core/run_memory.h"
#include "engine_test_support.h"
#include "haldane.h"
#include "map_fixture.h"
#include "../../foundation/two_locus_population.h"

namespace engine {
namespace {

using namespace two_locus;

// The population of a cross at two loci r apart, built generation by generation.
enum class Design { kBackcrossP1, kBackcrossP2, kSelfed, kRandomMated, kSelfedTestP1,
                    kSelfedTestP2, kRandomMatedTestP1, kInbredBySelfing };

// Everything starts from the F1. Backcrosses count from there, so t = 1 is one crossing, whereas
// selfing and random mating count the F1 itself as generation 1, so t = 2 means one round and
// gives the F2.
Population population_of(Design design, int t, double r) {
  Population p = f1();
  switch (design) {
    case Design::kBackcrossP1:
      for (int g = 0; g < t; ++g) p = crossed_to(p, r, kP1Haplotype);
      break;
    case Design::kBackcrossP2:
      for (int g = 0; g < t; ++g) p = crossed_to(p, r, kP2Haplotype);
      break;
    case Design::kSelfed:
      for (int g = 1; g < t; ++g) p = selfed(p, r);
      break;
    case Design::kRandomMated:
      for (int g = 1; g < t; ++g) p = random_mated(p, r);
      break;
    case Design::kSelfedTestP1:
    case Design::kSelfedTestP2:
      for (int g = 1; g < t; ++g) p = selfed(p, r);
      // A test cross is one further crossing to a parent after the last generation of selfing, so
      // it isn't counted in t.
      p = crossed_to(p, r, design == Design::kSelfedTestP1 ? kP1Haplotype : kP2Haplotype);
      break;
    case Design::kRandomMatedTestP1:
      for (int g = 1; g < t; ++g) p = random_mated(p, r);
      p = crossed_to(p, r, kP1Haplotype);
      break;
    case Design::kInbredBySelfing:
      // Selfing halves the heterozygotes each time, so after 80 rounds about 2 to the power of -80
      // of them are left. That is far below the 1e-12 under which a class counts as absent. The
      // argument t isn't used.
      for (int g = 0; g < 80; ++g) p = selfed(p, r);
      break;
  }
  return p;
}

// The engine's parameters of the same cross.
params params_of(Design design, int t) {
  params P;
  P.crossgen = t;
  P.testcross = 0;
  switch (design) {
    case Design::kBackcrossP1:
      P.cross = kBackcrossP1;
      break;
    case Design::kBackcrossP2:
      P.cross = kBackcrossP2;
      break;
    case Design::kSelfed:
      P.cross = kSelfed;
      break;
    case Design::kRandomMated:
      P.cross = kRandomMated;
      break;
    case Design::kSelfedTestP1:
    case Design::kSelfedTestP2:
      P.cross = kSelfed;
      // The engine has the tester in a field of its own: 1 for the first parent and 2 for the
      // second, with the cross itself still a selfed one.
      P.testcross = design == Design::kSelfedTestP1 ? 1 : 2;
      break;
    case Design::kRandomMatedTestP1:
      P.cross = kRandomMated;
      P.testcross = 1;
      break;
    case Design::kInbredBySelfing:
      P.cross = kRecombinantInbred;
      // Replaces the value of t set above.
      P.crossgen = 1;
      break;
  }
  return P;
}

// One cross to be checked: t is passed both to population_of and to params_of, and the name
// appears in failure messages.
struct ProbabilityCase {
  Design design;
  int t;
  const char* name;
};

// Some tests pick rows by position (5 is SF2, 6 is SF3 and 9 is RF4), so new crosses belong at the
// end.
const ProbabilityCase kCrosses[] = {
    {Design::kBackcrossP1, 1, "B1"},         {Design::kBackcrossP1, 2, "B1 gen 2"},
    {Design::kBackcrossP1, 4, "B1 gen 4"},   {Design::kBackcrossP2, 1, "B2"},
    {Design::kBackcrossP2, 3, "B2 gen 3"},   {Design::kSelfed, 2, "SF2"},
    {Design::kSelfed, 3, "SF3"},             {Design::kSelfed, 6, "SF6"},
    {Design::kRandomMated, 2, "RF2"},        {Design::kRandomMated, 4, "RF4"},
    {Design::kSelfedTestP1, 1, "T(B1)SF1"},  {Design::kSelfedTestP1, 3, "T(B1)SF3"},
    {Design::kSelfedTestP2, 2, "T(B2)SF2"},  {Design::kRandomMatedTestP1, 3, "T(B1)RF3"},
    {Design::kInbredBySelfing, 1, "RI1"},
};

class GenotypeProbsTest : public testing::EngineTest {};

// Entry [i][j] of the joint table is the frequency of class i at the first locus together with
// class j at the second. A row's sum is therefore the prior of class i, and the row divided by
// that sum is the transition expected from the engine. The fraction 0.0 covers loci that never
// separate.
TEST_F(GenotypeProbsTest, TransitionsAndPriorsMatchTheTwoLocusGenetics) {
  for (const ProbabilityCase& c : kCrosses) {
    for (const double r : {0.0, 0.03, 0.1, 0.27, 0.45}) {
      SCOPED_TRACE(::testing::Message() << c.name << " r " << r);
      const params P = params_of(c.design, c.t);
      const Joint joint = joint_classes(population_of(c.design, c.t, r));
      const GenotypeMatrix T = transition_matrix(&P, r);
      GenotypeVector prior{};
      prior_genotype_probs(prior, &P);
      double prior_sum = 0.0;
      for (int i = 0; i < 3; ++i) {
        const double mass = joint[i][0] + joint[i][1] + joint[i][2];
        prior_sum += prior[i];
        EXPECT_NEAR(prior[i], mass, 1e-9) << "class " << i;
        // A class that doesn't occur in this cross, such as qq after a backcross to P1, has no
        // conditional row to compare.
        if (mass < 1e-12) continue;
        EXPECT_NEAR(T[i][0] + T[i][1] + T[i][2], 1.0, 1e-12) << "row " << i;
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(T[i][j], joint[i][j] / mass, 1e-9) << i << j;
      }
      EXPECT_NEAR(prior_sum, 1.0, 1e-12);
    }
  }
}

TEST_F(GenotypeProbsTest, SelfedRowsOfTheSecondAndThirdGeneration) {
  GenotypeMatrix T{};
  selfed_transition(T, 0.1, 2);
  // With r = 0.1 a gamete keeps its pair with chance 0.9. From QQ this gives 0.9 * 0.9 = 0.81, 2 *
  // 0.9 * 0.1 = 0.18 and 0.1 * 0.1 = 0.01. A double heterozygote stays one with 0.81 + 0.01 =
  // 0.82.
  const GenotypeMatrix f2 = {{{0.81, 0.18, 0.01}, {0.09, 0.82, 0.09}, {0.01, 0.18, 0.81}}};
  // One more selfing gives 0.82 * 0.82 = 0.6724 in the middle and half of the rest, 0.1638, on
  // each side. The corner values are rounded to six decimals, hence the wider tolerance of 5e-7
  // below.
  const GenotypeMatrix f3 = {{{0.818733, 0.1092, 0.072067},
                              {0.1638, 0.6724, 0.1638},
                              {0.072067, 0.1092, 0.818733}}};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(T[i][j], f2[i][j], 1e-12);
  }
  selfed_transition(T, 0.1, 3);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(T[i][j], f3[i][j], 5e-7);
  }
  selfed_transition(T, 0.1, 1);  // the F1: no segregation, every row stays
  EXPECT_EQ(T, (GenotypeMatrix{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}));
}

// Column 0 is QQ, 1 is Qq and 2 is qq. Codes 1, 0 and -1 keep a single class, 2 rules out qq, -2
// rules out QQ and -3 keeps everything. The excluded columns become zero and the others aren't
// scaled up, so a row may sum to less than 1.
TEST_F(GenotypeProbsTest, TransitionStepRestrictsTheColumnsOfTheCode) {
  params P;
  P.cross = kSelfed;
  P.crossgen = 2;
  const GenotypeMatrix T = transition_matrix(&P, 0.1);
  const struct {
    int code;
    std::array<bool, 3> kept;
  } cases[] = {{1, {true, false, false}},  {0, {false, true, false}}, {-1, {false, false, true}},
               {2, {true, true, false}},   {-2, {false, true, true}}, {-3, {true, true, true}}};
  for (const auto& c : cases) {
    // Starting from the identity, the step leaves the transition matrix itself, which can then be
    // compared exactly.
    GenotypeMatrix A = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    transition_step(&P, A, 0.1, c.code);
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) EXPECT_EQ(A[i][j], c.kept[j] ? T[i][j] : 0.0) << c.code;
    }
  }
}

// ---------------------------------------------------------------------------
// Probabilities along a chromosome, checked by enumerating every class
// sequence of the markers and the test position.

using testing::haldane_fraction_of_morgans;
using testing::haldane_morgans;

// Says whether a marker code leaves a class possible, with classes 0, 1 and 2 for QQ, Qq and qq.
// The code 0 is the heterozygote here, unlike in the cross files, where 0 is written as aa.
bool allows(int code, int cls) {
  switch (code) {
    case 1:
      return cls == 0;
    case 0:
      return cls == 1;
    case -1:
      return cls == 2;
    case 2:
      return cls != 2;
    case -2:
      return cls != 0;
    // Any other code, such as -3 for a missing marker, rules nothing out.
    default:
      return true;
  }
}

// P(class at locus `target`) given the codes of the other loci of a chain of
// loci whose neighbours are r[k] apart, from the two-locus genetics of the
// cross (the chain is Markov in the class of each locus).
GenotypeVector enumerate(const ProbabilityCase& c, const std::vector<double>& r,
                         const std::vector<int>& codes, int target) {
  // There must be one fraction fewer than there are loci, and at least two loci, because the first
  // locus takes its prior from the first step.
  const int loci = static_cast<int>(codes.size());
  std::vector<Joint> steps;
  for (const double ri : r) steps.push_back(joint_classes(population_of(c.design, c.t, ri)));
  GenotypeVector posterior{};
  std::vector<int> cls(loci, 0);
  // Fixes the class of one locus after another and carries the probability of the sequence so far.
  // A complete sequence adds its probability to the class it has at the target. A std::function is
  // used because the lambda calls itself by name.
  std::function<void(int, double)> walk = [&](int locus, double p) {
    if (locus == loci) {
      posterior[cls[target]] += p;
      return;
    }
    for (int k = 0; k < 3; ++k) {
      // This holds for the target too: if it has a code of its own, that code counts as evidence
      // like the others.
      if (!allows(codes[locus], k)) continue;
      cls[locus] = k;
      double q = p;
      if (locus == 0) {
        // The row sums of the joint table are the class frequencies at a single locus.
        const Joint& j = steps[0];
        q *= j[k][0] + j[k][1] + j[k][2];
      } else {
        const Joint& j = steps[locus - 1];
        const int from = cls[locus - 1];
        const double mass = j[from][0] + j[from][1] + j[from][2];
        // A class with no mass has no way onward, and the zero avoids a division by zero.
        q *= mass > 0 ? j[from][k] / mass : 0.0;
      }
      if (q > 0) walk(locus + 1, q);
    }
  };
  walk(0, 1.0);
  // Dividing by the total turns the joint probabilities into conditional ones. Codes that the
  // cross can't produce would make this total zero, so callers must not pass such rows.
  const double sum = posterior[0] + posterior[1] + posterior[2];
  for (double& p : posterior) p /= sum;
  return posterior;
}

class ChromosomeTest : public testing::EngineTest {
 protected:
  void TearDown() override {
    release();
    EXPECT_EQ(live_block_count(), 0u);
    testing::EngineTest::TearDown();
  }

  // build() calls this before it makes new data, and TearDown calls it once more, so everything is
  // reset to null and zero to keep anything from being freed twice. The individuals are freed
  // while n_ still holds their number.
  void release() {
    free_indvector(individuals_, n_);
    free_genome(genome_);
    deallocate_markermap(map_);
    map_ = nullptr;
    genome_ = nullptr;
    individuals_ = nullptr;
    n_ = 0;
  }

  // One chromosome with markers `r` apart (no telomeres) and individuals with
  // the given marker codes.
  void build(const std::vector<double>& r, const std::vector<std::vector<int>>& codes,
             double telomere = 0.0) {
    release();
    // One more entry than there are markers: the left end, the fractions between markers, and 0
    // behind the last marker.
    std::vector<double> intervals = {telomere};
    intervals.insert(intervals.end(), r.begin(), r.end());
    intervals.push_back(0.0);
    // Only a positive telomere asks for the extra node with marker 0, so otherwise the first node
    // is marker 1.
    map_ = testing::make_map({intervals}, telomere > 0 ? 1.0 : 0.0);
    genome_ = map_to_genome(map_);
    n_ = static_cast<int>(codes.size());
    individuals_ = indvector(n_, map_, nullptr);
    for (int i = 1; i <= n_; ++i) {
      for (std::size_t j = 0; j < codes[i - 1].size(); ++j) {
        // Genotypes count from 1 and the code vectors from 0.
        individuals_[i].genotypes[1][j + 1] = codes[i - 1][j];
      }
    }
  }

  genome_node* marker_node(int marker) {
    for (genome_node* node = genome_; node != nullptr; node = node->next) {
      if (node->marker == marker) return node;
    }
    return nullptr;
  }

  // A and B of every individual at d1 right of marker j.
  std::pair<std::vector<double>, std::vector<double>> at_test_position(const params& P, int j,
                                                                       double d1) {
    genome_node* node = marker_node(j);
    // One extra entry because results count from 1. The filler -1 can't be a probability, so
    // entries the call hasn't written can be recognised.
    std::vector<double> A(n_ + 1, -1.0);
    std::vector<double> B(n_ + 1, -1.0);
    // The two distances have to add up to the interval to the right of the node, so d1 must lie
    // inside it.
    qtl_genotype_probs(&P, A.data(), B.data(), n_, individuals_, node, d1, node->distance - d1);
    return {A, B};
  }

  markermap* map_ = nullptr;
  genome_node* genome_ = nullptr;
  individual* individuals_ = nullptr;
  int n_ = 0;
};

TEST_F(ChromosomeTest, BackcrossExampleBetweenTwoMarkers) {
  params P;
  P.cross = kBackcrossP1;
  P.crossgen = 1;
  const double d1 = haldane_morgans(0.1);
  const double d2 = haldane_morgans(0.2);
  // Haldane distances add up, so the markers are 0.1 + 0.2 - 2 * 0.1 * 0.2 = 0.26 apart.
  build({haldane_fraction_of_morgans(d1 + d2)}, {{1, 0}});
  const auto [A, B] = at_test_position(P, 1, d1);
  // The left marker is QQ and the right one Qq. QQ in between needs a change only on the right,
  // 0.9 * 0.2 = 0.18, and Qq only on the left, 0.1 * 0.8 = 0.08. Divided by their sum 0.26, these
  // are 0.09 / 0.13 and 0.04 / 0.13.
  EXPECT_NEAR(A[1], 0.09 / 0.13, 1e-9);  // 0.692308
  EXPECT_NEAR(B[1], 0.04 / 0.13, 1e-9);
}

TEST_F(ChromosomeTest, TestPositionsAgreeWithEnumerationOverTheWholeChromosome) {
  const std::vector<double> r = {0.12, 0.05, 0.2, 0.08};
  // Informative, dominant (2, -2) and missing (-3) codes; some codes are
  // impossible in some crosses and are skipped there.
  const std::vector<std::vector<int>> codes = {
      {1, 0, 1, 0, 1},      {1, -3, -3, 0, 0},  {0, 0, -3, 1, -3}, {-3, -3, -3, -3, -3},
      {2, -3, 0, -3, 2},    {-1, -2, -3, 0, -1}, {-3, 1, -3, -3, 0}, {-2, -3, 2, -1, -3},
      {-3, 2, 2, -3, -3},   {-1, -1, 0, -3, 1},
  };
  for (const ProbabilityCase& c : kCrosses) {
    SCOPED_TRACE(c.name);
    const params P = params_of(c.design, c.t);
    std::vector<std::vector<int>> possible;
    // A row is used only if each of its codes leaves at least one class that occurs in the cross.
    // After a backcross to P1, for instance, a row containing -1 is dropped.
    for (const auto& row : codes) {
      bool ok = true;
      for (const int code : row) {
        GenotypeVector prior{};
        prior_genotype_probs(prior, &P);
        bool any = false;
        for (int k = 0; k < 3; ++k) any = any || (allows(code, k) && prior[k] > 0);
        ok = ok && any;
      }
      if (ok) possible.push_back(row);
    }
    build(r, possible);
    for (int j = 1; j <= 4; ++j) {
      // The first fraction puts the test position 0.0001 morgans to the right of the marker
      // whatever the length of the interval; the others lie well inside it.
      for (const double f : {0.0001 / haldane_morgans(r[j - 1]), 0.3, 0.75}) {
        const double interval = haldane_morgans(r[j - 1]);
        const double d1 = f * interval;
        const auto [A, B] = at_test_position(P, j, d1);
        // Interval j is split at the test position: its entry becomes the left piece and the right
        // piece is inserted behind it, so the chain grows to five steps.
        std::vector<double> chain(r.begin(), r.end());
        chain[j - 1] = haldane_fraction_of_morgans(d1);
        chain.insert(chain.begin() + j, haldane_fraction_of_morgans(interval - d1));
        for (int i = 1; i <= n_; ++i) {
          std::vector<int> loci = possible[i - 1];
          // The test position becomes a locus without a code between markers j and j + 1. Counted
          // from zero its index is j, which is the target passed to enumerate.
          loci.insert(loci.begin() + j, -3);
          const GenotypeVector expected = enumerate(c, chain, loci, j);
          // A backcross or a test cross to P2 reports P(qq) first.
          const bool to_p2 = c.design == Design::kBackcrossP2 || c.design == Design::kSelfedTestP2;
          const double first = to_p2 ? expected[2] : expected[0];
          EXPECT_NEAR(A[i], first, 1e-9) << "individual " << i << " interval " << j << " f " << f;
          EXPECT_NEAR(B[i], expected[1], 1e-9) << "individual " << i << " interval " << j;
        }
      }
    }
    release();
  }
}

TEST_F(ChromosomeTest, MarkerPointsAgreeWithEnumeration) {
  const std::vector<double> r = {0.15, 0.07, 0.22};
  const std::vector<std::vector<int>> codes = {
      {1, -3, 0, -1}, {0, 2, -3, 1}, {-3, -2, 1, -3}, {-3, -3, -3, -3}, {0, -3, 2, 0}};
  for (const ProbabilityCase& c : {kCrosses[5], kCrosses[6], kCrosses[9]}) {  // SF2, SF3, RF4
    SCOPED_TRACE(c.name);
    const params P = params_of(c.design, c.t);
    build(r, codes);
    for (int j = 1; j <= 4; ++j) {
      for (int i = 1; i <= n_; ++i) {
        // The marker itself is the target here. Markers count from 1 and the loci of the
        // enumeration from 0, hence j - 1.
        const GenotypeVector expected = enumerate(c, r, codes[i - 1], j - 1);
        double p[3];
        genotype_probs_at(&P, marker_node(j), individuals_, i, &p[0], &p[1], &p[2]);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], expected[k], 1e-9) << i << " " << j;
        // The expected value scores QQ as 1, Qq as 0 and qq as -1, so it equals P(QQ) - P(qq).
        EXPECT_NEAR(expected_genotype_value(&P, individuals_, i, marker_node(j)),
                    expected[0] - expected[2], 1e-9);
      }
    }
  }
}

TEST_F(ChromosomeTest, InformativeCodeAtThePointDecidesAlone) {
  params P = params_of(Design::kSelfed, 2);
  // The first two individuals have neighbours that contradict the middle marker, and still its own
  // code decides with exactly 1 or -1. The third has the code 2 in the middle, which leaves QQ and
  // Qq open, so there the neighbours count.
  build({0.1, 0.1}, {{-1, 1, -1}, {1, -1, 1}, {1, 2, 1}, {-3, -3, -3}});
  EXPECT_EQ(expected_genotype_value(&P, individuals_, 1, marker_node(2)), 1.0);
  EXPECT_EQ(expected_genotype_value(&P, individuals_, 2, marker_node(2)), -1.0);
  double p[3];
  genotype_probs_at(&P, marker_node(2), individuals_, 3, &p[0], &p[1], &p[2]);
  EXPECT_EQ(p[2], 0.0);  // code 2 excludes qq
  EXPECT_GT(p[0], p[1]);
  genotype_probs_at(&P, marker_node(2), individuals_, 4, &p[0], &p[1], &p[2]);
  EXPECT_NEAR(p[0], 0.25, 1e-12);  // untyped: the cross's frequencies
  EXPECT_NEAR(p[1], 0.5, 1e-12);
  EXPECT_NEAR(p[2], 0.25, 1e-12);
}

// The test position lies between the left end of the chromosome and marker 1, with nothing typed
// on its left.
TEST_F(ChromosomeTest, LeftTelomereIntervalCarriesNoCode) {
  const ProbabilityCase& f2 = kCrosses[5];
  const params P = params_of(f2.design, f2.t);
  const double telomere = 0.06;
  build({0.1}, {{0, 1}, {-3, -1}, {2, -3}}, telomere);
  genome_node* left_end = genome_;
  ASSERT_EQ(left_end->marker, 0);
  // Measured from the left end, so 0.6 of the interval remains between the test position and
  // marker 1.
  const double d1 = 0.4 * left_end->distance;
  const auto [A, B] = at_test_position(P, 0, d1);
  // The chain starts at the test position, since no evidence lies to its left; d1 itself doesn't
  // enter, only the remaining piece does.
  const std::vector<double> chain = {haldane_fraction_of_morgans(left_end->distance - d1), 0.1};
  for (int i = 1; i <= n_; ++i) {
    // The leading -3 is the test position, the target at index 0, followed by the two markers.
    std::vector<int> loci = {-3, individuals_[i].genotypes[1][1], individuals_[i].genotypes[1][2]};
    const GenotypeVector expected = enumerate(f2, chain, loci, 0);
    EXPECT_NEAR(A[i], expected[0], 1e-9);
    EXPECT_NEAR(B[i], expected[1], 1e-9);
  }
}

TEST_F(ChromosomeTest, TestPositionLeavesTheListAsItWasAndSkipsUnusedIndividuals) {
  const params P = params_of(Design::kBackcrossP1, 1);
  build({0.1, 0.2}, {{1, 0, 1}, {0, 0, 0}, {1, 1, 1}});
  // Results are packed: an individual out of use gets no entry and the next one moves up, so A[2]
  // belongs to the third individual.
  individuals_[2].in_use = 'n';
  genome_node* node = marker_node(2);
  genome_node* before = node->prev;
  genome_node* after = node->next;
  const auto [A, B] = at_test_position(P, 2, 0.05);
  // The node and its neighbours must be linked as before the call, since the same list is used for
  // one test position after another.
  EXPECT_EQ(before->next, node);
  EXPECT_EQ(after->prev, node);
  EXPECT_EQ(node->prev, before);
  EXPECT_EQ(node->next, after);
  // The third individual, second in use, is QQ on both sides: only a double
  // recombination makes the test position Qq.
  const double r1 = haldane_fraction_of_morgans(0.05);
  const double r2 = haldane_fraction_of_morgans(node->distance - 0.05);
  const double qq_qq = (1 - r1) * (1 - r2);
  EXPECT_NEAR(A[2], qq_qq / (qq_qq + r1 * r2), 1e-12);
  EXPECT_NEAR(B[2], r1 * r2 / (qq_qq + r1 * r2), 1e-12);
  EXPECT_EQ(A[3], -1.0);  // only two individuals are in use
}

// With a cross that the class model doesn't cover, the probabilities have no denominator. Both
// results are then 0 instead of a quotient, and the message appears only with Verbosity set.
TEST_F(ChromosomeTest, UnsupportedCrossGivesZerosAndSaysSoWhenVerbose) {
  params P;
  P.cross = kFourWay;
  P.crossgen = 1;
  P.Verbosity = 1;
  build({0.1}, {{1, 0}});
  const auto [A, B] = at_test_position(P, 1, 0.05);
  EXPECT_EQ(A[1], 0.0);
  EXPECT_EQ(B[1], 0.0);
  EXPECT_EQ(output(), "\ndenom = 0.0 in cond_prob...");
  clear_output();
  P.Verbosity = 0;
  at_test_position(P, 1, 0.05);
  EXPECT_EQ(output(), "");
}

TEST_F(ChromosomeTest, SelfedTesterMovesThePosteriorOnToTheTestersGeneration) {
  params P = params_of(Design::kSelfed, 2);
  P.testcross = 3;
  // From the F2 to generation 4 there are two more selfings, which take the heterozygotes from 0.5
  // to 0.25 and then to 0.125. The rest is shared equally, (1 - 0.125) / 2 = 0.4375 for each
  // homozygote.
  P.testgen = 4;
  build({0.1}, {{-3, -3}, {1, -3}});
  double p[3];
  // Untyped F2: after two more generations of selfing, the F4 frequencies.
  genotype_probs_at(&P, marker_node(1), individuals_, 1, &p[0], &p[1], &p[2]);
  EXPECT_NEAR(p[0], 0.4375, 1e-12);
  EXPECT_NEAR(p[1], 0.125, 1e-12);
  EXPECT_NEAR(p[2], 0.4375, 1e-12);
  // An informative marker at the point is taken as it is.
  genotype_probs_at(&P, marker_node(1), individuals_, 2, &p[0], &p[1], &p[2]);
  EXPECT_EQ(p[0], 1.0);
}

TEST_F(ChromosomeTest, DesignIiiProbabilitiesSumToOneAndTheGroupsAreMirrorImages) {
  params P = params_of(Design::kSelfed, 2);
  P.testcross = 12;
  P.testgen = 3;
  // Individuals 1 and 2 have opposite codes at the first marker and the same heterozygous code at
  // the last, and 3 and 4 are opposite in the same way. With the second of each pair in group 2,
  // everything about it is the reverse of its partner.
  build({0.1, 0.2}, {{1, -3, 0}, {-1, -3, 0}, {2, -3, -3}, {-2, -3, -3}});
  individuals_[2].group = 2;
  individuals_[4].group = 2;
  // Each round compares an individual of group 1 with the next one, of group 2. Exchanging the two
  // parents swaps QQ and qq, so class k of one must equal class 2 - k of the other.
  for (const int pair : {1, 3}) {
    double p[3];
    double mirrored[3];
    genotype_probs_at(&P, marker_node(2), individuals_, pair, &p[0], &p[1], &p[2]);
    genotype_probs_at(&P, marker_node(2), individuals_, pair + 1, &mirrored[0], &mirrored[1],
                      &mirrored[2]);
    EXPECT_NEAR(p[0] + p[1] + p[2], 1.0, 1e-12);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], mirrored[2 - k], 1e-12) << pair << " " << k;
  }
  // An untyped individual of group 1: the sweeps' closing vector weights the
  // F2 classes to (0.1, 0.8, 0.1); the backcross to P1 makes that (0.5, 0.5,
  // 0), and one generation of selfing turns the Qq half into 1/4 QQ, 1/2 Qq
  // and 1/4 qq.
  build({0.1}, {{-3, -3}});
  double p[3];
  genotype_probs_at(&P, marker_node(1), individuals_, 1, &p[0], &p[1], &p[2]);
  // The QQ half stays and gains a quarter of the other half, 0.5 + 0.125 = 0.625; Qq keeps 0.25
  // and qq gets 0.125.
  EXPECT_NEAR(p[0], 0.625, 1e-12);
  EXPECT_NEAR(p[1], 0.25, 1e-12);
  EXPECT_NEAR(p[2], 0.125, 1e-12);
}

}  // namespace
}  // namespace engine
