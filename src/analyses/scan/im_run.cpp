/*
 * Turns a run's range of traits into Intscan command lines and runs them one after another,
 * checking each run before going on. In both kinds of run ScanChromosomes builds a command through
 * one callback and hands it to a second that runs it, while RunTraits supplies the trait's number
 * in the engine's data and the extra input. The permutation test also passes results between scans
 * through fixed-name files, so its deletions, runs and reads must keep their order.
 */
#include "analyses/scan/im_run.h"

#include <fstream>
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

std::string ImPermutationCommand(const std::string& result_path, int number, int trait,
                                 int chromosome, const MappingSettings& settings,
                                 int permutations) {
  // The text ends in a blank so that a seed option can be appended directly.
  return IntervalMappingCommand(PermutationFileName(result_path, number), trait, chromosome,
                                settings) +
         FormatText(" -r %d ", permutations);
}

void RunImTraits(const EngineDrivers& drivers, CSourceData& data, const MappingRun& run,
                 const ScanRunControl& control) {
  std::ofstream commands = CreateCommandsFile();
  RunTraits traits(drivers, data, run.trait_file, true, kImTraitNamesFile);
  const auto command = [&run](int trait) {
    return [&run, trait](int chromosome) {
      return IntervalMappingCommand(run.result_path, trait, chromosome, run.settings);
    };
  };
  if (traits.Paged()) {
    // Trait numbers repeat from block to block when paging, so one line, built from trait 1 and
    // the first scanned chromosome, is logged for the whole run in place of a line per scan.
    const int first = ScannedChromosomes(data, run.chromosome).front();
    LogCommand(commands, ForAllTraits(command(1)(first), 1));
  }
  bool stopped = false;
  for (int i = run.first_trait; i <= run.last_trait && !stopped; ++i) {
    control.trait_started(i + 1);
    // Reach comes before Number and Extra are asked about the trait, since paging can change the
    // block they refer to.
    traits.Reach(i, i == run.first_trait);
    ScanChromosomes(
        data, run.chromosome, command(traits.Number(i)),
        [&](const std::string& scan) {
          if (!traits.Paged()) LogCommand(commands, scan);
          CheckEngineRun("Intscan", drivers.RunIntscan(scan, traits.Extra(false)));
          // A stop is noticed only after the current scan has finished and passed its check; the
          // flag then ends the trait loop as well as the chromosomes.
          stopped = control.stop_requested();
          return !stopped;
        },
        [&] { AppendLeftOutXChromosomeBlock(run.result_path); });
  }
}

namespace {

// The permutation test of a trait (im_run.h): one Intscan run, or one per
// chromosome where the mapping run scans chromosome by chromosome. Every
// chromosome's run then draws the same permutations from one seed, and a
// replicate's maximum is the largest of its chromosomes' ("veltrix.z3e").
void RunPermutedIntervalScans(const EngineDrivers& drivers, CSourceData& data,
                              const MappingRun& run, std::ofstream& commands,
                              const RunTraits& traits, int i) {
  // Intscan reads "-r 1" as one scan of the data as they are: the one
  // replicate of such a test is the trait's values permuted here, as the
  // composite interval mapping window permutes each of its replicates.
  const bool one_replicate = run.permutations == 1;
  // Permuted once, ahead of the chromosome loop, so that every chromosome is scanned with the same
  // reordered values.
  if (one_replicate) ConvertPermutedReplicate(drivers, data);
  const bool split = ScannedChromosomes(data, run.chromosome).size() > 1;
  // Drawn once per trait, outside the callbacks: replicate 7 must be the same permutation on each
  // chromosome, or its maxima could not be combined. A single replicate is already permuted and
  // needs no seed.
  const std::string seed =
      split && !one_replicate ? FormatText("-s %d ", DrawPermutationSeed()) : std::string();
  SplitScanMaxima maxima;
  ScanChromosomes(
      data, run.chromosome,
      [&](int chromosome) {
        return ImPermutationCommand(run.result_path, i + 1, traits.Number(i), chromosome,
                                    run.settings, run.permutations) +
               seed;
      },
      [&](const std::string& scan) {
        // Intscan goes on from a table it finds, so one left by the previous chromosome would be
        // continued; leftover maxima could be taken for this chromosome's.
        if (split) {
          DeleteQuietly(kPermutationMaximaFile);
          DeleteQuietly(kPermutationTableFile);
        }
        LogCommand(commands, scan);
        CheckEngineRun("Intscan", drivers.RunIntscan(scan, traits.Extra(false)));
        if (split) maxima.AddChromosomeRun(ReadEngineOutput(kPermutationMaximaFile));
        // Stop requests are not looked at between chromosomes, so a trait's combined maxima cover
        // all those scanned.
        return true;
      });
  // Replaces the last chromosome's maxima with the combined ones under the name Intscan uses: a
  // replicate with 8.1 and 12.4 on two chromosomes keeps 12.4.
  if (split) WriteTextFile(maxima.Text(), kPermutationMaximaFile);
}

}  // namespace

void RunImPermutations(const EngineDrivers& drivers, CSourceData& data, const MappingRun& run,
                       const ScanRunControl& control) {
  RunPermutationTest(
      drivers, data, run, control,
      [&drivers, &data, &run](std::ofstream& commands, const RunTraits& traits, int i) {
        RunPermutedIntervalScans(drivers, data, run, commands, traits, i);
      });
}

std::string ImRunProgress(int current, int first, int last, const std::string& intscan_progress) {
  return "\r\n   Interval mapping may take long time to run!" +
         IntscanProgressLine(intscan_progress) + TraitProgressLine(current, first, last) +
         "\r\n\r\n          " + LastNonEmptyLine(intscan_progress);
}
