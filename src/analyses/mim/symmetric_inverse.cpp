/*
 * Inverts a symmetric matrix by scaling it, factoring it in the 1-based work columns, and undoing
 * the scaling on the result.
 */
#include "analyses/mim/symmetric_inverse.h"

#include <cmath>

#include "foundation/linpack.h"

void SymmetricInverse::Reserve(int n) {
  // The buffers only grow, so repeated inversions up to the largest order seen need no new
  // allocation.
  if (n <= order_) return;
  order_ = n;
  const size_t stride = static_cast<size_t>(n) + 1;
  storage_.assign(stride * stride, 0.0);
  columns_.assign(stride, nullptr);
  for (size_t j = 0; j < stride; ++j) columns_[j] = storage_.data() + j * stride;
  pivots_.assign(stride, 0);
  work_.assign(stride, 0.0);
  scale_.assign(stride, 1.0);
}

bool SymmetricInverse::Invert(int n, double* a) {
  if (n < 1) return true;
  Reserve(n);
  for (int i = 0; i < n; ++i) {
    const double d = std::fabs(a[i * n + i]);
    if (!std::isfinite(d)) return false;
    // A zero diagonal entry cannot be scaled to 1 and keeps the factor 1.
    scale_[i] = d > 0.0 ? 1.0 / std::sqrt(d) : 1.0;
  }
  // Column j of the scaled matrix in columns_[j + 1][1..n].
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      const double value = scale_[i] * a[i * n + j] * scale_[j];
      if (!std::isfinite(value)) return false;
      columns_[j + 1][i + 1] = value;
    }
  }
  double rcond = 0.0;
  SymFactorCondition(columns_.data(), n, n, pivots_.data(), rcond, work_.data());
  // The negated form also refuses a NaN condition number.
  if (!(rcond >= 1e-12)) return false;
  double det[3] = {0.0, 0.0, 0.0};
  int inert[4] = {0, 0, 0, 0};
  SymDetInverse(columns_.data(), n, n, pivots_.data(), det, inert, work_.data(), 1);
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i <= j; ++i) {
      // The same factors multiply again: for the 1 x 1 matrix 4 the scale is 0.5, the scaled
      // inverse 1 and the result 0.25. Only the upper triangle is read, then mirrored.
      const double value = scale_[i] * columns_[j + 1][i + 1] * scale_[j];
      a[i * n + j] = value;
      a[j * n + i] = value;
    }
  }
  return true;
}
