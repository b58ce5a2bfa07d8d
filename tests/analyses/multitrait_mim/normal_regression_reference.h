#pragma once
// Reference fits of the multi-trait MIM tests, written apart from the
// program: least squares of one trait on design columns, and the maximum
// likelihood of the multivariate normal regression of several traits on
// them with coefficients held at 0 or tied equal.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "../multi_location/reference_algebra.h"

namespace normal_regression_reference {

using Matrix = std::vector<std::vector<double>>;

// Solves the small system a x = b (Gaussian elimination with pivoting).
inline std::vector<double> Solve(Matrix a, std::vector<double> b) {
  const size_t n = b.size();
  for (size_t k = 0; k < n; ++k) {
    size_t pivot = k;
    for (size_t i = k + 1; i < n; ++i) {
      if (std::fabs(a[i][k]) > std::fabs(a[pivot][k])) pivot = i;
    }
    std::swap(a[k], a[pivot]);
    std::swap(b[k], b[pivot]);
    for (size_t i = k + 1; i < n; ++i) {
      const double f = a[i][k] / a[k][k];
      for (size_t j = k; j < n; ++j) a[i][j] -= f * a[k][j];
      b[i] -= f * b[k];
    }
  }
  std::vector<double> x(n);
  for (size_t k = n; k-- > 0;) {
    double s = b[k];
    for (size_t j = k + 1; j < n; ++j) s -= a[k][j] * x[j];
    x[k] = s / a[k][k];
  }
  return x;
}

// Ordinary least squares of y on the columns (an intercept first).
inline std::vector<double> LeastSquares(const Matrix& columns, const std::vector<double>& y) {
  const size_t p = columns.size();
  Matrix xtx(p, std::vector<double>(p, 0.0));
  std::vector<double> xty(p, 0.0);
  for (size_t i = 0; i < y.size(); ++i) {
    for (size_t a = 0; a < p; ++a) {
      xty[a] += columns[a][i] * y[i];
      for (size_t b = 0; b < p; ++b) xtx[a][b] += columns[a][i] * columns[b][i];
    }
  }
  return Solve(xtx, xty);
}

// The residual sum of squares of y about its least-squares fit.
inline double ResidualSquares(const Matrix& columns, const std::vector<double>& y) {
  const std::vector<double> b = LeastSquares(columns, y);
  double sum = 0.0;
  for (size_t i = 0; i < y.size(); ++i) {
    double e = y[i];
    for (size_t a = 0; a < b.size(); ++a) e -= b[a] * columns[a][i];
    sum += e * e;
  }
  return sum;
}

// The single-trait likelihood ratio of the columns `tested` (indexes into
// `columns`): n ln(RSS without them / RSS with all columns).
inline double SingleTraitRatio(const Matrix& columns, const std::vector<double>& y,
                               const std::vector<size_t>& tested) {
  Matrix kept;
  for (size_t c = 0; c < columns.size(); ++c) {
    bool dropped = false;
    for (size_t t : tested) dropped = dropped || t == c;
    if (!dropped) kept.push_back(columns[c]);
  }
  return static_cast<double>(y.size()) *
         std::log(ResidualSquares(kept, y) / ResidualSquares(columns, y));
}

// One population of a regression: its design columns x[c] (an intercept
// first), its traits y[t] and, per trait and column, the parameter of the
// coefficient (-1 holds it at 0; coefficients that name one parameter, in
// this or another population, are equal).
struct RegressionPopulation {
  Matrix columns;
  Matrix traits;
  std::vector<std::vector<int>> parameterOf;
};

struct RegressionMaximum {
  double logLikelihood = 0.0;        // sum of -n/2 (ln det(2 pi V) + T) at the maximum
  std::vector<Matrix> coefficients;  // [population][trait][column]
};

// The maximum likelihood of y_i = B_p x_i + e_i, e_i ~ N(0, V_p), for every
// population p. Iterated generalised least squares: given the V_p the
// parameters solve the normal equations of the generalised least squares
// summed over the populations, given them each V_p is its population's mean
// residual cross-product. Each step is the exact maximum over its block, so
// the likelihood climbs to the maximum; the loop stops when it no longer
// moves.
inline RegressionMaximum MaximiseNormalRegression(
    const std::vector<RegressionPopulation>& populations) {
  int parameters = 0;
  for (const RegressionPopulation& population : populations) {
    for (const auto& row : population.parameterOf) {
      for (int k : row) parameters = std::max(parameters, k + 1);
    }
  }
  // Per population the cross-products of the columns and of traits and columns.
  std::vector<Matrix> cross;
  std::vector<Matrix> traitCross;
  std::vector<Matrix> covariance;
  for (const RegressionPopulation& population : populations) {
    const size_t n = population.traits[0].size();
    const size_t columnCount = population.columns.size();
    const size_t traitCount = population.traits.size();
    Matrix xx(columnCount, std::vector<double>(columnCount, 0.0));
    Matrix yx(traitCount, std::vector<double>(columnCount, 0.0));
    for (size_t i = 0; i < n; ++i) {
      for (size_t c = 0; c < columnCount; ++c) {
        for (size_t d = 0; d < columnCount; ++d)
          xx[c][d] += population.columns[c][i] * population.columns[d][i];
        for (size_t t = 0; t < traitCount; ++t)
          yx[t][c] += population.traits[t][i] * population.columns[c][i];
      }
    }
    cross.push_back(xx);
    traitCross.push_back(yx);
    Matrix identity(traitCount, std::vector<double>(traitCount, 0.0));
    for (size_t t = 0; t < traitCount; ++t) identity[t][t] = 1.0;
    covariance.push_back(identity);
  }
  const double twoPi = 2.0 * std::acos(-1.0);
  RegressionMaximum fit;
  double previous = -1e300;
  for (int iteration = 0; iteration < 100000; ++iteration) {
    Matrix normal(parameters, std::vector<double>(parameters, 0.0));
    std::vector<double> right(parameters, 0.0);
    for (size_t p = 0; p < populations.size(); ++p) {
      const std::vector<std::vector<int>>& parameterOf = populations[p].parameterOf;
      const Matrix inverse = multi_location::Invert(covariance[p], nullptr);
      for (size_t t = 0; t < inverse.size(); ++t) {
        for (size_t c = 0; c < cross[p].size(); ++c) {
          const int k = parameterOf[t][c];
          if (k < 0) continue;
          for (size_t l = 0; l < inverse.size(); ++l) {
            right[k] += inverse[t][l] * traitCross[p][l][c];
            for (size_t d = 0; d < cross[p].size(); ++d) {
              if (parameterOf[l][d] >= 0)
                normal[k][parameterOf[l][d]] += inverse[t][l] * cross[p][c][d];
            }
          }
        }
      }
    }
    const std::vector<double> theta = Solve(normal, right);
    fit.coefficients.clear();
    fit.logLikelihood = 0.0;
    for (size_t p = 0; p < populations.size(); ++p) {
      const RegressionPopulation& population = populations[p];
      const size_t n = population.traits[0].size();
      const size_t traitCount = population.traits.size();
      Matrix b(traitCount, std::vector<double>(population.columns.size(), 0.0));
      Matrix residuals(traitCount, std::vector<double>(n));
      for (size_t t = 0; t < traitCount; ++t) {
        for (size_t c = 0; c < b[t].size(); ++c) {
          if (population.parameterOf[t][c] >= 0) b[t][c] = theta[population.parameterOf[t][c]];
        }
        for (size_t i = 0; i < n; ++i) {
          double e = population.traits[t][i];
          for (size_t c = 0; c < b[t].size(); ++c) e -= b[t][c] * population.columns[c][i];
          residuals[t][i] = e;
        }
      }
      for (size_t t = 0; t < traitCount; ++t) {
        for (size_t l = 0; l < traitCount; ++l) {
          double sum = 0.0;
          for (size_t i = 0; i < n; ++i) sum += residuals[t][i] * residuals[l][i];
          covariance[p][t][l] = sum / static_cast<double>(n);
        }
      }
      fit.coefficients.push_back(b);
      double det = 0.0;
      multi_location::Invert(covariance[p], &det);
      fit.logLikelihood -=
          0.5 * static_cast<double>(n) *
          (std::log(det) + static_cast<double>(traitCount) * (std::log(twoPi) + 1.0));
    }
    if (std::fabs(fit.logLikelihood - previous) < 1e-12) break;
    previous = fit.logLikelihood;
  }
  return fit;
}

}  // namespace normal_regression_reference
