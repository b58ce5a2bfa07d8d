#include "foundation/map_functions.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kTolerance = 0.00001;
constexpr double kLowestFraction = 0.00001;
constexpr double kHighestFraction = 0.49999;
// Halvings of a bisection: after this many the interval is below the
// resolution of a double, so a target that no value reaches ends the search.
constexpr int kMaxHalvings = 200;
// One-Morgan steps of Sturt's search before its bisection.
constexpr int kMaxSteps = 100000;

double HaldaneDistance(double r) { return -0.5 * std::log(1.0 - 2.0 * r); }
double HaldaneFraction(double d) { return 0.5 * (1.0 - std::exp(-2.0 * d)); }

double KosambiDistance(double r) { return 0.25 * std::log((1.0 + 2.0 * r) / (1.0 - 2.0 * r)); }
double KosambiFraction(double d) {
  const double e = std::exp(-4.0 * d);
  return 0.5 * (1.0 - e) / (1.0 + e);
}

double ArctangentDistance(double r) {
  const double y = 2.0 * r;
  return 0.5 * (std::atan(y) + 0.5 * std::log((1.0 + y) / (1.0 - y)));
}

// Rao et al.'s function. Its logarithms are taken near 1 (atanh, log1p):
// a double holds 1 + 2r and 1 - 2r as 1 below r = 1e-17, and the other
// terms alone then gave a small fraction a negative distance.
double RaoDistance(double r, double p) {
  const double y = 2.0 * r;
  return (1.0 / 3.0) * p *
             ((1.0 - p) * (1.0 + 4.0 * p) * 2.0 * std::atanh(y) +
              8.0 * (p - 1.0) * (2.0 * p - 1.0) * std::atan(y)) +
         (1.0 - 4.0 * p) * ((1.0 / 6.0) * p * (2.0 * p - 1.0) * std::log1p(-y) +
                            (1.0 - 2.0 * p) * (1.0 - p) * r);
}

// Sturt's function; the exponent d (1 - 2L) / L is taken as d/L - 2d, as
// 1 - 2L leaves the range of a double from L of about 9e307, where the
// function is Haldane's.
double SturtFraction(double d, double length) {
  if (!(d < length)) return 0.5;
  return 0.5 * (1.0 - (1.0 - d / length) * std::exp(d / length - 2.0 * d));
}

// Felsenstein's function; at K = 2 its limit, d = r / (1 - 2r). Above K = 2
// the fraction rises toward 1 / (2(K - 1)) (FractionBound): a fraction at or
// beyond it has no distance, an infinite one (at the bound the logarithm's
// argument may round to a small number above 0 and give a finite one).
double FelsensteinDistance(double r, double k) {
  if (k == 2.0) return r / (1.0 - 2.0 * r);
  if (k > 2.0 && r >= FractionBound(MapFunction::kFelsenstein, k))
    return std::numeric_limits<double>::infinity();
  return std::log1p(2.0 * r * (k - 2.0) / (1.0 - 2.0 * r * (k - 1.0))) / (2.0 * (k - 2.0));
}
// With x = 2(K - 2)d, r = (1 - e^x) / (2(1 - (K - 1)e^x)); above K = 2 it is
// taken through e^-x, which stays within the range of a double for every
// distance (e^x gave no number from x of about 710: K = 1e300 gave no
// interval a fraction), and the powers near 1 through expm1.
double FelsensteinFraction(double d, double k) {
  if (k == 2.0) return d / (1.0 + 2.0 * d);
  const double x = 2.0 * (k - 2.0) * d;
  if (k > 2.0) {
    const double m = std::expm1(-x);  // e^-x - 1
    return -m / (2.0 * ((k - 2.0) - m));
  }
  return -std::expm1(x) / (2.0 * (1.0 - (k - 1.0) * std::exp(x)));
}

// Karlin's function has no value at N = 0; beyond d = N/2 it stays at 0.5.
// The powers are taken through logarithms near 1 (log1p, expm1), so that a
// large N, whose base differs from 1 by less than a double resolves, gives
// the function's limit, Haldane's, not a fraction of 0.
double KarlinDistance(double r, double n) {
  if (n == 0.0) return std::nan("");
  return -0.5 * n * std::expm1(std::log1p(-2.0 * r) / n);
}
double KarlinFraction(double d, double n) {
  if (n == 0.0) return std::nan("");
  if (n > 0.0 && d >= 0.5 * n) return 0.5;
  return -0.5 * std::expm1(n * std::log1p(-2.0 * d / n));
}

// The argument in [lo, hi] at which the increasing function `value` is within
// the tolerance of the target, by bisection. A target out of reach ends when
// the interval can shrink no further, at the end nearest to it.
template <class Value>
double Bisect(double target, double lo, double hi, Value value) {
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
double FractionByBisection(double target, Distance distance) {
  return Bisect(target, kLowestFraction, kHighestFraction, distance);
}

// The distance whose Sturt fraction is within the tolerance of the target:
// steps of one Morgan to bracket it, then bisection.
double SturtDistance(double target, double length) {
  double lo = kLowestFraction;
  double hi = lo + 1.0;
  for (int step = 0; step < kMaxSteps && SturtFraction(hi, length) < target; ++step) {
    lo = hi;
    hi = lo + 1.0;
  }
  return Bisect(target, lo, hi, [length](double d) { return SturtFraction(d, length); });
}

}  // namespace

double MapDistance(double r, MapFunction function, double parameter) {
  // No distance, no recombination: also where a value is searched for.
  if (r == 0.0) return 0.0;
  switch (function) {
    case MapFunction::kKosambi:
      return KosambiDistance(r);
    case MapFunction::kMorgan:
      return r;
    case MapFunction::kArctangent:
      return ArctangentDistance(r);
    case MapFunction::kRao:
      return RaoDistance(r, parameter);
    case MapFunction::kSturt:
      return SturtDistance(r, parameter);
    case MapFunction::kFelsenstein:
      return FelsensteinDistance(r, parameter);
    case MapFunction::kKarlin:
      return KarlinDistance(r, parameter);
    default:
      return HaldaneDistance(r);
  }
}

double RecombinationFraction(double d, MapFunction function, double parameter) {
  if (d == 0.0) return 0.0;
  switch (function) {
    case MapFunction::kKosambi:
      return KosambiFraction(d);
    case MapFunction::kMorgan:
      return d;
    case MapFunction::kArctangent:
      return FractionByBisection(d, ArctangentDistance);
    case MapFunction::kRao:
      return FractionByBisection(d, [parameter](double r) { return RaoDistance(r, parameter); });
    case MapFunction::kSturt:
      return SturtFraction(d, parameter);
    case MapFunction::kFelsenstein:
      return FelsensteinFraction(d, parameter);
    case MapFunction::kKarlin:
      return KarlinFraction(d, parameter);
    default:
      return HaldaneFraction(d);
  }
}

double FractionBound(MapFunction function, double parameter) {
  if (function == MapFunction::kFelsenstein && parameter > 2.0)
    return 1.0 / (2.0 * (parameter - 1.0));
  return 0.5;
}

bool FractionFallsShort(double r, double morgans, MapFunction function, double parameter) {
  if (function != MapFunction::kArctangent && function != MapFunction::kRao) return false;
  return morgans - MapDistance(r, function, parameter) > kTolerance;
}

double RecombinationFraction(double morgans, bool haldane) {
  return haldane ? HaldaneFraction(morgans) : KosambiFraction(morgans);
}

double MapDistance(double fraction, bool haldane) {
  return haldane ? HaldaneDistance(fraction) : KosambiDistance(fraction);
}
