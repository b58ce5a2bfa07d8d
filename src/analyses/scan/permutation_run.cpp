#include "analyses/scan/permutation_run.h"

#include "analyses/scan/analysis_chain.h"
#include "analyses/scan/engine_work_files.h"
#include "analyses/scan/permutation_thresholds.h"
#include "analyses/scan/x_chromosome_scan.h"
#include "foundation/whole_file.h"
#include "platform/clock.h"

namespace {

constexpr int kAfterPermutedTraitMs = 500;
constexpr int kOnePermutation = 0;

}  // namespace

void ConvertPermutedReplicate(const EngineDrivers& drivers, CSourceData& data) {
  ConvertPermutedDataSet(drivers, data, kOnePermutation);
  if (data.m_xChromosome >= 0) WriteXChromosomeCross(data);
}

void RunPermutationTest(const EngineDrivers& drivers, CSourceData& data, const MappingRun& run,
                        const ScanRunControl& control, const PermutedTraitRuns& trait_runs) {
  std::ofstream commands = CreateCommandsFile();
  WriteTextFile("", kPermutedScansFile);
  RunTraits traits(drivers, data, run.trait_file, true);
  const bool data_set_mappable = DataSetMappingObstacle(data).empty();
  for (int i = run.first_trait; i <= run.last_trait && !control.stop_requested(); ++i) {
    control.trait_started(i + 1);
    traits.Reach(i, i == run.first_trait);
    DeleteQuietly(kPermutationMaximaFile);
    DeleteQuietly(kPermutationTableFile);
    // The trait's file holds this run's replicates or none: an earlier
    // run's maxima neither stay for a trait that this run started (and
    // stopped, or failed in) nor mix with this run's. It starts empty, as
    // Intscan reads it (for the statistics of the data as they are).
    const std::string trait_file = PermutationFileName(run.result_path, i + 1);
    // A trait that cannot be mapped has no permutation maxima (each of its
    // scans would fail, slowly), and its threshold stays.
    if (!data_set_mappable || !TraitValuesObstacle(data, traits.Record(i)).empty()) {
      DeleteQuietly(trait_file);
      continue;
    }
    WriteTextFile("", trait_file);
    trait_runs(commands, traits, i);
    platform::Pause(kAfterPermutedTraitMs);
    // Intscan's replicate maxima replace what it wrote to the trait's
    // permutation file; without maxima that stays (and reads as none).
    const std::string maxima = ReadEngineOutput(kPermutationMaximaFile);
    if (!maxima.empty()) WriteTextFile(maxima, trait_file);
  }
}
