/*
 * Carries out a multi-trait mapping: it names the output files, puts together the command lines
 * for the engine modules, runs them and words the progress text. RunMultiTraitMapping prepares the
 * data set for all traits or for one pair after another and leaves the engine calls to
 * MapMarkedTraits, which the permutation test calls as well after its own preparation. The output
 * path given to Jointscan is also the base of the piece names, so whoever reads or deletes pieces
 * must build them from the same path with MultiTraitPiece.
 */
#include "analyses/scan/multi_trait_run.h"

#include <fstream>
#include <string_view>

#include "analyses/scan/analysis_chain.h"
#include "analyses/scan/engine_drivers.h"
#include "analyses/scan/engine_work_files.h"
#include "analyses/scan/multi_trait_setting.h"
#include "analyses/scan/run_progress.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "platform/clock.h"

namespace {

constexpr int kAfterTraitStepscanMs = 200;
constexpr std::string_view kQrtEnding = ".qrt";
constexpr std::string_view kNoEngineOutput = " > NULL";

// Cuts off a final ".qrt" in just this spelling; a path with another ending, or with none, comes
// back unchanged.
std::string WithoutQrtEnding(const std::string& path) {
  return path.ends_with(kQrtEnding) ? path.substr(0, path.size() - kQrtEnding.size()) : path;
}

// Removes the pieces that an earlier run into the output path may have left:
// Jointscan appends to its pieces.
void DeleteOldPieces(const std::string& output_path, const std::vector<int>& traits) {
  DeleteQuietly(MultiTraitPiece(output_path, 0));
  for (int t : traits) DeleteQuietly(MultiTraitPiece(output_path, t + 1));
}

}  // namespace

std::string MultiTraitResultName(const std::string& source_path, MappingMethod method,
                                 int hypothesis_code) {
  // Interval mapping puts the hypothesis code into the name, so results for different hypotheses
  // do not overwrite each other. From x.qrt and code 30 it makes x-M30.qrt, while composite
  // mapping makes x-M.qrt whatever the code.
  const std::string stem = WithoutQrtEnding(MappingResultName(source_path, method));
  return method == MappingMethod::kInterval
             ? FormatText("%s-M%d.qrt", stem.c_str(), hypothesis_code)
             : stem + "-M.qrt";
}

std::string MultiTraitPairOutput(const std::string& result_path, const std::pair<int, int>& pair) {
  // Trait indices start at 0 and are written from 1: x-M.qrt with the pair (0, 2) becomes
  // x-M-1-3.qrt.
  return FormatText("%s-%d-%d", WithoutQrtEnding(result_path).c_str(), pair.first + 1,
                    pair.second + 1) +
         std::string(kQrtEnding);
}

// The number follows the complete path, ending included, so piece 3 of x-M.qrt is x-M.qrt3. Number
// 0 is the joint test and trait t has number t + 1.
std::string MultiTraitPiece(const std::string& output_path, int number) {
  return FormatText("%s%d", output_path.c_str(), number);
}

// Interval mapping uses the fixed model 3 and takes only the walk from the settings. Composite
// mapping takes model, background and window from them too and names the file tmp.00r with -S. The
// tmp files have no folder, so the command depends on the current directory.
std::string MultiTraitJointscanCommand(const MultiTraitRun& run, const std::string& output_path) {
  const MappingSettings& settings = run.settings;
  const std::string where = FormatText(" -t 0 -c %d -d %s", run.chromosome, settings.walk.c_str());
  const std::string hypothesis = FormatText(" -I %d", run.hypothesis_code);
  if (run.method == MappingMethod::kInterval) {
    return "Jointscan -V -A -i tmp.00c -o " + output_path + " -m tmp.00m -M 3" + where + hypothesis;
  }
  return "Jointscan -V -A -i tmp.00c -o " + output_path + " -m tmp.00m  -S tmp.00r -M " +
         settings.model + where + " -n " + settings.background + " -w " + settings.window +
         hypothesis;
}

// Reuses the cofactor selection command of the scan settings without its output redirection. Only
// a redirection at the very end is removed; a command without one passes through unchanged.
std::string MultiTraitStepscanCommand(const MultiTraitRun& run, int trait_number) {
  std::string command = CofactorSelectionCommand(trait_number, run.settings);
  if (command.ends_with(kNoEngineOutput)) command.resize(command.size() - kNoEngineOutput.size());
  return command;
}

// Expects the data set to be marked and converted already and old pieces of output_path to be
// gone. stepscan_trait is counted from 1 and matters only to composite mapping, as interval
// mapping returns before Stepscan.
void MapMarkedTraits(const EngineDrivers& drivers, const MultiTraitRun& run, int stepscan_trait,
                     const std::string& output_path, const std::function<void()>& edit_cofactors) {
  const std::string joint = MultiTraitJointscanCommand(run, output_path);
  if (run.method == MappingMethod::kInterval) {
    CheckEngineRun("Jointscan", drivers.RunJointscan(joint));
    return;
  }
  CheckEngineRun("Stepscan",
                 drivers.RunStepscanForJoint(MultiTraitStepscanCommand(run, stepscan_trait)));
  platform::Pause(kAfterTraitStepscanMs);
  // Editing has its place between the two modules: Stepscan has finished by now and Jointscan has
  // not yet started. An empty function means that nothing is edited.
  if (edit_cofactors) edit_cofactors();
  CheckEngineRun("Jointscan", drivers.RunJointscanWithCofactors(joint));
}

void RunMultiTraitMapping(const EngineDrivers& drivers, CSourceData& data, const MultiTraitRun& run,
                          const ScanRunControl& control, MultiTraitProgress& progress) {
  if (!run.Pairwise()) {
    // Without traits there is no first trait to hand to Stepscan, so the run ends before it
    // touches any file.
    if (run.traits.empty()) return;
    const int first = run.traits.front() + 1;
    // The commands are for the user to see; the run goes on without them.
    if (std::ofstream commands(kCommandsFile, std::ios::binary | std::ios::trunc); commands) {
      if (run.method == MappingMethod::kComposite)
        LogCommand(commands, MultiTraitStepscanCommand(run, first));
      LogCommand(commands, MultiTraitJointscanCommand(run, run.result_path));
    }
    // The order matters from here on: the marks are set before the data set is converted, and the
    // old pieces are deleted before Jointscan appends new rows to them.
    data.MarkSelectedTraitNames();
    ConvertDataSetForEngine(drivers, data);
    DeleteOldPieces(run.result_path, run.traits);
    MapMarkedTraits(drivers, run, first, run.result_path, control.edit_cofactors);
    return;
  }
  for (std::size_t j = 0; j < run.pairs.size(); ++j) {
    const std::pair<int, int>& pair = run.pairs[j];
    // Counted from 1, so that 0 is left to mean no pair, for which CurrentPairText gives an empty
    // text.
    progress.pair.store(static_cast<int>(j) + 1);
    SelectTraitPair(data, pair);
    data.MarkSelectedTraitNames();
    ConvertDataSetForEngine(drivers, data);
    // Each pair needs an output path of its own. The pairs (0, 1) and (0, 2) both write a piece 1
    // and a piece 0, and with a common path the second pair would delete and replace those of the
    // first.
    const std::string output = MultiTraitPairOutput(run.result_path, pair);
    DeleteOldPieces(output, {pair.first, pair.second});
    MapMarkedTraits(drivers, run, pair.first + 1, output, control.edit_cofactors);
  }
}

// Takes the 1-based number from the progress. Zero or a number past the last pair gives an empty
// text, which the progress texts read as a run of all traits jointly; the pair (0, 2) gives "1,3".
std::string CurrentPairText(const MultiTraitRun& run, int pair) {
  if (pair < 1 || pair > static_cast<int>(run.pairs.size())) return "";
  const std::pair<int, int>& traits = run.pairs[static_cast<std::size_t>(pair) - 1];
  return FormatText("%d,%d", traits.first + 1, traits.second + 1);
}

namespace {

// "\r\n\r\n<indent>Now <module> (<length>) is running ...", with "<pair>"
// behind it in a run two traits at a time.
std::string ModuleLine(const char* indent, const char* module, const std::string& progress,
                       const std::string& pair_text) {
  // The number in parentheses is the length of the module's progress text so far, so it changes as
  // the module reports more.
  std::string line = FormatText("\r\n\r\n%sNow %s (%d) is running ...", indent, module,
                                static_cast<int>(progress.size()));
  return pair_text.empty() ? line : line + "<" + pair_text + ">";
}

}  // namespace

// Interval mapping has a single module to show. In composite mapping the stage is read from the
// texts themselves: as long as Jointscan has reported nothing, Stepscan's progress is shown, and
// the first Jointscan output switches the display over.
std::string MultiTraitMappingProgress(MappingMethod method, const std::string& pair_text,
                                      const std::string& jointscan_progress,
                                      const std::string& stepscan_progress) {
  if (method == MappingMethod::kInterval) {
    return "\r\n   Multi-trait IM analysis may take long time to run!" +
           ModuleLine(pair_text.empty() ? "   " : " ", "Jointscan", jointscan_progress, pair_text) +
           "\r\n\r\n          " + LastNonEmptyLine(jointscan_progress);
  }
  const std::string heading = "\r\n   Multi-trait CIM analysis may take long time to run!";
  if (!jointscan_progress.empty()) {
    return heading + ModuleLine("   ", "Intscan", jointscan_progress, pair_text) +
           "\r\n\r\n          " + LastNonEmptyLine(jointscan_progress);
  }
  return heading + ModuleLine("   ", "Stepscan", stepscan_progress, pair_text) +
         "\r\n\r\n             " + LastNonEmptyLine(stepscan_progress);
}

// Shows the replication counter and the length of Jointscan's progress text, not its last line.
// The pair is added behind the counter only when pair_text is not empty.
std::string MultiTraitPermutationProgress(MappingMethod method, const std::string& pair_text,
                                          int replication, int permutations,
                                          const std::string& jointscan_progress) {
  std::string text = method == MappingMethod::kInterval
                         ? "\r\n   Multi-trait IM permutation may take long time!"
                         : "\r\n   Multi-trait CIM permutation may take long time!";
  text += FormatText("\r\n\r\n           Replication: %d / %d", replication, permutations);
  if (!pair_text.empty()) text += "<" + pair_text + ">";
  return text + FormatText("\r\n\r\n   Now Jointscan (%d) is running ......\r\n",
                           static_cast<int>(jointscan_progress.size()));
}
