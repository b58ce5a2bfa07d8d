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

// Writes the formatted status line on the progress page.
void WriteProgress(MimProgressPage& page, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
