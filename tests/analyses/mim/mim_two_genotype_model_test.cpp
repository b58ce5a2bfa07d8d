#include "analyses/mim/mim_two_genotype_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "analyses/mim/mim_parameters.h"
#include "foundation/process_exit.h"
#include "mim_fixture.h"
#include "mixture_reference.h"

namespace {

// A data set and its MIM record.
struct Loaded {
  std::unique_ptr<CSourceData> source;
  CMimData record;
  explicit Loaded(const MimFixture& fixture) : source(fixture.Build()) {
    BuildMimData(0, *source, record);
  }
};

// Two individuals on one chromosome of three markers, for tests that set
// the genotype probabilities by hand.
MimFixture TwoIndividuals() {
  MimFixture fixture;
  fixture.positions = {{0.0, 10.0, 20.0}};
  fixture.genotypes = {{{"AA", "Aa"}, {"AA", "Aa"}, {"AA", "Aa"}}};
  fixture.traits = {{1.0, 2.0}};
  return fixture;
}

void SetFlags(CMimTwoGenotypeModel& model, int mainFlag, const std::vector<int>& pairFlags) {
  const std::vector<int> mains(model.qtlnum, mainFlag);
  model.SetMainEffects(mains.data());
  std::vector<int> pairs(model.pairnum, 0);
  for (size_t k = 0; k < pairFlags.size() && k < pairs.size(); ++k) pairs[k] = pairFlags[k];
  model.SetEpistasis(pairs.data());
}

// All QTL probabilities of every individual set to (p0, 1 - p0).
void SetAllProbabilities(CMimTwoGenotypeModel& model, double p0) {
  for (size_t k = 0; k < model.qtlprob.size(); k += 2) {
    model.qtlprob[k] = p0;
    model.qtlprob[k + 1] = 1.0 - p0;
  }
}

TEST(ParamIndexToQtlPairTest, NumbersMainEffectsThenPairs) {
  const struct {
    int t, m, first, second;
  } cases[] = {{3, 4, 3, 0}, {5, 4, 1, 2}, {7, 4, 1, 4}, {8, 4, 2, 3}, {10, 4, 3, 4}};
  for (const auto& c : cases) {
    int first = -1;
    int second = -1;
    ParamIndexToQtlPair(c.t, c.m, &first, &second);
    EXPECT_EQ(first, c.first) << c.t;
    EXPECT_EQ(second, c.second) << c.t;
  }
  int first = -7;
  int second = -7;
  ParamIndexToQtlPair(11, 4, &first, &second);
  EXPECT_EQ(first, -7);
  EXPECT_EQ(second, -7);
}

TEST(TwoGenotypeEnumerationTest, VisitsIndexOneFirstAndKeepsProductsAboveTheThreshold) {
  Loaded data(TwoIndividuals());
  CMimTwoGenotypeModel model(2, 1, &data.record);
  SetFlags(model, 1, {0});
  SetAllProbabilities(model, 0.5);
  model.EnumerateConfigurations();
  ASSERT_EQ(model.ConfigurationCount(0), 4);
  const int expected[4][2] = {{1, 1}, {1, 0}, {0, 1}, {0, 0}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(model.ConfigurationCode(0, 0, k), expected[k][0]);
    EXPECT_EQ(model.ConfigurationCode(0, 1, k), expected[k][1]);
    EXPECT_EQ(model.ConfigurationWeight(0, k), 0.25);
  }
  // Individual 0: QTL 0 certainly index 0, QTL 1's index 0 exactly at the
  // threshold; individual 1 keeps all four.
  model.qtlprob = {1.0, 0.0, 0.5, 0.5, 1e-6, 1.0 - 1e-6, 0.5, 0.5};
  model.EnumerateConfigurations();
  ASSERT_EQ(model.ConfigurationCount(0), 1);
  EXPECT_EQ(model.ConfigurationCode(0, 0, 0), 0);
  EXPECT_EQ(model.ConfigurationCode(0, 1, 0), 1);
  EXPECT_EQ(model.ConfigurationWeight(0, 0), 1.0);
  EXPECT_EQ(model.ConfigurationCount(1), 4);
}

TEST(TwoGenotypeEnumerationTest, KeepsEveryConfigurationUpToFourteenQtlAndDropsOnlyBeyondTheCap) {
  Loaded data(TwoIndividuals());
  const struct {
    int qtl;
    int kept;     // configurations of each individual
    int dropped;  // individuals
  } cases[] = {{10, 1024, 0}, {14, 16384, 0}, {15, 0, 2}, {21, 0, 0}};
  for (const auto& c : cases) {
    CMimTwoGenotypeModel model(c.qtl, 1, &data.record);
    EXPECT_EQ(model.capacity, c.qtl <= 14 ? 1 << c.qtl : 30000);
    SetFlags(model, 1, {});
    SetAllProbabilities(model, 0.5);
    model.EnumerateConfigurations();
    EXPECT_EQ(model.ConfigurationCount(0), c.kept) << c.qtl;
    EXPECT_EQ(model.ConfigurationCount(1), c.kept) << c.qtl;
    EXPECT_EQ(model.droppedindividuals, c.dropped) << c.qtl;
  }
}

TEST(TwoGenotypeModelTest, ConstructionSettersAndActiveList) {
  Loaded data(TwoIndividuals());
  CMimTwoGenotypeModel null(0, 2, &data.record);
  EXPECT_EQ(null.nullflag, 1);
  EXPECT_EQ(null.qtlnum, 1);
  EXPECT_EQ(null.mean, 1.5);
  EXPECT_DOUBLE_EQ(null.sigma, std::sqrt(0.5));

  CMimTwoGenotypeModel model(3, 1, &data.record);
  EXPECT_EQ(model.paramnum, 6);
  const int mains[] = {1, 1, 1};
  const int pairs[] = {0, 1, 2};  // pair (0, 2) only; a flag of 2 is off
  model.SetMainEffects(mains);
  model.SetEpistasis(pairs);
  EXPECT_EQ(model.paramnum, 4);
  SetAllProbabilities(model, 0.5);
  model.EnumerateConfigurations();
  EXPECT_EQ(std::vector<int>(model.active.begin(), model.active.begin() + 4),
            (std::vector<int>{0, 1, 2, 4}));

  // Positions stay within [0, last marker - 0.1].
  const int chromosomes[] = {0, 0, 0};
  const double positions[] = {19.95, -3.0, 7.5};
  model.SetQtlPositions(chromosomes, positions);
  EXPECT_DOUBLE_EQ(model.qtlpos[0], 19.9);
  EXPECT_EQ(model.qtlpos[1], 0.0);
  EXPECT_EQ(model.qtlpos[2], 7.5);
  const int elsewhere[] = {0, 1, 0};
  EXPECT_THROW(model.SetQtlPositions(elsewhere, positions), ProcessExit);
}

TEST(TwoGenotypeModelTest, FlankingMarkersGiveTheQtlGenotypeProbabilities) {
  MimFixture fixture;
  fixture.positions = {{0.0, 10.0, 20.0, 30.0}};
  // One individual per case; markers at 0, 10, 20, 30 cM; QTL at 5 cM.
  const std::vector<std::vector<std::string>> individuals = {
      {"AA", "AA", "Aa", "Aa"},  // both flanks AA
      {"AA", "Aa", "Aa", "Aa"},  // AA, Aa: P(index 1) = r(5) / r(10)
      {"Aa", "AA", "AA", "AA"},  // Aa, AA
      {"Aa", "Aa", "AA", "AA"},  // both Aa
      {"AA", "--", "--", "Aa"},  // the right flank from the marker at 30
      {"--", "--", "--", "--"},  // nothing typed
      {"AA", "aa", "aa", "aa"},  // aa: the genotype a B1 cross lacks
      {"AA", "--", "--", "--"},  // the right side untyped
  };
  // Individual 4's right code comes from the marker at 30 cM, whose
  // distance counts.
  const double farther = (1 - std::exp(-0.1)) / (1 - std::exp(-0.6));
  fixture.genotypes.assign(1, std::vector<std::vector<std::string>>(4));
  for (int k = 0; k < 4; ++k) {
    for (const auto& individual : individuals) fixture.genotypes[0][k].push_back(individual[k]);
  }
  fixture.traits = {std::vector<double>(individuals.size(), 1.0)};
  const double ratio = (1 - std::exp(-0.1)) / (1 - std::exp(-0.2));
  EXPECT_NEAR(ratio, 0.524979, 1e-6);
  // r(d): where one side has no marker with a class of the cross, the QTL
  // differs from the typed marker on the other side with r of its distance.
  const auto r = [](double cM) { return 0.5 * (1 - std::exp(-0.02 * cM)); };
  // Crosses to the first parent hold AA (index 0) and Aa (index 1), those
  // to the second parent Aa (index 0) and aa (index 1), in every spelling
  // of a backcross and for every test cross.
  const double first[8] = {0.0, ratio, 1 - ratio, 1.0, farther, 0.5, r(5), r(5)};
  const double second[8] = {r(15), r(5), r(5), 0.0, r(25), 0.5, 1 - r(5), 0.5};
  const struct {
    const char* cross;
    const double* p1;  // P(index 1) of each individual
  } cases[] = {
      {"B1", first},       {"b1", first},        {"B12", first},
      {"T(B1)SF3", first}, {"t(b1)rf5", first},  {"B2", second},
      {"b2x", second},     {"T(B2)SF3", second}, {"T(B2)RF3", second},
  };
  for (const auto& c : cases) {
    fixture.cross = c.cross;
    Loaded data(fixture);
    CMimTwoGenotypeModel model(1, 1, &data.record);
    const int chromosome = 0;
    const double position = 5.0;
    model.SetQtlPositions(&chromosome, &position);
    model.FillQtlGenotypeProbabilities();
    for (int i = 0; i < 8; ++i) {
      EXPECT_NEAR(model.QtlProbability(0, i, 1), c.p1[i], 1e-12) << c.cross << " " << i;
      EXPECT_NEAR(model.QtlProbability(0, i, 0), 1 - c.p1[i], 1e-12) << c.cross << " " << i;
    }
  }
  // Recombinant inbred lines code AA 2, aa 1 and Aa 0, a class they cannot
  // produce, which is passed over. A cross without a side (half-sib data,
  // and a name the cross-type parser refuses) codes the same, but produces
  // Aa: a heterozygote at a flank is read there and leaves the QTL at 1/2,
  // as does a side without any score.
  const double homozygotes[8] = {0.0, r(5), r(5), r(15), r(5), 0.5, ratio, r(5)};
  const double withoutSide[8] = {0.0, 0.5, 0.5, 0.5, 0.5, 0.5, ratio, 0.5};
  const struct {
    const char* cross;
    const double* p1;
  } others[] = {{"RI1", homozygotes}, {"HS-SF", withoutSide}, {"B3", withoutSide}};
  for (const auto& c : others) {
    fixture.cross = c.cross;
    Loaded data(fixture);
    CMimTwoGenotypeModel model(1, 1, &data.record);
    const int chromosome = 0;
    const double position = 5.0;
    model.SetQtlPositions(&chromosome, &position);
    model.FillQtlGenotypeProbabilities();
    for (int i = 0; i < 8; ++i) {
      EXPECT_NEAR(model.QtlProbability(0, i, 1), c.p1[i], 1e-12) << c.cross << " " << i;
    }
  }
}

// P(index 1) of a QTL at x on a chromosome of markers at the positions, for
// one individual of the cross with the given marker genotypes.
double OneIndividualsIndexOne(const char* cross, const std::vector<double>& positions,
                              const std::vector<std::string>& genotypes, double x) {
  MimFixture fixture;
  fixture.cross = cross;
  fixture.positions = {positions};
  fixture.genotypes.assign(1, {});
  for (const std::string& g : genotypes) fixture.genotypes[0].push_back({g});
  fixture.traits = {{1.0}};
  Loaded data(fixture);
  CMimTwoGenotypeModel model(1, 1, &data.record);
  const int chromosome = 0;
  model.SetQtlPositions(&chromosome, &x);
  model.FillQtlGenotypeProbabilities();
  return model.QtlProbability(0, 0, 1);
}

TEST(TwoGenotypeModelTest, AMissingFlankTakesTheDistanceOfTheTypedMarkerThatGaveItsCode) {
  // Markers at 0, 10, 20, 30 cM; one backcross individual per case.
  const auto r = [](double cM) { return 0.5 * (1 - std::exp(-0.02 * cM)); };
  const struct {
    double x;
    std::vector<std::string> genotypes;
    double p1;  // P(index 1): Aa at the QTL
  } cases[] = {
      {5.0, {"AA", "--", "--", "Aa"}, r(5) / r(30)},        // right code from 30 cM
      {10.0, {"AA", "--", "Aa", "Aa"}, r(10) / r(20)},      // on an untyped marker
      {5.0, {"Aa", "--", "AA", "AA"}, 1 - r(5) / r(20)},    // right code from 20 cM
      {25.0, {"Aa", "Aa", "--", "AA"}, 1 - r(15) / r(20)},  // left code from 10 cM
      {15.0, {"AA", "--", "--", "AA"}, 0.0},                // flanks agree
      {15.0, {"AA", "AA", "aa", "Aa"}, r(5) / r(20)},       // aa, not in B1, passed over
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(OneIndividualsIndexOne("B1", {0.0, 10.0, 20.0, 30.0}, c.genotypes, c.x), c.p1,
                1e-12)
        << c.x << " " << c.genotypes[1];
  }
}

// P(index 1) of a QTL at x given one individual's marker texts, by
// enumerating every class sequence of the markers and the QTL along a
// backcross chain (classes 1/2 each, a change with r of each interval under
// Haldane's function, as the model takes r for every two-class cross); a
// marker whose text is neither class says nothing.
double EnumeratedIndexOne(const std::vector<double>& positions,
                          const std::vector<std::string>& texts, double x,
                          const std::string& index0, const std::string& index1) {
  std::vector<double> loci = positions;
  std::vector<int> seen(positions.size(), -1);  // the class a marker shows, -1 none
  for (size_t k = 0; k < texts.size(); ++k) {
    if (texts[k] == index0) seen[k] = 0;
    if (texts[k] == index1) seen[k] = 1;
  }
  size_t at = 0;
  while (at < loci.size() && loci[at] <= x) ++at;
  loci.insert(loci.begin() + at, x);
  seen.insert(seen.begin() + at, -1);
  const int n = static_cast<int>(loci.size());
  double total = 0.0;
  double one = 0.0;
  for (int sequence = 0; sequence < (1 << n); ++sequence) {
    double w = 0.5;
    for (int k = 0; k < n && w > 0; ++k) {
      const int g = (sequence >> k) & 1;
      if (seen[k] >= 0 && seen[k] != g) w = 0;
      if (k > 0) {
        const double r = 0.5 * (1 - std::exp(-0.02 * (loci[k] - loci[k - 1])));
        w *= g == ((sequence >> (k - 1)) & 1) ? 1 - r : r;
      }
    }
    total += w;
    if ((sequence >> at) & 1) one += w;
  }
  return one / total;
}

TEST(TwoGenotypeModelTest, ASideWithoutATypedMarkerCarriesNoInformation) {
  // Markers at 0, 10, 20, 30 cM. Where one side of the QTL has no marker
  // scored in a class of the cross (missing scores, or scores the cross
  // cannot produce), the QTL's probabilities are the exact posterior given
  // the other side, on a marker its genotype; neither side gives 1/2.
  const std::vector<double> positions = {0.0, 10.0, 20.0, 30.0};
  const struct {
    const char* cross;
    bool secondParent;  // classes Aa and aa, else AA and Aa
    double x;
    std::vector<std::string> genotypes;
  } cases[] = {
      {"B1", false, 5.0, {"AA", "--", "--", "--"}},         // nothing typed on the right
      {"B1", false, 25.0, {"--", "--", "--", "Aa"}},        // nothing typed on the left
      {"B1", false, 0.0, {"Aa", "--", "--", "--"}},         // on the first marker
      {"B1", false, 20.0, {"--", "--", "AA", "--"}},        // on a typed marker
      {"B1", false, 29.9, {"--", "--", "Aa", "--"}},        // next to the untyped last marker
      {"B1", false, 10.0, {"Aa", "AA", "aa", "aa"}},        // on a marker, aa beyond it
      {"b1", false, 15.0, {"aa", "Aa", "aa", "aa"}},        // aa on both sides of a typed one
      {"T(B1)SF5", false, 12.0, {"Aa", "AA", "aa", "aa"}},  // aa beside the QTL
      {"B2", true, 15.0, {"--", "aa", "AA", "AA"}},         // AA, not in B2, beside the QTL
      {"T(B2)RF3", true, 15.0, {"AA", "AA", "AA", "Aa"}},   // AA on the left
      {"B1", false, 15.0, {"--", "aa", "--", "aa"}},        // nothing to read: 1/2
  };
  for (const auto& c : cases) {
    const double expected = EnumeratedIndexOne(positions, c.genotypes, c.x,
                                               c.secondParent ? "Aa" : "AA",
                                               c.secondParent ? "aa" : "Aa");
    EXPECT_NEAR(OneIndividualsIndexOne(c.cross, positions, c.genotypes, c.x), expected, 1e-12)
        << c.cross << " at " << c.x << " " << c.genotypes[0] << c.genotypes[1] << c.genotypes[2]
        << c.genotypes[3];
  }
}

TEST(TwoGenotypeModelTest, HalfSibProbabilitiesComeFromTheNearestRowOfTheChromosomesTable) {
  MimFixture fixture = TwoIndividuals();
  fixture.traits = {{kMissingValue, 2.0}};
  auto source = fixture.Build();
  source->m_halfSib = 1;
  source->m_gridPointCounts = {4};
  source->m_gridCodes = {{1, 1, 1, 1}};
  source->m_gridPositions = {{0.0, 0.5, 1.0, 1.5}};
  // [point][individual]
  source->m_gridProbabilities = {{{0.1, 0.2}, {0.3, 0.4}, {0.5, 0.6}, {0.7, 0.8}}};
  CMimData record;
  BuildMimData(0, *source, record);
  CMimTwoGenotypeModel model(1, 1, &record);
  ASSERT_EQ(model.validnum, 1);  // the first individual has no trait value
  const struct {
    double position;
    double p0;  // of the second individual
  } cases[] = {{0.2, 0.2}, {0.25, 0.4}, {0.3, 0.4},
               {1.2, 0.6}, {1.4, 0.8},  {9.0, 0.8}};  // beyond the last row: the last
  const int chromosome = 0;
  for (const auto& c : cases) {
    model.SetQtlPositions(&chromosome, &c.position);
    model.FillQtlGenotypeProbabilitiesFromTables();
    EXPECT_DOUBLE_EQ(model.QtlProbability(0, 0, 0), c.p0) << c.position;
    EXPECT_DOUBLE_EQ(model.QtlProbability(0, 0, 1), 1 - c.p0) << c.position;
  }
}

// A simulated backcross with QTL on the markers given as (chromosome,
// marker): genetic values from the QTL's design values, the effects and, for
// two QTL, the epistatic effect.
struct Backcross {
  SimulatedMimCross cross;
  MimFixture fixture;
  std::unique_ptr<Loaded> data;

  Backcross(const std::vector<std::pair<int, int>>& qtl, const std::vector<double>& effects,
            double epistasis, double missingRate = 0.0, int individuals = 200,
            std::uint32_t seed = 2024) {
    cross.individuals = individuals;
    cross.missingMarkerRate = missingRate;
    TestRandom random(seed);
    cross.DrawGenotypes(random);
    std::vector<double> genetic(individuals, 0.0);
    for (int i = 0; i < individuals; ++i) {
      std::vector<double> x;
      for (size_t q = 0; q < qtl.size(); ++q) {
        x.push_back(cross.codes[qtl[q].first][qtl[q].second][i] == 0 ? 0.5 : -0.5);
        genetic[i] += effects[q] * x.back();
      }
      if (qtl.size() == 2) genetic[i] += epistasis * x[0] * x[1];
    }
    fixture = cross.Fixture(genetic, random);
    data = std::make_unique<Loaded>(fixture);
  }
};

TEST(TwoGenotypeFitTest, QtlOnTypedMarkersGiveOrdinaryLeastSquares) {
  // QTL on inner markers of a fully typed backcross have 0/1 priors.
  Backcross bc({{0, 2}, {1, 3}}, {1.0, -0.7}, 0.6);
  CMimData& record = bc.data->record;
  const int n = record.indnum;

  // Least squares on (1, x0, x1, x0 x1), solved in the test.
  std::vector<std::vector<double>> rows;
  for (int i = 0; i < n; ++i) {
    const double x0 = bc.cross.codes[0][2][i] == 0 ? 0.5 : -0.5;
    const double x1 = bc.cross.codes[1][3][i] == 0 ? 0.5 : -0.5;
    rows.push_back({1.0, x0, x1, x0 * x1});
  }
  const LeastSquares least = FitLeastSquares(rows, record.traitval);
  const std::vector<double>& ols = least.coefficients;
  const double rss1 = least.rss;
  const double rss0 = least.rss0;
  double sum = 0.0;
  for (double y : record.traitval) sum += y;
  const double expected = n * std::log(kReferenceDensity / std::sqrt(rss1 / n)) - 0.5 * n;

  CMimTwoGenotypeModel empty(2, 1, &record);
  SetFlags(empty, 0, {0});
  const int chromosomes[] = {0, 1};
  const double positions[] = {20.0, 30.0};
  empty.SetQtlPositions(chromosomes, positions);
  const double null = empty.Fit(1, 30, -1, -1);
  // No active effect: the mean and the standard deviation with divisor n.
  EXPECT_NEAR(empty.mean, sum / n, 1e-12);
  EXPECT_NEAR(empty.sigma, std::sqrt(rss0 / n), 1e-12);
  EXPECT_NEAR(empty.rsquared, 0.0, 1e-12);

  // Scoring steps from the fourth iteration reach the least-squares
  // solution; thirty Gauss-Seidel sweeps first stop within the convergence
  // rule's reach of it (a relative change of 1e-8 in the log-likelihood).
  for (const auto& [emFirst, effectTolerance] : {std::pair{3, 1e-6}, {30, 1e-4}}) {
    CMimTwoGenotypeModel model(2, 1, &record);
    SetFlags(model, 1, {1});
    model.SetQtlPositions(chromosomes, positions);
    const double loglik = model.Fit(1, emFirst, -1, -1);
    ASSERT_EQ(model.fitstatus, kMimFitConverged);
    EXPECT_NEAR(model.mean, ols[0], effectTolerance);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(model.beta[k], ols[k + 1], effectTolerance) << k;
    EXPECT_NEAR(model.aval[1], ols[2], effectTolerance);
    EXPECT_NEAR(model.aaval[0], ols[3], effectTolerance);
    EXPECT_NEAR(model.sigma, std::sqrt(rss1 / n), effectTolerance);
    EXPECT_NEAR(loglik, expected, 1e-6) << emFirst;
    EXPECT_NEAR(2 * (loglik - null), n * std::log(rss0 / rss1), 1e-6) << emFirst;
    EXPECT_NEAR(model.rsquared, 1 - rss1 / rss0, 1e-6);
  }
}

TEST(TwoGenotypeFitTest, AQtlOnATypedMarkerOfATestCrossIsTheRegressionOnThatMarker) {
  // A backcross simulated along the markers, written as a test cross to
  // either parent: T(B1) individuals hold AA and Aa, T(B2) ones Aa and aa;
  // the class of index 0 (design value +0.5) is the first of the two.
  const struct {
    const char* cross;
    const char* symbols[2];
  } cases[] = {{"T(B1)SF3", {"AA", "Aa"}}, {"T(B2)SF3", {"Aa", "aa"}}};
  for (const auto& c : cases) {
    Backcross bc({{0, 2}}, {0.8}, 0.0);
    MimFixture fixture = bc.fixture;
    fixture.cross = c.cross;
    fixture.generation = 3;
    for (size_t k = 0; k < fixture.genotypes.size(); ++k) {
      for (size_t m = 0; m < fixture.genotypes[k].size(); ++m) {
        for (size_t i = 0; i < fixture.genotypes[k][m].size(); ++i) {
          fixture.genotypes[k][m][i] = c.symbols[bc.cross.codes[k][m][i]];
        }
      }
    }
    Loaded data(fixture);
    CMimData& record = data.record;
    const int n = record.indnum;
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < n; ++i) rows.push_back({1.0, bc.cross.codes[0][2][i] == 0 ? 0.5 : -0.5});
    const LeastSquares least = FitLeastSquares(rows, record.traitval);

    const int chromosome = 0;
    const double position = 20.0;  // on the third marker
    CMimTwoGenotypeModel empty(1, 3, &record);
    SetFlags(empty, 0, {});
    empty.SetQtlPositions(&chromosome, &position);
    const double null = empty.Fit(1, 3, -1, -1);
    CMimTwoGenotypeModel model(1, 3, &record);
    SetFlags(model, 1, {});
    model.SetQtlPositions(&chromosome, &position);
    const double loglik = model.Fit(1, 3, -1, -1);
    ASSERT_EQ(model.fitstatus, kMimFitConverged) << c.cross;
    EXPECT_NEAR(2 * (loglik - null), n * std::log(least.rss0 / least.rss), 1e-6) << c.cross;
    EXPECT_NEAR(model.aval[0], least.coefficients[1], 1e-6) << c.cross;
    EXPECT_NEAR(model.rsquared, 1 - least.rss / least.rss0, 1e-6) << c.cross;
  }
}

TEST(TwoGenotypeFitTest, AQtlOnATypedMarkerBesideUntypedOrImpossibleScoresIsTheRegression) {
  // A QTL on a fully typed marker has that marker's genotype, whatever its
  // neighbours hold: missing scores up to a chromosome's end, or scores the
  // cross cannot produce (aa with the first parent). Its model LR is the
  // regression's on the marker.
  const struct {
    const char* cross;
    int generation;
    int marker;                // the QTL's marker on chromosome 1
    std::vector<int> spoilt;   // markers of chromosome 1 with spoilt scores
    const char* score;         // the spoiling score
    double rate;               // of individuals, at each spoilt marker
  } cases[] = {
      {"B1", 1, 4, {5}, "--", 0.45},                // the last marker 45 % missing
      {"B1", 1, 0, {1, 2, 3, 4, 5}, "--", 0.4},     // on the first marker
      {"B1", 1, 2, {1, 3}, "aa", 0.1},              // aa on both neighbours
      {"T(B1)SF5", 5, 2, {3, 4}, "aa", 0.1},        // aa beyond the QTL
  };
  for (const auto& c : cases) {
    Backcross bc({{0, c.marker}}, {0.8}, 0.0, 0.0, 300);
    MimFixture fixture = bc.fixture;
    fixture.cross = c.cross;
    fixture.generation = c.generation;
    TestRandom random(7);
    for (int k : c.spoilt) {
      for (std::string& score : fixture.genotypes[0][k]) {
        if (random.Uniform() < c.rate) score = c.score;
      }
    }
    Loaded data(fixture);
    CMimData& record = data.record;
    const int n = record.indnum;
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < n; ++i) {
      rows.push_back({1.0, bc.cross.codes[0][c.marker][i] == 0 ? 0.5 : -0.5});
    }
    const LeastSquares least = FitLeastSquares(rows, record.traitval);

    const int chromosome = 0;
    const double position = fixture.positions[0][c.marker];
    CMimTwoGenotypeModel empty(1, c.generation, &record);
    SetFlags(empty, 0, {});
    empty.SetQtlPositions(&chromosome, &position);
    const double null = empty.Fit(1, 3, -1, -1);
    CMimTwoGenotypeModel model(1, c.generation, &record);
    SetFlags(model, 1, {});
    model.SetQtlPositions(&chromosome, &position);
    const double loglik = model.Fit(1, 3, -1, -1);
    ASSERT_EQ(model.fitstatus, kMimFitConverged) << c.cross;
    EXPECT_NEAR(2 * (loglik - null), n * std::log(least.rss0 / least.rss), 1e-6)
        << c.cross << " QTL on marker " << c.marker;
  }
}

// The priors of a QTL at x between the markers of a simulated chromosome,
// written here from the flanking-marker rule: the nearest typed marker on
// each side, probabilities 1/0, 1-R/R, R/1-R, 0/1, with R from the
// distances of those typed markers; with one side typed 1-r/r of the
// distance to its marker; with none 0.5.
std::vector<double> FlankPriorIndexOne(const MimFixture& fixture, int c, double x) {
  const std::vector<double>& pos = fixture.positions[c];
  const int markers = static_cast<int>(pos.size());
  int left = 0;
  while (left + 1 < markers && pos[left + 1] <= x) ++left;
  const int right = left + 1;
  const auto r = [](double d) { return 0.5 * (1 - std::exp(-0.02 * d)); };
  std::vector<double> p1;
  for (int i = 0; i < fixture.Individuals(); ++i) {
    // The code of the nearest typed marker from k outwards, and its marker.
    const auto code = [&](int k, int step) {
      for (; k >= 0 && k < markers; k += step) {
        if (fixture.genotypes[c][k][i] == "AA") return std::pair{2, k};
        if (fixture.genotypes[c][k][i] == "Aa") return std::pair{1, k};
      }
      return std::pair{-1, k};
    };
    const auto [l, typedLeft] = code(left, -1);
    const auto [rc, typedRight] = code(right, 1);
    const double ratio =
        l < 0 || rc < 0 ? 0.0 : r(x - pos[typedLeft]) / r(pos[typedRight] - pos[typedLeft]);
    double value = 0.5;
    if (l < 0 && rc > 0) value = rc == 2 ? r(pos[typedRight] - x) : 1 - r(pos[typedRight] - x);
    if (rc < 0 && l > 0) value = l == 2 ? r(x - pos[typedLeft]) : 1 - r(x - pos[typedLeft]);
    if (l == 2 && rc == 2) value = 0.0;
    if (l == 2 && rc == 1) value = ratio;
    if (l == 1 && rc == 2) value = 1 - ratio;
    if (l == 1 && rc == 1) value = 1.0;
    p1.push_back(value);
  }
  return p1;
}

// The reference mixture of QTL at (chromosome, position) with all main
// effects and, when asked, the epistasis of the first pair.
MixtureReference BackcrossReference(const Backcross& bc,
                                    const std::vector<std::pair<int, double>>& qtl,
                                    bool epistasis) {
  std::vector<std::vector<double>> p1;
  for (const auto& [c, x] : qtl) p1.push_back(FlankPriorIndexOne(bc.fixture, c, x));
  const int m = static_cast<int>(qtl.size());
  std::vector<std::vector<ReferenceConfiguration>> configs(bc.fixture.Individuals());
  for (int i = 0; i < bc.fixture.Individuals(); ++i) {
    for (int code = 0; code < (1 << m); ++code) {
      double prior = 1.0;
      std::vector<double> x;
      for (int q = 0; q < m; ++q) {
        const int index = (code >> q) & 1;
        prior *= index ? p1[q][i] : 1 - p1[q][i];
        x.push_back(index ? -0.5 : 0.5);
      }
      if (epistasis) x.push_back(x[0] * x[1]);
      if (prior > 1e-6) configs[i].push_back({prior, x});
    }
  }
  return MixtureReference(bc.fixture.traits[0], configs);
}

TEST(TwoGenotypeFitTest, OffMarkerFitsReachTheMaximumOfTheMixtureLikelihood) {
  Backcross bc({{0, 2}, {1, 3}}, {1.2, -0.9}, 0.8, 0.15);
  const struct {
    std::vector<std::pair<int, double>> qtl;
    bool epistasis;
  } cases[] = {
      {{{0, 24.0}}, false},
      {{{0, 17.0}, {1, 33.0}}, false},
      {{{0, 24.0}, {1, 27.5}}, true},
  };
  for (const auto& c : cases) {
    const int m = static_cast<int>(c.qtl.size());
    CMimTwoGenotypeModel model(m, 1, &bc.data->record);
    SetFlags(model, 1, {c.epistasis ? 1 : 0});
    PlaceQtl(model, c.qtl);
    const double loglik = model.Fit(1, 30, -1, -1);
    const ReferenceFit best = BackcrossReference(bc, c.qtl, c.epistasis).Maximise();
    EXPECT_NEAR(loglik, best.loglik, 1e-4) << m;
    EXPECT_LE(loglik, best.loglik + 1e-7) << m;
    for (int k = 0; k < model.paramnum; ++k) EXPECT_NEAR(model.beta[k], best.beta[k], 2e-3) << k;
    EXPECT_NEAR(model.sigma, best.sigma, 1e-3);
  }
}

TEST(TwoGenotypeFitTest, AMeasurementUnitDoesNotChangeTheFit) {
  Backcross bc({{0, 2}, {1, 3}}, {1.2, -0.9}, 0.0, 0.15);
  Backcross scaled({{0, 2}, {1, 3}}, {1.2, -0.9}, 0.0, 0.15);
  for (double& y : scaled.data->record.traitval) y = 10.0 * y + 3.0;
  const int chromosomes[] = {0, 1};
  const double positions[] = {24.0, 33.0};
  double loglik[2];
  std::vector<double> beta[2];
  int index = 0;
  for (Backcross* data : {&bc, &scaled}) {
    CMimTwoGenotypeModel model(2, 1, &data->data->record);
    SetFlags(model, 1, {0});
    model.SetQtlPositions(chromosomes, positions);
    loglik[index] = model.Fit(1, 3, -1, -1);
    beta[index] = {model.beta[0], model.beta[1]};
    ++index;
  }
  const int n = bc.fixture.Individuals();
  EXPECT_NEAR(loglik[1], loglik[0] - n * std::log(10.0), 1e-5);
  for (int k = 0; k < 2; ++k) EXPECT_NEAR(beta[1][k], 10.0 * beta[0][k], 1e-4);
}

TEST(TwoGenotypeFitTest, HeldEffectsStayZeroThroughTheScoringSteps) {
  Backcross bc({{0, 2}, {1, 3}}, {1.2, -0.9}, 0.0, 0.15);
  CMimTwoGenotypeModel model(2, 1, &bc.data->record);
  SetFlags(model, 1, {1});
  const int chromosomes[] = {0, 1};
  const double positions[] = {24.0, 33.0};
  model.SetQtlPositions(chromosomes, positions);
  const double full = model.Fit(1, 3, -1, -1);
  const double held = model.Fit(1, 3, 0, 2);
  EXPECT_EQ(model.beta[0], 0.0);
  EXPECT_EQ(model.beta[2], 0.0);
  EXPECT_EQ(model.aval[0], 0.0);
  EXPECT_NE(model.beta[1], 0.0);
  EXPECT_GT(full, held);
  int mask[5] = {1, 0, 1, 0, 0};
  EXPECT_NEAR(model.FitRestricted(1, mask), held, 1e-4);
  EXPECT_EQ(model.beta[0], 0.0);
}

TEST(TwoGenotypeFitTest, TheNullModelTakesItsMeanAndSigmaAsTheyAre) {
  Backcross bc({{0, 2}}, {1.0}, 0.0);
  CMimTwoGenotypeModel model(0, 1, &bc.data->record);
  const int n = model.validnum;
  double sum = 0.0;
  for (double y : model.yval) sum += y;
  const double mean = sum / n;
  double squares = 0.0;
  for (double y : model.yval) squares += (y - mean) * (y - mean);
  const double sd = std::sqrt(squares / (n - 1));
  double expected = 0.0;
  for (double y : model.yval) {
    expected +=
        std::log(kReferenceDensity / sd * std::exp(-0.5 * (y - mean) * (y - mean) / (sd * sd)));
  }
  EXPECT_NEAR(model.Fit(1, 30, -1, -1), expected, 1e-9);
  EXPECT_EQ(model.fitstatus, kMimFitConverged);
  EXPECT_EQ(model.sigma, sd);
}

TEST(TwoGenotypeFitTest, FitsWithoutFiniteEstimatesFail) {
  // A trait without variation has no standard deviation to start from.
  Backcross bc({{0, 2}}, {1.0}, 0.0);
  for (double& y : bc.data->record.traitval) y = 4.0;
  CMimTwoGenotypeModel constant(1, 1, &bc.data->record);
  SetFlags(constant, 1, {});
  const int chromosome = 0;
  const double position = 20.0;
  constant.SetQtlPositions(&chromosome, &position);
  EXPECT_TRUE(std::isnan(constant.Fit(1, 30, -1, -1)));
  EXPECT_EQ(constant.fitstatus, kMimFitFailed);

  // More than 20 QTL: nobody keeps a configuration, the normal equations
  // are all zero.
  Backcross other({{0, 2}}, {1.0}, 0.0);
  CMimTwoGenotypeModel large(21, 1, &other.data->record);
  SetFlags(large, 1, {});
  const std::vector<int> chromosomes(21, 0);
  const std::vector<double> positions(21, 25.0);
  large.SetQtlPositions(chromosomes.data(), positions.data());
  EXPECT_TRUE(std::isnan(large.Fit(1, 30, -1, -1)));
  EXPECT_EQ(large.fitstatus, kMimFitFailed);
}

TEST(TwoGenotypeScoreTest, TheScoreOfAHeldEffectIsTheDerivativeOfTheLogLikelihood) {
  Backcross bc({{0, 2}, {1, 3}}, {1.0, 0.5}, 0.0, 0.15);
  const std::vector<std::pair<int, double>> qtl = {{0, 24.0}, {1, 33.0}};
  CMimTwoGenotypeModel model(2, 1, &bc.data->record);
  SetFlags(model, 1, {0});
  const int chromosomes[] = {0, 1};
  const double positions[] = {24.0, 33.0};
  model.SetQtlPositions(chromosomes, positions);
  model.Fit(1, 30, 1, -1);
  ASSERT_EQ(model.beta[1], 0.0);
  const std::vector<double> beta = {model.beta[0], 0.0};
  const double mean = model.mean;
  const double sigma = model.sigma;

  std::vector<double> contrib(model.validnum);
  const double statistic = model.ScoreTestNewQtl(contrib.data());
  ASSERT_EQ(model.fitstatus, kMimFitConverged);
  double sum = 0.0;
  double squares = 0.0;
  for (double u : contrib) {
    sum += u;
    squares += u * u;
  }
  EXPECT_NEAR(model.usum, sum, 1e-9);
  EXPECT_NEAR(model.usumsq, squares, 1e-9);
  EXPECT_NEAR(statistic, sum * sum / squares, 1e-9);
  EXPECT_GE(statistic, 0.0);
  EXPECT_LE(statistic, model.validnum);
  EXPECT_GT(statistic, 10.0);  // the second QTL is real

  // At the restricted maximum the nuisance scores vanish, so the efficient
  // score is the derivative of the log-likelihood in the tested effect.
  const MixtureReference reference = BackcrossReference(bc, qtl, false);
  const double h = 1e-5;
  const double derivative = (reference.LogLikelihood({beta[0], h}, mean, sigma) -
                             reference.LogLikelihood({beta[0], -h}, mean, sigma)) /
                            (2 * h);
  EXPECT_NEAR(model.usum, derivative, 1e-3 * std::fabs(derivative));

  // The masked test of the same effect gives the same statistic.
  int mask[4] = {0, 1, 0, 0};
  std::vector<double> row(model.validnum);
  double* rows[1] = {row.data()};
  EXPECT_NEAR(model.ScoreTestMasked(rows, mask), statistic, 1e-9);
  EXPECT_EQ(model.scoresum.Rows(), 1);
  EXPECT_NEAR(model.scoresum(0, 0) * model.scoresum(0, 0) * model.scoreinv(0, 0), statistic, 1e-9);
  // An empty mask tests the effect at position m - 1, the same one here.
  int empty[4] = {0, 0, 1, 1};
  EXPECT_NEAR(model.ScoreTestMasked(rows, empty), statistic, 1e-9);
  EXPECT_EQ(empty[1], 1);
  EXPECT_EQ(empty[2] + empty[3], 0);

  // Two effects at once: U' V^-1 U over the two contributions.
  model.Fit(1, 30, 0, 1);
  std::vector<double> first(model.validnum);
  std::vector<double> second(model.validnum);
  double* both[2] = {first.data(), second.data()};
  int joint[4] = {1, 1, 0, 0};
  const double w = model.ScoreTestMasked(both, joint);
  double s0 = 0, s1 = 0, v00 = 0, v01 = 0, v11 = 0;
  for (int i = 0; i < model.validnum; ++i) {
    s0 += first[i];
    s1 += second[i];
    v00 += first[i] * first[i];
    v01 += first[i] * second[i];
    v11 += second[i] * second[i];
  }
  const double det = v00 * v11 - v01 * v01;
  EXPECT_NEAR(w, (s0 * s0 * v11 - 2 * s0 * s1 * v01 + s1 * s1 * v00) / det, 1e-8 * w);
  EXPECT_LE(w, model.validnum);
}

TEST(TwoGenotypeScoreTest, AllZeroContributionsFailTheTest) {
  Backcross bc({{0, 2}}, {1.0}, 0.0);
  CMimTwoGenotypeModel model(1, 1, &bc.data->record);
  SetFlags(model, 1, {});
  const int chromosome = 0;
  const double position = 20.0;
  model.SetQtlPositions(&chromosome, &position);
  model.Fit(1, 30, -1, -1);
  // A trait without variation gives every individual a zero score.
  for (double& y : bc.data->record.traitval) y = 1.0;
  model.SetData(&bc.data->record);
  model.mean = 1.0;
  model.beta[0] = 0.0;
  std::vector<double> contrib(model.validnum);
  EXPECT_TRUE(std::isnan(model.ScoreTestNewQtl(contrib.data())));
  EXPECT_EQ(model.fitstatus, kMimFitFailed);
}

TEST(TwoGenotypeResampleTest, DrawsWholeIndividualsAndDiffersBetweenCalls) {
  Backcross bc({{0, 2}}, {1.0}, 0.0, 0.0, 60);
  Backcross copy({{0, 2}}, {1.0}, 0.0, 0.0, 60);
  CMimTwoGenotypeModel model(1, 1, &copy.data->record);
  const CMimData& source = bc.data->record;
  model.Resample(&source);
  const std::vector<double> first = model.yval;
  for (int i = 0; i < model.validnum; ++i) {
    // Slot i holds some individual t of the source: its value and genotypes.
    int t = 0;
    while (t < source.indnum && (source.traitval[t] != model.yval[i] ||
                                 source.genotype[1][4][t] != copy.data->record.genotype[1][4][i])) {
      ++t;
    }
    EXPECT_LT(t, source.indnum) << i;
  }
  model.Resample(&source);
  EXPECT_NE(model.yval, first);
  EXPECT_LT(std::set<double>(first.begin(), first.end()).size(), first.size());
}

// A record whose first half of individuals has no trait value: a bootstrap
// sample draws among the individuals with a value only, and each slot reads
// the QTL probabilities of the individual drawn into it, from its flanking
// markers (a backcross) or from its row of the grid (half-sib data).
TEST(TwoGenotypeResampleTest, DrawsIndividualsWithAValueAndReadsTheirOwnProbabilities) {
  constexpr int kIndividuals = 40;
  // Individual j's value is j + 1 (j from 20 on); AA at both markers where
  // j is a multiple of 3, else Aa; its grid probability (j + 1) / 100.
  const auto expected = [](int j, bool halfSib) {
    if (halfSib) return (j + 1) / 100.0;
    return j % 3 == 0 ? 1.0 : 0.0;
  };
  for (const bool halfSib : {false, true}) {
    MimFixture fixture;
    fixture.cross = halfSib ? "HS-SF" : "B1";
    fixture.positions = {{0.0, 10.0}};
    fixture.genotypes.assign(1, std::vector<std::vector<std::string>>(2));
    fixture.traits.assign(1, {});
    std::vector<double> grid;
    for (int j = 0; j < kIndividuals; ++j) {
      for (auto& marker : fixture.genotypes[0]) marker.push_back(j % 3 == 0 ? "AA" : "Aa");
      fixture.traits[0].push_back(j < kIndividuals / 2 ? kMissingValue : j + 1.0);
      grid.push_back(expected(j, true));
    }
    const auto build = [&] {
      auto loaded = std::make_unique<Loaded>(fixture);
      if (halfSib) {
        CSourceData& source = *loaded->source;
        source.m_halfSib = 1;
        source.m_gridPointCounts = {1};
        source.m_gridCodes = {{1}};
        source.m_gridPositions = {{5.0}};
        source.m_gridProbabilities = {{grid}};
        BuildMimData(0, source, loaded->record);
      }
      return loaded;
    };
    const auto drawn = build();
    const auto untouched = build();
    CMimTwoGenotypeModel model(1, 1, &drawn->record);
    ASSERT_EQ(model.validnum, kIndividuals / 2);
    model.Resample(&untouched->record);
    const int chromosome = 0;
    const double position = 5.0;
    model.SetQtlPositions(&chromosome, &position);
    if (halfSib) {
      model.FillQtlGenotypeProbabilitiesFromTables();
    } else {
      model.FillQtlGenotypeProbabilities();
    }
    for (int i = 0; i < model.validnum; ++i) {
      const int j = static_cast<int>(model.yval[i]) - 1;
      ASSERT_EQ(model.yval[i], j + 1.0) << (halfSib ? "half-sib" : "B1") << ", slot " << i;
      ASSERT_GE(j, kIndividuals / 2) << (halfSib ? "half-sib" : "B1") << ", slot " << i;
      EXPECT_DOUBLE_EQ(model.QtlProbability(0, i, 0), expected(j, halfSib))
          << (halfSib ? "half-sib" : "B1") << ", slot " << i << " holds individual " << j;
    }
  }
}

}  // namespace
