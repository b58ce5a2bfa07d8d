/*
 * Builds L column by column; each pass sets its diagonal entry first, because the entries below
 * are divided by it.
 */
#include "dataset/cholesky_decompose.h"

#include <cmath>

int CholeskyDecompose(double** a, int n, double* diagonal) {
  for (int i = 0; i < n; ++i) {
    for (int j = i; j < n; ++j) {
      double s = a[i][j];
      for (int k = i - 1; k >= 0; --k) s -= a[i][k] * a[j][k];
      if (i == j) {
        // The negated test also stops on a NaN; columns before i are already written by then.
        if (!(s > 0.0)) return 0;
        diagonal[i] = std::sqrt(s);
      } else {
        a[j][i] = s / diagonal[i];
      }
    }
  }
  return 1;
}
