/*
 * Drops effects from a QTL model one at a time, testing the whole model again after each removal
 * because the remaining p-values change with it. The pair list is the master copy of the epistasis
 * terms: each edit changes the list first and then rebuilds the search model's flags from it. Test
 * results are ordered QTL first, then pairs in list order, which is how an effect index is turned
 * back into a list position. Only a run that is not cancelled reaches the result table.
 */
#include "analyses/mim/mim_backward_refinement.h"

#include "analyses/mim/mim_effect_tests.h"
#include "analyses/mim/mim_pair_flags.h"
#include "analyses/mim/mim_position_optimisation.h"

namespace {

// The effect among first .. end-1 with the greatest p-value (the first of
// equal ones); -1 when the range is empty.
int GreatestPValue(const std::vector<double>& pvalue, int first, int end) {
  int best = -1;
  for (int e = first; e < end; ++e) {
    if (best < 0 || pvalue[e] > pvalue[best]) best = e;
  }
  return best;
}

}  // namespace

void RemoveEpistasisTerm(int k, std::vector<MimQtlPair>& pairs, MimSearchModel& search) {
  if (k < 0 || k >= static_cast<int>(pairs.size())) return;
  pairs.erase(pairs.begin() + k);
  PairListToFlags(pairs, search.PairFlags(), search.qtlCount);
}

void RemoveMainQtl(int k, MimSearchModel& search, std::vector<MimQtlPair>& pairs) {
  if (k < 0 || k >= search.qtlCount) return;
  // Runs from the back because each erase shifts the later entries down. It must also come before
  // the QTL are renumbered, while k and the pair entries still use the old numbering.
  for (int p = static_cast<int>(pairs.size()) - 1; p >= 0; --p) {
    if (pairs[p].first == k || pairs[p].second == k) RemoveEpistasisTerm(p, pairs, search);
  }
  // Closes the gap by copying each later QTL one place down. The arrays keep their length, so what
  // lies past the lowered qtlCount is stale.
  for (int q = k; q + 1 < search.qtlCount; ++q) {
    search.chromosomes[q] = search.chromosomes[q + 1];
    search.positions[q] = search.positions[q + 1];
    search.additive[q] = search.additive[q + 1];
    search.dominance[q] = search.dominance[q + 1];
  }
  --search.qtlCount;
  // No remaining pair names k itself, so only larger numbers move: with QTL 1 removed, pair (0, 3)
  // becomes (0, 2).
  for (MimQtlPair& pair : pairs) {
    if (pair.first > k) --pair.first;
    if (pair.second > k) --pair.second;
  }
  // Needed even when no pair was removed, since both the QTL count and the pair numbers may have
  // changed.
  PairListToFlags(pairs, search.PairFlags(), search.qtlCount);
}

bool QtlHasEpistasis(int q, const std::vector<MimQtlPair>& pairs) {
  for (const MimQtlPair& pair : pairs) {
    if (pair.first == q || pair.second == q) return true;
  }
  return false;
}

MimSearchStatus RefineModelBackward(MimSearchModel& search, std::vector<MimQtlPair>& pairs,
                                    CMimResultTable& table, CMimData& data,
                                    MimTwoGenotypeModels& models, const MimSearchSettings& settings,
                                    double threshold, MimRefineMode mode) {
  // The tests are given the search model and not the list, so the flags have to agree with the
  // list before the first test.
  PairListToFlags(pairs, search.PairFlags(), search.qtlCount);
  MimEffectTests tests = TestModelEffects(search, data, models, settings);
  const auto retest = [&] {
    tests = TestModelEffects(search, data, models, settings);
    return !tests.cancelled;
  };
  if (tests.cancelled) return MimSearchStatus::kCancelled;
  if (threshold >= 0.0 && mode == kMimRefineEpistasis) {
    while (!pairs.empty()) {
      const int n = search.qtlCount;
      // Pair p has effect index n + p: with 3 QTL and 2 pairs the range is 3 to 4, and a worst
      // effect of 4 removes pair 1.
      const int worst = GreatestPValue(tests.pvalue, n, n + static_cast<int>(pairs.size()));
      // The negated comparison also stops the removals at a p-value equal to the threshold or not
      // a number.
      if (!(tests.pvalue[worst] > threshold)) break;
      RemoveEpistasisTerm(worst - n, pairs, search);
      if (!retest()) return MimSearchStatus::kCancelled;
    }
  } else if (threshold >= 0.0) {
    bool removed = false;
    for (;;) {
      // Mode 3 passes over the QTL that belong to a pair.
      std::vector<double> candidates(tests.pvalue.begin(), tests.pvalue.begin() + search.qtlCount);
      // The mark -1 lies below every threshold this branch accepts, so a QTL in a pair cannot be
      // chosen. It is set in a copy, which keeps the real p-values for the table.
      for (int q = 0; mode == kMimRefineMainQtlWithoutPairs && q < search.qtlCount; ++q) {
        if (QtlHasEpistasis(q, pairs)) candidates[q] = -1.0;
      }
      const int worst = GreatestPValue(candidates, 0, search.qtlCount);
      // worst is -1 once no QTL are left, and must be checked before it is used as an index.
      if (worst < 0 || !(candidates[worst] > threshold)) break;
      RemoveMainQtl(worst, search, pairs);
      removed = true;
      if (!retest()) return MimSearchStatus::kCancelled;
    }
    if (removed && mode == kMimRefineMainQtl) {
      for (int round = 0; round < 2; ++round) {
        if (!OptimizeQtlPositionsByScore(search, data, models, settings)) {
          return MimSearchStatus::kCancelled;
        }
      }
    }
  }
  FillRefineResultTable(table, search.qtlCount, search.chromosomes.data(), search.positions.data(),
                        pairs, tests.lr, tests.score, tests.pvalue);
  return MimSearchStatus::kDone;
}
