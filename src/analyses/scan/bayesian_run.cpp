/*
 * Runs the Bayesian mapping library over a range of traits and turns its output files into one
 * result text. The run builds a command for each trait, logs it and hands it to the driver, and
 * stops at the first result other than 1 or when the window asks. Its outcome holds only the last
 * trait, that trait's result and a failure reason. The result text works out from these which
 * traits have output files to join, so both must be given the same first trait.
 */
#include "analyses/scan/bayesian_run.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "analyses/scan/engine_drivers.h"
#include "analyses/scan/run_progress.h"
#include "analyses/scan/run_traits.h"
#include "foundation/format_text.h"
#include "foundation/random_numbers.h"
#include "foundation/whole_file.h"
#include "platform/shared_page.h"

namespace {

constexpr const char* kRule = "\n==================================\n\n";

platform::SharedPage& ProgressPage() {
  return platform::OpenSharedPage(platform::kProgressPageName);
}

// The whole text of one of the library's output files, or the line that
// says it is missing.
std::string OutputText(const std::string& path) {
  // Going through c_str() ends the text at the first zero byte, should the file hold one.
  try {
    return ReadWholeFile(path).c_str();
  } catch (const FileError&) {
    return FormatText("Veltrixpad cannot open the file <%s>. \n", path.c_str());
  }
}

std::string TraitHeading(int trait) {
  return FormatText("\n========= Trait - %d =========\n\n", trait);
}

}  // namespace

std::string BayesianOutputName(int trait) { return FormatText("tmpr-%d.txt", trait); }

// The output name takes the data set's trait number, while "-t" takes the number in the loaded
// block: trait 325 with number 5 writes "tmpr-325.txt" but asks for "-t 5". A number of 0 or less
// falls back to the trait itself.
std::string BayesianCommand(int trait, int chromosome, const std::string& seed, int number) {
  return "Bayscan -V -A -i tmp.00c -o " + BayesianOutputName(trait) + " " + " -e " +
         kBayesianLogFile + " -m tmp.00m  -s " + seed + " -t " +
         FormatText("%d -c %d > NULL", number > 0 ? number : trait, chromosome);
}

BayesianRunOutcome RunBayesianTraits(const EngineDrivers& drivers, CSourceData& data,
                                     const BayesianRun& run, const ScanRunControl& control) {
  std::ofstream commands = CreateCommandsFile();
  // The page shows this run's status only (and holds no cancel of an
  // earlier one).
  ProgressPage().WriteText("");
  RunTraits traits(drivers, data, run.trait_file, false);
  BayesianRunOutcome outcome;
  for (int i = run.first_trait; i <= run.last_trait; ++i) {
    const int trait = i + 1;
    control.trait_started(trait);
    // Brings trait i within reach before Number(i) is asked for its number there; the flag marks
    // the first trait of the run.
    traits.Reach(i, i == run.first_trait);
    const std::string command =
        BayesianCommand(trait, run.chromosome, run.seed, traits.Number(i));
    LogCommand(commands, command);
    // Set before the library runs, so that a failure names the trait that failed and not the one
    // before it.
    outcome.last_trait = trait;
    outcome.last_result = drivers.RunBayscan(command);
    if (outcome.last_result != 1) {
      // Read at once, while the page still holds the failed trait's text.
      outcome.reason = ProgressPage().ReadText();
      break;
    }
    // Tested after a trait has ended, so a stop request leaves a result of 1 and the first trait
    // of a range is run in any case.
    if (control.stop_requested()) break;
  }
  return outcome;
}

std::string BayesianResultText(int first_trait, const BayesianRunOutcome& outcome) {
  std::string text = "Result of Bayesian Interval Mapping\n==================================\n";
  const bool mapped = outcome.last_result == 1;
  // A failed last trait is left out of the joined sections. With first_trait 2 and last_trait 5, a
  // result of 1 joins traits 3 to 5; another result joins 3 and 4 and reports 5 as not mapped.
  const int last_mapped = mapped ? outcome.last_trait : outcome.last_trait - 1;
  for (int trait = first_trait + 1; trait <= last_mapped; ++trait) {
    const std::string summary = BayesianOutputName(trait);
    text += TraitHeading(trait) + OutputText(summary + ".mov") + kRule + OutputText(summary) + kRule;
  }
  // When no trait ran, last_trait is 0 and the text is the heading alone.
  if (!mapped && outcome.last_trait > 0) {
    text += TraitHeading(outcome.last_trait) + " !!!The trait could not be mapped!!!\n";
    if (!outcome.reason.empty()) text += " " + outcome.reason + "\n";
  }
  return text;
}

std::string BayesianRunProgress(int current, int first, int last, const std::string& page_text) {
  return std::string("\r\n  Bayesian Interval mapping may take long time!\r\n") +
         "\r\n      ====== Please be patient ======" + TraitProgressLine(current, first, last) +
         "\r\n\r\n                  " + page_text;
}

std::string NextBayesianSeed(const std::string& seed) {
  std::int32_t state = ValidRandomSeed(static_cast<std::int32_t>(std::atoi(seed.c_str())));
  // Called for its step of the state; the number it draws is not used.
  RandomUniform(&state);
  return FormatText("%d", state);
}
