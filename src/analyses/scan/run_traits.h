#pragma once
// The traits that a scan run of a working window goes through, as the
// engine sees them. A run converts the data set for the engine when it
// starts ("tmp.00m", "tmp.00c") and, when asked, writes the X chromosome's
// cross data ("tmp.0xc") too. A data set of more than 320 traits is paged
// through the engine's cross data in blocks (trait_blocks.h): the block that
// holds a trait is loaded and converted before the trait runs, the trait is
// named by its place in the block, and its name and standard deviation are
// collected in a file from which the information block is written when the
// run ends (for the information block).

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "analyses/scan/trait_blocks.h"

class CSourceData;
class EngineDrivers;

// Whether a run converts the data set for the engine when it starts, or
// finds it converted ("tmp.00m", "tmp.00c"), as the headless chain's basic
// statistics leave it (its scores that the cross cannot produce are then
// made missing, as a conversion for a run makes them; unproduced_scores.h).
// The blocks of a paged run are converted as they are reached either way.
enum class EngineInput { kConvert, kConverted };

class RunTraits {
 public:
  // Converts the data set unless it is converted already (or opens its trait
  // file, whose blocks are converted as they are reached, and creates the
  // names file when one is named); throws ScanRunError when that fails.
  RunTraits(const EngineDrivers& drivers, CSourceData& data, const std::string& trait_file,
            bool x_cross, const char* names_file = nullptr,
            EngineInput input = EngineInput::kConvert);

  bool Paged() const { return pager_ != nullptr; }
  // Before the trait of this 0-based index: its block is loaded and
  // converted when it needs to be, and the names file gets "%s " with its
  // name and "%f " with its standard deviation.
  void Reach(int trait, bool first_of_run);
  // Its number in the engine's cross data, for "-t", and its trait record.
  int Number(int trait) const { return pager_ ? pager_->NumberInBlock(trait) : trait + 1; }
  int Record(int trait) const { return Number(trait) - 1; }
  // The drivers' extra text: the first trait number of the loaded block,
  // "%d " (or "%d" without the blank), or "1" when nothing is paged.
  std::string Extra(bool trailing_blank = true) const;

 private:
  CSourceData& data_;
  bool x_cross_;
  std::unique_ptr<TraitBlockPager> pager_;
  std::ofstream names_;
};

// A command with the word "all" in place of its trait number (" -t <n> "),
// which a paged run writes to "cmd.txt" once for all its traits.
std::string ForAllTraits(const std::string& command, int trait);
