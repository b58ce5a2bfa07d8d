#pragma once
// Haldane's map function for the tests: the recombination fraction of a
// distance and the distance of a fraction, in cM and in Morgans.

#include <cmath>

namespace engine::testing {

// The recombination fraction of a distance in cM.
inline double haldane_fraction(double cm) { return 0.5 * (1.0 - std::exp(-2.0 * cm / 100.0)); }

// The distance in cM of a recombination fraction below 0.5.
inline double haldane_cm(double r) { return -50.0 * std::log(1.0 - 2.0 * r); }

// The recombination fraction of a distance in Morgans.
inline double haldane_fraction_of_morgans(double morgans) {
  return 0.5 * (1.0 - std::exp(-2.0 * morgans));
}

// The distance in Morgans of a recombination fraction below 0.5.
inline double haldane_morgans(double r) { return -0.5 * std::log(1.0 - 2.0 * r); }

}  // namespace engine::testing
