/*
 * Holds the QTL genotype probabilities of F_t crosses to values worked out independently by the
 * functions of ft_reference.h. The two-locus transitions and single-locus frequencies come first,
 * then the codes each marker text allows, since the probabilities rest on both. Record turns rows
 * of marker texts into a one-chromosome record, and Probabilities asks that record for one
 * individual at one position. The larger comparison sums every genotype sequence by brute force,
 * and the last test covers untyped, conflicting and out-of-range input.
 */
#include "analyses/mim/ft_genotype_probabilities.h"

#include <gtest/gtest.h>

#include "foundation/genotype_transitions.h"
#include "ft_reference.h"
#include "mim_fixture.h"

namespace {

// The selfed generations' transitions and frequencies that the F_t
// probabilities walk through.
TEST(SelfedTransitionTest, MatchesTheSpecialCasesAndSelfingGenerationByGeneration) {
  // Flattens row g, column h to entry 3 g + h, the layout of the reference matrices, so both sides
  // compare index by index.
  const auto entries = [](const GenotypeMatrix& m) {
    std::array<double, 9> out;
    for (int g = 0; g < 3; ++g) {
      for (int h = 0; h < 3; ++h) out[3 * g + h] = m[g][h];
    }
    return out;
  };
  const std::array<double, 9> t2 = entries(SelfedTransition(0.1, 2));
  // At r = 0.1 two gametes recombine independently: AA stays AA with 0.9 * 0.9 = 0.81, becomes Aa
  // with 2 * 0.1 * 0.9 = 0.18 and aa with 0.01. From Aa the middle entry is 0.81 + 0.01 = 0.82.
  const double f2[9] = {0.81, 0.18, 0.01, 0.09, 0.82, 0.09, 0.01, 0.18, 0.81};
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(t2[k], f2[k], 1e-15) << k;
  const std::array<double, 9> t3 = entries(SelfedTransition(0.5, 3));
  // At r = 0.5 the loci are independent, so every row is just the F3 frequencies 3/8, 1/4, 3/8.
  for (int g = 0; g < 3; ++g) {
    EXPECT_NEAR(t3[3 * g], 0.375, 1e-15);
    EXPECT_NEAR(t3[3 * g + 1], 0.25, 1e-15);
    EXPECT_NEAR(t3[3 * g + 2], 0.375, 1e-15);
  }
  for (int t : {2, 3, 4, 6, 9}) {
    for (double r : {0.0, 0.02, 0.1, 0.27, 0.5}) {
      const std::array<double, 9> out = entries(SelfedTransition(r, t));
      const std::array<double, 9> selfed = SelfedGenerationByGeneration(t, r);
      for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(out[k], selfed[k], 1e-12) << t << " " << r << " " << k;
    }
  }
  // Under long selfing the heterozygotes vanish and AA keeps AA with the limit 1 / (1 + 2r), here
  // 1 / 1.2; by generation 40 the remainder is far below the tolerance.
  EXPECT_NEAR(SelfedTransition(0.1, 40)[0][0], 1 / 1.2, 1e-9);
  const GenotypeVector frequencies = SelfedFrequencies(3);
  // Exact comparison works because 0.375 and 0.25 are binary fractions without rounding.
  EXPECT_EQ(frequencies[0], 0.375);
  EXPECT_EQ(frequencies[1], 0.25);
}

TEST(FtGenotypeProbabilitiesTest, AllowedCodesFollowTheSymbols) {
  const std::string symbols[6] = {"AA", "Aa", "aa", "A-", "a-", "--"};
  const struct {
    const char* text;
    int allowed[3];
  } cases[] = {{"AA", {1, 0, 0}}, {"Aa", {0, 1, 0}}, {"aa", {0, 0, 1}}, {"A-", {1, 1, 0}},
               {"a-", {0, 1, 1}}, {"--", {1, 1, 1}}, {"aA", {1, 1, 1}}};
  // The flags stand in code order AA, Aa, aa. The last case, "aA", matches none of the six symbols
  // and must leave all codes allowed, like an untyped marker.
  for (const auto& c : cases) {
    int allowed[3];
    AllowedGenotypeCodes(c.text, symbols, allowed);
    for (int g = 0; g < 3; ++g) EXPECT_EQ(allowed[g], c.allowed[g]) << c.text << " " << g;
  }
}

// One chromosome with markers at the given positions; one individual per
// row of marker texts; every trait value present.
CMimData Record(const std::vector<double>& positions,
                const std::vector<std::vector<std::string>>& individuals,
                std::unique_ptr<CSourceData>& holder, const std::string& cross = "SF2",
                int generation = 2) {
  MimFixture fixture;
  fixture.cross = cross;
  fixture.classes = 3;
  fixture.generation = generation;
  fixture.positions = {positions};
  // The fixture wants [chromosome][marker][individual], so the rows per individual are transposed
  // below.
  fixture.genotypes.assign(1, std::vector<std::vector<std::string>>(positions.size()));
  for (size_t k = 0; k < positions.size(); ++k) {
    for (const auto& individual : individuals) fixture.genotypes[0][k].push_back(individual[k]);
  }
  fixture.traits = {std::vector<double>(individuals.size(), 1.0)};
  holder = fixture.Build();
  CMimData record;
  BuildMimData(0, *holder, record);
  return record;
}

std::array<double, 3> Probabilities(const CMimData& record, int t, double x, int individual) {
  const int chromosome = 0;
  std::array<double, 3> out{};
  FillFtQtlGenotypeProbabilities(record, t, 1, 1, &chromosome, &x, {individual}, out.data());
  return out;
}

TEST(FtGenotypeProbabilitiesTest, ReproducesTheWorkedExample) {
  std::unique_ptr<CSourceData> holder;
  const CMimData record = Record({0.0, 20.0}, {{"AA", "AA"}}, holder);
  // Here rL = r(10) = 0.090635 and rR = r(20) - rL = 0.074205. The weights (1-rL)^2 (1-rR)^2 =
  // 0.70877, 2 rL(1-rL) rR(1-rR) = 0.01132 and (rL rR)^2 = 0.000045 divided by their sum give the
  // three values.
  const std::array<double, 3> q = Probabilities(record, 2, 10.0, 0);
  EXPECT_NEAR(q[0], 0.984212, 5e-7);
  EXPECT_NEAR(q[1], 0.015725, 5e-7);
  EXPECT_NEAR(q[2], 0.000063, 5e-7);
}

TEST(FtGenotypeProbabilitiesTest, ProbabilitiesEqualAnEnumerationOfTheChromosomeInTheCrossesLine) {
  const std::vector<double> positions = {5.0, 13.0, 25.0, 40.0};
  // The rows mix full, dominant and missing scores, and one is untyped throughout, which leaves
  // only the line's frequencies.
  const std::vector<std::vector<std::string>> individuals = {
      {"AA", "Aa", "aa", "Aa"}, {"--", "A-", "--", "aa"}, {"Aa", "--", "--", "a-"},
      {"aa", "aa", "Aa", "AA"}, {"--", "--", "--", "--"}, {"A-", "a-", "Aa", "--"},
  };
  // Selfed generations keep their own generation; random-mated ones
  // recombine over theirs and keep the F2 frequencies.
  const struct {
    const char* cross;
    int t;
    ReferenceLine line;
  } crosses[] = {{"SF2", 2, {false, 2}}, {"SF3", 3, {false, 3}}, {"sf5", 5, {false, 5}},
                 {"RF2", 2, {true, 2}},  {"RF3", 3, {true, 3}},  {"rf5", 5, {true, 5}}};
  for (const auto& c : crosses) {
    std::unique_ptr<CSourceData> holder;
    const CMimData record = Record(positions, individuals, holder, c.cross, c.t);
    // Before the first marker, on each marker but the last, and between them.
    for (double x : {2.0, 5.0, 9.0, 13.0, 17.5, 25.0, 39.9}) {
      for (size_t i = 0; i < individuals.size(); ++i) {
        const std::array<double, 3> q = Probabilities(record, c.t, x, static_cast<int>(i));
        const std::array<double, 3> expected =
            EnumeratedFtProbabilities(positions, individuals[i], x, c.line);
        for (int g = 0; g < 3; ++g)
          EXPECT_NEAR(q[g], expected[g], 1e-12) << c.cross << " " << x << " " << i << " " << g;
      }
    }
  }
}

TEST(FtGenotypeProbabilitiesTest, EdgeCasesOfMarkersAndFlanks) {
  std::unique_ptr<CSourceData> holder;
  const CMimData record = Record(
      {0.0, 10.0, 20.0}, {{"--", "Aa", "--"}, {"--", "--", "--"}, {"AA", "aa", "AA"}}, holder);
  // On a marker typed Aa with the others untyped: (0, 1, 0).
  const std::array<double, 3> on = Probabilities(record, 2, 10.0, 0);
  EXPECT_NEAR(on[1], 1.0, 1e-15);
  // Nothing typed: the F_t frequencies.
  for (int t : {2, 5}) {
    const GenotypeVector f = SelfedFrequencies(t);
    const std::array<double, 3> q = Probabilities(record, t, 14.0, 1);
    for (int g = 0; g < 3; ++g) EXPECT_NEAR(q[g], f[g], 1e-15) << t;
  }
  // AA and aa at the same place leave no genotype sequence: the frequencies.
  std::unique_ptr<CSourceData> other;
  // Markers at the same place have r = 0, which allows no step from AA to aa, so every sequence
  // has weight 0 and there is nothing to normalise; Aa then gets its F2 share of 0.5.
  const CMimData conflict = Record({0.0, 0.0, 10.0}, {{"AA", "aa", "AA"}}, other);
  const std::array<double, 3> q = Probabilities(conflict, 2, 5.0, 0);
  EXPECT_NEAR(q[1], 0.5, 1e-15);

  int left = 0;
  int right = 0;
  // A position on a marker takes that marker as its left flank, except the last marker, which
  // closes the last interval as its right flank. Positions off either end give -1 for both.
  const struct {
    double x;
    int left, right;
  } flanks[] = {{0.0, 0, 1},  {10.0, 1, 2},   {15.0, 1, 2},
                {20.0, 1, 2}, {20.5, -1, -1}, {-1.0, -1, -1}};
  for (const auto& f : flanks) {
    FindQtlFlankingMarkers(record, 0, f.x, left, right);
    EXPECT_EQ(left, f.left) << f.x;
    EXPECT_EQ(right, f.right) << f.x;
  }
  // Chromosomes count from 0, so 1 lies beyond the record's only one.
  FindQtlFlankingMarkers(record, 1, 5.0, left, right);
  EXPECT_EQ(right, -1);
}

}  // namespace
