/*
 * Compares the multi-location fit and its EM update with answers computed separately from the same
 * simulated data. The fit is held against a slow, plain EM over all combinations of two genotypes
 * per QTL, and a single update rule, repeated until it settles, against generalised least squares
 * solved directly. Each test simulates a cross, passes it through SetUpCrosses and then works on
 * the resulting LocationCross, which the fit and the updates change in place. The reference code
 * counts locations from 0, the code under test from 1, hence the shifts by one in the comparisons.
 */
#include "analyses/multi_location/multi_location_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "analyses/multi_location/cross_setup.h"
#include "analyses/multi_location/em_fallback.h"
#include "analyses/multi_location/mixture_likelihood.h"
#include "reference_algebra.h"
#include "simulated_locations.h"

namespace multi_location {
namespace {

// The maximum-likelihood fit of the mixture by plain EM over every genotype
// combination (priors: products of the given probabilities), written apart
// from the code under test: beta[l][a] (a = 0 the mean) and sigma, and the
// log-likelihood with its constant.
struct ReferenceFit {
  Matrix beta;
  Matrix sigma;
  double logL = 0.0;
};

// Alternates between weighting each individual's components by their density and re-estimating
// beta and sigma by weighted regression. It handles QTL with two genotypes and one additive effect
// each, and treats a nonzero flag in include simply as present.
ReferenceFit ReferenceEm(const CrossData& data, const MultiLocationModel& model,
                         const std::vector<int>& include) {
  const int n = data.individuals;
  const int L = data.locations;
  const int Q = model.QtlCount();
  std::vector<int> columns;  // the included QTL (one additive effect each)
  for (int q = 0; q < Q; ++q) {
    if (include[static_cast<size_t>(q)] != 0) columns.push_back(q);
  }
  const size_t width = columns.size() + 1;
  struct Component {
    int individual;
    double prior;
    std::vector<double> z;
  };
  std::vector<Component> components;
  for (int i = 1; i <= n; ++i) {
    // Bit q of mask chooses the genotype of QTL q, 0 for genotype 1 and 1 for genotype 2: with two
    // QTL, mask 2 means genotypes 1 and 2. QTL that are not included are enumerated too; their
    // combinations share the same z and their priors add up, so the likelihood is unchanged.
    for (int mask = 0; mask < (1 << Q); ++mask) {
      double prior = 1.0;
      std::vector<double> code(static_cast<size_t>(Q));
      for (int q = 0; q < Q; ++q) {
        const int g = (mask >> q & 1) + 1;
        const QtlLocus& at = model.qtl[static_cast<size_t>(q)];
        prior *= data.grid.At(i, at.chromosome, at.position)[g - 1];
        code[static_cast<size_t>(q)] = QtlCode(g);
      }
      // Impossible combinations would carry weight 0 throughout, so leaving them out only saves
      // work.
      if (prior == 0.0) continue;
      // The leading 1 is the regressor of the mean, which is why column 0 of beta holds the means
      // and included QTL start at column 1.
      std::vector<double> z{1.0};
      for (int q : columns) z.push_back(code[static_cast<size_t>(q)]);
      components.push_back({i, prior, z});
    }
  }
  ReferenceFit fit;
  fit.beta.assign(static_cast<size_t>(L), std::vector<double>(width, 0.0));
  fit.sigma.assign(static_cast<size_t>(L), std::vector<double>(static_cast<size_t>(L), 0.0));
  for (int l = 0; l < L; ++l) {
    // The start is the phenotype mean of each location with zero effects, and below it the
    // identity as sigma, which can always be inverted.
    for (int i = 1; i <= n; ++i)
      fit.beta[static_cast<size_t>(l)][0] += data.phenotypes[l + 1][i] / n;
  }
  for (int l = 0; l < L; ++l) fit.sigma[static_cast<size_t>(l)][static_cast<size_t>(l)] = 1.0;
  std::vector<double> weight(components.size());
  // Captures fit by reference, so the result follows the current beta: the old one while weights
  // are computed, the new one when sigma is summed.
  const auto residual = [&](const Component& c) {
    std::vector<double> r(static_cast<size_t>(L));
    for (int l = 0; l < L; ++l) {
      double mean = 0.0;
      for (size_t a = 0; a < width; ++a) mean += fit.beta[static_cast<size_t>(l)][a] * c.z[a];
      r[static_cast<size_t>(l)] = data.phenotypes[l + 1][c.individual] - mean;
    }
    return r;
  };
  for (int iteration = 0; iteration < 20000; ++iteration) {
    double det = 0.0;
    const Matrix precision = Invert(fit.sigma, &det);
    std::vector<double> total(static_cast<size_t>(n) + 1, 0.0);
    for (size_t k = 0; k < components.size(); ++k) {
      const Component& c = components[k];
      const std::vector<double> r = residual(c);
      double quadratic = 0.0;
      for (int l = 0; l < L; ++l) {
        for (int m = 0; m < L; ++m)
          quadratic += r[static_cast<size_t>(l)] *
                       precision[static_cast<size_t>(l)][static_cast<size_t>(m)] *
                       r[static_cast<size_t>(m)];
      }
      // The full multivariate normal density, with its factor of 2 pi for each location, times the
      // prior. Summed over an individual's components it gives that individual's likelihood.
      weight[k] = c.prior * std::exp(-0.5 * quadratic) / std::sqrt(std::pow(2.0 * M_PI, L) * det);
      total[static_cast<size_t>(c.individual)] += weight[k];
    }
    // This is the log-likelihood of the parameters the iteration began with, since beta and sigma
    // are replaced further down.
    double logL = 0.0;
    for (int i = 1; i <= n; ++i) logL += std::log(total[static_cast<size_t>(i)]);
    // Dividing by the individual's total turns the weights into posterior probabilities that sum
    // to 1 for each individual. The totals must be complete before this, so it cannot be merged
    // into the loop above.
    for (size_t k = 0; k < components.size(); ++k)
      weight[k] /= total[static_cast<size_t>(components[k].individual)];
    // beta = (sum w y z')(sum w z z')^-1; sigma = sum w r r' / n.
    Matrix zz(width, std::vector<double>(width, 0.0));
    Matrix yz(static_cast<size_t>(L), std::vector<double>(width, 0.0));
    for (size_t k = 0; k < components.size(); ++k) {
      const Component& c = components[k];
      for (size_t a = 0; a < width; ++a) {
        for (size_t b = 0; b < width; ++b) zz[a][b] += weight[k] * c.z[a] * c.z[b];
        for (int l = 0; l < L; ++l)
          yz[static_cast<size_t>(l)][a] +=
              weight[k] * data.phenotypes[l + 1][c.individual] * c.z[a];
      }
    }
    const Matrix zzInverse = Invert(zz, nullptr);
    for (int l = 0; l < L; ++l) {
      for (size_t a = 0; a < width; ++a) {
        double sum = 0.0;
        for (size_t b = 0; b < width; ++b) sum += yz[static_cast<size_t>(l)][b] * zzInverse[b][a];
        fit.beta[static_cast<size_t>(l)][a] = sum;
      }
    }
    // Must come after the update of beta, because the maximum-likelihood sigma is taken around the
    // new means. The divisor is n, with no correction for the number of effects.
    Matrix sigma(static_cast<size_t>(L), std::vector<double>(static_cast<size_t>(L), 0.0));
    for (size_t k = 0; k < components.size(); ++k) {
      const Component& c = components[k];
      const std::vector<double> r = residual(c);
      for (int l = 0; l < L; ++l) {
        for (int m = 0; m < L; ++m)
          sigma[static_cast<size_t>(l)][static_cast<size_t>(m)] +=
              weight[k] * r[static_cast<size_t>(l)] * r[static_cast<size_t>(m)] / n;
      }
    }
    fit.sigma = sigma;
    // The change is judged relative to the log-likelihood. As fit.logL starts at 0, the first
    // iteration cannot pass unless its own value is 0. On leaving, fit.logL keeps the previous
    // value, which differs by less than the tolerance.
    if (std::fabs(logL - fit.logL) < 1e-13 * std::fabs(logL)) break;
    fit.logL = logL;
  }
  return fit;
}

// Takes 1 to 3 locations, the number of rows in the tables. Row l of noise is zero beyond its own
// location, so using only the first rows drops no nonzero entry that belongs to a location left
// out.
LocationSimulation TwoQtl(int locations) {
  LocationSimulation s;
  s.qtl = {{1, 10}, {2, 35}};
  const Matrix b = {{1.2, -0.6}, {0.4, 0.9}, {-0.8, 0.3}};
  const Matrix noise = {{1.0, 0.0, 0.0}, {0.5, 0.8, 0.0}, {-0.3, 0.2, 0.7}};
  for (int l = 0; l < locations; ++l) {
    s.mu.push_back(5.0 + l);
    s.b.push_back(b[static_cast<size_t>(l)]);
    s.noise.push_back(noise[static_cast<size_t>(l)]);
  }
  return s;
}

// One set-up of the comparison; include has a flag for each of the two effects, and 0 holds that
// effect at 0.
struct FitCase {
  const char* name;
  int locations;
  std::vector<int> include;
};

TEST(FitMultiLocationModel, ReachesTheMaximumLikelihoodOfAnIndependentEm) {
  const FitCase cases[] = {
      {"one location", 1, {1, 1}},
      {"three locations", 3, {1, 1}},
      {"second effect held at 0", 2, {1, 0}},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const LocationSimulation simulation = TwoQtl(c.locations);
    const std::vector<CrossData> data{SimulateLocations(simulation)};
    const MultiLocationModel model = AdditiveModel(simulation.qtl);
    std::ostringstream report;
    std::vector<LocationCross> crosses;
    ASSERT_TRUE(SetUpCrosses(data, model, crosses, report));
    const FitOutcome outcome = FitMultiLocationModel(crosses, c.include, 1e-12, 500, report);
    // Fewer iterations than the limit of 500 show that the fit stopped by converging.
    EXPECT_LT(outcome.iterations, 500);

    const ReferenceFit reference = ReferenceEm(data[0], model, c.include);
    const LocationCross& cross = crosses[0];
    const int n = cross.n;
    // The fit leaves the constant -n L / 2 x log(2 pi) out of its log-likelihood, so it is added
    // here before comparing with the reference.
    EXPECT_NEAR(outcome.logLikelihood - 0.5 * n * c.locations * std::log(2.0 * M_PI),
                reference.logL, 1e-7);
    for (int l = 1; l <= c.locations; ++l) {
      const std::vector<double>& beta = reference.beta[static_cast<size_t>(l - 1)];
      EXPECT_NEAR(cross.theta.mu[static_cast<size_t>(l)], beta[0], 1e-5);
      // The reference has no column for an excluded effect, so column advances only past included
      // ones. With include {1, 0}, effect 1 reads column 1 and effect 2 is expected to be 0.
      size_t column = 1;
      for (int e = 1; e <= 2; ++e) {
        const double expected = c.include[static_cast<size_t>(e - 1)] != 0 ? beta[column++] : 0.0;
        EXPECT_NEAR(cross.theta.b[l][e], expected, 1e-5) << "location " << l << ", effect " << e;
      }
      for (int m = 1; m <= c.locations; ++m) {
        EXPECT_NEAR(cross.sigma[l][m],
                    reference.sigma[static_cast<size_t>(l - 1)][static_cast<size_t>(m - 1)], 1e-5);
      }
    }
  }
}

TEST(FitMultiLocationModel, AConvergedFitStartedAgainStopsAfterTwoIterations) {
  const LocationSimulation simulation = TwoQtl(2);
  const std::vector<CrossData> data{SimulateLocations(simulation)};
  const MultiLocationModel model = AdditiveModel(simulation.qtl);
  std::ostringstream report;
  std::vector<LocationCross> crosses;
  ASSERT_TRUE(SetUpCrosses(data, model, crosses, report));
  const std::vector<int> include{1, 1};
  const FitOutcome first = FitMultiLocationModel(crosses, include, 1e-4, 500, report);
  EXPECT_GT(first.iterations, 2);
  std::ostringstream again;
  // The crosses still hold the estimates of the first call, which makes this a restart from the
  // converged values. A stream of its own keeps the first call's text out of the check on the
  // report.
  const FitOutcome second = FitMultiLocationModel(crosses, include, 1e-4, 500, again);
  EXPECT_EQ(second.iterations, 2);
  EXPECT_NEAR(second.logLikelihood, first.logLikelihood, 1e-4 * std::fabs(first.logLikelihood));
  EXPECT_EQ(again.str().substr(0, 6), "ktime ");
}

}  // namespace
}  // namespace multi_location

namespace multi_location {
namespace {

// With certain genotypes, repeated EM updates settle where the effects and
// means are the generalised least-squares estimates for the precision
// matrix they settle with: an effect of flag 2 one slope for all locations,
// an effect of flag 1 one slope per location.
TEST(EmUpdate, SettlesOnGeneralisedLeastSquaresWithCommonAndPerLocationEffects) {
  LocationSimulation simulation = TwoQtl(2);
  // Certain genotypes leave one component for each individual, so its regressors are known and the
  // estimates have a closed form to compare with.
  simulation.uncertain = false;
  simulation.b = {{0.9, -0.6}, {0.9, 0.5}};
  const std::vector<CrossData> data{SimulateLocations(simulation)};
  const MultiLocationModel model = AdditiveModel(simulation.qtl);
  std::ostringstream report;
  std::vector<LocationCross> crosses;
  ASSERT_TRUE(SetUpCrosses(data, model, crosses, report));
  LocationCross& cross = crosses[0];
  const std::vector<int> include{kCommonToLocations, kPerLocation};
  // The slopes depend on the precision matrix and that matrix on the residuals around the slopes,
  // so one update is not enough; the two steps are repeated until both stand still.
  for (int iteration = 0; iteration < 300; ++iteration) {
    EmUpdate(cross, include);
    MixtureEStep(cross);
  }
  // Exact equality is meant: a common effect is one estimate stored for both locations, not two
  // that happen to be close.
  EXPECT_EQ(cross.theta.b[1][1], cross.theta.b[2][1]);

  // beta = (mu1, mu2, common slope, slope of effect 2 at locations 1 and 2).
  const int n = cross.n;
  // Collects the normal equations, X' omega X and X' omega y, over individuals and pairs of
  // locations. The precision matrix matters here because the common slope ties the locations
  // together; separate slopes on the same regressors would give ordinary least squares for each
  // location.
  Matrix xOx(5, std::vector<double>(5, 0.0));
  std::vector<double> xOy(5, 0.0);
  std::vector<std::vector<double>> rows(2);
  for (int i = 1; i <= n; ++i) {
    // first is indexed from 0 by individual, and with a single component its first one is also its
    // only one. z[1] and z[2] are the regressors of the two effects.
    const double* z = cross.z(cross.components.first[i - 1]);
    // One row for each location: the mean and the slope of effect 2 have their own columns, while
    // z[1] sits in column 2 of both rows and so shares a slope.
    rows[0] = {1, 0, z[1], z[2], 0};
    rows[1] = {0, 1, z[1], 0, z[2]};
    for (int l = 0; l < 2; ++l) {
      for (int m = 0; m < 2; ++m) {
        const double w = cross.theta.omega[l + 1][m + 1];
        for (size_t a = 0; a < 5; ++a) {
          xOy[a] += rows[static_cast<size_t>(l)][a] * w * cross.y[i][m + 1];
          for (size_t b = 0; b < 5; ++b)
            xOx[a][b] += rows[static_cast<size_t>(l)][a] * w * rows[static_cast<size_t>(m)][b];
        }
      }
    }
  }
  const Matrix inverse = Invert(xOx, nullptr);
  std::vector<double> beta(5, 0.0);
  for (size_t a = 0; a < 5; ++a) {
    for (size_t b = 0; b < 5; ++b) beta[a] += inverse[a][b] * xOy[b];
  }
  EXPECT_NEAR(cross.theta.mu[1], beta[0], 1e-8);
  EXPECT_NEAR(cross.theta.mu[2], beta[1], 1e-8);
  EXPECT_NEAR(cross.theta.b[1][1], beta[2], 1e-8);
  EXPECT_NEAR(cross.theta.b[1][2], beta[3], 1e-8);
  EXPECT_NEAR(cross.theta.b[2][2], beta[4], 1e-8);
  // The residual variances with divisor n - U.
  for (int l = 1; l <= 2; ++l) {
    double squares = 0.0;
    for (int i = 1; i <= n; ++i) {
      const double* z = cross.z(cross.components.first[i - 1]);
      const double r = cross.y[i][l] - cross.theta.mu[l] - z[1] * cross.theta.b[l][1] -
                       z[2] * cross.theta.b[l][2];
      squares += r * r;
    }
    // U is 2 here, the number of effects, though effect 2 has a slope at each location. The
    // reference EM above divides by n instead.
    EXPECT_NEAR(cross.sigma[l][l], squares / (n - 2), 1e-8);
  }
}

}  // namespace
}  // namespace multi_location
