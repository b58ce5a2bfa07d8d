// Householder QR decomposition with optional column pivoting, and the solver
// that applies its factors (least-squares coefficients, residuals, fitted
// values, Q y and Q' y).

#include <algorithm>
#include <cmath>

#include "foundation/linpack.h"

namespace {

// Moves the initial columns (jpvt > 0) to the front and the final columns
// (jpvt < 0) to the back; jpvt then names each column's original index.
// Returns the first and last free column in [first, last].
void ArrangeFixedColumns(double** x, int n, int p, int* jpvt, int& first, int& last) {
  first = 1;
  for (int j = 1; j <= p; ++j) {
    const bool initial = jpvt[j] > 0;
    const bool final = jpvt[j] < 0;
    jpvt[j] = final ? -j : j;
    if (!initial) continue;
    if (j != first) SwapVectors(n, x[first], 1, x[j], 1);
    jpvt[j] = jpvt[first];
    jpvt[first] = j;
    ++first;
  }
  last = p;
  for (int j = p; j >= 1; --j) {
    if (jpvt[j] >= 0) continue;
    jpvt[j] = -jpvt[j];
    if (j != last) {
      SwapVectors(n, x[last], 1, x[j], 1);
      std::swap(jpvt[last], jpvt[j]);
    }
    --last;
  }
}

// Brings the free column of largest remaining norm (the first of equal
// norms) into position l.
void PivotLargestColumn(double** x, int n, int l, int last, double* qraux, double* work,
                        int* jpvt) {
  double largest = 0.0;
  int best = l;
  for (int j = l; j <= last; ++j) {
    if (qraux[j] > largest) {
      largest = qraux[j];
      best = j;
    }
  }
  if (best == l) return;
  SwapVectors(n, x[l], 1, x[best], 1);
  qraux[best] = qraux[l];
  work[best] = work[l];
  std::swap(jpvt[best], jpvt[l]);
}

// Applies the reflection stored in column j (leading element qrauxJ) to
// v[j..n].
void Reflect(double** x, int n, int j, double qrauxJ, double* v) {
  double* column = x[j] + j - 1;
  double* part = v + j - 1;
  const double saved = x[j][j];
  x[j][j] = qrauxJ;
  const double t = -DotProduct(n - j + 1, column, 1, part, 1) / x[j][j];
  AddScaledVector(n - j + 1, t, column, 1, part, 1);
  x[j][j] = saved;
}

}  // namespace

int QrDecompose(double** x, int /*ld*/, int n, int p, double* qraux, int* jpvt, int job,
                double* work) {
  int first = 1;
  int last = 0;
  if (job != 0) ArrangeFixedColumns(x, n, p, jpvt, first, last);
  for (int j = first; j <= last; ++j) {
    qraux[j] = vector_norm2(n, x[j], 1);
    work[j] = qraux[j];
  }
  const int steps = std::min(n, p);
  for (int l = 1; l <= steps; ++l) {
    if (l >= first && l < last) PivotLargestColumn(x, n, l, last, qraux, work, jpvt);
    qraux[l] = 0.0;
    if (l == n) continue;
    // Householder transformation for column l.
    double* column = x[l] + l - 1;
    double norm = vector_norm2(n - l + 1, column, 1);
    if (norm == 0.0) continue;
    if (x[l][l] != 0.0) norm = copy_sign(norm, x[l][l]);
    vector_scale(n - l + 1, 1.0 / norm, column, 1);
    x[l][l] += 1.0;
    // Apply it to the later columns, updating the norms of the free ones.
    for (int j = l + 1; j <= p; ++j) {
      const double t = -DotProduct(n - l + 1, column, 1, x[j] + l - 1, 1) / x[l][l];
      AddScaledVector(n - l + 1, t, column, 1, x[j] + l - 1, 1);
      if (j < first || j > last || qraux[j] == 0.0) continue;
      const double ratio = std::fabs(x[j][l]) / qraux[j];
      const double remaining = std::max(1.0 - ratio * ratio, 0.0);
      const double drift = qraux[j] / work[j];
      if (1.0 + 0.05 * remaining * (drift * drift) != 1.0) {
        qraux[j] *= std::sqrt(remaining);
      } else {
        // Too much cancellation: recompute the norm of the rest.
        qraux[j] = vector_norm2(n - l, x[j] + l, 1);
        work[j] = qraux[j];
      }
    }
    qraux[l] = x[l][l];
    x[l][l] = -norm;
  }
  return 0;
}

int QrSolve(double** x, int /*ld*/, int n, int /*p*/, int k, const double* qraux, const double* y,
            double* qy, double* qty, double* b, double* rsd, double* xb, int job) {
  const bool wantQy = job / 10000 != 0;
  const bool wantQty = job % 10000 != 0;
  const bool wantB = (job % 1000) / 100 != 0;
  const bool wantRsd = (job % 100) / 10 != 0;
  const bool wantXb = job % 10 != 0;
  const int reflections = std::min(k, n - 1);
  int info = 0;

  if (reflections == 0) {
    if (wantQy) qy[1] = y[1];
    if (wantQty) qty[1] = y[1];
    if (wantXb) xb[1] = y[1];
    if (wantB) {
      if (x[1][1] != 0.0) {
        b[1] = y[1] / x[1][1];
      } else {
        info = 1;
      }
    }
    if (wantRsd) rsd[1] = 0.0;
    return info;
  }

  if (wantQy) vector_copy(n, y, 1, qy, 1);
  if (wantQty) vector_copy(n, y, 1, qty, 1);
  if (wantQy) {
    for (int j = reflections; j >= 1; --j) {
      if (qraux[j] != 0.0) Reflect(x, n, j, qraux[j], qy);
    }
  }
  if (wantQty) {
    for (int j = 1; j <= reflections; ++j) {
      if (qraux[j] != 0.0) Reflect(x, n, j, qraux[j], qty);
    }
  }

  if (wantB) vector_copy(k, qty, 1, b, 1);
  if (wantXb) vector_copy(k, qty, 1, xb, 1);
  if (wantRsd && k < n) vector_copy(n - k, qty + k, 1, rsd + k, 1);
  for (int i = k + 1; wantXb && i <= n; ++i) xb[i] = 0.0;
  for (int i = 1; wantRsd && i <= k; ++i) rsd[i] = 0.0;

  if (wantB) {
    // Back substitution with R.
    for (int j = k; j >= 1; --j) {
      if (x[j][j] == 0.0) {
        info = j;
        break;
      }
      b[j] /= x[j][j];
      if (j != 1) AddScaledVector(j - 1, -b[j], x[j], 1, b, 1);
    }
  }

  if (wantRsd || wantXb) {
    for (int j = reflections; j >= 1; --j) {
      if (qraux[j] == 0.0) continue;
      if (wantRsd) Reflect(x, n, j, qraux[j], rsd);
      if (wantXb) Reflect(x, n, j, qraux[j], xb);
    }
  }
  return info;
}
