/*
 * Prepares the engine's input for a scan and keeps it in step with the trait being run. The
 * constructor either converts the whole data set at once or sets up a pager; in the paged case
 * Reach must be called before a trait's Number, Record or Extra is used, because these depend on
 * the loaded block.
 */
#include "analyses/scan/run_traits.h"

#include "analyses/scan/mapping_runs.h"
#include "analyses/scan/scan_run_control.h"
#include "analyses/scan/unproduced_scores.h"
#include "analyses/scan/x_chromosome_scan.h"
#include "dataset/dataset_statistics.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "results/qrt_format.h"

RunTraits::RunTraits(const EngineDrivers& drivers, CSourceData& data, const std::string& trait_file,
                     bool x_cross, const char* names_file, EngineInput input)
    : data_(data), x_cross_(x_cross && data.m_xChromosome >= 0) {
  // The paged case returns before any conversion and ignores `input`. The names file is opened
  // here alone, so a run held in memory collects no names.
  if (HasTraitBlocks(data)) {
    pager_ = std::make_unique<TraitBlockPager>(drivers, data, trait_file);
    if (names_file != nullptr) names_.open(names_file, std::ios::binary | std::ios::trunc);
    return;
  }
  if (input == EngineInput::kConvert) {
    ConvertDataSetForEngine(drivers, data);
  } else {
    // Converted for the basic statistics, which count the scores that the
    // cross cannot produce; the scans read them as missing.
    ReadUnproducedScoresAsMissing(data);
  }
  if (x_cross_) WriteXChromosomeCross(data);
}

void RunTraits::Reach(int trait, bool first_of_run) {
  if (!pager_) return;
  // The pager stands first in the condition so that its block is loaded even without an X cross.
  // The X data is written again when the pager reports true.
  if (pager_->Reach(trait, first_of_run) && x_cross_) WriteXChromosomeCross(data_);
  if (names_.is_open()) {
    // Record gives a place within the block, so the name and deviation are read after the pager
    // has reached the trait.
    names_ << data_.m_traits[Record(trait)].m_name << " "
           << QrtStdDevText(GetTraitStdDev(data_, Record(trait))) << " " << std::flush;
  }
}

std::string RunTraits::Extra(bool trailing_blank) const {
  if (!pager_) return kTraitsInMemoryExtra;
  return FormatText(trailing_blank ? "%d " : "%d", pager_->Base() + 1);
}

std::string ForAllTraits(const std::string& command, int trait) {
  const std::string number = FormatText(" -t %d ", trait);
  std::string all = command;
  // The command must contain the number with its blanks, or replace throws std::out_of_range. The
  // blanks keep " -t 3 " from matching inside " -t 33 ".
  all.replace(all.find(number), number.size(), " -t all ");
  return all;
}
