#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "analyses/multitrait_mim/mt_mim_model.h"
#include "analyses/multitrait_mim/mt_mim_sparse_model.h"
#include "foundation/user_error.h"
#include "foundation/whole_file.h"
#include "mt_mim_fixture.h"
#include "scratch_folder.h"

namespace {

// Solves the small system a x = b (Gaussian elimination with pivoting).
std::vector<double> Solve(std::vector<std::vector<double>> a, std::vector<double> b) {
  const size_t n = b.size();
  for (size_t k = 0; k < n; ++k) {
    size_t pivot = k;
    for (size_t i = k + 1; i < n; ++i) {
      if (std::fabs(a[i][k]) > std::fabs(a[pivot][k])) pivot = i;
    }
    std::swap(a[k], a[pivot]);
    std::swap(b[k], b[pivot]);
    for (size_t i = k + 1; i < n; ++i) {
      const double f = a[i][k] / a[k][k];
      for (size_t j = k; j < n; ++j) a[i][j] -= f * a[k][j];
      b[i] -= f * b[k];
    }
  }
  std::vector<double> x(n);
  for (size_t k = n; k-- > 0;) {
    double s = b[k];
    for (size_t j = k + 1; j < n; ++j) s -= a[k][j] * x[j];
    x[k] = s / a[k][k];
  }
  return x;
}

// Ordinary least squares of y on the columns (an intercept first).
std::vector<double> LeastSquares(const std::vector<std::vector<double>>& columns,
                                 const std::vector<double>& y) {
  const size_t p = columns.size();
  std::vector<std::vector<double>> xtx(p, std::vector<double>(p, 0.0));
  std::vector<double> xty(p, 0.0);
  for (size_t i = 0; i < y.size(); ++i) {
    for (size_t a = 0; a < p; ++a) {
      xty[a] += columns[a][i] * y[i];
      for (size_t b = 0; b < p; ++b) xtx[a][b] += columns[a][i] * columns[b][i];
    }
  }
  return Solve(xtx, xty);
}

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
