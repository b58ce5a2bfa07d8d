/*
 * Computes a sample's moments in two passes, the average first because each deviation is taken
 * from it.
 */
#include "analyses/multi_location/phenotype_moments.h"

#include <cmath>

namespace multi_location {

Moments SampleMoments(const std::vector<double>& values, int n) {
  Moments m;
  if (n < 2) return m;
  double sum = 0.0;
  for (int i = 1; i <= n; ++i) sum += values[static_cast<size_t>(i)];
  m.average = sum / n;
  double squares = 0.0;
  double cubes = 0.0;
  double fourths = 0.0;
  for (int i = 1; i <= n; ++i) {
    const double d = values[static_cast<size_t>(i)] - m.average;
    m.averageDeviation += std::fabs(d);
    squares += d * d;
    cubes += d * d * d;
    fourths += d * d * d * d;
  }
  m.averageDeviation /= n;
  // For 1, 2, 6 the average is 3 and the variance 14 / 2 = 7.
  m.variance = squares / (n - 1);
  m.sdev = std::sqrt(m.variance);
  // Equal values would divide by zero here.
  if (m.variance != 0.0) {
    m.skewness = cubes / (n * m.variance * m.sdev);
    m.kurtosis = fourths / (n * m.variance * m.variance) - 3.0;
  }
  return m;
}

}  // namespace multi_location
