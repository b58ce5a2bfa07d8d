/*
 * Loads a data set of one of several formats into the run's parameter block. read_cross chooses
 * the reader from the file type, or from the words of the file, and then does what the formats
 * have in common: classifying the markers, giving the individuals their map, recoding the
 * genotypes on request and passing the trait count to the map. Individuals, chromosomes and
 * markers are numbered from 1. Classification and both recodings work on the same genotype table
 * in place, so their order matters.
 */
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/cross_readers.h"
#include "engine/core/cross_type.h"
#include "engine/core/engine_state.h"
#include "engine/core/file_types.h"
#include "engine/core/file_words.h"
#include "engine/core/individual.h"
#include "engine/core/map_making.h"
#include "engine/core/markermap.h"
#include "engine/core/module_type.h"
#include "engine/core/offset_vector.h"
#include "engine/core/params.h"
#include "foundation/format_text.h"
#include "foundation/process_exit.h"

namespace engine {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The old Popugen format: the map (made from the file when the run has
// none), the sizes, the cross and the data.
individual* read_popugen_cross(params* P, const std::string& path, int* count) {
  // The map has to exist before the individuals are allocated, because indvector takes it as an
  // argument.
  if (P->markermap == nullptr) P->markermap = map_from_popugen_data(path);
  int n = 0;
  int traits = 0;
  if (read_popugen_sizes(path, &n, &traits) != 0) {
    EndProcess(1, "the sample size and trait count of " + path + " are missing");
  }
  check_sample_size(P, path, n);
  // The number of words in the file bounds both declared counts before memory is allocated for
  // them. The product is formed in 64 bits: 100000 individuals with 50000 traits make 5000000000
  // values, more than an int holds.
  const std::int64_t words = measure_file(path).words;
  check_count_fits(P->error, path, n, words, FormatText("%d individuals", n));
  check_count_fits(P->error, path, static_cast<std::int64_t>(n) * traits, words,
                   FormatText("%d traits of %d individuals", traits, n));
  P->nn = n;
  P->traits = traits;
  const int cross = read_cross_type_from_file(path, P);
  // A negative result means that no cross was read, and the cross already in P then stays.
  if (cross >= 0) P->cross = cross;
  set_map_trait_count(P->markermap, P->traits);
  *count = P->nn + (engine_state().module_type == kMulscan ? 1 : 0);
  // A kMulscan run gets one individual more than the sample. Only P->nn of them are filled from
  // the file, but the larger count goes back to read_cross, which gives the extra one its map and
  // recodes it too.
  individual* individuals = indvector(*count, P->markermap, P->qtls);
  P->individuals = individuals;
  read_popugen_data(individuals, path, P->nn, P->error);
  return individuals;
}

bool is_typed(int code) {
  return code == 0 || code == 1 || code == 2 || code == 3 || code == 10 || code == 12 || code == 13;
}

}  // namespace

void read_cross(params* P, const std::string& path, int convert) {
  int code = detect_file_type(path);
  // Both 0 and -1 leave the format open, so the words of the file decide. They cannot yield 35 or
  // 36: PLABQTL data is recognised by its file type alone.
  if (code == 0 || code == -1) code = detect_data_type(path);
  individual* individuals = nullptr;
  int count = 0;
  switch (code) {
    case 4:
    case 31:
      individuals = read_cross_inp(P, path);
      count = P->nn;
      break;
    case 30:
      individuals = read_popugen_cross(P, path, &count);
      break;
    case 32:
      individuals = read_mapmaker_raw(P, path);
      count = P->nn;
      break;
    case 35:
    case 36:
      // This reader opens P->iinfile; the path serves only for detection and messages here.
      individuals = read_plabqtl_data(P);
      count = P->nn;
      break;
    default:
      log_and_exit(
          P->error,
          FormatText("\n\nBailing out, because filetype of ...%s... can't be determined.\n\n ",
                     path.c_str()));
  }
  if (individuals == nullptr) {
    refuse_input(P->error,
                 FormatText("\n%s holds no individuals: it has no data block...\n", path.c_str()));
  }
  P->individuals = individuals;
  // This must come before the recoding below. It looks for the bit codes 10, 12 and 13, which
  // bitcodes_to_genotypes replaces.
  classify_markers(individuals, P->nn);
  for (int i = 1; i <= count; ++i) individuals[i].markermap = P->markermap;
  if (convert == 1) {
    for (int i = 1; i <= count; ++i) bitcodes_to_genotypes(individuals[i], P->markermap);
  }
  if (P->markermap != nullptr) set_map_trait_count(P->markermap, P->traits);
}

void check_sample_size(const params* P, const std::string& path, int n) {
  if (n >= 1) return;
  refuse_input(P->error,
               FormatText("\nThe sample size of %s is %d: a data set needs at least one "
                          "individual...\n",
                          path.c_str(), n));
}

int detect_data_type(const std::string& path) {
  InputFile file(path);
  if (!file) return -1;
  WordReader words(file.get());
  if (!words.next()) return -1;
  // A file saved with a UTF-8 byte-order mark reads as one without.
  std::string first = words.word();
  if (first.starts_with(kUtf8ByteOrderMark)) first.erase(0, kUtf8ByteOrderMark.size());
  if (equals_ignoring_case(first, "data")) return 32;
  if (equals_ignoring_case(first, "FileID") || equals_ignoring_case(first, "#FileID")) return 4;
  // The first word is tested again here, now against the option-like words. The earliest match in
  // the file wins, so "-n" ahead of "-C" gives 30.
  do {
    const std::string& word = words.word();
    if (starts_with(word, "-n")) return 30;
    if (starts_with(word, "-C")) return 31;
    if (equals_ignoring_case(word, "mapmaker")) return 32;
  } while (words.next());
  return -1;
}

void classify_markers(individual* individuals, int n) {
  if (individuals == nullptr || n < 1) return;
  markermap* map = individuals[1].markermap;
  if (map == nullptr) return;
  // The table is allocated only once; a later call overwrites its entries.
  if (map->marker_types == nullptr) {
    map->marker_types = imatrix(1, map->chromosomes, 1, map->max_markers);
  }
  for (int i = 1; i <= map->chromosomes; ++i) {
    for (int j = 1; j <= map->markers_per_chrom[i]; ++j) {
      int type = 0;
      int untyped = 0;
      for (int k = 1; k <= n; ++k) {
        const int code = individuals[k].genotypes[i][j];
        if (!is_typed(code)) ++untyped;
        // The last dominant score decides: a 10 in individual 3 followed by a 12 in individual 7
        // leaves type 1.
        if (code == 10) type = -1;
        if (code == 12 || code == 13) type = 1;
      }
      // Too few scores override whatever type was found: 12 individuals with 3 untyped leave 9,
      // hence -99. With n below 10, every marker ends up so.
      if (n - untyped < 10) type = -99;
      map->marker_types[i][j] = type;
    }
  }
}

// Recodes in place, so it must run only once on an individual: AA goes from 3 to 1, and a second
// pass would read that 1 as Aa and make it 0.
void bitcodes_to_genotypes(individual& one, const markermap* map) {
  for (int i = 1; i <= map->chromosomes; ++i) {
    for (int j = 1; j <= map->markers_per_chrom[i]; ++j) {
      int& code = one.genotypes[i][j];
      switch (code) {
        case 0:
          code = -1;
          break;
        case 1:
        case 2:
          code = 0;
          break;
        case 3:
          code = 1;
          break;
        case 10:
          code = -2;
          break;
        case 12:
          code = 2;
          break;
        default:
          code = -3;
          break;
      }
    }
  }
}

// Not an exact inverse of bitcodes_to_genotypes: aA (2) became 0 and returns as 1, and a missing
// score (-1) became -3 and stays -3.
void genotypes_to_bitcodes(individual& one, const markermap* map) {
  for (int i = 1; i <= map->chromosomes; ++i) {
    for (int j = 1; j <= map->markers_per_chrom[i]; ++j) {
      int& code = one.genotypes[i][j];
      switch (code) {
        case 0:
          code = 1;
          break;
        case 1:
          code = 3;
          break;
        case 2:
          code = 12;
          break;
        case -2:
          code = 10;
          break;
        case -1:
          code = 0;
          break;
        default:
          code = -3;
          break;
      }
    }
  }
}

}  // namespace engine
