// LU decomposition, determinant, inverse and pseudo-inverse of CMatrix.
//
// The LU routines factor the transpose T = A' of the matrix (Crout's method
// with implicit partial pivoting), so a pivot exchanges two columns of A; the
// factors are returned in A's layout, T(i, j) being element (j, i).

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/matrix.h"

namespace {

constexpr double kZeroPivot = 1e-15;

// Solves T x = b in place for the combined LU factors of T held transposed
// (T(i, k) = factors[k * stride + i]) with the row exchanges in index.
void SolveWithTransposedFactors(const double* factors, int32_t stride, int32_t n,
                                const int32_t* index, double* b) {
  auto t = [&](int32_t i, int32_t k) { return factors[static_cast<size_t>(k) * stride + i]; };
  for (int32_t i = 0; i < n; ++i) {
    const int32_t p = index[i];
    double sum = b[p];
    b[p] = b[i];
    for (int32_t k = 0; k < i; ++k) sum -= t(i, k) * b[k];
    b[i] = sum;
  }
  for (int32_t i = n - 1; i >= 0; --i) {
    double sum = b[i];
    for (int32_t k = i + 1; k < n; ++k) sum -= t(i, k) * b[k];
    b[i] = sum / t(i, i);
  }
}

}  // namespace

CMatrix CMatrix::ScaleVector() const {
  const int32_t n = DenseRows();
  if (n == 0 || DenseCols() == 0 || n != DenseCols()) return ErrorMatrix();
  CMatrix scale = Uninitialised(n, 1);
  for (int32_t i = 0; i < n; ++i) {
    double largest = 0.0;
    for (int32_t r = 0; r < n; ++r) largest = std::max(largest, std::fabs(Row(r)[i]));
    if (largest == 0.0) return ErrorMatrix();
    scale.Row(i)[0] = 1.0 / largest;
  }
  return scale;
}

CMatrix CMatrix::LUDecompose(CMatrix& index, int& parity) const {
  const int32_t n = DenseRows();
  if (n != DenseCols()) return ErrorMatrix();
  parity = 1;
  const CMatrix scaleColumn = ScaleVector();
  if (scaleColumn.Rows() == 0) return ErrorMatrix();
  std::vector<double> scale(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) scale[i] = scaleColumn.Row(i)[0];

  // Row i of T is column i of A: work on A's copy in place, addressing
  // T(i, j) as element (j, i).
  CMatrix factors = Uninitialised(n, n);
  CopyValues(*this, factors);
  const int32_t stride = factors.m_storage->m_stride;
  double* f = factors.m_storage->m_data.get();
  auto t = [&](int32_t i, int32_t j) -> double& { return f[static_cast<size_t>(j) * stride + i]; };

  if (index.Rows() != n || index.Cols() != 1 || !index.IsDense()) index.Create(n, 1, 0.0);
  for (int32_t j = 0; j < n; ++j) {
    for (int32_t i = 1; i < j; ++i) {
      double sum = t(i, j);
      for (int32_t k = 0; k < i; ++k) sum -= t(i, k) * t(k, j);
      t(i, j) = sum;
    }
    double largest = 0.0;
    int32_t pivot = j;
    for (int32_t i = j; i < n; ++i) {
      double sum = t(i, j);
      for (int32_t k = 0; k < j; ++k) sum -= t(i, k) * t(k, j);
      t(i, j) = sum;
      const double size = scale[i] * std::fabs(sum);
      if (size >= largest) {
        largest = size;
        pivot = i;
      }
    }
    if (pivot != j) {
      factors.SwapColumns(pivot, j);
      parity = -parity;
      std::swap(scale[pivot], scale[j]);
    }
    index.Row(j)[0] = pivot;
    if (j < n - 1) {
      if (t(j, j) == 0.0) t(j, j) = kZeroPivot;
      const double inverse = 1.0 / t(j, j);
      for (int32_t i = j + 1; i < n; ++i) t(i, j) *= inverse;
    }
  }
  if (t(n - 1, n - 1) == 0.0) t(n - 1, n - 1) = kZeroPivot;
  return factors;
}

void CMatrix::LUBackSubstitute(const CMatrix& index, CMatrix& b) const {
  const int32_t n = DenseRows();
  if (n != DenseCols() || index.Rows() != n || b.Rows() != n) return;
  if (!index.IsDense() || !b.IsDense()) return;
  std::vector<int32_t> rows(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const auto p = static_cast<int32_t>(index.Row(i)[0]);
    if (p < 0 || p >= n) return;
    rows[i] = p;
  }
  std::vector<double> x(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) x[i] = b.Row(i)[0];
  SolveWithTransposedFactors(m_storage->m_data.get(), m_storage->m_stride, n, rows.data(),
                             x.data());
  for (int32_t i = 0; i < n; ++i) b.Row(i)[0] = x[i];
}

double CMatrix::Determinant() const {
  if (DenseRows() != DenseCols()) return 0.0;
  CMatrix index(DenseRows(), 1, 0.0);
  int parity = 1;
  const CMatrix factors = LUDecompose(index, parity);
  // A matrix with an all-zero column has no factors: its determinant is 0.
  if (factors.Rows() == 0) return 0.0;
  double determinant = parity;
  for (int32_t i = 0; i < factors.Rows(); ++i) determinant *= factors.Row(i)[i];
  return determinant;
}

CMatrix CMatrix::Inverse() const {
  const int32_t n = DenseRows();
  if (n != DenseCols()) return ErrorMatrix();
  CMatrix index(n, 1, 0.0);
  int parity = 1;
  const CMatrix factors = LUDecompose(index, parity);
  // An all-zero column: the matrix has no inverse.
  if (factors.Rows() == 0) return ErrorMatrix();
  std::vector<int32_t> rows(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) rows[i] = static_cast<int32_t>(index.Row(i)[0]);
  // Column i of (A')^-1 is row i of A^-1: solve A' x = e_i straight into it.
  CMatrix inverse(n, n, 0.0);
  for (int32_t i = 0; i < n; ++i) {
    double* x = inverse.Row(i);
    x[i] = 1.0;
    SolveWithTransposedFactors(factors.m_storage->m_data.get(), factors.m_storage->m_stride, n,
                               rows.data(), x);
  }
  return inverse;
}

CMatrix CMatrix::PseudoInverse() const {
  if (!IsDense()) return ErrorMatrix();
  const int32_t m = Rows();
  const int32_t n = Cols();
  if (m == 0 || n == 0) return CMatrix(n, m, 0.0);
  std::vector<const double*> rows(static_cast<size_t>(m));
  for (int32_t i = 0; i < m; ++i) rows[i] = Row(i);
  double** p = SvdInverse(rows.data(), m, n, 1);
  CMatrix result = Uninitialised(n, m);
  for (int32_t i = 0; i < n; ++i) std::copy_n(p[i + 1] + 1, m, result.Row(i));
  free_matrix(p, 1, n, 1);
  return result;
}
