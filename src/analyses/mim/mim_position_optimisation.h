#pragma once
// Moves the QTL of a MIM model one after the other, each to the best
// position between its neighbours on its chromosome (later QTL see the new
// positions of earlier ones): the position where the effects tested for it
// have the greatest likelihood ratio, or the greatest score statistic of its
// main effect.

#include <vector>

#include "analyses/mim/mim_candidate_scan.h"
#include "analyses/mim/mim_search_model.h"

// Per-QTL move modes: which effects are tested for the QTL.
inline constexpr int kMimMoveMainAndPairs = 0;
inline constexpr int kMimMoveMainAlone = 1;
inline constexpr int kMimMovePairsAlone = 2;  // and any larger value

// By likelihood ratio, on model n = the search model's QTL count: QTL b
// ranges from its chromosome's first marker (or 10 cM right of QTL b-1 on
// the same chromosome) to its last marker (or 10 cM left of QTL b+1), at
// that lower end + 0.1 cM and then every 1 cM below the upper end;
// at each the model is fitted in full and with the tested effects held at
// zero. Two-genotype: the main effect and (mode 0 or 2+) the pairs of the
// QTL; three-genotype: additive and dominance effect (modes 0 and 1) and
// (modes 0 and 2+) every epistatic effect of its pairs. "%d / %d" goes to
// the progress page for each QTL. A QTL stays where it is unless a
// candidate's ratio exceeds the one at its own position (so that the
// likelihood never falls), and when it has no candidate position or no
// tested effect. False when cancelled.
bool OptimizeQtlPositionsByLR(MimSearchModel& search, CMimData& data, MimTwoGenotypeModels& models,
                              const MimSearchSettings& settings, const std::vector<int>& moveModes);
bool OptimizeQtlPositions3G(MimSearchModel& search, CMimData& data, MimThreeGenotypeModels& models,
                            const MimSearchSettings& settings, const std::vector<int>& moveModes);

// By the score statistic of the QTL's main effect (two-genotype), over the
// same range.
bool OptimizeQtlPositionsByScore(MimSearchModel& search, CMimData& data,
                                 MimTwoGenotypeModels& models, const MimSearchSettings& settings);
