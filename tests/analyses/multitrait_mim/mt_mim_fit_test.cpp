#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "analyses/multitrait_mim/mt_mim_model.h"
#include "analyses/multitrait_mim/mt_mim_model_fits.h"
#include "analyses/multitrait_mim/mt_mim_sparse_model.h"
#include "foundation/format_text.h"
#include "foundation/user_error.h"
#include "foundation/whole_file.h"
#include "mt_mim_fixture.h"
#include "mt_mim_simulation.h"
#include "normal_regression_reference.h"
#include "scratch_folder.h"

namespace {

using normal_regression_reference::LeastSquares;

// A simulated backcross or F2 with two correlated traits driven by the
// marker at 20 cM.
struct TwoTraitCross {
  SimulatedMimCross cross;
  MimFixture fixture;
  std::vector<double> additive;  // design values of the QTL marker
  std::vector<double> dominance;

  explicit TwoTraitCross(bool intercross, std::uint32_t seed = 99) {
    cross.intercross = intercross;
    cross.individuals = 120;
    cross.chromosomes = 1;
    cross.markers = 5;
    cross.spacing = 20.0;
    cross.seed = seed;
    TestRandom random(seed);
    cross.DrawGenotypes(random);
    const int n = cross.individuals;
    for (int i = 0; i < n; ++i) {
      const int code = cross.codes[0][1][i];
      // Backcross class AA (code 0) is +0.5, Aa -0.5; F2 AA -1, Aa 0, aa +1.
      additive.push_back(intercross ? code - 1.0 : (code == 0 ? 0.5 : -0.5));
      dominance.push_back(code == 1 ? 0.5 : -0.5);
    }
    std::vector<double> genetic(n);
    for (int i = 0; i < n; ++i)
      genetic[i] = 1.5 * additive[i] + (intercross ? 0.8 * dominance[i] : 0.0);
    fixture = cross.Fixture(genetic, random);
    fixture.traits.push_back(std::vector<double>(n));
    for (int i = 0; i < n; ++i) {
      fixture.traits[1][i] =
          10.0 - additive[i] + 0.6 * fixture.traits[0][i] + 0.5 * random.Normal();
    }
  }
};

TEST(MtMimFitTest, AQtlOnATypedMarkerReproducesLeastSquares) {
  for (const bool intercross : {false, true}) {
    for (const int traits : {1, 2}) {
      TwoTraitCross simulated(intercross);
      MtMimTestData test = MakeMtMimData(
          simulated.fixture, traits == 1 ? std::vector<int>{0} : std::vector<int>{0, 1});
      const int counts[] = {1};
      CMtMimModel model(counts, &test.data, "unused.txt");
      const int chromosome = 0;
      const double position = 20.0;
      model.SetQtlPositions(0, &chromosome, &position);
      const double logL = model.Fit(0, "");
      ASSERT_FALSE(model.FitFailed()) << model.FitMessage();
      const CMtMimPopulation& pop = model.Pop(0);
      const int n = simulated.cross.individuals;
      std::vector<std::vector<double>> columns = {std::vector<double>(n, 1.0), simulated.additive};
      if (intercross) columns.push_back(simulated.dominance);
      std::vector<std::vector<double>> residuals;
      for (int t = 0; t < traits; ++t) {
        const std::vector<double>& y = simulated.fixture.traits[t];
        const std::vector<double> b = LeastSquares(columns, y);
        EXPECT_NEAR(pop.mean[t], b[0], 1e-6) << intercross << traits << t;
        for (size_t a = 1; a < b.size(); ++a)
          EXPECT_NEAR(pop.effect[t][a - 1], b[a], 1e-6) << intercross << t << a;
        std::vector<double> e(n);
        for (int i = 0; i < n; ++i) {
          e[i] = y[i];
          for (size_t a = 0; a < b.size(); ++a) e[i] -= b[a] * columns[a][i];
        }
        residuals.push_back(e);
      }
      double expectedLogL = 0.0;
      std::vector<double> v(traits * traits, 0.0);
      for (int j = 0; j < traits; ++j) {
        for (int l = 0; l < traits; ++l) {
          for (int i = 0; i < n; ++i) v[j * traits + l] += residuals[j][i] * residuals[l][i] / n;
          EXPECT_NEAR(pop.var[j * traits + l], v[j * traits + l], 1e-6) << intercross << j << l;
        }
      }
      // The log-likelihood of the fitted normal model: -n/2 (ln det 2 pi V + T).
      const double det = traits == 1 ? v[0] : v[0] * v[3] - v[1] * v[2];
      expectedLogL = -0.5 * n * (std::log(det) + traits * std::log(6.283185307) + traits);
      EXPECT_NEAR(logL, expectedLogL, 1e-6) << intercross << traits;
      EXPECT_GT(model.m_lr, 0.0);
      EXPECT_LT(model.m_iterations, 201);
    }
  }
}

TEST(MtMimFitTest, TheSparseModelEqualsTheDenseOneWhenNothingIsPruned) {
  SimulatedMimCross cross;
  cross.individuals = 80;
  cross.chromosomes = 1;
  cross.markers = 3;
  cross.spacing = 40.0;
  TestRandom random(7);
  cross.DrawGenotypes(random);
  std::vector<double> genetic(cross.individuals);
  for (int i = 0; i < cross.individuals; ++i) genetic[i] = cross.codes[0][1][i] * 1.2;
  MimFixture fixture = cross.Fixture(genetic, random);
  fixture.traits.push_back(fixture.traits[0]);
  for (double& y : fixture.traits[1]) y = 2.0 * y + random.Normal();
  MtMimTestData test = MakeMtMimData(fixture, {0, 1});
  const int counts[] = {2};
  CMtMimModel dense(counts, &test.data, "unused.txt");
  CMtMimSparseModel sparse(counts, &test.data, "unused.txt");
  const int chromosomes[] = {0, 0};
  const double positions[] = {20.0, 60.0};
  for (CMtMimModelBase* model :
       {static_cast<CMtMimModelBase*>(&dense), static_cast<CMtMimModelBase*>(&sparse)}) {
    model->SetAllEpistasis(1);
    model->SetQtlPositions(0, chromosomes, positions);
    model->Fit(0, "");
  }
  for (int i = 0; i < cross.individuals; ++i) {
    ASSERT_EQ(sparse.Pop(0).rows[i].end - sparse.Pop(0).rows[i].begin, 4) << "individual " << i;
  }
  EXPECT_NEAR(sparse.logLkVal, dense.logLkVal, 1e-9);
  EXPECT_EQ(sparse.m_iterations, dense.m_iterations);
  for (int t = 0; t < 2; ++t) {
    EXPECT_NEAR(sparse.Pop(0).mean[t], dense.Pop(0).mean[t], 1e-9);
    for (int a = 0; a < 3; ++a)
      EXPECT_NEAR(sparse.Pop(0).effect[t][a], dense.Pop(0).effect[t][a], 1e-9);
  }
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(sparse.Pop(0).var[k], dense.Pop(0).var[k], 1e-9);
}

TEST(MtMimFitTest, NullLogLikelihoodSumsTheNormalLogDensities) {
  TwoTraitCross simulated(false);
  MtMimTestData test = MakeMtMimData(simulated.fixture, {0, 1});
  const int counts[] = {1};
  CMtMimSparseModel model(counts, &test.data, "unused.txt");
  const double logL = model.NullLogLikelihood();
  const std::vector<double>& y1 = simulated.fixture.traits[0];
  const std::vector<double>& y2 = simulated.fixture.traits[1];
  const int n = static_cast<int>(y1.size());
  double m1 = 0, m2 = 0;
  for (int i = 0; i < n; ++i) {
    m1 += y1[i] / n;
    m2 += y2[i] / n;
  }
  double s11 = 0, s12 = 0, s22 = 0;
  for (int i = 0; i < n; ++i) {
    s11 += (y1[i] - m1) * (y1[i] - m1) / (n - 1);
    s12 += (y1[i] - m1) * (y2[i] - m2) / (n - 1);
    s22 += (y2[i] - m2) * (y2[i] - m2) / (n - 1);
  }
  const double det = s11 * s22 - s12 * s12;
  double expected = 0.0;
  for (int i = 0; i < n; ++i) {
    const double a = y1[i] - m1;
    const double b = y2[i] - m2;
    const double q = (s22 * a * a - 2 * s12 * a * b + s11 * b * b) / det;
    expected += -0.5 * (2 * std::log(6.283185307) + std::log(det) + q);
  }
  EXPECT_NEAR(logL, expected, 1e-8);
}

TEST(MtMimFitTest, AnIndividualWithAMissingValueIsLeftOutOfTheFit) {
  TwoTraitCross simulated(false);
  MimFixture withMissing = simulated.fixture;
  withMissing.traits[1][5] = kMissingValue;
  withMissing.traits[0][9] = -0.0678987;  // near the missing value, but a value
  MimFixture without = withMissing;
  for (auto& trait : without.traits) trait.erase(trait.begin() + 5);
  for (auto& marker : without.genotypes[0]) marker.erase(marker.begin() + 5);
  double logL[2];
  double effects[2];
  int fitted[2];
  int k = 0;
  for (const MimFixture* fixture : {&withMissing, &without}) {
    MtMimTestData test = MakeMtMimData(*fixture, {0, 1});
    const int counts[] = {1};
    CMtMimModel model(counts, &test.data, "unused.txt");
    const int chromosome = 0;
    const double position = 27.0;
    model.SetQtlPositions(0, &chromosome, &position);
    logL[k] = model.Fit(1, "");
    effects[k] = model.Pop(0).effect[1][0];
    fitted[k++] = static_cast<int>(model.Pop(0).fitIndividuals.size());
  }
  EXPECT_EQ(fitted[0], simulated.cross.individuals - 1);
  EXPECT_EQ(fitted[1], simulated.cross.individuals - 1);
  EXPECT_NEAR(logL[0], logL[1], 1e-9);
  EXPECT_NEAR(effects[0], effects[1], 1e-9);
}

TEST(MtMimFitTest, TheReportCountsTheIndividualsLeftOutForAMissingValue) {
  ScratchFolder folder("mtmim-left-out");
  TwoTraitCross simulated(false);
  MimFixture fixture = simulated.fixture;
  fixture.traits[1][5] = kMissingValue;
  fixture.traits[0][7] = kMissingValue;
  fixture.traits[1][7] = kMissingValue;
  MtMimTestData test = MakeMtMimData(fixture, {0, 1});
  const int counts[] = {1};
  CMtMimModel model(counts, &test.data, "unused.txt");
  const int chromosome = 0;
  const double position = 27.0;
  model.SetQtlPositions(0, &chromosome, &position);
  model.Fit(0, "report.txt");
  EXPECT_EQ(model.LeftOutIndividuals(0), 2);
  const std::string note =
      "\n2 individual(s) of population 1 left out of the fits: a selected trait is missing\n";
  EXPECT_EQ(model.LeftOutNote(), note);
  EXPECT_EQ(ReadTextFileChars("report.txt")
                .rfind("-------- Result of Mt-MIM analysis --------\n\n" + note + "\n", 0),
            0u);
}

TEST(MtMimFitTest, ASingularCovarianceFailsTheFitVisibly) {
  ScratchFolder folder("mtmim-fit");
  TwoTraitCross simulated(false);
  MtMimTestData test = MakeMtMimData(simulated.fixture, {0, 0});  // one trait twice
  const int counts[] = {1};
  CMtMimModel model(counts, &test.data, "dump.txt");
  const int chromosome = 0;
  const double position = 20.0;
  model.SetQtlPositions(0, &chromosome, &position);
  const double logL = model.Fit(1, "report.txt");
  EXPECT_TRUE(std::isnan(logL));
  EXPECT_TRUE(model.FitFailed());
  EXPECT_EQ(model.FitMessage().rfind(
                "Fit failed: the residual covariance matrix of population 1 has determinant ", 0),
            0u);
  EXPECT_EQ(ReadTextFileChars("report.txt"),
            "-------- Result of Mt-MIM analysis --------\n\n" + model.FitMessage() + "\n\n-End\n");
  model.DumpToFile(12, 3);
  model.DumpToFile(10, 0);
  EXPECT_EQ(ReadTextFileChars("dump.txt"),
            "\n" + model.FitMessage() + "\n\n" + model.FitMessage() + "\n");
}

TEST(MtMimFitTest, MasksHoldEffectsAtZeroAndConstraintsMakeThemEqual) {
  TwoTraitCross simulated(true);
  MtMimTestData test = MakeMtMimData(simulated.fixture, {0, 1});
  const int counts[] = {2};
  CMtMimSparseModel model(counts, &test.data, "unused.txt");
  const int chromosomes[] = {0, 0};
  const double positions[] = {20.0, 70.0};
  model.SetAllEpistasis(1);
  model.SetQtlPositions(0, chromosomes, positions);
  model.MaskQtlEffects(0, 1, 1);  // every effect of QTL 2 on trait 2
  EXPECT_EQ(model.Pop(0).mask[1], (std::vector<double>{0, 1, 0, 1, 1, 1, 1, 1}));
  EXPECT_EQ(model.Pop(0).mask[0], std::vector<double>(8, 0.0));
  const double masked = model.Fit(0, "");
  for (int a : {1, 3, 4, 5, 6, 7}) EXPECT_EQ(model.Pop(0).effect[1][a], 0.0) << a;
  EXPECT_NE(model.Pop(0).effect[0][1], 0.0);
  model.ClearEffectMasks();
  const double full = model.Fit(0, "");
  EXPECT_GT(full, masked);
  // A group naming a trait the model does not have is refused, and nothing
  // is held equal.
  try {
    model.SetEqualityConstraints({{{0, 0, 0}, {0, 1, 0}}, {{0, 7, 0}, {0, 1, 0}}});
    ADD_FAILURE() << "the constraints were set";
  } catch (const UserError& refused) {
    EXPECT_STREQ(refused.what(),
                 "Equality constraint 2 names effect 1 of trait 8 of population 1, which the "
                 "model does not have. ");
  }
  EXPECT_NEAR(model.Fit(0, ""), full, 1e-6);
  model.SetEqualityConstraints({{{0, 0, 0}, {0, 1, 0}}});
  const double constrained = model.Fit(0, "");
  EXPECT_NEAR(model.Pop(0).effect[0][0], model.Pop(0).effect[1][0], 1e-12);
  EXPECT_GT(full, constrained);
  model.SetEqualityConstraints({});
  EXPECT_NEAR(model.Fit(0, ""), full, 1e-6);
}

}  // namespace

namespace {

// Half-sib data: the probability of the first QTL genotype comes from the
// data set's grid (points every 0.5 cM of chromosome 1).
TEST(MtMimSparseModelTest, KeepsConfigurationsAboveTheThresholdOfTheHalfSibProbabilities) {
  MimFixture fixture = TypedFixture({0.0, 2.0}, {{0, 0}, {0, 0}}, false);
  fixture.traits = {{1.0, 2.5}};
  const auto source = fixture.Build();
  source->m_halfSib = 1;
  source->m_gridPointCounts = {5};
  source->m_gridCodes = {{1, 1, 1, 1, 1}};
  source->m_gridPositions = {{0.0, 0.5, 1.0, 1.5, 2.0}};
  source->m_gridProbabilities = {
      {{0.5, 0.5}, {0.99995, 0.99995}, {1.0, 0.2}, {0.5, 0.5}, {0.5, 0.5}}};
  CMtMimData data;
  ASSERT_EQ(BuildMtMimData(*source, data, CMtMimSelection{1, {0}, {1}, {{0}}}), 0);
  const struct {
    std::vector<double> positions;
    int kept;        // configurations of individual 1
    double firstQq;  // its probability of class 0 at the first QTL
  } cases[] = {
      {{0.2}, 2, 0.5},                         // nearest point 0.0
      {{0.9}, 2, 1.0},                         // nearest point 1.0; a zero is kept with one QTL
      {{0.3, 1.6}, 2, 0.99995},                // nearest points 0.5 and 1.5: 0.00005 x 0.5 dropped
      {{0.3, 1.0}, 1, 0.99995},                // products 0.00005 x 1 and x 0 dropped
      {{0.0, 2.0}, 4, 0.5},                    // every product 0.25
      {std::vector<double>(16, 1.7), 1, 0.5},  // 0.5^16: nothing above the threshold
  };
  for (const auto& c : cases) {
    const int counts[] = {static_cast<int>(c.positions.size())};
    CMtMimSparseModel model(counts, &data, "unused.txt");
    const std::vector<int> chromosomes(c.positions.size(), 0);
    model.SetQtlPositions(0, chromosomes.data(), c.positions.data());
    model.Fit(0, "");
    const CMtMimPopulation& pop = model.Pop(0);
    EXPECT_EQ(pop.rows[0].end - pop.rows[0].begin, c.kept)
        << c.positions.size() << " " << c.positions[0];
    EXPECT_EQ(pop.qq[0], c.firstQq) << c.positions[0];
  }
}

TEST(MtMimFitTest, ExplainedVarianceOfTheOneQtlModel) {
  TwoTraitCross simulated(false);
  MtMimTestData test = MakeMtMimData(simulated.fixture, {0});
  const int counts[] = {1};
  CMtMimModel model(counts, &test.data, "unused.txt");
  const int chromosome = 0;
  const double position = 20.0;
  model.SetQtlPositions(0, &chromosome, &position);
  model.FitQuiet();
  model.ExplainedVariance();
  // On a typed marker: the effect's share of the sum of squares, b^2 sum a^2 / sum (y - mean)^2
  // with every a^2 = 1/4.
  const std::vector<double>& y = simulated.fixture.traits[0];
  double total = 0.0;
  for (double value : y) total += (value - model.Pop(0).mean[0]) * (value - model.Pop(0).mean[0]);
  const double b = model.Pop(0).effect[0][0];
  EXPECT_NEAR(model.m_explained, b * b * 0.25 * y.size() / total, 1e-12);
}

}  // namespace

namespace {

using normal_regression_reference::Matrix;
using normal_regression_reference::MaximiseNormalRegression;
using normal_regression_reference::RegressionPopulation;
using normal_regression_reference::SingleTraitRatio;

// Correlated traits of one QTL on a typed marker of chromosome 1, and what
// a reference fit needs of each population: the design columns on the
// marker (an intercept, then one column per included effect of the model:
// the additive codes and, in the F2, the dominance codes) and the traits.
struct TypedQtlData {
  std::unique_ptr<CSourceData> source;
  CMtMimData data;
  int marker = 0;
  std::vector<Matrix> columns;  // [population][column][individual]
  std::vector<Matrix> traits;   // [population][trait][individual]

  void ReadDesign() {
    const bool intercross = data.crosstype == 3;
    for (int p = 0; p < data.popnum; ++p) {
      const int n = data.indnum[p];
      Matrix x(intercross ? 3 : 2, std::vector<double>(n, 1.0));
      for (int i = 0; i < n; ++i) {
        const std::string& symbol = data.Genotype(p, 0, marker, i);
        if (intercross) {
          x[1][i] = symbol == "AA" ? -1.0 : (symbol == "Aa" ? 0.0 : 1.0);
          x[2][i] = symbol == "Aa" ? 0.5 : -0.5;
        } else {
          x[1][i] = symbol == "AA" ? 0.5 : -0.5;
        }
      }
      columns.push_back(x);
      Matrix y(data.mtnum[p], std::vector<double>(n));
      for (int t = 0; t < data.mtnum[p]; ++t) {
        for (int i = 0; i < n; ++i) y[t][i] = data.traitval[p][i][t];
      }
      traits.push_back(y);
    }
  }
};

// The F2 of TwoTraitCross: residual correlation about 0.77, the QTL on the
// marker at 20 cM.
TypedQtlData IntercrossOfTwoTraits() {
  TwoTraitCross simulated(true);
  MtMimTestData test = MakeMtMimData(simulated.fixture, {0, 1});
  TypedQtlData typed{std::move(test.source), std::move(test.data), 1, {}, {}};
  typed.ReadDesign();
  return typed;
}

// Two backcross populations (150 and 120 individuals) with the QTL on the
// marker at 20 cM; trait 2 takes 1.2 times trait 1 in, so that the
// residuals correlate (about 0.77).
TypedQtlData TwoBackcrossPopulations() {
  SimulatedMap map;
  map.chromosomes = 1;
  SimulatedPopulation first;
  first.individuals = 150;
  first.qtl = {{0, 20.0, {1.0, 0.6}}};
  SimulatedPopulation second;
  second.individuals = 120;
  second.qtl = {{0, 20.0, {0.8, 0.0}}};
  TypedQtlData typed;
  typed.source = SimulatedDataSet(map, {first, second}, 31);
  CSourceData& source = *typed.source;
  for (int i = 0; i < first.individuals; ++i)
    source.m_traits[1].m_rawValues[i] += 1.2 * source.m_traits[0].m_rawValues[i];
  for (std::vector<double>& values : source.m_populations[1].m_traitValues)
    values[1] += 1.2 * values[0];
  EXPECT_EQ(
      BuildMtMimData(source, typed.data, CMtMimSelection{2, {0, 1}, {2, 2}, {{0, 1}, {0, 1}}}), 0);
  typed.marker = 2;
  typed.ReadDesign();
  return typed;
}

// Effects held at 0 and groups of effects tied equal.
struct Restriction {
  std::vector<MtMimEffectRef> held;
  std::vector<std::vector<MtMimEffectRef>> ties;
};

// The reference regression of the restriction: every intercept and every
// effect a parameter of its own, but for the held effects (none) and the
// tied ones (one per group).
std::vector<RegressionPopulation> ReferenceOf(const TypedQtlData& typed, const Restriction& r) {
  std::vector<RegressionPopulation> populations;
  std::vector<int> groupParameter(r.ties.size(), -1);
  int next = 0;
  for (size_t p = 0; p < typed.columns.size(); ++p) {
    RegressionPopulation population{typed.columns[p], typed.traits[p], {}};
    for (size_t t = 0; t < typed.traits[p].size(); ++t) {
      std::vector<int> parameters;
      for (size_t c = 0; c < typed.columns[p].size(); ++c) {
        const MtMimEffectRef effect{static_cast<int>(p), static_cast<int>(t),
                                    static_cast<int>(c) - 1};
        const auto same = [&](const MtMimEffectRef& other) {
          return other.population == effect.population && other.trait == effect.trait &&
                 other.effect == effect.effect;
        };
        int parameter = -2;
        if (std::any_of(r.held.begin(), r.held.end(), same)) parameter = -1;
        for (size_t g = 0; g < r.ties.size(); ++g) {
          if (!std::any_of(r.ties[g].begin(), r.ties[g].end(), same)) continue;
          if (groupParameter[g] < 0) groupParameter[g] = next++;
          parameter = groupParameter[g];
        }
        parameters.push_back(parameter == -2 ? next++ : parameter);
      }
      population.parameterOf.push_back(parameters);
    }
    populations.push_back(population);
  }
  return populations;
}

// The sparse model (the tasks' model) of the QTL on the marker in every
// population.
std::unique_ptr<CMtMimSparseModel> TypedQtlModel(const TypedQtlData& typed) {
  const std::vector<int> counts(typed.data.popnum, 1);
  auto model = std::make_unique<CMtMimSparseModel>(counts.data(), &typed.data, "unused.txt");
  const int chromosome = 0;
  const double position = typed.data.mkpos[0][typed.marker];
  for (int p = 0; p < typed.data.popnum; ++p) model->SetQtlPositions(p, &chromosome, &position);
  return model;
}

// The fit under the restriction; the masks and ties are removed after it.
double RestrictedFit(CMtMimSparseModel& model, const Restriction& r) {
  for (const MtMimEffectRef& effect : r.held) {
    std::vector<int> mask(model.Pop(effect.population).included, 0);
    for (int a = 0; a < static_cast<int>(mask.size()); ++a)
      mask[a] = model.Pop(effect.population).mask[effect.trait][a] == 1.0 ? 1 : 0;
    mask[effect.effect] = 1;
    model.SetEffectMask(effect.population, effect.trait, mask);
  }
  model.SetEqualityConstraints(r.ties);
  const double logL = model.Fit(0, "");
  model.ClearEffectMasks();
  model.SetEqualityConstraints({});
  return logL;
}

// The effect tests hold one effect of one trait at 0, every other effect
// free. On a typed marker the likelihood then factors into the tested
// trait's own regression and the other traits' regression given it, so the
// LR of each test is the tested trait's single-trait LR; it is also the
// maximum of the restricted multivariate regression computed apart. A fit
// that updated each trait's effects from its own sums alone ended at each
// trait's least squares instead, an LR several times too large.
TEST(MtMimFitTest, EffectTestsOfCorrelatedTraitsOnATypedMarkerAreTheRestrictedMaximum) {
  for (TypedQtlData (*make)() : {IntercrossOfTwoTraits, TwoBackcrossPopulations}) {
    const TypedQtlData typed = make();
    SCOPED_TRACE(typed.data.crossname);
    const auto model = TypedQtlModel(typed);
    const double full = model->Fit(0, "");
    ASSERT_FALSE(model->FitFailed()) << model->FitMessage();
    const double referenceFull = MaximiseNormalRegression(ReferenceOf(typed, {})).logLikelihood;
    int tests = 0;
    ForEachEffectHeldAtZero(*model, nullptr, nullptr, [&](int p, int t, int e, double restricted) {
      SCOPED_TRACE(FormatText("population %d, trait %d, effect %d", p + 1, t + 1, e + 1));
      const double exact =
          2.0 * (referenceFull -
                 MaximiseNormalRegression(ReferenceOf(typed, {{{p, t, e}}, {}})).logLikelihood);
      EXPECT_NEAR(2.0 * (full - restricted), exact, 1e-4);
      EXPECT_NEAR(exact, SingleTraitRatio(typed.columns[p], typed.traits[p][t], {size_t(e) + 1}),
                  1e-6);
      ++tests;
    });
    EXPECT_EQ(tests, 4);
  }
}

// Fits that hold effects of two traits, or tie effects of two traits or of
// two populations (the genome-wide test), end at the restricted maximum of
// the multivariate regression computed apart: its likelihood and its
// effects (the EM stops on the likelihood's relative change, so they agree
// less closely than the LR).
TEST(MtMimFitTest, FitsHoldingOrTyingEffectsOfSeveralTraitsAreTheRestrictedMaximum) {
  const struct {
    const char* name;
    TypedQtlData (*make)();
    Restriction restriction;
  } cases[] = {
      {"F2, trait 1's additive and trait 2's dominance effect held",
       IntercrossOfTwoTraits,
       {{{0, 0, 0}, {0, 1, 1}}, {}}},
      {"F2, the traits' additive effects tied",
       IntercrossOfTwoTraits,
       {{}, {{{0, 0, 0}, {0, 1, 0}}}}},
      {"backcross, trait 1's effect tied across the populations",
       TwoBackcrossPopulations,
       {{}, {{{0, 0, 0}, {1, 0, 0}}}}},
      {"backcross, the same with trait 2's effect held in population 2",
       TwoBackcrossPopulations,
       {{{1, 1, 0}}, {{{0, 0, 0}, {1, 0, 0}}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TypedQtlData typed = c.make();
    const auto model = TypedQtlModel(typed);
    const double full = model->Fit(0, "");
    const double restricted = RestrictedFit(*model, c.restriction);
    const auto exactFull = MaximiseNormalRegression(ReferenceOf(typed, {}));
    const auto exact = MaximiseNormalRegression(ReferenceOf(typed, c.restriction));
    EXPECT_NEAR(2.0 * (full - restricted), 2.0 * (exactFull.logLikelihood - exact.logLikelihood),
                1e-4);
    for (int p = 0; p < model->m_popnum; ++p) {
      for (int t = 0; t < 2; ++t) {
        for (int e = 0; e < model->Pop(p).included; ++e) {
          EXPECT_NEAR(model->Pop(p).effect[t][e], exact.coefficients[p][t][e + 1], 1e-3)
              << p << t << e;
        }
      }
    }
  }
}

// The parameters of the one-QTL F2 model of two traits.
struct MixtureParameters {
  std::vector<double> mean;  // [trait]
  Matrix effect;             // [trait][additive, dominance]
  std::vector<double> var;   // V, 2 x 2 row-major
};

MixtureParameters ParametersOf(const CMtMimPopulation& pop) {
  return {pop.mean, pop.effect, pop.var};
}

// The log-likelihood of that model, computed here: each individual's QTL
// genotype probabilities (the model's "QQ") weigh the bivariate normal
// densities of its residuals about the means and its genotype's effects
// (additive codes -1, 0, 1; dominance -0.5, 0.5, -0.5).
double MixtureLogLikelihood(const CMtMimPopulation& pop, const MixtureParameters& q) {
  const double additive[3] = {-1.0, 0.0, 1.0};
  const double dominance[3] = {-0.5, 0.5, -0.5};
  const double det = q.var[0] * q.var[3] - q.var[1] * q.var[2];
  const double norm = 1.0 / (2.0 * std::acos(-1.0) * std::sqrt(det));
  double logL = 0.0;
  for (int i = 0; i < pop.m_indnum; ++i) {
    double density = 0.0;
    double total = 0.0;
    for (int g = 0; g < 3; ++g) {
      const double prior = pop.qq[static_cast<size_t>(i) * 3 + g];
      double e[2];
      for (int t = 0; t < 2; ++t) {
        e[t] = pop.traits[t][i] - q.mean[t] - q.effect[t][0] * additive[g] -
               q.effect[t][1] * dominance[g];
      }
      const double quadratic =
          (q.var[3] * e[0] * e[0] - 2.0 * q.var[1] * e[0] * e[1] + q.var[0] * e[1] * e[1]) / det;
      density += prior * norm * std::exp(-0.5 * quadratic);
      total += prior;
    }
    logL += std::log(density / total);
  }
  return logL;
}

// Between markers the fit is a mixture over the QTL genotypes. A held or
// tied fit ends where the mixture's log-likelihood, computed here, has no
// slope along any parameter the restriction leaves free: each free effect
// (a tied group moving as one), each mean and each entry of V. Along each
// such line the likelihood's own maximum lies no higher than a hair above
// the fit's (a Newton step from numerical derivatives). The fits: an effect
// test, a point of the graph task's profile (every effect of the QTL on
// trait 1 held) and the genome-wide test's tie.
TEST(MtMimFitTest, RestrictedFitsBetweenMarkersAreMaximaOfTheMixtureLikelihood) {
  const struct {
    const char* name;
    Restriction restriction;
    int profiledTrait;  // -1: none; else MaskQtlEffects holds the QTL's effects on it
  } cases[] = {
      {"trait 2's additive effect held", {{{0, 1, 0}}, {}}, -1},
      {"every effect of the QTL on trait 1 held", {{{0, 0, 0}, {0, 0, 1}}, {}}, 0},
      {"the traits' additive effects tied", {{}, {{{0, 0, 0}, {0, 1, 0}}}}, -1},
  };
  TwoTraitCross simulated(true);
  const MtMimTestData test = MakeMtMimData(simulated.fixture, {0, 1});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int counts[] = {1};
    CMtMimSparseModel model(counts, &test.data, "unused.txt");
    const int chromosome = 0;
    const double position = 30.0;
    model.SetQtlPositions(0, &chromosome, &position);
    model.Fit(0, "");
    double logL = 0.0;
    if (c.profiledTrait >= 0) {
      model.MaskQtlEffects(0, c.profiledTrait, 0);
      logL = model.Fit(0, "");
    } else {
      logL = RestrictedFit(model, c.restriction);
    }
    ASSERT_FALSE(model.FitFailed()) << model.FitMessage();
    const CMtMimPopulation& pop = model.Pop(0);
    const MixtureParameters fitted = ParametersOf(pop);
    EXPECT_NEAR(MixtureLogLikelihood(pop, fitted), logL, 1e-6);
    for (const MtMimEffectRef& held : c.restriction.held)
      EXPECT_EQ(fitted.effect[held.trait][held.effect], 0.0);

    // The free lines: each a change of the parameters.
    std::vector<std::pair<std::string, std::function<void(MixtureParameters&, double)>>> lines;
    for (int t = 0; t < 2; ++t) {
      lines.push_back(
          {FormatText("mean %d", t + 1), [t](MixtureParameters& q, double h) { q.mean[t] += h; }});
      for (int a = 0; a < 2; ++a) {
        const auto named = [&](const MtMimEffectRef& e) { return e.trait == t && e.effect == a; };
        const auto& r = c.restriction;
        const bool tied = !r.ties.empty() && std::any_of(r.ties[0].begin(), r.ties[0].end(), named);
        if (tied || std::any_of(r.held.begin(), r.held.end(), named)) continue;
        lines.push_back({FormatText("effect %d of trait %d", a + 1, t + 1),
                         [t, a](MixtureParameters& q, double h) { q.effect[t][a] += h; }});
      }
    }
    for (const auto& group : c.restriction.ties) {
      lines.push_back({"the tied effects", [group](MixtureParameters& q, double h) {
                         for (const MtMimEffectRef& e : group) q.effect[e.trait][e.effect] += h;
                       }});
    }
    lines.push_back({"V(1, 1)", [](MixtureParameters& q, double h) { q.var[0] += h; }});
    lines.push_back({"V(2, 2)", [](MixtureParameters& q, double h) { q.var[3] += h; }});
    lines.push_back({"V(1, 2)", [](MixtureParameters& q, double h) {
                       q.var[1] += h;
                       q.var[2] += h;
                     }});
    const double h = 1e-4;
    const double centre = MixtureLogLikelihood(pop, fitted);
    for (const auto& [name, move] : lines) {
      MixtureParameters up = fitted;
      MixtureParameters down = fitted;
      move(up, h);
      move(down, -h);
      const double above = MixtureLogLikelihood(pop, up);
      const double below = MixtureLogLikelihood(pop, down);
      const double slope = (above - below) / (2.0 * h);
      const double curvature = (above - 2.0 * centre + below) / (h * h);
      ASSERT_LT(curvature, 0.0) << name;
      EXPECT_LT(slope * slope / (-2.0 * curvature), 1e-5) << name << ": slope " << slope;
    }
  }
}

// Fits that hold or tie no effect, and fits of one trait, end where they
// always did, bit for bit: the whole models of two traits (an F2 with
// epistasis between a typed and an untyped QTL, dense; a backcross,
// sparse) and a one-trait model with an effect held (as the half-sib
// models fit). The values are those these fits gave before held effects
// took the residual covariance.
TEST(MtMimFitTest, WholeModelFitsKeepTheirEndPointBitForBit) {
  struct Expected {
    double logL;
    int iterations;
    std::vector<double> mean;
    Matrix effect;
    std::vector<double> var;
  };
  const auto check = [](const CMtMimModelBase& model, const Expected& expected) {
    const CMtMimPopulation& pop = model.Pop(0);
    EXPECT_EQ(model.logLkVal, expected.logL);
    EXPECT_EQ(model.m_iterations, expected.iterations);
    EXPECT_EQ(pop.mean, expected.mean);
    EXPECT_EQ(pop.effect, expected.effect);
    EXPECT_EQ(pop.var, expected.var);
  };
  {
    SCOPED_TRACE("F2, two traits, dense");
    TwoTraitCross simulated(true);
    MtMimTestData test = MakeMtMimData(simulated.fixture, {0, 1});
    const int counts[] = {2};
    CMtMimModel model(counts, &test.data, "unused.txt");
    const int chromosomes[] = {0, 0};
    const double positions[] = {20.0, 70.0};
    model.SetAllEpistasis(1);
    model.SetQtlPositions(0, chromosomes, positions);
    model.Fit(1, "");
    check(
        model,
        {-0x1.07c70cfe0b716p+8,
         15,
         {0x1.88922cf84fb8p-3, 0x1.432d20cb11782p+3},
         {{0x1.999bc973d7828p+0, -0x1.9d4cd1e9b33ep-4, 0x1.560dbe2950faep-1, -0x1.770482477dafp-7,
           -0x1.3b4ba8840c01ep-1, 0x1.79c16798566f3p-2, 0x1.8559e1cbc56a1p-3, 0x1.63f551a062394p-2},
          {-0x1.6f5123c8e876fp-3, -0x1.b57d4b3ad8827p-9, 0x1.ab5d00bc38719p-2,
           -0x1.3c8d0959561d4p-4, -0x1.c1350bd4b0628p-2, 0x1.a73597959a155p-3,
           -0x1.608a36c9f5a16p-5, 0x1.9e9aa4770aac9p-2}},
         {0x1.0dd4d320d8f2ep+0, 0x1.6459b4e5aca33p-1, 0x1.6459b4e5aca33p-1, 0x1.6c8e6ac1f74fap-1}});
  }
  {
    SCOPED_TRACE("backcross, two traits, sparse");
    TwoTraitCross simulated(false);
    MtMimTestData test = MakeMtMimData(simulated.fixture, {0, 1});
    const int counts[] = {2};
    CMtMimSparseModel model(counts, &test.data, "unused.txt");
    const int chromosomes[] = {0, 0};
    const double positions[] = {20.0, 50.0};
    model.SetQtlPositions(0, chromosomes, positions);
    model.Fit(1, "");
    check(model, {-0x1.f249bea743119p+7,
                  8,
                  {0x1.042ceb5dba9b5p-3, 0x1.432f9302bc7a3p+3},
                  {{0x1.97e7597552c1p+0, -0x1.a7ca33606d0ffp-2},
                   {-0x1.296256f444755p-7, -0x1.2f086b85e77b6p-2}},
                  {0x1.11bb0b5d4397cp+0, 0x1.4863c549fba75p-1, 0x1.4863c549fba75p-1,
                   0x1.2ca380b36261ap-1}});
  }
  {
    SCOPED_TRACE("backcross, one trait, an effect held");
    TwoTraitCross simulated(false);
    MtMimTestData test = MakeMtMimData(simulated.fixture, {0});
    const int counts[] = {2};
    CMtMimModel model(counts, &test.data, "unused.txt");
    const int chromosomes[] = {0, 0};
    const double positions[] = {30.0, 70.0};
    model.SetQtlPositions(0, chromosomes, positions);
    const int held[] = {0, 1};
    model.SetEffectMask(0, 0, held);
    model.Fit(0, "");
    check(model, {-0x1.67df7d1d38acfp+7,
                  9,
                  {0x1.c38b0af7e632ap-4},
                  {{0x1.6222e0021424bp+0, 0.0}},
                  {0x1.14d2514afcdf4p+0}});
  }
}

}  // namespace
