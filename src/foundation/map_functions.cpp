#include "foundation/map_functions.h"

#include <cmath>

double RecombinationFraction(double morgans, bool haldane) {
  if (haldane) return (1.0 - std::exp(-2.0 * morgans)) * 0.5;
  const double e = std::exp(-4.0 * morgans);
  return (1.0 - e) / ((1.0 + e) * 2.0);
}

double MapDistance(double fraction, bool haldane) {
  const double c = 2.0 * fraction;
  return haldane ? -0.5 * std::log(1.0 - c) : 0.25 * std::log((1.0 + c) / (1.0 - c));
}
