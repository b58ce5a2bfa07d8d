#include "analyses/scan/cim_run.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "analyses/scan/engine_drivers.h"
#include "analyses/scan/engine_work_files.h"
#include "analyses/scan/permutation_run.h"
#include "analyses/scan/permutation_thresholds.h"
#include "analyses/scan/run_progress.h"
#include "analyses/scan/run_traits.h"
#include "analyses/scan/split_scan_maxima.h"
#include "analyses/scan/x_chromosome_scan.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/whole_file.h"
#include "platform/clock.h"

namespace {

constexpr int kAfterStepscanMs = 200;
constexpr const char* kNoOutput = " > NULL";

std::string WithoutNoOutput(std::string command) {
  command.resize(command.size() - std::string_view(kNoOutput).size());
  return command;
}

// The Intscan command of a trait and chromosome; on the X chromosome path
// no command ends in "> NULL".
std::string ScanCommand(const CSourceData& data, const MappingRun& run, int trait, int chromosome) {
  std::string command =
      CompositeIntervalMappingCommand(run.result_path, trait, chromosome, run.settings);
  return data.m_xChromosome >= 0 ? WithoutNoOutput(std::move(command)) : command;
}

// Intscan's permutation file of a model ("veltrix.z6e", "veltrix.z6c"):
// kind 'e' the replicate maxima, 'c' the table from which the next run goes
// on.
std::string ModelPermutationFile(const std::string& model, char kind) {
  return FormatText("veltrix.z%d%c", std::atoi(model.c_str()), kind);
}

std::uintmax_t FileSize(const std::string& path) {
  std::error_code missing;
  const std::uintmax_t size = std::filesystem::file_size(path, missing);
  return missing ? 0 : size;
}

void CopyOver(const std::string& from, const std::string& to) {
  std::error_code failed;
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, failed);
  if (failed) throw ScanRunError(CannotCreateFileMessage(to));
}

// Intscan names its permutation files after the model that ran; a replicate
// whose Stepscan chose no cofactor runs interval mapping (model 3) and
// writes model 3's. Each run goes on from the files of its own model, so
// after every replicate the pair that grew is copied over the other: both
// then hold every replicate so far, and model 3's maxima are the ones that
// the window shows and the trait's permutation file gets.
void AlignPermutationFiles(const std::string& model) {
  const std::string maxima = ModelPermutationFile(model, 'e');
  const std::string table = ModelPermutationFile(model, 'c');
  if (maxima == kPermutationMaximaFile) return;
  const std::uintmax_t model_size = FileSize(maxima);
  const std::uintmax_t interval_size = FileSize(kPermutationMaximaFile);
  if (model_size > interval_size) {
    CopyOver(maxima, kPermutationMaximaFile);
    CopyOver(table, kPermutationTableFile);
  } else if (interval_size > model_size) {
    CopyOver(kPermutationMaximaFile, maxima);
    CopyOver(kPermutationTableFile, table);
  }
}

// The replicates of one trait (see cim_run.h), until the window asks the
// test to stop; each replicate is one composite scan with "-r 1".
void RunPermutedCompositeScans(const EngineDrivers& drivers, CSourceData& data,
                               const MappingRun& run, const ScanRunControl& control,
                               std::ofstream& commands, const RunTraits& traits, int i) {
  const int trait = traits.Number(i);
  const std::string stepscan = CofactorSelectionCommand(trait, run.settings);
  LogCommand(commands, stepscan);
  DeleteQuietly(ModelPermutationFile(run.settings.model, 'e'));
  DeleteQuietly(ModelPermutationFile(run.settings.model, 'c'));
  for (int r = 1; r <= run.permutations; ++r) {
    if (control.stop_requested()) return;
    ConvertPermutedReplicate(drivers, data);
    CheckEngineRun("Stepscan", drivers.RunStepscan(stepscan, traits.Extra()));
    ScanChromosomes(
        data, run.chromosome,
        [&](int chromosome) {
          return CimPermutationCommand(run.result_path, i + 1, trait, chromosome, run.settings);
        },
        [&](const std::string& scan) {
          if (r == 1) LogCommand(commands, scan);
          CheckEngineRun("Intscan", drivers.RunIntscanWithCofactors(scan, traits.Extra()));
          AlignPermutationFiles(run.settings.model);
          return true;
        });
  }
}

// The replicates of one trait whose mapping run scans chromosome by
// chromosome (the X chromosome with its own cross): each replicate's
// chromosomes are scanned as the mapping run scans them, into the trait's
// permutation file, and the largest statistic of the scans is the
// replicate's maximum; the maxima so far stay in "veltrix.z3e".
void RunSplitCompositeScans(const EngineDrivers& drivers, CSourceData& data, const MappingRun& run,
                            const ScanRunControl& control, std::ofstream& commands,
                            const RunTraits& traits, int i) {
  const int trait = traits.Number(i);
  const std::string stepscan = CofactorSelectionCommand(trait, run.settings);
  const std::string output = PermutationFileName(run.result_path, i + 1);
  LogCommand(commands, stepscan);
  SplitScanMaxima maxima;
  for (int r = 1; r <= run.permutations; ++r) {
    if (control.stop_requested()) return;
    ConvertPermutedReplicate(drivers, data);
    CheckEngineRun("Stepscan", drivers.RunStepscan(stepscan, traits.Extra()));
    DeleteQuietly(output);
    ScanChromosomes(
        data, run.chromosome,
        [&](int chromosome) {
          return WithoutNoOutput(
              CompositeIntervalMappingCommand(output, trait, chromosome, run.settings));
        },
        [&](const std::string& scan) {
          if (r == 1) LogCommand(commands, scan);
          CheckEngineRun("Intscan", drivers.RunIntscanWithCofactors(scan, traits.Extra()));
          return true;
        });
    maxima.AddReplicate(ReadEngineOutput(output));
    WriteTextFile(maxima.Text(), kPermutationMaximaFile);
  }
}

}  // namespace

std::string CimPermutationCommand(const std::string& result_path, int number, int trait,
                                  int chromosome, const MappingSettings& settings) {
  return WithoutNoOutput(CompositeIntervalMappingCommand(PermutationFileName(result_path, number),
                                                         trait, chromosome, settings)) +
         " -r 1 ";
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
        },
        [&] { AppendLeftOutXChromosomeBlock(run.result_path); });
  }
}

void RunCimPermutations(const EngineDrivers& drivers, CSourceData& data, const MappingRun& run,
                        const ScanRunControl& control) {
  const bool split = ScannedChromosomes(data, run.chromosome).size() > 1;
  RunPermutationTest(drivers, data, run, control,
                     [&](std::ofstream& commands, const RunTraits& traits, int i) {
                       (split ? RunSplitCompositeScans : RunPermutedCompositeScans)(
                           drivers, data, run, control, commands, traits, i);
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
