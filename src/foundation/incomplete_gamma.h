#pragma once
// The regularised lower incomplete gamma function P(a, x) by its power
// series, for the engine's special functions and the simulation's gamma
// deviates; each decides what a series that has not converged means.

struct GammaSeries {
  double value;
  bool converged;  // false when the 100th added term was still above 3e-7 of the sum
};

// P(a, x) for a > 0 and x > 0: x^a e^-x / Gamma(a) times the sum over k of
// x^k / (a (a + 1) ... (a + k)), summed until a term falls below 3e-7 of the
// sum, with at most 100 terms after the first.
GammaSeries IncompleteGammaSeries(double a, double x);
