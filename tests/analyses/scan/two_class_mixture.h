#pragma once
// The likelihood ratio of a QTL of two genotypes, written for the tests
// apart from the engine.

#include <cmath>
#include <vector>

// The LR of a QTL of two genotypes, individual i carrying the first with
// probability p[i]: the two-class normal mixture (a mean per genotype, one
// variance) fitted by EM until its log-likelihood no longer moves, against
// the normal of the trait values alone.
inline double MixtureLr(const std::vector<double>& y, const std::vector<double>& p) {
  const double n = static_cast<double>(y.size());
  const auto logDensity = [](double value, double mean, double variance) {
    return -0.5 * std::log(2.0 * M_PI * variance) - 0.5 * (value - mean) * (value - mean) / variance;
  };
  double mean = 0.0;
  for (double value : y) mean += value / n;
  double variance = 0.0;
  for (double value : y) variance += (value - mean) * (value - mean) / n;
  double null = 0.0;
  for (double value : y) null += logDensity(value, mean, variance);

  std::vector<double> w(p);  // the posterior of the first genotype
  double loglik = -HUGE_VAL;
  for (int iteration = 0; iteration < 100000; ++iteration) {
    double w1 = 0.0, s1 = 0.0, s2 = 0.0;
    for (std::size_t i = 0; i < y.size(); ++i) {
      w1 += w[i];
      s1 += w[i] * y[i];
      s2 += (1.0 - w[i]) * y[i];
    }
    const double m1 = s1 / w1;
    const double m2 = s2 / (n - w1);
    double ss = 0.0;
    for (std::size_t i = 0; i < y.size(); ++i) {
      ss += w[i] * (y[i] - m1) * (y[i] - m1) + (1.0 - w[i]) * (y[i] - m2) * (y[i] - m2);
    }
    const double v = ss / n;
    double next = 0.0;
    for (std::size_t i = 0; i < y.size(); ++i) {
      const double first = p[i] * std::exp(logDensity(y[i], m1, v));
      const double second = (1.0 - p[i]) * std::exp(logDensity(y[i], m2, v));
      next += std::log(first + second);
      w[i] = first / (first + second);
    }
    if (std::fabs(next - loglik) < 1e-12) break;
    loglik = next;
  }
  return 2.0 * (loglik - null);
}
