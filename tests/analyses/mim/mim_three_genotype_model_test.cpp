/*
 * Tests the three-genotype mixture model against answers worked out separately from it. A fixture
 * is built into a source and a record, a model is made on that record, and its effect flags and
 * then its QTL positions or hand-written probabilities are set before it enumerates or fits. The
 * fitting tests simulate an intercross and compare the result with ordinary least squares, or with
 * a reference mixture whose priors are enumerated here. Helpers and model share one order of
 * effects: additive then dominance for each QTL in turn, then the AA effects, so design rows,
 * masks and beta line up by index.
 */
#include "analyses/mim/mim_three_genotype_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "ft_reference.h"
#include "mim_fixture.h"
#include "mixture_reference.h"

namespace {

// Additive design value by genotype code: code 0 is QQ with +1, code 1 is Qq with 0, code 2 is qq
// with -1.
constexpr double kAdditiveCodes[3] = {1.0, 0.0, -1.0};
// Dominance design value by genotype code. Under the F2 frequencies 1/4, 1/2, 1/4 it averages to
// 0, as the additive value does.
constexpr double kZ[3] = {-0.5, 0.5, -0.5};

// The constructor body fills the record from the source, so the source must be initialised first.
// Keeping both together also makes the source outlive the record, since members are destroyed in
// reverse order.
struct LoadedThreeGenotypeModel {
  std::unique_ptr<CSourceData> source;
  CMimData record;
  explicit LoadedThreeGenotypeModel(const MimFixture& fixture) : source(fixture.Build()) {
    BuildMimData(0, *source, record);
  }
};

// Flags: all additive and dominance effects, AA of the listed pairs.
void SetFlags(CMimThreeGenotypeModel& model, int mainFlag, const std::vector<int>& aaPairs) {
  const std::vector<int> mains(model.qtlnum, mainFlag);
  model.SetMainEffects(mains.data(), mains.data());
  std::vector<int> aa(model.pairnum, 0);
  const std::vector<int> none(model.pairnum, 0);
  // The list holds pair indexes, not flags, and nothing checks them: an index must be below
  // pairnum or the write runs past the vector.
  for (int k : aaPairs) aa[k] = 1;
  model.SetEpistasis({aa.data(), none.data(), none.data(), none.data()});
}

TEST(ThreeGenotypeEnumerationTest, VisitsCodesTwoToZeroAndDropsOnlyBeyondTheCap) {
  MimFixture fixture;
  fixture.cross = "SF2";
  fixture.classes = 3;
  fixture.positions = {{0.0, 10.0}};
  fixture.genotypes = {{{"AA", "Aa"}, {"AA", "Aa"}}};
  fixture.traits = {{1.0, 2.0}};
  LoadedThreeGenotypeModel data(fixture);

  CMimThreeGenotypeModel two(2, 2, &data.record);
  SetFlags(two, 1, {});
  // Writing the probabilities by hand replaces the step from positions and markers, so the
  // expected weights depend on the enumeration alone.
  std::fill(two.qtlprob.begin(), two.qtlprob.end(), 1.0 / 3.0);
  two.EnumerateConfigurations();
  ASSERT_EQ(two.ConfigurationCount(0), 9);
  for (int k = 0; k < 9; ++k) {
    // The last QTL varies fastest and codes run downwards: k = 5 gives 2 - 5 / 3 = 1 for QTL 0 and
    // 2 - 5 % 3 = 0 for QTL 1.
    EXPECT_EQ(two.ConfigurationCode(0, 0, k), 2 - k / 3);
    EXPECT_EQ(two.ConfigurationCode(0, 1, k), 2 - k % 3);
    EXPECT_NEAR(two.ConfigurationWeight(0, k), 1.0 / 9.0, 1e-15);
  }
  // One QTL certainly QQ; a prior product of exactly 1e-6 is not kept.
  CMimThreeGenotypeModel one(0, 2, &data.record);
  // Asking for 0 QTL still leaves room for one, so the probabilities below have three entries per
  // individual.
  EXPECT_EQ(one.qtlnum, 1);
  SetFlags(one, 1, {});
  // Three probabilities per individual, in code order 0, 1, 2. Individual 0 keeps only code 0;
  // individual 1 loses code 0, which sits exactly on the threshold, and keeps the other two.
  one.qtlprob = {1.0, 0.0, 0.0, 1e-6, 0.5, 0.5 - 1e-6};
  one.EnumerateConfigurations();
  ASSERT_EQ(one.ConfigurationCount(0), 1);
  EXPECT_EQ(one.ConfigurationCode(0, 0, 0), 0);
  EXPECT_EQ(one.ConfigurationWeight(0, 0), 1.0);
  EXPECT_EQ(one.ConfigurationCount(1), 2);

  // Two different reasons leave an individual with no configurations. Up to 8 QTL the capacity is
  // 3^8 = 6561; from 9 on it is 30000, which holds 3^9 = 19683 but not 3^10 = 59049, so both
  // individuals are counted as dropped. With 13 QTL no product passes the threshold, the cap is
  // never reached, and the dropped count stays 0.
  const struct {
    int qtl;
    int capacity;
    int kept;
    int dropped;
  } cases[] = {{8, 6561, 6561, 0},  // (1/3)^8 = 1.5e-4
               {9, 30000, 19683, 0},
               {10, 30000, 0, 2},   // 59049 configurations of 1.7e-5
               {13, 30000, 0, 0}};  // every product 6.3e-7, below the threshold
  for (const auto& c : cases) {
    CMimThreeGenotypeModel model(c.qtl, 2, &data.record);
    EXPECT_EQ(model.capacity, c.capacity);
    SetFlags(model, 1, {});
    std::fill(model.qtlprob.begin(), model.qtlprob.end(), 1.0 / 3.0);
    model.EnumerateConfigurations();
    EXPECT_EQ(model.ConfigurationCount(1), c.kept) << c.qtl;
    EXPECT_EQ(model.droppedindividuals, c.dropped) << c.qtl;
  }
}

TEST(ThreeGenotypeModelTest, ActiveListOfMainAndPairEffects) {
  MimFixture fixture;
  fixture.positions = {{0.0, 10.0}};
  fixture.genotypes = {{{"AA"}, {"AA"}}};
  fixture.traits = {{1.0}};
  LoadedThreeGenotypeModel data(fixture);
  CMimThreeGenotypeModel model(3, 2, &data.record);
  // Before any flags are set the count covers every possible effect: 3 additive, 3 dominance and 4
  // kinds of epistasis for each of 3 pairs, 6 + 12 = 18.
  EXPECT_EQ(model.paramnum, 18);
  const int a[] = {1, 1, 1};
  const int d[] = {1, 1, 1};
  const int aa[] = {0, 1, 0};  // pair (0, 2)
  const int ad[] = {0, 0, 2};  // a flag of 2 is off
  const int none[] = {0, 0, 0};
  model.SetMainEffects(a, d);
  EXPECT_EQ(model.paramnum, 6);
  model.SetEpistasis({aa, ad, none, none});
  EXPECT_EQ(model.paramnum, 7);
  model.EnumerateConfigurations();
  // Main effects take indexes 0 to 5 and the AA effects follow as one block by pair, so pair 1 has
  // index 6 + 1 = 7. Index 6 is skipped because pair 0 is off.
  EXPECT_EQ(std::vector<int>(model.active.begin(), model.active.begin() + 7),
            (std::vector<int>{0, 1, 2, 3, 4, 5, 7}));
  const int a2[] = {1, 2, 1};
  model.SetMainEffects(a2, d);
  // Only a flag of exactly 1 counts, so additive flags 1, 2, 1 give two effects.
  EXPECT_EQ(model.effcount[0], 2);
}

// A simulated F2 with QTL on markers (chromosome, marker) with additive
// and dominance effects, and the AA effect of the first two.
struct Intercross {
  SimulatedMimCross cross;
  MimFixture fixture;
  std::unique_ptr<LoadedThreeGenotypeModel> data;

  // One random stream draws the genotypes first and is then passed on to build the fixture.
  // Changing the order of these steps changes the data that a given seed produces, and with it the
  // numbers the tests rely on.
  Intercross(const std::vector<std::pair<int, int>>& qtl, const std::vector<double>& additive,
             const std::vector<double>& dominance, double epistasis, double missingRate,
             int chromosomes = 2, int individuals = 250, std::uint32_t seed = 99) {
    cross.intercross = true;
    cross.chromosomes = chromosomes;
    cross.individuals = individuals;
    cross.missingMarkerRate = missingRate;
    TestRandom random(seed);
    cross.DrawGenotypes(random);
    std::vector<double> genetic(individuals, 0.0);
    for (int i = 0; i < individuals; ++i) {
      for (size_t q = 0; q < qtl.size(); ++q) {
        const int g = cross.codes[qtl[q].first][qtl[q].second][i];
        genetic[i] += additive[q] * kAdditiveCodes[g] + dominance[q] * kZ[g];
      }
      const int g0 = cross.codes[qtl[0].first][qtl[0].second][i];
      // With a single QTL the partner is given code 1, whose additive value is 0, so the epistatic
      // term vanishes whatever effect was passed.
      const int g1 = qtl.size() > 1 ? cross.codes[qtl[1].first][qtl[1].second][i] : 1;
      genetic[i] += epistasis * kAdditiveCodes[g0] * kAdditiveCodes[g1];
    }
    fixture = cross.Fixture(genetic, random);
    // Held by pointer because it can only be constructed from a finished fixture, and so that a
    // test can rebuild it after editing the fixture.
    data = std::make_unique<LoadedThreeGenotypeModel>(fixture);
  }
};

// Design row of codes over all main effects and the AA effect of pair (0, 1).
std::vector<double> DesignRow(const std::vector<int>& codes, bool epistasis) {
  // The order must match the model's beta. Codes {0, 1} with epistasis give 1, -0.5, 0, 0.5 and
  // the product 1 * 0 = 0.
  std::vector<double> x;
  for (int g : codes) {
    x.push_back(kAdditiveCodes[g]);
    x.push_back(kZ[g]);
  }
  // Needs at least two codes; callers ask for epistasis only with two QTL.
  if (epistasis) x.push_back(kAdditiveCodes[codes[0]] * kAdditiveCodes[codes[1]]);
  return x;
}

TEST(ThreeGenotypeFitTest, QtlOnTypedMarkersGiveOrdinaryLeastSquares) {
  // No scores are missing and both QTL sit on markers, so each individual has one certain
  // configuration and the mixture reduces to a plain regression.
  Intercross f2({{0, 2}, {1, 3}}, {0.8, -0.5}, {0.6, 0.4}, 0.5, 0.0);
  CMimData& record = f2.data->record;
  const int n = record.indnum;
  std::vector<std::vector<double>> rows;
  for (int i = 0; i < n; ++i) {
    // The leading 1 is the intercept, which the model keeps as its mean; that is why beta[k] is
    // compared with ols[k + 1].
    std::vector<double> row = {1.0};
    for (double x : DesignRow({f2.cross.codes[0][2][i], f2.cross.codes[1][3][i]}, true)) {
      row.push_back(x);
    }
    rows.push_back(row);
  }
  const LeastSquares least = FitLeastSquares(rows, record.traitval);
  const std::vector<double>& ols = least.coefficients;
  const double rss1 = least.rss;
  const double rss0 = least.rss0;

  CMimThreeGenotypeModel model(2, 2, &record);
  SetFlags(model, 1, {0});
  const int chromosomes[] = {0, 1};
  const double positions[] = {20.0, 30.0};
  model.SetQtlPositions(chromosomes, positions);
  // Index -1 names no QTL, so nothing is held and all five effects are estimated.
  const double full = model.Fit(1, -1, 3);
  ASSERT_EQ(model.fitstatus, kMimFitConverged);
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(model.beta[k], ols[k + 1], 1e-4) << k;
  // At the maximum sigma squared is RSS / n, so the squared residuals divided by 2 sigma squared
  // add up to n / 2, the term subtracted here.
  EXPECT_NEAR(full, n * std::log(kReferenceDensity / std::sqrt(rss1 / n)) - 0.5 * n, 1e-6);

  // No active effect: the closed form with the standard deviation of
  // divisor n, and the likelihood ratio n ln(RSS0 / RSS1).
  SetFlags(model, 0, {});
  const double null = model.Fit(1, -1, 3);
  EXPECT_NEAR(model.sigma, std::sqrt(rss0 / n), 1e-12);
  EXPECT_NEAR(null, n * std::log(kReferenceDensity / std::sqrt(rss0 / n)) - 0.5 * n, 1e-9);
  EXPECT_NEAR(2 * (full - null), n * std::log(rss0 / rss1), 1e-6);
}

// The mixture of QTL at (chromosome, x) with the priors enumerated along
// each chromosome in the line (the F2 unless given), kept above 1e-6 like
// the model's.
MixtureReference IntercrossReference(const Intercross& f2,
                                     const std::vector<std::pair<int, double>>& qtl, bool epistasis,
                                     const ReferenceLine& line = {}) {
  const MimFixture& fixture = f2.fixture;
  const int n = fixture.Individuals();
  const int m = static_cast<int>(qtl.size());
  std::vector<std::vector<std::array<double, 3>>> priors(m);
  for (int q = 0; q < m; ++q) {
    const int c = qtl[q].first;
    for (int i = 0; i < n; ++i) {
      std::vector<std::string> texts;
      for (const auto& marker : fixture.genotypes[c]) texts.push_back(marker[i]);
      priors[q].push_back(
          EnumeratedFtProbabilities(fixture.positions[c], texts, qtl[q].second, line));
    }
  }
  std::vector<std::vector<ReferenceConfiguration>> configs(n);
  for (int i = 0; i < n; ++i) {
    std::vector<int> codes(m, 0);
    for (;;) {
      double prior = 1.0;
      for (int q = 0; q < m; ++q) prior *= priors[q][i][codes[q]];
      // The threshold applies to the raw product, before the kept priors are rescaled to sum to 1.
      // Rescaling first could keep a configuration that the model leaves out.
      if (prior > 1e-6) configs[i].push_back({prior, DesignRow(codes, epistasis)});
      // Steps the codes like an odometer with the last QTL fastest: {0, 2} becomes {1, 0}, and {2,
      // 2} runs off the front and ends the loop. The model visits them in the opposite direction,
      // which does not matter to a sum.
      int q = m - 1;
      while (q >= 0 && codes[q] == 2) codes[q--] = 0;
      if (q < 0) break;
      ++codes[q];
    }
    double total = 0.0;
    for (const auto& c : configs[i]) total += c.prior;
    for (auto& c : configs[i]) c.prior /= total;
  }
  return MixtureReference(fixture.traits[0], configs);
}

TEST(ThreeGenotypeFitTest, OffMarkerFitsReachTheMaximumOfTheMixtureLikelihood) {
  Intercross f2({{0, 2}, {1, 3}}, {0.8, -0.5}, {0.6, 0.4}, 0.5, 0.1);
  const struct {
    std::vector<std::pair<int, double>> qtl;
    bool epistasis;
  } cases[] = {{{{0, 24.0}}, false}, {{{0, 17.0}, {1, 33.0}}, true}};
  for (const auto& c : cases) {
    const int m = static_cast<int>(c.qtl.size());
    CMimThreeGenotypeModel model(m, 2, &f2.data->record);
    // A one-QTL model has no pair, so its list must be empty; index 0 would write outside the
    // flags.
    SetFlags(model, 1, c.epistasis ? std::vector<int>{0} : std::vector<int>{});
    PlaceQtl(model, c.qtl);
    const double loglik = model.Fit(1, -1, 3);
    ASSERT_EQ(model.fitstatus, kMimFitConverged) << m;
    const ReferenceFit best = IntercrossReference(f2, c.qtl, c.epistasis).Maximise();
    EXPECT_NEAR(loglik, best.loglik, 1e-4) << m;
    // The fit may stop slightly short of the maximum but cannot exceed it beyond rounding, so this
    // side has a much tighter tolerance. The effects get a looser one because the likelihood is
    // flat near its peak.
    EXPECT_LE(loglik, best.loglik + 1e-7) << m;
    for (int k = 0; k < model.paramnum; ++k) EXPECT_NEAR(model.beta[k], best.beta[k], 5e-3) << k;
  }
}

TEST(ThreeGenotypeFitTest, EachGenerationIsFittedInItsOwnLine) {
  // One QTL at the midpoint of two markers: random-mated generations take
  // their accumulated recombination and the F2 frequencies, selfed ones the
  // selfed transitions and frequencies of their generation.
  const struct {
    const char* cross;
    ReferenceLine line;
  } cases[] = {{"RF5", {true, 5}}, {"RF3", {true, 3}}, {"SF3", {false, 3}}, {"SF2", {false, 2}}};
  for (const auto& c : cases) {
    // The data are always a simulated F2; only the cross label and generation change. That is
    // enough, because model and reference read the same markers and traits and need only agree on
    // the line's probabilities.
    Intercross f2({{0, 2}, {1, 3}}, {0.8, -0.5}, {0.6, 0.4}, 0.0, 0.2);
    f2.fixture.cross = c.cross;
    f2.fixture.generation = c.line.t;
    // The record was built from the fixture before its cross and generation were edited, so it has
    // to be built again.
    f2.data = std::make_unique<LoadedThreeGenotypeModel>(f2.fixture);
    const std::vector<std::pair<int, double>> qtl = {{0, 25.0}};
    CMimThreeGenotypeModel model(1, c.line.t, &f2.data->record);
    SetFlags(model, 1, {});
    PlaceQtl(model, qtl);
    const double loglik = model.Fit(1, -1, 3);
    ASSERT_EQ(model.fitstatus, kMimFitConverged) << c.cross;
    const ReferenceFit best = IntercrossReference(f2, qtl, false, c.line).Maximise();
    EXPECT_NEAR(loglik, best.loglik, 1e-4) << c.cross;
    EXPECT_LE(loglik, best.loglik + 1e-7) << c.cross;
    for (int k = 0; k < 2; ++k) EXPECT_NEAR(model.beta[k], best.beta[k], 5e-3) << c.cross << k;
  }
}

TEST(ThreeGenotypeFitTest, RestrictionsHoldTheirEffectsAtZero) {
  Intercross f2({{0, 2}, {1, 3}}, {0.8, -0.5}, {0.6, 0.4}, 0.5, 0.1);
  CMimThreeGenotypeModel model(2, 2, &f2.data->record);
  SetFlags(model, 1, {0});
  const int chromosomes[] = {0, 1};
  const double positions[] = {24.0, 33.0};
  model.SetQtlPositions(chromosomes, positions);
  const double full = model.Fit(1, -1, 3);
  // Exact equality requires that a fit does not start from the estimates left by the one before
  // it.
  EXPECT_EQ(model.Fit(1, -1, 3), full);  // repeated fits agree
  // Type 1 holds the additive effect of QTL index, at 2 * index, type 2 its dominance effect, at 2
  // * index + 1, and type 3 both. Type 4 holds the AA effect of pair index, which follows the four
  // main effects at 4. Two QTL have only pair 0, so index 1 of type 4 holds nothing, and type 7
  // matches no active effect; both must reproduce the full fit exactly.
  const struct {
    int index, type;
    std::vector<int> held;
  } cases[] = {{1, 1, {2}}, {1, 2, {3}}, {0, 3, {0, 1}}, {0, 4, {4}}, {1, 4, {}}, {0, 7, {}}};
  for (const auto& c : cases) {
    const double restricted = model.Fit(1, c.index, c.type);
    for (int j : c.held) EXPECT_EQ(model.beta[j], 0.0) << c.type << " " << j;
    if (c.held.empty()) {
      EXPECT_EQ(restricted, full) << c.type;
    } else {
      EXPECT_LT(restricted, full) << c.type;
    }
    std::vector<int> mask(model.paramnum, 0);
    for (int j : c.held) mask[j] = 1;
    // The mask names the same effects by their position in beta, so both routes must reach the
    // same maximum.
    EXPECT_NEAR(model.FitRestricted(1, mask.data()), restricted, 1e-12) << c.type;
  }
}

TEST(ThreeGenotypeScoreTest, TheScoreOfAHeldEffectIsTheDerivativeOfTheLogLikelihood) {
  Intercross f2({{0, 2}, {1, 3}}, {0.8, -0.5}, {0.6, 0.4}, 0.0, 0.1);
  const std::vector<std::pair<int, double>> qtl = {{0, 24.0}, {1, 33.0}};
  CMimThreeGenotypeModel model(2, 2, &f2.data->record);
  SetFlags(model, 1, {});
  const int chromosomes[] = {0, 1};
  const double positions[] = {24.0, 33.0};
  model.SetQtlPositions(chromosomes, positions);
  model.Fit(1, 1, 1);  // the additive effect of QTL 1 held at 0
  // Copied before the score test, so the derivative below is taken around the restricted
  // estimates.
  std::vector<double> beta(model.beta.begin(), model.beta.begin() + 4);
  std::vector<double> contrib(model.validnum);
  double* rows[1] = {contrib.data()};
  int mask[6] = {0, 0, 1, 0, 0, 0};
  const double statistic = model.ScoreTestMasked(rows, mask);
  ASSERT_EQ(model.fitstatus, kMimFitConverged);
  EXPECT_GT(statistic, 10.0);
  // The square of a sum of n contributions is at most n times the sum of their squares, which
  // bounds the statistic by the number of individuals.
  EXPECT_LE(statistic, model.validnum);
  EXPECT_NEAR(statistic, model.usum * model.usum / model.usumsq, 1e-9);

  const MixtureReference reference = IntercrossReference(f2, qtl, false);
  const double h = 1e-5;
  std::vector<double> up = beta;
  std::vector<double> down = beta;
  up[2] = h;
  down[2] = -h;
  // Central difference in the held effect alone. At the restricted maximum the scores of the
  // fitted parameters are zero, so adjusting for them leaves the tested score equal to this slope.
  const double derivative = (reference.LogLikelihood(up, model.mean, model.sigma) -
                             reference.LogLikelihood(down, model.mean, model.sigma)) /
                            (2 * h);
  EXPECT_NEAR(model.usum, derivative, 2e-3 * std::fabs(derivative));
}

TEST(ThreeGenotypeFitTest, FiveUnlinkedQtlWithEpistasisConvergeWithinTheIterationLimit) {
  Intercross f2({{0, 2}, {1, 3}, {2, 1}, {3, 4}, {4, 2}}, {0.6, -0.5, 0.4, 0.5, -0.4},
                {0.3, 0.2, -0.3, 0.0, 0.2}, 0.4, 0.05, 5, 200);
  CMimThreeGenotypeModel model(5, 2, &f2.data->record);
  // Twelve effects over up to 3^5 = 243 configurations per individual. The simulation gives
  // epistasis only to the first pair, so the second AA effect has no true value behind it.
  SetFlags(model, 1, {0, 5});
  const int chromosomes[] = {0, 1, 2, 3, 4};
  const double positions[] = {24.0, 27.0, 13.0, 44.0, 18.0};
  model.SetQtlPositions(chromosomes, positions);
  model.Fit(1, -1, 3);
  EXPECT_EQ(model.fitstatus, kMimFitConverged);
  // Strictly below the limit, so convergence was reached and not merely cut off at the last
  // iteration.
  EXPECT_LT(model.iterations, kMimMaxIterations);
}

TEST(ThreeGenotypeReportTest, SummaryShowsCodesAsTwoMinusTheCode) {
  MimFixture fixture;
  fixture.cross = "SF2";
  fixture.classes = 3;
  fixture.positions = {{0.0, 10.0, 20.0}};
  fixture.genotypes = {{{"AA", "--"}, {"AA", "--"}, {"AA", "--"}}};
  fixture.traits = {{2.0, 1.0}};
  LoadedThreeGenotypeModel data(fixture);
  CMimThreeGenotypeModel model(1, 2, &data.record);
  SetFlags(model, 1, {});
  const int chromosome = 0;
  const double position = 10.0;
  model.SetQtlPositions(&chromosome, &position);
  // Holding both effects makes this fit serve only to prepare the configurations; the estimates
  // are then overwritten with round numbers so that the printed table can be checked by hand.
  const int held[] = {1, 1, 0, 0};
  model.FitRestricted(1, held);
  model.beta[0] = 1.0;
  // With these values code 0 has effect 1 - 0.25 = 0.75, code 1 has 0.25 and code 2 has -1.25. The
  // table shows effect times probability, so the untyped individual gets 0.1875, 0.125 and
  // -0.3125, which sum to 0, and its genotypic values add the mean 1.5 to each.
  model.beta[1] = 0.5;
  model.mean = 1.5;
  std::ostringstream detail;
  std::ostringstream summary;
  model.WriteReport(detail, summary);
  // Individual 2 is untyped: the F2 frequencies, sorted with equal ones in
  // the order 2, 1, 0 of the enumeration.
  EXPECT_EQ(summary.str(),
            "QTL Genotype : 2-QQ, 1-Qq, 0-qq \n\n"
            "\n        Genotypic (Breeding) value partitions for each Individual\n\n"
            "Individual  Phenotype  QTL-Genotype  Probability   QTL-Effects  Genotypic Value\n" +
                std::string(79, '-') + "\n" +
                "    1         2.0000     2            1.00        0.750000        2.2500\n" +
                std::string(78, '.') + "\n" +
                "    2         1.0000     1            0.50        0.125000        1.6250\n" +
                std::string(25, ' ') + "0            0.25       -0.312500        1.1875\n" +
                std::string(25, ' ') + "2            0.25        0.187500        1.6875\n" +
                "Weighted Sum" + std::string(26, ' ') + "  1.00        0.000000        1.5000\n" +
                std::string(78, '-') + "\n");
  // The detailed stream spells out the same weighted sum term by term, in the sorted order of the
  // table.
  EXPECT_NE(detail.str().find("\n = 0.125000-0.312500+0.187500 = 0.000000\n"), std::string::npos);
}

}  // namespace
