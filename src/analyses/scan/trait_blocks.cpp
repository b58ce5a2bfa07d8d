#include "analyses/scan/trait_blocks.h"

#include <utility>

#include "analyses/scan/scan_run_control.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"

TraitBlockPager::TraitBlockPager(const EngineDrivers& drivers, CSourceData& data,
                                 std::string trait_file)
    : drivers_(drivers), data_(data), trait_file_(std::move(trait_file)) {
  if (!std::ifstream(trait_file_)) {
    throw ScanRunError(FormatText("File <%s> can not be opened", trait_file_.c_str()));
  }
}

TraitBlockPager::~TraitBlockPager() {
  if (base_ != 0) Load(0);
}

bool TraitBlockPager::Reach(int trait, bool first_of_run) {
  if (trait % kTraitWindowSize != 0 && !first_of_run) return false;
  Load(trait / kTraitWindowSize * kTraitWindowSize);
  ConvertDataSetForEngine(drivers_, data_);
  return true;
}

void TraitBlockPager::Load(int base) {
  // The file is read afresh for each block: in the trait-major layout (one
  // line per trait behind "-start traits") the block's first line is found
  // by counting lines; the other layout is read whole by the data set.
  std::ifstream file(trait_file_);
  std::string line;
  std::getline(file, line);
  const bool trait_major = line == "-start traits";
  for (int skipped = 0; trait_major && skipped < base && std::getline(file, line); ++skipped) {
  }
  data_.LoadTraitWindow(base, file, trait_major ? kTraitMajorLayout : kIndividualMajorLayout);
  base_ = base;
}

bool HasTraitBlocks(const CSourceData& data) { return data.m_traitCount > kTraitWindowSize; }
