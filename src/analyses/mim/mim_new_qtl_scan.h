#pragma once
// The genome scan for one more QTL: every position of a walk over the genome
// that is free of the model's QTL is a candidate; the model with the new QTL
// there is fitted in full and with the new QTL's effect held at zero, and
// the score test of that effect gives the candidate's statistic W. The best
// candidate is the first of the greatest W; its threshold comes from the
// maxima over the candidates of R replicates of resampled statistics (the
// weights start at the fixed scan seed at every call).

#include <vector>

#include "analyses/mim/mim_candidate_scan.h"
#include "analyses/mim/mim_scan_positions.h"
#include "analyses/mim/mim_search_model.h"

struct MimNewQtlScan {
  double bestLR = -1.0;
  double bestScore = -1.0;
  int best = -1;                      // the best walk position; -1 when no candidate beat -1
  std::vector<MimWalkPosition> walk;  // every walk position in walking order
  // Per walk position: likelihood ratio and W (the blocked value for a
  // position that is not free).
  std::vector<double> lr;
  std::vector<double> score;
  std::vector<double> maxima;  // R replicate maxima, descending
  bool cancelled = false;
};

// Scans for QTL number k = search.qtlCount + 1 (index k - 1) on model k of
// the array, the model's QTL staying where they are, with the settings'
// walk step, window, trait (the record is built again from the data set)
// and R. The new QTL enters with its main effect (three-genotype: additive
// and dominance) and without epistasis. At the end its entries (index k - 1
// of the search model's QTL arrays) hold the best candidate; the QTL count
// does not change. A cancelled scan leaves them alone.
MimNewQtlScan ScanNewQtl(MimSearchModel& search, CMimData& data, MimTwoGenotypeModels& models,
                         const MimSearchSettings& settings);
MimNewQtlScan ScanNewQtl3G(MimSearchModel& search, CMimData& data, MimThreeGenotypeModels& models,
                           const MimSearchSettings& settings);

// The search model with one more QTL (index search.qtlCount, at its current
// entries), its main effect (and dominance) flagged and the epistasis flags
// laid out for the larger count; a new QTL has no pairs.
MimSearchModel WithNewQtl(const MimSearchModel& search, bool dominance);
