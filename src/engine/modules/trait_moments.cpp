/*
 * Turns a trait's values into power sums in one pass, then derives the mean, variance, k3, k4 and
 * the normality statistics from those sums. A second pass adds up the absolute deviations, which
 * need the finished mean. The vector is zeroed first, so an early return leaves 0 in whatever was
 * not reached.
 */
#include "engine/modules/trait_moments.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Needs n >= 1, since the range starts at y[2]; y[0] is not read.
bool all_equal(const double* y, int n) {
  return std::all_of(y + 2, y + n + 1, [&](double v) { return v == y[1]; });
}

}  // namespace

void trait_moments(const double* y, int n, double* moments, int top) {
  std::fill(moments, moments + top + 1, 0.0);
  moments[kMomentCount] = n;
  // The divisor of k4 contains n - 3, which is 0 at n = 3.
  if (n < 4) return;
  for (int i = 1; i <= n; ++i) {
    double power = y[i];
    // The index is also the exponent: y = 2 adds 2, 4, 8 and 16 to entries 1 to 4.
    for (int r = 1; r <= 4; ++r, power *= y[i]) moments[r] += power;
  }
  const double dn = n;
  const double mean = moments[1] / dn;
  moments[kMomentMean] = mean;
  // The difference of sums leaves a rounding residue for equal values, which
  // would turn the statistics below into noise.
  const double variance = all_equal(y, n) ? 0.0 : (moments[2] - mean * moments[1]) / (dn - 1.0);
  moments[kMomentVariance] = variance;
  // g1 and g2 divide by powers of the variance.
  if (variance <= 0.0) return;
  moments[kMomentSd] = std::sqrt(variance);
  double deviation = 0.0;
  for (int i = 1; i <= n; ++i) deviation += std::fabs(y[i] - mean);
  moments[kMomentAverageDeviation] = deviation / dn;
  const double m1 = mean;
  const double m2 = moments[2] / dn;
  const double m3 = moments[3] / dn;
  const double m4 = moments[4] / dn;
  const double k3 =
      dn * dn * (m3 - 3.0 * m1 * m2 + 2.0 * m1 * m1 * m1) / ((dn - 1.0) * (dn - 2.0));
  const double k4 = dn * dn * (dn + 1.0) *
                    (m4 - 4.0 * m1 * m3 + 6.0 * m1 * m1 * m2 - 3.0 * m1 * m1 * m1 * m1) /
                    ((dn - 1.0) * (dn - 2.0) * (dn - 3.0));
  moments[kMomentSkewness] = k3;
  moments[kMomentKurtosis] = k4;
  const double g1 = k3 / std::pow(variance, 1.5);
  const double g2 = k4 / (variance * variance) - 3.0;
  moments[kMomentG1] = g1;
  moments[kMomentG2] = g2;
  moments[kMomentNormality] = dn * (4.0 * g1 * g1 + g2 * g2) / 24.0;
}

}  // namespace engine
