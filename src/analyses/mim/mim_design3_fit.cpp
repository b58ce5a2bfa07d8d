// The EM fit of the Design III MIM model: an E-step over the two
// populations' densities, then one Gauss-Seidel sweep in which each effect
// takes the value that maximises the two populations' complete-data
// likelihood with the others fixed, then the two means and standard
// deviations.

#include <chrono>
#include <cmath>
#include <limits>

#include "analyses/mim/criterion_penalty_table.h"
#include "analyses/mim/mim_data.h"
#include "analyses/mim/mim_design3_model.h"

namespace {

// ln of the normal density of a residual.
double LogDensity(double residual, double sd) {
  const double z = residual / sd;
  return std::log(kMimNormalDensity / sd) - 0.5 * z * z;
}

}  // namespace

// Without QTL effects a value's residual is its distance from its population's mean. The means and
// deviations are used as they stand, and an individual may add two terms, one or none.
double CMimDesign3Model::NullLogLikelihood() const {
  double sum = 0.0;
  for (int i = 0; i < indnum; ++i) {
    if (IsPresentTraitValue(b1values[i])) sum += LogDensity(b1values[i] - mu1, s1);
    if (IsPresentTraitValue(b2values[i])) sum += LogDensity(b2values[i] - mu2, s2);
  }
  return sum;
}

void CMimDesign3Model::SetPenalties() {
  // The criteria codes 1 to 5; the last slot stays 0.
  const double p = paramnum;
  // Each penalty grows in proportion to the number of parameters. The table is asked for indnum
  // individuals, those with missing values included.
  const auto table = CriterionPenaltyTable(indnum, 0.0);
  for (int k = 0; k < 5; ++k) penalty[k] = table[k].factor * p * table[k].term;
  penalty[5] = 0.0;
}

// Works out the genetic value of every distinct configuration in both populations from one shared
// set of effects, with secondSign_ adjusting each effect's term for the second. It must run again
// after beta changes, so EStep and ComputeGeneticValues both begin with it.
void CMimDesign3Model::ComputeConfigurationValues() {
  const int p = paramnum;
  for (int d = 0; d < configurations_.Distinct(); ++d) {
    const double* c = coefficients_.data() + static_cast<size_t>(d) * p;
    double first = 0.0;
    double second = 0.0;
    for (int k = 0; k < p; ++k) {
      first += c[k] * beta[k];
      second += secondSign_[k] * c[k] * beta[k];
    }
    value1_[d] = first;
    value2_[d] = second;
  }
}

void CMimDesign3Model::EStep() {
  ComputeConfigurationValues();
  // The parts of the log density that do not depend on the individual are taken out of the loop.
  const double logScale1 = std::log(kMimNormalDensity / s1);
  const double logScale2 = std::log(kMimNormalDensity / s2);
  const double half1 = -0.5 / (s1 * s1);
  const double half2 = -0.5 / (s2 * s2);
  loglik = 0.0;
  for (int i = 0; i < indnum; ++i) {
    // The last iteration left pruned posteriors in the working list. The loop below multiplies the
    // weights in place, so it has to start from the priors.
    configurations_.RestorePriors(i);
    const bool present1 = IsPresentTraitValue(b1values[i]);
    const bool present2 = IsPresentTraitValue(b2values[i]);
    const int count = configurations_.Count(i);
    double* w = configurations_.Weights(i);
    const int32_t* id = configurations_.Ids(i);
    double sum = 0.0;
    for (int k = 0; k < count; ++k) {
      // The two populations' log densities add up for the same configuration. A missing value adds
      // 0, so an individual missing both keeps its priors as posteriors.
      double logTerm = 0.0;
      if (present1) {
        const double r = b1values[i] - mu1 - value1_[id[k]];
        logTerm += logScale1 + half1 * r * r;
      }
      if (present2) {
        const double r = b2values[i] - mu2 - value2_[id[k]];
        logTerm += logScale2 + half2 * r * r;
      }
      w[k] *= std::exp(logTerm);
      sum += w[k];
    }
    // Guards the logarithm and the division against a zero sum, which an empty list also gives.
    // For example, priors 0.5 and 0.5 with densities 0.4 and 0.1 give 0.2 and 0.05: the likelihood
    // gains ln 0.25 and the posteriors are 0.8 and 0.2.
    if (std::fabs(sum) > 1e-308) {
      loglik += std::log(sum);
      for (int k = 0; k < count; ++k) w[k] /= sum;
    }
  }
}

// Gathers the posterior weights and weighted residuals of the individuals by distinct
// configuration, so the matrices can be built without another pass over individuals. Individuals
// missing this population's value are left out, which is why the two populations have separate
// weights.
void CMimDesign3Model::SumPopulation(const std::vector<double>& y, double mu,
                                     std::vector<double>& weight,
                                     std::vector<double>& residual) const {
  std::fill(weight.begin(), weight.end(), 0.0);
  std::fill(residual.begin(), residual.end(), 0.0);
  for (int i = 0; i < indnum; ++i) {
    if (!IsPresentTraitValue(y[i])) continue;
    const int count = configurations_.Count(i);
    const double* w = configurations_.Weights(i);
    const int32_t* id = configurations_.Ids(i);
    for (int k = 0; k < count; ++k) {
      weight[id[k]] += w[k];
      // The residual is taken from the mean alone; the genetic part enters through the matrices.
      residual[id[k]] += w[k] * (y[i] - mu);
    }
  }
}

void CMimDesign3Model::BuildNormalEquations() {
  const int p = paramnum;
  SumPopulation(b1values, mu1, weight1_, residual1_);
  SumPopulation(b2values, mu2, weight2_, residual2_);
  std::fill(s1mat_.begin(), s1mat_.end(), 0.0);
  std::fill(s2mat_.begin(), s2mat_.end(), 0.0);
  std::fill(r1_.begin(), r1_.end(), 0.0);
  std::fill(r2_.begin(), r2_.end(), 0.0);
  for (int d = 0; d < configurations_.Distinct(); ++d) {
    const double* c = coefficients_.data() + static_cast<size_t>(d) * p;
    for (int k = 0; k < p; ++k) {
      r1_[k] += residual1_[d] * c[k];
      // The sign appears once here but twice in s2mat_, because the right side holds one
      // coefficient and the matrix a product of two.
      r2_[k] += secondSign_[k] * residual2_[d] * c[k];
      // Both halves of the matrices are filled, since SweepEffects and UpdatePopulation read whole
      // rows.
      for (int l = 0; l < p; ++l) {
        const double product = c[k] * c[l];
        s1mat_[k * p + l] += weight1_[d] * product;
        s2mat_[k * p + l] += secondSign_[k] * secondSign_[l] * weight2_[d] * product;
      }
    }
  }
}

bool CMimDesign3Model::SweepEffects() {
  // Each effect in turn maximises w1 |y1 - mu1 - G1|^2 + w2 |y2 - mu2 - G2|^2
  // with the others at their latest values.
  const int p = paramnum;
  // Each population counts by its inverse variance, using the deviations from before this M-step.
  const double w1 = 1.0 / (s1 * s1);
  const double w2 = 1.0 / (s2 * s2);
  for (int k = 0; k < p; ++k) {
    const double pivot = w1 * s1mat_[k * p + k] + w2 * s2mat_[k * p + k];
    // A pivot of 0 means that no remaining weight carries this effect, so it cannot be estimated.
    // The negated test also stops on NaN. Effects earlier in the sweep have changed by then.
    if (!(pivot > 0.0)) return false;
    double sum = w1 * r1_[k] + w2 * r2_[k];
    for (int l = 0; l < p; ++l) {
      // Effects before k already have their new values and those after k their old ones. With
      // combined rows (2, 1) and (1, 2), right sides 4 and 5 and effects at 0, the first becomes 4
      // / 2 = 2 and the second (5 - 2) / 2 = 1.5.
      if (l != k) sum -= (w1 * s1mat_[k * p + l] + w2 * s2mat_[k * p + l]) * beta[l];
    }
    beta[k] = sum / pivot;
  }
  return true;
}

// Averages the configuration values over each individual's pruned posteriors, with the effects the
// sweep has just set.
void CMimDesign3Model::ComputeGeneticValues() {
  ComputeConfigurationValues();
  for (int i = 0; i < indnum; ++i) {
    const int count = configurations_.Count(i);
    const double* w = configurations_.Weights(i);
    const int32_t* id = configurations_.Ids(i);
    double first = 0.0;
    double second = 0.0;
    for (int k = 0; k < count; ++k) {
      first += w[k] * value1_[id[k]];
      second += w[k] * value2_[id[k]];
    }
    g1[i] = first;
    g2[i] = second;
  }
}

// Sets the mean to the average of y - g, then the deviation from the expected squared residual.
// The matrix s must come from the same posteriors as g and cover the same present individuals, or
// the terms of the square do not belong together.
void CMimDesign3Model::UpdatePopulation(const std::vector<double>& y, const std::vector<double>& g,
                                        const std::vector<double>& s, double& mu,
                                        double& sd) const {
  double sum = 0.0;
  int n = 0;
  for (int i = 0; i < indnum; ++i) {
    if (!IsPresentTraitValue(y[i])) continue;
    sum += y[i] - g[i];
    ++n;
  }
  mu = sum / n;
  double squares = 0.0;
  for (int i = 0; i < indnum; ++i) {
    if (!IsPresentTraitValue(y[i])) continue;
    const double deviation = y[i] - mu;
    // Expands the expected square of (deviation - G); the expected G^2 is added below as the
    // quadratic form in beta. For deviation 3 and G equal to 1 or 3 with weight 0.5 each, 9 - 12 +
    // 5 = 2, the average of 4 and 0.
    squares += deviation * deviation - 2.0 * deviation * g[i];
  }
  const int p = paramnum;
  for (int k = 0; k < p; ++k) {
    for (int l = 0; l < p; ++l) squares += beta[k] * s[k * p + l] * beta[l];
  }
  // With no present value this is 0 / 0, and MStep reports the NaN as a failure.
  sd = std::sqrt(squares / n);
}

bool CMimDesign3Model::MStep() {
  BuildNormalEquations();
  if (!SweepEffects()) return false;
  // Has to follow the sweep and precede both updates, which subtract the new genetic values.
  ComputeGeneticValues();
  UpdatePopulation(b1values, g1, s1mat_, mu1, s1);
  UpdatePopulation(b2values, g2, s2mat_, mu2, s2);
  return s1 > 0.0 && s2 > 0.0 && std::isfinite(s1) && std::isfinite(s2);
}

void CMimDesign3Model::FullFitResults() {
  const int p = paramnum;
  const int distinct = configurations_.Distinct();
  // Weights of each distinct configuration over all individuals.
  std::fill(weight1_.begin(), weight1_.end(), 0.0);
  // Here weight1_ serves as scratch space and takes in individuals with missing values too, to
  // match the division by indnum. BuildNormalEquations refills it before using it.
  for (int i = 0; i < indnum; ++i) {
    const int count = configurations_.Count(i);
    const double* w = configurations_.Weights(i);
    const int32_t* id = configurations_.Ids(i);
    for (int k = 0; k < count; ++k) weight1_[id[k]] += w[k];
  }
  xbar1.assign(p, 0.0);
  v1.assign(static_cast<size_t>(p) * p, 0.0);
  for (int d = 0; d < distinct; ++d) {
    const double* c = coefficients_.data() + static_cast<size_t>(d) * p;
    for (int l = 0; l < p; ++l) xbar1[l] += weight1_[d] * c[l] / indnum;
  }
  // A second pass is needed because the deviations require the finished means.
  for (int d = 0; d < distinct; ++d) {
    const double* c = coefficients_.data() + static_cast<size_t>(d) * p;
    for (int a = 0; a < p; ++a) {
      for (int b = a; b < p; ++b) {
        // An entry is the covariance of two coefficients times both effects, so the whole matrix
        // sums to the genetic variance in the first population.
        v1[a * p + b] += weight1_[d] * (c[a] - xbar1[a]) * (c[b] - xbar1[b]) * beta[a] * beta[b];
      }
    }
  }
  for (int a = 0; a < p; ++a) {
    for (int b = a; b < p; ++b) {
      v1[a * p + b] /= indnum;
      v1[b * p + a] = v1[a * p + b];
    }
  }
}

bool CMimDesign3Model::EstimatesAreSound() const {
  if (!std::isfinite(loglik) || !std::isfinite(mu1) || !std::isfinite(mu2)) return false;
  // The negated comparisons reject NaN as well as zero and negative deviations.
  if (!(s1 > 0.0) || !(s2 > 0.0) || !std::isfinite(s1) || !std::isfinite(s2)) return false;
  for (double value : beta) {
    if (!std::isfinite(value)) return false;
  }
  return true;
}

// Alternates EStep and MStep until the likelihood settles, a step fails, the limit is reached or a
// stop is requested. A null or stopped fit returns before iterations and fittime are written.
double CMimDesign3Model::Fit(const std::atomic<bool>* stop, int& iterations, int full, int reset) {
  const auto start = std::chrono::steady_clock::now();
  loglik = 0.0;
  iteration = 0;
  if (nullflag == 1) {
    loglik = NullLogLikelihood();
    fitstatus = std::isfinite(loglik) ? kMimFitConverged : kMimFitFailed;
    return loglik;
  }
  PackEffects();
  FillQtlGenotypeProbabilities();
  SetPenalties();
  if (reset != 0) SetAllEffects(0.0);
  PrepareConfigurations();
  fitstatus = kMimFitIterationLimit;
  // No earlier likelihood exists in the first round, so the comparison starts from a value far
  // from any real one.
  double previous = 1e38;
  int i = 0;
  for (;;) {
    // Looked at once per round, so a stop takes effect before the next E-step and returns the
    // likelihood of the round before, or 0 in the first.
    if (stop != nullptr && stop->load()) {
      fitstatus = kMimFitStopped;
      return loglik;
    }
    iteration = i;
    EStep();
    // Tested before the M-step, so that on convergence the likelihood belongs to the estimates
    // being returned.
    fitstatus = ConvergenceAfterEStep(loglik, previous);
    if (fitstatus != kMimFitIterationLimit) break;
    // Pruning comes after the likelihood is summed and thins just the lists the M-step reads; the
    // next E-step starts again from the full priors.
    configurations_.Prune(0.1 * precision);
    if (!MStep()) {
      fitstatus = kMimFitFailed;
      break;
    }
    if (++i >= kMimMaxIterations) break;
    previous = loglik;
  }
  UnpackEffects();
  iterations = i;
  fittime = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // A failed fit returns NaN, so its likelihood cannot be mistaken for a usable number.
  if (fitstatus == kMimFitFailed || !EstimatesAreSound()) {
    fitstatus = kMimFitFailed;
    loglik = std::numeric_limits<double>::quiet_NaN();
    return loglik;
  }
  if (full == 1) FullFitResults();
  return loglik;
}
