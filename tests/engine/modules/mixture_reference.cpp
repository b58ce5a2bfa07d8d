/*
 * Fits the mixture by plain EM on dense matrices. A least-squares step with one class of weight 1
 * gives the background likelihood; after it each pass refits coefficients and covariance from the
 * current posteriors, then computes the likelihood and new posteriors from that fit. The same
 * Gauss-Jordan routine solves the normal equations and inverts the covariance. A separate function
 * evaluates the likelihood at parameters the caller supplies, without fitting.
 */
#include "mixture_reference.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

namespace engine::testing {
namespace {

using Matrix = std::vector<std::vector<double>>;

Matrix zeros(std::size_t rows, std::size_t columns) {
  return Matrix(rows, std::vector<double>(columns, 0.0));
}

// Solves A x = b for every trait's right-hand side (columns of rhs).
Matrix solve(const Matrix& a, const Matrix& rhs) {
  Matrix inv;
  dense_det_inverse(a, inv);
  Matrix x = zeros(rhs.size(), a.size());
  for (std::size_t k = 0; k < rhs.size(); ++k) {
    for (std::size_t r = 0; r < a.size(); ++r) {
      for (std::size_t c = 0; c < a.size(); ++c) x[k][r] += inv[r][c] * rhs[k][c];
    }
  }
  return x;
}

double quadratic_form(const Matrix& inv, const std::vector<double>& v) {
  double q = 0.0;
  for (std::size_t r = 0; r < v.size(); ++r) {
    for (std::size_t c = 0; c < v.size(); ++c) q += v[r] * inv[r][c] * v[c];
  }
  return q;
}

class ReferenceFit {
 public:
  explicit ReferenceFit(const MixtureData& data)
      : d_(data),
        n_(static_cast<std::size_t>(data.n)),
        t_(static_cast<std::size_t>(data.t)),
        q_(data.covariates[0].size()),
        classes_(data.class_effects.size()) {}

  MixtureFitResult run();

 private:
  // The regressors of individual i in class j.
  std::vector<double> regressors(std::size_t i, std::size_t j, bool with_effects) const {
    // Background columns come first and effects after them, so effect e has coefficient q_ + e;
    // run() relies on this order when it copies the effects out.
    std::vector<double> x = d_.covariates[i];
    if (with_effects) x.insert(x.end(), d_.class_effects[j].begin(), d_.class_effects[j].end());
    return x;
  }

  std::vector<double> residual(const Matrix& b, std::size_t i, std::size_t j,
                               bool with_effects) const {
    const std::vector<double> x = regressors(i, j, with_effects);
    std::vector<double> e(t_);
    for (std::size_t k = 0; k < t_; ++k) {
      double mean = 0.0;
      for (std::size_t c = 0; c < x.size(); ++c) mean += b[k][c] * x[c];
      e[k] = d_.y[k][i] - mean;
    }
    return e;
  }

  // Weighted least squares of every trait and the covariance of the residuals.
  void maximise(const Matrix& weights, bool with_effects, Matrix& b, Matrix& sigma) const {
    const std::size_t p = q_ + (with_effects ? d_.class_effects[0].size() : 0);
    Matrix a = zeros(p, p);
    Matrix rhs = zeros(t_, p);
    for (std::size_t i = 0; i < n_; ++i) {
      // The row length of the weights sets the number of classes: the background fit passes a
      // single column, and with_effects then keeps the effects of class 0 out of the regressors.
      for (std::size_t j = 0; j < weights[i].size(); ++j) {
        const double w = weights[i][j];
        if (w == 0.0) continue;
        const std::vector<double> x = regressors(i, j, with_effects);
        for (std::size_t r = 0; r < p; ++r) {
          for (std::size_t c = 0; c < p; ++c) a[r][c] += w * x[r] * x[c];
          for (std::size_t k = 0; k < t_; ++k) rhs[k][r] += w * x[r] * d_.y[k][i];
        }
      }
    }
    b = solve(a, rhs);
    sigma = zeros(t_, t_);
    for (std::size_t i = 0; i < n_; ++i) {
      for (std::size_t j = 0; j < weights[i].size(); ++j) {
        const double w = weights[i][j];
        if (w == 0.0) continue;
        const std::vector<double> e = residual(b, i, j, with_effects);
        for (std::size_t r = 0; r < t_; ++r) {
          // Dividing by n, not by n less the number of coefficients, gives the maximum-likelihood
          // covariance; it presumes that each individual's weights sum to 1.
          for (std::size_t c = 0; c < t_; ++c) sigma[r][c] += w * e[r] * e[c] / d_.n;
        }
      }
    }
  }

  const MixtureData& d_;
  std::size_t n_;
  std::size_t t_;
  std::size_t q_;
  std::size_t classes_;
};

MixtureFitResult ReferenceFit::run() {
  MixtureFitResult result;
  Matrix b;
  Matrix sigma;
  Matrix inv;
  maximise(Matrix(n_, std::vector<double>(1, 1.0)), false, b, sigma);
  // At the fitted covariance the quadratic forms of all individuals sum to n * t, so the exponents
  // add -n * t / 2 without a loop: with n = 100 and t = 2 they add -100.
  result.null_likelihood =
      -0.5 * d_.n * (std::log(std::fabs(dense_det_inverse(sigma, inv))) + d_.t);

  Matrix weights = d_.priors;
  double previous = -std::numeric_limits<double>::infinity();
  for (int iteration = 0; iteration < 200000; ++iteration) {
    maximise(weights, true, b, sigma);
    const double det = dense_det_inverse(sigma, inv);
    // The likelihood belongs to the coefficients fitted just above, while the weights are
    // overwritten for the next pass; on leaving the loop b and result.likelihood therefore
    // describe the same fit.
    double likelihood = -0.5 * d_.n * std::log(det);
    for (std::size_t i = 0; i < n_; ++i) {
      double total = 0.0;
      for (std::size_t j = 0; j < classes_; ++j) {
        const double prior = d_.priors[i][j];
        weights[i][j] = prior == 0.0
                            ? 0.0
                            : prior * std::exp(-0.5 * quadratic_form(inv, residual(b, i, j, true)));
        total += weights[i][j];
      }
      for (double& w : weights[i]) w /= total;
      likelihood += std::log(total);
    }
    result.likelihood = likelihood;
    if (std::fabs(likelihood - previous) < 1e-12) break;
    previous = likelihood;
  }
  result.effects = zeros(t_, d_.class_effects[0].size());
  for (std::size_t k = 0; k < t_; ++k) {
    for (std::size_t e = 0; e < result.effects[k].size(); ++e) result.effects[k][e] = b[k][q_ + e];
  }
  return result;
}

}  // namespace

// Reduces a, a copy that is used up, to the identity and applies the same row operations to inv.
// Each row swap flips the determinant's sign: for {{0, 2}, {1, 0}} the swap gives -1, the pivots 1
// and 2 make it -2, and inv ends as {{0, 1}, {0.5, 0}}.
double dense_det_inverse(std::vector<std::vector<double>> a,
                         std::vector<std::vector<double>>& inv) {
  const std::size_t m = a.size();
  inv = zeros(m, m);
  for (std::size_t i = 0; i < m; ++i) inv[i][i] = 1.0;
  double det = 1.0;
  for (std::size_t c = 0; c < m; ++c) {
    std::size_t pivot = c;
    for (std::size_t r = c + 1; r < m; ++r) {
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    }
    // With no nonzero pivot left the matrix is singular; inv is then only partly reduced and not
    // an inverse.
    if (a[pivot][c] == 0.0) return 0.0;
    if (pivot != c) {
      std::swap(a[pivot], a[c]);
      std::swap(inv[pivot], inv[c]);
      det = -det;
    }
    const double diagonal = a[c][c];
    det *= diagonal;
    for (std::size_t k = 0; k < m; ++k) {
      a[c][k] /= diagonal;
      inv[c][k] /= diagonal;
    }
    for (std::size_t r = 0; r < m; ++r) {
      if (r == c) continue;
      // The factor is copied first because the loop changes a[r][c] itself at k == c. Rows above
      // the pivot are cleared too, so no back substitution follows.
      const double f = a[r][c];
      for (std::size_t k = 0; k < m; ++k) {
        a[r][k] -= f * a[c][k];
        inv[r][k] -= f * inv[c][k];
      }
    }
  }
  return det;
}

MixtureFitResult fit_mixture_reference(const MixtureData& data) { return ReferenceFit(data).run(); }

// Does the likelihood half of a pass in run() without updating posteriors. The background means
// are already out of the residuals, so y, covariates and t of data are not read.
double mixture_log_likelihood(const MixtureData& data, const Matrix& residuals,
                              const Matrix& effects, const Matrix& covariance) {
  const std::size_t t = residuals.size();
  Matrix inv;
  double likelihood = -0.5 * data.n * std::log(dense_det_inverse(covariance, inv));
  std::vector<double> v(t);
  for (std::size_t i = 0; i < static_cast<std::size_t>(data.n); ++i) {
    double total = 0.0;
    for (std::size_t j = 0; j < data.class_effects.size(); ++j) {
      for (std::size_t k = 0; k < t; ++k) {
        double mean = 0.0;
        for (std::size_t e = 0; e < data.class_effects[j].size(); ++e) {
          mean += data.class_effects[j][e] * effects[k][e];
        }
        v[k] = residuals[k][i] - mean;
      }
      total += data.priors[i][j] * std::exp(-0.5 * quadratic_form(inv, v));
    }
    likelihood += std::log(total);
  }
  return likelihood;
}

}  // namespace engine::testing
