// Maximum-likelihood fits of the two-genotype MIM model: EM iterations (an
// E-step and one Gauss-Seidel sweep of the M-step) and, after the first
// emFirst of them, scoring steps that move all parameters at once.

#include <algorithm>
#include <cmath>

#include "analyses/mim/mim_two_genotype_model.h"
#include "foundation/matrix.h"

namespace {

constexpr double kScoringFactors[] = {1.0, 0.8, 0.6, 0.4, 0.2};

}  // namespace

bool CMimTwoGenotypeModel::EmStep(const std::vector<uint8_t>& held) {
  PruneConfigurations();
  if (!SweepEffects(held)) return false;
  UpdateMeanAndSigma();
  if (!(sigma > 0.0) || !std::isfinite(sigma)) return false;
  EStep();
  return true;
}

// The step solves M d = S, M the information of the complete data over
// (effects, mean, variance) and S the score, both at the current posterior
// weights. M is taken scaled by the residual variance (so a trait measured
// in other units gets the same fit), and solved with the pseudo-inverse.
bool CMimTwoGenotypeModel::ScoringStep(const std::vector<uint8_t>& held) {
  const int p = paramnum;
  const std::vector<double> savedBeta(beta.begin(), beta.begin() + p);
  const double savedMean = mean;
  const double savedSigma = sigma;
  const double savedLoglik = loglik;

  const WeightSums sums = SumDesignMoments();
  const double s = 1.0 / (sigma * sigma);
  CMatrix m(p + 2, p + 2, 0.0);
  CMatrix score(p + 2, 1, 0.0);
  for (int k = 0; k < p; ++k) {
    for (int l = 0; l < p; ++l) m(k, l) = nmat[k * p + l];
    m(k, p) = MomentX()[k];
    m(p, k) = MomentX()[k];
    score(k, 0) = s * MomentRX()[k];
    m(k, p + 1) = score(k, 0);
    m(p + 1, k) = score(k, 0);
  }
  m(p, p) = sums.weight;
  m(p, p + 1) = s * sums.residual;
  m(p + 1, p) = s * sums.residual;
  m(p + 1, p + 1) = s * (s * sums.squaredResidual - 0.5 * sums.weight);
  score(p, 0) = s * sums.residual;
  score(p + 1, 0) = s * (0.5 * s * sums.squaredResidual - 0.5 * sums.weight);
  const CMatrix step = (m.PseudoInverse() * score) / s;
  if (step.Rows() != p + 2) return false;

  for (double factor : kScoringFactors) {
    for (int k = 0; k < p; ++k) beta[k] = held[k] ? 0.0 : savedBeta[k] + factor * step(k, 0);
    mean = savedMean + factor * step(p, 0);
    sigma = std::sqrt(savedSigma * savedSigma + factor * step(p + 1, 0));
    EStep();
    if (loglik > savedLoglik) return true;
    std::copy(savedBeta.begin(), savedBeta.end(), beta.begin());
    mean = savedMean;
    sigma = savedSigma;
    EStep();
  }
  return false;
}

double CMimTwoGenotypeModel::RunFit(int resetStart, int emFirst, const std::vector<uint8_t>& held) {
  iterations = 0;
  fitstatus = kMimFitIterationLimit;
  if (nullflag == 1) {
    loglik = NullLogLikelihood();
    rsquared = 0.0;
    fitstatus = std::isfinite(loglik) ? kMimFitConverged : kMimFitFailed;
    return loglik;
  }
  loglik = 0.0;
  double previous = 1e38;
  BuildActiveList();
  // Half-sib data: every fit, the full one and those holding effects at
  // zero, reads the data set's grid, so that a likelihood ratio compares
  // two models on the same probabilities.
  if (data->hsflag == 1) {
    FillQtlGenotypeProbabilitiesFromTables();
  } else {
    FillQtlGenotypeProbabilities();
  }
  if (resetStart == 1) {
    std::fill(aval.begin(), aval.end(), 0.0);
    std::fill(aaval.begin(), aaval.end(), 0.0);
    ResetStartValues();
  }
  PrepareConfigurations();
  EStep();
  for (int i = 0; i < kMimMaxIterations; ++i) {
    fitstatus = ConvergenceAfterEStep(loglik, previous);
    if (fitstatus != kMimFitIterationLimit) break;
    previous = loglik;
    const bool stepped = i >= emFirst && ScoringStep(held);
    if (!stepped && !EmStep(held)) {
      fitstatus = kMimFitFailed;
      break;
    }
    iterations = i + 1;
  }
  for (int k = 0; k < paramnum; ++k) {
    const int position = active[k];
    if (position < qtlnum) {
      aval[position] = beta[k];
    } else {
      aaval[position - qtlnum] = beta[k];
    }
  }
  return FinishFit(fitstatus == kMimFitFailed);
}

double CMimTwoGenotypeModel::Fit(int resetStart, int emFirst, int heldA, int heldB) {
  BuildActiveList();
  std::vector<uint8_t> held(paramnum, 0);
  for (int k : {heldA, heldB}) {
    if (k >= 0 && k < paramnum) held[k] = 1;
  }
  return RunFit(resetStart, emFirst, held);
}

double CMimTwoGenotypeModel::FitRestricted(int resetStart, const int* mask) {
  BuildActiveList();
  std::vector<uint8_t> held(paramnum, 0);
  for (int k = 0; k < paramnum; ++k) held[k] = mask[k] == 1 ? 1 : 0;
  return RunFit(resetStart, kMimMaxIterations, held);
}
