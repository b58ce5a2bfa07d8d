/*
 * Runs engine modules in process from a command string or from separate words. Command strings go
 * through RunCommand, which splits them and may change the model, and then, like the calls with
 * separate words, through RunWords, which looks the module up and copies its ending into an
 * EngineRun; RunBayscan calls the Bayesian library directly instead. The cofactor file links the
 * runs: the Stepscan drivers delete it first, and the drivers with cofactors look into it before
 * their own run, so Stepscan has to come before them.
 */
#include "analyses/scan/engine_drivers.h"

#include <cstdlib>

#include "analyses/scan/bayesian_scan_library.h"
#include "analyses/scan/engine_work_files.h"
#include "foundation/format_text.h"
#include "foundation/text_scan.h"
#include "foundation/whole_file.h"

namespace {

// Interval mapping for a composite-interval-mapping command whose Stepscan
// run chose no cofactor: the argument behind the first "-M" becomes "3".
void FallBackToIntervalMapping(std::vector<std::string>& arguments) {
  // The search starts behind the module name and ends one short of the last argument, so a closing
  // "-M" without a value stays as it is. "-M 6" becomes "-M 3"; a second "-M" is left alone.
  for (std::size_t i = 1; i + 1 < arguments.size(); ++i) {
    if (arguments[i] == "-M") {
      arguments[i + 1] = "3";
      return;
    }
  }
}

// The argument vector of a call: pointers into the words, and argv[argc] the
// null pointer.
std::vector<char*> ArgumentVector(std::vector<std::string>& words) {
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  // The pointers reach into the strings' own buffers, so the words must outlive the vector and
  // stay unchanged while it is in use.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return argv;
}

}  // namespace

EngineDrivers::EngineDrivers(const engine::ModuleRegistry& modules, BayesianScanLibrary& bayesian,
                             engine::ModuleConsole console)
    : modules_(modules), bayesian_(bayesian), console_(console) {}

EngineRun EngineDrivers::RunStepscan(const std::string& command, const std::string& extra) const {
  // Without this, a table left by an earlier run could pass for this one's when Stepscan writes
  // none, and HasCofactorBlock would then keep the composite model.
  DeleteQuietly(kCofactorFile);
  return RunCommand("Stepscan", command, CommandSplitting::kPlain, false, extra);
}

EngineRun EngineDrivers::RunStepscanForJoint(const std::string& command) const {
  DeleteQuietly(kCofactorFile);
  return RunCommand("Stepscan", command, CommandSplitting::kPlain, false, std::nullopt);
}

EngineRun EngineDrivers::RunIntscan(const std::string& command, const std::string& extra) const {
  return RunCommand("Intscan", command, CommandSplitting::kOutputPath, false, extra);
}

EngineRun EngineDrivers::RunIntscanWithCofactors(const std::string& command,
                                           const std::string& extra) const {
  return RunCommand("Intscan", command, CommandSplitting::kOutputPath, true, extra);
}

EngineRun EngineDrivers::RunJointscan(const std::string& command) const {
  return RunCommand("Jointscan", command, CommandSplitting::kOutputPath, false, std::nullopt);
}

EngineRun EngineDrivers::RunJointscanWithCofactors(const std::string& command) const {
  return RunCommand("Jointscan", command, CommandSplitting::kOutputPath, true, std::nullopt);
}

int EngineDrivers::RunBayscan(const std::string& command) const {
  EngineCommandSplit split = SplitEngineCommand(command, CommandSplitting::kOutputPath);
  if (!split.error.empty()) {
    // Refuse is called for its message; the run it returns is dropped, because the caller gets a
    // plain int.
    Refuse(split.error);
    return 0;
  }
  std::vector<char*> argv = ArgumentVector(split.arguments);
  return bayesian_.Bayscan(static_cast<int>(split.arguments.size()), argv.data());
}

EngineRun EngineDrivers::RunTallyer(const std::string& output_path) const {
  DeleteQuietly(output_path);
  return RunWords("Tallyer",
                  {"Tallyer", "-A", "-V", "-i", kEngineCrossFile, "-o", output_path, "-m", kEngineMapFile},
                  std::nullopt);
}

EngineRun EngineDrivers::RunSlopescan(const std::string& output_path, int trait) const {
  // The output file is not deleted first, unlike in RunTallyer, so that the sections of several
  // traits can gather in it.
  return RunWords("Slopescan",
                  {"Slopescan", "-A", "-V", "-i", kEngineCrossFile, "-o", output_path, "-m", kEngineMapFile,
                   "-t", FormatText("%d", trait)},
                  std::nullopt);
}

EngineRun EngineDrivers::RunLinkgen(const std::string& input_path, const std::string& output_path) const {
  return RunWords("Linkgen", {"Linkgen", "-A", "-V", "-i", input_path, "-o", output_path},
                  std::nullopt);
}

EngineRun EngineDrivers::RunPopugen(const std::string& input_path, const std::string& output_path) const {
  return RunWords("Popugen", {"Popugen", "-A", "-V", "-i", input_path, "-o", output_path},
                  std::nullopt);
}

EngineRun EngineDrivers::RunOrderer(const std::vector<std::string>& arguments) const {
  return RunWords("Orderer", arguments, std::nullopt);
}

EngineRun EngineDrivers::RunCommand(const char* module, const std::string& command,
                              CommandSplitting splitting, bool model_fallback,
                              const std::optional<std::string>& extra) const {
  EngineCommandSplit split = SplitEngineCommand(command, splitting);
  if (!split.error.empty()) return Refuse(split.error);
  // The file is read only when the caller asks for the fallback, and just before the run, so the
  // choice rests on the table as it then stands.
  if (model_fallback && !HasCofactorBlock(kCofactorFile))
    FallBackToIntervalMapping(split.arguments);
  return RunWords(module, split.arguments, extra);
}

EngineRun EngineDrivers::RunWords(const char* module, const std::vector<std::string>& arguments,
                            const std::optional<std::string>& extra) const {
  const engine::ModuleEntry entry = modules_.find(module);
  if (entry == nullptr) return Refuse(FormatText("The engine module %s is not available", module));
  const engine::RunEnding ending = engine::call_module(entry, arguments, console_, extra);
  EngineRun run;
  run.early = ending.early;
  run.code = ending.code;
  run.message = ending.message;
  run.notes = ending.notes;
  return run;
}

EngineRun EngineDrivers::Refuse(const std::string& reason) const {
  // Without an error stream the reason survives only in the returned run.
  if (console_.errors != nullptr) {
    std::fprintf(console_.errors, "%s\n", reason.c_str());
    std::fflush(console_.errors);
  }
  EngineRun run;
  run.refused = true;
  run.reason = reason;
  return run;
}

bool HasCofactorBlock(const std::string& path) {
  const std::string text = ReadTextFileChars(path);
  const auto position = [&text](const char* word) -> long {
    const std::size_t at = text.find(word);
    return at == std::string::npos ? -1L : static_cast<long>(at);
  };
  // In the text that SelectedText builds, an empty table puts "-end" 22 characters behind "-start"
  // (8 + 14), while one row makes that at least 82 (8 + 60 + 14), so 49 parts the two cases. With
  // both words absent the difference is 0, which means no cofactor.
  return position("-end") - position("-start") > 49;
}

double ReadChromosomeBlockValue(const std::string& text) {
  const std::size_t heading = text.find("# Chromosome");
  // A "-s" ahead of the heading is passed over; without a heading the search covers the whole
  // text.
  const std::size_t block = text.find("-s", heading == std::string::npos ? 0 : heading);
  double maximum = 0.0;
  if (block == std::string::npos) return maximum;
  int position = static_cast<int>(block);
  GetNextLine(position, text);  // the line "-s"
  for (std::string line = GetNextLine(position, text); !line.empty() && line != "-e";
       line = GetNextLine(position, text)) {
    std::vector<std::string> fields;
    SplitTokens(line, &fields);
    // Fifth fields of 2.5, 7.1 and -1 give 7.1; a line with fewer than five fields counts as 0.0
    // and cannot raise the maximum.
    const double value = fields.size() >= 5 ? std::atof(fields[4].c_str()) : 0.0;
    if (value > maximum) maximum = value;
  }
  return maximum;
}
