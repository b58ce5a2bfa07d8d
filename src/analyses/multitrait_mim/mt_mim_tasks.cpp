// The multi-trait MIM task driver, the fit every task repeats, and the
// tasks that refit one model: estimation, effect tests, position
// optimisation and the genome-wide equality test.

#include "analyses/multitrait_mim/mt_mim_tasks.h"

#include <algorithm>
#include <cmath>

#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/user_error.h"

namespace mt_mim_tasks {

// Runs one task on a block the caller owns: RunMtMimTask claims the block, clears the old failure
// and notes, dispatches by task number and settles the final status. The tasks here fit the model
// with the QTL and pair lists in the settings, hand the likelihood to NoteFit and append their
// text to the result file. A fit that gives NaN does not stop a task; its reason waits in the
// block until the dispatcher turns kDone into kFailed.
void Append(const MtMimTaskBlock& block, const std::string& text) {
  AppendToFile(block.settings->resultFile, text);
}

// A null flag means the run cannot be cancelled. Relaxed order is enough because the flag
// publishes no other data.
bool Cancelled(const MtMimTaskBlock& block) {
  return block.cancel != nullptr && block.cancel->load(std::memory_order_relaxed);
}

// The comparison is false for NaN too, so the step is positive whatever Speed holds.
double ScanStep(const MtMimTaskBlock& block) {
  return block.settings->speed > 0.0 ? block.settings->speed : 1.0;
}

// A view of the first popCount lists, not a copy: QTL moved in the settings show up in the next
// fit.
std::span<const MtMimQtlList> QtlLists(const MtMimTaskBlock& block) {
  return std::span<const MtMimQtlList>(block.settings->qtl.data(), block.settings->popCount);
}

std::span<const MtMimPairList> PairLists(const MtMimTaskBlock& block) {
  return std::span<const MtMimPairList>(block.settings->pairs.data(), block.settings->popCount);
}

void NoteFit(MtMimTaskBlock& block, double logLikelihood, const CMtMimModelBase& model) {
  if (std::isnan(logLikelihood) && block.failure.empty()) block.failure = model.FitMessage();
}

}  // namespace mt_mim_tasks

using namespace mt_mim_tasks;

namespace {

// log10(e) to three decimals: a natural-log difference of 10 becomes a LOD of 4.34.
constexpr double kLodFactor = 0.434;

void AppendLeftOutIndividuals(const MtMimTaskBlock& block) {
  if (const std::string note = block.model->LeftOutNote(); !note.empty()) Append(block, note);
}

}  // namespace

MtMimSettings InitialMtMimSettings(const CSourceData& source) {
  MtMimSettings settings;
  // The counts are tested first, so a data set without chromosomes or markers never has its first
  // marker read.
  const double first = source.m_chromosomeCount > 0 && source.m_markerCounts[0] > 0
                           ? source.m_markers[0][0].m_position
                           : 0.0;
  // Every slot is filled, not only those in use, so raising a count later exposes valid trait
  // indexes 0, 1, 2 and so on. With the first marker at 2.0, each QTL position starts at 7.25, on
  // chromosome -1 until one is chosen.
  for (int p = 0; p < kMtMimMaxPopulations; ++p) {
    settings.popIndex[p] = p;
    MtMimTraitList& traits = settings.traits[p];
    traits.count = 1;
    for (int t = 0; t < kMtMimMaxTraits; ++t) traits.index[t] = t;
    MtMimQtlList& list = settings.qtl[p];
    list.count = 1;
    list.chrom.fill(-1);
    list.pos.fill(first + 5.25);
  }
  for (MtMimPairList& list : settings.pairs) {
    list.qtl1.fill(-1);
    list.qtl2.fill(-1);
  }
  return settings;
}

double MtMimTaskEstimate(const MtMimTaskBlock& block, CMtMimModelBase& model,
                         std::span<const MtMimQtlList> qtl, std::span<const MtMimPairList> pairs) {
  return FitFinalMtModel(model, qtl, pairs, block.settings->resultFile);
}

MtMimTaskStatus MtMimTaskEffectTests(MtMimTaskBlock& block) {
  CMtMimSparseModel& model = *block.model;
  const double full = MtMimTaskEstimate(block, model, QtlLists(block), PairLists(block));
  NoteFit(block, full, model);
  return TestIncludedEffects(model, full, block.settings->resultFile, &block.progress, block.cancel)
             ? MtMimTaskStatus::kDone
             : MtMimTaskStatus::kCancelled;
}

MtMimTaskStatus MtMimTaskOptimizePositions(MtMimTaskBlock& block) {
  MtMimSettings& settings = *block.settings;
  // A writable view, so the moved positions land in the settings themselves and the closing fit
  // reads them through QtlLists.
  const std::span<MtMimQtlList> qtl(settings.qtl.data(), settings.popCount);
  if (!MoveQtlToBestPositions(*block.model, qtl, PairLists(block), *block.source, ScanStep(block),
                              settings.resultFile, &block.progress, block.cancel)) {
    // Leaves before the closing fit, so logLikelihood keeps the value it had before the task.
    return MtMimTaskStatus::kCancelled;
  }
  block.logLikelihood = MtMimTaskEstimate(block, *block.model, QtlLists(block), PairLists(block));
  NoteFit(block, block.logLikelihood, *block.model);
  return MtMimTaskStatus::kDone;
}

void MtMimTaskGenomeTest(MtMimTaskBlock& block) {
  MtMimSettings& settings = *block.settings;
  CMtMimSparseModel& model = *block.model;
  Append(block, "\n========== Whole Model ==========\n");
  // The unconstrained fit must come before the constraints are set, since both fits use the same
  // model object.
  const double whole = RunMtMimFit(model, 1, -1, 0, QtlLists(block), PairLists(block), "");
  NoteFit(block, whole, model);
  model.DumpToFile(10, 0);
  model.DumpToFile(11, 0);
  std::vector<std::vector<MtMimEffectRef>> groups;
  std::string tests;
  for (int i = 0; i < settings.genomeTestCount && i < kMtMimMaxGenomeTests; ++i) {
    const MtMimGenomeTest& test = settings.genomeTests[i];
    // Each group holds two effects to be made equal. Indexes count from 0 but print from 1:
    // population 0, trait 1, effect 2 reads "Eff-3 of pop-1 and Trait-2".
    groups.push_back({{test.population1, test.trait1, test.effect1},
                      {test.population2, test.trait2, test.effect2}});
    tests += FormatText(
        "\nSet Eff-%d of pop-%d and Trait-%d equal to Eff-%d of pop-%d and Trait-%d\n",
        test.effect1 + 1, test.population1 + 1, test.trait1 + 1, test.effect2 + 1,
        test.population2 + 1, test.trait2 + 1);
    block.progress.population = test.population1;
    block.progress.trait = test.trait1;
    block.progress.effect = test.effect1;
  }
  // Effects the model does not have end the task here: no test is reported
  // that the fit could not apply.
  model.SetEqualityConstraints(groups);
  Append(block, "\n========== Test Model ==========\n" + tests);
  const double test = RunMtMimFit(model, 1, -1, 0, QtlLists(block), PairLists(block), "");
  NoteFit(block, test, model);
  model.DumpToFile(10, 0);
  model.DumpToFile(11, 0);
  AppendLikelihoodRatio(settings.resultFile, "\n\n========== LR (LOD) = %.2f (%.2f) ==========\n\n",
                        whole, test, kLodFactor, model);
  // The model outlives this task, so the constraints are lifted or its later fits would still be
  // bound by them.
  model.SetEqualityConstraints({});
}

namespace {

MtMimTaskStatus RunTask(MtMimTaskBlock& block) {
  switch (block.task) {
    case 0:
      block.logLikelihood =
          MtMimTaskEstimate(block, *block.model, QtlLists(block), PairLists(block));
      NoteFit(block, block.logLikelihood, *block.model);
      return MtMimTaskStatus::kDone;
    case 1:
      return MtMimTaskEffectTests(block);
    case 2:
      return MtMimTaskOptimizePositions(block);
    case 3:
      return MtMimTaskSearchQtl(block);
    case 4:
      return MtMimTaskSearchEpistasis(block);
    case 5: {
      // Reset first, so a declined or cancelled graph does not keep the flag of an earlier run.
      block.graphFlag = 0;
      MtMimTaskStatus status = MtMimTaskStatus::kDone;
      if (block.askCreateGraph && block.askCreateGraph()) {
        status = MtMimTaskGraph(block);
        block.graphFlag = status == MtMimTaskStatus::kDone && block.failure.empty() ? 1 : 0;
      }
      // The summary is written even when no graph was wanted or its file failed; only a status
      // other than kDone skips it.
      if (status == MtMimTaskStatus::kDone) MtMimTaskSummary(block);
      return status;
    }
    case 6:
      return MtMimTaskPleiotropy(block);
    case 7:
      MtMimTaskGenomeTest(block);
      return MtMimTaskStatus::kDone;
    case 8:
      return MtMimTaskTraitPairs(block);
    default:
      return MtMimTaskStatus::kUnknownTask;
  }
}

}  // namespace

MtMimTaskStatus RunMtMimTask(MtMimTaskBlock& block) {
  // Exchange tests and sets in one step, so two callers cannot both enter; the refused one leaves
  // the running task's fields untouched.
  if (block.running.exchange(true)) return MtMimTaskStatus::kBusy;
  block.failure.clear();
  block.notes.clear();
  if (block.model->m_croflag == 3) {
    block.failure = kMtMimDesignIIIRefused;
    block.running = false;
    return MtMimTaskStatus::kFailed;
  }
  // Stays kFailed when RunTask throws, because the assignment below is then never reached.
  MtMimTaskStatus status = MtMimTaskStatus::kFailed;
  try {
    status = RunTask(block);
  } catch (const UserError& refused) {
    // An input the task cannot use ends it with the reason.
    block.failure = refused.what();
  }
  if (status == MtMimTaskStatus::kDone) {
    // Task 8 names its left-out individuals line by line.
    if (block.task != 8) AppendLeftOutIndividuals(block);
    // Only kDone is downgraded: a cancelled task stays kCancelled even if a fit had failed before.
    if (!block.failure.empty()) status = MtMimTaskStatus::kFailed;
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
  // Task 5 is answered here, which is why its table entry is empty; numbers outside the table give
  // an empty message.
  if (task == 5) {
    return graphFlag == 1 ? "End of Text and Graph QTL Mapping Result File Creation!"
                          : "End of Text QTL Mapping Result File Creation!";
  }
  return task >= 0 && task < kMtMimTaskCount ? kMessages[task] : "";
}
