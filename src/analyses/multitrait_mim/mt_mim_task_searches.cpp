// The multi-trait MIM tasks that search: a genome scan for the first open
// QTL slot of each population, the best pair for each open pair slot, and
// pleiotropy against close linkage of a population's tested QTL.

#include <algorithm>
#include <cmath>

#include "analyses/mim/qtl_map_position.h"
#include "analyses/multitrait_mim/mt_mim_tasks.h"
#include "dataset/dataset_statistics.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"

using namespace mt_mim_tasks;

namespace {

// Starting value for a search's best log-likelihood. A failed fit returns NaN, which compares
// false with it, so such a fit never becomes the best.
constexpr double kNoLikelihood = -1e38;
// LOD per unit of LR: an LR of 10 is a LOD of 2.17. The LR is twice a log-likelihood difference,
// which is why the pleiotropy task passes this factor doubled.
constexpr double kPleiotropyLodFactor = 0.217;
// The first position of a chromosome's scan lies this far past its first
// marker; a slot that finds no free position stays at chromosome 0's first
// marker.
constexpr double kScanOffset = 0.01;
// An open slot waits for its scan this far past chromosome 0's first marker.
constexpr double kStartOffset = 0.1;

using WorkingLists = std::array<MtMimQtlList, kMtMimMaxPopulations>;

// Covers all population slots, also those beyond popCount, so the array always has its full length
// when a model is built from it.
std::array<int, kMtMimMaxPopulations> Counts(const WorkingLists& lists) {
  std::array<int, kMtMimMaxPopulations> counts{};
  for (size_t p = 0; p < lists.size(); ++p) counts[p] = lists[p].count;
  return counts;
}

// The best position of QTL s of population p over the whole genome, the
// other QTL of the working lists staying where they are. False when
// cancelled.
bool ScanNewQtl(MtMimTaskBlock& block, CMtMimSparseModel& model, WorkingLists& working, int p) {
  const CSourceData& source = *block.source;
  MtMimQtlList& list = working[p];
  // The searched QTL must be the last of the working list; the caller cuts the list's count to
  // make it so.
  const int s = list.count - 1;
  const std::span<const MtMimQtlList> lists(working.data(), block.settings->popCount);
  double best = kNoLikelihood;
  int bestChromosome = 0;
  double bestPosition = ChromosomeStart(source, 0);
  for (int c = 0; c < source.m_chromosomeCount; ++c) {
    // The scan starts from the first marker, which an empty chromosome does not have.
    if (source.m_markerCounts[c] < 1) continue;
    list.chrom[s] = c;
    const double start = source.m_markers[c][0].m_position + kScanOffset;
    const double end = start + source.m_chromosomeLengths[c];
    // Each position is computed from k, so rounding errors do not add up along the chromosome. The
    // end is exclusive: with the first marker at 0, a length of 100 and a step of 30, the
    // positions are 0.01, 30.01, 60.01 and 90.01.
    for (int k = 0; start + k * ScanStep(block) < end; ++k) {
      if (Cancelled(block)) return false;
      const double x = start + k * ScanStep(block);
      block.progress.population = p;
      block.progress.qtl = s + 1;
      block.progress.chromosome = c;
      block.progress.position = x;
      if (!IsQtlPositionFree(c, x, s, list.chrom.data(), list.pos.data(), 0.0, 0, source)) continue;
      list.pos[s] = x;
      const double logL = RunMtMimFit(model, 1, -1, 0, lists, PairLists(block), "");
      // The strict comparison keeps the earliest of equally good positions.
      if (logL > best) {
        best = logL;
        bestChromosome = c;
        bestPosition = x;
      }
    }
  }
  // The lists still hold the last position tried, so the best one is put back, both in the working
  // list and in the settings. A cancelled scan returns before this and leaves the settings' slot
  // open.
  list.chrom[s] = bestChromosome;
  list.pos[s] = bestPosition;
  block.settings->qtl[p].chrom[s] = bestChromosome;
  block.settings->qtl[p].pos[s] = bestPosition;
  model.SetQtlPositions(p, list.chrom.data(), list.pos.data());
  return true;
}

// True when (k, f) is the pair of a listed slot other than `slot`.
bool IsListed(const MtMimPairList& pairs, int count, int slot, int k, int f) {
  // Expects k < f. A stored pair may have its QTL in either order, so (5, 2) matches k = 2, f = 5;
  // slots that are still open are passed over.
  for (int other = 0; other < count; ++other) {
    if (other == slot || pairs.qtl1[other] < 0) continue;
    if (std::min(pairs.qtl1[other], pairs.qtl2[other]) == k &&
        std::max(pairs.qtl1[other], pairs.qtl2[other]) == f) {
      return true;
    }
  }
  return false;
}

}  // namespace

// Works on a copy of the QTL lists, and ScanNewQtl writes only the position it found back to the
// settings. Without an open slot in any population it ends without a fit.
MtMimTaskStatus MtMimTaskSearchQtl(MtMimTaskBlock& block) {
  MtMimSettings& settings = *block.settings;
  WorkingLists working = settings.qtl;
  std::array<bool, kMtMimMaxPopulations> searched{};
  bool any = false;
  for (int p = 0; p < settings.popCount; ++p) {
    MtMimQtlList& list = working[p];
    for (int j = 0; j < list.count; ++j) {
      // A negative chromosome marks an open slot. The working list is cut right after the first
      // one: chromosomes 0, 2, -1, -1 give a count of 3, slot 2 is searched and slot 3 stays open
      // in the settings.
      if (list.chrom[j] >= 0) continue;
      list.count = j + 1;
      list.chrom[j] = 0;
      list.pos[j] = ChromosomeStart(*block.source, 0) + kStartOffset;
      searched[p] = any = true;
      break;
    }
  }
  if (!any) return MtMimTaskStatus::kDone;
  const std::array<int, kMtMimMaxPopulations> counts = Counts(working);
  // The QTL counts are fixed when a model is built, so the cut lists need a model of their own
  // instead of the block's.
  CMtMimSparseModel search(counts.data(), block.data, settings.resultFile);
  search.SetAllEpistasis(0);
  search.ClearEffectMasks();
  for (int p = 0; p < search.m_popnum; ++p) {
    search.SetQtlPositions(p, working[p].chrom.data(), working[p].pos.data());
  }
  // Populations are scanned in turn on the same working lists: a later scan sees the positions
  // already found, while populations not yet scanned wait at their start position.
  for (int p = 0; p < settings.popCount; ++p) {
    if (searched[p] && !ScanNewQtl(block, search, working, p)) return MtMimTaskStatus::kCancelled;
  }
  block.logLikelihood = MtMimTaskEstimate(
      block, search, std::span<const MtMimQtlList>(working.data(), settings.popCount),
      PairLists(block));
  NoteFit(block, block.logLikelihood, search);
  return MtMimTaskStatus::kDone;
}

// Tries the pairs directly in the settings' lists, because PairLists hands those to the fit. The
// counts are shortened during the search, so every way out after that must call restore.
MtMimTaskStatus MtMimTaskSearchEpistasis(MtMimTaskBlock& block) {
  MtMimSettings& settings = *block.settings;
  CMtMimSparseModel& model = *block.model;
  std::array<int, kMtMimMaxPopulations> listed{};
  for (int p = 0; p < settings.popCount; ++p) listed[p] = settings.pairs[p].count;
  const auto restore = [&] {
    for (int p = 0; p < settings.popCount; ++p) settings.pairs[p].count = listed[p];
  };
  // The best pair is carried from slot to slot and population to
  // population.
  double best = kNoLikelihood;
  int bestFirst = 0;
  int bestSecond = 1;
  for (int p = 0; p < settings.popCount && p < model.m_popnum; ++p) {
    MtMimPairList& pairs = settings.pairs[p];
    const int m = model.Pop(p).m_qtlnum;
    for (int j = 0; j < listed[p]; ++j) {
      if (pairs.qtl1[j] >= 0) continue;
      pairs.count = j + 1;  // later slots stay out of the model meanwhile
      // Visits each unordered pair once, with k < f: four QTL give six pairs, from (0, 1) to (2,
      // 3).
      for (int k = 0; k + 1 < m; ++k) {
        for (int f = k + 1; f < m; ++f) {
          if (Cancelled(block)) {
            // The slot under search holds a trial pair, so it is opened again; slots already
            // finished keep the pairs found for them.
            pairs.qtl1[j] = pairs.qtl2[j] = -1;
            restore();
            return MtMimTaskStatus::kCancelled;
          }
          block.progress.qtl1 = k + 1;
          block.progress.qtl2 = f + 1;
          // Gets the full listed count, not the shortened one, so a pair already chosen in a later
          // slot is not tried here either.
          if (IsListed(pairs, listed[p], j, k, f)) continue;
          pairs.qtl1[j] = k;
          pairs.qtl2[j] = f;
          const double logL = RunMtMimFit(model, 1, -1, 0, QtlLists(block), PairLists(block), "");
          if (logL > best) {
            best = logL;
            bestFirst = k;
            bestSecond = f;
          }
        }
      }
      pairs.qtl1[j] = bestFirst;
      pairs.qtl2[j] = bestSecond;
    }
  }
  // Must come before the final estimate, so that the slots after the last searched one are in the
  // model again.
  restore();
  block.logLikelihood = MtMimTaskEstimate(block, model, QtlLists(block), PairLists(block));
  NoteFit(block, block.logLikelihood, model);
  return MtMimTaskStatus::kDone;
}

// Fits the tested QTL at their separate positions first, then as one QTL whose position is
// searched between them, and compares the two fits. When no usable test is set up for the current
// population, only the first fit is made.
MtMimTaskStatus MtMimTaskPleiotropy(MtMimTaskBlock& block) {
  MtMimSettings& settings = *block.settings;
  CMtMimSparseModel& model = *block.model;
  WorkingLists working = settings.qtl;
  Append(block, "\n=========== CLose Linkage Model ===========\n");
  const double closeLinkage = RunMtMimFit(model, 1, 0, 1, QtlLists(block), PairLists(block), "");
  NoteFit(block, closeLinkage, model);
  Append(block, "\n=========== End CLose Linkage Model ===========\n");
  Append(block, "\n\n=========== Start Search Pleiotropy Models ===========\n");

  int test = -1;
  for (int k = 0; k < settings.pleiotropyTestCount && k < kMtMimMaxPopulations; ++k) {
    // The tested population is numbered from 0 and currentPopulation from 1, so population 0
    // matches a current population of 1.
    if (settings.pleiotropyPopulation[k] + 1 == settings.currentPopulation) {
      test = k;
      break;
    }
  }
  if (test < 0) return MtMimTaskStatus::kDone;
  const int p = settings.pleiotropyPopulation[test];
  if (p < 0 || p >= settings.popCount) return MtMimTaskStatus::kDone;
  const MtMimPleiotropyList& tested = settings.pleiotropy[p];
  MtMimQtlList& list = working[p];
  const int w = std::min(tested.count, kMtMimMaxQtl);
  if (w < 1) return MtMimTaskStatus::kDone;
  const int first = tested.qtl[0];
  if (first < 0 || first >= list.count) return MtMimTaskStatus::kDone;
  std::vector<bool> merged(list.count, false);
  double lo = 0.0;
  double hi = 0.0;
  for (int i = 0; i < w; ++i) {
    const int q = tested.qtl[i];
    // One shared position makes sense only on one chromosome, so a single tested QTL elsewhere, or
    // an index outside the list, ends the task. The same loop finds the range lo to hi of the
    // tested positions.
    if (q < 0 || q >= list.count || list.chrom[q] != list.chrom[first]) {
      return MtMimTaskStatus::kDone;
    }
    lo = i == 0 ? list.pos[q] : std::min(lo, list.pos[q]);
    hi = i == 0 ? list.pos[q] : std::max(hi, list.pos[q]);
    if (q != first) merged[q] = true;
  }
  // The tested QTL become one, in the place of the first of them.
  const int chromosome = list.chrom[first];
  MtMimQtlList kept;
  int place = 0;
  // The kept QTL move up, so the place of the merged one is noted in the new numbering. With four
  // QTL and QTL 2 and 0 tested, QTL 0 is dropped, the list becomes 1, 2, 3 and place is 1.
  for (int q = 0; q < list.count; ++q) {
    if (merged[q]) continue;
    if (q == first) place = kept.count;
    kept.chrom[kept.count] = list.chrom[q];
    kept.pos[kept.count++] = list.pos[q];
  }
  list = kept;
  const std::array<int, kMtMimMaxPopulations> counts = Counts(working);
  CMtMimSparseModel pleiotropy(counts.data(), block.data, settings.resultFile);
  const std::span<const MtMimQtlList> lists(working.data(), settings.popCount);

  double best = kNoLikelihood;
  double bestPosition = lo;
  // Starts exactly at the lowest tested position, so at least one fit is made even when all
  // positions are equal. From 20 to 25 with a step of 2 it tries 20, 22 and 24.
  for (int k = 0; lo + k * ScanStep(block) <= hi; ++k) {
    if (Cancelled(block)) return MtMimTaskStatus::kCancelled;
    const double x = lo + k * ScanStep(block);
    list.chrom[place] = chromosome;
    list.pos[place] = x;
    block.progress.population = p;
    block.progress.chromosome = chromosome;
    block.progress.position = x;
    const double logL = RunMtMimFit(pleiotropy, 1, 0, 0, lists, PairLists(block), "");
    if (logL > best) {
      best = logL;
      bestPosition = x;
    }
  }
  // The final fit must run at the best position, not at the last one tried; if every fit failed
  // this is lo.
  list.pos[place] = bestPosition;
  Append(block, "\n=========== End Search Pleiotropy Models ===========\n");
  Append(block, "\n\n=========== Pleiotropy Model ===========\n");
  const double pleiotropic = RunMtMimFit(pleiotropy, 1, 0, 1, lists, PairLists(block), "");
  NoteFit(block, pleiotropic, pleiotropy);
  Append(block, "\n=========== End Pleiotropy Model ===========\n");
  // Log-likelihoods of -100 and -103.5 give an LR of 7. When either fit failed, the block's value
  // is left as it was.
  if (!std::isnan(closeLinkage) && !std::isnan(pleiotropic)) {
    block.logLikelihood = 2.0 * (closeLinkage - pleiotropic);
  }
  // Chooses the model whose failure is to be reported; the close linkage model comes first when
  // both fits failed.
  const CMtMimModelBase& failed =
      std::isnan(closeLinkage) ? static_cast<const CMtMimModelBase&>(model) : pleiotropy;
  AppendLikelihoodRatio(
      settings.resultFile,
      "\n\n=========== Close Linkage vs. Pleiotropy - LR (LOD) = %.2f (%.2f) ===========\n",
      closeLinkage, pleiotropic, 2.0 * kPleiotropyLodFactor, failed);
  return MtMimTaskStatus::kDone;
}
