#include "analyses/scan/cim_run.h"

#include <fstream>
#include <vector>

#include "analyses/scan/engine_drivers.h"
#include "analyses/scan/engine_work_files.h"
#include "analyses/scan/permutation_run.h"
#include "analyses/scan/permutation_thresholds.h"
#include "analyses/scan/run_progress.h"
#include "analyses/scan/run_traits.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/whole_file.h"
#include "platform/clock.h"

namespace {

constexpr int kAfterStepscanMs = 200;
constexpr const char* kNoOutput = " > NULL";

// The Intscan command of a trait and chromosome; on the X chromosome path
// no command ends in "> NULL".
std::string ScanCommand(const CSourceData& data, const MappingRun& run, int trait, int chromosome) {
  std::string command =
      CompositeIntervalMappingCommand(run.result_path, trait, chromosome, run.settings);
  if (data.m_xChromosome >= 0) command.resize(command.size() - std::string_view(kNoOutput).size());
  return command;
}

}  // namespace

std::string CimPermutationCommand(const std::string& result_path, int number, int trait,
                                  int chromosome, const MappingSettings& settings,
                                  int permutations) {
  return "Intscan -V -A -i tmp.00c -o " + PermutationFileName(result_path, number) +
         FormatText(" -m tmp.00m -M 3 -t %d -c %d -d ", trait, chromosome) + settings.walk +
         "  -n " + settings.background + " -w " + settings.window +
         FormatText(" -r %d ", permutations);
}

void RunCimTraits(const EngineDrivers& drivers, CSourceData& data, const MappingRun& run,
                  const ScanRunControl& control) {
  std::ofstream commands = CreateCommandsFile();
  RunTraits traits(drivers, data, run.trait_file, true, kTraitBlockNamesFile);
  if (traits.Paged()) {
    const int first = ScannedChromosomes(data, run.chromosome).front();
    LogCommand(commands, ForAllTraits(CofactorSelectionCommand(1, run.settings), 1));
    LogCommand(commands, ForAllTraits(ScanCommand(data, run, 1, first), 1));
  }
  bool stopped = false;
  for (int i = run.first_trait; i <= run.last_trait && !stopped; ++i) {
    DeleteQuietly(kIntscanProgressFile);
    control.trait_started(i + 1);
    traits.Reach(i, i == run.first_trait);
    const int trait = traits.Number(i);
    const std::string stepscan = CofactorSelectionCommand(trait, run.settings);
    if (!traits.Paged()) LogCommand(commands, stepscan);
    CheckEngineRun("Stepscan", drivers.RunStepscan(stepscan, traits.Extra()));
    platform::Pause(kAfterStepscanMs);
    if (control.edit_cofactors) control.edit_cofactors();
    ScanChromosomes(
        data, run.chromosome,
        [&](int chromosome) { return ScanCommand(data, run, trait, chromosome); },
        [&](const std::string& scan) {
          if (!traits.Paged()) LogCommand(commands, scan);
          CheckEngineRun("Intscan", drivers.RunIntscanWithCofactors(scan, traits.Extra()));
          stopped = control.stop_requested();
          return !stopped;
        });
  }
}

void RunCimPermutations(const EngineDrivers& drivers, CSourceData& data, const MappingRun& run,
                        const ScanRunControl& control) {
  RunPermutationTest(
      drivers, data, run, control,
      [&drivers, &run](std::ofstream& commands, const RunTraits& traits, int i) {
        const int trait = traits.Number(i);
        const std::string stepscan = CofactorSelectionCommand(trait, run.settings);
        const std::string scan = CimPermutationCommand(
            run.result_path, i + 1, trait, run.chromosome, run.settings, run.permutations);
        LogCommand(commands, stepscan);
        LogCommand(commands, scan);
        CheckEngineRun("Stepscan", drivers.RunStepscan(stepscan, traits.Extra()));
        CheckEngineRun("Intscan", drivers.RunIntscanWithCofactors(scan, traits.Extra()));
      });
}

std::string CimRunProgress(int current, int first, int last, const std::string& intscan_progress,
                           const std::string& stepscan_progress) {
  std::string text = "\r\n Composite interval mapping may take long time to run!" +
                     TraitProgressLine(current, first, last);
  if (!intscan_progress.empty()) {
    return text + IntscanProgressLine(intscan_progress) + "\r\n\r\n          " +
           LastNonEmptyLine(intscan_progress);
  }
  return text +
         FormatText("\r\n\r\n   Now Stepscan (%d) is running ...",
                    static_cast<int>(stepscan_progress.size())) +
         "\r\n\r\n             " + LastNonEmptyLine(stepscan_progress);
}
