/*
 * Tries one more QTL at the free positions of a genome walk and places it where the score
 * statistic is greatest. The scan grows a copy of the search model by one QTL, lists the free
 * positions as candidates and gives the candidate runner a callback that places the QTL and tests
 * it. The model type picks the TestNewQtl overload, so both entry points share one template.
 * Results are then copied back to their walk positions, and the caller's model receives the best
 * place.
 */
#include "analyses/mim/mim_new_qtl_scan.h"

#include "analyses/mim/mim_pair_flags.h"
#include "analyses/mim/mim_search_steps.h"
#include "dataset/dataset_statistics.h"

namespace {

// The two-genotype test of the new QTL: a fit holding its main effect, then
// the score test of that effect.
MimCandidateTest TestNewQtl(CMimTwoGenotypeModel& model, int q, MimScoreScratch& scratch) {
  const double full = SearchFullFit(model);
  // The additive flags set before q give the new effect's parameter index: with q = 3 and flags 1,
  // 0, 1 it is 2.
  const int effect = CountFlagged(model.aflag.data(), q);
  const double held = model.Fit(1, 30, effect, -1);
  const double score = model.ScoreTestParameter(effect, scratch.Rows()[0]);
  scratch.TakeWeight(model);
  return {2.0 * (full - held), score};
}

// The three-genotype test: additive and dominance effect of the new QTL
// held together and tested together (the three-genotype Fit and
// FitRestricted are the same EM fit).
MimCandidateTest TestNewQtl(CMimThreeGenotypeModel& model, int q, MimScoreScratch& scratch) {
  // Main effects are numbered QTL by QTL, dominance right after additive: for q = 2, additive
  // flags 1, 1 and dominance flags 1, 0 give first = 3, so effects 3 and 4 are held.
  const int first = CountFlagged(model.aflag.data(), q) + CountFlagged(model.dflag.data(), q);
  return FitAndTestHeldEffects(model, {first, first + 1}, scratch);
}

template <typename Model>
MimNewQtlScan ScanForNewQtl(MimSearchModel& search, CMimData& data,
                            std::vector<std::unique_ptr<Model>>& models,
                            const MimSearchSettings& settings, int effects) {
  const CSourceData& source = *settings.source;
  const int k = search.qtlCount + 1;
  const int q = k - 1;
  MimNewQtlScan scan;
  BuildMimData(settings.trait, source, data);
  Model& model = *models[k];
  model.SetData(&data);
  MimSearchModel candidate = WithNewQtl(search, effects == 2);

  scan.walk = GenomeWalk(source, 0.01, settings.step);
  const int positions = static_cast<int>(scan.walk.size());
  scan.lr.assign(static_cast<size_t>(positions), settings.blocked);
  scan.score.assign(static_cast<size_t>(positions), settings.blocked);
  std::vector<int> free;
  for (int w = 0; w < positions; ++w) {
    const MimWalkPosition& at = scan.walk[w];
    // With q as the count, only the existing QTL can block a position; the new QTL's own entry at
    // index q does not take part.
    if (IsQtlPositionFree(at.chromosome, at.position, q, search.chromosomes.data(),
                          search.positions.data(), settings.window, settings.widen, source)) {
      // Candidates are numbered through this list: if only walk position 2 of 0 to 4 is blocked,
      // candidate 2 is walk position 3.
      free.push_back(w);
    }
  }

  const MimResamplingWeights weights =
      MimResamplingWeights::FromSeed(settings.replicates, model.validnum, kMimScanSeed);
  MimProgressPage page;
  const MimCandidateScan tested = RunCandidatesOnModel<Model>(
      model, candidate, static_cast<int>(free.size()), effects, &weights, 1, {}, settings,
      [&](Model& own, int c, MimScoreScratch& scratch) {
        const MimWalkPosition& at = scan.walk[free[c]];
        WriteProgress(page, " QTL-%d ch-%d ", k, at.chromosome + 1);
        std::array<int, kMimSearchMaxQtl> chromosomes = candidate.chromosomes;
        std::array<double, kMimSearchMaxQtl> placed = candidate.positions;
        chromosomes[q] = at.chromosome;
        placed[q] = at.position;
        own.SetQtlPositions(chromosomes.data(), placed.data());
        return TestNewQtl(own, q, scratch);
      });
  scan.cancelled = tested.cancelled;
  scan.maxima = tested.maxima[0];
  for (size_t c = 0; c < free.size(); ++c) {
    scan.lr[free[c]] = tested.lr[c];
    scan.score[free[c]] = tested.score[c];
  }
  const int best = MimCandidateScan::FirstGreatest(tested.score, -1.0);
  // After a cancelled scan the three best values stay at -1, although lr and score have already
  // been copied.
  if (best >= 0 && !scan.cancelled) {
    scan.best = free[best];
    scan.bestLR = tested.lr[best];
    scan.bestScore = tested.score[best];
    search.chromosomes[q] = scan.walk[scan.best].chromosome;
    search.positions[q] = scan.walk[scan.best].position;
  }
  return scan;
}

}  // namespace

MimSearchModel WithNewQtl(const MimSearchModel& search, bool dominance) {
  MimSearchModel grown = search;
  const int q = search.qtlCount;
  grown.qtlCount = q + 1;
  grown.additive[q] = 1;
  // Without dominance the entry at q keeps whatever flag the search model had there.
  if (dominance) grown.dominance[q] = 1;
  for (int kind = 0; kind < kMimEpistasisKinds; ++kind) {
    RelayPairFlags(q, grown.PairFlags(kind), q + 1);
  }
  return grown;
}

MimNewQtlScan ScanNewQtl(MimSearchModel& search, CMimData& data, MimTwoGenotypeModels& models,
                         const MimSearchSettings& settings) {
  return ScanForNewQtl(search, data, models, settings, 1);
}

MimNewQtlScan ScanNewQtl3G(MimSearchModel& search, CMimData& data, MimThreeGenotypeModels& models,
                           const MimSearchSettings& settings) {
  return ScanForNewQtl(search, data, models, settings, 2);
}
