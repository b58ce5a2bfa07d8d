// Cholesky factorisation of a symmetric positive definite matrix, and its
// determinant and inverse.

#include <cmath>

#include "foundation/linpack.h"
#include "foundation/linpack_determinant.h"

// Builds R column by column, each element from a dot product with columns already finished;
// CholeskyDetInverse then reads the determinant off R's diagonal and overwrites R with the
// inverse. It needs a factor for which CholeskyFactor returned 0.
int CholeskyFactor(double** a, int /*ld*/, int n) {
  for (int j = 1; j <= n; ++j) {
    double squares = 0.0;
    for (int k = 1; k < j; ++k) {
      double t = a[j][k] - DotProduct(k - 1, a[k], 1, a[j], 1);
      t /= a[k][k];
      a[j][k] = t;
      squares += t * t;
    }
    const double s = a[j][j] - squares;
    if (s <= 0.0) return j;
    a[j][j] = std::sqrt(s);
  }
  return 0;
}

void CholeskyDetInverse(double** a, int /*ld*/, int n, double* det, int job) {
  if (job / 10 != 0) {
    det[1] = 1.0;
    det[2] = 0.0;
    for (int i = 1; i <= n; ++i) {
      // Squares of R's diagonal multiply to the determinant: 2 and 3 give 36, held as 3.6 x 10^1.
      det[1] = a[i][i] * a[i][i] * det[1];
      if (det[1] == 0.0) break;
      NormalizeDeterminant(det, DeterminantScaling::kMultiplyByTenth);
    }
  }
  if (job % 10 == 0) return;
  // inverse(R) in place.
  for (int k = 1; k <= n; ++k) {
    a[k][k] = 1.0 / a[k][k];
    vector_scale(k - 1, -a[k][k], a[k], 1);
    for (int j = k + 1; j <= n; ++j) {
      const double t = a[j][k];
      a[j][k] = 0.0;
      AddScaledVector(k, t, a[k], 1, a[j], 1);
    }
  }
  // inverse(R) inverse(R)'.
  for (int j = 1; j <= n; ++j) {
    // Earlier columns need column j before it is scaled by its own diagonal, so the scaling comes
    // last.
    for (int k = 1; k < j; ++k) AddScaledVector(k, a[j][k], a[j], 1, a[k], 1);
    vector_scale(j, a[j][j], a[j], 1);
  }
}
