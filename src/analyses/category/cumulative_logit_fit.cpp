/*
 * Fits the effects of a cumulative logit model in which each individual is a weighted mixture of
 * configurations, with the thresholds held fixed. Each round of Iterate calls Pass for the
 * posteriors, the value V and its derivatives, then NewtonDirection for a direction, then
 * ValueWithFixedPosteriors to judge trial steps against those same posteriors. Fit finally reports
 * the negative log-likelihood of the mixture, not V. The methods share the fitter's member arrays,
 * so their order matters and one fitter cannot run two fits at once.
 */
#include "analyses/category/cumulative_logit_fit.h"

#include <algorithm>
#include <cmath>

#include "analyses/category/cholesky_lower_inverse.h"

namespace {

constexpr double kLogisticLimit = 50.0;
constexpr double kSmallestLikelihood = 1e-20;
constexpr double kLongestStep = 50.0;
constexpr double kShortestStep = 0.0002;
constexpr double kSmallestGain = 0.0001;

double Dot(const double* x, const double* y, int n) {
  double s = 0.0;
  for (int k = 0; k < n; ++k) s += x[k] * y[k];
  return s;
}

// P(category y) of a configuration with predictor t, floored and capped.
double FlooredProbability(const CategoryMixture& mixture, int y, double t, ProbabilityFloor floor) {
  const double* theta = mixture.thresholds;
  const double upper = y == mixture.categoryCount - 1 ? 1.0 : CumulativeLogistic(theta[y] - t);
  const double lower = y == 0 ? 0.0 : CumulativeLogistic(theta[y - 1] - t);
  const double probability = upper - lower;
  // Pass applies the same floor and cap inline; the two must stay alike, because Iterate compares
  // V from Pass with V from trial steps.
  return probability <= floor.limit ? floor.value : std::min(probability, 1.0);
}

}  // namespace

double CumulativeLogistic(double t) {
  if (t >= kLogisticLimit) return 1.0;
  // The cut returns exactly 0 where the formula would give about 2e-22 at t = -50.
  if (t <= -kLogisticLimit) return 0.0;
  return 1.0 / (1.0 + std::exp(-t));
}

bool CategoryThresholds(const int* counts, int categoryCount, double* thresholds) {
  int n = 0;
  for (int c = 0; c < categoryCount; ++c) {
    // An empty category has no usable threshold: empty at the start it gives log(0), at the end a
    // division by zero, in the middle two equal thresholds. Nothing has been written to thresholds
    // yet.
    if (counts[c] <= 0) return false;
    n += counts[c];
  }
  int below = 0;
  for (int c = 0; c + 1 < categoryCount; ++c) {
    below += counts[c];
    const double share = static_cast<double>(below) / n;
    // This is the logit of the share at or below category c, so a predictor of 0 reproduces the
    // observed shares. Counts 10, 30, 60 give shares 0.1 and 0.4 and thresholds of about -2.197
    // and -0.405.
    thresholds[c] = std::log(1.0 / (1.0 - share) - 1.0);
  }
  return true;
}

double NullCategoryValue(const int* counts, int categoryCount) {
  int n = 0;
  for (int c = 0; c < categoryCount; ++c) n += counts[c];
  double sum = 0.0;
  for (int c = 0; c < categoryCount; ++c) {
    // Skipping empty categories avoids 0 * log(0), which is NaN. Counts 10, 30, 60 sum to about
    // -89.8, so the value returned is 89.8.
    if (counts[c] > 0) sum += counts[c] * std::log(static_cast<double>(counts[c]) / n);
  }
  return std::fabs(sum);
}

void CategoryEffectFitter::Prepare(const CategoryMixture& mixture) {
  const CategoryConfigurations& configurations = *mixture.configurations;
  const int p = configurations.CovariateCount();
  posterior_.resize(configurations.Total());
  const int largest = configurations.LargestCount();
  upper_.resize(largest);
  lower_.resize(largest);
  probability_.resize(largest);
  gradient_.resize(std::max(p, 1));
  information_.resize(static_cast<std::size_t>(std::max(p, 1)) * std::max(p, 1));
  rows_.resize(p);
  // The row pointers are set again on each call because resizing information_ may move its
  // storage.
  for (int k = 0; k < p; ++k) rows_[k] = &information_[static_cast<std::size_t>(k) * p];
  diagonal_.resize(p);
  direction_.resize(p);
  work_.resize(p);
  saved_.resize(p);
  trial_.resize(p);
}

double CategoryEffectFitter::Pass(const CategoryMixture& mixture, const double* effects,
                                  ProbabilityFloor floor, int coordinate) {
  const CategoryConfigurations& configurations = *mixture.configurations;
  const int p = configurations.CovariateCount();
  const int last = mixture.categoryCount - 1;
  const double* theta = mixture.thresholds;
  Prepare(mixture);
  std::fill(gradient_.begin(), gradient_.end(), 0.0);
  std::fill(information_.begin(), information_.end(), 0.0);
  double value = 0.0;
  for (int i = 0; i < configurations.Individuals(); ++i) {
    const int y = mixture.categories[i];
    const int first = configurations.First(i);
    const int count = configurations.Count(i);
    double likelihood = 0.0;
    for (int k = 0; k < count; ++k) {
      const double t = Dot(configurations.Covariates(first + k), effects, p);
      upper_[k] = y == last ? 1.0 : CumulativeLogistic(theta[y] - t);
      lower_[k] = y == 0 ? 0.0 : CumulativeLogistic(theta[y - 1] - t);
      double probability = upper_[k] - lower_[k];
      if (probability <= floor.limit) probability = floor.value;
      probability_[k] = std::min(probability, 1.0);
      likelihood += configurations.Weight(first + k) * probability_[k];
    }
    // Keeps the division by the likelihood below finite.
    if (likelihood <= 0.0) likelihood = kSmallestLikelihood;
    if (likelihood >= 1.0) likelihood = 1.0;
    for (int k = 0; k < count; ++k) {
      const int l = first + k;
      // The posterior weight of a configuration given the individual's category; it is stored
      // because the trial steps reuse it unchanged.
      const double w = configurations.Weight(l) * probability_[k] / likelihood;
      posterior_[l] = w;
      value -= w * std::log(probability_[k]);
      // Residual and curvature are the first and second derivatives of -log(upper - lower) with
      // respect to t. With upper 0.4 and lower 0.1 they are 0.5 and 0.09 + 0.24 = 0.33.
      const double residual = 1.0 - lower_[k] - upper_[k];
      const double curvature = lower_[k] * (1.0 - lower_[k]) + upper_[k] * (1.0 - upper_[k]);
      const double* x = configurations.Covariates(l);
      // With a single coordinate the derivatives for that effect alone go into slot 0, whatever
      // its index; the posteriors and V are still complete.
      if (coordinate >= 0) {
        gradient_[0] += w * residual * x[coordinate];
        information_[0] += w * curvature * x[coordinate] * x[coordinate];
        continue;
      }
      for (int a = 0; a < p; ++a) {
        if (x[a] == 0.0) continue;
        gradient_[a] += w * residual * x[a];
        const double wa = w * curvature * x[a];
        double* row = &information_[static_cast<std::size_t>(a) * p];
        // Only the upper triangle is summed, since that is all CholeskyLowerInverse reads of the
        // matrix.
        for (int b = a; b < p; ++b) row[b] += wa * x[b];
      }
    }
  }
  return value;
}

double CategoryEffectFitter::ValueWithFixedPosteriors(const CategoryMixture& mixture,
                                                      const double* effects,
                                                      ProbabilityFloor floor) const {
  const CategoryConfigurations& configurations = *mixture.configurations;
  const int p = configurations.CovariateCount();
  double value = 0.0;
  for (int i = 0; i < configurations.Individuals(); ++i) {
    const int y = mixture.categories[i];
    for (int l = configurations.First(i); l < configurations.First(i + 1); ++l) {
      const double t = Dot(configurations.Covariates(l), effects, p);
      // Needs the posteriors of a Pass over the same mixture. With them fixed, a lower V cannot
      // come from shifting weight between configurations, only from better effects.
      value -= posterior_[l] * std::log(FlooredProbability(mixture, y, t, floor));
    }
  }
  return value;
}

double MixtureLogLikelihood(const CategoryMixture& mixture, const double* effects,
                            ProbabilityFloor floor) {
  const CategoryConfigurations& configurations = *mixture.configurations;
  const int p = configurations.CovariateCount();
  double sum = 0.0;
  for (int i = 0; i < configurations.Individuals(); ++i) {
    const int y = mixture.categories[i];
    double likelihood = 0.0;
    for (int l = configurations.First(i); l < configurations.First(i + 1); ++l) {
      const double t = Dot(configurations.Covariates(l), effects, p);
      likelihood += configurations.Weight(l) * FlooredProbability(mixture, y, t, floor);
    }
    sum += std::log(std::min(likelihood, 1.0));
  }
  return sum;
}

bool CategoryEffectFitter::NewtonDirection(int effects) {
  // The factorisation overwrites the diagonal and lower triangle of information_, so another call
  // needs a new Pass first.
  if (CholeskyLowerInverse(rows_.data(), effects, diagonal_.data()) == 0) return false;
  SolveWithLowerInverse(rows_.data(), effects, gradient_.data(), direction_.data(), work_.data());
  return true;
}

CategoryFitResult CategoryEffectFitter::Fit(const CategoryMixture& mixture, double* effects,
                                            NonPositiveDefiniteHandler* handler) {
  const CategoryFitStatus status = Iterate(mixture, effects, handler);
  // Evaluated at the effects as Iterate left them, whatever the status, so a fit that did not
  // converge still returns a value.
  return {-MixtureLogLikelihood(mixture, effects, kNewtonFloor), status};
}

CategoryFitStatus CategoryEffectFitter::Iterate(const CategoryMixture& mixture, double* effects,
                                                NonPositiveDefiniteHandler* handler) {
  Prepare(mixture);
  const int p = mixture.configurations->CovariateCount();
  double factor = 1.0;
  double previous = 0.0;
  bool accepted = false;  // a step was accepted; lastTrial is its V
  double lastTrial = 0.0;
  bool handledBefore = false;
  double value = 0.0;
  for (int iteration = 0; iteration < kMaxFitIterations; ++iteration) {
    value = Pass(mixture, effects, kNewtonFloor);
    // The last round's change, by a step or by the handler, made V worse once the posteriors were
    // renewed, so the effects from before it come back. The first round has no previous value to
    // compare with.
    if (iteration > 0 && value > previous) {
      std::copy_n(saved_.begin(), p, effects);
      return CategoryFitStatus::kConverged;
    }
    std::copy_n(effects, p, saved_.begin());
    if (!NewtonDirection(p)) {
      factor = 1.0;
      if (handler == nullptr) {
        // Without a handler, a matrix that is not positive definite still counts as converged if a
        // step was accepted and renewing the posteriors raised V by less than kSmallestGain above
        // that step's value.
        const bool settled = accepted && value - lastTrial < kSmallestGain;
        return settled ? CategoryFitStatus::kConverged : CategoryFitStatus::kNotPositiveDefinite;
      }
      // A second failure in a row that gained almost nothing ends the fit, so the handler is not
      // called again without progress.
      if (handledBefore && previous - value < kSmallestGain) {
        return CategoryFitStatus::kConverged;
      }
      handler->Handle(effects);
      handledBefore = true;
      previous = value;
      continue;
    }
    handledBefore = false;
    const double length = std::sqrt(Dot(direction_.data(), direction_.data(), p));
    // Caps the move at length 50 times factor: a direction of length 200 with factor 1 gets step
    // 0.25.
    double step = length >= kLongestStep ? factor * kLongestStep / length : factor;
    if (step <= kShortestStep) return CategoryFitStatus::kConverged;
    double trialValue = 0.0;
    for (;;) {
      for (int k = 0; k < p; ++k) trial_[k] = saved_[k] - step * direction_[k];
      trialValue = ValueWithFixedPosteriors(mixture, trial_.data(), kNewtonFloor);
      // A NaN trial value fails this test and counts as a rejection.
      if (trialValue <= value) break;
      factor *= 0.8;
      step = factor;
      // Bounds the search: starting from factor 1, the 39th rejection brings it below 0.0002.
      if (factor <= kShortestStep) {
        std::copy_n(saved_.begin(), p, effects);
        return CategoryFitStatus::kConverged;
      }
    }
    // Undoes one reduction by 0.8 per accepted step, never passing a full Newton step: 0.64
    // becomes 0.8, then 1.
    factor = std::min(1.25 * factor, 1.0);
    std::copy_n(trial_.begin(), p, effects);
    accepted = true;
    lastTrial = trialValue;
    // Tested after the copy, so the effects keep even this last small gain.
    if (value - trialValue < kSmallestGain) return CategoryFitStatus::kConverged;
    previous = value;
  }
  return CategoryFitStatus::kIterationLimit;
}
