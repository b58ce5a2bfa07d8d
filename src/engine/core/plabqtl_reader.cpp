// The reader of PLABQTL data: a header of nine numbers, the scores and trait
// values (marker-major or individual-major), the map section and, with
// several environments, a table of the environments' trait values.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/cross_readers.h"
#include "engine/core/cross_type.h"
#include "engine/core/file_words.h"
#include "engine/core/individual.h"
#include "engine/core/map_function.h"
#include "engine/core/map_making.h"
#include "engine/core/markermap.h"
#include "engine/core/number_text.h"
#include "engine/core/offset_vector.h"
#include "engine/core/params.h"
#include "engine/core/text_reader.h"
#include "engine/core/unlinked_intervals.h"
#include "foundation/format_text.h"

namespace engine {
namespace {

// A digit and its letter in either case are the same score: '0', 'A' and 'a' all give 3. Any other
// character gives -4, which stays distinct from the -2 of a cell that was never read.
int plabqtl_score_code(int c) {
  switch (c) {
    case '0':
    case 'A':
    case 'a':
      return 3;
    case '1':
    case 'B':
    case 'b':
      return 0;
    case '2':
    case 'H':
    case 'h':
      return 1;
    case '3':
    case 'C':
    case 'c':
      return 10;
    case '4':
    case 'D':
    case 'd':
      return 12;
    default:
      return -4;
  }
}

// One position of the map section: the data column of its marker (0 when
// the word names no marker), the word, and the interval to the next marker.
struct MapPosition {
  int column;
  std::string word;
  double distance;       // to the next position: cM, then its fraction (to_fractions)
  double morgans = 0.0;  // the interval's length, kept where its fraction loses it
};

struct MapChromosome {
  std::string name;
  std::vector<MapPosition> positions;
};

// Reads the data in file order into tables of its own, then builds the map and the individuals
// from them. Words, single score characters and whole lines all come from the same stream, so the
// reading steps cannot be reordered. The work tables are indexed by data column, while the
// finished records follow the order of the map section; MapPosition::column links the two.
class PlabqtlReader {
 public:
  PlabqtlReader(params* P, FILE* stream) : P_(P), stream_(stream), words_(stream) {}

  // The bounds must be those used in allocate_tables(), so n_, m_ and traits_ must not change
  // after the header is read.
  ~PlabqtlReader() {
    free_imatrix(scores_, 1, n_, 1, m_);
    free_dmatrix(values_, 1, n_, 1, std::max(traits_, 0));
    free_cmatrix(marker_names_, 1, m_, 0, 255);
    free_cmatrix(trait_names_, 1, std::max(traits_, 0), 0, 255);
  }

  individual* read() {
    read_environments();
    read_header();
    // The empty body is intended: the condition itself skips one word per trait after the header.
    for (int t = 0; t < traits_ && words_.next(); ++t) {
    }
    allocate_tables();
    if (layout_ != 0) {
      read_by_marker();
    } else {
      read_by_individual();
    }
    read_map_section();
    // Positions must be subtracted while they are still centimorgans, because recombination
    // fractions do not add up along a chromosome.
    if (units_ == 2) positions_to_intervals();
    to_fractions();
    // The map comes before the individuals, which are allocated from it and take its marker order.
    build_map();
    individual* individuals = make_individuals();
    if (environments_ > 1) read_environment_values(individuals);
    return individuals;
  }

 private:
  // The first line is used up whether or not it holds the keyword. "-environment 3" sets three
  // environments; without the keyword the count stays 1.
  void read_environments() {
    std::string line;
    next_line(stream_, line);
    const std::size_t at = line.find("-environment");
    if (at == std::string::npos) return;
    std::size_t i = at + std::strlen("-environment");
    while (i < line.size() && is_white_space(line[i])) ++i;
    environments_ = to_int32(line.substr(i));
  }

  // A missing word counts as 0, so a header cut short still gives every field a value.
  int next_int() { return words_.next() ? to_int32(words_.word()) : 0; }

  void read_header() {
    n_ = next_int();
    m_ = next_int();
    traits_ = next_int();
    const int chromosomes = next_int();
    layout_ = next_int();
    leading_words_ = next_int();
    units_ = next_int();
    const int generation = next_int();
    const std::string word = words_.next() ? words_.word() : "";
    std::string cross;
    // Generation 1 and generations from 34 up put the header's last word before "Ri0" or "Ri1".
    // Others ignore that word: generation 2 gives "SF2".
    if (generation == 1) {
      cross = word + "Ri0";
    } else if (generation >= 34) {
      cross = word + "Ri1";
    } else {
      cross = FormatText("SF%d", generation);
    }
    parse_cross_type(P_, cross);
    P_->nn = n_;
    P_->traits = traits_;
    P_->chrom = chromosomes;
    chromosomes_ = chromosomes;
    // One set of traits comes from the main data and one more is reserved per environment: 4
    // traits in 3 environments make (3 + 1) * 4 = 16. The product is formed in 64 bits so that it
    // can be compared with INT_MAX before it is narrowed.
    const std::int64_t all_traits =
        (static_cast<std::int64_t>(std::max(environments_, 0)) + 1) * traits_;
    if (all_traits > INT_MAX) {
      reader_error(FormatText("\nThe trait count of %s is too large...\n", P_->iinfile.c_str()));
    }
    all_traits_ = static_cast<int>(all_traits);
    check_sizes();
  }

  // The sizes of the header against the file: a score character of every
  // marker and a value of every trait for each individual and environment, a
  // name of each marker and trait, and an entry of each chromosome and
  // environment.
  void check_sizes() const {
    const std::string& path = P_->iinfile;
    check_sample_size(P_, path, n_);
    const FileSize size = measure_file(path);
    const auto fits = [&](std::int64_t needed, std::int64_t available, const std::string& what) {
      check_count_fits(P_->error, path, needed, available, what);
    };
    fits(m_, size.words, FormatText("%d markers", m_));
    fits(traits_, size.words, FormatText("%d traits", traits_));
    fits(chromosomes_, size.words, FormatText("%d chromosomes", chromosomes_));
    fits(environments_, size.words, FormatText("%d environments", environments_));
    // Each score is a single character, so the limit is the file's bytes and not its words. The
    // product needs 64 bits: 100000 markers of 100000 individuals are already too many for an int.
    fits(static_cast<std::int64_t>(n_) * m_, size.bytes,
         FormatText("%d markers of %d individuals", m_, n_));
    // Every environment holds a value of every trait for each individual.
    fits(static_cast<std::int64_t>(n_) * traits_ * std::max(environments_, 1), size.words,
         FormatText("%d traits of %d individuals in %d environments", traits_, n_,
                    environments_));
  }

  void allocate_tables() {
    scores_ = imatrix(1, n_, 1, m_);
    // Reading stops at the first missing item, and the cells it never reached keep this -2.
    for (int i = 1; i <= n_; ++i) std::fill(scores_[i] + 1, scores_[i] + m_ + 1, -2);
    values_ = dmatrix(1, n_, 1, std::max(traits_, 0));
    marker_names_ = cmatrix(1, m_, 0, 255);
    trait_names_ = cmatrix(1, std::max(traits_, 0), 0, 255);
  }

  // False means that the words ran out; the callers then stop reading at once.
  bool next_name(char* cell) {
    if (!words_.next()) return false;
    copy_to_cell(cell, words_.word());
    return true;
  }

  bool next_score(int i, int k) {
    const int c = next_score_char(stream_);
    if (c == -1) return false;
    scores_[i][k] = plabqtl_score_code(c);
    return true;
  }

  bool next_value(int i, int t) {
    if (!words_.next()) return false;
    values_[i][t] = to_double(words_.word());
    return true;
  }

  // Each marker name is followed by the scores of all individuals, and then each trait name by all
  // their values. If the input ends early, unread scores stay -2 and unread values stay 0.
  void read_by_marker() {
    for (int k = 1; k <= m_; ++k) {
      if (!next_name(marker_names_[k])) return;
      for (int i = 1; i <= n_; ++i) {
        if (!next_score(i, k)) return;
      }
    }
    for (int t = 1; t <= traits_; ++t) {
      if (!next_name(trait_names_[t])) return;
      for (int i = 1; i <= n_; ++i) {
        if (!next_value(i, t)) return;
      }
    }
  }

  // All names come first, traits before markers. Then, with 1 leading word, 2 traits and 3
  // markers, each individual has one word that is skipped, two values and three scores.
  void read_by_individual() {
    for (int t = 1; t <= traits_; ++t) {
      if (!next_name(trait_names_[t])) return;
    }
    for (int k = 1; k <= m_; ++k) {
      if (!next_name(marker_names_[k])) return;
    }
    for (int i = 1; i <= n_; ++i) {
      for (int w = 0; w < leading_words_; ++w) {
        if (!words_.next()) return;
      }
      for (int t = 1; t <= traits_; ++t) {
        if (!next_value(i, t)) return;
      }
      for (int k = 1; k <= m_; ++k) {
        if (!next_score(i, k)) return;
      }
    }
  }

  // The data column of a map word: a marker number, or the marker whose name
  // agrees over the first 7 characters (0 for none).
  int column_of(const std::string& word) const {
    const int number = digits_to_int(word);
    // A result of -1 sends the word on to the search by name.
    if (number != -1) {
      if (number < 1 || number > m_) {
        reader_error(FormatText("\nMarker number %s in the map of %s is not one of 1..%d...\n",
                                word.c_str(), P_->iinfile.c_str(), m_));
      }
      return number;
    }
    for (int k = 1; k <= m_; ++k) {
      // The comparison includes the end of a shorter name, so "M1" does not match "M10". If
      // several names agree, the lowest column is taken.
      if (std::strncmp(marker_names_[k], word.c_str(), 7) == 0) return k;
    }
    return 0;
  }

  // With units_ 1 the file gives recombination fractions. They become centimorgans here, so the
  // later steps meet a single unit; a zero is left alone.
  double distance_of(const std::string& word) const {
    const double d = to_double(word);
    return units_ == 1 && d != 0.0 ? mapfunc_convert(d, kFractionToCentiMorgans) : d;
  }

  void read_map_section() {
    for (int c = 1; c <= chromosomes_; ++c) {
      MapChromosome chromosome;
      if (!words_.next()) return;
      chromosome.name = words_.word();
      if (!words_.next()) return;
      const int count = to_int32(words_.word());
      for (int k = 1; k <= count; ++k) {
        if (!words_.next()) break;
        MapPosition position{column_of(words_.word()), words_.word(), 0.0};
        // The last position has no distance after it: a count of 3 reads marker, distance, marker,
        // distance, marker. Its distance stays 0, which positions_to_intervals() relies on.
        if (k < count) {
          if (!words_.next()) break;
          position.distance = distance_of(words_.word());
        }
        chromosome.positions.push_back(position);
      }
      map_.push_back(std::move(chromosome));
    }
  }

  // Cumulative positions become intervals.
  void positions_to_intervals() {
    // The positions of all chromosomes form one list. The 0 at the end of each chromosome fails
    // the test below, so nothing is subtracted across a boundary.
    std::vector<double*> values;
    for (MapChromosome& chromosome : map_) {
      for (MapPosition& position : chromosome.positions) values.push_back(&position.distance);
    }
    if (m_ <= 1) return;
    // Going backwards, each position is reduced by a neighbour that is still unchanged: 5, 12, 20
    // become 5, 7, 8. Going forwards, 20 would lose the already reduced 7 and give 13.
    for (std::size_t k = values.size(); k >= 2; --k) {
      if (*values[k - 1] > 0.0 && *values[k - 2] > 0.0) *values[k - 1] -= *values[k - 2];
    }
  }

  void to_fractions() {
    for (MapChromosome& chromosome : map_) {
      for (MapPosition& position : chromosome.positions) {
        if (position.distance > 0.0) {
          // The length has to be taken before the next line overwrites the centimorgans: 25
          // becomes 0.25.
          position.morgans = 0.01 * position.distance;
          position.distance = mapfunc_convert(position.distance, kCentiMorgansToFraction);
        }
      }
    }
  }

  void build_map() {
    markermap* map = allocate_markermap();
    const int c = static_cast<int>(map_.size());
    map->chromosomes = c;
    // If no chromosome was read, c is 0 and the bounds 1..0 make a valid empty vector.
    map->markers_per_chrom = ivector(1, c);
    int total = 0;
    int largest = 0;
    for (int i = 1; i <= c; ++i) {
      const int n = static_cast<int>(map_[static_cast<std::size_t>(i - 1)].positions.size());
      map->markers_per_chrom[i] = n;
      total += n;
      largest = std::max(largest, n);
    }
    map->total_markers = total;
    map->max_markers = largest;
    // Column 0 is allocated but not set here, so it keeps the zero from the allocation.
    map->intervals = dmatrix(1, c, 0, largest);
    map->marker_names = cmatrix(1, total, 0, 255);
    map->name_index = imatrix(1, c, 1, largest);
    map->chromosome_names = cmatrix(1, c, 0, 255);
    // Numbers the markers through all chromosomes: after a first chromosome with 3 markers, the
    // second one starts at 4. name_index leads from chromosome and position to this number.
    int index = 0;
    for (int i = 1; i <= c; ++i) {
      const MapChromosome& chromosome = map_[static_cast<std::size_t>(i - 1)];
      copy_to_cell(map->chromosome_names[i], chromosome.name);
      for (int k = 1; k <= map->markers_per_chrom[i]; ++k) {
        const MapPosition& position = chromosome.positions[static_cast<std::size_t>(k - 1)];
        map->intervals[i][k] = position.distance;
        keep_interval_length(map, i, k, position.morgans);
        // A marker given by its number in the map section gets the name from the data; a word that
        // matched no marker serves as the name itself.
        copy_to_cell(map->marker_names[++index],
                     position.column > 0 ? marker_names_[position.column] : position.word);
        map->name_index[i][k] = index;
      }
    }
    map->traits = all_traits_;
    map->trait_names = cmatrix(1, all_traits_, 0, 255);
    for (int t = 1; t <= traits_; ++t) copy_to_cell(map->trait_names[t], trait_names_[t]);
    if (environments_ > 1) {
      for (int j = 1; j <= environments_; ++j) {
        for (int t = 1; t <= traits_; ++t) {
          // Environment j takes the trait numbers after j * traits_: with 4 traits, trait 2 in
          // environment 3 is number 14 and is called "Tr2Env3".
          copy_to_cell(map->trait_names[t + j * traits_], FormatText("Tr%dEnv%d", t, j));
        }
      }
    }
    map_statistics(map);
    // The map now belongs to the parameter block; the destructor does not release it.
    P_->markermap = map;
  }

  individual* make_individuals() {
    markermap* map = P_->markermap;
    individual* individuals = indvector(n_, map, nullptr);
    for (int i = 1; i <= n_; ++i) {
      individual& one = individuals[i];
      for (int t = 1; t <= std::min(traits_, one.trait_count); ++t)
        one.trait_values[t] = values_[i][t];
      for (int c = 1; c <= map->chromosomes; ++c) {
        const MapChromosome& chromosome = map_[static_cast<std::size_t>(c - 1)];
        for (int k = 1; k <= map->markers_per_chrom[c]; ++k) {
          const int column = chromosome.positions[static_cast<std::size_t>(k - 1)].column;
          // Moves the scores from data columns to map order. A position without a data column
          // keeps the genotype that indvector() gave it.
          if (column > 0) one.genotypes[c][k] = scores_[i][column];
        }
      }
    }
    return individuals;
  }

  void read_environment_values(individual* individuals) {
    // This takes up the rest of the current line, so that the loop below starts on a fresh one.
    // The value of trait t is then word offset + t of each line.
    const int offset = to_int32(nth_word(2, words_.rest_of_line()));
    std::string line;
    for (int j = 1; j <= environments_; ++j) {
      for (int i = 1; i <= n_; ++i) {
        // Every environment has one line per individual: 3 environments of 50 individuals take 150
        // lines.
        if (!next_line(stream_, line)) return;
        individual& one = individuals[i];
        for (int t = 1; t <= traits_; ++t) {
          // The numbering must match the one that build_map() used for the trait names.
          const int trait = t + j * traits_;
          // The offset comes from the file, so the sum is formed in 64 bits and checked before it
          // is narrowed.
          const std::int64_t word = static_cast<std::int64_t>(offset) + t;
          if (trait <= one.trait_count && word <= INT_MAX) {
            one.trait_values[trait] = to_double(nth_word(static_cast<int>(word), line));
          }
        }
      }
    }
  }

  params* P_;
  FILE* stream_;
  WordReader words_;
  int environments_ = 1;
  int n_ = 0;
  int m_ = 0;
  int traits_ = 0;
  int all_traits_ = 0;
  int chromosomes_ = 0;
  int layout_ = 0;
  int leading_words_ = 0;
  int units_ = 0;
  int** scores_ = nullptr;
  double** values_ = nullptr;
  char** marker_names_ = nullptr;
  char** trait_names_ = nullptr;
  // Counts from 0, unlike the tables above, hence the i - 1 and k - 1 where it is read.
  std::vector<MapChromosome> map_;
};

}  // namespace

individual* read_plabqtl_data(params* P) {
  InputFile file(P->iinfile);
  if (!file) return nullptr;
  // The reader is a temporary: its work tables are released once read() has returned, while the
  // file stays open until after that. The individuals go to the caller.
  return PlabqtlReader(P, file.get()).read();
}

}  // namespace engine
