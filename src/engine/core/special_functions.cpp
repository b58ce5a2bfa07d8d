#include "engine/core/special_functions.h"

#include <cmath>

#include "engine/core/fatal_error.h"

namespace engine {
namespace {

constexpr int kMaxIterations = 100;
constexpr double kTolerance = 3.0e-7;

}  // namespace

double log_gamma(double x) {
  static constexpr double kCoefficients[] = {76.18009173,   -86.50532033,    24.01409822,
                                             -1.231739516, 0.00120858003, -5.36382e-06};
  double y = x - 1.0;
  double tmp = y + 5.5;
  tmp -= (y + 0.5) * std::log(tmp);
  double series = 1.0;
  for (const double c : kCoefficients) {
    y += 1.0;
    series += c / y;
  }
  return -tmp + std::log(2.50662827465 * series);
}

void GSER(double* value, double a, double x, double* gln) {
  *gln = log_gamma(a);
  if (x <= 0.0) {
    if (x < 0.0) fatal_error("x less than 0 in routine GSER");
    *value = 0.0;
    return;
  }
  double ap = a;
  double term = 1.0 / a;
  double sum = term;
  for (int n = 1; n <= kMaxIterations; ++n) {
    ap += 1.0;
    term *= x / ap;
    sum += term;
    if (std::fabs(term) < std::fabs(sum) * kTolerance) {
      *value = sum * std::exp(-x + a * std::log(x) - *gln);
      return;
    }
  }
  fatal_error("a too large, ITMAX too small in routine GSER");
}

void GCF(double* value, double a, double x, double* gln) {
  *gln = log_gamma(a);
  double gold = 0.0;
  double a0 = 1.0;
  double a1 = x;
  double b0 = 0.0;
  double b1 = 1.0;
  double fac = 1.0;
  for (int n = 1; n <= kMaxIterations; ++n) {
    const double an = n;
    const double ana = an - a;
    a0 = (a1 + a0 * ana) * fac;
    b0 = (b1 + b0 * ana) * fac;
    const double anf = an * fac;
    a1 = x * a0 + anf * a1;
    b1 = x * b0 + anf * b1;
    if (a1 != 0.0) {
      fac = 1.0 / a1;
      const double g = b1 * fac;
      if (std::fabs((g - gold) / g) < kTolerance) {
        *value = std::exp(-x + a * std::log(x) - *gln) * g;
        return;
      }
      gold = g;
    }
  }
  fatal_error("a too large, ITMAX too small in routine GCF");
}

double GAMMQ(double a, double x) {
  if (x < 0.0 || a <= 0.0) fatal_error("Invalid arguments in routine GAMMQ");
  double value = 0.0;
  double gln = 0.0;
  if (x < a + 1.0) {
    GSER(&value, a, x, &gln);
    return 1.0 - value;
  }
  GCF(&value, a, x, &gln);
  return value;
}

double chi_square_tail(int a, double x) { return x > 0.0 ? GAMMQ(a, x / 2.0) : 1.0; }

double BETACF(double a, double b, double x) {
  double am = 1.0;
  double bm = 1.0;
  double az = 1.0;
  const double qab = a + b;
  const double qap = a + 1.0;
  const double qam = a - 1.0;
  double bz = 1.0 - qab * x / qap;
  for (int m = 1; m <= kMaxIterations; ++m) {
    const double em = m;
    const double tem = em + em;
    double d = em * (b - em) * x / ((qam + tem) * (a + tem));
    const double ap = az + d * am;
    const double bp = bz + d * bm;
    d = -(a + em) * (qab + em) * x / ((qap + tem) * (a + tem));
    const double app = ap + d * az;
    const double bpp = bp + d * bz;
    const double aold = az;
    am = ap / bpp;
    bm = bp / bpp;
    az = app / bpp;
    bz = 1.0;
    if (std::fabs(az - aold) < kTolerance * std::fabs(az)) return az;
  }
  fatal_error("a or b too big, or ITMAX too small in BETACF");
}

double BETAI(double a, double b, double x) {
  if (x < 0.0 || x > 1.0) fatal_error("Bad x in routine BETAI");
  const double bt = (x == 0.0 || x == 1.0)
                        ? 0.0
                        : std::exp(log_gamma(a + b) - log_gamma(a) - log_gamma(b) +
                                   a * std::log(x) + b * std::log(1.0 - x));
  if (x < (a + 1.0) / (a + b + 2.0)) return bt * BETACF(a, b, x) / a;
  return 1.0 - bt * BETACF(b, a, 1.0 - x) / b;
}

}  // namespace engine
