#include "analyses/scan/half_sib_im_run.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>

#include "analyses/mim/mt_mim_data.h"
#include "analyses/multitrait_mim/mt_mim_model.h"
#include "analyses/scan/analysis_chain.h"
#include "analyses/scan/chromosome_scan_positions.h"
#include "analyses/scan/permutation_thresholds.h"
#include "dataset/half_sib_grid_absence.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/lr_profile_row.h"
#include "foundation/random_numbers.h"
#include "foundation/staged_file.h"
#include "foundation/whole_file.h"

namespace {

// The trait values of population 0, [population][individual][trait].
using TraitTable = std::vector<std::vector<std::vector<double>>>;

TraitTable PopulationTraitTable(const CSourceData& data) {
  const int n = PopulationIndividualCount(data, 0);
  const int traits = PopulationTraitCount(data, 0);
  TraitTable table(1, std::vector<std::vector<double>>(n, std::vector<double>(traits)));
  for (int i = 0; i < n; ++i)
    for (int t = 0; t < traits; ++t) table[0][i][t] = PopulationTraitValue(data, 0, t, i);
  return table;
}

// The one-QTL, one-trait model of the first trait of the run.
struct ScanModel {
  CMtMimData block;
  std::unique_ptr<CMtMimModel> model;
  double null_value = 0.0;

  ScanModel(const CSourceData& data, int trait) {
    CMtMimSelection selection;
    selection.popnum = 1;
    selection.popindex = {0};
    selection.traitnum = {1};
    selection.traitindex = {{trait}};
    if (BuildMtMimData(data, block, selection) != 0)
      throw ScanRunError(FormatText("Trait %d cannot be mapped as half-sib data. ", trait + 1));
    const int qtl[1] = {1};
    model = std::make_unique<CMtMimModel>(qtl, &block, "");
    model->SetAllMainEffects(1);
    model->SetAllEpistasis(0);
  }

  void Place(int chromosome, double position) {
    const int chromosomes[1] = {chromosome};
    const double positions[1] = {position};
    model->SetQtlPositions(0, chromosomes, positions);
  }

  // The model with the QTL's effect held at zero, the QTL just behind the
  // first marker of the first chromosome with a marker interval (the model
  // has no QTL off the markers); nothing to fit when no chromosome has one,
  // as no position is scanned then.
  void FitNull(bool quiet) {
    const auto with_interval =
        std::find_if(block.mkpos.begin(), block.mkpos.end(),
                     [](const std::vector<double>& markers) { return markers.size() >= 2; });
    if (with_interval == block.mkpos.end()) return;
    const std::vector<double>& markers = *with_interval;
    Place(static_cast<int>(with_interval - block.mkpos.begin()),
          std::min(markers[0] + 0.1, 0.5 * (markers[0] + markers[1])));
    const int held[1] = {1};
    model->SetEffectMask(0, 0, held);
    null_value = quiet ? model->FitQuiet() : model->Fit(0, "");
    model->ClearEffectMasks();
  }

  double Additive() const {
    const CMtMimPopulation& pop = model->Pop(0);
    return pop.effect.empty() || pop.effect[0].empty() ? 0.0 : pop.effect[0][0];
  }
};

double WalkStep(double walk) { return walk >= kSmallestHalfSibWalk ? walk : kSmallestHalfSibWalk; }

// Refuses data read without the probability grid that the model fits.
void RequireProbabilityGrid(const CSourceData& data) {
  const std::string missing = MissingHalfSibGridMessage(data);
  if (!missing.empty()) throw ScanRunError(missing);
}

// The 0-based chromosomes of a run: the one chosen (1-based), or all of the
// block's `count` when `chosen` is 0. A chromosome the block does not have
// is refused: it would name no marker positions to walk.
std::vector<int> ChosenChromosomes(int count, int chosen) {
  if (chosen < 0 || chosen > count)
    throw ScanRunError(FormatText("The data set has no chromosome %d. ", chosen));
  if (chosen != 0) return {chosen - 1};
  std::vector<int> all(static_cast<std::size_t>(std::max(count, 0)));
  for (int c = 0; c < count; ++c) all[c] = c;
  return all;
}

// A choice of chromosomes on which the walk places no position is refused
// with the message of the check (NoScanPositionMessage).
void RequireScanPosition(const CSourceData& data, int chosen) {
  const std::string refusal = NoScanPositionMessage(data, chosen, ScanPositionRule::kHalfSibWalk);
  if (!refusal.empty()) throw ScanRunError(refusal);
}

// Whether trait t can be scanned: its values have no obstacle
// (analysis_chain.h). Without variance, or with an infinite one, the
// model's LRs would be no numbers.
bool Scannable(const CSourceData& data, int t) {
  return t >= data.TraitsInMemory() || TraitValuesObstacle(data, t).empty();
}

// The profile of trait t (0-based) over the run's chromosomes (0-based): a
// line per position in the result and in the CSV file. False when the run
// was asked to stop before a position.
bool ScanPositions(ScanModel& scan, int t, const HalfSibImRun& run,
                   const std::vector<int>& chromosomes, std::ostream& result, std::ostream& csv,
                   HalfSibImProgress& progress, const ScanRunControl& control) {
  const double step = WalkStep(run.walk);
  scan.FitNull(false);
  for (int c : chromosomes) {
    const std::vector<double>& markers = scan.block.mkpos[c];
    const double start = markers.front();
    const double end = markers.back();
    for (double pos = start; pos < end; pos += step) {
      if (control.stop_requested()) return false;
      progress.first = c + 1;
      progress.second = static_cast<int>(pos);
      scan.Place(c, pos);
      const double lr = 2.0 * (scan.model->Fit(0, "") - scan.null_value);
      scan.model->ExplainedVariance();
      const double additive = scan.Additive();
      // The position on the data set's map (in Morgans), as the result's
      // "-cnum" lines place the markers.
      result << LrProfileRow(c + 1, 1, pos * 0.01, lr, additive, scan.model->m_explained);
      csv << FormatText("%3d,%3d,%3d,%.4f,%10.4f,%10.4f\n", t + 1, c + 1, 1, pos * 0.01, lr,
                        additive);
    }
  }
  return true;
}

// The file opened for writing (std::ios::app or std::ios::trunc).
std::ofstream OpenForWriting(const std::string& path, std::ios::openmode how) {
  std::ofstream file(path, how | std::ios::binary);
  if (!file) throw ScanRunError(CannotCreateFileMessage(path));
  return file;
}

}  // namespace

void RunHalfSibImTraits(const CSourceData& data, const HalfSibImRun& run,
                        HalfSibImProgress& progress, const ScanRunControl& control) {
  RequireProbabilityGrid(data);
  ScanModel scan(data, run.first_trait);
  const std::vector<int> scanned = ChosenChromosomes(scan.block.chrnum, run.chromosome);
  RequireScanPosition(data, run.chromosome);
  const TraitTable values = PopulationTraitTable(data);
  std::ofstream result = OpenForWriting(run.result_path, std::ios::app);
  std::ofstream csv = OpenForWriting(run.result_path + ".csv", std::ios::app);
  result << "\n\n";
  csv << "Trait,Chromosome,Marker,Position,LRT,Effect\n";
  for (int t = run.first_trait; t <= run.last_trait; ++t) {
    if (control.stop_requested()) return;
    progress.trait = t + 1;
    control.trait_started(t + 1);
    result << FormatText("-trait %d\n", t + 1)
           << " c  m position     H0:H1         H1:a            R2\n-s\n";
    // A trait that cannot be mapped keeps its block, without positions.
    if (Scannable(data, t)) {
      if (t != run.first_trait) {
        scan.model->SetTraitValues(values, 0, t);
        scan.model->ComputeTraitMoments();
      }
      if (!ScanPositions(scan, t, run, scanned, result, csv, progress, control)) return;
    }
    result << "\n-e\n\n" << std::flush;
    csv << std::flush;
  }
}

std::vector<std::vector<double>> RunHalfSibImPermutations(const CSourceData& data,
                                                          const HalfSibImRun& run,
                                                          HalfSibImProgress& progress,
                                                          const ScanRunControl& control) {
  RequireProbabilityGrid(data);
  ScanModel scan(data, run.first_trait);
  const std::vector<int> scanned = ChosenChromosomes(scan.block.chrnum, run.chromosome);
  RequireScanPosition(data, run.chromosome);
  const TraitTable values = PopulationTraitTable(data);
  const int n = static_cast<int>(values[0].size());
  const double step = WalkStep(run.walk);
  std::vector<int> order(static_cast<std::size_t>(std::max(n, 1)));
  // Both files replace the last finished test's only when this test
  // finishes: a stopped test leaves them as they were, and nothing of its own.
  StagedFile table(PermutationTableName(run.result_path));
  StagedFile ranks(table.path() + ".txt");
  table.Create();
  ranks.Create();
  // Each permutation draws from its own seed, so that permutations of the
  // same second differ.
  std::int32_t seed = SeedFromClock() + 26;
  std::vector<std::vector<double>> maxima;
  for (int t = run.first_trait; t <= run.last_trait; ++t) {
    progress.trait = t + 1;
    control.trait_started(t + 1);
    std::vector<double>& row = maxima.emplace_back();
    // A trait that cannot be mapped has no maxima.
    const bool scannable = Scannable(data, t);
    for (int j = 0; scannable && j < run.permutations; ++j) {
      if (control.stop_requested()) return maxima;
      progress.first = j + 1;
      std::int32_t draw = seed;
      seed += 2;
      RandomPermutation(order.data(), n, &draw);
      scan.model->SetTraitValuesPermuted(order, values, 0, t);
      scan.model->ComputeTraitMoments();
      // Each permutation is measured against its own trait values' null.
      scan.FitNull(true);
      double largest = -1e38;
      for (int c : scanned) {
        progress.second = c + 1;
        const std::vector<double>& markers = scan.block.mkpos[c];
        for (double pos = markers.front(); pos < markers.back(); pos += step) {
          if (control.stop_requested()) return maxima;
          scan.Place(c, std::floor(2.0 * pos + 0.5) / 2.0);
          largest = std::max(largest, 2.0 * (scan.model->FitQuiet() - scan.null_value));
        }
      }
      row.push_back(largest);
    }
    std::sort(row.begin(), row.end(), std::greater<>());
    ranks.stream() << FormatText("\nTrait - %d\n", t + 1);
    for (std::size_t j = 0; j < row.size(); ++j)
      ranks.stream() << FormatText("%4d  %7.2f\n", static_cast<int>(j) + 1, row[j]);
    ranks.stream() << std::flush;
  }
  for (int j = 0; j < run.permutations; ++j) {
    for (const std::vector<double>& row : maxima) {
      table.stream() << (static_cast<std::size_t>(j) < row.size() ? FormatText("%7.2f  ", row[j])
                                                                  : FormatText("%7s  ", "-"));
    }
    table.stream() << "\n";
  }
  table.Commit();
  ranks.Commit();
  return maxima;
}

std::string HalfSibImProgressText(bool permutation_test, const HalfSibImProgress& progress) {
  const int trait = progress.trait;
  const int first = progress.first;
  const int second = progress.second;
  if (!permutation_test) {
    return "\r\n   HS IM may take long time to run!" +
           FormatText("\r\n\r\n\r\n     Trait-%d  ->  Chromosome:   %d   Position (cM):  %d ",
                      trait, first, second);
  }
  return "\r\n   HS IM Permutation may take long time to run!" +
         FormatText("\r\n\r\n\r\n     Trait-%d    Replication:   %d   Chromosome:  %d ", trait,
                    first, second);
}
