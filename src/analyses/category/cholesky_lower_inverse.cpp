/*
 * Factors A into L L' and then inverts L in place, so that a solve takes just two triangular
 * products. SolveWithLowerInverse may only follow a factorisation that returned 1.
 */
#include "analyses/category/cholesky_lower_inverse.h"

#include <cmath>

int CholeskyLowerInverse(double** a, int n, double* diagonal) {
  for (int i = 0; i < n; ++i) {
    for (int j = i; j < n; ++j) {
      double s = a[i][j];
      for (int k = 0; k < i; ++k) s -= a[i][k] * a[j][k];
      if (j == i) {
        // The negated test also refuses a NaN pivot.
        if (!(s > 0.0)) return 0;
        diagonal[i] = std::sqrt(s);
      } else {
        a[j][i] = s / diagonal[i];
      }
    }
  }
  for (int i = 0; i < n; ++i) {
    a[i][i] = 1.0 / diagonal[i];
    for (int j = i + 1; j < n; ++j) {
      double s = 0.0;
      // Column i of the inverse grows downwards: a[k][i] is already inverted, while a[j][k] still
      // holds L.
      for (int k = i; k < j; ++k) s -= a[j][k] * a[k][i];
      a[j][i] = s / diagonal[j];
    }
  }
  return 1;
}

void SolveWithLowerInverse(double* const* a, int n, const double* g, double* x, double* work) {
  // work = L^-1 g, then x = L^-T work.
  for (int i = 0; i < n; ++i) {
    double s = 0.0;
    for (int k = 0; k <= i; ++k) s += a[i][k] * g[k];
    work[i] = s;
  }
  for (int i = 0; i < n; ++i) {
    double s = 0.0;
    for (int k = i; k < n; ++k) s += a[k][i] * work[k];
    x[i] = s;
  }
}
