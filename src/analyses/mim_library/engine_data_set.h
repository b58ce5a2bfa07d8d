#pragma once
// The data of a library call: the engine's map and cross files, read with
// the engine's readers, as a data set of the kind the workbench loads
// (CSourceData), so that the MIM engine's records, model texts and genome
// walks work on it as on the window's data set.
//
// Marker positions run from each chromosome's start as the engine's maps
// have them (the first marker at 0 unless the map has telomeres), so that a
// data set written for the engine by the workbench comes back with its
// distances; genotypes carry the symbols "AA", "Aa", "aa", "A-", "a-" and
// "--" of their classes; a missing trait value is the data set's missing
// value. The traits stay in the loader's arrays: the data set's trait
// records hold a window of at most 320 of them, which SelectTrait moves.

#include <memory>
#include <string>
#include <vector>

class CSourceData;

namespace mim_library {

struct EngineDataSet {
  EngineDataSet();
  ~EngineDataSet();
  EngineDataSet(EngineDataSet&&) noexcept;
  EngineDataSet& operator=(EngineDataSet&&) noexcept;

  std::unique_ptr<CSourceData> source;
  std::vector<std::string> trait_names;          // [trait], 0-based
  std::vector<std::vector<double>> trait_values;  // [trait][individual]

  int TraitCount() const { return static_cast<int>(trait_names.size()); }
};

// Reads the map and the cross file (the readers' messages go to the log file
// when one is named). Returns the empty text, or why the files cannot serve
// a MIM analysis: a file that cannot be read, no individuals, a cross the
// MIM models do not cover (Design III and half-sib data are analysed in the
// workbench). Must run inside an engine run (a reader that cannot go on ends
// it).
std::string LoadEngineDataSet(const std::string& map_file, const std::string& cross_file,
                              const std::string& log_file, EngineDataSet* data);

// Brings trait `trait` (0-based) into the data set's trait records and
// returns its record index.
int SelectTrait(EngineDataSet& data, int trait);

}  // namespace mim_library
