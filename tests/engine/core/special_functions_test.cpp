/*
 * Checks the gamma, chi-square and beta routines against library functions and closed forms, and
 * checks that bad arguments or a series that fails to converge end the run through ProcessExit.
 * The helpers upper_gamma_whole and beta_whole supply reference values by finite sums for whole
 * parameters. expect_fatal compares the entire error text, so each failing call has a test of its
 * own.
 */
#include "engine/core/special_functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "engine_test_support.h"
#include "foundation/process_exit.h"

namespace engine {
namespace {

class SpecialFunctionsTest : public testing::EngineTest {
 protected:
  // Runs the call, expects the run to end with exit code 1 and the routine's
  // message framed by the fatal-error lines on the engine's error stream.
  void expect_fatal(const std::function<void()>& call, const std::string& message) {
    try {
      call();
      // Reached only when the call returns; the failure is recorded and the text check below still
      // runs.
      ADD_FAILURE() << "no ProcessExit for " << message;
    } catch (const ProcessExit& exit) {
      EXPECT_EQ(exit.code(), 1);
    }
    EXPECT_EQ(errors(), "Numerical Recipes run-time error...\n" + message +
                            "\n...now exiting to system...\n");
  }
};

// Q(n, x) for whole n: e^-x times the first n terms of the series of e^x.
double upper_gamma_whole(int n, double x) {
  double term = 1.0;
  double sum = 0.0;
  for (int k = 0; k < n; ++k) {
    // Each term is the one before times x / (k + 1). For n = 3 and x = 0.5 the sum is 1 + 0.5 +
    // 0.125 = 1.625, and e^-0.5 brings it to about 0.9856.
    sum += term;
    term *= x / (k + 1);
  }
  return std::exp(-x) * sum;
}

// I_x(a, b) for whole a, b: the binomial tail sum over j = a .. a + b - 1.
double beta_whole(int a, int b, double x) {
  // For a = 2, b = 3, x = 0.4, m is 4 and the terms for j = 2, 3, 4 are 0.3456, 0.1536 and 0.0256,
  // in all 0.5248.
  const int m = a + b - 1;
  double sum = 0.0;
  for (int j = a; j <= m; ++j) {
    // Built from logarithms of factorials, as lgamma(m + 1) is ln m!, so no large factorial is
    // formed.
    const double binomial = std::exp(std::lgamma(m + 1.0) - std::lgamma(j + 1.0) -
                                     std::lgamma(m - j + 1.0));
    sum += binomial * std::pow(x, j) * std::pow(1.0 - x, m - j);
  }
  return sum;
}

TEST_F(SpecialFunctionsTest, LogGammaAgreesWithTheLibraryFunction) {
  for (const double x : {0.5, 1.0, 1.5, 2.0, 3.7, 10.0, 25.5, 171.0, 1000.0}) {
    SCOPED_TRACE(x);
    // The tolerance is relative but never below 2e-10, because the logarithm is zero at 1 and 2
    // and a purely relative bound would vanish there.
    EXPECT_NEAR(log_gamma(x), std::lgamma(x), 2e-10 * std::max(1.0, std::fabs(std::lgamma(x))));
  }
  EXPECT_NEAR(log_gamma(0.5), 0.5723649429, 1e-10);
  EXPECT_NEAR(log_gamma(10.0), 12.80182748, 1e-8);
}

TEST_F(SpecialFunctionsTest, IncompleteGammaMatchesClosedFormsOnBothBranches) {
  struct Case {
    double a;
    double x;
    double expected;
  };
  // Whole a: the finite series; a = 1/2: erfc(sqrt x). x below a + 1 takes
  // the series, above it the continued fraction.
  const Case cases[] = {
      {1, 0.3, std::exp(-0.3)},          {1, 7.0, std::exp(-7.0)},
      {3, 0.5, upper_gamma_whole(3, 0.5)}, {3, 2.9, upper_gamma_whole(3, 2.9)},
      {3, 4.0, upper_gamma_whole(3, 4.0)}, {3, 15.0, upper_gamma_whole(3, 15.0)},
      {10, 4.0, upper_gamma_whole(10, 4.0)}, {10, 12.5, upper_gamma_whole(10, 12.5)},
      {0.5, 0.2, std::erfc(std::sqrt(0.2))}, {0.5, 3.0, std::erfc(std::sqrt(3.0))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "a " << c.a << " x " << c.x);
    EXPECT_NEAR(GAMMQ(c.a, c.x), c.expected, 1e-6 * c.expected + 1e-9);
  }
  EXPECT_EQ(GAMMQ(2.0, 0.0), 1.0);

  double value = -1.0;
  double gln = 0.0;
  GSER(&value, 2.5, 0.0, &gln);
  // GSER yields the lower part, hence 0 at x = 0, whereas GCF below yields the upper tail. The
  // start value of -1 shows that the result was really stored.
  EXPECT_EQ(value, 0.0);
  EXPECT_NEAR(gln, std::lgamma(2.5), 1e-9);
  GCF(&value, 2.0, 5.0, &gln);
  EXPECT_NEAR(value, upper_gamma_whole(2, 5.0), 1e-7);
}

TEST_F(SpecialFunctionsTest, ChiSquareTailIsTheGammaTailOfHalfTheStatistic) {
  // The first argument is half the degrees of freedom: 1 means 2 df, so a statistic of 2 gives
  // e^-1.
  EXPECT_NEAR(chi_square_tail(1, 2.0), 0.367879, 5e-7);   // 2 df: e^(-x/2)
  EXPECT_NEAR(chi_square_tail(1, 3.84), 0.146607, 5e-7);
  for (const double x : {0.5, 3.0, 9.49, 20.0}) {
    EXPECT_NEAR(chi_square_tail(2, x), std::exp(-x / 2) * (1 + x / 2), 1e-7);  // 4 df
  }
  EXPECT_EQ(chi_square_tail(1, 0.0), 1.0);
  // A negative statistic counts as no evidence and gives 1, although GAMMQ itself ends the run on
  // a negative x.
  EXPECT_EQ(chi_square_tail(2, -4.0), 1.0);
}

TEST_F(SpecialFunctionsTest, IncompleteBetaMatchesClosedForms) {
  EXPECT_NEAR(BETAI(2, 3, 0.4), 0.5248, 1e-7);
  for (const double x : {0.0, 0.05, 0.3, 0.5, 0.77, 0.99, 1.0}) {
    SCOPED_TRACE(x);
    EXPECT_NEAR(BETAI(1, 1, x), x, 1e-7);
    EXPECT_NEAR(BETAI(0.5, 0.5, x), 2.0 / std::numbers::pi * std::asin(std::sqrt(x)), 1e-6);
    EXPECT_NEAR(BETAI(3.5, 1, x), std::pow(x, 3.5), 1e-7);
    EXPECT_NEAR(BETAI(4, 7, x), beta_whole(4, 7, x), 1e-7);
    EXPECT_NEAR(BETAI(12, 3, x), beta_whole(12, 3, x), 1e-7);
  }
  EXPECT_EQ(BETAI(2, 5, 0.0), 0.0);
  EXPECT_EQ(BETAI(2, 5, 1.0), 1.0);
}

TEST_F(SpecialFunctionsTest, FTailFromTheIncompleteBeta) {
  // With 2 numerator degrees of freedom, P(F > f) = (1 + 2f / d2)^(-d2 / 2).
  for (const double d2 : {4.0, 9.0, 57.0}) {
    for (const double f : {0.3, 1.0, 3.5, 12.0}) {
      SCOPED_TRACE(::testing::Message() << "d2 " << d2 << " F " << f);
      const double expected = std::pow(1.0 + 2.0 * f / d2, -d2 / 2.0);
      // With b = 1 the beta function is x^a. For d2 = 4 and F = 1, x is 4/6 and its square 0.4444,
      // the same as (1 + 0.5)^-2.
      EXPECT_NEAR(BETAI(d2 / 2, 1.0, d2 / (d2 + 2.0 * f)), expected, 1e-6 * expected + 1e-9);
    }
  }
}

TEST_F(SpecialFunctionsTest, DomainErrorsEndTheRun) {
  expect_fatal([] { GAMMQ(0.0, 1.0); }, "Invalid arguments in routine GAMMQ");
}
TEST_F(SpecialFunctionsTest, NegativeGammaArgumentEndsTheRun) {
  expect_fatal([] { GAMMQ(1.0, -1.0); }, "Invalid arguments in routine GAMMQ");
}
TEST_F(SpecialFunctionsTest, NegativeSeriesArgumentEndsTheRun) {
  double value = 0.0;
  double gln = 0.0;
  // Calls GSER directly, since GAMMQ refuses a negative x with its own message.
  expect_fatal([&] { GSER(&value, 1.0, -0.5, &gln); }, "x less than 0 in routine GSER");
}
TEST_F(SpecialFunctionsTest, BetaOutsideTheUnitIntervalEndsTheRun) {
  expect_fatal([] { BETAI(2.0, 3.0, 1.2); }, "Bad x in routine BETAI");
}
TEST_F(SpecialFunctionsTest, BetaBelowZeroEndsTheRun) {
  expect_fatal([] { BETAI(2.0, 3.0, -0.1); }, "Bad x in routine BETAI");
}
TEST_F(SpecialFunctionsTest, SeriesThatDoesNotConvergeEndsTheRun) {
  // x is below a + 1 = 1001, so the series is used; its terms shrink by factors just under 1 at
  // first, too slowly for the iteration limit.
  expect_fatal([] { GAMMQ(1000.0, 999.0); }, "a too large, ITMAX too small in routine GSER");
}
TEST_F(SpecialFunctionsTest, BetaFractionThatDoesNotConvergeEndsTheRun) {
  // The steps needed grow roughly with the square root of the larger parameter, here 1000, which
  // exceeds the limit.
  expect_fatal([] { BETAI(1e6, 1e6, 0.5); }, "a or b too big, or ITMAX too small in BETACF");
}

}  // namespace
}  // namespace engine
