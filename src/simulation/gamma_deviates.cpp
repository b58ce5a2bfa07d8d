/*
 * Draws gamma deviates by rejection, with one routine for shapes above 1/4 and one for shapes
 * between 0 and 1. Candidates are redrawn until one is accepted, so a deviate uses a varying
 * number of uniforms from the caller's seed. The small-shape routine takes P(alpha, 1) from its
 * caller to choose between values below and above 1.
 */
#include "simulation/gamma_deviates.h"

#include <cmath>

#include "foundation/incomplete_gamma.h"
#include "foundation/random_numbers.h"

namespace {

constexpr double kQuarter = 0.25;

// True, with the probability e^-x for x in (0, 1), when the chain of
// uniforms x >= u1 >= u2 >= ... first breaks at an odd draw.
bool OddChainBreak(double x, std::int32_t* seed) {
  // For x = 0.5 the draws 0.3 and 0.4 break the chain at draw 2, which is even, so the result is
  // false.
  double last = x;
  for (int draw = 1;; ++draw) {
    const double u = RandomUniform(seed);
    if (u > last) return draw % 2 == 1;
    last = u;
  }
}

}  // namespace

double GammaDeviate(double alpha, std::int32_t* seed) {
  if (alpha <= kQuarter) return 0.0;
  const double reduced = alpha - kQuarter;
  const double b = alpha / reduced;
  const double c = 2.0 / reduced;
  const double d = c + 2.0;
  const double t = 1.0 / std::sqrt(alpha);
  const double h1 = t * (0.4417 + 0.0245 * t / alpha);
  const double h2 = t * (0.222 - 0.043 * t);
  for (;;) {
    const double u1 = RandomUniform(seed);
    const double u2 = RandomUniform(seed);
    const double x = u2 + h1 * u1 - h2;
    // Below, x is a divisor and goes into a logarithm, so it must be positive.
    if (x <= 0.0 || x >= 1.0) continue;
    const double w = u2 / x;
    const double z = b * w * w * w * w;
    // The logarithms are taken only when the cheaper first test has not accepted.
    if (c * x - d + z + 1.0 / z <= 0.0 || c * std::log(x) - std::log(z) + z - 1.0 < 0.0) {
      return reduced * z;
    }
  }
}

double GammaDeviateSmallShape(double alpha, double inverseAlpha, double inverseAlphaLessOne,
                              double probabilityBelowOne, std::int32_t* seed) {
  if (!(alpha > 0.0 && alpha < 1.0)) return 0.0;
  if (RandomUniform(seed) > probabilityBelowOne) {
    for (;;) {
      // The exponent is negative, so y is at least 1, and x < y is the test u < x^(alpha-1) solved
      // for x.
      const double y = std::pow(RandomUniform(seed), inverseAlphaLessOne);
      const double x = 1.0 - std::log(RandomUniform(seed));
      if (x < y) return x;
    }
  }
  for (;;) {
    // Inverts the distribution function x^alpha: alpha = 0.25 and a uniform of 0.5 give 0.5^4 =
    // 0.0625.
    const double x = std::pow(RandomUniform(seed), inverseAlpha);
    if (OddChainBreak(x, seed)) return x;
  }
}

double IncompleteGammaP(double alpha, double x) {
  if (x <= 0.0 || alpha <= 0.0) return 0.0;
  return IncompleteGammaSeries(alpha, x).value;
}
