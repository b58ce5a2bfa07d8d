#include "engine/core/map_function.h"

#include <cmath>

#include "engine/core/engine_state.h"

namespace engine {
namespace {

enum MapFunction : int {
  kHaldane = 1,
  kKosambi = 2,
  kMorgan = 3,
  kArctangent = 4,
  kRao = 5,
  kSturt = 6,
  kFelsenstein = 7,
  kKarlin = 8,
};

constexpr double kTolerance = 0.00001;
constexpr double kLowestFraction = 0.00001;
constexpr double kHighestFraction = 0.49999;
// Halvings of a bisection: after this many the interval is below the
// resolution of a double, so a target that no value reaches ends the search.
constexpr int kMaxHalvings = 200;
// One-Morgan steps of Sturt's search before its bisection.
constexpr int kMaxSteps = 100000;

double haldane_distance(double r) { return -0.5 * std::log(1.0 - 2.0 * r); }
double haldane_fraction(double d) { return 0.5 * (1.0 - std::exp(-2.0 * d)); }

double kosambi_distance(double r) { return 0.25 * std::log((1.0 + 2.0 * r) / (1.0 - 2.0 * r)); }
double kosambi_fraction(double d) {
  const double e = std::exp(-4.0 * d);
  return 0.5 * (1.0 - e) / (1.0 + e);
}

double arctangent_distance(double r) {
  const double y = 2.0 * r;
  return 0.5 * (std::atan(y) + 0.5 * std::log((1.0 + y) / (1.0 - y)));
}

double rao_distance(double r, double p) {
  const double y = 2.0 * r;
  return (1.0 / 3.0) * p *
             ((1.0 - p) * (1.0 + 4.0 * p) * std::log((1.0 + y) / (1.0 - y)) +
              8.0 * (p - 1.0) * (2.0 * p - 1.0) * std::atan(y)) +
         (1.0 - 4.0 * p) * ((1.0 / 6.0) * p * (2.0 * p - 1.0) * std::log(1.0 - y) +
                            (1.0 - 2.0 * p) * (1.0 - p) * r);
}

double sturt_fraction(double d, double length) {
  if (!(d < length)) return 0.5;
  return 0.5 * (1.0 - (1.0 - d / length) * std::exp(d * (1.0 - 2.0 * length) / length));
}

// Felsenstein's function; at K = 2 its limit, d = r / (1 - 2r).
double felsenstein_distance(double r, double k) {
  if (k == 2.0) return r / (1.0 - 2.0 * r);
  return std::log((1.0 - 2.0 * r) / (1.0 - 2.0 * r * (k - 1.0))) / (2.0 * (k - 2.0));
}
double felsenstein_fraction(double d, double k) {
  if (k == 2.0) return d / (1.0 + 2.0 * d);
  const double e = std::exp(2.0 * (k - 2.0) * d);
  return (1.0 - e) / (2.0 * (1.0 - (k - 1.0) * e));
}

// Karlin's function has no value at N = 0; beyond d = N/2 it stays at 0.5.
double karlin_distance(double r, double n) {
  if (n == 0.0) return std::nan("");
  return 0.5 * n * (1.0 - std::pow(1.0 - 2.0 * r, 1.0 / n));
}
double karlin_fraction(double d, double n) {
  if (n == 0.0) return std::nan("");
  if (n > 0.0 && d >= 0.5 * n) return 0.5;
  return 0.5 * (1.0 - std::pow(1.0 - 2.0 * d / n, n));
}

// The argument in [lo, hi] at which the increasing function `value` is within
// the tolerance of the target, by bisection. A target out of reach ends when
// the interval can shrink no further, at the end nearest to it.
template <class Value>
double bisect(double target, double lo, double hi, Value value) {
  double mid = 0.0;
  for (int halving = 0; halving < kMaxHalvings; ++halving) {
    mid = (hi + lo) / 2.0;
    const double v = value(mid);
    if (v > target) {
      hi = mid;
    } else {
      lo = mid;
    }
    if (!(std::fabs(v - target) > kTolerance)) break;
  }
  return mid;
}

// The fraction whose distance under `distance` is within the tolerance of the
// target, searched over [0.00001, 0.49999].
template <class Distance>
double fraction_by_bisection(double target, Distance distance) {
  return bisect(target, kLowestFraction, kHighestFraction, distance);
}

// The distance whose Sturt fraction is within the tolerance of the target:
// steps of one Morgan to bracket it, then bisection.
double sturt_distance(double target, double length) {
  double lo = kLowestFraction;
  double hi = lo + 1.0;
  for (int step = 0; step < kMaxSteps && sturt_fraction(hi, length) < target; ++step) {
    lo = hi;
    hi = lo + 1.0;
  }
  return bisect(target, lo, hi, [length](double d) { return sturt_fraction(d, length); });
}

// The map distance in Morgans of the recombination fraction r.
double fraction_to_morgans(double r) {
  const EngineState& engine = engine_state();
  const double parameter = engine.map_parameter;
  switch (engine.map_function) {
    case kKosambi:
      return kosambi_distance(r);
    case kMorgan:
      return r;
    case kArctangent:
      return arctangent_distance(r);
    case kRao:
      return rao_distance(r, parameter);
    case kSturt:
      return sturt_distance(r, parameter);
    case kFelsenstein:
      return felsenstein_distance(r, parameter);
    case kKarlin:
      return karlin_distance(r, parameter);
    default:
      return haldane_distance(r);
  }
}

// The recombination fraction of the map distance d in Morgans.
double morgans_to_fraction(double d) {
  const EngineState& engine = engine_state();
  const double parameter = engine.map_parameter;
  switch (engine.map_function) {
    case kKosambi:
      return kosambi_fraction(d);
    case kMorgan:
      return d;
    case kArctangent:
      return fraction_by_bisection(d, arctangent_distance);
    case kRao:
      return fraction_by_bisection(d, [parameter](double r) { return rao_distance(r, parameter); });
    case kSturt:
      return sturt_fraction(d, parameter);
    case kFelsenstein:
      return felsenstein_fraction(d, parameter);
    case kKarlin:
      return karlin_fraction(d, parameter);
    default:
      return haldane_fraction(d);
  }
}

// A value the function cannot give (not a number, infinite) becomes -1.0.
double checked(double value) { return std::isfinite(value) ? value : -1.0; }

}  // namespace

double mapfunc_convert(double x, int direction) {
  if (std::isnan(x) || x < 0.0) return -1.0;
  if (x == 0.0) return 0.0;
  if (direction > 0 && x >= 0.5) return -2.0;
  switch (direction) {
    case kFractionToMorgans:
      return checked(fraction_to_morgans(x));
    case kFractionToCentiMorgans:
      return checked(100.0 * fraction_to_morgans(x));
    case kMorgansToFraction:
      return checked(morgans_to_fraction(x));
    case kCentiMorgansToFraction:
      return checked(morgans_to_fraction(0.01 * x));
    default:
      return x;
  }
}

}  // namespace engine
