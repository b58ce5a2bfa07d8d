#pragma once
// Backward refinement of a two-genotype MIM model: every effect is tested
// (TestModelEffects) and the effect with the greatest p-value is removed
// while that p-value is above the threshold, the model being tested again
// after each removal; and the edits of the model's QTL and pair lists that
// removals make.

#include <vector>

#include "analyses/mim/mim_candidate_scan.h"
#include "analyses/mim/mim_forward_search.h"
#include "analyses/mim/mim_parameters.h"
#include "analyses/mim/mim_result_table.h"
#include "analyses/mim/mim_search_model.h"

enum MimRefineMode {
  kMimRefineMainQtl = 1,              // remove QTL (with their pairs)
  kMimRefineEpistasis = 2,            // remove pairs
  kMimRefineMainQtlWithoutPairs = 3,  // remove QTL that belong to no pair
};

// Refines the model whose pairs are listed in `pairs` (the search model's
// AA flags are rebuilt from the list). A negative threshold only tests.
// Mode 1 then optimises the positions by score twice when a QTL went. At
// the end the last tests fill the result table, one row per QTL and one per
// pair. A cancelled refinement keeps the removals made so far and leaves
// the table alone.
MimSearchStatus RefineModelBackward(MimSearchModel& search, std::vector<MimQtlPair>& pairs,
                                    CMimResultTable& table, CMimData& data,
                                    MimTwoGenotypeModels& models, const MimSearchSettings& settings,
                                    double threshold, MimRefineMode mode);

// Removes pair k of the list and rebuilds the flags.
void RemoveEpistasisTerm(int k, std::vector<MimQtlPair>& pairs, MimSearchModel& search);

// Removes QTL k with every pair it belongs to; later QTL move down one
// place and the pairs follow their QTL.
void RemoveMainQtl(int k, MimSearchModel& search, std::vector<MimQtlPair>& pairs);

// True when QTL q is the first or second QTL of a listed pair.
bool QtlHasEpistasis(int q, const std::vector<MimQtlPair>& pairs);
