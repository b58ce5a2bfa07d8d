/*
 * Fits a normal mixture by EM steps, in which an individual's trait value is spread over the QTL
 * genotype configurations it may have. PrepareConfigurations lists these from the genotype
 * probabilities and builds one design row per distinct configuration. EStep then turns priors into
 * posterior weights and the log-likelihood, SweepEffects updates the effects from those weights,
 * and UpdateMeanAndSigma follows with the mean and the standard deviation. The order matters,
 * because the steps pass weights, configuration values and the moment matrix nmat to each other
 * through members. FinishFit judges the result and derives R squared.
 */
#include "analyses/mim/mim_normal_mixture.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/format_text.h"
#include "foundation/process_exit.h"

namespace {

// ln(1e-308): an individual whose likelihood is not above 1e-308 adds
// nothing to the log-likelihood.
const double kLogSmallestLikelihood = std::log(1e-308);

}  // namespace

// The change is taken relative to the new value: from -200 to -199 it is about 0.005. An infinite
// previous value, or a log-likelihood of exactly 0, gives a ratio that is infinite or not a
// number, so neither counts as converged.
MimFitStatus ConvergenceAfterEStep(double loglik, double previous) {
  if (!std::isfinite(loglik)) return kMimFitFailed;
  if (std::fabs((loglik - previous) / loglik) < kMimConvergence) return kMimFitConverged;
  return kMimFitIterationLimit;
}

// A count below 1 is raised to 1, so the arrays per QTL are not empty. SetData must come before
// ResetStartValues, which averages the trait values it collects.
MimNormalMixture::MimNormalMixture(int qtlCount, int classes, int layoutSize, int capacity,
                                   int generation, CMimData* record)
    : qtlnum(qtlCount < 1 ? 1 : qtlCount),
      generation(generation),
      capacity(capacity),
      classes_(classes) {
  pairnum = qtlnum * (qtlnum - 1) / 2;
  pairs = MimQtlPairs(qtlnum);
  paramnum = layoutSize;
  active.assign(layoutSize, 0);
  beta.assign(layoutSize, 0.0);
  qtlchrom.assign(qtlnum, 0);
  qtlpos.assign(qtlnum, 0.0);
  SetData(record);
  ResetStartValues();
}

// present_ maps a place in yval back to the record: if the second of four individuals has no
// value, present_ is 0, 2, 3 and validnum is 3.
void MimNormalMixture::CountPresentValues() {
  present_.clear();
  yval.clear();
  for (int i = 0; i < indnum; ++i) {
    if (!IsPresentTraitValue(data->traitval[i])) continue;
    present_.push_back(i);
    yval.push_back(data->traitval[i]);
  }
  validnum = static_cast<int>(yval.size());
}

// validnum and the buffers sized by it stay as they are, so the other model must have as many
// valid individuals as this one.
void MimNormalMixture::CopyIndividuals(const MimNormalMixture& other) {
  yval = other.yval;
  gridIndividuals_ = other.gridIndividuals_;
}

// The record is kept by pointer and must outlive its use here. Counting comes first because
// validnum sizes the buffers; the start values are not renewed.
void MimNormalMixture::SetData(CMimData* record) {
  data = record;
  mapfunc = record->mapfunc;
  indnum = record->indnum;
  CountPresentValues();
  gridIndividuals_ = present_;
  qtlprob.resize(static_cast<size_t>(qtlnum) * validnum * classes_);
  gvalue.resize(validnum);
}

void MimNormalMixture::CheckQtlChromosomes() const {
  for (int q = 0; q < qtlnum; ++q) {
    if (qtlchrom[q] < 0 || qtlchrom[q] >= data->chrnum) {
      EndProcess(1, FormatText("QTL %d lies on chromosome %d, which the data set does not have",
                               q + 1, qtlchrom[q] + 1));
    }
  }
}

void MimNormalMixture::SetQtlPositions(const int* chrom, const double* pos) {
  for (int q = 0; q < qtlnum; ++q) qtlchrom[q] = chrom[q];
  // The check must precede the loop below, which indexes the marker tables by chromosome.
  CheckQtlChromosomes();
  for (int q = 0; q < qtlnum; ++q) {
    const int c = chrom[q];
    const double last = data->mknum[c] > 0 ? data->mkpos[c][data->mknum[c] - 1] : 0.0;
    double x = pos[q];
    // The negated comparisons also catch a position that is not a number. With the last marker at
    // 100 cM, 99.95 becomes 99.9; with it at 0, the first limit gives -0.1 and the second brings
    // it back to 0.
    if (!(x <= last - 0.1)) x = last - 0.1;
    if (!(x >= 0.0)) x = 0.0;
    qtlpos[q] = x;
  }
}

void MimNormalMixture::ResetStartValues() {
  for (int k = 0; k < paramnum; ++k) beta[k] = 0.0;
  const int n = validnum;
  double sum = 0.0;
  for (double y : yval) sum += y;
  mean = n > 0 ? sum / n : 0.0;
  double squares = 0.0;
  for (double y : yval) squares += (y - mean) * (y - mean);
  // The divisor here is n - 1, while UpdateMeanAndSigma divides by n: values 1, 2, 3 start with
  // mean 2 and sigma 1.
  sigma = std::sqrt(squares / (n - 1));
}

// Reads qtlprob, so the probabilities must be filled for the current positions first. Individuals
// share the design rows through configuration ids, and the work arrays are sized by the number of
// distinct rows.
void MimNormalMixture::PrepareConfigurations() {
  configurations_.Enumerate(qtlnum, classes_, validnum, qtlprob.data(), threshold, capacity);
  droppedindividuals = configurations_.Dropped();
  const int distinct = configurations_.Distinct();
  design_.resize(static_cast<size_t>(distinct) * paramnum);
  for (int d = 0; d < distinct; ++d) {
    FillDesignRow(configurations_.Codes(d), design_.data() + static_cast<size_t>(d) * paramnum);
  }
  configurationValue_.resize(distinct);
  weightByConfiguration_.resize(distinct);
  residualByConfiguration_.resize(distinct);
  nmat.resize(static_cast<size_t>(paramnum) * paramnum);
  nrhs.resize(paramnum);
  momentX_.resize(paramnum);
  momentRX_.resize(paramnum);
}

void MimNormalMixture::ComputeConfigurationValues() {
  const int p = paramnum;
  for (int d = 0; d < configurations_.Distinct(); ++d) {
    const double* x = DesignRow(d);
    double value = 0.0;
    for (int k = 0; k < p; ++k) value += x[k] * beta[k];
    configurationValue_[d] = value;
  }
}

void MimNormalMixture::EStep() {
  ComputeConfigurationValues();
  const double scale = kMimNormalDensity / sigma;
  const double logScale = std::log(scale);
  const double half = -0.5 / (sigma * sigma);
  // Logarithms are taken of products of several likelihoods at once, kept
  // well inside the range of doubles.
  double product = 1.0;
  loglik = 0.0;
  for (int i = 0; i < validnum; ++i) {
    // The weights still hold the last posteriors, so the priors must be put back before they are
    // multiplied by densities.
    configurations_.RestorePriors(i);
    const int count = configurations_.Count(i);
    double* w = configurations_.Weights(i);
    const int32_t* id = configurations_.Ids(i);
    const double deviation = yval[i] - mean;
    if (count == 1) {
      // One configuration (prior 1): its posterior is 1 whatever the density.
      const double r = deviation - configurationValue_[id[0]];
      const double logDensity = logScale + half * r * r;
      if (logDensity > kLogSmallestLikelihood) {
        loglik += logDensity;
      } else {
        // The weight becomes the tiny density instead of 1, just as the weights below stay
        // unnormalized when their sum is too small.
        w[0] = std::exp(logDensity);
      }
      continue;
    }
    double sum = 0.0;
    for (int k = 0; k < count; ++k) {
      const double r = deviation - configurationValue_[id[k]];
      w[k] *= scale * std::exp(half * r * r);
      sum += w[k];
    }
    if (std::fabs(sum) > 1e-308) {
      // A factor within 1e-100 to 1e100 times a product within 1e-200 to 1e200 stays within 1e-300
      // to 1e300, so it can neither overflow nor vanish. Sums outside that range are logged on
      // their own.
      if (sum > 1e-100 && sum < 1e100) {
        product *= sum;
        if (product < 1e-200 || product > 1e200) {
          loglik += std::log(product);
          product = 1.0;
        }
      } else {
        loglik += std::log(sum);
      }
      const double inverse = 1.0 / sum;
      for (int k = 0; k < count; ++k) w[k] *= inverse;
    }
  }
  loglik += std::log(product);
}

void MimNormalMixture::PruneConfigurations() { configurations_.Prune(0.1 * threshold); }

// Makes one pass of coordinate updates, each effect using those already renewed before it. With
// nmat rows 4, 2 and 2, 3, right sides 8, 7 and effects starting at 0, the first becomes 8 / 4 = 2
// and the second (7 - 2 * 2) / 3 = 1. Configuration values must still match the old effects on
// entry.
bool MimNormalMixture::SweepEffects(const std::vector<uint8_t>& held) {
  const int p = paramnum;
  SumDesignMoments();
  // sum w x (y - mean) = sum w x r + (sum w x x') beta.
  for (int k = 0; k < p; ++k) {
    const double* row = nmat.data() + static_cast<size_t>(k) * p;
    double sum = momentRX_[k];
    for (int l = 0; l < p; ++l) sum += row[l] * beta[l];
    nrhs[k] = sum;
  }
  for (int k = 0; k < p; ++k) {
    if (held[k]) {
      beta[k] = 0.0;
      continue;
    }
    const double* row = nmat.data() + static_cast<size_t>(k) * p;
    // Without a positive diagonal the effect cannot be estimated; effects before k have already
    // changed by then.
    if (!(row[k] > 0.0)) return false;
    double sum = nrhs[k];
    for (int l = 0; l < p; ++l) {
      if (l != k) sum -= row[l] * beta[l];
    }
    beta[k] = sum / row[k];
  }
  return true;
}

void MimNormalMixture::UpdateMeanAndSigma() {
  // The sweep changed the effects, so the values from the E step are out of date.
  ComputeConfigurationValues();
  const int n = validnum;
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    const int count = configurations_.Count(i);
    const double* w = configurations_.Weights(i);
    const int32_t* id = configurations_.Ids(i);
    double g = 0.0;
    for (int k = 0; k < count; ++k) g += w[k] * configurationValue_[id[k]];
    gvalue[i] = g;
    sum += yval[i] - g;
  }
  mean = sum / n;
  double squares = 0.0;
  double cross = 0.0;
  for (int i = 0; i < n; ++i) {
    const double deviation = yval[i] - mean;
    squares += deviation * deviation;
    cross += deviation * gvalue[i];
  }
  const int p = paramnum;
  double quadratic = 0.0;
  for (int k = 0; k < p; ++k) {
    double row = 0.0;
    for (int l = 0; l < p; ++l) row += nmat[k * p + l] * beta[l];
    quadratic += beta[k] * row;
  }
  // This expands the weighted sum of (deviation - value) squared; nmat still fits because the
  // weights have not changed since the sweep. One individual with deviation 3 and weights 0.5 on
  // values 1 and 2 gives 9 - 2 * 4.5 + 2.5 = 2.5.
  sigma = std::sqrt((squares - 2.0 * cross + quadratic) / n);
}

bool MimNormalMixture::EstimatesAreSound() const {
  if (!std::isfinite(loglik) || !std::isfinite(mean) || !std::isfinite(sigma) || !(sigma > 0.0)) {
    return false;
  }
  for (int k = 0; k < paramnum; ++k) {
    if (!std::isfinite(beta[k])) return false;
  }
  return true;
}

// A failed fit returns NaN and leaves rsquared at its former value; a sound one keeps the
// fitstatus already set.
double MimNormalMixture::FinishFit(bool failed) {
  if (failed || !EstimatesAreSound()) {
    fitstatus = kMimFitFailed;
    loglik = std::numeric_limits<double>::quiet_NaN();
    return loglik;
  }
  double sum = 0.0;
  for (double y : yval) sum += y;
  const double average = sum / validnum;
  double squares = 0.0;
  for (double y : yval) squares += (y - average) * (y - average);
  // Both variances divide by n: a residual variance of 3 against a total of 4 gives 0.25.
  rsquared = 1.0 - sigma * sigma / (squares / validnum);
  return loglik;
}

// Uses the current mean and sigma with no QTL effects, so the result depends on when it is called.
double MimNormalMixture::NullLogLikelihood() const {
  double sum = 0.0;
  for (double y : yval) {
    const double z = (y - mean) / sigma;
    sum += std::log(kMimNormalDensity * std::exp(-0.5 * z * z) / sigma);
  }
  return sum;
}

// Weights are first summed per configuration, so the costly matrix step runs once per distinct row
// instead of once per individual and configuration.
MimNormalMixture::WeightSums MimNormalMixture::SumDesignMoments() {
  const int p = paramnum;
  const int distinct = configurations_.Distinct();
  std::fill(weightByConfiguration_.begin(), weightByConfiguration_.begin() + distinct, 0.0);
  std::fill(residualByConfiguration_.begin(), residualByConfiguration_.begin() + distinct, 0.0);
  WeightSums sums;
  for (int i = 0; i < validnum; ++i) {
    const int count = configurations_.Count(i);
    const double* w = configurations_.Weights(i);
    const int32_t* id = configurations_.Ids(i);
    const double deviation = yval[i] - mean;
    for (int k = 0; k < count; ++k) {
      const double r = deviation - configurationValue_[id[k]];
      weightByConfiguration_[id[k]] += w[k];
      residualByConfiguration_[id[k]] += w[k] * r;
      sums.weight += w[k];
      sums.residual += w[k] * r;
      sums.squaredResidual += w[k] * r * r;
    }
  }
  std::fill(nmat.begin(), nmat.end(), 0.0);
  std::fill(momentX_.begin(), momentX_.end(), 0.0);
  std::fill(momentRX_.begin(), momentRX_.end(), 0.0);
  for (int d = 0; d < distinct; ++d) {
    const double weight = weightByConfiguration_[d];
    if (weight == 0.0) continue;
    const double* x = DesignRow(d);
    for (int k = 0; k < p; ++k) {
      momentX_[k] += weight * x[k];
      momentRX_[k] += residualByConfiguration_[d] * x[k];
      const double wx = weight * x[k];
      double* row = nmat.data() + static_cast<size_t>(k) * p;
      // Only the upper triangle is summed; the loop after this one mirrors it, since SweepEffects
      // reads full rows.
      for (int l = k; l < p; ++l) row[l] += wx * x[l];
    }
  }
  for (int k = 0; k < p; ++k) {
    for (int l = 0; l < k; ++l) nmat[k * p + l] = nmat[l * p + k];
  }
  return sums;
}
