#pragma once
// The map functions written out for the tests from their formulas, apart
// from the code they check: the recombination fraction r of a distance d in
// Morgans and the distance of a fraction, by closed forms where a function
// has one and by a bisection of the other direction to the precision of a
// double where it has none.

#include <cmath>

namespace map_formulas {

inline double RaoDistance(double r, double p) {
  const double y = 2.0 * r;
  return p / 3.0 *
             ((1.0 - p) * (1.0 + 4.0 * p) * std::log((1.0 + y) / (1.0 - y)) +
              8.0 * (p - 1.0) * (2.0 * p - 1.0) * std::atan(y)) +
         (1.0 - 4.0 * p) *
             (p * (2.0 * p - 1.0) / 6.0 * std::log(1.0 - y) + (1.0 - 2.0 * p) * (1.0 - p) * r);
}

inline double ArctangentDistance(double r) {
  return 0.5 * (std::atan(2.0 * r) + 0.5 * std::log((1.0 + 2.0 * r) / (1.0 - 2.0 * r)));
}

inline double SturtFraction(double d, double l) {
  return d < l ? 0.5 * (1.0 - (1.0 - d / l) * std::exp(d * (1.0 - 2.0 * l) / l)) : 0.5;
}

inline double FelsensteinFraction(double d, double k) {
  if (k == 2.0) return d / (1.0 + 2.0 * d);
  const double e = std::exp(2.0 * (k - 2.0) * d);
  return (1.0 - e) / (2.0 * (1.0 - (k - 1.0) * e));
}

inline double KarlinFraction(double d, double n) {
  return n > 0.0 && d >= n / 2.0 ? 0.5 : 0.5 * (1.0 - std::pow(1.0 - 2.0 * d / n, n));
}

// The x in [lo, hi] at which the rising function f reaches the target.
template <class F>
double Solve(F f, double target, double lo, double hi) {
  for (int halving = 0; halving < 200; ++halving) {
    const double mid = 0.5 * (lo + hi);
    (f(mid) > target ? hi : lo) = mid;
  }
  return 0.5 * (lo + hi);
}

// Under map function `code` (1 to 8) with its parameter.
inline double Fraction(int code, double parameter, double d) {
  switch (code) {
    case 2:
      return 0.5 * std::tanh(2.0 * d);
    case 3:
      return d;
    case 4:
      return Solve(ArctangentDistance, d, 0.0, 0.5);
    case 5:
      return Solve([parameter](double r) { return RaoDistance(r, parameter); }, d, 0.0, 0.5);
    case 6:
      return SturtFraction(d, parameter);
    case 7:
      return FelsensteinFraction(d, parameter);
    case 8:
      return KarlinFraction(d, parameter);
    default:
      return 0.5 * (1.0 - std::exp(-2.0 * d));
  }
}

inline double Distance(int code, double parameter, double r) {
  switch (code) {
    case 2:
      return std::atanh(2.0 * r) / 2.0;
    case 3:
      return r;
    case 4:
      return ArctangentDistance(r);
    case 5:
      return RaoDistance(r, parameter);
    case 6:
      return Solve([parameter](double d) { return SturtFraction(d, parameter); }, r, 0.0,
                   parameter);
    case 7:
      return std::log((1.0 - 2.0 * r) / (1.0 - 2.0 * r * (parameter - 1.0))) /
             (2.0 * (parameter - 2.0));
    case 8:
      return parameter / 2.0 * (1.0 - std::pow(1.0 - 2.0 * r, 1.0 / parameter));
    default:
      return -0.5 * std::log(1.0 - 2.0 * r);
  }
}

}  // namespace map_formulas
