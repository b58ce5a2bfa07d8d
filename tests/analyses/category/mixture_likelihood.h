#pragma once
// The mixture log-likelihood of one category-trait QTL in a simulated cross,
// computed independently of the kernel, and its maximum over the effects by
// golden-section searches.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "ordinal_cross.h"

// The observed log-likelihood of one QTL at `position` on chromosome 0 (its
// first marker at 0 cM), computed independently: probabilities from gametes
// given the nearest scored marker on each side (a side without one summed
// over), genotypes kept above 0.02, the plain logistic function.
class MixtureLikelihood {
 public:
  MixtureLikelihood(const OrdinalCross& cross, int position) : cross_(cross) {
    const OrdinalCrossSpec& spec = cross.spec;
    const int markers = spec.markers;
    const int interval = std::min(static_cast<int>(position / spec.spacing), markers - 2);
    const int classes = spec.intercross ? 3 : 2;
    for (int i = 0; i < spec.individuals; ++i) {
      const std::vector<int>& alleles = cross.alleles[0][i];
      int left = interval;
      while (left >= 0 && alleles[left] < 0) --left;
      int right = interval + 1;
      while (right < markers && alleles[right] < 0) ++right;
      const bool leftScored = left >= 0;
      const bool rightScored = right < markers;
      const double rL = leftScored ? HaldaneRecombination(position - left * spec.spacing) : 0.5;
      const double rR = rightScored ? HaldaneRecombination(right * spec.spacing - position) : 0.5;
      std::vector<double> p =
          FlankingProbabilities(spec.intercross, leftScored ? alleles[left] : -1,
                                rightScored ? alleles[right] : -1, rL, rR);
      double kept = 0.0;
      for (double& v : p) kept += v = v > 0.02 ? v : 0.0;
      for (double& v : p) v /= kept;
      priors_.push_back(p);
    }
    std::vector<int> counts(spec.cutPoints.size() + 1, 0);
    for (int c : cross.categories) ++counts[c];
    double below = 0.0;
    for (std::size_t c = 0; c + 1 < counts.size(); ++c) {
      below += counts[c];
      const double share = below / spec.individuals;
      thresholds_.push_back(std::log(share / (1.0 - share)));
    }
    classes_ = classes;
  }

  double operator()(double a, double d) const {
    double sum = 0.0;
    const int last = static_cast<int>(thresholds_.size());
    for (std::size_t i = 0; i < priors_.size(); ++i) {
      const int y = cross_.categories[i];
      double likelihood = 0.0;
      for (int g = 0; g < classes_; ++g) {
        const double eta =
            classes_ == 2 ? (g - 0.5) * a : (g - 1.0) * a + (0.5 - std::abs(g - 1)) * d;
        const double upper = y == last ? 1.0 : Logistic(thresholds_[y] - eta);
        const double lower = y == 0 ? 0.0 : Logistic(thresholds_[y - 1] - eta);
        likelihood += priors_[i][g] * (upper - lower);
      }
      sum += std::log(likelihood);
    }
    return sum;
  }

 private:
  static double Logistic(double t) { return 1.0 / (1.0 + std::exp(-t)); }

  const OrdinalCross& cross_;
  std::vector<std::vector<double>> priors_;
  std::vector<double> thresholds_;
  int classes_ = 2;
};

// The maximum of a unimodal function on [lo, hi] by golden sections.
inline double GoldenMaximum(const std::function<double(double)>& f, double lo, double hi,
                            double* at) {
  const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
  double x1 = hi - ratio * (hi - lo);
  double x2 = lo + ratio * (hi - lo);
  double f1 = f(x1);
  double f2 = f(x2);
  while (hi - lo > 1e-7) {
    if (f1 < f2) {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + ratio * (hi - lo);
      f2 = f(x2);
    } else {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - ratio * (hi - lo);
      f1 = f(x1);
    }
  }
  *at = 0.5 * (lo + hi);
  return f(*at);
}

// The largest mixture log-likelihood over the effects (the additive alone
// for a backcross), by golden sections nested over d within a; the effects
// that reach it into `a` and `d`.
inline double MaximumMixtureLikelihood(const MixtureLikelihood& likelihood, bool intercross,
                                       double* a, double* d) {
  *d = 0.0;
  if (!intercross) return GoldenMaximum([&](double x) { return likelihood(x, 0.0); }, -6, 6, a);
  const auto overD = [&](double additive) {
    double at = 0.0;
    return GoldenMaximum([&](double x) { return likelihood(additive, x); }, -6, 6, &at);
  };
  GoldenMaximum(overD, -6, 6, a);
  return GoldenMaximum([&](double x) { return likelihood(*a, x); }, -6, 6, d);
}
