/*
 * Checks MultipleRegressionTTest against hand-worked numbers, a second solver and a rank-deficient
 * case. Regress allocates the output matrices and runs the function; each test reads its results
 * from there. For random data, LeastSquares solves the same model separately and gets its p-values
 * from StudentTwoSided, so agreement does not rest on the tested code.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "dataset/multiple_regression.h"

namespace {

struct Fit {
  CMatrix b, r2, logRss, p;
};

// Row 0 of b is the intercept, so predictor r sits in row r + 1 of b but in row r of p. The tests
// read r2 on its diagonal, one entry per response.
Fit Regress(const CMatrix& x, const CMatrix& y) {
  const int k = x.Cols();
  const int m = y.Cols();
  Fit fit{CMatrix(k + 1, m, 0.0), CMatrix(m, m, 0.0), CMatrix(1, m, 0.0), CMatrix(k, m, 0.0)};
  MultipleRegressionTTest(x, y, fit.b, fit.r2, fit.logRss, fit.p);
  return fit;
}

CMatrix Column(const std::vector<double>& values) {
  CMatrix c(static_cast<int>(values.size()), 1, 0.0);
  for (size_t i = 0; i < values.size(); ++i) c(static_cast<int>(i), 0) = values[i];
  return c;
}

// Two-sided p-value of t by Simpson's rule on the Student t density.
double StudentTwoSided(double t, double df) {
  const double norm =
      std::exp(std::lgamma((df + 1) / 2) - std::lgamma(df / 2)) / std::sqrt(df * M_PI);
  const auto density = [&](double u) { return norm * std::pow(1 + u * u / df, -(df + 1) / 2); };
  const double upper = std::fabs(t);
  constexpr int kSteps = 20000;
  const double h = upper / kSteps;
  double sum = density(0) + density(upper);
  // Simpson's weights, 4 at odd and 2 at even inner points, need an even kSteps.
  for (int i = 1; i < kSteps; ++i) sum += density(i * h) * (i % 2 ? 4 : 2);
  // sum * h / 3 is the area from 0 to |t|; symmetry doubles it, and the rest is both tails.
  return 1 - 2 * sum * h / 3;
}

TEST(MultipleRegression, FitsTheFivePointExample) {
  const Fit fit = Regress(Column({1, 2, 3, 4, 5}), Column({2.1, 3.9, 6.2, 7.8, 10.1}));
  EXPECT_NEAR(fit.b(0, 0), 0.05, 1e-12);
  // Means 3 and 6.02, Sxy 19.9 and Sxx 10 give slope 1.99 and intercept 6.02 - 5.97 = 0.05.
  EXPECT_NEAR(fit.b(1, 0), 1.99, 1e-12);
  EXPECT_NEAR(fit.r2(0, 0), 0.9973, 1e-4);
  // The value is n ln(RSS / n): RSS is 0.107, and 5 ln(0.0214) = -19.22.
  EXPECT_NEAR(fit.logRss(0, 0), -19.22, 1e-2);
  // Three degrees of freedom have a closed form: P(|T| > t) =
  // 1 - (2 / pi) (atan(u) + u / (1 + u^2)) with u = t / sqrt(3).
  const double t = 1.99 / 0.05972;
  const double u = t / std::sqrt(3.0);
  const double closed = 1 - 2 / M_PI * (std::atan(u) + u / (1 + u * u));
  EXPECT_NEAR(fit.p(0, 0), closed, 1e-8);
  EXPECT_NEAR(fit.p(0, 0), 5.94e-05, 1e-7);
}

// Ordinary least squares with an intercept by the normal equations, solved
// by Gauss-Jordan elimination, with the usual standard errors.
struct Independent {
  std::vector<double> beta;  // intercept first
  double sse = 0;
  double sst = 0;
  std::vector<double> p;
};

Independent LeastSquares(const std::vector<std::vector<double>>& x, const std::vector<double>& y) {
  const int n = static_cast<int>(y.size());
  const int q = static_cast<int>(x[0].size()) + 1;
  // Columns 0 to q-1 hold X'X, the next q the identity that becomes its inverse, and column 2q
  // holds X'y, which becomes beta.
  std::vector<std::vector<double>> a(q, std::vector<double>(2 * q + 1, 0.0));
  for (int i = 0; i < n; ++i) {
    std::vector<double> row{1};
    row.insert(row.end(), x[i].begin(), x[i].end());
    for (int r = 0; r < q; ++r) {
      for (int c = 0; c < q; ++c) a[r][c] += row[r] * row[c];
      a[r][2 * q] += row[r] * y[i];
    }
  }
  for (int r = 0; r < q; ++r) a[r][q + r] = 1;
  for (int p = 0; p < q; ++p) {
    // There is no row exchange, so the predictors must be linearly independent; a repeated one
    // brings a zero pivot.
    const double pivot = a[p][p];
    for (double& v : a[p]) v /= pivot;
    for (int r = 0; r < q; ++r) {
      if (r == p) continue;
      // Copied first, because the loop below overwrites a[r][p].
      const double f = a[r][p];
      for (int c = 0; c <= 2 * q; ++c) a[r][c] -= f * a[p][c];
    }
  }
  Independent result;
  for (int r = 0; r < q; ++r) result.beta.push_back(a[r][2 * q]);
  double mean = 0;
  for (double v : y) mean += v / n;
  for (int i = 0; i < n; ++i) {
    double fit = result.beta[0];
    for (int j = 1; j < q; ++j) fit += result.beta[j] * x[i][j - 1];
    result.sse += (y[i] - fit) * (y[i] - fit);
    result.sst += (y[i] - mean) * (y[i] - mean);
  }
  // q counts the intercept, so n must exceed q.
  const double df = n - q;
  for (int j = 1; j < q; ++j) {
    // a[j][q + j] is the diagonal of the inverse of X'X, which scales the residual variance to
    // that of slope j.
    const double se = std::sqrt(result.sse / df * a[j][q + j]);
    result.p.push_back(StudentTwoSided(result.beta[j] / se, df));
  }
  return result;
}

TEST(MultipleRegression, MatchesIndependentLeastSquaresForEachResponse) {
  constexpr int n = 25, k = 3, m = 2;
  std::mt19937 random(11);
  std::normal_distribution<double> normal;
  std::vector<std::vector<double>> x(n, std::vector<double>(k));
  std::vector<std::vector<double>> y(m, std::vector<double>(n));
  CMatrix xm(n, k, 0.0), ym(n, m, 0.0);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < k; ++j) xm(i, j) = x[i][j] = normal(random);
    y[0][i] = 1 + 0.8 * x[i][0] - 0.3 * x[i][2] + normal(random);
    y[1][i] = -2 + 0.1 * x[i][1] + 0.5 * normal(random);
    for (int c = 0; c < m; ++c) ym(i, c) = y[c][i];
  }
  const Fit fit = Regress(xm, ym);
  for (int c = 0; c < m; ++c) {
    const Independent expected = LeastSquares(x, y[c]);
    for (int r = 0; r <= k; ++r) EXPECT_NEAR(fit.b(r, c), expected.beta[r], 1e-10) << r << " " << c;
    EXPECT_NEAR(fit.r2(c, c), 1 - expected.sse / expected.sst, 1e-10);
    EXPECT_NEAR(fit.logRss(0, c), n * std::log(expected.sse / n), 1e-9);
    // Looser than the other bounds, as the expected value comes from numerical integration.
    for (int r = 0; r < k; ++r) EXPECT_NEAR(fit.p(r, c), expected.p[r], 1e-6) << r << " " << c;

    // Fitted alone, a response gives the same results.
    const Fit alone = Regress(xm, Column(y[c]));
    for (int r = 0; r <= k; ++r) EXPECT_NEAR(alone.b(r, 0), fit.b(r, c), 1e-12);
    EXPECT_NEAR(alone.r2(0, 0), fit.r2(c, c), 1e-12);
    EXPECT_NEAR(alone.p(0, 0), fit.p(0, c), 1e-12);
  }
}

// With equal columns only the sum of the slopes, 1.99, is determined. The expected answer is the
// smallest-norm one, 0.995 each, with the intercept unchanged.
TEST(MultipleRegression, SplitsTheSlopeOfRepeatedPredictors) {
  CMatrix x(5, 2, 0.0);
  for (int i = 0; i < 5; ++i) x(i, 0) = x(i, 1) = i + 1;
  const Fit fit = Regress(x, Column({2.1, 3.9, 6.2, 7.8, 10.1}));
  EXPECT_NEAR(fit.b(1, 0), 0.995, 1e-9);
  EXPECT_NEAR(fit.b(2, 0), 0.995, 1e-9);
  EXPECT_NEAR(fit.b(0, 0), 0.05, 1e-9);
}

}  // namespace
