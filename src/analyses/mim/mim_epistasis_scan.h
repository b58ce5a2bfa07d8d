#pragma once
// The scan of the pairs of the model's QTL that are not yet epistatic: each
// such pair (three-genotype: each pair and kind AA, AD, DA, DD) is a
// candidate; the model with its epistatic effect is fitted in full and with
// that effect held at zero, and the effect's score test gives W. The maxima
// over the candidates of R resampled replicates (weights from the fixed scan
// seed) give the threshold of the best W.

#include <vector>

#include "analyses/mim/mim_candidate_scan.h"
#include "analyses/mim/mim_search_model.h"

struct MimEpistasisScan {
  int first = 0;  // best pair (0-based QTL), (0, 1) when no candidate beat the start
  int second = 1;
  int pair = 0;                // its place in pair order
  int kind = kMimEpistasisAA;  // three-genotype: its kind
  double bestScore = -1e38;
  double bestLR = 0.0;
  // Per kind and pair (two-genotype: kind AA alone) the likelihood ratio and
  // W of each candidate; 0 for effects already in the model.
  std::vector<std::vector<double>> lr;
  std::vector<std::vector<double>> score;
  std::vector<double> maxima;  // R replicate maxima, descending
  bool cancelled = false;
};

// Scans the pairs of the search model's n = qtlCount QTL on model n (the
// record as it stands, the QTL at their positions with their main effects).
MimEpistasisScan ScanEpistasis(const MimSearchModel& search, CMimData& data,
                               MimTwoGenotypeModels& models, const MimSearchSettings& settings);
MimEpistasisScan ScanEpistasis3G(const MimSearchModel& search, CMimData& data,
                                 MimThreeGenotypeModels& models, const MimSearchSettings& settings);
