/*
 * Drives a multi-trait MIM model through its fits: it sets the effect flags and QTL positions,
 * runs the EM, and appends the results to text files. RunMtMimFit is the shared step; the
 * whole-model fit and the position search both go through it. The effect tests instead call Fit
 * directly on a model that is already configured, changing only its effect masks. State lives in
 * the model and in the caller's QTL lists, which the position search rewrites in place.
 */
#include "analyses/multitrait_mim/mt_mim_model_fits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "analyses/mim/qtl_scan_positions.h"
#include "foundation/format_text.h"

namespace {

constexpr double kFitLodFactor = 0.434;
// Starting value of the position search, which a candidate's log-likelihood must exceed to be
// taken.
constexpr double kNoFitLikelihood = -1e38;

// A null pointer means the run cannot be cancelled. Relaxed order is enough because only the flag
// itself is read.
bool IsCancelled(const std::atomic<bool>* cancel) {
  return cancel != nullptr && cancel->load(std::memory_order_relaxed);
}

}  // namespace

// Opening and closing on each call puts the text in the file before another writer, such as the
// model's dump sections, appends to the same name. If the file cannot be opened, the text is
// dropped silently.
void AppendToFile(const std::string& file, const std::string& text) {
  std::FILE* out = std::fopen(file.c_str(), "a");
  if (out == nullptr) return;
  std::fputs(text.c_str(), out);
  std::fclose(out);
}

// `format` must take two floating-point values, the ratio first and the LOD second. With a factor
// of 0.434, log-likelihoods of -100 and -105 give 10.00 and 2.17.
void AppendLikelihoodRatio(const std::string& file, const char* format, double full,
                           double restricted, double lodFactor, const CMtMimModelBase& model) {
  // A failed fit returns NaN, so the model's message stands in place of the numbers.
  if (std::isnan(full) || std::isnan(restricted)) {
    AppendToFile(file, "\n" + model.FitMessage() + "\n");
    return;
  }
  const double difference = full - restricted;
  AppendToFile(file, FormatText(format, 2.0 * difference, lodFactor * difference));
}

// Position of pair (i, j) in the order (0,1), (0,2), ..., (m-2,m-1): the pairs of all smaller
// first QTL, then the offset within i's own run. For m = 4, pair (1,2) gives 1 * 6 / 2 + 0 = 3. An
// invalid pair gives the last index, and fewer than two QTL give -1, so callers must check their
// input first.
int MtMimPairIndex(int i, int j, int m) {
  if (m < 2) return -1;
  const int last = m * (m - 1) / 2 - 1;
  if (i < 0 || !(i < j) || j >= m) return last;
  return i * (2 * m - i - 1) / 2 + (j - i - 1);
}

void SetEpistasisFromLists(CMtMimModelBase& model, std::span<const MtMimPairList> pairs) {
  std::vector<std::vector<std::vector<int>>> flags(model.m_popnum);
  for (int p = 0; p < model.m_popnum; ++p) {
    const int m = model.Pop(p).m_qtlnum;
    // Zeros are copied into the model too, so epistatic effects not listed are switched off, as
    // are all those of a population without a list.
    flags[p].assign(model.EpistaticKinds(), std::vector<int>(m * (m - 1) / 2, 0));
    if (p >= static_cast<int>(pairs.size())) continue;
    for (int k = 0; k < pairs[p].count && k < kMtMimMaxPairs; ++k) {
      const int i = std::min(pairs[p].qtl1[k], pairs[p].qtl2[k]);
      const int j = std::max(pairs[p].qtl1[k], pairs[p].qtl2[k]);
      // Without this check an invalid pair would get the last index and switch on the wrong
      // effect.
      if (i < 0 || i == j || j >= m) continue;
      // Only the first epistatic kind can be switched on from a list.
      flags[p][0][MtMimPairIndex(i, j, m)] = 1;
    }
  }
  model.SetEpistasis(flags);
}

// `mainOn` other than 1 leaves the main flags as they are; an `epistasisMode` other than 0 or 1
// takes the pairs from the lists. Flags and positions must be set before Fit, which uses them.
double RunMtMimFit(CMtMimModelBase& model, int mainOn, int epistasisMode, int extraStats,
                   std::span<const MtMimQtlList> qtl, std::span<const MtMimPairList> pairs,
                   const std::string& reportFile) {
  if (mainOn == 1) model.SetAllMainEffects(1);
  if (epistasisMode == 0 || epistasisMode == 1) {
    model.SetAllEpistasis(epistasisMode);
  } else {
    SetEpistasisFromLists(model, pairs);
  }
  for (int p = 0; p < model.m_popnum && p < static_cast<int>(qtl.size()); ++p) {
    model.SetQtlPositions(p, qtl[p].chrom.data(), qtl[p].pos.data());
  }
  model.DumpToFile(13, 0);
  return model.Fit(extraStats, reportFile);
}

double FitWholeMtModel(CMtMimModelBase& model, std::span<const MtMimQtlList> qtl,
                       std::span<const MtMimPairList> pairs) {
  const double logL = RunMtMimFit(model, 1, -1, 1, qtl, pairs, "");
  // The dumps follow the fit because they report its results; section 12 needs the iteration
  // count.
  model.DumpToFile(12, model.m_iterations);
  model.DumpToFile(10, 0);
  model.DumpToFile(11, 0);
  model.DumpToFile(14, 0);
  return logL;
}

double FitFinalMtModel(CMtMimModelBase& model, std::span<const MtMimQtlList> qtl,
                       std::span<const MtMimPairList> pairs, const std::string& file) {
  // The heading goes to `file`, the dump sections to the model's own file, so they appear together
  // only when both names are the same.
  AppendToFile(file, "\n========== Final Model <WHOLE> ==========\n");
  AppendToFile(file, FormatText("\npopulation number is %d\n", static_cast<int>(qtl.size())));
  return FitWholeMtModel(model, qtl, pairs);
}

// Refits the model once per included effect with that effect alone held at 0. `before` may be
// empty, `after` must be callable. Each refit replaces `logLkVal`, so the caller must keep the
// full model's value beforehand. Returns false when cancelled.
bool ForEachEffectHeldAtZero(CMtMimModelBase& model, const std::atomic<bool>* cancel,
                             const std::function<void(int, int, int)>& before,
                             const std::function<void(int, int, int, double)>& after) {
  int longest = 0;
  for (int p = 0; p < model.m_popnum; ++p) longest = std::max(longest, model.Pop(p).included);
  // One buffer sized for the population with the most effects serves all, since SetEffectMask
  // ignores surplus values.
  std::vector<int> mask(longest, 0);
  model.ClearEffectMasks();
  // Every included effect is tested, for every cross kind.
  for (int p = 0; p < model.m_popnum; ++p) {
    for (int t = 0; t < model.Pop(p).m_mtnum; ++t) {
      for (int e = 0; e < model.Pop(p).included; ++e) {
        if (IsCancelled(cancel)) return false;
        if (before) before(p, t, e);
        mask[e] = 1;
        model.SetEffectMask(p, t, mask);
        const double restricted = model.Fit(0, "");
        // Releasing the effect before the next test keeps the restrictions from piling up, and
        // leaves no mask set on return or cancellation.
        mask[e] = 0;
        model.SetEffectMask(p, t, mask);
        after(p, t, e, restricted);
      }
    }
  }
  return true;
}

// `full` must be the log-likelihood of the same model with no effect held at 0. The headings
// number population, trait and effect from 1.
bool TestIncludedEffects(CMtMimModelBase& model, double full, const std::string& file,
                         MtMimProgress* progress, const std::atomic<bool>* cancel) {
  return ForEachEffectHeldAtZero(
      model, cancel,
      [&](int p, int t, int e) {
        if (progress != nullptr) {
          progress->population = p;
          progress->trait = t;
          progress->effect = e;
        }
        AppendToFile(file, FormatText("\n=========== Model <P-%d,T-%d,E-%d> = 0.0 ===========\n",
                                      p + 1, t + 1, e + 1));
      },
      [&](int, int, int, double restricted) {
        AppendLikelihoodRatio(file, "\n********** LR (LOD) = %.2f (%.2f) **********\n", full,
                              restricted, kFitLodFactor, model);
      });
}

// Moves one QTL at a time to its best candidate position while the others stay put, in a single
// pass, so later QTL are searched with earlier ones already moved. The results are in `qtl`; the
// model itself was last fitted at the last candidate tried, so a fit at the best positions needs
// another run.
bool MoveQtlToBestPositions(CMtMimModelBase& model, std::span<MtMimQtlList> qtl,
                            std::span<const MtMimPairList> pairs, const CSourceData& source,
                            double step, const std::string& reportFile, MtMimProgress* progress,
                            const std::atomic<bool>* cancel) {
  for (int p = 0; p < static_cast<int>(qtl.size()) && p < model.m_popnum; ++p) {
    MtMimQtlList& list = qtl[p];
    for (int j = 0; j < list.count && j < model.Pop(p).m_qtlnum; ++j) {
      const std::vector<double> candidates =
          GetQtlScanPositions(j, source, list.count, list.chrom.data(), list.pos.data(), step);
      const double own = list.pos[j];
      double best = kNoFitLikelihood;
      double bestPosition = own;
      for (double x : candidates) {
        if (IsCancelled(cancel)) {
          // Puts back the QTL being searched; those already finished keep their new positions.
          list.pos[j] = own;
          return false;
        }
        list.pos[j] = x;
        if (progress != nullptr) {
          progress->population = p;
          progress->qtl = j;
          progress->chromosome = list.chrom[j];
          progress->position = x;
        }
        const double logL = RunMtMimFit(model, 1, -1, 0, qtl, pairs, "");
        // A failed fit gives NaN, which compares false and cannot win. Ties keep the earlier
        // candidate, and if none succeeds the QTL stays where it was.
        if (logL > best) {
          best = logL;
          bestPosition = x;
        }
      }
      list.pos[j] = bestPosition;
      AppendToFile(reportFile, "\n-------------------------------------------------------\n");
    }
  }
  return true;
}
