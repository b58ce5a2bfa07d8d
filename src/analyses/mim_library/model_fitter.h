#pragma once
// The fits of one trait's MIM models in a library job, on the MIM engine's
// model classes: two-genotype models for backcrosses and recombinant inbred
// lines, three-genotype models for F2-type crosses. A model is fitted in
// full (every effect of its flags) or with chosen effects held at zero; the
// candidates of a search step (models of one QTL count) are fitted on every
// core, each thread on its own copy of the model class, and every candidate
// writes only its own results, so a scan gives the same numbers for any
// number of threads. A scan stops between candidates once the cancel flag is
// set.
//
// Log-likelihoods are natural logarithms; the model without QTL has the
// trait's maximum-likelihood normal (mean and variance with divisor n).

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "analyses/mim/mim_search_model.h"

class CSourceData;

namespace mim_library {

// A fit: its log-likelihood (NaN when the fit failed), its effect values in
// the model's effect order (ListModelEffects) and the share of the trait's
// variance it explains.
struct ModelFit {
  double loglik = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> values;
  double rsquared = 0.0;

  bool Failed() const { return !std::isfinite(loglik); }
};

// One candidate of a scan: the model to fit in full (unless fit_full is
// false), and the effects (places in its effect list) to hold at zero in a
// second fit of it; no second fit when none are held.
struct Candidate {
  MimSearchModel model;
  std::vector<int> held;
  bool fit_full = true;
};

// The fits of a scan's candidates, by candidate.
struct CandidateFits {
  std::vector<ModelFit> full;  // full[c].Failed() when candidate c was not fitted in full
  std::vector<ModelFit> held;  // held[c].Failed() when candidate c held nothing
  bool cancelled = false;
};

class ModelFitter {
 public:
  virtual ~ModelFitter() = default;

  virtual bool ThreeGenotype() const = 0;
  // The individuals with a value of the trait.
  virtual int Individuals() const = 0;
  // The model without QTL.
  virtual ModelFit NullFit() const = 0;

  // The full fit of the model (the null fit for a model without QTL).
  virtual ModelFit Fit(const MimSearchModel& model) = 0;
  // The fit holding the effects at the given places of the effect list.
  virtual ModelFit FitHolding(const MimSearchModel& model, const std::vector<int>& held) = 0;
  // Fits candidates 0 .. count-1, made by make(c, candidate) (on any thread,
  // more than once), all with the same QTL count (at least 1).
  virtual CandidateFits FitCandidates(int count,
                                      const std::function<void(int, Candidate&)>& make) = 0;
  // The variance-covariance matrix of the effect estimates at the model's
  // fit (row-major over its effect list): the inverse of the summed outer
  // products of the individuals' efficient scores. Empty when it cannot be
  // formed.
  virtual std::vector<double> Covariance(const MimSearchModel& model) = 0;
  // Whether the model's effects can be told apart at its fit: the summed
  // outer products of the individuals' efficient scores can be inverted
  // (Covariance is not empty). QTL whose genotypes are the same for every
  // individual, or a QTL whose genotypes nothing tells, make it singular.
  // Half-sib models form no such matrix here and count as estimable.
  virtual bool Estimable(const MimSearchModel& model) { return !Covariance(model).empty(); }
  // Moves each QTL in turn to the position between its neighbours where its
  // effects have the greatest likelihood ratio (the engine's position
  // optimisation, 1-cM steps); false when cancelled.
  virtual bool OptimizePositions(MimSearchModel& model) = 0;
};

// The fits of trait record `record` of the data set, of the class its cross
// needs (half-sib data: half_sib_model_fitter.h). The cancel flag (when given) stops scans between candidates.
std::unique_ptr<ModelFitter> MakeModelFitter(const CSourceData& source, int record,
                                             const std::atomic<bool>* cancel);

}  // namespace mim_library
