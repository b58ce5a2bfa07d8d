#pragma once
// Searches for new QTL that enter a two-genotype model together with
// epistasis: one new QTL with a pair to a model QTL, or two new QTL with a
// pair between them; further pairs of the new QTL with model QTL then enter
// round by round while their p-value is below the threshold for further
// pairs. The p-values come from replicate maxima of resampled statistics
// (weights from the fixed resampling seed).

#include "analyses/mim/mim_candidate_scan.h"
#include "analyses/mim/mim_result_table.h"
#include "analyses/mim/mim_search_model.h"

enum class MimStepOutcome { kRejected = 0, kAccepted = 1, kCancelled = 2 };

// A new QTL (index n = search.qtlCount) with epistasis to a model QTL: for
// each model QTL i the genome is walked (from the first marker + 0.01 cM at
// the settings' step, positions free of the model QTL with the window
// widened to marker intervals), the new QTL's main effect and the pair
// (i, new) tested together at each position. The model QTL whose best W is
// greatest is chosen; the new QTL is accepted when threshold / n exceeds the
// p-value of that W among the maxima of i's candidates. Accepted: the
// search model grows by the QTL and its pairs, the result table gets its
// rows. Rejected or cancelled: the search model is left as it was.
MimStepOutcome SearchQtlWithEpistasis(MimSearchModel& search, CMimData& data,
                                      MimTwoGenotypeModels& models,
                                      const MimSearchSettings& settings, double threshold,
                                      double furtherThreshold, CMimResultTable& table);

// Two new QTL (indexes n and n + 1) with a pair between them: both placed on
// a 5 cM grid of the genome (the first marker + 0.01, 5.01, ... cM on each
// chromosome, below its last marker), each
// position free of the model QTL and the second one also of the first, and
// their pair tested at each placement. The best placement is accepted when
// the p-value of its W among the maxima of all placements is not above the
// threshold; the two QTL are then moved in turn over the genome at the
// settings' step to the position of the greatest W of their pair, and their
// further pairs with model QTL enter round by round. Rejected or cancelled:
// the search model is left as it was.
MimStepOutcome SearchEpistaticQtlPair(MimSearchModel& search, CMimData& data,
                                      MimTwoGenotypeModels& models,
                                      const MimSearchSettings& settings, double threshold,
                                      double furtherThreshold, CMimResultTable& table);
