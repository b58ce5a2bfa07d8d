#include "analyses/scan/cim_run.h"

#include <fstream>
#include <memory>
#include <vector>

#include "analyses/scan/engine_drivers.h"
#include "analyses/scan/engine_work_files.h"
#include "analyses/scan/permutation_thresholds.h"
#include "analyses/scan/run_progress.h"
#include "analyses/scan/trait_blocks.h"
#include "dataset/dataset_statistics.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/whole_file.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "results/qrt_info_block.h"

namespace {

constexpr int kAfterStepscanMs = 200;
constexpr int kAfterPermutedTraitMs = 500;
constexpr const char* kNoOutput = " > NULL";

// Where the run's traits are: in the data set's trait records, or paged
// through them in blocks. The engine inputs are made when the run starts
// and again for each block; the mapping run also writes the X chromosome's
// cross data each time.
class TraitSource {
 public:
  TraitSource(const EngineDrivers& drivers, CSourceData& data, const CimRun& run, bool x_cross)
      : data_(data), x_cross_(x_cross && data.m_xChromosome >= 0) {
    if (HasTraitBlocks(data)) {
      pager_ = std::make_unique<TraitBlockPager>(drivers, data, run.trait_file);
      return;
    }
    ConvertDataSetForEngine(drivers, data);
    if (x_cross_) WriteXChromosomeCross(data);
  }
  bool Paged() const { return pager_ != nullptr; }
  // Before the trait of this 0-based index: its block is loaded and
  // converted when it needs to be.
  void Reach(int trait, bool first_of_run) {
    if (pager_ && pager_->Reach(trait, first_of_run) && x_cross_) WriteXChromosomeCross(data_);
  }
  // Its number in the engine's cross data, for "-t", and its record.
  int Number(int trait) const { return pager_ ? pager_->NumberInBlock(trait) : trait + 1; }
  int Record(int trait) const { return Number(trait) - 1; }
  std::string Extra() const { return pager_ ? pager_->Extra() : kTraitsInMemoryExtra; }

 private:
  CSourceData& data_;
  bool x_cross_;
  std::unique_ptr<TraitBlockPager> pager_;
};

// The chromosomes that one Intscan run of a trait scans: the selection
// (0 all) in one run, or each chromosome on its own when the data set has an
// X chromosome.
std::vector<int> ScannedChromosomes(const CSourceData& data, int selection) {
  if (data.m_xChromosome < 0 || selection != 0) return {selection};
  std::vector<int> chromosomes;
  for (int c = 1; c <= data.m_chromosomeCount; ++c) chromosomes.push_back(c);
  return chromosomes;
}

// The Intscan command of a trait and chromosome; on the X chromosome path
// the X chromosome's scan reads "tmp.0xc", and no command ends in "> NULL".
std::string ScanCommand(const CSourceData& data, const CimRun& run, int trait, int chromosome) {
  std::string command =
      CompositeIntervalMappingCommand(run.result_path, trait, chromosome, run.settings);
  if (data.m_xChromosome < 0) return command;
  command.resize(command.size() - std::string_view(kNoOutput).size());
  if (chromosome == data.m_xChromosome + 1) {
    const std::string input = std::string("-i ") + kEngineCrossFile;
    command.replace(command.find(input), input.size(),
                    std::string("-i ") + kXChromosomeCrossFile);
  }
  return command;
}

// A command with the word "all" in place of a trait number, which a run
// over trait blocks writes to "cmd.txt" for all its traits.
std::string ForAllTraits(const std::string& command, int trait) {
  const std::string number = FormatText(" -t %d ", trait);
  std::string all = command;
  all.replace(all.find(number), number.size(), " -t all ");
  return all;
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

void RunCimTraits(const EngineDrivers& drivers, CSourceData& data, const CimRun& run,
                  const ScanRunControl& control) {
  std::ofstream commands = CreateCommandsFile();
  TraitSource traits(drivers, data, run, true);
  const std::vector<int> chromosomes = ScannedChromosomes(data, run.chromosome);
  std::ofstream names;
  if (traits.Paged()) {
    names.open(kTraitBlockNamesFile, std::ios::binary | std::ios::trunc);
    LogCommand(commands, ForAllTraits(CofactorSelectionCommand(1, run.settings), 1));
    LogCommand(commands, ForAllTraits(ScanCommand(data, run, 1, chromosomes.front()), 1));
  }
  for (int i = run.first_trait; i <= run.last_trait; ++i) {
    DeleteQuietly(kIntscanProgressFile);
    control.trait_started(i + 1);
    traits.Reach(i, i == run.first_trait);
    const int trait = traits.Number(i);
    if (traits.Paged()) {
      names << data.m_traits[traits.Record(i)].m_name << " "
            << FormatText("%f ", GetTraitStdDev(data, traits.Record(i))) << std::flush;
    }
    const std::string stepscan = CofactorSelectionCommand(trait, run.settings);
    if (!traits.Paged()) LogCommand(commands, stepscan);
    CheckEngineRun("Stepscan", drivers.RunStepscan(stepscan, traits.Extra()));
    platform::Pause(kAfterStepscanMs);
    if (control.edit_cofactors) control.edit_cofactors();
    for (int chromosome : chromosomes) {
      const std::string scan = ScanCommand(data, run, trait, chromosome);
      if (!traits.Paged()) LogCommand(commands, scan);
      CheckEngineRun("Intscan", drivers.RunIntscanWithCofactors(scan, traits.Extra()));
      if (control.stop_requested()) return;
    }
  }
}

void RunCimPermutations(const EngineDrivers& drivers, CSourceData& data, const CimRun& run,
                        const ScanRunControl& control) {
  std::ofstream commands = CreateCommandsFile();
  WriteTextFile("", kPermutedScansFile);
  TraitSource traits(drivers, data, run, false);
  for (int i = run.first_trait; i <= run.last_trait && !control.stop_requested(); ++i) {
    control.trait_started(i + 1);
    traits.Reach(i, i == run.first_trait);
    DeleteQuietly(kPermutationMaximaFile);
    DeleteQuietly(kPermutationTableFile);
    const int trait = traits.Number(i);
    const std::string stepscan = CofactorSelectionCommand(trait, run.settings);
    const std::string scan = CimPermutationCommand(run.result_path, i + 1, trait, run.chromosome,
                                                   run.settings, run.permutations);
    LogCommand(commands, stepscan);
    LogCommand(commands, scan);
    CheckEngineRun("Stepscan", drivers.RunStepscan(stepscan, traits.Extra()));
    CheckEngineRun("Intscan", drivers.RunIntscanWithCofactors(scan, traits.Extra()));
    platform::Pause(kAfterPermutedTraitMs);
    // Intscan's output file becomes the trait's permutation file: its
    // replicate maxima.
    WriteTextFile(ReadTextFile(kPermutationMaximaFile), PermutationFileName(run.result_path, i + 1));
  }
}

bool AppendTraitBlockInfo(const std::string& result_path, const CSourceData& data, int trait,
                          int chromosome, std::span<const double> thresholds) {
  std::ofstream file(result_path, std::ios::binary | std::ios::app);
  if (!file) {
    platform::MessageBox(FormatText("Veltrixpad cannot create the file <%s>. ", result_path.c_str()));
    return false;
  }
  WriteQrtInfoBlockIm(file, data, trait, chromosome, thresholds, kNamesFrom123Txt, 0);
  return static_cast<bool>(file);
}

std::string CimRunProgress(int current, int first, int last, const std::string& intscan_progress,
                           const std::string& stepscan_progress) {
  std::string text = "\r\n Composite interval mapping may take long time to run!" +
                     TraitProgressLine(current, first, last);
  if (!intscan_progress.empty()) {
    return text +
           FormatText("\r\n\r\n   Now Intscan (%d) is running ...",
                      static_cast<int>(intscan_progress.size())) +
           "\r\n\r\n          " + LastNonEmptyLine(intscan_progress);
  }
  return text +
         FormatText("\r\n\r\n   Now Stepscan (%d) is running ...",
                    static_cast<int>(stepscan_progress.size())) +
         "\r\n\r\n             " + LastNonEmptyLine(stepscan_progress);
}

std::string CimPermutationProgress(int current, int first, int last, int permutations,
                                   const std::string& intscan_progress,
                                   const std::string& maxima_text) {
  return "\r\n CIM permutation may take long time to run!" +
         FormatText("\r\n\r\n   Now Intscan (%d) is running ...",
                    static_cast<int>(intscan_progress.size())) +
         TraitProgressLine(current, first, last) +
         FormatText("   Replication: %d / %d",
                    static_cast<int>(ReadPermutationMaxima(maxima_text).size()), permutations) +
         "\r\n\r\n          " + LastNonEmptyLine(intscan_progress);
}
