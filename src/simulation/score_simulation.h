#pragma once
// The score-test simulation tool's work: single-trait MIM fits of the
// two-genotype model on every replicate of a simulated replicate file, or
// once on the loaded data set. Start runs one pass per replicate: the
// likelihood-ratio profile of a second QTL on the second chromosome against
// a first QTL at 15 cM of the first chromosome ("LRs.txt", 110 values for
// positions 0.01, 1.01, ..., 109.01 cM), or, with a control file, the
// control file's QTL listed in the order last, first, second, ...; Summary
// refits seven given models per replicate and tabulates their R^2 in
// "Model-R2.csv". Both write into the current directory.
//
// The tool works on its own copy of the data set it is given, into which
// the replicates are read: the caller's data set stays as it is. The
// replicates must have the copy's map and individuals.

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "analyses/mim/mim_data.h"

class CSourceData;

// The files an operation reads and writes.
struct ScoreSimulationFiles {
  bool internal = true;      // the loaded data set instead of a replicate file
  std::string replicates;    // the replicate file
  std::string control;       // Start: the QTL to list (a count, then chromosome and position)
  std::string modelList;     // Summary: the models to refit per replicate
  std::string result = "ScoreWVals.txt";
};

inline constexpr const char* kLrProfileFile = "LRs.txt";
inline constexpr const char* kModelR2File = "Model-R2.csv";
// Replicates from this number on are not analysed.
inline constexpr int kScoreSimulationLastReplicate = 1000;

// The side file of a result file: its name without the last four characters
// followed by "-gsrlt.txt".
std::string ScoreSideFileName(const std::string& result);

class ScoreSimulation {
 public:
  // Called with each replicate's number before its analysis.
  using Progress = std::function<void(int replicate)>;

  explicit ScoreSimulation(const CSourceData& current);
  ~ScoreSimulation();
  ScoreSimulation(const ScoreSimulation&) = delete;
  ScoreSimulation& operator=(const ScoreSimulation&) = delete;

  // The passes of Start: on the copy of the loaded data set, or on each
  // replicate r from 1 to 1000 of the replicate file's "#TotalRep" range
  // (first to last), the file's block of place r - first + 1, between
  // "=== Replication r ===" lines and a closing "=== End ===" in the result
  // file and its side file. Returns the message to show ("Simulation
  // operation has finished", or why it ended early); the empty text when
  // the range goes on beyond replicate 1000 and after a cancel (read
  // between replicates and between fits).
  std::string Start(const ScoreSimulationFiles& files, const Progress& progress,
                    const std::atomic<bool>* cancel);

  // Summary: for each replicate i of the model list's count D (i = 1 .. D,
  // the replicate file's i-th block), a row of "Model-R2.csv" with i and,
  // for each of its seven models, the fit's R^2 ("%.3f") and QTL count. Returns "Finished  ", why
  // it ended early (a file that ends before replicate D is said with the
  // replicates it holds and that D counts them from 1), or the empty text
  // when no model list is named or after a cancel.
  std::string Summary(const ScoreSimulationFiles& files, const Progress& progress,
                      const std::atomic<bool>* cancel);

  // The copy the replicates are read into.
  const CSourceData& Data() const { return *data_; }

 private:
  std::unique_ptr<CSourceData> data_;
  CMimData record_;
};
