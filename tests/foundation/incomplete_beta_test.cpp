/*
 * Compares IncompleteBeta with a numerical integral of the beta density and LogGamma with
 * std::lgamma. Known closed values and arguments outside 0 to 1 are checked apart from the grid.
 */
#include "foundation/incomplete_beta.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// I_x(a, b) by Simpson's rule on the beta density (a, b >= 1).
double IntegratedBeta(double a, double b, double x) {
  const auto density = [&](double t) { return std::pow(t, a - 1) * std::pow(1 - t, b - 1); };
  const auto integral = [&](double upper) {
    // Simpson's rule needs an even number of steps, as its inner weights alternate 4, 2, ..., 4.
    constexpr int kSteps = 20000;
    const double h = upper / kSteps;
    double sum = density(0) + density(upper);
    for (int i = 1; i < kSteps; ++i) sum += density(i * h) * (i % 2 ? 4 : 2);
    return sum * h / 3;
  };
  // Dividing by the integral up to 1 normalizes the density without using LogGamma.
  return integral(x) / integral(1.0);
}

// For b = 1.5 the density has an infinite slope at 1, which slows Simpson's rule there; the
// tolerance leaves room for that.
TEST(IncompleteBeta, MatchesTheIntegralOfTheBetaDensity) {
  for (double a : {1.0, 2.0, 3.5, 7.0}) {
    for (double b : {1.0, 1.5, 4.0}) {
      for (double x : {0.05, 0.3, 0.5, 0.8, 0.97}) {
        EXPECT_NEAR(IncompleteBeta(a, b, x), IntegratedBeta(a, b, x), 2e-6) << a << " " << b << " " << x;
      }
    }
  }
  EXPECT_EQ(IncompleteBeta(2, 3, 0), 0.0);
  EXPECT_EQ(IncompleteBeta(2, 3, 1), 1.0);
  EXPECT_EQ(IncompleteBeta(2, 3, 1.5), -1.0);
  EXPECT_EQ(IncompleteBeta(2, 3, -0.1), -1.0);
  // NaN fails each comparison, so a range check must be written to refuse it too.
  EXPECT_EQ(IncompleteBeta(2, 3, NAN), -1.0);
  // With a = b = 1 the density is flat, so the result is x itself.
  EXPECT_NEAR(IncompleteBeta(1, 1, 0.37), 0.37, 1e-11);
  // The two-sided p-value of t = 2.228 with 10 degrees of freedom.
  EXPECT_NEAR(IncompleteBeta(5, 0.5, 10 / (10 + 2.228 * 2.228)), 0.05, 1e-4);
}

TEST(IncompleteBeta, LogGammaMatchesTheLibrary) {
  EXPECT_NEAR(LogGamma(1), 0, 1e-10);
  EXPECT_NEAR(LogGamma(2), 0, 1e-10);
  EXPECT_NEAR(LogGamma(5), std::log(24.0), 1e-9);
  for (double x : {0.3, 0.5, 1.7, 12.0, 150.0}) EXPECT_NEAR(LogGamma(x), std::lgamma(x), 1e-8) << x;
}

}  // namespace
