#pragma once
// Level-1 vector kernels of the least-squares and symmetric-matrix routines
// (foundation/linpack.h), also called directly by the engine.
//
// A vector is a base pointer whose element 1 is the first one visited
// (index 0 is not used); with an increment inc the kernel visits the
// elements 1, 1 + inc, 1 + 2 inc, ... Passing a row pointer plus k - 1 makes
// element k the first one visited. Every kernel is a straight loop over the
// visited elements in index order, so results do not depend on the
// increment beyond the elements it selects.

#include <cmath>

// Sum of x_k y_k; 0 when n <= 0.
inline double DotProduct(int n, const double* x, int incx, const double* y, int incy) {
  double sum = 0.0;
  for (int k = 0, ix = 1, iy = 1; k < n; ++k, ix += incx, iy += incy) sum += x[ix] * y[iy];
  return sum;
}

// y_k := y_k + a x_k; returns 1 when n is 0, else 0.
inline int AddScaledVector(int n, double a, const double* x, int incx, double* y, int incy) {
  for (int k = 0, ix = 1, iy = 1; k < n; ++k, ix += incx, iy += incy) y[iy] += a * x[ix];
  return n == 0 ? 1 : 0;
}

// Exchanges x_k and y_k; returns 1 when n is 0, else 0.
inline int SwapVectors(int n, double* x, int incx, double* y, int incy) {
  for (int k = 0, ix = 1, iy = 1; k < n; ++k, ix += incx, iy += incy) {
    const double t = x[ix];
    x[ix] = y[iy];
    y[iy] = t;
  }
  return n == 0 ? 1 : 0;
}

// y_k := x_k; returns 1 when n is 0, else 0.
inline int vector_copy(int n, const double* x, int incx, double* y, int incy) {
  for (int k = 0, ix = 1, iy = 1; k < n; ++k, ix += incx, iy += incy) y[iy] = x[ix];
  return n == 0 ? 1 : 0;
}

// x_k := a x_k; a factor of 0 (or n <= 0) leaves the vector unchanged and
// returns 1, else 0.
inline int vector_scale(int n, double a, double* x, int inc) {
  if (n <= 0 || a == 0.0) return 1;
  for (int k = 0, ix = 1; k < n; ++k, ix += inc) x[ix] *= a;
  return 0;
}

// Index 1 + k inc of the first element of largest magnitude; 0 when n <= 0.
inline int IndexOfMaxAbs(int n, const double* x, int inc) {
  if (n <= 0) return 0;
  int best = 1;
  double largest = std::fabs(x[1]);
  for (int k = 1, ix = 1 + inc; k < n; ++k, ix += inc) {
    if (std::fabs(x[ix]) > largest) {
      largest = std::fabs(x[ix]);
      best = ix;
    }
  }
  return best;
}

// Sum of the magnitudes; -1 when n <= 0.
inline double SumAbs(int n, const double* x, int inc) {
  if (n <= 0) return -1.0;
  double sum = 0.0;
  for (int k = 0, ix = 1; k < n; ++k, ix += inc) sum += std::fabs(x[ix]);
  return sum;
}

// Euclidean norm, scaled by the largest magnitude where the squares would
// underflow or overflow; 0 when n <= 0, -1 when inc < 1.
double vector_norm2(int n, const double* x, int inc);

// |a| with the sign of b (b = -0 counts as positive).
inline double copy_sign(double a, double b) { return b < 0.0 ? -std::fabs(a) : std::fabs(a); }

inline double MaxOfTwo(double a, double b) { return a > b ? a : b; }

inline void SwapDoubles(double* a, double* b) {
  const double t = *a;
  *a = *b;
  *b = t;
}
