/*
 * Re-estimates the parameters of one cross in place, with the posteriors held fixed. The effects
 * come first, then the means, then the covariance, and each stage reads what the one before has
 * just written to cross.theta. The last stage also refreshes cross.sums, sigma and omega, so that
 * they belong to the new effects and means.
 */
#include "analyses/multi_location/em_fallback.h"

#include <algorithm>

#include "analyses/multi_location/matrix_routines.h"
#include "analyses/multi_location/mixture_likelihood.h"
#include "analyses/multi_location/multi_location_model.h"

namespace multi_location {

namespace {

// S[l][e] = sum over i, k of pi x[e] (y[l] - mu[l]), at [(l - 1) (U + 1) + e].
std::vector<double> CentredCodeSums(const LocationCross& cross) {
  const int width = cross.effects + 1;
  std::vector<double> sums(static_cast<size_t>(cross.locations) * width, 0.0);
  std::vector<double> expected(static_cast<size_t>(width));
  // The deviation y - mu is the same for all components of an individual, so the codes are first
  // averaged over the posterior and multiplied by it once per location.
  for (int i = 1; i <= cross.n; ++i) {
    std::fill(expected.begin(), expected.end(), 0.0);
    for (int k = cross.components.first[i - 1]; k < cross.components.first[i]; ++k) {
      const double* z = cross.z(k);
      for (int e = 1; e < width; ++e) expected[e] += cross.components.posterior[k] * z[e];
    }
    for (int l = 1; l <= cross.locations; ++l) {
      const double d = cross.y[i][l] - cross.theta.mu[l];
      for (int e = 1; e < width; ++e)
        sums[static_cast<size_t>(l - 1) * width + e] += d * expected[e];
    }
  }
  return sums;
}

// The effects are solved one at a time. When effect e is reached, those before it already hold new
// values and those after it still hold old ones. The centred sums use the means from before this
// update.
void UpdateEffects(LocationCross& cross, const std::vector<int>& include) {
  const int L = cross.locations;
  const int U = cross.effects;
  const int width = U + 1;
  std::vector<double> products;
  WeightedCodeProducts(cross, products);
  const std::vector<double> centred = CentredCodeSums(cross);
  const OneBasedMatrix& omega = cross.theta.omega;
  OneBasedMatrix& b = cross.theta.b;
  double omegaSum = 0.0;
  for (int l = 1; l <= L; ++l) {
    for (int m = 1; m <= L; ++m) omegaSum += omega[l][m];
  }
  double rest[kMaxLocations + 1];  // S[l][e] - o[l]
  for (int e = 1; e <= U; ++e) {
    const double* row = products.data() + static_cast<size_t>(e) * width;
    for (int l = 1; l <= L; ++l) {
      double others = 0.0;
      for (int e2 = 1; e2 <= U; ++e2) {
        if (e2 != e) others += row[e2] * b[l][e2];
      }
      rest[l] = centred[static_cast<size_t>(l - 1) * width + e] - others;
    }
    switch (include[static_cast<size_t>(e - 1)]) {
      case kPerLocation:
        // With a free value in every location omega cancels from the equations, so each location
        // is solved by itself.
        for (int l = 1; l <= L; ++l) b[l][e] = rest[l] / row[e];
        break;
      // One shared value is the omega-weighted compromise between locations. With omega the
      // identity, L = 2, rest 4 and 8 and row[e] = 2, it is 12 / (2 * 2) = 3, midway between the
      // separate solutions 2 and 4.
      case kCommonToLocations: {
        double weighted = 0.0;
        for (int l = 1; l <= L; ++l) {
          for (int m = 1; m <= L; ++m) weighted += omega[l][m] * rest[m];
        }
        for (int l = 1; l <= L; ++l) b[l][e] = weighted / (row[e] * omegaSum);
        break;
      }
      // Writing the zero matters, because the other effects read b in their sums.
      default:
        for (int l = 1; l <= L; ++l) b[l][e] = 0.0;
        break;
    }
  }
}

// Each phenotype is added once per individual, while the genetic value is taken off component by
// component, weighted by the posterior. It uses the new effects, so it must follow UpdateEffects.
void UpdateMeans(LocationCross& cross) {
  const int L = cross.locations;
  double value[kMaxLocations + 1];
  double total[kMaxLocations + 1] = {};
  for (int i = 1; i <= cross.n; ++i) {
    for (int l = 1; l <= L; ++l) total[l] += cross.y[i][l];
    for (int k = cross.components.first[i - 1]; k < cross.components.first[i]; ++k) {
      GeneticValues(cross, cross.theta.b, cross.z(k), value);
      for (int l = 1; l <= L; ++l) total[l] -= cross.components.posterior[k] * value[l];
    }
  }
  for (int l = 1; l <= L; ++l) cross.theta.mu[l] = total[l] / cross.n;
}

// T - A + B is not symmetric off its diagonal (A and B weigh location l
// and l' differently); its symmetric part is the posterior-weighted sum of
// the residual products (d - B x)(d - B x)', a covariance matrix, where its
// upper triangle alone need not be positive definite.
void UpdateCovariance(LocationCross& cross) {
  const int L = cross.locations;
  // The sums still belong to the old effects and means until this call.
  ComputeSummarySums(cross);
  const SummarySums& sums = cross.sums;
  const auto residual = [&](int l, int m) { return sums.T[l][m] - sums.A[l][m] + sums.B[l][m]; };
  // SetUpCrosses admits a cross only when n - U - 1 is positive, so this divisor is at least 2.
  const double divisor = cross.n - cross.effects;
  for (int l = 1; l <= L; ++l) {
    for (int m = l; m <= L; ++m) {
      const double value = 0.5 * (residual(l, m) + residual(m, l)) / divisor;
      cross.sigma[l][m] = value;
      cross.sigma[m][l] = value;
    }
  }
  // Omega must change together with sigma, since the next update of shared effects weighs the
  // locations by it.
  SymInverseDet(cross.sigma, cross.theta.omega, L, 11);
}

}  // namespace

void EmUpdate(LocationCross& cross, const std::vector<int>& include) {
  UpdateEffects(cross, include);
  UpdateMeans(cross);
  UpdateCovariance(cross);
}

}  // namespace multi_location
