#pragma once
// The traits of a large data set, paged through the engine's cross data in
// blocks. A data set of more than 320 traits holds 320 of them in its trait
// records and every value in its trait file (".00t"); the engine sees only
// the traits written into "tmp.00c". A run over such traits loads the block
// of 320 that holds a trait into the records and converts the data set for
// the engine again, then names the trait by its place in the block ("-t")
// and passes the block's first trait number as the drivers' extra text, so
// that Intscan reports the trait's own number.

#include <fstream>
#include <string>

class CSourceData;
class EngineDrivers;

class TraitBlockPager {
 public:
  // The data set's trait file; throws ScanRunError when it cannot be opened.
  TraitBlockPager(const EngineDrivers& drivers, CSourceData& data, std::string trait_file);
  // Loads the first block again, so that the data set holds the traits it
  // held before the run.
  ~TraitBlockPager();
  TraitBlockPager(const TraitBlockPager&) = delete;
  TraitBlockPager& operator=(const TraitBlockPager&) = delete;

  // Before the run's trait of this 0-based index: loads and converts its
  // block when the trait starts a block or is the run's first; true when it
  // did.
  bool Reach(int trait, bool first_of_run);
  // The 0-based index of the loaded block's first trait.
  int Base() const { return base_; }
  // The trait's number in the loaded block, for "-t".
  int NumberInBlock(int trait) const { return trait - base_ + 1; }

 private:
  void Load(int base);

  const EngineDrivers& drivers_;
  CSourceData& data_;
  std::string trait_file_;
  int base_ = 0;
};

// The drivers' extra text of a run over the traits in memory.
inline constexpr const char* kTraitsInMemoryExtra = "1";

// Whether the data set has more traits than its trait records hold.
bool HasTraitBlocks(const CSourceData& data);
