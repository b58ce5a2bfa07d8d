/*
 * Fits a normal mixture of three genotype classes by EM and returns twice its gain in
 * log-likelihood over the fit without a QTL. fit_mixture starts from ordinary_least_squares, then
 * alternates posteriors, which weights the classes of each individual under the current
 * Parameters, with maximise, which turns the weights into one linear system for solve.
 * log_likelihood decides when to stop. One ClassMeans is chosen per hypothesis and passed to every
 * step, so that the densities and the regression columns describe the same model.
 */
#include "scan_mixture_reference.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace engine::testing::scan {
namespace {

using Matrix = std::vector<std::vector<double>>;

// Solves A x = b by Gaussian elimination with partial pivoting.
std::vector<double> solve(Matrix A, std::vector<double> b) {
  const std::size_t m = b.size();
  for (std::size_t col = 0; col < m; ++col) {
    std::size_t pivot = col;
    for (std::size_t r = col + 1; r < m; ++r) {
      if (std::fabs(A[r][col]) > std::fabs(A[pivot][col])) pivot = r;
    }
    std::swap(A[col], A[pivot]);
    std::swap(b[col], b[pivot]);
    // The pivot is the largest entry left in its column, so a zero means that the column depends
    // on earlier ones. For rows (1, 2) and (2, 4), the swap and f = 0.5 leave 2 - 0.5 * 4 = 0.
    if (A[col][col] == 0.0) throw std::runtime_error("singular normal equations");
    for (std::size_t r = col + 1; r < m; ++r) {
      const double f = A[r][col] / A[col][col];
      for (std::size_t k = col; k < m; ++k) A[r][k] -= f * A[col][k];
      b[r] -= f * b[col];
    }
  }
  std::vector<double> x(m);
  // The test comes before the decrement, so the unsigned r runs from m - 1 down to 0 without
  // wrapping.
  for (std::size_t r = m; r-- > 0;) {
    double s = b[r];
    for (std::size_t k = r + 1; k < m; ++k) s -= A[r][k] * x[k];
    x[r] = s / A[r][r];
  }
  return x;
}

// Coefficients of (a, d) in the mean of each class QQ, Qq, qq.
struct ClassMeans {
  double a[3];
  double d[3];
};

// The numbers serve both as multipliers of a and d in the densities and as regression columns in
// maximise.
ClassMeans class_means(QtlEffects effects) {
  switch (effects) {
    case QtlEffects::kBackcross:
      return {{1, 0, 0}, {0, 0, 0}};
    case QtlEffects::kAdditive:
      return {{2, 1, 0}, {0, 0, 0}};
    case QtlEffects::kDominance:
      return {{0, 0, 0}, {0, 1, 0}};
    case QtlEffects::kBoth:
      return {{2, 1, 0}, {0, 1, 0}};
  }
  return {};
}

double normal_density(double e, double variance) {
  // Needs a variance above 0.
  return std::exp(-e * e / (2.0 * variance)) / std::sqrt(2.0 * std::numbers::pi * variance);
}

// An effect that the hypothesis does not fit stays 0 and drops out of the class means, so the same
// formulas serve every hypothesis.
struct Parameters {
  std::vector<double> beta;
  double a = 0.0;
  double d = 0.0;
  double variance = 1.0;
};

double fitted(const std::vector<double>& x, const std::vector<double>& beta) {
  double s = 0.0;
  for (std::size_t k = 0; k < beta.size(); ++k) s += x[k] * beta[k];
  return s;
}

double log_likelihood(const Matrix& X, const std::vector<double>& y, const Matrix& priors,
                      const ClassMeans& means, const Parameters& t) {
  double sum = 0.0;
  for (std::size_t i = 0; i < y.size(); ++i) {
    const double e = y[i] - fitted(X[i], t.beta);
    double f = 0.0;
    for (int j = 0; j < 3; ++j) {
      f += priors[i][j] * normal_density(e - means.a[j] * t.a - means.d[j] * t.d, t.variance);
    }
    sum += std::log(f);
  }
  return sum;
}

Matrix posteriors(const Matrix& X, const std::vector<double>& y, const Matrix& priors,
                  const ClassMeans& means, const Parameters& t) {
  Matrix w(y.size(), std::vector<double>(3, 0.0));
  for (std::size_t i = 0; i < y.size(); ++i) {
    const double e = y[i] - fitted(X[i], t.beta);
    double total = 0.0;
    for (int j = 0; j < 3; ++j) {
      w[i][j] = priors[i][j] * normal_density(e - means.a[j] * t.a - means.d[j] * t.d, t.variance);
      total += w[i][j];
    }
    // The weights of an individual sum to 1, and a class with prior 0 keeps weight 0.
    for (int j = 0; j < 3; ++j) w[i][j] /= total;
  }
  return w;
}

// The M-step of the EM: weighted least squares of the expanded data.
Parameters maximise(const Matrix& X, const std::vector<double>& y, const Matrix& w,
                    const ClassMeans& means, QtlEffects effects) {
  const std::size_t p = X[0].size();
  // Only fitted effects get a column: the column of an unfitted one would be all zeros and make
  // the equations singular.
  const bool fit_a = effects != QtlEffects::kDominance;
  const bool fit_d = effects == QtlEffects::kDominance || effects == QtlEffects::kBoth;
  const std::size_t m = p + (fit_a ? 1 : 0) + (fit_d ? 1 : 0);
  Matrix A(m, std::vector<double>(m, 0.0));
  std::vector<double> b(m, 0.0);
  // The order covariates, a, d fixes where the effects are read from the solution below.
  auto row_of = [&](std::size_t i, int j) {
    std::vector<double> z = X[i];
    if (fit_a) z.push_back(means.a[j]);
    if (fit_d) z.push_back(means.d[j]);
    return z;
  };
  for (std::size_t i = 0; i < y.size(); ++i) {
    for (int j = 0; j < 3; ++j) {
      if (w[i][j] == 0.0) continue;
      const std::vector<double> z = row_of(i, j);
      for (std::size_t r = 0; r < m; ++r) {
        b[r] += w[i][j] * z[r] * y[i];
        for (std::size_t c = 0; c < m; ++c) A[r][c] += w[i][j] * z[r] * z[c];
      }
    }
  }
  const std::vector<double> g = solve(A, b);
  Parameters t;
  t.beta.assign(g.begin(), g.begin() + static_cast<long>(p));
  if (fit_a) t.a = g[p];
  // With two covariates, kBoth has a in g[2] and d in g[3], while kDominance has d in g[2].
  if (fit_d) t.d = g[p + (fit_a ? 1 : 0)];
  double squares = 0.0;
  for (std::size_t i = 0; i < y.size(); ++i) {
    for (int j = 0; j < 3; ++j) {
      const std::vector<double> z = row_of(i, j);
      double f = 0.0;
      for (std::size_t r = 0; r < m; ++r) f += z[r] * g[r];
      squares += w[i][j] * (y[i] - f) * (y[i] - f);
    }
  }
  // The weights add up to the number of individuals, so this is the maximum-likelihood variance,
  // with no correction for the fitted coefficients.
  t.variance = squares / static_cast<double>(y.size());
  return t;
}

// The model without a QTL.
Parameters ordinary_least_squares(const Matrix& X, const std::vector<double>& y) {
  const std::size_t p = X[0].size();
  Matrix A(p, std::vector<double>(p, 0.0));
  std::vector<double> b(p, 0.0);
  for (std::size_t i = 0; i < y.size(); ++i) {
    for (std::size_t r = 0; r < p; ++r) {
      b[r] += X[i][r] * y[i];
      for (std::size_t c = 0; c < p; ++c) A[r][c] += X[i][r] * X[i][c];
    }
  }
  Parameters t;
  t.beta = solve(A, b);
  double squares = 0.0;
  for (std::size_t i = 0; i < y.size(); ++i) {
    const double e = y[i] - fitted(X[i], t.beta);
    squares += e * e;
  }
  // Dividing by n, not by n - p, is what the closed form of L0 in fit_mixture relies on.
  t.variance = squares / static_cast<double>(y.size());
  return t;
}

}  // namespace

MixtureReference fit_mixture(const Matrix& X, const std::vector<double>& y, const Matrix& priors,
                             QtlEffects effects) {
  const ClassMeans means = class_means(effects);
  const double n = static_cast<double>(y.size());
  Parameters t = ordinary_least_squares(X, y);
  // With variance = squares / n the exponents of the densities sum to -n / 2, which gives the + 1.
  // For n = 2 and variance 1, L0 = -(ln(2 pi) + 1), about -2.838.
  const double L0 = -0.5 * n * (std::log(2.0 * std::numbers::pi * t.variance) + 1.0);

  double L = log_likelihood(X, y, priors, means, t);
  // In the first pass a and d are 0, all classes have the same density, and the posteriors equal
  // priors that sum to 1. The effects move away from 0 in the M-step that follows.
  for (int pass = 0; pass < 200000; ++pass) {
    const Matrix w = posteriors(X, y, priors, means, t);
    t = maximise(X, y, w, means, effects);
    const double next = log_likelihood(X, y, priors, means, t);
    // Compared before L is overwritten. The tolerance is absolute, and reaching the pass limit
    // ends the loop without an error.
    const bool done = std::fabs(next - L) < 1e-11;
    L = next;
    if (done) break;
  }
  return {2.0 * (L - L0), t.a, t.d, t.variance};
}

}  // namespace engine::testing::scan
