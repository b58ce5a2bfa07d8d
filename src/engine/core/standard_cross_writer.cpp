// The writers of the standard data format and of the combined map-and-data
// file.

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

constexpr const char* kBreak = "\n        ";

void write_row_name(FILE* out, char** names, int k) {
  if (names != nullptr) {
    put(out, "\n%s  ", names[k]);
  } else {
    put(out, "\n");
  }
}

// Rows follow the reader's marker-major block: a name, one symbol per individual, and a closing
// -stop. No blank is added after a symbol, so any separation has to come from standard_symbol.
void write_markers(FILE* out, const markermap* map, const individual* individuals, int n) {
  put(out, "\n-start markers ");
  for (int i = 1; i <= map->chromosomes; ++i) {
    for (int j = 1; j <= map->markers_per_chrom[i]; ++j) {
      if (map->marker_names != nullptr) {
        put(out, "\n%s  ", marker_name(map, i, j));
      } else {
        put(out, "\n");
      }
      for (int k = 1; k <= n; ++k) {
        line_break(out, k, 20, kBreak);
        if (in_use(individuals[k]))
          put(out, "%s", cross_writing::standard_symbol(individuals[k].genotypes[i][j]));
      }
    }
  }
  put(out, "\n-stop markers ");
}

void write_traits(FILE* out, const markermap* map, const individual* individuals, int n) {
  put(out, "\n-start traits ");
  for (int t = 1; t <= map->traits; ++t) {
    write_row_name(out, map->trait_names, t);
    for (int k = 1; k <= n; ++k) {
      line_break(out, k, 10, kBreak);
      const individual& one = individuals[k];
      if (!in_use(one)) continue;
      if (t <= one.trait_count && cross_writing::present(one.trait_values[t])) {
        put(out, "%s ", cross_writing::value_text(one.trait_values[t]).c_str());
      } else {
        // The period is the symbol declared under -missingtrait, and it keeps the individual's
        // place in the row.
        put(out, ". ");
      }
    }
  }
  put(out, "\n-stop traits ");
}

void write_other_traits(FILE* out, const params* P, const markermap* map,
                        const individual* individuals, int n) {
  put(out, "\n-start otraits ");
  for (int t = 1; t <= map->other_traits; ++t) {
    write_row_name(out, map->other_trait_names, t);
    for (int k = 1; k <= n; ++k) {
      line_break(out, k, 20, kBreak);
      const individual& one = individuals[k];
      if (in_use(one)) put(out, "%s ", one.other_values != nullptr ? one.other_values[t] : ".");
    }
  }
  // The group row comes on top of the declared -otraits count; on reading, its number exceeds that
  // count, so store_name and store_value pass over it.
  if (P->testcross == kDesignIII) {
    put(out, "\nBackcross ");
    for (int k = 1; k <= n; ++k) {
      line_break(out, k, 20, kBreak);
      if (in_use(individuals[k])) put(out, "%d ", individuals[k].group);
    }
  }
  put(out, "\n-stop otraits ");
}

}  // namespace

// Appends one #bycross part. The sample size and the trait counts stand before the first -start
// block because the reader allocates the individuals there and ignores these counts afterwards.
// Returns 0 when the file cannot be opened, otherwise the result of closing it.
int write_cross_inp(params* P, individual* individuals, int n, const std::string& path) {
  markermap* map = P->markermap;
  cross_writing::give_default_names(P, map);
  OutputFile file(path, "a");
  if (!file) return 0;
  FILE* out = file.get();
  put(out, "\n#bycross\n#\tThis is a data set in the standard QTL Veltrixian input format.");
  put(out, "\n#\tIt is defined in the manual and in the file cross.inp.");
  put(out, "\n#\tThis particular file was translated by Popugen.\n\n");
  // The reader takes this many values per row, so the number has to match the individuals written,
  // not n: with 100 individuals, 3 of them out of use, it must be 97.
  put(out, "\n-SampleSize       %4d   is the sample size",
      cross_writing::used_count(individuals, n));
  put(out, "\n-Cross   %s   is the type of cross", P->Thecross.c_str());
  put(out, "\n-traits  %4d   is the number of traits", map->traits);
  put(out, "\n-otraits %4d   is the number of other traits", map->other_traits);
  put(out, "\n-case  yes ");
  // The reader takes three words from each row: the middle code selects the genotype and the last
  // word becomes its symbol. It stops after five rows; -- needs no entry, since a symbol not in
  // the table gives -1.
  put(out, "\n-TranslationTable    ");
  put(out, "\n     AA    2    AA  ");
  put(out, "\n     Aa    1    Aa  ");
  put(out, "\n     aa    0    aa  ");
  put(out, "\n     A-   12    A-  ");
  put(out, "\n     a-   10    a-  ");
  put(out, "\n     --   -1    --  ");
  put(out, "\n-missingtrait .   A missing trait is encoded by a solitary period.");
  write_markers(out, map, individuals, n);
  write_traits(out, map, individuals, n);
  if (map->parental_differences != nullptr) {
    put(out, "\n-ParentalDifferences ");
    for (int t = 1; t <= map->traits; ++t)
      put(out, " %s ", cross_writing::value_text(map->parental_differences[t]).c_str());
  }
  if (map->other_traits > 0) write_other_traits(out, P, map, individuals, n);
  return file.close();
}

void write_mcd_file(params* P, individual* individuals, int n, const std::string& path) {
  {
    // The inner scope closes the file before the writers below add to it by its path. #FileID as
    // the first word makes read_cross_inp skip ahead to #bycross.
    OutputFile file(path, "w");
    if (!file) return;
    put(file.get(), "#FileID  %ld\n#bychromosome", static_cast<long>(P->seed));
  }
  // Names are given before the map is written, so that the map part can carry them too; the call
  // inside write_cross_inp would come too late for that.
  cross_writing::give_default_names(P, P->markermap);
  write_map_positions(P->markermap, path);
  write_cross_inp(P, individuals, n, path);
}

}  // namespace engine
