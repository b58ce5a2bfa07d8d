#include "analyses/mim/mim_position_optimisation.h"

#include <cmath>

#include "analyses/mim/mim_pair_flags.h"
#include "analyses/mim/mim_search_steps.h"
#include "analyses/mim/qtl_map_position.h"
#include "dataset/source_data.h"

namespace {

// The candidate positions of QTL b: from `lower` (or 10 cM right of QTL
// b-1 on the same chromosome) + 0.1 cM every 1 cM below the chromosome's
// last marker (or 10 cM left of QTL b+1).
std::vector<double> MovePositions(const MimSearchModel& search, int b, double lower,
                                  const CSourceData& source) {
  const int c = search.chromosomes[b];
  double upper = ChromosomeEnd(source, c);
  if (b > 0 && search.chromosomes[b - 1] == c) lower = search.positions[b - 1] + 10.0;
  if (b + 1 < search.qtlCount && search.chromosomes[b + 1] == c) {
    upper = search.positions[b + 1] - 10.0;
  }
  std::vector<double> positions;
  for (int k = 0; lower + 0.1 + k < upper; ++k) positions.push_back(lower + 0.1 + k);
  return positions;
}

double FirstMarker(const MimSearchModel& search, int b, const CSourceData& source) {
  return ChromosomeStart(source, search.chromosomes[b]);
}

// The active positions of the effects tested when QTL b moves.
std::vector<int> MovedEffects(const MimSearchModel& search, int b, int mode, bool threeGenotype) {
  const int n = search.qtlCount;
  const int pairs = n * (n - 1) / 2;
  std::vector<int> held;
  const int mains = CountFlagged(search.additive.data(), n) +
                    (threeGenotype ? CountFlagged(search.dominance.data(), n) : 0);
  if (mode == kMimMoveMainAndPairs || mode == kMimMoveMainAlone) {
    const int first = CountFlagged(search.additive.data(), b) +
                      (threeGenotype ? CountFlagged(search.dominance.data(), b) : 0);
    held.push_back(first);
    if (threeGenotype) held.push_back(first + 1);
  }
  if (mode == kMimMoveMainAlone) return held;
  const int kinds = threeGenotype ? kMimEpistasisKinds : 1;
  const int* flags[kMimEpistasisKinds];
  for (int kind = 0; kind < kMimEpistasisKinds; ++kind) flags[kind] = search.PairFlags(kind);
  for (int kind = 0; kind < kinds; ++kind) {
    for (int k = 0; k < pairs; ++k) {
      if (flags[kind][k] != 1) continue;
      int i = 0;
      int j = 0;
      PairNumberToQtls(k, n, i, j);
      if (i != b && j != b) continue;
      held.push_back(threeGenotype ? mains + EpistasisIndex3G(n, flags, kind, k)
                                   : mains + RequireZEqpos(n, flags[0], k));
    }
  }
  return held;
}

// Moves each QTL in turn to the candidate whose judged value is greatest
// (the first of equal ones, above -1e38). Judged by likelihood ratio, the
// QTL's own position is judged as well and the QTL moves only to a
// candidate that improves on it. When all its effects are tested (main
// effects and pairs) the fit that holds them at zero does not depend on
// where the QTL is, so a greater ratio is a greater likelihood, and the
// optimised model's likelihood is never below the one it started from.
template <typename Model>
bool MoveEachQtl(
    MimSearchModel& search, CMimData& data, Model& model, const MimSearchSettings& settings,
    bool progress, const std::function<double(const MimSearchModel&, int)>& lowerEnd,
    const std::function<std::vector<int>(int)>& testedEffects,
    const std::function<MimCandidateTest(Model&, const std::vector<int>&, MimScoreScratch&)>& judge,
    bool byScore) {
  model.SetData(&data);
  MimProgressPage page;
  const int n = search.qtlCount;
  for (int b = 0; b < n; ++b) {
    if (progress) WriteProgress(page, "%d / %d", b + 1, n);
    const std::vector<int> held = testedEffects(b);
    std::vector<double> positions =
        MovePositions(search, b, lowerEnd(search, b), *settings.source);
    if (held.empty() || positions.empty()) continue;
    const int candidates = static_cast<int>(positions.size());
    if (!byScore) positions.push_back(search.positions[b]);
    const MimCandidateScan moves = RunCandidatesOnModel<Model>(
        model, search, static_cast<int>(positions.size()), static_cast<int>(held.size()), nullptr,
        1, {}, settings, [&](Model& own, int c, MimScoreScratch& scratch) {
          MimSearchModel placed = search;
          placed.positions[b] = positions[c];
          own.SetQtlPositions(placed.chromosomes.data(), placed.positions.data());
          return judge(own, held, scratch);
        });
    if (moves.cancelled) return false;
    const std::vector<double>& values = byScore ? moves.score : moves.lr;
    const double here = byScore ? -1e38 : values[candidates];
    const int best = MimCandidateScan::FirstGreatest(values, std::isfinite(here) ? here : -1e38,
                                                     [candidates](int c) { return c < candidates; });
    if (best >= 0) search.positions[b] = positions[best];
  }
  return true;
}

template <typename Model>
MimCandidateTest JudgeByLR(Model& model, const std::vector<int>& held, MimScoreScratch&) {
  const double full = SearchFullFit(model);
  return {2.0 * (full - HeldFit(model, held)), 0.0};
}

}  // namespace

bool OptimizeQtlPositionsByLR(MimSearchModel& search, CMimData& data, MimTwoGenotypeModels& models,
                              const MimSearchSettings& settings,
                              const std::vector<int>& moveModes) {
  const CSourceData& source = *settings.source;
  return MoveEachQtl<CMimTwoGenotypeModel>(
      search, data, *models[search.qtlCount], settings, true,
      [&](const MimSearchModel& model, int b) { return FirstMarker(model, b, source); },
      [&](int b) { return MovedEffects(search, b, moveModes[b], false); },
      JudgeByLR<CMimTwoGenotypeModel>, false);
}

bool OptimizeQtlPositions3G(MimSearchModel& search, CMimData& data, MimThreeGenotypeModels& models,
                            const MimSearchSettings& settings, const std::vector<int>& moveModes) {
  const CSourceData& source = *settings.source;
  return MoveEachQtl<CMimThreeGenotypeModel>(
      search, data, *models[search.qtlCount], settings, true,
      [&](const MimSearchModel& model, int b) { return FirstMarker(model, b, source); },
      [&](int b) { return MovedEffects(search, b, moveModes[b], true); },
      JudgeByLR<CMimThreeGenotypeModel>, false);
}

bool OptimizeQtlPositionsByScore(MimSearchModel& search, CMimData& data,
                                 MimTwoGenotypeModels& models, const MimSearchSettings& settings) {
  return MoveEachQtl<CMimTwoGenotypeModel>(
      search, data, *models[search.qtlCount], settings, false,
      [&](const MimSearchModel& model, int b) { return FirstMarker(model, b, *settings.source); },
      [&](int b) { return MovedEffects(search, b, kMimMoveMainAlone, false); },
      [](CMimTwoGenotypeModel& model, const std::vector<int>& held, MimScoreScratch& scratch) {
        return FitAndTestHeldEffects(model, held, scratch);
      },
      true);
}
