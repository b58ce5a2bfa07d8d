#pragma once
// The engine's special functions: the logarithm of the gamma function, the
// regularised incomplete gamma and beta functions and the chi-square tail.
//
// They reproduce the classical continued-fraction and series routines with
// their constants: at most 100 terms or iterations and a relative tolerance of
// 3e-7, so results carry about seven significant digits. Arguments outside a
// routine's domain, and a series or fraction that does not converge, end the
// run through fatal_error with the routine's message.

namespace engine {

// ln Gamma(x) for x > 0 (Lanczos approximation, absolute error below 2e-10).
double log_gamma(double x);

// The regularised lower incomplete gamma function P(a, x) by its series;
// gln receives ln Gamma(a). x < 0 is fatal; x = 0 gives 0.
void GSER(double* value, double a, double x, double* gln);

// The regularised upper incomplete gamma function Q(a, x) by its continued
// fraction (meant for x >= a + 1); gln receives ln Gamma(a).
void GCF(double* value, double a, double x, double* gln);

// Q(a, x) = 1 - P(a, x); x < 0 or a <= 0 is fatal.
double GAMMQ(double a, double x);

// Upper-tail probability of a chi-square statistic x with 2a degrees of
// freedom: Q(a, x / 2) for x > 0, else 1.
double chi_square_tail(int a, double x);

// The continued fraction of the incomplete beta function.
double BETACF(double a, double b, double x);

// The regularised incomplete beta function I_x(a, b); x outside [0, 1] is
// fatal. The F-test tail with d1 and d2 degrees of freedom is
// BETAI(d2 / 2, d1 / 2, d2 / (d2 + d1 F)).
double BETAI(double a, double b, double x);

}  // namespace engine
