/*
 * Turns the settings of an eQTL run into one command text, hands it to the library and judges how
 * it ended. The text has no quoting, so the path check belongs before the command is run. A run
 * counts as written when the library reports it done and both result files exist.
 */
#include "analyses/mim_workbench/eqtl_mim_run.h"

#include <filesystem>

#include "analyses/mim_library/mulvix.h"
#include "analyses/mim_workbench/mim_library_drivers.h"
#include "foundation/format_text.h"
#include "foundation/path_parts.h"

namespace {

// The "-E" word: the source file's name without folder and extension.
std::string SourceName(const std::string& source_path) {
  // Part 1 of the path stands in when part 2 is empty, so that "-E" is not left without its word.
  std::string name = GetPathPart(source_path, 2);
  return name.empty() ? GetPathPart(source_path, 1) : name;
}

}  // namespace

std::string BuildEqtlMimCommandLine(const EqtlMimSettings& s) {
  std::string command = "Mulscan ";
  // Each piece ends with a blank that separates it from the next, so an added option must do the
  // same.
  command += FormatText("-i %s ", s.cross_file.c_str());
  command += "-o mimrlt.txt -e veltrix.log ";
  command += FormatText("-m %s ", s.map_file.c_str());
  command += FormatText("-E %s ", SourceName(s.source_path).c_str());
  command += "-O veltrix.mqt ";
  command += FormatText("-s %d ", s.seed);
  command += FormatText("-t %d-%d ", s.first_trait, s.last_trait);
  command += FormatText("-q  %d -k 0 ", s.max_qtl);
  // One decimal is kept, so a walk speed of 2.36 reaches the library as 2.4.
  command += FormatText("-d %.1f -S %d ", s.walk_speed, s.permutations);
  command += FormatText("-L %.1f ", s.lr_to_add);
  command += "-I smprtSeC -p 0";
  return command;
}

std::string EqtlSourcePathFromMap(const std::string& map_file) {
  std::string stem = GetPathPart(map_file, 4);
  return (stem.empty() ? map_file : stem) + ".mcd";
}

std::string EqtlMimPathProblem(const EqtlMimSettings& settings) {
  // The source path is tested whole, although just its name enters the command, so a blank in its
  // folder is refused too.
  for (const std::string* path :
       {&settings.map_file, &settings.cross_file, &settings.source_path}) {
    if (path->find_first_of(" \t") != std::string::npos) {
      return FormatText(
          "The path <%s> contains a blank, which the eQTL MIM command cannot pass on. "
          "Please use files in a folder whose path has no blanks. ",
          path->c_str());
    }
  }
  return {};
}

EqtlMimOutcome RunEqtlMim(const std::string& command, const std::string& map_file) {
  EqtlMimOutcome outcome;
  outcome.files = mim_library::EqtlFileNames(map_file);
  RunMulscanE(command);
  // The call does not say which run it asks about, so it comes straight after the run.
  const Mulvix::Outcome library = Mulvix::LastOutcome();
  // With an error code, a failed file query counts as a missing file and does not throw.
  std::error_code error;
  const bool both = std::filesystem::is_regular_file(outcome.files.profiles, error) &&
                    std::filesystem::is_regular_file(outcome.files.tests, error);
  // The library's own ending is tested before the files, so a cancelled or failed run is not
  // reported as one with missing files.
  if (library.ending == Mulvix::Ending::kCancelled) {
    outcome.message = "The eQTL MIM analysis was stopped; its result files were not written. ";
  } else if (library.ending != Mulvix::Ending::kDone) {
    outcome.message = "The eQTL MIM analysis failed: " + library.message;
  } else if (!both) {
    outcome.message = FormatText("The eQTL MIM analysis did not write its result files '%s' and '%s'. ",
                                 outcome.files.profiles.c_str(), outcome.files.tests.c_str());
  } else {
    outcome.written = true;
  }
  return outcome;
}
