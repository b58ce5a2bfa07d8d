/*
 * Checks the Design III model, which fits two trait values per individual to one shared genotype
 * mixture, against numbers worked out independently. A simulated cross supplies marker genotypes,
 * each test draws its own two sets of trait values from them or from plain noise, and the fitted
 * likelihood is compared with a closed formula or with a separate EM. The model is set up before
 * it is fitted: positions first, then which effects are in, then the fit. The remaining tests
 * cover the numbering of QTL pairs and the sorting and moving of QTL in a model specification.
 */
#include "analyses/mim/mim_design3_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "analyses/mim/d3_qtl_model.h"
#include "analyses/mim/mim_parameters.h"
#include "ft_reference.h"
#include "mim_fixture.h"
#include "mixture_reference.h"

namespace {

// Design value of genotype codes 0, 1 and 2. Additive and dominance effects both use it; they
// differ only in their sign in the second population.
constexpr double kX[3] = {1.0, 0.0, -1.0};

// A simulated F2 of Design III individuals: its record (map, genotypes) and
// the codes drawn at the markers.
struct Design3Cross {
  // Drawing the codes comes before building the fixture, and the fixture before the source and
  // record, as each step works from the one before. The fixed seed makes the genotypes the same in
  // every run with the same arguments.
  SimulatedMimCross cross;
  MimFixture fixture;
  std::unique_ptr<CSourceData> source;
  CMimData record;

  explicit Design3Cross(int individuals = 200, double missingRate = 0.1, int markers = 6) {
    cross.intercross = true;
    cross.individuals = individuals;
    cross.markers = markers;
    cross.missingMarkerRate = missingRate;
    TestRandom random(777);
    cross.DrawGenotypes(random);
    fixture = cross.Fixture(std::vector<double>(individuals, 0.0), random);
    source = fixture.Build();
    BuildMimData(0, *source, record);
  }

  // The result holds the address of this object's record, so the cross must outlive the data and
  // whatever still reads the markers through it. The fixture's own trait is all zeros; the values
  // to fit come in here as b1 and b2.
  CD3Data Data(int qtl, const std::vector<double>& b1, const std::vector<double>& b2) const {
    CD3Data data;
    data.qtlnum = qtl;
    data.generation = 2;
    data.indnum = cross.individuals;
    data.markers = &record;
    data.b1values = b1;
    data.b2values = b2;
    return data;
  }
};

TEST(Design3ParametersTest, NumbersPairsAndParameters) {
  // QTL are numbered from 1 here and 0 means no QTL. With 3 QTL, indices 1 to 3 are the main
  // effects and 4 to 6 the pairs, so (2, 0) gives 2 and (2, 3) gives 6. A reversed pair or a QTL
  // above 3 gives 0, which is no parameter.
  EXPECT_EQ(QtlPairToParamIndex(1, 2, 3), 4);
  EXPECT_EQ(QtlPairToParamIndex(2, 3, 3), 6);
  EXPECT_EQ(QtlPairToParamIndex(2, 0, 3), 2);
  EXPECT_EQ(QtlPairToParamIndex(0, 0, 3), 0);
  EXPECT_EQ(QtlPairToParamIndex(3, 1, 3), 0);
  EXPECT_EQ(QtlPairToParamIndex(1, 4, 3), 0);
  for (int m : {2, 3, 5}) {
    // Every pair must survive the round trip: 1, 3 and 10 pairs for 2, 3 and 5 QTL. Pair numbers
    // and their QTL count from 0 but parameter indices use QTL from 1, hence the + 1.
    for (int k = 0; k < m * (m - 1) / 2; ++k) {
      int i = -1;
      int j = -1;
      PairNumberToQtls(k, m, i, j);
      EXPECT_EQ(QtlsToPairNumber(i, j, m), k);
      int first = 0;
      int second = 0;
      ParamIndexToQtlPair(QtlPairToParamIndex(i + 1, j + 1, m), m, &first, &second);
      EXPECT_EQ(first, i + 1);
      EXPECT_EQ(second, j + 1);
    }
  }
  // Three QTL have pairs 0 to 2, so number 3 must leave both outputs as they were. A reversed pair
  // gives 0, which is also a valid pair number, so callers have to pass the smaller QTL first.
  int i = 7;
  int j = 7;
  PairNumberToQtls(3, 3, i, j);
  EXPECT_EQ(i, 7);
  EXPECT_EQ(QtlsToPairNumber(2, 1, 3), 0);
}

TEST(Design3ModelTest, EpistasisWeightsDependOnTheGenerationAndTheAdjustment) {
  Design3Cross d3(10);
  const std::vector<double> values(10, 1.0);
  const struct {
    int generation, adjust;
    double w00, w01, w11;
  } cases[] = {{6, 0, 0.5, 0.0, 0.0},
               {9, 1, 0.5, 0.0, 0.0},
               {2, 0, 5.0 / 6, 1.0 / 3, -8.0 / 3},
               {2, 1, 5.0 / 6, 1.0 / 6, -2.0 / 3},
               {4, 1, 5.0 / 6, 1.0 / 6, -2.0 / 3}};
  // The adjustment halves the weight once for each QTL with code 1: 1/3 becomes 1/6 with one, and
  // -8/3 becomes -2/3 with two. Generation and adjustment are set before the model is constructed,
  // since the weights are read without a fit.
  for (const auto& c : cases) {
    CD3Data data = d3.Data(2, values, values);
    data.generation = c.generation;
    data.adjustw = c.adjust;
    CMimDesign3Model model(data);
    EXPECT_DOUBLE_EQ(model.EpistasisWeight(0, 0), c.w00) << c.generation;
    EXPECT_DOUBLE_EQ(model.EpistasisWeight(0, 1), c.w01) << c.generation;
    EXPECT_DOUBLE_EQ(model.EpistasisWeight(1, 1), c.w11) << c.generation;
    EXPECT_DOUBLE_EQ(model.EpistasisWeight(2, 0), model.EpistasisWeight(0, 2));
  }
}

TEST(Design3ModelTest, PositionsPenaltiesAndThePrecisionOfTheConfigurations) {
  Design3Cross d3(100, 0.3);
  std::vector<double> b1(100);
  std::vector<double> b2(100);
  TestRandom random(5);
  for (int i = 0; i < 100; ++i) {
    b1[i] = random.Normal();
    b2[i] = random.Normal();
  }
  CMimDesign3Model model(d3.Data(2, b1, b2));
  // Positions off the map are pulled back onto it: -3.0 to the start at 0.0, and 70.0 to 49.9.
  const int chromosomes[] = {0, 1};
  const double outside[] = {-3.0, 70.0};
  model.SetQtlPositions(chromosomes, outside);
  EXPECT_EQ(model.qtlpos[0], 0.0);
  EXPECT_DOUBLE_EQ(model.qtlpos[1], 49.9);

  const double positions[] = {15.0, 27.0};
  model.SetQtlPositions(chromosomes, positions);
  int iterations = 0;
  model.Fit(nullptr, iterations, 0, 1);
  EXPECT_EQ(model.paramnum, 4);
  // With 4 parameters and 100 individuals: 4 ln 100 = 18.42, 2 * 4 = 8, 2 * 4 ln ln 100 = 12.22,
  // then twice and three times the first, and last no penalty.
  const double expected[6] = {18.42, 8.0, 12.22, 36.84, 55.26, 0.0};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(model.penalty[k], expected[k], 0.005) << k;

  // A coarser precision keeps fewer configurations.
  int coarse = 0;
  int fine = 0;
  for (double precision : {1e-3, 1e-7}) {
    CD3Data data = d3.Data(2, b1, b2);
    data.precision = precision;
    CMimDesign3Model other(data);
    other.SetQtlPositions(chromosomes, positions);
    // The configurations are enumerated from the genotype probabilities, so these must be filled
    // first; Fit is not called here.
    other.FillQtlGenotypeProbabilities();
    other.EnumerateConfigurations();
    int total = 0;
    for (int i = 0; i < 100; ++i) total += other.ConfigurationCount(i);
    (precision > 1e-5 ? coarse : fine) = total;
  }
  EXPECT_LT(coarse, fine);
}

TEST(Design3FitTest, TheNullModelAndTheStopFlag) {
  Design3Cross d3(50);
  std::vector<double> b1(50);
  std::vector<double> b2(50);
  TestRandom random(8);
  for (int i = 0; i < 50; ++i) {
    b1[i] = 3.0 + random.Normal();
    b2[i] = -1.0 + 2.0 * random.Normal();
  }
  b2[7] = kMissingValue;  // not data: its density is left out
  CMimDesign3Model null(d3.Data(0, b1, b2));
  EXPECT_EQ(null.nullflag, 1);
  double m1 = 0, m2 = 0;
  // Individual 7 lacks only its second value, so the first population keeps 50 values and the
  // second 49. The variances divide by one less than the count, 49 and 48, unlike the EM reference
  // below, which divides by the count itself.
  for (int i = 0; i < 50; ++i) {
    m1 += b1[i] / 50;
    if (i != 7) m2 += b2[i] / 49;
  }
  double v1 = 0, v2 = 0;
  for (int i = 0; i < 50; ++i) {
    v1 += (b1[i] - m1) * (b1[i] - m1) / 49;
    if (i != 7) v2 += (b2[i] - m2) * (b2[i] - m2) / 48;
  }
  double expected = 0.0;
  for (int i = 0; i < 50; ++i) {
    expected +=
        std::log(kReferenceDensity / std::sqrt(v1)) - 0.5 * (b1[i] - m1) * (b1[i] - m1) / v1;
    if (i != 7) {
      expected +=
          std::log(kReferenceDensity / std::sqrt(v2)) - 0.5 * (b2[i] - m2) * (b2[i] - m2) / v2;
    }
  }
  // The null fit has nothing to iterate, so the caller's count must come back untouched; -5 is a
  // value no fit would produce.
  int iterations = -5;
  EXPECT_NEAR(null.Fit(nullptr, iterations, 0, 1), expected, 1e-9);
  EXPECT_EQ(iterations, -5);

  // A fit started with the stop flag set returns 0 at once with zero effects.
  CMimDesign3Model model(d3.Data(1, b1, b2));
  std::atomic<bool> stop{true};
  CD3ModelSpec spec;
  spec.chromosome[0] = 1;
  spec.position[0] = 22.0;
  spec.additive[0] = 1;
  spec.dominance[0] = 1;
  // Nonzero starting effects make the zeros expected below meaningful: they show that the stopped
  // fit cleared the effects.
  const double values[] = {0.7};
  model.SetEffects(values, values, values, values);
  // The one-QTL model sits in slot 1, matching the QTL count passed below; slot 0 is not needed
  // and stays null.
  CMimDesign3Model* models[] = {nullptr, &model};
  EXPECT_EQ(FitDesign3Spec(&stop, 1, models, spec, iterations, 0), 0.0);
  EXPECT_EQ(model.fitstatus, kMimFitStopped);
  EXPECT_EQ(iterations, -5);
  EXPECT_EQ(model.additive[0], 0.0);
  EXPECT_EQ(model.dominance[0], 0.0);
  // The same specification now runs to convergence. A negative log-likelihood tells this result
  // from the 0.0 of a stopped fit.
  stop = false;
  EXPECT_LT(FitDesign3Spec(&stop, 1, models, spec, iterations, 0), 0.0);
  EXPECT_EQ(model.fitstatus, kMimFitConverged);
  EXPECT_GT(iterations, 0);
  EXPECT_EQ(model.qtlchrom[0], 1);
}

// The bivariate mixture maximised by the test's own EM: the M-step solves
// (effects, mu1, mu2) jointly by weighted least squares over both
// populations, then the two variances.
struct BivariateReference {
  std::vector<double> y1, y2;
  // Per individual: (prior, c1 row); c2 = sign * c1.
  std::vector<std::vector<ReferenceConfiguration>> configs;
  // One entry per effect, in the order of the configuration rows: 1 if it acts alike in both
  // populations, -1 if it is reversed in the second.
  std::vector<double> sign;

  double LogLikelihood(const std::vector<double>& beta, double mu1, double mu2, double s1,
                       double s2) const {
    double sum = 0.0;
    for (size_t i = 0; i < y1.size(); ++i) {
      double li = 0.0;
      // Both values of an individual come from the same configuration, so their densities are
      // multiplied inside the sum over configurations. A missing value contributes a factor of 1,
      // which leaves the other value to count alone.
      for (const auto& c : configs[i]) {
        double g1 = 0, g2 = 0;
        for (size_t k = 0; k < beta.size(); ++k) {
          g1 += c.x[k] * beta[k];
          g2 += sign[k] * c.x[k] * beta[k];
        }
        double f = c.prior;
        if (IsPresentTraitValue(y1[i]))
          f *= kReferenceDensity / s1 * std::exp(-0.5 * std::pow((y1[i] - mu1 - g1) / s1, 2));
        if (IsPresentTraitValue(y2[i]))
          f *= kReferenceDensity / s2 * std::exp(-0.5 * std::pow((y2[i] - mu2 - g2) / s2, 2));
        li += f;
      }
      sum += std::log(li);
    }
    return sum;
  }

  double Maximise(int p) const {
    std::vector<double> beta(p, 0.0);
    double mu1 = 0, mu2 = 0, s1 = 1, s2 = 1;
    // Low enough that the first pass cannot meet the stopping rule.
    double previous = -1e300;
    double loglik = 0.0;
    for (int iteration = 0; iteration < 100000; ++iteration) {
      loglik = LogLikelihood(beta, mu1, mu2, s1, s2);
      if (std::fabs(loglik - previous) < 1e-11) break;
      previous = loglik;
      // Posterior weights.
      std::vector<std::vector<double>> w(y1.size());
      for (size_t i = 0; i < y1.size(); ++i) {
        double total = 0;
        for (const auto& c : configs[i]) {
          double g1 = 0, g2 = 0;
          for (int k = 0; k < p; ++k) {
            g1 += c.x[k] * beta[k];
            g2 += sign[k] * c.x[k] * beta[k];
          }
          // The constant and 1/s factors of the density are left out: they are equal for all
          // configurations of an individual and cancel when the weights are divided by their
          // total.
          double f = c.prior;
          if (IsPresentTraitValue(y1[i]))
            f *= std::exp(-0.5 * std::pow((y1[i] - mu1 - g1) / s1, 2));
          if (IsPresentTraitValue(y2[i]))
            f *= std::exp(-0.5 * std::pow((y2[i] - mu2 - g2) / s2, 2));
          w[i].push_back(f);
          total += f;
        }
        for (double& v : w[i]) v /= total;
      }
      // Weighted least squares in (beta, mu1, mu2) over both populations.
      const int q = p + 2;
      std::vector<double> a(q * q, 0.0), b(q, 0.0);
      for (size_t i = 0; i < y1.size(); ++i) {
        for (size_t k = 0; k < configs[i].size(); ++k) {
          for (int pop = 0; pop < 2; ++pop) {
            const double y = pop == 0 ? y1[i] : y2[i];
            if (!IsPresentTraitValue(y)) continue;
            // The variances of the previous pass weight the two populations here and are updated
            // only after the means. Each half-step still cannot lower the likelihood, so the
            // iteration climbs.
            const double precision = 1.0 / std::pow(pop == 0 ? s1 : s2, 2);
            std::vector<double> z(q, 0.0);
            for (int e = 0; e < p; ++e) z[e] = (pop == 0 ? 1.0 : sign[e]) * configs[i][k].x[e];
            // Each population has its own mean column: with 5 effects, column 5 for the first and
            // column 6 for the second.
            z[p + pop] = 1.0;
            for (int r = 0; r < q; ++r) {
              b[r] += w[i][k] * precision * z[r] * y;
              for (int c = 0; c < q; ++c) a[r * q + c] += w[i][k] * precision * z[r] * z[c];
            }
          }
        }
      }
      const std::vector<double> solution = SolveLinearSystem(a, b);
      for (int e = 0; e < p; ++e) beta[e] = solution[e];
      mu1 = solution[p];
      mu2 = solution[p + 1];
      double ss1 = 0, ss2 = 0;
      int n1 = 0, n2 = 0;
      for (size_t i = 0; i < y1.size(); ++i) {
        n1 += IsPresentTraitValue(y1[i]);
        n2 += IsPresentTraitValue(y2[i]);
        for (size_t k = 0; k < configs[i].size(); ++k) {
          double g1 = 0, g2 = 0;
          for (int e = 0; e < p; ++e) {
            g1 += configs[i][k].x[e] * beta[e];
            g2 += sign[e] * configs[i][k].x[e] * beta[e];
          }
          if (IsPresentTraitValue(y1[i])) ss1 += w[i][k] * std::pow(y1[i] - mu1 - g1, 2);
          if (IsPresentTraitValue(y2[i])) ss2 += w[i][k] * std::pow(y2[i] - mu2 - g2, 2);
        }
      }
      // An individual's weights sum to 1, so the number of values present is the right divisor for
      // the maximum likelihood variance.
      s1 = std::sqrt(ss1 / n1);
      s2 = std::sqrt(ss2 / n2);
    }
    return loglik;
  }
};

TEST(Design3FitTest, FitsSimulatedPopulationsToTheMaximumOfTheBivariateLikelihood) {
  Design3Cross d3(200, 0.1);
  const auto& codes = d3.cross.codes;
  // This model only supplies the epistasis weights for the simulation, so it needs no trait
  // values.
  CD3Data probe = d3.Data(2, {}, {});
  const CMimDesign3Model weights(probe);
  // QTL on chromosome 0 marker 2 and chromosome 1 marker 3: additive 0.8
  // and 0.5, dominance 0.4 on the first, AA+DD 0.6 on the pair.
  std::vector<double> b1(200), b2(200);
  TestRandom random(4242);
  for (int i = 0; i < 200; ++i) {
    const int g = codes[0][2][i];
    const int h = codes[1][3][i];
    const double w = weights.EpistasisWeight(g, h);
    // With both codes 0 the weight is 5/6, so the means are 10 + 0.8 + 0.5 + 0.4 + 0.5 = 12.2 here
    // and 12 + 0.8 + 0.5 - 0.4 + 0.5 = 13.4 in the second population. The reversed sign is what
    // lets the fit separate dominance from the additive effect.
    b1[i] = 10.0 + 0.8 * kX[g] + 0.5 * kX[h] + 0.4 * kX[g] + 0.6 * w + random.Normal();
    b2[i] = 12.0 + 0.8 * kX[g] + 0.5 * kX[h] - 0.4 * kX[g] + 0.6 * w + 0.7 * random.Normal();
  }
  // Different individuals lose a value, so each still enters the likelihood through its other one.
  b1[3] = kMissingValue;
  b2[11] = kMissingValue;
  CMimDesign3Model model(d3.Data(2, b1, b2));
  model.SetAllEffects(0.0);
  const int chromosomes[] = {0, 1};
  const double positions[] = {24.0, 33.0};
  const int mains[] = {1, 1};
  const int aadd[] = {1};
  const int adda[] = {0};
  model.SetQtlPositions(chromosomes, positions);
  model.SetMainEffects(mains, mains);
  model.SetEpistasis(aadd, adda);
  int iterations = 0;
  const double loglik = model.Fit(nullptr, iterations, 1, 1);
  ASSERT_EQ(model.fitstatus, kMimFitConverged);
  ASSERT_EQ(model.paramnum, 5);

  BivariateReference reference;
  reference.y1 = b1;
  reference.y2 = b2;
  // Additive effects of both QTL, their dominance effects, then AA+DD; the rows built below must
  // keep this order.
  reference.sign = {1, 1, -1, -1, 1};
  std::vector<std::array<double, 3>> p0, p1;
  for (int i = 0; i < 200; ++i) {
    std::vector<std::string> t0, t1;
    for (const auto& marker : d3.fixture.genotypes[0]) t0.push_back(marker[i]);
    for (const auto& marker : d3.fixture.genotypes[1]) t1.push_back(marker[i]);
    p0.push_back(EnumeratedF2Probabilities(d3.fixture.positions[0], t0, 24.0));
    p1.push_back(EnumeratedF2Probabilities(d3.fixture.positions[1], t1, 33.0));
  }
  reference.configs.resize(200);
  for (int i = 0; i < 200; ++i) {
    double total = 0.0;
    for (int g = 0; g < 3; ++g) {
      for (int h = 0; h < 3; ++h) {
        // The QTL lie on different chromosomes, so their genotype probabilities multiply.
        const double prior = p0[i][g] * p1[i][h];
        if (prior <= 1e-6) continue;
        const double w = model.EpistasisWeight(g, h);
        reference.configs[i].push_back({prior, {kX[g], kX[h], kX[g], kX[h], w}});
        total += prior;
      }
    }
    // Rescaling makes the priors sum to 1 again after the rare configurations were dropped;
    // otherwise the reference likelihood would come out slightly too low.
    for (auto& c : reference.configs[i]) c.prior /= total;
  }
  // The likelihood must agree closely because both sides fit the same data. The effects are
  // compared with the simulated values, so they get a margin for sampling error.
  EXPECT_NEAR(loglik, reference.Maximise(5), 1e-4);
  EXPECT_NEAR(model.additive[0], 0.8, 0.3);
  EXPECT_NEAR(model.dominance[0], 0.4, 0.3);
  // The genetic variance of each effect in the full fit's results.
  ASSERT_EQ(model.v1.size(), 25u);
  EXPECT_GT(model.v1[0], 0.0);
  // The 25 values form a 5 by 5 matrix over the effects, and entries 1 and 5 mirror each other
  // across its diagonal.
  EXPECT_NEAR(model.v1[1], model.v1[5], 1e-15);
}

TEST(Design3SpecTest, SortMoveRangeAndMarkerWindow) {
  MimFixture fixture;
  // Chromosome 3 begins at 3.3 cM.
  fixture.positions = {{0.0, 10.0, 20.0, 30.0}, {0.0, 25.0, 50.0}, {3.3, 43.3}};
  fixture.genotypes.assign(3, std::vector<std::vector<std::string>>(4, {"AA"}));
  fixture.traits = {{1.0}};
  const auto source = fixture.Build();

  CD3ModelSpec spec;
  const int chromosomes[] = {2, 1, 1};
  const double positions[] = {13.3, 40.0, 20.0};
  for (int q = 0; q < 3; ++q) {
    spec.chromosome[q] = chromosomes[q];
    spec.position[q] = positions[q];
    spec.additive[q] = q == 0 ? 1 : 0;  // main-effect flags stay in place
  }
  spec.aadd[QtlsToPairNumber(0, 1, 3)] = 1;
  spec.adda[QtlsToPairNumber(1, 2, 3)] = 1;
  // Goes in as the old index of the QTL to follow and comes out as its new one: QTL 0, on the
  // later chromosome, ends up last.
  int tracked = 0;
  SortD3QtlModel(3, spec, tracked);
  EXPECT_EQ(spec.chromosome[0], 1);
  EXPECT_EQ(spec.position[0], 20.0);
  EXPECT_EQ(spec.position[1], 40.0);
  EXPECT_EQ(spec.chromosome[2], 2);
  EXPECT_EQ(tracked, 2);
  EXPECT_EQ(spec.additive[0], 1);
  // Old (0, 1) is new (2, 1) -> (1, 2); old (1, 2) is new (1, 0) -> (0, 1).
  EXPECT_EQ(spec.aadd[QtlsToPairNumber(1, 2, 3)], 1);
  EXPECT_EQ(spec.aadd[QtlsToPairNumber(0, 1, 3)], 0);
  EXPECT_EQ(spec.adda[QtlsToPairNumber(0, 1, 3)], 1);
  EXPECT_EQ(spec.adda[QtlsToPairNumber(1, 2, 3)], 0);

  // The function returns 1 when another QTL follows on the same chromosome, and next is then 1 cM
  // past it: 41.0 for the one at 40. The two QTL that are last on their chromosomes give 0.
  double left = -1, right = -1, next = -1;
  // QTL 2 alone on chromosome 3: from its first marker to 0.5 cM before its
  // last.
  EXPECT_EQ(D3QtlMoveRange(left, right, next, 3, 2, *source, spec), 0);
  EXPECT_EQ(left, 3.3);
  EXPECT_EQ(right, 42.8);
  // QTL 0 at 20 on chromosome 1 with QTL 1 at 40 after it: up to 25.
  EXPECT_EQ(D3QtlMoveRange(left, right, next, 3, 0, *source, spec), 1);
  EXPECT_EQ(right, 25.0);
  EXPECT_EQ(next, 41.0);
  // QTL 1 at 40 with QTL 0 at 20 before it: from 25.
  EXPECT_EQ(D3QtlMoveRange(left, right, next, 3, 1, *source, spec), 0);
  EXPECT_EQ(left, 25.0);

  EXPECT_EQ(MarkerWithinWindow(0, 15.0, 5.0, *source), 0);  // 10 and 20 lie at x -+ d
  EXPECT_EQ(MarkerWithinWindow(0, 15.0, 5.01, *source), 1);
  // A chromosome that does not exist has no markers, however wide the window.
  EXPECT_EQ(MarkerWithinWindow(7, 15.0, 50.0, *source), 0);
}

}  // namespace
