#pragma once
// The statistics of the single-marker regression tables.

namespace engine {

// Permutation counts outside 1..kMaxPermutations switch the test off.
inline constexpr int kMaxPermutations = 10000;

// The likelihood-ratio statistic n ln(1 + F / nu), nu = n - 2, of the simple
// regression of n individuals with the statistic F (0 when F is 0 or nu is not
// positive).
double simple_likelihood_ratio(int n, double F);

// The p value of F with 1 and nu = n - 2 degrees of freedom, I_x(nu / 2, 1/2)
// with x = nu / (nu + F); -1 when x is not defined or outside [0, 1].
double simple_p_value(int n, double F);

// " *", " **", " ***" or " ****" for p below 0.05, 0.01, 0.001 and 0.0001;
// "" otherwise (also for the undefined p value -1).
const char* significance_stars(double p);

// The position k = 1 + the integer part of (1 - alpha) N, computed in double
// precision, of the experimentwise threshold among N sorted maxima.
int threshold_rank(double alpha, int N);

}  // namespace engine
