#pragma once
// An independent maximum-likelihood fit of a normal mixture over QTL-genotype
// configurations, for checking the MIM models: each individual has a list
// of (prior, design row); y = mean + beta . x + e. The fit is EM with the
// complete M-step (weighted least squares of all effects and the mean at
// once), iterated until the log-likelihood no longer moves, and ordinary
// least squares for the case of one configuration per individual.

#include <cmath>
#include <vector>

// The density constant of the models.
inline constexpr double kReferenceDensity = 0.3989422734164849;

struct ReferenceConfiguration {
  double prior;
  std::vector<double> x;
};

struct ReferenceFit {
  std::vector<double> beta;
  double mean = 0.0;
  double sigma = 1.0;
  double loglik = 0.0;
};

// Solves the symmetric positive definite system a z = b (a row-major n x n)
// by Gaussian elimination with partial pivoting.
inline std::vector<double> SolveLinearSystem(std::vector<double> a, std::vector<double> b) {
  const int n = static_cast<int>(b.size());
  for (int col = 0; col < n; ++col) {
    int pivot = col;
    for (int r = col + 1; r < n; ++r) {
      if (std::fabs(a[r * n + col]) > std::fabs(a[pivot * n + col])) pivot = r;
    }
    for (int c = 0; c < n; ++c) std::swap(a[col * n + c], a[pivot * n + c]);
    std::swap(b[col], b[pivot]);
    for (int r = col + 1; r < n; ++r) {
      const double f = a[r * n + col] / a[col * n + col];
      for (int c = col; c < n; ++c) a[r * n + c] -= f * a[col * n + c];
      b[r] -= f * b[col];
    }
  }
  std::vector<double> z(n);
  for (int r = n - 1; r >= 0; --r) {
    double sum = b[r];
    for (int c = r + 1; c < n; ++c) sum -= a[r * n + c] * z[c];
    z[r] = sum / a[r * n + r];
  }
  return z;
}

// Least squares of y on the rows (the intercept included as a column): the
// coefficients, the residual sum of squares and that about the mean.
struct LeastSquares {
  std::vector<double> coefficients;
  double rss = 0.0;
  double rss0 = 0.0;
};

inline LeastSquares FitLeastSquares(const std::vector<std::vector<double>>& rows,
                                    const std::vector<double>& y) {
  const int q = static_cast<int>(rows[0].size());
  std::vector<double> a(q * q, 0.0);
  std::vector<double> b(q, 0.0);
  double sum = 0.0;
  for (size_t i = 0; i < rows.size(); ++i) {
    sum += y[i];
    for (int r = 0; r < q; ++r) {
      b[r] += rows[i][r] * y[i];
      for (int c = 0; c < q; ++c) a[r * q + c] += rows[i][r] * rows[i][c];
    }
  }
  LeastSquares fit;
  fit.coefficients = SolveLinearSystem(a, b);
  const double mean = sum / static_cast<double>(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    double fitted = 0.0;
    for (int r = 0; r < q; ++r) fitted += rows[i][r] * fit.coefficients[r];
    fit.rss += (y[i] - fitted) * (y[i] - fitted);
    fit.rss0 += (y[i] - mean) * (y[i] - mean);
  }
  return fit;
}

class MixtureReference {
 public:
  MixtureReference(std::vector<double> y, std::vector<std::vector<ReferenceConfiguration>> configs)
      : y_(std::move(y)), configs_(std::move(configs)) {
    for (const auto& list : configs_) {
      if (!list.empty()) p_ = static_cast<int>(list[0].x.size());
    }
  }

  double LogLikelihood(const std::vector<double>& beta, double mean, double sigma) const {
    double sum = 0.0;
    for (size_t i = 0; i < y_.size(); ++i) {
      double li = 0.0;
      for (const auto& c : configs_[i]) {
        const double r = (y_[i] - mean - Dot(c.x, beta)) / sigma;
        li += c.prior * kReferenceDensity / sigma * std::exp(-0.5 * r * r);
      }
      sum += std::log(li);
    }
    return sum;
  }

  // EM with the complete M-step from the trait's mean and SD, until the
  // log-likelihood changes by less than 1e-12.
  ReferenceFit Maximise() const {
    const int n = static_cast<int>(y_.size());
    ReferenceFit fit;
    fit.beta.assign(p_, 0.0);
    double sum = 0.0;
    for (double v : y_) sum += v;
    fit.mean = sum / n;
    double squares = 0.0;
    for (double v : y_) squares += (v - fit.mean) * (v - fit.mean);
    fit.sigma = std::sqrt(squares / n);
    double previous = -1e300;
    for (int iteration = 0; iteration < 200000; ++iteration) {
      fit.loglik = LogLikelihood(fit.beta, fit.mean, fit.sigma);
      if (std::fabs(fit.loglik - previous) < 1e-12) break;
      previous = fit.loglik;
      MStep(fit);
    }
    fit.loglik = LogLikelihood(fit.beta, fit.mean, fit.sigma);
    return fit;
  }

 private:
  static double Dot(const std::vector<double>& a, const std::vector<double>& b) {
    double s = 0.0;
    for (size_t k = 0; k < a.size(); ++k) s += a[k] * b[k];
    return s;
  }

  void MStep(ReferenceFit& fit) const {
    const int q = p_ + 1;  // the mean, then the effects
    std::vector<double> a(q * q, 0.0);
    std::vector<double> b(q, 0.0);
    std::vector<std::vector<double>> weights(y_.size());
    for (size_t i = 0; i < y_.size(); ++i) {
      double total = 0.0;
      for (const auto& c : configs_[i]) {
        const double r = (y_[i] - fit.mean - Dot(c.x, fit.beta)) / fit.sigma;
        weights[i].push_back(c.prior * std::exp(-0.5 * r * r));
        total += weights[i].back();
      }
      for (size_t k = 0; k < configs_[i].size(); ++k) {
        const double w = weights[i][k] / total;
        weights[i][k] = w;
        std::vector<double> z(q, 1.0);
        for (int e = 0; e < p_; ++e) z[e + 1] = configs_[i][k].x[e];
        for (int r = 0; r < q; ++r) {
          b[r] += w * z[r] * y_[i];
          for (int c = 0; c < q; ++c) a[r * q + c] += w * z[r] * z[c];
        }
      }
    }
    const std::vector<double> solution = SolveLinearSystem(a, b);
    fit.mean = solution[0];
    for (int e = 0; e < p_; ++e) fit.beta[e] = solution[e + 1];
    double squares = 0.0;
    for (size_t i = 0; i < y_.size(); ++i) {
      for (size_t k = 0; k < configs_[i].size(); ++k) {
        const double r = y_[i] - fit.mean - Dot(configs_[i][k].x, fit.beta);
        squares += weights[i][k] * r * r;
      }
    }
    fit.sigma = std::sqrt(squares / static_cast<double>(y_.size()));
  }

  std::vector<double> y_;
  std::vector<std::vector<ReferenceConfiguration>> configs_;
  int p_ = 0;
};
