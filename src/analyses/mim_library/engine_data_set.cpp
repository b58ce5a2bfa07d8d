/*
 * Loads a map file and a cross file through the engine's readers and copies the result into a
 * CSourceData and the loader's trait arrays. The engine's parameter block lives only during
 * LoadEngineDataSet, so whatever is kept must be copied out before it returns. The map is copied
 * first, because the genotype copy runs over the chromosome and marker counts it sets; the trait
 * window is filled last, from the arrays. The engine counts chromosomes, markers, individuals and
 * traits from 1 and the data set from 0, hence the + 1 in the indexes.
 */
#include "analyses/mim_library/engine_data_set.h"

#include <algorithm>
#include <filesystem>

#include "dataset/source_data.h"
#include "engine/core/cross_readers.h"
#include "engine/core/engine_state.h"
#include "engine/core/individual.h"
#include "engine/core/map_readers.h"
#include "engine/core/markermap.h"
#include "engine/core/params.h"
#include "engine/core/run_setup.h"
#include "engine/core/unlinked_intervals.h"
#include "foundation/cross_type.h"
#include "foundation/format_text.h"
#include "foundation/missing_value.h"

namespace mim_library {
namespace {

// The symbols of the genotype classes AA, Aa, aa, A-, a-, --.
constexpr const char* kSymbols[6] = {"AA", "Aa", "aa", "A-", "a-", "--"};

// The symbol of an engine genotype code (aa -1, Aa 0, AA 1, a- -2, A- 2,
// anything else unknown).
const char* SymbolOfCode(int code) {
  switch (code) {
    case 1:
      return kSymbols[0];
    case 0:
      return kSymbols[1];
    case -1:
      return kSymbols[2];
    case 2:
      return kSymbols[3];
    case -2:
      return kSymbols[4];
    default:
      return kSymbols[5];
  }
}

// A parameter block of the engine for the length of the reading.
class EngineBlock {
 public:
  // The second argument chooses between making the block (1) and releasing it (0). Copying is
  // deleted because two owners would release the same block twice.
  EngineBlock() : P_(engine::create_params(nullptr, 1, nullptr)) {}
  ~EngineBlock() { engine::create_params(P_, 0, nullptr); }
  EngineBlock(const EngineBlock&) = delete;
  EngineBlock& operator=(const EngineBlock&) = delete;
  engine::params* get() const { return P_; }

 private:
  engine::params* P_;
};

bool Readable(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

std::string Cell(char** table, int index, const std::string& otherwise) {
  return table != nullptr && table[index][0] != '\0' ? std::string(table[index]) : otherwise;
}

// Chromosomes and markers from the map: positions in cM from the
// chromosome's start (the left telomere first when the map has telomeres).
void CopyMap(const engine::markermap& map, CSourceData& source) {
  const bool telomeres = map.mean_telomere > 0.0;
  source.m_chromosomeCount = map.chromosomes;
  int total = 0;
  for (int c = 0; c < map.chromosomes; ++c) {
    const int markers = map.markers_per_chrom[c + 1];
    source.EnsureMarkerCapacity(c, markers);
    source.m_markerCounts[c] = markers;
    source.m_chromosomeNames[c] = Cell(map.chromosome_names, c + 1, FormatText("C%d", c + 1));
    // Interval 0 is the stretch before the first marker, and interval k + 1 the one after marker
    // k. With a telomere stretch of 3 cM and intervals of 10 and 5 cM the markers lie at 3, 13 and
    // 18; without telomeres they lie at 0, 10 and 15.
    double position = telomeres ? engine::interval_centimorgans(&map, c + 1, 0) : 0.0;
    for (int k = 0; k < markers; ++k) {
      CMarkerInfo& marker = source.m_markers[c][k];
      source.PrepareMarker(marker);
      const int name = map.name_index != nullptr ? map.name_index[c + 1][k + 1] : 0;
      // An index outside 1 to total_markers, or an empty name, gives a made-up name: the third
      // marker of the second chromosome becomes C2M3.
      marker.m_name = name >= 1 && name <= map.total_markers
                          ? Cell(map.marker_names, name, "")
                          : FormatText("C%dM%d", c + 1, k + 1);
      if (marker.m_name.empty()) marker.m_name = FormatText("C%dM%d", c + 1, k + 1);
      marker.m_position = position;
      marker.m_unscaledPosition = position;
      if (k + 1 < markers) position += engine::interval_centimorgans(&map, c + 1, k + 1);
    }
    // The length runs from the first marker to the last and leaves out the telomeres: markers at
    // 3, 13 and 18 give 15.
    source.m_chromosomeLengths[c] =
        markers > 0 ? source.m_markers[c][markers - 1].m_position - source.m_markers[c][0].m_position
                    : 0.0;
    total += markers;
  }
  source.m_totalMarkers = total;
  source.m_maxMarkers = map.max_markers;
}

void CopyIndividuals(const engine::params& P, CSourceData& source, EngineDataSet& data) {
  const engine::markermap& map = *P.markermap;
  const int n = P.nn;
  for (int i = 0; i < n; ++i) {
    const engine::individual& one = P.individuals[i + 1];
    source.m_individualNames[i] =
        one.name != nullptr && one.name[0] != '\0' ? one.name : CSourceData::DefaultIndividualName(i);
    for (int c = 0; c < source.m_chromosomeCount; ++c) {
      for (int k = 0; k < source.m_markerCounts[c]; ++k) {
        source.m_markers[c][k].m_genotypes.Set(i, SymbolOfCode(one.genotypes[c + 1][k + 1]));
      }
    }
  }
  const int traits = map.traits;
  data.trait_names.resize(traits);
  // Each value starts as missing and is overwritten only where the engine's value lies strictly
  // above kTraitPresentAbove; a value at or below that bound comes out as kMissingValue.
  data.trait_values.assign(traits, std::vector<double>(n, kMissingValue));
  for (int t = 0; t < traits; ++t) {
    data.trait_names[t] = Cell(map.trait_names, t + 1, FormatText("Trait-%d", t + 1));
    for (int i = 0; i < n; ++i) {
      const double value = P.individuals[i + 1].trait_values[t + 1];
      if (value > engine::kTraitPresentAbove) data.trait_values[t][i] = value;
    }
  }
}

// Puts traits first, first + 1, ... into the trait records.
void FillTraitWindow(EngineDataSet& data, int first) {
  CSourceData& source = *data.source;
  source.m_firstTraitInMemory = first;
  const int n = source.m_sampleSize;
  // Near the end of the traits fewer records are filled: with 400 traits and first = 320, records
  // 0 to 79 are written and the rest keep what they held.
  for (int record = 0; record < kTraitWindowSize && first + record < data.TraitCount(); ++record) {
    CTraitInfo& trait = source.m_traits[record];
    trait.m_name = data.trait_names[first + record];
    std::copy(data.trait_values[first + record].begin(),
              data.trait_values[first + record].begin() + n, trait.m_rawValues.begin());
  }
}

}  // namespace

// These are defined here and not in the header because unique_ptr needs the complete CSourceData
// to destroy it, and the header only declares that class.
EngineDataSet::EngineDataSet() = default;
EngineDataSet::~EngineDataSet() = default;
EngineDataSet::EngineDataSet(EngineDataSet&&) noexcept = default;
EngineDataSet& EngineDataSet::operator=(EngineDataSet&&) noexcept = default;

std::string LoadEngineDataSet(const std::string& map_file, const std::string& cross_file,
                              const std::string& log_file, EngineDataSet* data) {
  // Both paths are tested before the readers start, since a reader that cannot go on ends the
  // engine run instead of returning a text.
  if (!Readable(map_file)) return "The map file " + map_file + " cannot be read.";
  if (!Readable(cross_file)) return "The cross file " + cross_file + " cannot be read.";
  const EngineBlock block;
  engine::params* P = block.get();
  P->Verbosity = 0;
  if (!log_file.empty()) P->error = log_file;
  P->map = map_file;
  P->ifile = cross_file;
  engine::read_map(P, P->map);
  engine::read_cross(P, P->ifile, 1);
  if (P->individuals == nullptr || P->markermap == nullptr || P->nn < 1) {
    return "The cross file " + cross_file + " holds no individuals.";
  }
  const engine::markermap& map = *P->markermap;
  if (map.chromosomes < 1) return "The map file " + map_file + " holds no chromosome.";

  int generation = 0;
  int design_iii = 0;
  int half_sib = 0;
  const int classes = ParseCrossType(P->Thecross, &generation, &design_iii, &half_sib);
  if (classes != 2 && classes != 3) {
    return "The cross " + P->Thecross + " of " + cross_file +
           " is not one that multiple interval mapping covers.";
  }
  if (design_iii == 1 || half_sib == 1) {
    return "The cross " + P->Thecross + " of " + cross_file +
           " is mapped in the workbench's MIM window, not by the library.";
  }

  // The checks are all behind this point, so a returned error text leaves *data as the caller
  // passed it.
  auto source = std::make_unique<CSourceData>(P->nn, map.chromosomes, map.max_markers);
  source->m_sampleSize = P->nn;
  source->m_crossType = P->Thecross;
  source->m_genotypeClassCount = classes;
  source->m_generation = generation;
  source->m_mapFunction = FormatText("%d", engine::engine_state().map_function);
  source->m_mapUnits = "cM";
  source->m_mapType = "position";
  for (int s = 0; s < 6; ++s) source->m_genotypeSymbols[s] = kSymbols[s];
  source->m_missingSymbol = kSymbols[5];
  CopyMap(map, *source);
  data->source = std::move(source);
  CopyIndividuals(*P, *data->source, *data);
  data->source->m_traitCount = data->TraitCount();
  data->source->m_largeTraitSet = data->TraitCount() > kTraitWindowSize ? 1 : 0;
  FillTraitWindow(*data, 0);
  return "";
}

int SelectTrait(EngineDataSet& data, int trait) {
  CSourceData& source = *data.source;
  const int first = source.m_firstTraitInMemory;
  // A trait inside the window keeps its place: trait 319 of a window from 0 is record 319. Trait
  // 320 moves the window to start at 320 and gets record 0, after which record indexes returned
  // earlier stand for other traits.
  if (trait < first || trait >= first + kTraitWindowSize) FillTraitWindow(data, trait);
  return trait - source.m_firstTraitInMemory;
}

}  // namespace mim_library
