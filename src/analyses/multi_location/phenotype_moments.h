#pragma once
// The moments of a sample that the test run reports for each cross and
// location.

#include <vector>

namespace multi_location {

struct Moments {
  double average = 0.0;
  double averageDeviation = 0.0;  // mean absolute deviation (divisor n)
  double sdev = 0.0;
  double variance = 0.0;  // divisor n - 1
  double skewness = 0.0;  // sum of cubed deviations / (n sdev^3)
  double kurtosis = 0.0;  // sum of fourth powers / (n variance^2) - 3
};

// The moments of values[1..n]; all 0 for fewer than 2 values. Skewness and
// kurtosis are 0 when the variance is 0.
Moments SampleMoments(const std::vector<double>& values, int n);

}  // namespace multi_location
