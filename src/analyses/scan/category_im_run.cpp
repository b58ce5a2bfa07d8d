/*
 * Scans a range of category traits for QTL, either once per trait or repeatedly on permuted data
 * for a permutation test. Both runs fill and sort a block for a trait, pass it to the scan kernel,
 * which appends its profile to a file by name, and share one set of work arrays across their
 * scans. The plain run needs just the profiles, while the test collects the largest LR of each
 * scan and writes a table of them once all are done. A kernel error or a trait that cannot be
 * filled ends the run with ScanRunError; a stop request ends it quietly.
 */
#include "analyses/scan/category_im_run.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "analyses/scan/analysis_chain.h"
#include "analyses/scan/permutation_thresholds.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/staged_file.h"
#include "foundation/whole_file.h"

namespace {

constexpr const char* kProgressHeading = "\r\n   Category Trait IM may take long time to run!";

// The temporary stream closes at the end of the condition, so the file exists, empty and closed,
// before the kernel opens it by name to append.
void CreateEmpty(const std::string& path) {
  if (!std::ofstream(path, std::ios::binary | std::ios::trunc))
    throw ScanRunError(CannotCreateFileMessage(path));
}

// The block of other trait t, sorted by category; `order` and `seed` as the
// fill takes them.
CCategoryTraitData FillFor(const CSourceData& data, int t, int* order = nullptr,
                           std::int32_t* seed = nullptr) {
  CCategoryTraitData block;
  // A trait that cannot be filled ends the whole run with its problem text; it is not skipped.
  if (!FillCategoryTraitData(block, data, t, order, seed))
    throw ScanRunError(CategoryTraitProblem(data, t));
  SortCategoryTraitData(block);
  return block;
}

// One scan of a block, its profile appended to the file at `path`; throws
// when the kernel refused it.
CategoryScanResult ScanBlock(const CCategoryTraitData& block, const CategoryImRun& run,
                             const std::string& path, CategoryWorkArrays& work,
                             CategoryImProgress& progress) {
  int position = 0;
  int chromosome = 0;
  CategoryScanResult scan = ScanCategoryTraitQtl(1, &position, &chromosome, block, work, path,
                                                 run.walk, run.chromosome, progress.scan);
  // An error is thrown, but a stopped scan is returned as a normal result, so callers must test
  // its stopped flag before using its values.
  if (!scan.error.empty()) throw ScanRunError(scan.error);
  return scan;
}

// Hands the window's stop request to the kernel, so a run can end inside a long scan and not just
// between two scans.
void LinkStop(CategoryImProgress& progress, const ScanRunControl& control) {
  progress.scan.stopRequested = control.stop_requested;
}

}  // namespace

int CategoryWalkStep(const std::string& walk) {
  // The fraction is cut off and the step is held at 1 or more: "2.7" gives 2, while "0.5", "0" and
  // a text without a number give 1.
  return std::max(1, static_cast<int>(std::atof(walk.c_str())));
}

std::string CategoryPermutationProfilesName(const std::string& result_path) {
  return PermutationFileStem(result_path) + "-all-profiles.txt";
}

std::string CategoryImResultName(const std::string& source_path) {
  // The interval-mapping name "<stem>-I.qrt" with the category mark.
  const std::string name = MappingResultName(source_path, MappingMethod::kInterval);
  // Cuts the six characters of "-I.qrt" before adding the new ending, so "mouse-I.qrt" becomes
  // "mouse-CT-I.qrt". The 6 must match the ending that MappingResultName gives.
  return name.substr(0, name.size() - 6) + "-CT-I.qrt";
}

void RunCategoryImTraits(const CSourceData& data, const CCategoryTraitData& block,
                         const CategoryImRun& run, CategoryImProgress& progress,
                         const ScanRunControl& control) {
  LinkStop(progress, control);
  // The scans append, so without this an earlier run's profiles would stay in front of the new
  // ones.
  CreateEmpty(run.result_path);
  CategoryWorkArrays work;
  for (int t = run.first_trait; t <= run.last_trait; ++t) {
    if (control.stop_requested()) return;
    progress.trait = t + 1;
    control.trait_started(t + 1);
    const CategoryScanResult scan =
        ScanBlock(t == 0 ? block : FillFor(data, t), run, run.result_path, work, progress);
    if (scan.stopped) return;
  }
}

std::vector<std::vector<double>> RunCategoryImPermutations(const CSourceData& data,
                                                           const CategoryImRun& run,
                                                           CategoryImProgress& progress,
                                                           const ScanRunControl& control) {
  LinkStop(progress, control);
  // The profiles replace the last finished test's only when this test
  // finishes; the kernel appends them to the file by its name.
  StagedFile profiles(CategoryPermutationProfilesName(run.result_path));
  profiles.Create();
  // Closed here because the kernel writes to the staging file through its path, not through this
  // object.
  profiles.Close();
  // Opened to append, so the raw values of earlier tests stay and the blank lines set this test
  // apart.
  std::ofstream raw(PermutationFileStem(run.result_path) + "-all-raw.txt",
                    std::ios::app | std::ios::binary);
  raw << "\n\n";
  std::vector<std::vector<double>> maxima;
  // Holds at least one element, so that data() points to real storage even for a sample size of 0.
  std::vector<int> order(static_cast<std::size_t>(std::max(data.m_sampleSize, 1)));
  // Drawn once and passed by address to each fill, so one seed variable serves the permutations of
  // all traits in the run.
  std::int32_t seed = CategoryPermutationSeed();
  CategoryWorkArrays work;
  bool stopped = false;
  for (int t = run.first_trait; t <= run.last_trait && !stopped; ++t) {
    raw << FormatText("Trait - %d\n", t + 1) << std::flush;
    progress.trait = t + 1;
    control.trait_started(t + 1);
    // The reference holds until the next emplace_back, which comes with the next trait.
    std::vector<double>& row = maxima.emplace_back();
    for (int j = 0; j < run.permutations; ++j) {
      if (control.stop_requested()) {
        stopped = true;
        break;
      }
      progress.permutation = j + 1;
      const CategoryScanResult scan = ScanBlock(FillFor(data, t, order.data(), &seed), run,
                                                profiles.staging_path(), work, progress);
      if (scan.stopped) {
        stopped = true;
        break;
      }
      // Reached only by a scan that ran to its end, so a stopped scan adds no value to the row.
      row.push_back(scan.largestLr);
      // Flushed after each permutation, so the values found so far are in the file if the test is
      // stopped.
      raw << FormatText("%f\n", scan.largestLr) << std::flush;
    }
    // Puts the largest value first, for example 3.1, 8.4, 5.0 becomes 8.4, 5.0, 3.1. The raw file
    // keeps the order in which they were found.
    std::sort(row.begin(), row.end(), std::greater<>());
  }
  // The table reads run.permutations values from each column, and only a test that was not stopped
  // has filled every row that far. A stopped test writes no table and does not commit its
  // profiles, but still returns the maxima it has.
  if (!stopped) {
    std::vector<const double*> columns;
    for (const std::vector<double>& row : maxima) columns.push_back(row.data());
    WriteColumnsFile(columns.data(), static_cast<int>(columns.size()), run.permutations,
                     PermutationTableName(run.result_path));
    profiles.Commit();
  }
  return maxima;
}

std::string CategoryImProgressText(bool permutation_test, const CategoryImProgress& progress) {
  const int trait = progress.trait;
  // The scan's progress record carries the chromosome in current and the position in cM in total,
  // as the texts below show them.
  const int chromosome = progress.scan.current;
  const int position = progress.scan.total;
  if (!permutation_test) {
    return kProgressHeading +
           FormatText("\r\n\r\n\r\n     Trait-%d  ->  Chromosome:   %d   Position (cM):  %d ",
                      trait, chromosome, position);
  }
  return kProgressHeading +
         FormatText("\r\n\r\n\r\n     Trait-%d  ->  Permutation: %d\r\n\r\n  Chromosome:   %d   "
                    "Position (cM):  %d ",
                    trait, static_cast<int>(progress.permutation), chromosome, position);
}
