#pragma once
// The regularised incomplete beta function I_x(a, b), for the p-values of t
// tests, with its continued fraction and the logarithm of the gamma
// function.

// ln Gamma(x) for x > 0 (six-term Lanczos series).
double LogGamma(double x);

// The continued fraction of the incomplete beta function; -1 when it has not
// converged after 100 rounds.
double IncompleteBetaFraction(double a, double b, double x);

// I_x(a, b); -1 for x outside [0, 1] or not a number.
double IncompleteBeta(double a, double b, double x);
