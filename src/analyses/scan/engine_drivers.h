#pragma once
// The engine drivers: the only way the working windows run a module of the
// mapping engine or the Bayesian mapping library. Each driver turns a
// window's command string (or a few fixed words) into an argument vector and
// calls the module's entry in process, on the calling thread, with the
// drivers' console (an empty standard input, so menus and pauses go on at
// once).
//
// Every file name the modules use is relative to the process's current
// directory, the document's working directory: the engine's map "tmp.00m",
// its cross data "tmp.00c" and the cofactor table "tmp.00r" that Stepscan
// writes for Intscan and Jointscan. Runs must not overlap: a module run holds
// the engine's run lock, and the working windows start one run at a time.
//
// Each driver returns how its run went (EngineRun): whether it ran, and how
// it ended. No caller needs it to go on (the windows learn of failed runs
// from missing or incomplete output files), but it is there for those who
// check. A command that cannot be passed (empty, too many or too long
// arguments; see engine_command.h) or a module that the registry lacks is not
// run: the driver writes why on the console's error stream and returns a
// refused run (RunBayscan returns 0, the library's "stop").

#include <optional>
#include <string>
#include <vector>

#include "analyses/scan/engine_command.h"
#include "engine/core/module_registry.h"
#include "engine/core/module_run.h"

class BayesianScanLibrary;

// How a driver's module run went.
struct EngineRun {
  bool refused = false;  // not run: the command could not be passed or the module is missing
  bool early = false;    // an engine error ended the run early (its log tells why)
  int code = 0;          // the entry's result, or the exit code of the early end
  std::string reason;    // why it was refused
  std::string message;   // an early end: the engine's message
  std::string notes;     // what the module's readers changed in their input

  // The module ran to its end (its entry's result is `code`).
  bool RanToEnd() const { return !refused && !early; }
};

class EngineDrivers {
 public:
  // The modules are found by name in the registry ("Stepscan", "Intscan",
  // "Jointscan", "Tallyer", "Slopescan", "Linkgen", "Popugen", "Orderer"); both the
  // registry and the library must outlive the drivers.
  EngineDrivers(const engine::ModuleRegistry& modules, BayesianScanLibrary& bayesian,
                engine::ModuleConsole console = {});

  // --- Command-string drivers ---
  // `extra` is the 1-based number of the first trait the window holds in
  // memory, as decimal text ("1" normally); Stepscan and Intscan find it
  // behind their counted arguments (argv[argc]).

  // Deletes "tmp.00r", then runs Stepscan on the plainly split command.
  EngineRun RunStepscan(const std::string& command, const std::string& extra) const;
  // As RunStepscan, without the extra text.
  EngineRun RunStepscanForJoint(const std::string& command) const;
  // Runs Intscan; the output path behind "-o" is one argument.
  EngineRun RunIntscan(const std::string& command, const std::string& extra) const;
  // As RunIntscan; when "tmp.00r" holds no cofactor, the model behind "-M"
  // becomes "3" (interval mapping).
  EngineRun RunIntscanWithCofactors(const std::string& command, const std::string& extra) const;
  // Runs Jointscan; the output path behind "-o" is one argument.
  EngineRun RunJointscan(const std::string& command) const;
  // As RunJointscan, with the model fallback of RunIntscanWithCofactors.
  EngineRun RunJointscanWithCofactors(const std::string& command) const;
  // Runs the Bayesian library on the command split by the output-path rule
  // and returns its result unchanged: 1 the trait is done, 0 stop the run.
  int RunBayscan(const std::string& command) const;

  // --- Fixed-word drivers ---

  // Deletes the output file, then "Tallyer -A -V -i tmp.00c -o <output> -m tmp.00m".
  EngineRun RunTallyer(const std::string& output_path) const;
  // "Slopescan -A -V -i tmp.00c -o <output> -m tmp.00m -t <trait>"; Slopescan
  // appends the trait's section to the output file.
  EngineRun RunSlopescan(const std::string& output_path, int trait) const;
  // "Linkgen -A -V -i <input> -o <output>": an engine map from a map in the
  // source-data format.
  EngineRun RunLinkgen(const std::string& input_path, const std::string& output_path) const;
  // "Popugen -A -V -i <input> -o <output>": engine cross data from a cross
  // part in the source-data format.
  EngineRun RunPopugen(const std::string& input_path, const std::string& output_path) const;
  // Orderer on its whole argument vector (arguments[0] is "Orderer"): a
  // linkage map estimated from cross data. Its result is 1 when it made a
  // map.
  EngineRun RunOrderer(const std::vector<std::string>& arguments) const;

 private:
  EngineRun RunCommand(const char* module, const std::string& command, CommandSplitting splitting,
                 bool model_fallback, const std::optional<std::string>& extra) const;
  EngineRun RunWords(const char* module, const std::vector<std::string>& arguments,
               const std::optional<std::string>& extra) const;
  EngineRun Refuse(const std::string& reason) const;

  const engine::ModuleRegistry& modules_;
  BayesianScanLibrary& bayesian_;
  engine::ModuleConsole console_;
};

// Whether the cofactor table at the path holds at least one cofactor: the
// first "-end" lies more than 49 characters behind the first "-start" (each
// counted at -1 when absent). A missing or unreadable file holds none.
bool HasCofactorBlock(const std::string& path);

// The largest value of the fifth field (the first test statistic) of the
// profile lines of a Jointscan result text: the lines behind the first "-s"
// at or behind "# Chromosome", up to the line "-e" or the end. 0.0 when no
// line holds a larger one; a field without a leading number counts as 0.0.
double ReadChromosomeBlockValue(const std::string& text);
