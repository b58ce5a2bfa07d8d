#pragma once
// Small dense algebra written for the tests, apart from the code under
// test: Gauss-Jordan inversion and ordinary least squares.

#include <cmath>
#include <utility>
#include <vector>

namespace multi_location {

using Matrix = std::vector<std::vector<double>>;

// Inverse and determinant by Gauss-Jordan elimination with partial pivoting.
inline Matrix Invert(Matrix a, double* determinant) {
  const size_t n = a.size();
  Matrix inverse(n, std::vector<double>(n, 0.0));
  for (size_t i = 0; i < n; ++i) inverse[i][i] = 1.0;
  double det = 1.0;
  for (size_t c = 0; c < n; ++c) {
    size_t pivot = c;
    for (size_t r = c + 1; r < n; ++r) {
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    }
    if (pivot != c) {
      std::swap(a[pivot], a[c]);
      std::swap(inverse[pivot], inverse[c]);
      det = -det;
    }
    const double p = a[c][c];
    det *= p;
    for (size_t k = 0; k < n; ++k) {
      a[c][k] /= p;
      inverse[c][k] /= p;
    }
    for (size_t r = 0; r < n; ++r) {
      if (r == c) continue;
      const double f = a[r][c];
      for (size_t k = 0; k < n; ++k) {
        a[r][k] -= f * a[c][k];
        inverse[r][k] -= f * inverse[c][k];
      }
    }
  }
  if (determinant != nullptr) *determinant = det;
  return inverse;
}

// Least-squares coefficients of y on the columns of x (rows are
// observations), by the normal equations.
inline std::vector<double> LeastSquares(const Matrix& x, const std::vector<double>& y) {
  const size_t p = x.front().size();
  Matrix xx(p, std::vector<double>(p, 0.0));
  std::vector<double> xy(p, 0.0);
  for (size_t i = 0; i < x.size(); ++i) {
    for (size_t a = 0; a < p; ++a) {
      xy[a] += x[i][a] * y[i];
      for (size_t b = 0; b < p; ++b) xx[a][b] += x[i][a] * x[i][b];
    }
  }
  const Matrix inverse = Invert(xx, nullptr);
  std::vector<double> beta(p, 0.0);
  for (size_t a = 0; a < p; ++a) {
    for (size_t b = 0; b < p; ++b) beta[a] += inverse[a][b] * xy[b];
  }
  return beta;
}

}  // namespace multi_location
