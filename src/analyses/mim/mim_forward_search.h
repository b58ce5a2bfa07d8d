#pragma once
// The forward selection of a MIM model by score statistics: from an empty
// model, QTL are added one at a time at the best position of a genome scan
// while the best W's empirical p-value among the resampled maxima is not
// above the new-QTL threshold; after each added QTL (from the second on) the
// pairs of the model's QTL are tested for epistasis. Each accepted step
// writes a row to the output table (comma-separated, with percentile
// columns) and to the result table; a rejected new QTL also writes its row,
// and ends the search.

#include <ostream>

#include "analyses/mim/mim_candidate_scan.h"
#include "analyses/mim/mim_result_table.h"
#include "analyses/mim/mim_search_model.h"

enum class MimSearchStatus { kDone, kCancelled };

// The header of the output table: "Replication,MQTL,Chr,Pos,MaxLR,MaxW,
// Percetile", ",P%-3d" for each percentile column, ",Stage" and a line end.
void WriteForwardSearchHeader(std::ostream& out, int percentileColumns);

// Writes the row of a new-QTL step (QTL index k - 1 at the search model's
// entries, its likelihood ratio and W, the p-value, the percentile columns
// of the maxima, stage 1), flushes, adds the result-table row and returns
// the p-value.
double ReportNewQtlStep(int replication, int k, double bestLR, double bestScore,
                        const std::vector<double>& maxima, std::ostream& out,
                        const MimSearchModel& search, int replicates, int percentileColumns,
                        CMimResultTable& table);

// Two-genotype models: at most 7 QTL; after each added QTL the best
// non-epistatic pair enters while its p-value is not above the epistasis
// threshold. The search model starts empty and ends with the accepted QTL
// (main effects) and pairs; the result table's rows start at 0. A cancelled
// search keeps what was accepted before.
MimSearchStatus ForwardSearchWithThresholds(std::ostream& out, MimSearchModel& search,
                                            double qtlThreshold, double epistasisThreshold,
                                            int percentileColumns, CMimData& data,
                                            MimTwoGenotypeModels& models,
                                            const MimSearchSettings& settings,
                                            CMimResultTable& table);

// Three-genotype models: at most 5 QTL, each with additive and dominance
// effect; after each added QTL one scan of every pair and kind not in the
// model, of which all whose p-value is not above the epistasis threshold
// enter at once (their rows carry -1 .. -4 for AA, AD, DA, DD).
MimSearchStatus ForwardSearch3G(std::ostream& out, MimSearchModel& search, double qtlThreshold,
                                double epistasisThreshold, int percentileColumns, CMimData& data,
                                MimThreeGenotypeModels& models, const MimSearchSettings& settings,
                                CMimResultTable& table);
