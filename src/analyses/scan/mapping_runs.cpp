/*
 * Builds the engine's command lines as text and runs them trait by trait. For composite mapping a
 * selection run writes the cofactors to tmp.00r and that trait's scans read them with -S, so the
 * selection must come first. The head of the result file is written by a separate call, before the
 * scans that add to the same path. The steps hand data on through files with fixed names in the
 * current directory, so two mappings must not run in one directory at once.
 */
#include "analyses/scan/mapping_runs.h"

#include <filesystem>
#include <fstream>
#include <string_view>

#include "analyses/scan/engine_drivers.h"
#include "analyses/scan/engine_temp_files.h"
#include "analyses/scan/im_run.h"
#include "analyses/scan/run_traits.h"
#include "analyses/scan/trait_blocks.h"
#include "analyses/scan/x_chromosome_scan.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/text_scan.h"
#include "foundation/whole_file.h"
#include "results/qrt_format.h"
#include "results/qrt_info_block.h"

namespace {

// Real chromosomes count from 1, so 0 is free to mean all of them, in a selection and after "-c"
// alike.
constexpr int kAllChromosomes = 0;

}  // namespace

void KeepCofactorTable() {
  // Deleted first so that, when the rename fails and its error is dropped, no earlier run's table
  // is left to pass for this one's.
  DeleteQuietly("Cofactor.txt");
  std::error_code ignored;
  std::filesystem::rename(kCofactorFile, "Cofactor.txt", ignored);
}

std::string IntervalMappingCommand(const std::string& result_path, int trait, int chromosome,
                                   const MappingSettings& settings) {
  return "Intscan -V -A -i tmp.00c -o " + result_path + " -m tmp.00m -M 3 -t " +
         FormatText("%d -c %d -d %s", trait, chromosome, settings.walk.c_str());
}

std::string CofactorSelectionCommand(int trait, const MappingSettings& settings) {
  return "Stepscan -V -A -i tmp.00c -o tmp.00r -m tmp.00m -M " + settings.regression_method +
         " -t " + FormatText("%d", trait) + " -F " + settings.probability_in + " -B " +
         settings.probability_out + " > NULL";
}

std::string CompositeIntervalMappingCommand(const std::string& result_path, int trait,
                                            int chromosome, const MappingSettings& settings) {
  return "Intscan -V -A -i tmp.00c -o " + result_path + " -m tmp.00m  -S tmp.00r -M " +
         settings.model + FormatText(" -t %d -c %d -d ", trait, chromosome) + settings.walk +
         " -n " + settings.background + " -w " + settings.window + " > NULL";
}

bool WriteMappingResultHead(const std::string& result_path, const CSourceData& data,
                            std::span<const double> thresholds, QrtProfiles profiles) {
  std::ofstream file = CreateTextFile(result_path);
  file << kQrtTitleLine1 << "\n" << kQrtTitleLine2 << "\n\n";
  if (!HasTraitBlocks(data)) {
    WriteQrtInfoBlockIm(file, data, 0, 0, thresholds, kNamesFromDataSet, 0, profiles);
  }
  return static_cast<bool>(file);
}

bool AppendTraitBlockInfo(const std::string& result_path, const CSourceData& data, int trait,
                          int chromosome, std::span<const double> thresholds, int name_source) {
  // Appending keeps the data blocks already in the file.
  std::ofstream file(result_path, std::ios::binary | std::ios::app);
  if (!file) throw FileError(result_path, CannotCreateFileMessage(result_path));
  WriteQrtInfoBlockIm(file, data, trait, chromosome, thresholds, name_source, 0,
                      QrtProfiles::kEngineScan);
  return static_cast<bool>(file);
}

int RunMappingOfEveryTrait(const EngineDrivers& drivers, CSourceData& data, MappingMethod method,
                           const std::string& result_path, const std::string& trait_file,
                           const MappingSettings& settings) {
  std::ofstream commands = CreateTextFile("cmd.txt");
  RunTraits traits(drivers, data, trait_file, true, kImTraitNamesFile, EngineInput::kConverted);
  int failed = 0;
  const auto run = [&](const std::string& command, auto driver, const std::string& extra) {
    // Flushed before the driver starts, so that the file already names the command if the run
    // breaks off.
    commands << command << "\n" << std::flush;
    if (!(drivers.*driver)(command, extra).RanToEnd()) ++failed;
  };
  const bool interval = method == MappingMethod::kInterval;
  for (int i = 0; i < data.m_traitCount; ++i) {
    DeleteQuietly(kIntscanProgressFile);
    traits.Reach(i, i == 0);
    const int trait = traits.Number(i);
    const std::string extra = traits.Extra(false);
    // One selection serves every chromosome of the trait; if it fails, it is counted and the scans
    // still run.
    if (!interval) {
      run(CofactorSelectionCommand(trait, settings), &EngineDrivers::RunStepscan, extra);
    }
    ScanChromosomes(
        data, kAllChromosomes,
        [&](int chromosome) {
          return interval
                     ? IntervalMappingCommand(result_path, trait, chromosome, settings)
                     : CompositeIntervalMappingCommand(result_path, trait, chromosome, settings);
        },
        [&](const std::string& scan) {
          run(scan, interval ? &EngineDrivers::RunIntscan : &EngineDrivers::RunIntscanWithCofactors,
              extra);
          // A failed scan is already counted, so the remaining chromosomes go on.
          return true;
        },
        [&] { AppendLeftOutXChromosomeBlock(result_path); });
  }
  if (!interval) KeepCofactorTable();
  return failed;
}

std::vector<int> ScannedChromosomes(const CSourceData& data, int selection) {
  // With three chromosomes and an X, selection 0 gives 1, 2, 3; without an X it stays the single
  // entry 0, and selection 2 gives just 2.
  if (data.m_xChromosome < 0 || selection != kAllChromosomes) return {selection};
  std::vector<int> chromosomes;
  for (int c = 1; c <= data.m_chromosomeCount; ++c) chromosomes.push_back(c);
  return chromosomes;
}

void ScanChromosomes(const CSourceData& data, int selection,
                     const std::function<std::string(int chromosome)>& command,
                     const std::function<bool(const std::string& scan)>& run,
                     const std::function<void()>& left_out) {
  for (int chromosome : ScannedChromosomes(data, selection)) {
    // The data set counts the X from 0 and the commands from 1: index 2 is chromosome 3. Without
    // the test for a negative index, -1 + 1 would match selection 0 and treat a scan of all
    // chromosomes as the X.
    const bool x = data.m_xChromosome >= 0 && chromosome == data.m_xChromosome + 1;
    if (x && XChromosomeLeftOut(data)) {
      if (left_out) left_out();
      continue;
    }
    std::string scan = command(chromosome);
    // The finished command is changed in place, so the callers' command makers need not know about
    // the X.
    if (x) UseXChromosomeCross(scan);
    if (!run(scan)) return;
  }
}
