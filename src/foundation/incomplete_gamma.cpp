/*
 * Sums the series for P(a, x), getting each term from the one before, and returns the value with
 * its convergence flag.
 */
#include "foundation/incomplete_gamma.h"

#include <cmath>

#include "foundation/incomplete_beta.h"

GammaSeries IncompleteGammaSeries(double a, double x) {
  constexpr int kMaxTerms = 100;
  constexpr double kTolerance = 3.0e-7;
  double denominator = a;
  double term = 1.0 / a;
  double sum = term;
  bool converged = false;
  for (int n = 1; n <= kMaxTerms && !converged; ++n) {
    denominator += 1.0;
    term *= x / denominator;
    sum += term;
    converged = std::fabs(term) < std::fabs(sum) * kTolerance;
  }
  // Combined as logarithms because x^a and Gamma(a) could overflow separately.
  return {sum * std::exp(-x + a * std::log(x) - LogGamma(a)), converged};
}
