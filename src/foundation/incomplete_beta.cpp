/*
 * Evaluates ln Gamma by a short series and I_x(a, b) by a continued fraction. IncompleteBeta
 * checks x, then hands IncompleteBetaFraction to the template in the header, which evaluates the
 * fraction at x or, with a and b exchanged, at 1 - x.
 */
#include "foundation/incomplete_beta.h"

double LogGamma(double x) {
  static constexpr double kCoefficients[] = {76.18009173,    -86.50532033,    24.01409822,
                                             -1.231739516,   0.00120858003,   -5.36382e-06};
  double y = x - 1.0;
  double t = y + 5.5;
  t -= (y + 0.5) * std::log(t);
  double s = 1.0;
  for (double c : kCoefficients) {
    y += 1.0;
    s += c / y;
  }
  return std::log(2.50662827465 * s) - t;
}

std::optional<double> BetaContinuedFraction(double a, double b, double x) {
  constexpr int kMaxRounds = 100;
  constexpr double kTolerance = 3.0e-7;
  const double qab = a + b;
  const double qap = a + 1.0;
  const double qam = a - 1.0;
  double am = 1.0;
  double bm = 1.0;
  double az = 1.0;
  double bz = 1.0 - qab * x / qap;
  for (int m = 1; m <= kMaxRounds; ++m) {
    const double em = m;
    const double tem = 2.0 * m;
    // Each round takes two steps of the fraction, this coefficient first and the one with the
    // minus sign after it.
    double d = em * (b - em) * x / ((qam + tem) * (a + tem));
    const double ap = az + d * am;
    const double bp = bz + d * bm;
    d = -(a + em) * (qab + em) * x / ((qap + tem) * (a + tem));
    const double app = ap + d * az;
    const double bpp = bp + d * bz;
    const double aold = az;
    // Dividing by bpp makes the denominator 1, so az is the fraction's current value and the terms
    // cannot grow without bound.
    am = ap / bpp;
    bm = bp / bpp;
    az = app / bpp;
    bz = 1.0;
    if (std::fabs(az - aold) < kTolerance * std::fabs(az)) return az;
  }
  return std::nullopt;
}

double IncompleteBetaFraction(double a, double b, double x) {
  return BetaContinuedFraction(a, b, x).value_or(-1.0);
}

double IncompleteBeta(double a, double b, double x) {
  // Written as a negation so that a NaN is turned away too.
  if (!(x >= 0.0 && x <= 1.0)) return -1.0;
  return RegularisedIncompleteBeta(a, b, x, IncompleteBetaFraction);
}
