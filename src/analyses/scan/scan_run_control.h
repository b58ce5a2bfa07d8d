#pragma once
// What the workers of the working windows share: their link to the window
// that started them, the error that ends a run early, the commands file
// "cmd.txt", and the conversion of the data set for the engine.
//
// A worker runs on its own thread while its window waits for it. It reads
// the window's stop request between traits (the engine module that runs
// finishes its trait), reports the trait it starts for the window's progress
// display, and asks the window for the control markers after each Stepscan
// run when the user wants to choose them. Whatever stops it early (a file it
// cannot create, an engine module that is refused or ends with an error) is
// a ScanRunError whose text the window shows when the run has ended.

#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "analyses/scan/engine_drivers.h"
#include "dataset/source_data.h"
#include "foundation/user_error.h"

struct ScanRunControl {
  // True when the window asks the run to stop before its next trait (the
  // composite interval mapping window's permutation test: before its next
  // replicate).
  std::function<bool()> stop_requested = [] { return false; };
  // The run starts the trait of this 1-based number.
  std::function<void(int trait)> trait_started = [](int) {};
  // A short word for the window's progress display: what the run does now.
  std::function<void(const std::string& status)> status_changed = [](const std::string&) {};
  // Set when the user chooses the control markers: called after each
  // Stepscan run, on the worker, which waits for it.
  std::function<void()> edit_cofactors;
};

// A run that cannot go on, with the message the window shows.
class ScanRunError : public UserError {
 public:
  using UserError::UserError;
};

// The file of the run's command lines.
inline constexpr const char* kCommandsFile = "cmd.txt";

// The commands file, created empty; throws ScanRunError ("Veltrixpad cannot
// create the file <cmd.txt>. ") when it cannot be created.
std::ofstream CreateCommandsFile();
// Writes one command as a line and flushes it, so that the file shows what
// runs.
void LogCommand(std::ofstream& commands, const std::string& command);

// Why a module's run failed, for the user; empty when it ran to its end.
std::string EngineRunFailure(const std::string& module, const EngineRun& run);
// Throws ScanRunError with EngineRunFailure when the run did not end normally.
void CheckEngineRun(const std::string& module, const EngineRun& run);

// Converts the data set for the engine as every analysis starts, map first:
// "temp.00m" through Linkgen into "tmp.00m", "temp.00c" through Popugen into
// "tmp.00c" (the raw trait values, or the working values that a permutation
// test permutes), whose scores in a class that the cross cannot produce
// then read as missing (unproduced_scores.h); the four files are deleted
// first, so that a file that cannot be written leaves no stale input.
// Throws ScanRunError when a module fails or Linkgen makes no map.
void ConvertDataSetForEngine(const EngineDrivers& drivers, const CSourceData& data,
                             TraitValues trait_values = TraitValues::kRaw);
// The data set of a permutation test's replicate: the working values of
// every trait become its raw values permuted among the individuals (one
// permutation for all traits, or one per trait when per_trait is 1), and the
// data set is converted with them as above.
void ConvertPermutedDataSet(const EngineDrivers& drivers, CSourceData& data, int per_trait);
// Its two steps: the map ("temp.00m", "tmp.00m") and the cross part
// ("temp.00c", "tmp.00c"), each file deleted first. The cross part holds the
// scores that the cross cannot produce as missing, or as scored for the
// basic statistics, which count them.
enum class UnproducedScores { kMissing, kAsScored };
void ConvertMapForRun(const EngineDrivers& drivers, const CSourceData& data,
                      TraitValues trait_values = TraitValues::kRaw);
void ConvertCrossForRun(const EngineDrivers& drivers, const CSourceData& data,
                        TraitValues trait_values = TraitValues::kRaw,
                        UnproducedScores scores = UnproducedScores::kMissing);
