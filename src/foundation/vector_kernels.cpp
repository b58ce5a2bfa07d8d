#include "foundation/vector_kernels.h"

namespace {

// Below this magnitude the squares may underflow (the square root of
// 1.0020841800044864e-292).
constexpr double kSmallestUnscaled = 1.0010415475915505e-146;
// The square root of the largest double; above it divided by n the sum of
// squares may overflow.
constexpr double kSquareRootOfLargest = 1.3407807929942596e154;

}  // namespace

double vector_norm2(int n, const double* x, int inc) {
  if (n <= 0) return 0.0;
  if (inc < 1) return -1.0;
  const double largest = std::fabs(x[IndexOfMaxAbs(n, x, inc)]);
  if (largest == 0.0) return 0.0;
  double sum = 0.0;
  if (largest < kSmallestUnscaled || largest > kSquareRootOfLargest / n) {
    for (int k = 0, ix = 1; k < n; ++k, ix += inc) {
      const double scaled = x[ix] / largest;
      sum += scaled * scaled;
    }
    return largest * std::sqrt(sum);
  }
  for (int k = 0, ix = 1; k < n; ++k, ix += inc) sum += x[ix] * x[ix];
  return std::sqrt(sum);
}
