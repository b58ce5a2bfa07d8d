// The mixture fits of the multi-trait scan against an independent EM fit of
// the same multivariate normal mixture, the covariance determinant and
// inverse, and the failure rules of the hypothesis tests.

#include "engine/modules/jointscan_fits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/core/offset_vector.h"
#include "engine/core/params.h"
#include "engine/modules/jointscan_design.h"
#include "engine/modules/jointscan_workspace.h"
#include "engine_test_support.h"
#include "mixture_reference.h"

namespace engine::testing {
namespace {

// Simulated crosses: true QTL classes, informative but uncertain priors, a
// 0/1 covariate in the background, and traits with correlated noise.
struct TraitSpec {
  double mean;
  double covariate;
  double additive;
  double dominance;
};

struct Simulation {
  int cross_class = 3;
  int n = 200;
  std::vector<TraitSpec> traits;
  double correlation = 0.6;
  unsigned seed = 17;
  bool heterozygotes_possible = true;  // false: no individual can be Qq (class 3)
  bool typed = false;                  // true: each individual's class is known
};

MixtureData simulate(const Simulation& s) {
  std::mt19937 random(s.seed);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  std::normal_distribution<double> normal(0.0, 1.0);
  MixtureData data;
  data.n = s.n;
  data.t = static_cast<int>(s.traits.size());
  data.y.assign(s.traits.size(), std::vector<double>(static_cast<std::size_t>(s.n)));
  const bool f2 = s.cross_class == 3;
  data.class_effects = f2 ? std::vector<std::vector<double>>{{2, 0}, {1, 1}, {0, 0}}
                          : std::vector<std::vector<double>>{{1}, {0}};
  for (int i = 0; i < s.n; ++i) {
    const double u = uniform(random);
    int truth;
    if (f2 && s.heterozygotes_possible) {
      truth = u < 0.25 ? 0 : (u < 0.75 ? 1 : 2);
    } else {
      truth = u < 0.5 ? 0 : (f2 ? 2 : 1);
    }
    const double drawn = 0.5 + 0.45 * uniform(random);
    const double confidence = s.typed ? 1.0 : drawn;
    std::vector<double> priors(data.class_effects.size(), 0.0);
    if (f2 && s.heterozygotes_possible) {
      for (double& p : priors) p = (1.0 - confidence) / 2.0;
    } else if (f2) {
      priors[0] = priors[2] = 1.0 - confidence;
    } else {
      for (double& p : priors) p = 1.0 - confidence;
    }
    priors[static_cast<std::size_t>(truth)] = confidence;
    data.priors.push_back(priors);
    const double covariate = i % 3 == 0 ? 1.0 : 0.0;
    data.covariates.push_back({1.0, covariate});
    const double z1 = normal(random);
    const double z2 = normal(random);
    const std::vector<double>& effects = data.class_effects[static_cast<std::size_t>(truth)];
    for (std::size_t k = 0; k < s.traits.size(); ++k) {
      const TraitSpec& spec = s.traits[k];
      const double noise =
          k == 0 ? z1 : s.correlation * z1 + std::sqrt(1 - s.correlation * s.correlation) * z2;
      double value = spec.mean + spec.covariate * covariate + spec.additive * effects[0] + noise;
      if (f2) value += spec.dominance * effects[1];
      data.y[k][static_cast<std::size_t>(i)] = value;
    }
  }
  return data;
}

class JointFitTest : public EngineTest {
 protected:
  void TearDown() override {
    free_jointscan_workspace(w_);
    EngineTest::TearDown();
  }

  // Loads the data into a fresh workspace and fits the background.
  jointscan_workspace& load(const MixtureData& data, int cross_class) {
    P_.Verbosity = 0;
    P_.Model = 3;
    const int q = static_cast<int>(data.covariates[0].size());
    w_ = alloc_jointscan_workspace(data.n, q, data.t, cross_class);
    linpakws_node& fit = *w_->fit;
    fit.n = data.n;
    w_->base_columns = q;
    for (int i = 1; i <= data.n; ++i) {
      const auto row = static_cast<std::size_t>(i - 1);
      for (int c = 1; c <= q; ++c)
        fit.Xcopy[c][i] = data.covariates[row][static_cast<std::size_t>(c - 1)];
      for (int k = 1; k <= data.t; ++k) fit.y[k][i] = data.y[static_cast<std::size_t>(k - 1)][row];
      const std::vector<double>& priors = data.priors[row];
      // The scan's priors: P(shifted homozygote) and P(Qq) (for two classes:
      // the other class's probability, as in a backcross).
      fit.C[i] = priors[0];
      fit.D[i] = cross_class == 3 ? priors[1] : (cross_class == 5 ? 0.0 : priors[1]);
    }
    const double det = fit_joint_background(*w_, &P_, nullptr, nullptr, nullptr);
    set_null_likelihoods(*w_, det);
    return *w_;
  }

  double entry(int row, int e) const { return w_->fit->results[row][e]; }

  params P_;
  jointscan_workspace* w_ = nullptr;
};

const std::vector<TraitSpec> kTwoTraits = {{10.0, 0.8, 0.6, 0.4}, {5.0, -0.5, -0.45, 0.0}};

TEST_F(JointFitTest, JointRatioOfFullModelMatchesIndependentMixtureFit) {
  Simulation s;
  s.traits = kTwoTraits;
  const MixtureData data = simulate(s);
  load(data, 3);
  test_joint_hypothesis(*w_, 30, &P_);
  const MixtureFitResult reference = fit_mixture_reference(data);
  EXPECT_GT(reference.ratio(), 20.0);
  EXPECT_NEAR(entry(0, 8), reference.ratio(), 1e-4);
  for (int k = 1; k <= 2; ++k) {
    const auto& effects = reference.effects[static_cast<std::size_t>(k - 1)];
    EXPECT_NEAR(entry(k, 5), effects[0], 1e-4) << "trait " << k;
    EXPECT_NEAR(entry(k, 7), effects[1], 1e-4) << "trait " << k;
  }
}

// Two-class crosses fit the additive model by exact EM steps as well; the
// additive effect is reported negated for a backcross to P2 (its first class
// is qq) and halved for recombinant inbred lines.
TEST_F(JointFitTest, JointRatioOfAdditiveModelMatchesIndependentFitInTwoClassCrosses) {
  struct Case {
    int cross_class;
    double reported_factor;
  };
  for (const Case c : {Case{1, 1.0}, Case{2, -1.0}, Case{5, 0.5}}) {
    SCOPED_TRACE(c.cross_class);
    Simulation s;
    s.cross_class = c.cross_class;
    s.traits = kTwoTraits;
    s.seed = 5;
    const MixtureData data = simulate(s);
    load(data, c.cross_class);
    test_joint_hypothesis(*w_, 10, &P_);
    const MixtureFitResult reference = fit_mixture_reference(data);
    EXPECT_NEAR(entry(0, 8), reference.ratio(), 1e-4);
    for (int k = 1; k <= 2; ++k) {
      EXPECT_NEAR(entry(k, 4),
                  c.reported_factor * reference.effects[static_cast<std::size_t>(k - 1)][0], 1e-4);
    }
    free_jointscan_workspace(w_);
    w_ = nullptr;
  }
}

// The residual covariance of the least-squares fits of every trait on the
// columns of the design (rows of individuals).
std::vector<std::vector<double>> least_squares_covariance(
    const std::vector<std::vector<double>>& design, const std::vector<std::vector<double>>& y) {
  const std::size_t n = design.size();
  const std::size_t p = design[0].size();
  std::vector<std::vector<double>> normal(p, std::vector<double>(p, 0.0));
  for (const auto& row : design) {
    for (std::size_t r = 0; r < p; ++r) {
      for (std::size_t c = 0; c < p; ++c) normal[r][c] += row[r] * row[c];
    }
  }
  std::vector<std::vector<double>> inverse;
  dense_det_inverse(normal, inverse);
  std::vector<std::vector<double>> residuals;
  for (const auto& values : y) {
    std::vector<double> xy(p, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t r = 0; r < p; ++r) xy[r] += design[i][r] * values[i];
    }
    std::vector<double> residual(values);
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t r = 0; r < p; ++r) {
        for (std::size_t c = 0; c < p; ++c) residual[i] -= design[i][r] * inverse[r][c] * xy[c];
      }
    }
    residuals.push_back(residual);
  }
  std::vector<std::vector<double>> covariance(y.size(), std::vector<double>(y.size(), 0.0));
  for (std::size_t k = 0; k < y.size(); ++k) {
    for (std::size_t l = 0; l < y.size(); ++l) {
      for (std::size_t i = 0; i < n; ++i) covariance[k][l] += residuals[k][i] * residuals[l][i];
      covariance[k][l] /= static_cast<double>(n);
    }
  }
  return covariance;
}

// With every QTL genotype known, the additive-only model of an F2 (QQ 2a,
// Qq a, qq 0 for each trait) is the multivariate regression on the QTL-allele
// count: the joint ratio is n ln(det S0 / det S1) of the least-squares
// residual covariances without and with the count, each trait's ratio
// n ln(S0 / S1) of its own, and a is each trait's coefficient of the count.
TEST_F(JointFitTest, AdditiveOnlyFitOfATypedF2IsTheRegressionOnTheAlleleCount) {
  Simulation s;
  s.traits = kTwoTraits;
  s.typed = true;
  const MixtureData data = simulate(s);
  load(data, 3);
  test_joint_hypothesis(*w_, 10, &P_);
  std::vector<std::vector<double>> with_count = data.covariates;
  for (int i = 0; i < data.n; ++i) {
    const auto& priors = data.priors[static_cast<std::size_t>(i)];
    with_count[static_cast<std::size_t>(i)].push_back(2.0 * priors[0] + priors[1]);
  }
  std::vector<std::vector<double>> inverse;
  const auto s0 = least_squares_covariance(data.covariates, data.y);
  const auto s1 = least_squares_covariance(with_count, data.y);
  const double n = data.n;
  const double joint =
      n * std::log(dense_det_inverse(s0, inverse) / dense_det_inverse(s1, inverse));
  EXPECT_GT(joint, 20.0);
  EXPECT_NEAR(entry(0, 8), joint, 1e-4);
  for (int k = 1; k <= 2; ++k) {
    const std::size_t t = static_cast<std::size_t>(k - 1);
    EXPECT_NEAR(entry(k, 8), n * std::log(s0[t][t] / s1[t][t]), 1e-4) << "trait " << k;
    // The coefficient of the count: its residual covariance with the trait
    // over its own residual variance, both after the covariates.
    std::vector<std::vector<double>> count_and_trait = {{}, data.y[t]};
    for (const auto& row : with_count) count_and_trait[0].push_back(row.back());
    const auto c = least_squares_covariance(data.covariates, count_and_trait);
    EXPECT_NEAR(entry(k, 4), c[0][1] / c[0][0], 1e-4) << "trait " << k;
  }
}

// With uncertain QTL genotypes the additive-only fit is the maximum of its
// mixture likelihood (the independent EM of the tests), and the nested
// hypotheses of the joint model keep their order: H0:H1, H0:H2 and H1:H3 not
// below 0, H0:H1 not above H0:H3. (A trait's own row is its likelihood at
// the joint fit, which maximises no trait alone: it need not be ordered.)
TEST_F(JointFitTest, AdditiveOnlyFitOfAnF2IsItsMaximumAndNestedBelowTheFullFit) {
  for (const unsigned seed : {17u, 4u, 9u}) {
    SCOPED_TRACE(seed);
    Simulation s;
    s.traits = kTwoTraits;
    s.seed = seed;
    const MixtureData data = simulate(s);
    load(data, 3);
    test_joint_hypothesis(*w_, 31, &P_);
    const double h0_h1 = entry(0, 2);
    const double h0_h3 = entry(0, 8);
    const double h1_h3 = entry(0, 9);
    const double additive[] = {entry(1, 4), entry(2, 4)};
    test_joint_hypothesis(*w_, 32, &P_);
    EXPECT_GE(h0_h1, 0.0);
    EXPECT_GE(entry(0, 1), 0.0);  // H0:H2
    EXPECT_GE(h1_h3, 0.0);
    EXPECT_LE(h0_h1, h0_h3);
    EXPECT_NEAR(h1_h3, h0_h3 - h0_h1, 1e-6);
    MixtureData additive_only = data;
    additive_only.class_effects = {{2}, {1}, {0}};
    const MixtureFitResult reference = fit_mixture_reference(additive_only);
    EXPECT_NEAR(h0_h1, reference.ratio(), 1e-4);
    for (std::size_t k = 0; k < 2; ++k) EXPECT_NEAR(additive[k], reference.effects[k][0], 1e-4);
    free_jointscan_workspace(w_);
    w_ = nullptr;
  }
}

// The common-effect fit (one a, for an F2 also one d, for all traits) ends at
// the maximum of its likelihood: the independent likelihood of the mixture
// at its result (the likelihood the fit reports) is not exceeded when the
// common effects or an entry of the covariance move a little either way.
// Each trait's row holds the trait's own mixture likelihood at the same
// effects and its variance. The model lies inside that of the traits' own
// effects, so the G x E statistic is not below 0: with effects of opposite
// signs and with alike ones, in every class of cross (the additive effect
// reported negated for a backcross to P2, halved for recombinant inbreds).
TEST_F(JointFitTest, CommonEffectFitIsTheMaximumOfItsLikelihoodAndNestedInTheTraitsOwn) {
  struct Case {
    int cross_class;
    std::vector<TraitSpec> traits;
    unsigned seed;
    double reported_factor;
  };
  const std::vector<TraitSpec> alike = {{10.0, 0.8, 0.5, 0.2}, {5.0, -0.5, 0.4, 0.25}};
  for (const Case& c :
       {Case{1, kTwoTraits, 17, 1.0}, Case{1, alike, 3, 1.0}, Case{2, kTwoTraits, 5, -1.0},
        Case{5, kTwoTraits, 5, 0.5}, Case{3, kTwoTraits, 17, 1.0}, Case{3, alike, 3, 1.0}}) {
    SCOPED_TRACE(c.cross_class);
    SCOPED_TRACE(c.seed);
    Simulation s;
    s.cross_class = c.cross_class;
    s.traits = c.traits;
    s.seed = c.seed;
    const MixtureData data = simulate(s);
    const bool f2 = c.cross_class == 3;
    const linpakws_node& fit = *load(data, c.cross_class).fit;
    test_joint_hypothesis(*w_, f2 ? 34 : 14, &P_);
    EXPECT_GE(entry(0, 9), 0.0);

    std::vector<std::vector<double>> residuals(2);
    std::vector<std::vector<double>> covariance(2, std::vector<double>(2));
    for (int k = 1; k <= 2; ++k) {
      const auto r = static_cast<std::size_t>(k - 1);
      residuals[r].assign(fit.B[k] + 1, fit.B[k] + 1 + data.n);
      for (int l = 1; l <= 2; ++l)
        covariance[r][static_cast<std::size_t>(l - 1)] = fit.covariance[k][l];
    }
    std::vector<double> common = {entry(0, 5) / c.reported_factor};
    if (f2) common.push_back(entry(0, 7));
    const auto likelihood = [&] {
      return mixture_log_likelihood(data, residuals, {common, common}, covariance);
    };
    const double at_fit = likelihood();
    EXPECT_NEAR(entry(0, 2), at_fit, 1e-6);
    for (std::size_t k = 0; k < 2; ++k) {
      EXPECT_NEAR(entry(static_cast<int>(k) + 1, 2),
                  mixture_log_likelihood(data, {residuals[k]}, {common}, {{covariance[k][k]}}),
                  1e-6);
    }
    std::vector<std::vector<double*>> parameters = {{&common[0]},
                                                    {&covariance[0][0]},
                                                    {&covariance[1][1]},
                                                    {&covariance[0][1], &covariance[1][0]}};
    if (f2) parameters.push_back({&common[1]});
    for (const std::vector<double*>& parameter : parameters) {
      for (const double step : {-0.01, 0.01}) {
        for (double* value : parameter) *value += step;
        EXPECT_LE(likelihood(), at_fit)
            << "parameter " << (&parameter - parameters.data()) << " moved by " << step;
        for (double* value : parameter) *value -= step;
      }
    }
    free_jointscan_workspace(w_);
    w_ = nullptr;
  }
}

// With one trait the covariance is 1 x 1: the joint row and the trait's row
// get the same statistic, the single-trait mixture's likelihood ratio.
TEST_F(JointFitTest, OneTraitJointRowEqualsTraitRowAndSingleTraitFit) {
  for (const int cross_class : {1, 3}) {
    SCOPED_TRACE(cross_class);
    Simulation s;
    s.cross_class = cross_class;
    s.traits = {kTwoTraits[0]};
    const MixtureData data = simulate(s);
    load(data, cross_class);
    const int hypothesis = cross_class == 3 ? 30 : 10;
    test_joint_hypothesis(*w_, hypothesis, &P_);
    EXPECT_NEAR(entry(0, 8), entry(1, 8), 1e-6);
    EXPECT_NEAR(entry(0, 8), fit_mixture_reference(data).ratio(), 1e-4);
    free_jointscan_workspace(w_);
    w_ = nullptr;
  }
}

// An F2 in which no individual can be heterozygous: every fit that estimates
// a dominance effect fails (no weight on Qq), the additive fit does not.
TEST_F(JointFitTest, FailedFullFitKeepsTheRatioOfTheAdditiveFit) {
  Simulation s;
  s.traits = kTwoTraits;
  s.heterozygotes_possible = false;
  const MixtureData data = simulate(s);
  load(data, 3);
  test_joint_hypothesis(*w_, 31, &P_);
  // The additive fit with shift 2a on QQ alone is the two-class mixture.
  MixtureData two_class = data;
  two_class.class_effects = {{1}, {0}};
  for (auto& priors : two_class.priors) priors = {priors[0], priors[2]};
  const MixtureFitResult reference = fit_mixture_reference(two_class);
  for (int row = 0; row <= 2; ++row) {
    EXPECT_EQ(entry(row, 8), kFailedStatistic);
    EXPECT_EQ(entry(row, 9), kFailedStatistic);
    EXPECT_EQ(entry(row, 5), kFailedEffect);
    EXPECT_EQ(entry(row, 7), kFailedEffect);
  }
  EXPECT_NEAR(entry(0, 2), reference.ratio(), 1e-4);
  EXPECT_NEAR(entry(1, 4), reference.effects[0][0] / 2.0, 1e-4);

  test_joint_hypothesis(*w_, 32, &P_);
  for (int row = 0; row <= 2; ++row) {
    EXPECT_EQ(entry(row, 1), kFailedStatistic);
    EXPECT_EQ(entry(row, 9), kFailedStatistic);
    EXPECT_EQ(entry(row, 6), kFailedEffect);
  }
}

// Two traits that are linear functions of each other: the residual
// covariance is singular, every fit fails and nothing is left non-finite.
TEST_F(JointFitTest, SingularCovarianceFailsEveryFitWithFiniteEntries) {
  Simulation s;
  s.traits = {kTwoTraits[0]};
  MixtureData data = simulate(s);
  data.t = 2;
  data.y.push_back(data.y[0]);
  for (double& v : data.y[1]) v = 2.0 * v + 3.0;
  for (const int hypothesis : {10, 14, 30, 31, 32, 34}) {
    SCOPED_TRACE(hypothesis);
    load(data, 3);
    test_joint_hypothesis(*w_, hypothesis, &P_);
    for (int row = 0; row <= 2; ++row) {
      EXPECT_EQ(entry(row, 8), kFailedStatistic);
      if (hypothesis != 10 && hypothesis != 30) {
        EXPECT_EQ(entry(row, 9), kFailedStatistic);
      }
      for (int e = 1; e <= 12; ++e) EXPECT_TRUE(std::isfinite(entry(row, e))) << row << " " << e;
    }
    const int additive = hypothesis < 30 ? 4 : 5;
    EXPECT_EQ(entry(1, additive), kFailedEffect);
    free_jointscan_workspace(w_);
    w_ = nullptr;
  }
}

class CovarianceTest : public EngineTest {};

// Determinant and inverse through the Cholesky or the indefinite
// factorisation, against Gauss-Jordan elimination; singular matrices give 0.
TEST_F(CovarianceTest, DeterminantAndInverseOrSingular) {
  const std::vector<std::vector<std::vector<double>>> cases = {
      {{2.5}},
      {{4.0, 1.2}, {1.2, 0.9}},
      {{2.0, 0.3, -0.4}, {0.3, 1.5, 0.2}, {-0.4, 0.2, 0.7}},
      {{1.0, 2.0}, {2.0, 1.0}},  // indefinite
      {{1.0, 2.0, 0.0}, {2.0, 1.0, 0.5}, {0.0, 0.5, 3.0}},
  };
  for (const auto& matrix : cases) {
    const int t = static_cast<int>(matrix.size());
    double** S = dmatrix(0, t, 0, t);
    double** inverse = dmatrix(0, t, 0, t);
    int* pivots = ivector(0, t);
    double* work = dvector(0, t);
    for (int r = 1; r <= t; ++r) {
      for (int c = 1; c <= t; ++c)
        S[r][c] = matrix[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
    }
    std::vector<std::vector<double>> expected;
    const double det = dense_det_inverse(matrix, expected);
    EXPECT_NEAR(covariance_det_inverse(S, inverse, t, pivots, work, 11), det,
                1e-12 * std::fabs(det));
    for (int r = 1; r <= t; ++r) {
      for (int c = 1; c <= t; ++c) {
        EXPECT_NEAR(inverse[r][c],
                    expected[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)],
                    1e-12);
      }
    }
  }
  const std::vector<std::vector<std::vector<double>>> singular = {
      {{0.0}},
      {{2.0, 2.0}, {2.0, 2.0}},
      {{1.0, 3.0}, {3.0, 9.0}},
      {{1.0, 2.0, 3.0}, {2.0, 5.0, 7.0}, {3.0, 7.0, 10.0}},
  };
  for (const auto& matrix : singular) {
    const int t = static_cast<int>(matrix.size());
    double** S = dmatrix(0, t, 0, t);
    double** inverse = dmatrix(0, t, 0, t);
    for (int r = 1; r <= t; ++r) {
      for (int c = 1; c <= t; ++c)
        S[r][c] = matrix[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
    }
    EXPECT_EQ(covariance_det_inverse(S, inverse, t, ivector(0, t), dvector(0, t), 11), 0.0);
  }
}

}  // namespace
}  // namespace engine::testing
