/*
 * Adds new QTL to a two-genotype model by way of their interactions. One search places a single
 * new QTL and pairs it with each model QTL; the other places two new QTL that interact with each
 * other, on a coarse grid first and then by moving each in turn. Both work on a copy called grown
 * and write the caller's model only after the first test is passed. Both then hand over to
 * AddFurtherPairs, which keeps adding pairs between old and new QTL while the best one is
 * significant.
 */
#include "analyses/mim/mim_epistatic_qtl_search.h"

#include "analyses/mim/mim_new_qtl_scan.h"
#include "analyses/mim/mim_pair_flags.h"
#include "analyses/mim/mim_scan_positions.h"
#include "analyses/mim/mim_search_steps.h"
#include "dataset/dataset_statistics.h"

namespace {

using Model = CMimTwoGenotypeModel;

// A pair tried in the rounds of further pairs: the model QTL, the new QTL,
// the search model with the pair flagged and the pair effect's position.
struct TriedPair {
  // 0-based, as is newQtl; the progress text adds 1.
  int modelQtl;
  int newQtl;
  MimSearchModel flags;
  int effect;
};

// Works on a copy, so the caller's flags stay as they are. The model passed in must already count
// QTL j, because the pair's place is looked up with its qtlCount.
TriedPair FlagPair(const MimSearchModel& search, int i, int j) {
  TriedPair tried{i, j, search, 0};
  const int k = RequireEqpos(search.qtlCount, i, j);
  tried.flags.PairFlags()[k] = 1;
  tried.effect = PairEffectPosition(tried.flags, tried.flags.PairFlags(), k);
  return tried;
}

// The positions of the walk that are free of the first `count` QTL of the
// search model (window widened to marker intervals).
std::vector<MimWalkPosition> FreeWalk(const MimSearchModel& search, int count,
                                      const MimSearchSettings& settings) {
  // Only the first count QTL block a position, so the search model may hold further QTL whose
  // place is still open.
  std::vector<MimWalkPosition> free;
  for (const MimWalkPosition& at : GenomeWalk(*settings.source, 0.01, settings.step)) {
    if (IsQtlPositionFree(at.chromosome, at.position, count, search.chromosomes.data(),
                          search.positions.data(), settings.window, 1, *settings.source)) {
      free.push_back(at);
    }
  }
  return free;
}

// Rounds of further pairs between the model QTL 0 .. modelCount-1 and the
// new QTL: each round tries every such pair not in the model and takes the
// best, while its p-value is below the threshold, among the replicate
// statistics of the best pair alone (bestAlone) or the maxima over the pairs
// tried. False when cancelled.
bool AddFurtherPairs(MimSearchModel& grown, int modelCount, const std::vector<int>& newQtl,
                     bool bestAlone, const MimResamplingWeights& weights, Model& model,
                     const MimSearchSettings& settings, double threshold, CMimResultTable& table) {
  // Each accepted round flags one more pair, so the loop ends at the latest when every pair
  // between the old and new QTL is in the model.
  for (;;) {
    // Rebuilt in every round, because an accepted pair changes both the flags and the active
    // positions of the effects still to be tried.
    std::vector<TriedPair> tried;
    for (int j : newQtl) {
      for (int i = 0; i < modelCount; ++i) {
        if (grown.PairFlags()[RequireEqpos(grown.qtlCount, i, j)] != 1) {
          tried.push_back(FlagPair(grown, i, j));
        }
      }
    }
    if (tried.empty()) return true;
    const int count = static_cast<int>(tried.size());
    std::vector<int> groupOf;
    // With bestAlone each candidate forms its own group, so its list of maxima is just its own
    // replicate statistics. Otherwise groupOf stays empty and one group covers all candidates.
    for (int c = 0; bestAlone && c < count; ++c) groupOf.push_back(c);
    const MimCandidateScan scan = RunCandidatesOnModel<Model>(
        model, grown, count, 1, &weights, bestAlone ? count : 1, groupOf, settings,
        [&](Model& own, int c, MimScoreScratch& scratch) {
          // Only the flags differ between candidates here; positions and main effects must come
          // from the grown model given to the runner.
          own.SetEpistasis(tried[c].flags.PairFlags());
          return FitAndTestHeldEffects(own, {tried[c].effect}, scratch);
        });
    // Pairs accepted in earlier rounds stay in grown and in the table, and the caller keeps them.
    if (scan.cancelled) return false;
    const int best = MimCandidateScan::FirstGreatest(scan.score, -1e38);
    if (best < 0) return true;
    // The index must match the grouping above: the candidate's own list with bestAlone, the shared
    // list otherwise.
    const std::vector<double>& maxima = scan.maxima[bestAlone ? best : 0];
    const double p = EmpiricalPValue(settings.replicates, scan.score[best], maxima.data());
    // Written as a negation so that a p-value equal to the threshold, or one that is not a number,
    // also ends the search.
    if (!(p < threshold)) return true;
    AddPairResultRow(table, settings.replication, -1, tried[best].modelQtl, tried[best].newQtl,
                     scan.lr[best], scan.score[best], p);
    // The accepted pair becomes part of the base model, so the next round tests the rest given
    // that pair.
    grown = tried[best].flags;
  }
}

}  // namespace

// Tries each combination of a model QTL and a free position, testing the new QTL's main effect and
// its pair effect together. The caller's model is unchanged on rejection, and also when the first
// scan is cancelled.
MimStepOutcome SearchQtlWithEpistasis(MimSearchModel& search, CMimData& data,
                                      MimTwoGenotypeModels& models,
                                      const MimSearchSettings& settings, double threshold,
                                      double furtherThreshold, CMimResultTable& table) {
  const int n = search.qtlCount;
  const int q = n;  // the new QTL
  // At least one model QTL is needed as a partner, and n + 1 must be a valid index into models, as
  // the next lines dereference that entry.
  if (n < 1 || n + 1 > kMimSearchMaxQtl || n + 1 >= static_cast<int>(models.size())) {
    return MimStepOutcome::kRejected;
  }
  MimSearchModel grown = WithNewQtl(search, false);
  Model& model = *models[n + 1];
  model.SetData(&data);

  const std::vector<MimWalkPosition> free = FreeWalk(search, n, settings);
  const int positions = static_cast<int>(free.size());
  std::vector<TriedPair> paired;
  // One flagged model per partner is enough, since the flags and the pair effect's position do not
  // depend on where the new QTL sits.
  for (int i = 0; i < n; ++i) paired.push_back(FlagPair(grown, i, q));
  // The flagged main effects of the QTL before q give the active position of the new one's main
  // effect.
  const int mainEffect = CountFlagged(grown.additive.data(), q);
  std::vector<int> groupOf;
  // Candidates run through all positions for one model QTL before the next, so c / positions is
  // the partner and c % positions the place. With 200 positions, c = 450 is model QTL 2 at
  // position 50. The same split is used in the test and in the choice below.
  for (int c = 0; c < n * positions; ++c) groupOf.push_back(c / positions);

  const MimResamplingWeights weights = BootstrapWeights(settings.replicates, model.validnum);
  MimProgressPage page;
  // The two effects held together need two contribution rows per candidate, and the n groups give
  // each model QTL its own list of maxima.
  const MimCandidateScan scan = RunCandidatesOnModel<Model>(
      model, grown, n * positions, 2, &weights, n, groupOf, settings,
      [&](Model& own, int c, MimScoreScratch& scratch) {
        const TriedPair& pair = paired[c / positions];
        const MimWalkPosition& at = free[c % positions];
        WriteProgress(page, "QTL: %d ch: %d", pair.modelQtl + 1, at.chromosome + 1);
        // Each test fills in its own copy, because paired is shared by all positions of that
        // partner.
        MimSearchModel placed = pair.flags;
        placed.chromosomes[q] = at.chromosome;
        placed.positions[q] = at.position;
        own.SetEpistasis(placed.PairFlags());
        own.SetQtlPositions(placed.chromosomes.data(), placed.positions.data());
        return FitAndTestHeldEffects(own, {mainEffect, pair.effect}, scratch);
      });
  if (scan.cancelled) return MimStepOutcome::kCancelled;

  // The best position for each model QTL, then the model QTL whose best W
  // is greatest.
  std::vector<int> bestOf(static_cast<size_t>(n), -1);
  // A partner without a usable candidate keeps the start value and so cannot be chosen.
  std::vector<double> bestScore(static_cast<size_t>(n), -1e38);
  for (int i = 0; i < n; ++i) {
    bestOf[i] = MimCandidateScan::FirstGreatest(scan.score, -1e38,
                                                [&](int c) { return c / positions == i; });
    if (bestOf[i] >= 0) bestScore[i] = scan.score[bestOf[i]];
  }
  const int chosen = MimCandidateScan::FirstGreatest(bestScore, -1e38);
  if (chosen < 0) return MimStepOutcome::kRejected;
  const int best = bestOf[chosen];
  const double p =
      EmpiricalPValue(settings.replicates, scan.score[best], scan.maxima[chosen].data());
  // The maxima correct for the positions tried with one partner but not for the choice among n
  // partners, so the threshold is divided by n. With threshold 0.05 and 5 model QTL, p must be
  // below 0.01.
  if (!(threshold / n > p)) return MimStepOutcome::kRejected;

  const MimWalkPosition& at = free[best % positions];
  // The chosen entry has the pair flag but not the position, which the next two lines add.
  grown = paired[chosen].flags;
  grown.chromosomes[q] = at.chromosome;
  grown.positions[q] = at.position;
  // The QTL row and the pair row carry the same LR, W and p, because both effects were tested
  // jointly.
  AddQtlResultRow(table, settings.replication, q, at.chromosome, at.position, scan.lr[best],
                  scan.score[best], p);
  AddPairResultRow(table, settings.replication, -1, chosen, q, scan.lr[best], scan.score[best], p);
  const bool finished =
      AddFurtherPairs(grown, n, {q}, true, weights, model, settings, furtherThreshold, table);
  // Stored even if the further rounds were cancelled: the new QTL has passed its test and its rows
  // are already in the table.
  search = grown;
  return finished ? MimStepOutcome::kAccepted : MimStepOutcome::kCancelled;
}

// Seeks two new QTL through the effect of their pair alone, and does not need any QTL in the model
// beforehand. Cancelling before the pair is accepted leaves the caller's model unchanged; later
// on, what has been accepted so far is kept.
MimStepOutcome SearchEpistaticQtlPair(MimSearchModel& search, CMimData& data,
                                      MimTwoGenotypeModels& models,
                                      const MimSearchSettings& settings, double threshold,
                                      double furtherThreshold, CMimResultTable& table) {
  const int n = search.qtlCount;
  // The QTL count after the step, so the new QTL have indices q - 2 and q - 1.
  const int q = n + 2;
  if (q > kMimSearchMaxQtl || q >= static_cast<int>(models.size())) {
    return MimStepOutcome::kRejected;
  }
  const CSourceData& source = *settings.source;
  MimSearchModel grown = WithNewQtl(WithNewQtl(search, false), false);
  // A starting place only; each placement below overwrites both positions.
  for (int j : {q - 2, q - 1}) {
    grown.chromosomes[j] = 0;
    grown.positions[j] = 0.0;
  }
  const TriedPair pair = FlagPair(grown, q - 2, q - 1);
  // From here on grown contains the pair, and pair.effect stays valid for each placement, as
  // moving a QTL does not change the flags.
  grown = pair.flags;
  Model& model = *models[q];
  model.SetData(&data);

  // Placements on the 5 cM grid: the first new QTL free of the model's QTL,
  // the second also of the first.
  const std::vector<MimWalkPosition> grid = GenomeWalk(source, 0.01, 5.0);
  std::vector<std::pair<int, int>> placements;
  // Holds the model QTL plus the first new one, so that a single check over n + 1 QTL keeps the
  // second away from all of them.
  MimSearchModel beside = search;
  for (int g1 = 0; g1 < static_cast<int>(grid.size()); ++g1) {
    const MimWalkPosition& first = grid[g1];
    if (!IsQtlPositionFree(first.chromosome, first.position, n, search.chromosomes.data(),
                           search.positions.data(), settings.window, 1, source)) {
      continue;
    }
    beside.chromosomes[n] = first.chromosome;
    beside.positions[n] = first.position;
    // The inner loop runs over the whole grid again, so the same two places can come up in both
    // orders. The count grows with the square of the grid: 300 points can give close to 90,000
    // placements.
    for (int g2 = 0; g2 < static_cast<int>(grid.size()); ++g2) {
      if (IsQtlPositionFree(grid[g2].chromosome, grid[g2].position, n + 1,
                            beside.chromosomes.data(), beside.positions.data(), settings.window, 1,
                            source)) {
        placements.emplace_back(g1, g2);
      }
    }
  }
  const int count = static_cast<int>(placements.size());
  const MimResamplingWeights weights = BootstrapWeights(settings.replicates, model.validnum);
  MimProgressPage page;
  // The first grid index goes to QTL q - 1 and the second to q - 2. The scan and the final choice
  // both use this function, so the accepted model is the one that was tested.
  const auto placedModel = [&](int g1, int g2) {
    MimSearchModel placed = grown;
    placed.chromosomes[q - 1] = grid[g1].chromosome;
    placed.positions[q - 1] = grid[g1].position;
    placed.chromosomes[q - 2] = grid[g2].chromosome;
    placed.positions[q - 2] = grid[g2].position;
    return placed;
  };
  // All placements form one group, so the maxima allow for the search over the whole grid.
  const MimCandidateScan scan = RunCandidatesOnModel<Model>(
      model, grown, count, 1, &weights, 1, {}, settings,
      [&](Model& own, int c, MimScoreScratch& scratch) {
        const auto [g1, g2] = placements[c];
        WriteProgress(page, " qnum = %d\n(%d,%5.1f) (%d,%5.1f)", q, grid[g1].chromosome + 1,
                      grid[g1].position, grid[g2].chromosome + 1, grid[g2].position);
        const MimSearchModel placed = placedModel(g1, g2);
        own.SetQtlPositions(placed.chromosomes.data(), placed.positions.data());
        return FitAndTestHeldEffects(own, {pair.effect}, scratch);
      });
  if (scan.cancelled) return MimStepOutcome::kCancelled;
  const int best = MimCandidateScan::FirstGreatest(scan.score, -1e38);
  if (best < 0) return MimStepOutcome::kRejected;
  const double p = EmpiricalPValue(settings.replicates, scan.score[best], scan.maxima[0].data());
  // A p-value equal to the threshold is accepted here, unlike in the search for a single new QTL.
  if (p > threshold) return MimStepOutcome::kRejected;

  grown = placedModel(placements[best].first, placements[best].second);
  // Must be read before the rows are added: the row of new QTL j is then firstRow + (j - (q - 2)).
  const int firstRow = table.rowcount;
  for (int j : {q - 2, q - 1}) {
    AddQtlResultRow(table, settings.replication, j, grown.chromosomes[j], grown.positions[j],
                    scan.lr[best], scan.score[best], p);
  }
  AddPairResultRow(table, settings.replication, -1, q - 2, q - 1, scan.lr[best], scan.score[best],
                   p);

  // Each new QTL in turn moves over the genome to the greatest W of the
  // pair; its row follows it.
  for (int moved : {q - 1, q - 2}) {
    std::vector<MimWalkPosition> walk;
    for (const MimWalkPosition& at : GenomeWalk(source, 0.01, settings.step)) {
      // The check covers all q QTL of grown and is told which one is moving.
      if (IsValidNewPosition(at.chromosome, at.position, q, grown.chromosomes.data(),
                             grown.positions.data(), settings.window, 1, source, moved)) {
        walk.push_back(at);
      }
    }
    // No resampling weights are passed, as the moves only refine the position and are not tested
    // for significance again.
    const MimCandidateScan moves = RunCandidatesOnModel<Model>(
        model, grown, static_cast<int>(walk.size()), 1, nullptr, 1, {}, settings,
        [&](Model& own, int c, MimScoreScratch& scratch) {
          WriteProgress(page, "%d - (%d, %5.1f)", moved + 1, walk[c].chromosome + 1,
                        walk[c].position);
          MimSearchModel placed = grown;
          placed.chromosomes[moved] = walk[c].chromosome;
          placed.positions[moved] = walk[c].position;
          own.SetQtlPositions(placed.chromosomes.data(), placed.positions.data());
          return FitAndTestHeldEffects(own, {pair.effect}, scratch);
        });
    if (moves.cancelled) {
      // The pair was accepted before the moves began, so it is kept along with a move already
      // finished.
      search = grown;
      return MimStepOutcome::kCancelled;
    }
    // Starting from 0.0 means that a QTL stays where it is unless some position has a score above
    // zero.
    const int to = MimCandidateScan::FirstGreatest(moves.score, 0.0);
    if (to < 0) continue;
    grown.chromosomes[moved] = walk[to].chromosome;
    grown.positions[moved] = walk[to].position;
    // Only the place in the row changes; LR, W and p remain those of the grid scan. With q = 6,
    // moving QTL 5 updates the row firstRow + 1.
    SetQtlRowPosition(table, firstRow + (moved - (q - 2)), walk[to].chromosome, walk[to].position);
  }
  // With bestAlone false, each further pair is judged against the maxima over all pairs tried in
  // its round, which is stricter than using its own replicates alone.
  const bool finished = AddFurtherPairs(grown, n, {q - 1, q - 2}, false, weights, model, settings,
                                        furtherThreshold, table);
  search = grown;
  return finished ? MimStepOutcome::kAccepted : MimStepOutcome::kCancelled;
}
