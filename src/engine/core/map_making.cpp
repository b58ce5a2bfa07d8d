/*
 * Builds one-chromosome marker maps from data files, names what a map leaves unnamed, computes its
 * summary figures, looks markers up by name and resizes its tables. The data file readers first
 * scan for counts, check them against the file's size, and then let make_simple_map allocate.
 * Names sit in a table of fixed cells, and name_index gives the row of a marker by chromosome and
 * number; a row of 0 means no name. Tables are 1-based and freed by the counts stored in the map,
 * so a count and its tables must change together.
 */
#include "engine/core/map_making.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "engine/core/file_words.h"
#include "engine/core/map_function.h"
#include "engine/core/markermap.h"
#include "engine/core/number_text.h"
#include "engine/core/offset_vector.h"
#include "engine/core/params.h"
#include "engine/core/unlinked_intervals.h"
#include "foundation/format_text.h"
#include "foundation/repeated_names.h"

namespace engine {
namespace {

// A cell has 256 characters, the terminating zero included; each release of such a table repeats
// the bounds 0 to 255.
char** new_name_table(int count) { return cmatrix(1, count, 0, 255); }

// A copy of the name table with `count` rows, keeping the names of the rows
// that remain.
char** resized_name_table(char** table, int old_count, int count) {
  char** resized = new_name_table(count);
  // The smaller count bounds the copy: going from 5 rows to 3 keeps rows 1 to 3, and going from 3
  // to 5 leaves rows 4 and 5 as allocated.
  for (int k = 1; k <= std::min(old_count, count); ++k) copy_to_cell(resized[k], table[k]);
  free_cmatrix(table, 1, old_count, 0, 255);
  return resized;
}

// Takes over v and releases it, so the caller must store the returned vector in its place. The
// same holds for the other resizing helpers.
int* resized_ivector(int* v, int old_count, int count) {
  int* resized = ivector(1, count);
  for (int k = 1; k <= std::min(old_count, count); ++k) resized[k] = v[k];
  free_ivector(v, 1, old_count);
  return resized;
}

double* resized_dvector(double* v, int old_count, int count) {
  double* resized = dvector(1, count);
  for (int k = 1; k <= std::min(old_count, count); ++k) resized[k] = v[k];
  free_dvector(v, 1, old_count);
  return resized;
}

// Skips to the word "#bycross" when the file begins with "#FileID" (else
// starts again at the beginning); false when it does and has no such word.
bool skip_to_cross_part(const InputFile& file, WordReader& words) {
  // The test uses up the first word, so a file without "#FileID" is rewound to give that word back
  // to the caller.
  if (words.next() && words.word() == "#FileID") return words.skip_to("#bycross");
  file.rewind();
  return true;
}

// The number of markers of a marker block of `words` words (up to and
// including "-stop") for n individuals: a marker-major row is a name and n
// symbols; an individual-major block is n rows of a name and one symbol per
// marker, and one closing word.
int markers_in_block(int words, int n, bool by_individual) {
  if (n < 0) return 0;
  // With 10 individuals and 3 markers the block has 10 * 4 words and "-stop", 41 in all: 40 / 10 -
  // 1 = 3. No individuals would mean a division by zero.
  if (by_individual) return n > 0 ? std::max((words - 1) / n - 1, 0) : 0;
  // With 10 individuals and 3 markers there are 3 * 11 + 1 = 34 words, and 34 / 11 = 3 drops the
  // closing word. The 64-bit sum keeps n + 1 from overflowing.
  return static_cast<int>(words / (static_cast<std::int64_t>(n) + 1));
}

// Fills chromosome 1 alone, where the marker number and the row of the name table are the same.
void name_markers_in_order(markermap* map) {
  for (int k = 1; k <= map->markers_per_chrom[1]; ++k) {
    copy_to_cell(map->marker_names[k], FormatText("m%d", k));
    map->name_index[1][k] = k;
  }
}

// Reads the marker names of a marker-major block: m names, each followed by n
// symbols.
void read_block_marker_names(const std::string& path, markermap* map, int n) {
  // A second pass over the file: the name table could not be allocated before the first pass had
  // counted the markers.
  InputFile file(path);
  if (!file) return;
  WordReader words(file.get());
  if (!skip_to_cross_part(file, words)) return;
  while (words.skip_to("-start")) {
    if (!words.next()) return;
    // Another kind of block; the search goes on to the next "-start".
    if (words.word() != "markers") continue;
    for (int k = 1; k <= map->markers_per_chrom[1]; ++k) {
      if (!words.next()) return;
      copy_to_cell(map->marker_names[k], words.word());
      map->name_index[1][k] = k;
      // Passes over the marker's n symbols so that the next word read is the next marker's name.
      for (int i = 0; i < n && words.next(); ++i) {
      }
    }
    return;
  }
}

// The standard deviation from running sums, with divisor k - 1. The values 2, 4 and 6 give sum 12
// and squares 56: 56 / 2 - 144 / 6 = 4, so the result is 2.
double sample_sd(double sum, double squares, int k) {
  if (k < 2) return 0.0;
  const double variance =
      squares / (k - 1) - sum * sum / (static_cast<double>(k - 1) * static_cast<double>(k));
  // Rounding can leave a variance of equal values slightly below zero; it is returned as it is to
  // keep a negative number out of the square root.
  return variance > 0.0 ? std::sqrt(variance) : variance;
}

// The marker and trait counts of a data file that a map is made from: each
// marker and trait needs at least a name in the file.
void check_data_counts(const std::string& path, int markers, int traits) {
  // Runs before the map is made, so that a count the file cannot hold is met before tables of that
  // size are allocated.
  const std::int64_t words = measure_file(path).words;
  check_count_fits({}, path, markers, words, FormatText("%d markers", markers));
  check_count_fits({}, path, traits, words, FormatText("%d traits", traits));
}

}  // namespace

markermap* make_simple_map(int c, int n, int maximum, int traits, double r) {
  markermap* map = allocate_markermap();
  map->chromosomes = c;
  map->traits = traits;
  map->qtls_per_trait = ivector(1, traits);
  map->mean_interval = r;
  map->sd_markers = 1.0;
  map->sd_interval = 1.0;
  map->mean_markers = maximum;
  // The name table is sized by capacity, not by the markers in use: c = 2 and maximum = 10 give 20
  // rows even when n is smaller.
  map->total_markers = c * maximum;
  map->max_markers = maximum;
  map->markers_per_chrom = ivector(1, c);
  map->intervals = dmatrix(1, c, 0, maximum);
  for (int i = 1; i <= c; ++i) {
    map->markers_per_chrom[i] = n;
    // Entry j lies between markers j and j + 1, so there are maximum - 1 of them; entries 0 and
    // maximum belong to the telomeres and are left alone.
    for (int j = 1; j <= maximum - 1; ++j) map->intervals[i][j] = r;
  }
  map->marker_names = new_name_table(map->total_markers);
  // The index is allocated but not filled here; marker_name finds no names until a caller fills
  // it.
  map->name_index = imatrix(1, c, 1, maximum);
  map->trait_names = new_name_table(traits);
  map->marker_types = imatrix(1, c, 1, maximum);
  return map;
}

// The scan ends at the marker block, so "-traits" and "-SampleSize" count only when they come
// before it; the block's size cannot be turned into markers without n.
markermap* map_from_data(const std::string& path) {
  int traits = 0;
  int n = 0;
  int markers = 0;
  bool marker_major = false;
  {
    InputFile file(path);
    if (file) {
      WordReader words(file.get());
      bool scanning = skip_to_cross_part(file, words);
      while (scanning && words.next()) {
        const std::string& word = words.word();
        if (word == "-traits") {
          if (words.next()) traits = to_int32(words.word());
        } else if (word == "-SampleSize") {
          if (words.next()) n = to_int32(words.word());
        } else if (word == "-start") {
          if (!words.next()) break;
          // Accepts "-start markers" for a marker-major block and "-start individuals markers" for
          // an individual-major one; other blocks are scanned past.
          const bool by_individual = words.word() == "individuals";
          if (by_individual && !words.next()) break;
          if (words.word() != "markers") continue;
          int count = 0;
          while (words.next()) {
            // Counts "-stop" too, as markers_in_block expects.
            ++count;
            if (words.word() == "-stop") break;
          }
          markers = markers_in_block(count, n, by_individual);
          marker_major = !by_individual;
          scanning = false;
        }
      }
    }
  }
  check_data_counts(path, markers, traits);
  markermap* map = make_simple_map(1, markers, markers, traits, 0.1);
  // An individual-major block names its rows after individuals, so its markers get numbered names.
  if (marker_major) {
    read_block_marker_names(path, map, n);
  } else {
    name_markers_in_order(map);
  }
  return map;
}

markermap* map_from_popugen_data(const std::string& path) {
  int markers = 0;
  int traits = 0;
  {
    InputFile file(path);
    if (file) {
      WordReader words(file.get());
      while (words.next()) {
        // "-p" gives one more than the number of markers.
        if (words.word() == "-p" && words.next()) {
          // The floor comes before the subtraction, which therefore cannot overflow. A value of 13
          // means 12 markers.
          markers = std::max(to_int32(words.word()), 0) - 1;
        }
        // Ends the scan, so a "-p" after "-traits" is not seen.
        if (words.word() == "-traits") {
          if (words.next()) traits = to_int32(words.word());
          break;
        }
      }
    }
  }
  check_data_counts(path, markers, traits);
  markermap* map = make_simple_map(1, markers, markers, traits, 0.1);
  name_markers_in_order(map);
  return map;
}

// Each table is filled only when the map has none, so names read from a file are kept.
void make_default_names(params* P, markermap* map) {
  if (map->marker_names == nullptr) {
    map->marker_names = new_name_table(map->total_markers);
    if (map->name_index == nullptr)
      map->name_index = imatrix(1, map->chromosomes, 1, map->max_markers);
    int index = 0;
    for (int i = 1; i <= map->chromosomes; ++i) {
      for (int j = 1; j <= map->markers_per_chrom[i]; ++j) {
        // Guards the table when the chromosome counts add up to more than total_markers. With 2
        // markers on chromosome 1, "c2m1" goes to row 3.
        if (++index > map->total_markers) break;
        copy_to_cell(map->marker_names[index], FormatText("c%dm%d", i, j));
        map->name_index[i][j] = index;
      }
    }
  }
  // Must come before the trait names, whose table is sized by the map's count.
  set_map_trait_count(map, P->traits);
  if (map->trait_names == nullptr && map->traits > 0) {
    map->trait_names = new_name_table(map->traits);
    for (int k = 1; k <= map->traits; ++k) copy_to_cell(map->trait_names[k], FormatText("t%d", k));
  }
  if (map->other_trait_names == nullptr && map->other_traits > 0) {
    map->other_trait_names = new_name_table(map->other_traits);
    for (int k = 1; k <= map->other_traits; ++k) {
      copy_to_cell(map->other_trait_names[k], FormatText("o%d", k));
    }
  }
}

void map_statistics(markermap* map) {
  const int c = map->chromosomes;
  double sum = 0.0;
  double squares = 0.0;
  for (int i = 1; i <= c; ++i) {
    sum += map->markers_per_chrom[i];
    squares += static_cast<double>(map->markers_per_chrom[i]) * map->markers_per_chrom[i];
  }
  if (c >= 2) {
    // The mean is cut to a whole number, but the deviation uses the full sums: counts 10 and 13
    // give mean 11 and deviation about 2.12.
    map->mean_markers = static_cast<int>(sum / c);
    map->sd_markers = sample_sd(sum, squares, c);
  } else if (c == 1) {
    map->mean_markers = map->markers_per_chrom[1];
    map->sd_markers = 0.0;
  }

  sum = squares = 0.0;
  int k = 0;
  double telomeres = 0.0;
  int telomere_count = 0;
  for (int i = 1; i <= c; ++i) {
    const int n = map->markers_per_chrom[i];
    for (int j = 1; j <= n - 1; ++j) {
      // Markers at the same place, with an interval of 0, do not enter the mean; the negated test
      // also skips a value that is not a number.
      if (!(map->intervals[i][j] > 0.0)) continue;
      const double x = interval_centimorgans(map, i, j);
      sum += x;
      squares += x * x;
      ++k;
    }
    // Entry 0 lies before the first marker and entry n behind the last.
    for (int j : {0, n}) {
      if (j < 0 || j > map->max_markers || !(map->intervals[i][j] > 0.0)) continue;
      // On a chromosome without markers both ends are entry 0, and neither is counted.
      if (j == n && n == 0) continue;
      telomeres += interval_centimorgans(map, i, j);
      ++telomere_count;
    }
  }
  map->mean_interval = k > 0 ? sum / k : 0.0;
  map->sd_interval = sample_sd(sum, squares, k);
  // Averages over the ends that have a length, so a single telomere of 5 cM gives 5 whatever the
  // number of chromosomes.
  map->mean_telomere = telomere_count > 0 ? telomeres / telomere_count : 0.0;
}

// Returns a pointer into the map's own table, which stops being valid once the table is resized or
// renewed.
const char* marker_name(const markermap* map, int i, int j) {
  if (map->marker_names == nullptr || map->name_index == nullptr) return "";
  if (i < 1 || i > map->chromosomes || j < 1 || j > map->max_markers) return "";
  const int index = map->name_index[i][j];
  if (index < 1 || index > map->total_markers) return "";
  return map->marker_names[index];
}

int find_marker(const std::string& word, const markermap* map, int* chromosome, int* marker,
                int case_sensitive, int short_compare, int short_length) {
  // Only the word is lower-cased, so the map's names must already be in lower case, as
  // lower_case_marker_names leaves them.
  const std::string name = case_sensitive == 0 ? lower_case(word) : word;
  const std::size_t length = short_compare == 1 ? static_cast<std::size_t>(short_length) : 256;
  for (int i = 1; i <= map->chromosomes; ++i) {
    for (int j = 1; j <= map->markers_per_chrom[i]; ++j) {
      // The first match in chromosome order wins. With a short length of 8, "marker01a" also finds
      // "marker01b".
      if (std::strncmp(marker_name(map, i, j), name.c_str(), length) == 0) {
        *chromosome = i;
        *marker = j;
        return 1;
      }
    }
  }
  // The two output numbers are left untouched when nothing matches.
  return 0;
}

void check_distinct_marker_names(const std::vector<std::string>& names,
                                 const std::vector<std::string>& places, bool ignore_case,
                                 const std::string& path, const std::string& log_file) {
  std::vector<std::string> cells;
  cells.reserve(names.size());
  for (const std::string& name : names) {
    // Compares what the map would store: names that differ only behind the cut would end up in
    // identical cells.
    const std::string cell = name.substr(0, kNameCellLength);
    cells.push_back(ignore_case ? lower_case(cell) : cell);
  }
  // Positions in cells match those in names and places, so the messages can quote the names as
  // written.
  const std::optional<RepeatedName> repeated = FindRepeatedName(cells);
  if (!repeated) return;
  const std::string& first = names[repeated->first];
  const std::string& second = names[repeated->second];
  const std::string& first_place = places[repeated->first];
  const std::string& second_place = places[repeated->second];
  // The cases run from the plainest cause to the last one left. refuse_input does not return, so
  // one message is given.
  if (first == second) {
    refuse_input(log_file, "\n" + RepeatedMarkerMessage(first, first_place, second_place) + " in " +
                               path + "...\n");
  }
  if (lower_case(first) == lower_case(second)) {
    refuse_input(log_file, FormatText("\nMarker names '%s' (%s) and '%s' (%s) in %s differ only in "
                                      "letter case, which names are compared without...\n",
                                      first.c_str(), first_place.c_str(), second.c_str(),
                                      second_place.c_str(), path.c_str()));
  }
  refuse_input(log_file,
               FormatText("\nMarker names '%s' (%s) and '%s' (%s) in %s become one name when cut "
                          "to %zu characters%s...\n",
                          first.c_str(), first_place.c_str(), second.c_str(), second_place.c_str(),
                          path.c_str(), kNameCellLength,
                          ignore_case ? " and compared without letter case" : ""));
}

void lower_case_marker_names(markermap* map) {
  if (map->marker_names == nullptr) return;
  for (int k = 1; k <= map->total_markers; ++k) {
    // The cast to unsigned char is needed because tolower is undefined for negative character
    // values.
    for (char* c = map->marker_names[k]; *c != '\0'; ++c) {
      *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    }
  }
}

void set_map_trait_count(markermap* map, int count) {
  // The old count is the bound with which the present tables are freed, so map->traits changes
  // only after they have been resized.
  const int old = map->traits;
  if (count == old) return;
  if (map->qtls_per_trait != nullptr) {
    map->qtls_per_trait = resized_ivector(map->qtls_per_trait, old, count);
  }
  if (map->trait_names != nullptr)
    map->trait_names = resized_name_table(map->trait_names, old, count);
  if (map->parental_differences != nullptr) {
    map->parental_differences = resized_dvector(map->parental_differences, old, count);
  }
  map->traits = count;
}

void reset_map_trait_count(markermap* map, int count) {
  // An unchanged count also leaves the QTL counts as they are, not zeroed.
  if (count == map->traits) return;
  set_map_trait_count(map, count);
  int* fresh = ivector(1, count);
  // The vector was already resized by the call above, so its bound is the new count and not the
  // old one.
  free_ivector(map->qtls_per_trait, 1, count);
  map->qtls_per_trait = fresh;
}

void set_map_other_trait_count(markermap* map, int count) {
  const int old = map->other_traits;
  if (count == old) return;
  if (map->other_trait_names != nullptr) {
    map->other_trait_names = resized_name_table(map->other_trait_names, old, count);
  }
  // Absent tables stay absent; just the count is recorded for them.
  if (map->categories != nullptr) map->categories = resized_ivector(map->categories, old, count);
  map->other_traits = count;
}

// Unlike resized_name_table, copies no names across; the caller must replace its pointer with the
// result.
char** renew_name_table(char** table, int old_count, int count) {
  char** fresh = new_name_table(count);
  free_cmatrix(table, 1, old_count, 0, 255);
  return fresh;
}

double* renew_dvector(double* v, int old_count, int count) {
  double* fresh = dvector(1, count);
  free_dvector(v, 1, old_count);
  return fresh;
}

}  // namespace engine
