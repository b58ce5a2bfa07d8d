/*
 * Computes the log-likelihood of one cross and the quantities that rest on its posterior weights.
 * The E-step reads theta and the priors and overwrites sigma and the posteriors inside the cross.
 * The code products, summary sums and predictions then read those posteriors, so they describe the
 * current parameters only if the E-step ran after theta last changed. Individuals, locations and
 * effects count from 1, components from 0.
 */
#include "analyses/multi_location/mixture_likelihood.h"

#include <cmath>
#include <limits>

#include "analyses/multi_location/matrix_routines.h"
#include "analyses/multi_location/multi_location_model.h"

namespace multi_location {

double MixtureEStep(LocationCross& cross) {
  const int L = cross.locations;
  const double det = SymInverseDet(cross.theta.omega, cross.sigma, L, 11);
  double logL = 0.5 * cross.n * std::log(det);
  const OneBasedMatrix& omega = cross.theta.omega;
  MixtureComponents& components = cross.components;
  double r[kMaxLocations + 1];
  // Each individual needs at least one component: an empty range leaves the sum at 0, and its
  // logarithm takes logL to minus infinity.
  for (int i = 1; i <= cross.n; ++i) {
    const int begin = components.first[i - 1];
    const int end = components.first[i];
    // The exponents -Q/2 wait in the posteriors; the largest is taken out
    // of the sum so that no term underflows.
    double largest = -std::numeric_limits<double>::infinity();
    for (int k = begin; k < end; ++k) {
      GeneticValues(cross, cross.theta.b, cross.z(k), r);
      for (int l = 1; l <= L; ++l) r[l] = cross.y[i][l] - cross.theta.mu[l] - r[l];
      double quadratic = 0.0;
      for (int l = 1; l <= L; ++l) {
        double row = 0.0;
        for (int m = 1; m <= L; ++m) row += omega[l][m] * r[m];
        quadratic += r[l] * row;
      }
      components.posterior[k] = -0.5 * quadratic;
      if (components.posterior[k] > largest) largest = components.posterior[k];
    }
    double sum = 0.0;
    for (int k = begin; k < end; ++k) {
      components.posterior[k] = components.prior[k] * std::exp(components.posterior[k] - largest);
      sum += components.posterior[k];
    }
    for (int k = begin; k < end; ++k) components.posterior[k] /= sum;
    // The factor exp(largest) divided out of each term returns here as an addend. With priors 0.5
    // and exponents -800 and -801, the sum is 0.5 (1 + exp(-1)) = 0.684, and the individual adds
    // -800 - 0.380.
    logL += largest + std::log(sum);
  }
  return logL;
}

void WeightedCodeProducts(const LocationCross& cross, std::vector<double>& products) {
  const int width = cross.effects + 1;
  products.assign(static_cast<size_t>(width) * width, 0.0);
  const MixtureComponents& components = cross.components;
  for (int k = 0; k < components.Total(); ++k) {
    const double weight = components.posterior[k];
    const double* z = cross.z(k);
    for (int a = 0; a < width; ++a) {
      const double wz = weight * z[a];
      double* row = products.data() + static_cast<size_t>(a) * width;
      // Only a2 >= a is accumulated, which saves nearly half the work; the loop after the
      // components mirrors it, so callers may read either triangle.
      for (int a2 = a; a2 < width; ++a2) row[a2] += wz * z[a2];
    }
  }
  for (int a = 0; a < width; ++a) {
    for (int a2 = 0; a2 < a; ++a2) products[a * width + a2] = products[a2 * width + a];
  }
}

// Works in two parts: T and A are gathered individual by individual, while B and Q come from the
// code products summed over the whole cross. T, A and B are built by addition, so they must start
// at 0.
void ComputeSummarySums(LocationCross& cross) {
  const int L = cross.locations;
  const int U = cross.effects;
  SummarySums& sums = cross.sums;
  sums.T.Resize(L, L);
  sums.A.Resize(L, L);
  sums.B.Resize(L, L);
  sums.effects = U;
  sums.locations = L;
  sums.q.assign(static_cast<size_t>(U) * U * L * L, 0.0);
  const OneBasedMatrix& b = cross.theta.b;
  double d[kMaxLocations + 1];
  double g[kMaxLocations + 1];
  double value[kMaxLocations + 1];
  for (int i = 1; i <= cross.n; ++i) {
    for (int l = 1; l <= L; ++l) {
      d[l] = cross.y[i][l] - cross.theta.mu[l];
      g[l] = 0.0;
    }
    // g becomes the posterior mean of the genetic value at each location, without the mean mu,
    // which d already has removed.
    for (int k = cross.components.first[i - 1]; k < cross.components.first[i]; ++k) {
      GeneticValues(cross, b, cross.z(k), value);
      for (int l = 1; l <= L; ++l) g[l] += cross.components.posterior[k] * value[l];
    }
    for (int l = 1; l <= L; ++l) {
      for (int m = 1; m <= L; ++m) {
        sums.T[l][m] += d[l] * d[m];
        sums.A[l][m] += 2.0 * d[l] * g[m];
      }
    }
  }
  // Q[e1][e2][l][l'] = b[l][e1] b[l'][e2] (sum of pi x[e1] x[e2]).
  std::vector<double> products;
  WeightedCodeProducts(cross, products);
  for (int e1 = 1; e1 <= U; ++e1) {
    for (int e2 = e1; e2 <= U; ++e2) {
      // The row width is U + 1 because column 0 belongs to the mean: with U = 3, effects 1 and 2
      // meet at 1 * 4 + 2 = 6.
      const double product = products[static_cast<size_t>(e1) * (U + 1) + e2];
      const double w = e1 == e2 ? 1.0 : 2.0;
      for (int l = 1; l <= L; ++l) {
        for (int m = 1; m <= L; ++m) {
          const double term = b[l][e1] * b[m][e2] * product;
          sums.Q(e1, e2, l, m) = term;
          sums.Q(e2, e1, l, m) = term;
          sums.B[l][m] += w * term;
        }
      }
    }
  }
}

std::vector<double> PredictedPhenotypes(const LocationCross& cross, int location) {
  std::vector<double> predicted(static_cast<size_t>(cross.n) + 1, 0.0);
  double value[kMaxLocations + 1];
  for (int i = 1; i <= cross.n; ++i) {
    double sum = 0.0;
    for (int k = cross.components.first[i - 1]; k < cross.components.first[i]; ++k) {
      GeneticValues(cross, cross.theta.b, cross.z(k), value);
      // The mean sits inside the weighted sum, so it counts in full only because an individual's
      // posteriors add up to 1; without components the prediction is 0.
      sum += cross.components.posterior[k] * (cross.theta.mu[location] + value[location]);
    }
    predicted[i] = sum;
  }
  return predicted;
}

}  // namespace multi_location
