/*
 * Finds the pair of model QTL whose added interaction has the greatest score statistic. Each
 * effect not yet in the model becomes a candidate carrying its own copy of the search model with
 * that effect flagged. A candidate is fitted with and without the effect, and the results go back
 * into tables by kind and pair. One template serves both model types, and the overloads of
 * TestEpistasis hold what differs between them.
 */
#include "analyses/mim/mim_epistasis_scan.h"

#include "analyses/mim/mim_pair_flags.h"
#include "analyses/mim/mim_search_steps.h"

namespace {

// The place of the result in the lr and score tables.
struct EpistasisCandidate {
  int kind;
  int pair;
  MimSearchModel flags;  // the search model with the candidate's effect flagged
  int effect;            // the candidate effect's active position
};

// Fits twice on the same model: first with the pair effect free, then with it held. The score test
// comes after the held fit and works from that state, and the weight is taken last, so the order
// matters. Log-likelihoods of -100 in full and -103.5 held give a ratio of 7.
MimCandidateTest TestEpistasis(CMimTwoGenotypeModel& model, const EpistasisCandidate& candidate,
                               MimScoreScratch& scratch) {
  model.SetEpistasis(candidate.flags.PairFlags());
  const double full = SearchFullFit(model);
  const double held = model.Fit(1, 30, candidate.effect, -1);
  const double score = model.ScoreTestParameter(candidate.effect, scratch.Rows()[0]);
  scratch.TakeWeight(model);
  return {2.0 * (full - held), score};
}

// Does the same through the shared helper, which takes a list of held effects; here the list has
// one entry.
MimCandidateTest TestEpistasis(CMimThreeGenotypeModel& model, const EpistasisCandidate& candidate,
                               MimScoreScratch& scratch) {
  model.SetEpistasis(candidate.flags.ThreeGenotypeFlags());
  return FitAndTestHeldEffects(model, {candidate.effect}, scratch);
}

// The effect of pair k of kind `kind` flagged in the search model; its
// active position.
EpistasisCandidate MakeCandidate(const MimSearchModel& search, int kind, int k,
                                 bool threeGenotype) {
  // The candidate owns a copy of the search model, so flagging its effect does not alter the
  // caller's or another candidate's flags.
  EpistasisCandidate candidate{kind, k, search, 0};
  const int n = search.qtlCount;
  candidate.flags.PairFlags(kind)[k] = 1;
  if (!threeGenotype) {
    // The position is found after the flag is set, because the pair effects already in the model
    // shift it.
    candidate.effect = PairEffectPosition(search, candidate.flags.PairFlags(), k);
    return candidate;
  }
  const int* kinds[kMimEpistasisKinds];
  for (int t = 0; t < kMimEpistasisKinds; ++t) kinds[t] = candidate.flags.PairFlags(t);
  // Main effects come first in the active order, then the flagged pair effects kind by kind. With
  // three QTL that each have both main effects the offset is 6, so an epistasis index of 1 gives
  // position 7.
  candidate.effect = CountFlagged(search.additive.data(), n) +
                     CountFlagged(search.dominance.data(), n) + EpistasisIndex3G(n, kinds, kind, k);
  return candidate;
}

template <typename Model>
MimEpistasisScan ScanPairs(const MimSearchModel& search, CMimData& data,
                           std::vector<std::unique_ptr<Model>>& models,
                           const MimSearchSettings& settings, bool threeGenotype) {
  // The array must hold a model at index n. With fewer than two QTL there are no pairs, hence no
  // candidates, and the best-pair fields keep their defaults.
  const int n = search.qtlCount;
  const int pairs = n * (n - 1) / 2;
  const int kinds = threeGenotype ? kMimEpistasisKinds : 1;
  MimEpistasisScan scan;
  scan.lr.assign(static_cast<size_t>(kinds), std::vector<double>(static_cast<size_t>(pairs), 0.0));
  scan.score = scan.lr;
  Model& model = *models[n];
  // Attached before the weights are made, since their length is model.validnum.
  model.SetData(&data);

  std::vector<EpistasisCandidate> candidates;
  for (int kind = 0; kind < kinds; ++kind) {
    for (int k = 0; k < pairs; ++k) {
      // Effects already in the model are skipped, so their table entries keep the 0 set above.
      if (search.PairFlags(kind)[k] != 1) {
        candidates.push_back(MakeCandidate(search, kind, k, threeGenotype));
      }
    }
  }
  const int count = static_cast<int>(candidates.size());
  const MimResamplingWeights weights =
      MimResamplingWeights::FromSeed(settings.replicates, model.validnum, kMimScanSeed);
  const MimCandidateScan tested =
      RunCandidatesOnModel<Model>(model, search, count, 1, &weights, 1, {}, settings,
                                  [&](Model& own, int c, MimScoreScratch& scratch) {
                                    return TestEpistasis(own, candidates[c], scratch);
                                  });
  scan.cancelled = tested.cancelled;
  // All candidates share one group, so the single list of maxima covers every pair and kind tried.
  scan.maxima = tested.maxima[0];
  for (int c = 0; c < count; ++c) {
    scan.lr[candidates[c].kind][candidates[c].pair] = tested.lr[c];
    scan.score[candidates[c].kind][candidates[c].pair] = tested.score[c];
  }
  // The choice is by score alone; bestLR is the ratio of that same candidate and need not be the
  // greatest in the table.
  const int best = MimCandidateScan::FirstGreatest(tested.score, -1e38);
  if (best >= 0) {
    scan.kind = candidates[best].kind;
    scan.pair = candidates[best].pair;
    PairNumberToQtls(scan.pair, n, scan.first, scan.second);
    scan.bestScore = tested.score[best];
    scan.bestLR = tested.lr[best];
  }
  return scan;
}

}  // namespace

MimEpistasisScan ScanEpistasis(const MimSearchModel& search, CMimData& data,
                               MimTwoGenotypeModels& models, const MimSearchSettings& settings) {
  return ScanPairs(search, data, models, settings, false);
}

MimEpistasisScan ScanEpistasis3G(const MimSearchModel& search, CMimData& data,
                                 MimThreeGenotypeModels& models,
                                 const MimSearchSettings& settings) {
  return ScanPairs(search, data, models, settings, true);
}
