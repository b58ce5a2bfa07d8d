#pragma once
// Gamma deviates of unit scale for the effect sizes of simulated QTL, drawn
// from the caller's seed with the minimal standard uniform generator
// (foundation/random_numbers.h), and the incomplete gamma function one of
// them needs.

#include <cstdint>

// A gamma deviate of shape alpha above 1/4 by ratio-of-uniforms rejection;
// 0 for alpha of 1/4 or less.
double GammaDeviate(double alpha, std::int32_t* seed);

// A gamma deviate of shape alpha in (0, 1), given 1/alpha, 1/(alpha - 1)
// and P(alpha, 1): below 1 from alpha x^(alpha-1) accepted by von Neumann's
// comparison chain, above 1 from the shifted exponential accepted against
// x^(alpha-1). 0 for any other alpha.
double GammaDeviateSmallShape(double alpha, double inverseAlpha, double inverseAlphaLessOne,
                              double probabilityBelowOne, std::int32_t* seed);

// The regularised lower incomplete gamma function P(alpha, x) by its power
// series (at most 100 terms, until a term is below 3e-7 of the sum); 0 for
// x < 0 or alpha <= 0. The series is exact to that tolerance for x below
// alpha + 1, where the simulation uses it (x = 1, alpha <= 1/4).
double IncompleteGammaP(double alpha, double x);
