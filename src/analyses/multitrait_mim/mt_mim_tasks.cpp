// The multi-trait MIM task driver, the fit every task repeats, and the
// tasks that refit one model: estimation, effect tests, position
// optimisation and the genome-wide equality test.

#include "analyses/multitrait_mim/mt_mim_tasks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analyses/mim/qtl_scan_positions.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"

namespace mt_mim_tasks {

void Append(const MtMimTaskBlock& block, const std::string& text) {
  std::FILE* out = std::fopen(block.settings->resultFile.c_str(), "a");
  if (out == nullptr) return;
  std::fputs(text.c_str(), out);
  std::fclose(out);
}

void AppendLikelihoodRatio(const MtMimTaskBlock& block, const char* format, double full,
                           double restricted, double lodFactor, const CMtMimModelBase& model) {
  if (std::isnan(full) || std::isnan(restricted)) {
    Append(block, "\n" + model.FitMessage() + "\n");
    return;
  }
  const double difference = full - restricted;
  Append(block, FormatText(format, 2.0 * difference, lodFactor * difference));
}

bool Cancelled(const MtMimTaskBlock& block) {
  return block.cancel != nullptr && block.cancel->load(std::memory_order_relaxed);
}

double ScanStep(const MtMimTaskBlock& block) {
  return block.settings->speed > 0.0 ? block.settings->speed : 1.0;
}

std::span<const MtMimQtlList> QtlLists(const MtMimTaskBlock& block) {
  return std::span<const MtMimQtlList>(block.settings->qtl.data(), block.settings->popCount);
}

std::span<const MtMimPairList> PairLists(const MtMimTaskBlock& block) {
  return std::span<const MtMimPairList>(block.settings->pairs.data(), block.settings->popCount);
}

}  // namespace mt_mim_tasks

using namespace mt_mim_tasks;

namespace {

constexpr double kLodFactor = 0.434;
constexpr double kNoLikelihood = -1e38;

}  // namespace

MtMimSettings InitialMtMimSettings(const CSourceData& source) {
  MtMimSettings settings;
  const double first = source.m_chromosomeCount > 0 && source.m_markerCounts[0] > 0
                           ? source.m_markers[0][0].m_position
                           : 0.0;
  for (MtMimQtlList& list : settings.qtl) {
    list.chrom.fill(-1);
    list.pos.fill(first + 5.25);
  }
  for (MtMimPairList& list : settings.pairs) {
    list.qtl1.fill(-1);
    list.qtl2.fill(-1);
  }
  return settings;
}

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
    flags[p].assign(model.EpistaticKinds(), std::vector<int>(m * (m - 1) / 2, 0));
    if (p >= static_cast<int>(pairs.size())) continue;
    for (int k = 0; k < pairs[p].count && k < kMtMimMaxPairs; ++k) {
      const int i = std::min(pairs[p].qtl1[k], pairs[p].qtl2[k]);
      const int j = std::max(pairs[p].qtl1[k], pairs[p].qtl2[k]);
      if (i < 0 || i == j || j >= m) continue;
      flags[p][0][MtMimPairIndex(i, j, m)] = 1;
    }
  }
  model.SetEpistasis(flags);
}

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

double MtMimTaskEstimate(const MtMimTaskBlock& block, CMtMimModelBase& model,
                         std::span<const MtMimQtlList> qtl, std::span<const MtMimPairList> pairs) {
  Append(block, "\n========== Final Model <WHOLE> ==========\n");
  Append(block, FormatText("\npopulation number is %d\n", block.settings->popCount));
  const double logL = RunMtMimFit(model, 1, -1, 1, qtl, pairs, "");
  model.DumpToFile(12, model.m_iterations);
  model.DumpToFile(10, 0);
  model.DumpToFile(11, 0);
  model.DumpToFile(14, 0);
  return logL;
}

MtMimTaskStatus MtMimTaskEffectTests(MtMimTaskBlock& block) {
  CMtMimSparseModel& model = *block.model;
  const double full = MtMimTaskEstimate(block, model, QtlLists(block), PairLists(block));
  int longest = 0;
  for (int p = 0; p < model.m_popnum; ++p) longest = std::max(longest, model.Pop(p).included);
  std::vector<int> mask(longest, 0);
  model.ClearEffectMasks();
  // Every included effect is tested, for every cross kind.
  for (int p = 0; p < model.m_popnum; ++p) {
    for (int t = 0; t < model.Pop(p).m_mtnum; ++t) {
      for (int e = 0; e < model.Pop(p).included; ++e) {
        if (Cancelled(block)) return MtMimTaskStatus::kCancelled;
        block.progress.population = p;
        block.progress.trait = t;
        block.progress.effect = e;
        mask[e] = 1;
        model.SetEffectMask(p, t, mask);
        Append(block, FormatText("\n=========== Model <P-%d,T-%d,E-%d> = 0.0 ===========\n", p + 1,
                                 t + 1, e + 1));
        const double restricted = model.Fit(0, "");
        mask[e] = 0;
        model.SetEffectMask(p, t, mask);
        AppendLikelihoodRatio(block, "\n********** LR (LOD) = %.2f (%.2f) **********\n", full,
                              restricted, kLodFactor, model);
      }
    }
  }
  return MtMimTaskStatus::kDone;
}

MtMimTaskStatus MtMimTaskOptimizePositions(MtMimTaskBlock& block) {
  MtMimSettings& settings = *block.settings;
  CMtMimSparseModel& model = *block.model;
  for (int p = 0; p < settings.popCount && p < model.m_popnum; ++p) {
    MtMimQtlList& list = settings.qtl[p];
    for (int j = 0; j < list.count && j < model.Pop(p).m_qtlnum; ++j) {
      const std::vector<double> candidates = GetQtlScanPositions(
          j, *block.source, list.count, list.chrom.data(), list.pos.data(), ScanStep(block));
      // Without a candidate the QTL keeps its own position.
      const double own = list.pos[j];
      double best = kNoLikelihood;
      double bestPosition = own;
      for (double x : candidates) {
        if (Cancelled(block)) {
          list.pos[j] = own;
          return MtMimTaskStatus::kCancelled;
        }
        list.pos[j] = x;
        block.progress.population = p;
        block.progress.qtl = j;
        block.progress.chromosome = list.chrom[j];
        block.progress.position = x;
        const double logL = RunMtMimFit(model, 1, -1, 0, QtlLists(block), PairLists(block), "");
        if (logL > best) {
          best = logL;
          bestPosition = x;
        }
      }
      list.pos[j] = bestPosition;
      Append(block, "\n-------------------------------------------------------\n");
    }
  }
  block.logLikelihood = MtMimTaskEstimate(block, model, QtlLists(block), PairLists(block));
  return MtMimTaskStatus::kDone;
}

void MtMimTaskGenomeTest(MtMimTaskBlock& block) {
  MtMimSettings& settings = *block.settings;
  CMtMimSparseModel& model = *block.model;
  Append(block, "\n========== Whole Model ==========\n");
  const double whole = RunMtMimFit(model, 1, -1, 0, QtlLists(block), PairLists(block), "");
  model.DumpToFile(10, 0);
  model.DumpToFile(11, 0);
  Append(block, "\n========== Test Model ==========\n");
  std::vector<std::vector<MtMimEffectRef>> groups;
  for (int i = 0; i < settings.genomeTestCount && i < kMtMimMaxGenomeTests; ++i) {
    const MtMimGenomeTest& test = settings.genomeTests[i];
    groups.push_back({{test.population1, test.trait1, test.effect1},
                      {test.population2, test.trait2, test.effect2}});
    Append(
        block,
        FormatText("\nSet Eff-%d of pop-%d and Trait-%d equal to Eff-%d of pop-%d and Trait-%d\n",
                   test.effect1 + 1, test.population1 + 1, test.trait1 + 1, test.effect2 + 1,
                   test.population2 + 1, test.trait2 + 1));
    block.progress.population = test.population1;
    block.progress.trait = test.trait1;
    block.progress.effect = test.effect1;
  }
  model.SetEqualityConstraints(groups);
  const double test = RunMtMimFit(model, 1, -1, 0, QtlLists(block), PairLists(block), "");
  model.DumpToFile(10, 0);
  model.DumpToFile(11, 0);
  AppendLikelihoodRatio(block, "\n\n========== LR (LOD) = %.2f (%.2f) ==========\n\n", whole, test,
                        kLodFactor, model);
  model.SetEqualityConstraints({});
}

MtMimTaskStatus RunMtMimTask(MtMimTaskBlock& block) {
  if (block.running.exchange(true)) return MtMimTaskStatus::kBusy;
  MtMimTaskStatus status = MtMimTaskStatus::kDone;
  switch (block.task) {
    case 0:
      block.logLikelihood =
          MtMimTaskEstimate(block, *block.model, QtlLists(block), PairLists(block));
      break;
    case 1:
      status = MtMimTaskEffectTests(block);
      break;
    case 2:
      status = MtMimTaskOptimizePositions(block);
      break;
    case 3:
      status = MtMimTaskSearchQtl(block);
      break;
    case 4:
      status = MtMimTaskSearchEpistasis(block);
      break;
    case 5:
      block.graphFlag = 0;
      if (block.askCreateGraph && block.askCreateGraph()) {
        status = MtMimTaskGraph(block);
        block.graphFlag = status == MtMimTaskStatus::kDone ? 1 : 0;
      }
      if (status == MtMimTaskStatus::kDone) MtMimTaskSummary(block);
      break;
    case 6:
      status = MtMimTaskPleiotropy(block);
      break;
    case 7:
      MtMimTaskGenomeTest(block);
      break;
    case 8:
      status = MtMimTaskTraitPairs(block);
      break;
    default:
      status = MtMimTaskStatus::kUnknownTask;
      break;
  }
  block.running = false;
  return status;
}

std::string MtMimTaskEndMessage(int task, int graphFlag) {
  static const char* const kMessages[kMtMimTaskCount] = {
      "End of Multi-Trait MIM Parameter Estimation!",
      "End of Multi-Trait MIM QTL Effect Test!",
      "End of Multi-Trait MIM QTL Position Optimization!",
      "End of Multi-Trait MIM Main QTL Search!",
      "End of Multi-Trait MIM Epistasis Search!",
      "",
      "End of Multi-Trait MIM QTL Pleiotropy vs Close Linkage Test!",
      "End of Multi-Trait MIM Gemone Wide QTL Test!",
      "End of Trait Pariwise co-relation Values Calculation!",
  };
  if (task == 5) {
    return graphFlag == 1 ? "End of Text and Graph QTL Mapping Result File Creation!"
                          : "End of Text QTL Mapping Result File Creation!";
  }
  return task >= 0 && task < kMtMimTaskCount ? kMessages[task] : "";
}
