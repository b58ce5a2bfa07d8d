#include "analyses/scan/mapping_runs.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "analyses/scan/engine_drivers.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "platform/message_box.h"
#include "results/qrt_format.h"
#include "results/qrt_info_block.h"

namespace {

constexpr const char* kTraitNumberBase = "1";  // the first trait in memory is trait 1

void DeleteQuietly(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

// Keeps the cofactor table of the run's last trait as "Cofactor.txt".
void KeepCofactorTable() {
  DeleteQuietly("Cofactor.txt");
  std::error_code ignored;
  std::filesystem::rename(kCofactorFile, "Cofactor.txt", ignored);
}

}  // namespace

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
                            std::span<const double> thresholds) {
  std::ofstream file(result_path, std::ios::binary | std::ios::trunc);
  if (!file) {
    platform::MessageBox(
        FormatText("Veltrixpad cannot create the file <%s>. ", result_path.c_str()));
    return false;
  }
  file << kQrtTitleLine1 << "\n" << kQrtTitleLine2 << "\n\n";
  WriteQrtInfoBlockIm(file, data, 0, 0, thresholds, kNamesFromDataSet, 0);
  return static_cast<bool>(file);
}

void RunMappingOfEveryTrait(const EngineDrivers& drivers, const CSourceData& data,
                            MappingMethod method, const std::string& result_path,
                            const MappingSettings& settings) {
  std::ofstream commands("cmd.txt", std::ios::binary | std::ios::trunc);
  if (!commands) {
    platform::MessageBox("Veltrixpad cannot create the file <cmd.txt>. ");
    return;
  }
  const auto log = [&commands](const std::string& command) {
    commands << command << "\n" << std::flush;
  };
  constexpr int kAllChromosomes = 0;
  for (int trait = 1; trait <= TraitsInMemory(data); ++trait) {
    DeleteQuietly("Iscan.t~t");
    if (method == MappingMethod::kInterval) {
      const std::string scan =
          IntervalMappingCommand(result_path, trait, kAllChromosomes, settings);
      log(scan);
      drivers.RunIntscan(scan, kTraitNumberBase);
    } else {
      const std::string selection = CofactorSelectionCommand(trait, settings);
      const std::string scan =
          CompositeIntervalMappingCommand(result_path, trait, kAllChromosomes, settings);
      log(selection);
      log(scan);
      drivers.RunStepscan(selection, kTraitNumberBase);
      drivers.RunIntscanWithCofactors(scan, kTraitNumberBase);
    }
  }
  if (method == MappingMethod::kComposite) KeepCofactorTable();
}

int TraitsInMemory(const CSourceData& data) {
  return std::min(data.m_traitCount, kTraitWindowSize);
}
