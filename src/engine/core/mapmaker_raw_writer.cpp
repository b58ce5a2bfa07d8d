// The writers of MapMaker raw data (with its PLABQTL variant 1) and of
// PLABQTL variant 0.

#include "engine/core/cross_writer_support.h"
#include "engine/core/cross_writers.h"
#include "engine/core/file_words.h"
#include "engine/core/individual.h"
#include "engine/core/map_making.h"
#include "engine/core/map_writers.h"
#include "engine/core/markermap.h"
#include "engine/core/params.h"

namespace engine {
namespace {

using cross_writing::in_use;
using cross_writing::line_break;

// The bound on t is tested first, so a trait beyond the individual's trait_count is never looked
// up. It comes out as "-", like a stored value that is not present, and read_mapmaker_raw takes
// that word as missing.
void write_trait_value(FILE* out, const individual& one, int t) {
  if (t <= one.trait_count && cross_writing::present(one.trait_values[t])) {
    put(out, "%s ", cross_writing::value_text(one.trait_values[t]).c_str());
  } else {
    put(out, " - ");
  }
}

void write_zero_per_trait(FILE* out, int traits) {
  for (int t = 1; t <= traits; ++t) put(out, "0.0 ");
}

}  // namespace

void write_mapmaker_raw(params* P, individual* individuals, int n, const std::string& path) {
  markermap* map = P->markermap;
  // Comes before any row is written, because the marker and trait rows below take their names from
  // the map.
  cross_writing::give_default_names(P, map);
  OutputFile file(path, "w");
  if (!file) return;
  FILE* out = file.get();
  const bool plabqtl = P->gout == 6;
  if (!plabqtl) put(out, "# Popugen output file  -filetype mapmaker.raw\n");
  const cross_writing::CrossWords cross = cross_writing::mapmaker_cross_words(P);
  put(out, "data type %s", cross.words);
  if (plabqtl) put(out, "  Popugen output file -filetype plabqtl1.qdt  ");
  // The first number tells a reader how many scores and values to expect in each row. The loops
  // below must therefore skip the individuals that are not in use, or a row would run longer than
  // the header says.
  put(out, "\n%d %d %d ", cross_writing::used_count(individuals, n), map->total_markers,
      map->traits);
  if (plabqtl) {
    put(out, "  %d 1 0 0 %d %d \n", map->chromosomes, cross.classes, cross.generation);
    write_zero_per_trait(out, map->traits);
  }
  for (int i = 1; i <= map->chromosomes; ++i) {
    for (int j = 1; j <= map->markers_per_chrom[i]; ++j) {
      put(out, "\n*%s  ", marker_name(map, i, j));
      for (int k = 1; k <= n; ++k) {
        // The break follows k, the place in the vector, and is asked for before the in_use test,
        // so individuals that are skipped still count towards the 60.
        line_break(out, k, 60, "\n        ");
        if (in_use(individuals[k])) {
          std::fputc(cross_writing::mapmaker_symbol(individuals[k].genotypes[i][j]), out);
        }
      }
    }
  }
  for (int t = 1; t <= map->traits; ++t) {
    if (map->trait_names != nullptr) {
      put(out, "\n*%s  ", map->trait_names[t]);
    } else {
      put(out, "\n        ");
    }
    for (int k = 1; k <= n; ++k) {
      line_break(out, k, 10, "\n");
      if (in_use(individuals[k])) write_trait_value(out, individuals[k], t);
    }
  }
  if (plabqtl) write_mapmaker_map(map, out);
}

void write_plabqtl_data(params* P, individual* individuals, int n, const std::string& path) {
  markermap* map = P->markermap;
  cross_writing::give_default_names(P, map);
  OutputFile file(path, "w");
  if (!file) return;
  FILE* out = file.get();
  const cross_writing::CrossWords cross = cross_writing::mapmaker_cross_words(P);
  // Taken from the first individual, whether in use or not; the map's count serves only when n is
  // below 1. The header, the zeros and the value rows share this number, and write_trait_value
  // fills up an individual that has fewer traits with "-".
  const int traits = n >= 1 ? individuals[1].trait_count : map->traits;
  put(out, "data type %s", cross.words);
  put(out, "  Popugen output file -filetype plabqtl0.qdt  ");
  put(out, "\n%d %d %d ", cross_writing::used_count(individuals, n), map->total_markers, traits);
  put(out, "  %d 0 0 0 %d %d \n", map->chromosomes, cross.classes, cross.generation);
  write_zero_per_trait(out, traits);
  put(out, "\n");
  for (int t = 1; t <= map->traits; ++t) put(out, "%s ", map->trait_names[t]);
  for (int i = 1; i <= map->chromosomes; ++i) {
    put(out, "\n");
    for (int j = 1; j <= map->markers_per_chrom[i]; ++j) put(out, "%s ", marker_name(map, i, j));
  }
  // Here the data go by individual, not by marker as in write_mapmaker_raw: one line of trait
  // values, then one line of symbols per chromosome. With 3 chromosomes each individual in use
  // takes 4 lines.
  for (int k = 1; k <= n; ++k) {
    const individual& one = individuals[k];
    if (!in_use(one)) continue;
    put(out, "\n");
    for (int t = 1; t <= traits; ++t) write_trait_value(out, one, t);
    for (int i = 1; i <= map->chromosomes; ++i) {
      put(out, "\n");
      for (int j = 1; j <= map->markers_per_chrom[i]; ++j) {
        put(out, "%c ", cross_writing::mapmaker_symbol(one.genotypes[i][j]));
      }
    }
  }
  write_mapmaker_map(map, out);
}

}  // namespace engine
