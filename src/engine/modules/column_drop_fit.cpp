#include "engine/modules/column_drop_fit.h"

#include <cmath>

#include "engine/modules/collinearity.h"

namespace engine {
namespace {

// A dependent column involves an independent one when its weight on it,
// scaled by their lengths, is above this share: far above the rounding noise
// of the weights of uninvolved columns.
constexpr double kInvolvement = 1e-6;

double dot(const double* a, const double* b, int n) {
  double sum = 0.0;
  for (int r = 1; r <= n; ++r) sum += a[r] * b[r];
  return sum;
}

}  // namespace

void ColumnDropFit::factorise(double** X, const double* norms, int c, int n, const double* y,
                              double* residual) {
  c_ = c;
  n_ = n;
  r_.assign(static_cast<std::size_t>(c) * static_cast<std::size_t>(c), 0.0);
  u_.assign(static_cast<std::size_t>(c) + 1, 0.0);
  norms_.assign(norms, norms + c + 1);
  position_.assign(static_cast<std::size_t>(c) + 1, 0);
  basis_.assign(1, 0);
  for (int r = 1; r <= n; ++r) residual[r] = y[r];
  rank_ = 0;
  for (int j = 1; j <= c; ++j) {
    double* q = X[j];
    const double length = dot(q, q, n);
    if (adds_nothing(length, norms[j])) continue;
    position_[j] = ++rank_;
    basis_.push_back(j);
    const double diagonal = std::sqrt(length);
    R(j, j) = diagonal;
    for (int r = 1; r <= n; ++r) q[r] /= diagonal;
    u_[j] = dot(q, residual, n);
    for (int r = 1; r <= n; ++r) residual[r] -= u_[j] * q[r];
    for (int l = j + 1; l <= c; ++l) {
      double* z = X[l];
      const double component = dot(q, z, n);
      R(j, l) = component;
      for (int r = 1; r <= n; ++r) z[r] -= component * q[r];
    }
  }
  rss_ = dot(residual, residual, n);
  invert_basis();
  represent_dependent_columns();
}

void ColumnDropFit::drop_columns(int first, int count) {
  for (int k = 0; k < count; ++k) delete_column(first);
  position_.assign(static_cast<std::size_t>(c_) + 1, 0);
  basis_.assign(1, 0);
  for (int j = 1; j <= c_; ++j) {
    position_[j] = j;
    basis_.push_back(j);
  }
  rank_ = c_;
  invert_basis();
  represent_dependent_columns();
}

// Removes column j of the c x c triangular factor: the columns right of it
// move one place left, leaving one entry below the diagonal in each, which a
// rotation of rows l and l + 1 clears. The last row then lies outside the
// smaller model, and so does its share of Q'y.
void ColumnDropFit::delete_column(int j) {
  const int c = c_;
  std::vector<double> smaller(static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(c - 1));
  auto at = [&](int row, int column) -> double& {
    return r_[static_cast<std::size_t>(row - 1) * c + (column - 1)];
  };
  for (int row = 1; row <= c; ++row) {
    for (int column = j; column < c; ++column) at(row, column) = at(row, column + 1);
  }
  for (int l = j; l < c; ++l) {
    const double a = at(l, l);
    const double b = at(l + 1, l);
    const double length = std::hypot(a, b);
    if (length == 0.0) continue;
    const double cosine = a / length;
    const double sine = b / length;
    for (int column = l; column < c; ++column) {
      const double upper = at(l, column);
      const double lower = at(l + 1, column);
      at(l, column) = cosine * upper + sine * lower;
      at(l + 1, column) = cosine * lower - sine * upper;
    }
    const double upper = u_[l];
    const double lower = u_[l + 1];
    u_[l] = cosine * upper + sine * lower;
    u_[l + 1] = cosine * lower - sine * upper;
  }
  rss_ += u_[c] * u_[c];
  for (int row = 1; row < c; ++row) {
    for (int column = 1; column < c; ++column) {
      smaller[static_cast<std::size_t>(row - 1) * (c - 1) + (column - 1)] = at(row, column);
    }
  }
  r_.swap(smaller);
  u_.pop_back();
  norms_.erase(norms_.begin() + j);
  c_ = c - 1;
}

// S = R_BB^-1 by back substitution, and b = S u_B.
void ColumnDropFit::invert_basis() {
  s_.assign(static_cast<std::size_t>(rank_) * static_cast<std::size_t>(rank_), 0.0);
  for (int j = 1; j <= rank_; ++j) {
    S(j, j) = 1.0 / R(basis_[j], basis_[j]);
    for (int i = j - 1; i >= 1; --i) {
      double sum = 0.0;
      for (int l = i + 1; l <= j; ++l) sum += R(basis_[i], basis_[l]) * S(l, j);
      S(i, j) = -sum / R(basis_[i], basis_[i]);
    }
  }
  b_.assign(static_cast<std::size_t>(rank_) + 1, 0.0);
  for (int i = 1; i <= rank_; ++i) {
    double sum = 0.0;
    for (int l = i; l <= rank_; ++l) sum += S(i, l) * u_[basis_[l]];
    b_[i] = sum;
  }
}

// w_d = S R_Bd for each dependent column d, each weight scaled by the length
// of its independent column over that of d.
void ColumnDropFit::represent_dependent_columns() {
  dependent_.clear();
  weights_.clear();
  for (int d = 1; d <= c_; ++d) {
    if (position_[d] != 0 || !(norms_[d] > 0.0)) continue;
    dependent_.push_back(d);
    for (int i = 1; i <= rank_; ++i) {
      double sum = 0.0;
      for (int l = i; l <= rank_ && basis_[l] < d; ++l) sum += S(i, l) * R(basis_[l], d);
      weights_.push_back(sum * std::sqrt(norms_[basis_[i]] / norms_[d]));
    }
  }
}

// How many of the lost directions (places in B) the dependent columns
// outside the group give back: 0, 1 or 2.
int ColumnDropFit::restored_directions(int first, int count, const Places& lost) const {
  double g11 = 0.0, g12 = 0.0, g22 = 0.0;
  for (std::size_t k = 0; k < dependent_.size(); ++k) {
    const int d = dependent_[k];
    if (d >= first && d < first + count) continue;
    const double v1 = weight(k, lost.place[0]);
    const double v2 = lost.size > 1 ? weight(k, lost.place[1]) : 0.0;
    g11 += v1 * v1;
    g12 += v1 * v2;
    g22 += v2 * v2;
  }
  const double trace = g11 + g22;
  if (!(trace > kInvolvement * kInvolvement)) return 0;
  if (lost.size == 1) return 1;
  return g11 * g22 - g12 * g12 > 1e-12 * trace * trace ? 2 : 1;
}

// b_J' (V_JJ)^-1 b_J over the lost places J of B, V = S S'.
double ColumnDropFit::quadratic_rise(const Places& lost) const {
  auto v = [&](int a, int b) {
    double sum = 0.0;
    for (int l = (a > b ? a : b); l <= rank_; ++l) sum += S(a, l) * S(b, l);
    return sum;
  };
  const int a = lost.place[0];
  const double b1 = b_[a];
  const double v11 = v(a, a);
  if (lost.size == 1) return b1 * b1 / v11;
  const int b = lost.place[1];
  const double b2 = b_[b];
  const double v22 = v(b, b);
  const double v12 = v(a, b);
  const double determinant = v11 * v22 - v12 * v12;
  if (!(determinant > 0.0)) return b1 * b1 / v11;
  return (v22 * b1 * b1 - 2.0 * v12 * b1 * b2 + v11 * b2 * b2) / determinant;
}

bool ColumnDropFit::rise_without(int first, int count, double* rise) const {
  Places lost{{0, 0}, 0};
  for (int j = first; j < first + count && lost.size < 2; ++j) {
    if (position_[j] != 0) lost.place[lost.size++] = position_[j];
  }
  *rise = 0.0;
  if (lost.size == 0) return true;
  const int restored = restored_directions(first, count, lost);
  if (restored == lost.size) return true;
  if (restored == 0) {
    *rise = quadratic_rise(lost);
    return true;
  }
  return false;
}

}  // namespace engine
