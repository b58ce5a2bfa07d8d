/*
 * Evaluates the incomplete gamma and beta functions and the chi-square tail built on them. GAMMQ
 * chooses between the series in GSER and the continued fraction in GCF, while BETAI passes BETACF
 * along as the fraction to evaluate. Failed convergence ends in fatal_error, not in a returned
 * code.
 */
#include "engine/core/special_functions.h"

#include <cmath>

#include "engine/core/fatal_error.h"
#include "foundation/incomplete_beta.h"
#include "foundation/incomplete_gamma.h"

namespace engine {
namespace {

constexpr int kMaxIterations = 100;
constexpr double kTolerance = 3.0e-7;

}  // namespace

double log_gamma(double x) { return ::LogGamma(x); }

void GSER(double* value, double a, double x, double* gln) {
  *gln = log_gamma(a);
  if (x <= 0.0) {
    if (x < 0.0) fatal_error("x less than 0 in routine GSER");
    *value = 0.0;
    return;
  }
  const GammaSeries series = IncompleteGammaSeries(a, x);
  if (!series.converged) fatal_error("a too large, ITMAX too small in routine GSER");
  *value = series.value;
}

void GCF(double* value, double a, double x, double* gln) {
  *gln = log_gamma(a);
  double gold = 0.0;
  double a0 = 1.0;
  double a1 = x;
  double b0 = 0.0;
  double b1 = 1.0;
  double fac = 1.0;
  for (int n = 1; n <= kMaxIterations; ++n) {
    const double an = n;
    const double ana = an - a;
    // Each pass takes two steps of the recurrence, with b1 / a1 as the estimate; scaling by fac =
    // 1 / a1 keeps the terms from overflowing. For a = 1, x = 2 the first pass gives a1 = 6, b1 =
    // 3 and g = 0.5, which leads to exp(-2).
    a0 = (a1 + a0 * ana) * fac;
    b0 = (b1 + b0 * ana) * fac;
    const double anf = an * fac;
    a1 = x * a0 + anf * a1;
    b1 = x * b0 + anf * b1;
    if (a1 != 0.0) {
      fac = 1.0 / a1;
      const double g = b1 * fac;
      if (std::fabs((g - gold) / g) < kTolerance) {
        *value = std::exp(-x + a * std::log(x) - *gln) * g;
        return;
      }
      gold = g;
    }
  }
  fatal_error("a too large, ITMAX too small in routine GCF");
}

double GAMMQ(double a, double x) {
  if (x < 0.0 || a <= 0.0) fatal_error("Invalid arguments in routine GAMMQ");
  double value = 0.0;
  double gln = 0.0;
  if (x < a + 1.0) {
    GSER(&value, a, x, &gln);
    return 1.0 - value;
  }
  GCF(&value, a, x, &gln);
  return value;
}

// For a = 1, x = 4 this asks for Q(1, 2), which takes the continued fraction since 2 is not below
// a + 1, and gives about 0.135.
double chi_square_tail(int a, double x) { return x > 0.0 ? GAMMQ(a, x / 2.0) : 1.0; }

double BETACF(double a, double b, double x) {
  const std::optional<double> fraction = BetaContinuedFraction(a, b, x);
  if (!fraction) fatal_error("a or b too big, or ITMAX too small in BETACF");
  return *fraction;
}

double BETAI(double a, double b, double x) {
  if (x < 0.0 || x > 1.0) fatal_error("Bad x in routine BETAI");
  return RegularisedIncompleteBeta(a, b, x, BETACF);
}

}  // namespace engine
