#pragma once
// The regularised incomplete beta function I_x(a, b), behind the p values of
// t and F tests, with its continued fraction and the logarithm of the gamma
// function. The window side and the engine share these; each reports a
// fraction that does not converge in its own way.

#include <cmath>
#include <optional>

// ln Gamma(x) for x > 0 (six-term Lanczos series).
double LogGamma(double x);

// The continued fraction of the incomplete beta function; nothing when it has
// not converged (to 3e-7) after 100 rounds.
std::optional<double> BetaContinuedFraction(double a, double b, double x);

// The continued fraction; -1 when it has not converged.
double IncompleteBetaFraction(double a, double b, double x);

// I_x(a, b) for x in [0, 1], with the continued fraction taken from
// `fraction(a, b, x)` so that callers choose how non-convergence is reported.
template <typename Fraction>
double RegularisedIncompleteBeta(double a, double b, double x, Fraction fraction) {
  const double bt = x == 0.0 || x == 1.0
                        ? 0.0
                        : std::exp(LogGamma(a + b) - LogGamma(a) - LogGamma(b) + a * std::log(x) +
                                   b * std::log(1.0 - x));
  if (x < (a + 1.0) / (a + b + 2.0)) return bt * fraction(a, b, x) / a;
  return 1.0 - bt * fraction(b, a, 1.0 - x) / b;
}

// I_x(a, b); -1 for x outside [0, 1] or not a number.
double IncompleteBeta(double a, double b, double x);
