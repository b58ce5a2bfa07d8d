#pragma once
// The job record of the MIM window: what the window sets before it starts a
// job on the MIM worker (mim_worker.h), and what the worker hands back. The
// window writes the record only while no job runs and reads the worker's
// fields after the job has ended; during a job the worker writes the
// progress fields, which the window's timer reads as they are, and the
// progress label, which both sides copy only under its lock.
//
// A one-population job, as the window prepares it:
//   - the engine's map and cross files "tmp.00m" and "tmp.00c" written for
//     the data set, and for jobs on an existing model the model text
//     "mimrlt.eqt" (WriteMimModelFile);
//   - mimJobCode and mimCommandLine (BuildMimCommandLine,
//     mim_command_line.h); for the summary (job 7) the three
//     mimSummaryCommands instead;
//   - mimSourceData, mimTraitIndex and mimEffectsDominance always; for the
//     effect tests (jobs 2 and 7) the mimEffects... fields; for the refine
//     jobs mimCriterion and mimOptimizeInProcess, and whatever the in-process
//     searches read (mim_worker.h).
// After the job: "NewModel.txt" holds the model of jobs 1, 3, 41, 51, 52, 61
// and 62 (ReadNewModelFile), mimResultWords the best find of jobs 51 and 52
// (mim_result_words.h), "qtltestall.txt" the effect tests of jobs 2 and 7,
// "mimrltM.txt" and "mimgraphrlt.txt" the summary and graph of job 7.

#include <array>
#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "analyses/mim/mim_model_rows.h"
#include "analyses/mim/mim_parameters.h"

class CSourceData;

// The job codes of the one-population path.
enum MimJobCode : int {
  kMimEstimate = 1,
  kMimEffects = 2,
  kMimNewModel = 3,
  kMimScoreSearch = 333,
  kMimOptimize = 41,
  kMimAddQtl = 51,
  kMimAddEpistasis = 52,
  kMimTestQtl = 61,
  kMimTestEpistasis = 62,
  kMimSummary = 7,
};

// The label of the effect being tested, replaced by the worker and copied
// by the window's timer, each under the lock.
class MimProgressLabel {
 public:
  void Set(const std::string& text) {
    std::lock_guard lock(mutex_);
    text_ = text;
  }
  std::string Get() const {
    std::lock_guard lock(mutex_);
    return text_;
  }

 private:
  mutable std::mutex mutex_;
  std::string text_;
};

struct MimJobRecord {
  // --- Set by the window ---
  int mimJobCode = 0;
  std::string mimCommandLine;                   // jobs 1, 2, 3, 41 to 62
  std::array<std::string, 3> mimSummaryCommands;  // job 7: effects, estimate, graph
  const CSourceData* mimSourceData = nullptr;
  int mimTraitIndex = 0;       // the trait record, 0-based
  int mimEffectsDominance = 0;  // 1 on F2-type data (three genotype classes)
  // Jobs 2 and 7: the window's current model as the effect tests see it:
  // its QTL count and its pairs (0-based QTL of each).
  int mimEffectsQtlCount = 0;
  std::vector<MimQtlPair> mimEffectsPairs;
  // Refine jobs: the criterion code of the Refine dialog (7 and up are the
  // score criteria, run in process) and whether job 41 runs in process.
  double mimCriterion = 1.0;
  int mimOptimizeInProcess = 0;
  // The searches of New Model and Refine Model: walk step (cM), the
  // significance level of the score criteria, the distance (cM) around a
  // model QTL where no new QTL is placed, job 52's kind of epistasis search
  // (0 between model QTL, 1 a new QTL with epistasis, 2 a new epistatic QTL
  // pair) and job 61's choice of only QTL without pairs (non-zero).
  double mimWalkSpeed = 1.0;
  double mimSignificance = 0.05;
  double mimExclusionWindow = 10.0;
  int mimEpistasisSearchKind = 0;
  int mimBackwardMode = 0;
  // Job 333's table: the source file's folder (with its separator) and name.
  std::string mimScoreFolder;
  std::string mimScoreCsvName = "mg_outfstr.csv";
  // Threads of the in-process searches' candidates; 0: the machine's.
  int mimSearchThreads = 0;
  // Set by the window's Cancel; the in-process searches end at their next
  // candidate.
  std::atomic<bool> mimCancel{false};

  // --- Written by the worker ---
  std::string mimResultWords;  // jobs 51 and 52, the library's words
  MimProgressLabel mimProgressLabel;
  std::atomic<int> mimSummaryStep{0};   // job 7: 0 effect tests, 1 estimate, 2 graph
  std::atomic<int> mimDoneInProcess{0};  // 1 after a refine job ran in process, 0 in the library
  int mimEffectNumber = 0;  // running number of the effect tables' lines
  // The model of "mimrlt.eqt" as the effect tests read it; for the refine
  // jobs the window's current model, which the in-process searches change.
  std::vector<CMimQtlRow> mimWorkQtlRows;
  std::vector<CMimEpistasisRow> mimWorkPairs;
};

// What Refine Model's dialog chose for a one-population refine job.
struct MimRefineChoice {
  int job = kMimOptimize;  // 41, 51, 52, 61 or 62
  int criterion = 1;       // the criterion list's index + 1
  double walkSpeed = 2.0;  // cM
  double x = 10.0;         // the X value (BIC-X factor; level in percent for code 10)
  double exclusionWindow = 10.0;
  int optimizeInProcess = 0;    // "Test both main and epistatic effects"
  int epistasisSearchKind = 0;  // 0, 1 or 2 (job 52)
  int backwardMode = 0;         // "Only QTLs without interaction" (job 61)
  // On Design III data: "Produce grahp result" (job 41) and the permutation
  // thresholds at 1, 5, 10, 20 and 30 % of "D3ThresholdVals.txt".
  int produceGraph = 1;
  std::array<double, 5> d3Thresholds{};
};

// How a job ended, for the window's completion handler.
struct MimJobOutcome {
  enum class Ending { kDone, kCancelled, kFailed };
  Ending ending = Ending::kDone;
  // Why it failed; for a job that was done, a notice for the user (a report
  // file that could not be created), or empty.
  std::string message;

  bool Done() const { return ending == Ending::kDone; }

  static MimJobOutcome Failed(std::string why) { return {Ending::kFailed, std::move(why)}; }
  static MimJobOutcome Cancelled() { return {Ending::kCancelled, ""}; }
};
