#pragma once
// Steps that the MIM searches, refinements and effect tests share: fitting
// a model in full and with chosen effects held at zero, and the score test
// of those effects, for both single-trait model classes.

#include <cmath>
#include <vector>

#include "analyses/mim/mim_candidate_scan.h"
#include "analyses/mim/mim_progress_page.h"
#include "analyses/mim/mim_search_model.h"

// The number of flags equal to 1 among the first `count`.
int CountFlagged(const int* flags, int count);

// The full fit of the searches: all flagged effects, reset start values
// (two-genotype: 30 EM iterations before scoring steps).
double SearchFullFit(CMimTwoGenotypeModel& model);
double SearchFullFit(CMimThreeGenotypeModel& model);

// The fit holding the effects at the active positions at zero
// (FitRestricted, reset start values).
template <typename Model>
double HeldFit(Model& model, const std::vector<int>& held) {
  std::vector<int> mask(static_cast<size_t>(model.paramnum) + 2, 0);
  for (int position : held) mask[position] = 1;
  return model.FitRestricted(1, mask.data());
}

// After the full fit (log-likelihood `full`): the fit with the effects at
// the active positions held at zero (FitRestricted), then their joint score
// test at that fit. The test's contributions (one row per held effect) and
// weight go to the scratch; the outcome is the likelihood ratio and W.
template <typename Model>
MimCandidateTest TestHeldEffects(Model& model, double full, const std::vector<int>& held,
                                 MimScoreScratch& scratch) {
  std::vector<int> mask(static_cast<size_t>(model.paramnum) + 2, 0);
  for (int position : held) mask[position] = 1;
  const double restricted = model.FitRestricted(1, mask.data());
  const double score = model.ScoreTestMasked(scratch.Rows(), mask.data());
  scratch.TakeWeight(model);
  return {2.0 * (full - restricted), score};
}

// Fits in full, then TestHeldEffects.
template <typename Model>
MimCandidateTest FitAndTestHeldEffects(Model& model, const std::vector<int>& held,
                                       MimScoreScratch& scratch) {
  const double full = SearchFullFit(model);
  return TestHeldEffects(model, full, held, scratch);
}

// The active position of pair k among the effects of a two-genotype search
// model with flags `pairFlags` (which must flag k): the flagged main effects
// first, then the flagged pairs before k. Ends the job when k is not a pair
// of the model's QTL.
int PairEffectPosition(const MimSearchModel& search, const int* pairFlags, int k);

// Runs test(model, candidate, scratch) for candidates 0 .. count-1 on the
// settings' threads (RunCandidateScan), each thread on its own copy of the
// model (worker 0 on the model itself) given the search model's flags and
// positions first.
template <typename Model>
MimCandidateScan RunCandidatesOnModel(
    Model& model, const MimSearchModel& base, int count, int effects,
    const MimResamplingWeights* weights, int groups, const std::vector<int>& groupOf,
    const MimSearchSettings& settings,
    const std::function<MimCandidateTest(Model&, int, MimScoreScratch&)>& test) {
  const int workers = SearchWorkers(settings, count);
  MimWorkerModels<Model> copies(model, workers);
  for (int w = 0; w < workers; ++w) ApplySearchModel(copies[w], base);
  return RunCandidateScan(count, effects, model.validnum, weights, groups, groupOf, workers,
                          settings.cancel, [&](int worker, int c, MimScoreScratch& scratch) {
                            return test(copies[worker], c, scratch);
                          });
}

// The weights with which the searches resample their stored candidates:
// R replicates for n individuals from the fixed resampling seed, with
// "Bstrap: %d" on the progress page before each replicate.
MimResamplingWeights BootstrapWeights(int replicates, int individuals);

// Writes the formatted status line on the progress page.
void WriteProgress(MimProgressPage& page, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
