#pragma once
// Sample moments and normality statistics of one quantitative trait.

namespace engine {

// Indexes of the moment vector (16 values, 0 .. 15).
enum TraitMoment : int {
  kMomentCount = 0,        // n
  kMomentSum1 = 1,         // sum of y; 2 .. 4 the sums of y^2, y^3, y^4
  kMomentMean = 5,
  kMomentVariance = 6,     // divisor n - 1
  kMomentSd = 7,
  kMomentSkewness = 10,    // k3
  kMomentKurtosis = 11,    // K
  kMomentG1 = 12,          // k3 / variance^1.5
  kMomentG2 = 13,          // K / variance^2 - 3
  kMomentNormality = 14,   // S = n (4 g1^2 + g2^2) / 24
  kMomentAverageDeviation = 15,
  kMomentVectorTop = 15,
};

// Fills moments[0 .. top] (top >= 15) from the values y[1 .. n]. Everything
// but n stays 0 when n < 4; everything from the standard deviation on stays
// 0 when the variance is not positive (a trait whose values are all equal
// has variance 0).
void trait_moments(const double* y, int n, double* moments, int top);

}  // namespace engine
