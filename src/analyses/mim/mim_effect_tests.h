#pragma once
// Tests every effect of a fitted MIM model by a likelihood ratio (the full
// fit against the fit with the effect held at zero) and by its score
// statistic W, with an empirical p-value from resampled statistics.

#include <vector>

#include "analyses/mim/mim_candidate_scan.h"
#include "analyses/mim/mim_search_model.h"

struct MimEffectTests {
  std::vector<double> lr;
  std::vector<double> score;
  std::vector<double> pvalue;
  bool cancelled = false;
};

// Two-genotype model n = the search model's QTL count: one entry per active
// effect in the model's order (main effects, then pairs in pair order).
// Every effect is judged against the replicate maxima over all effects
// (weights from the fixed resampling seed).
MimEffectTests TestModelEffects(const MimSearchModel& search, CMimData& data,
                                MimTwoGenotypeModels& models, const MimSearchSettings& settings);

// Three-genotype model (every QTL with additive and dominance effect):
// entries 3j, 3j + 1, 3j + 2 test QTL j's additive effect, its dominance
// effect and both together, then one entry per active epistatic effect
// (kind by kind, pair order within a kind). Each test is judged against its
// own R resampled statistics; the weights of all tests follow one stream
// from the fixed scan seed.
MimEffectTests TestModelEffects3G(const MimSearchModel& search, CMimData& data,
                                  MimThreeGenotypeModels& models,
                                  const MimSearchSettings& settings);
