#pragma once
// The nine multi-trait MIM tasks. Each fits the run's sparse model (and the
// further models some tasks build) many times and appends its findings to
// the run's result file (opened for appending around each write).
//
//   0 "1. Model parameter estimation"                      MtMimTaskEstimate
//   1 "2. Test all QTL effects"                            MtMimTaskEffectTests
//   2 "3. Optimize QTL positions"                          MtMimTaskOptimizePositions
//   3 "4. Search main QTL(s)"                              MtMimTaskSearchQtl
//   4 "5. Search epistasis interaction(s)"                 MtMimTaskSearchEpistasis
//   5 "6. Graphic and summary result"                      MtMimTaskGraph, MtMimTaskSummary
//   6 "7. Test Pleiotropy in current population"           MtMimTaskPleiotropy
//   7 "8. Genome wide test of QTL effects"                 MtMimTaskGenomeTest
//   8 "9. Trait pairwise co-relation in current population" MtMimTaskTraitPairs
//
// RunMtMimTask runs one task as a plain call on the caller's thread; the
// workbench runs it on its worker helper. The task block holds the state of
// one run: a second call on a block whose task still runs is refused. A task
// tests the block's cancel flag between its fits; a cancelled task stops
// there, leaves the QTL it was moving where it was, and reports kCancelled.
// A task whose result fit fails, or that cannot write its graph or summary
// file, runs to its end and reports kFailed with the reason in `failure`.
// The trait-pair task skips the lines of its file that name no trait of the
// data set, naming each in the result file and in `notes`; it reports
// kFailed when the file leaves no pair to fit, and before it reads the file
// on a data set of fewer than two traits.
// After a task that was not cancelled, the result file names, per
// population, the individuals that the fits left out because a selected
// trait is missing (nothing when there are none).
// The progress fields are atomics that a timer may read during the run.

#include <atomic>
#include <functional>
#include <istream>
#include <span>
#include <string>

#include "analyses/multitrait_mim/mt_mim_model_fits.h"
#include "analyses/multitrait_mim/mt_mim_settings.h"
#include "analyses/multitrait_mim/mt_mim_sparse_model.h"

class CSourceData;

inline constexpr int kMtMimTaskCount = 9;

enum class MtMimTaskStatus { kDone, kFailed, kCancelled, kBusy, kUnknownTask };

// The block that the caller fills before a run and reads after it.
struct MtMimTaskBlock {
  int task = 0;
  CMtMimSparseModel* model = nullptr;  // the run's model, built on `data`
  MtMimSettings* settings = nullptr;   // read and changed by the tasks
  const CSourceData* source = nullptr;
  const CMtMimData* data = nullptr;
  // The run's log-likelihood (task 6: the likelihood ratio), 0.0 at the start.
  double logLikelihood = 0.0;
  int graphFlag = 0;  // task 5: 1 when the graph file was written
  // Why the task failed (its first failed result fit, a file it could not
  // write); empty when it did not.
  std::string failure;
  // What the task read past, said after its end message or its failure
  // (task 8: the trait-pair lines it skipped); empty when nothing.
  std::string notes;
  // Task 5's question "Do you want to create graph result file? " (true:
  // yes); without it no graph is made.
  std::function<bool()> askCreateGraph;
  std::istream* traitPairs = nullptr;  // task 8's trait-pair file, open for reading
  const std::atomic<bool>* cancel = nullptr;
  MtMimProgress progress;
  std::atomic<bool> running{false};
};

// Runs block.task to its end (or its cancel). kBusy when the block's task
// still runs; kUnknownTask for a task number outside 0..8; kFailed, with
// nothing written, for Design III data, whose effects the models cannot
// code.
MtMimTaskStatus RunMtMimTask(MtMimTaskBlock& block);

// The message that ends a task (task 5 by its graph flag).
std::string MtMimTaskEndMessage(int task, int graphFlag);

// The tasks, on the block's model and settings.
// Task 0 on a model and the QTL and pair lists it is fitted with.
double MtMimTaskEstimate(const MtMimTaskBlock& block, CMtMimModelBase& model,
                         std::span<const MtMimQtlList> qtl, std::span<const MtMimPairList> pairs);
MtMimTaskStatus MtMimTaskEffectTests(MtMimTaskBlock& block);
MtMimTaskStatus MtMimTaskOptimizePositions(MtMimTaskBlock& block);
MtMimTaskStatus MtMimTaskSearchQtl(MtMimTaskBlock& block);
MtMimTaskStatus MtMimTaskSearchEpistasis(MtMimTaskBlock& block);
MtMimTaskStatus MtMimTaskGraph(MtMimTaskBlock& block);
void MtMimTaskSummary(MtMimTaskBlock& block);
MtMimTaskStatus MtMimTaskPleiotropy(MtMimTaskBlock& block);
void MtMimTaskGenomeTest(MtMimTaskBlock& block);
MtMimTaskStatus MtMimTaskTraitPairs(MtMimTaskBlock& block);

// Shared by the task files.
namespace mt_mim_tasks {
// Appends text to the run's result file.
void Append(const MtMimTaskBlock& block, const std::string& text);
bool Cancelled(const MtMimTaskBlock& block);
// The scan step: Speed, or 1 cM when it is not positive.
double ScanStep(const MtMimTaskBlock& block);
std::span<const MtMimQtlList> QtlLists(const MtMimTaskBlock& block);
std::span<const MtMimPairList> PairLists(const MtMimTaskBlock& block);
// Records the model's failure as the task's when the fit gave NaN and no
// earlier failure was recorded.
void NoteFit(MtMimTaskBlock& block, double logLikelihood, const CMtMimModelBase& model);
}  // namespace mt_mim_tasks
