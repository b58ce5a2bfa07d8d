// The reader of the old Popugen data format: "-" lines with the sizes and
// names, and the data block after "-s".

#include <cstdint>
#include <string>

#include "engine/core/cross_readers.h"
#include "engine/core/file_words.h"
#include "engine/core/individual.h"
#include "engine/core/map_making.h"
#include "engine/core/markermap.h"
#include "engine/core/number_text.h"
#include "engine/core/offset_vector.h"
#include "engine/core/text_reader.h"
#include "foundation/format_text.h"

namespace engine {
namespace {

// Reads one stream in two ways: next_line() finds the "-" lines and words_ takes the values after
// them, so a section's values must start on the line below its keyword. Sizes come from n, from
// the map of individual 1 and from each trait_count, not from the file; the count of other traits
// is the exception.
class PopugenDataReader {
 public:
  PopugenDataReader(individual* individuals, int n, FILE* stream, std::string path,
                    std::string log_file)
      : individuals_(individuals),
        n_(n),
        map_(individuals[1].markermap),
        stream_(stream),
        words_(stream),
        path_(std::move(path)),
        log_file_(std::move(log_file)) {}

  void read() {
    std::string line;
    while (next_line(stream_, line)) {
      if (line.empty() || line[0] != '-') continue;
      switch (line[1]) {
        case 't':
          names_follow_ = Names::kTraits;
          break;
        case 'o':
          // With "-otraits 3" the count 3 sizes the tables. Any other "-o" line keeps marker value
          // 2 as it is, and has to stand before "-s" to take effect.
          if (char_at(line, 2) == 't') {
            set_other_trait_count(to_int32(nth_word(2, line)));
            names_follow_ = Names::kOtherTraits;
          } else {
            twos_stay_ = true;
          }
          break;
        case 'N':
          read_names();
          break;
        case 'P':
          read_parental_differences();
          break;
        case 's':
          // False means that the file ended inside or after the rows; after true the scan goes on,
          // so that a names section behind the block is found.
          if (!read_data_block()) return;
          break;
        case 'I':
          // Ends the whole reading, so sections placed after the individual names are not read.
          read_individual_names();
          return;
        default:
          break;
      }
    }
  }

 private:
  enum class Names { kNone, kTraits, kOtherTraits };

  // Each individual's row holds a word of every other trait: a count the
  // file cannot hold is refused before the tables are made.
  void set_other_trait_count(int count) {
    // The product is formed in 64 bits: 100000 individuals with 30000 other traits give
    // 3000000000, more than a 32-bit int holds.
    check_count_fits(log_file_, path_, static_cast<std::int64_t>(n_) * count,
                     measure_file(path_).words,
                     FormatText("%d other traits of %d individuals", count, n_));
    for (int k = 1; k <= n_; ++k) {
      // The old rows are released by the old count, so this must come before
      // set_map_other_trait_count() changes it. The null stays when count is 0 or less, and
      // read_data_block() tests for it.
      free_cmatrix(individuals_[k].other_values, 1, map_->other_traits, 0, 255);
      individuals_[k].other_values = nullptr;
    }
    set_map_other_trait_count(map_, count);
    if (count <= 0) return;
    for (int k = 1; k <= n_; ++k) individuals_[k].other_values = cmatrix(1, count, 0, 255);
  }

  void read_names() {
    if (names_follow_ == Names::kTraits) {
      if (map_->trait_names == nullptr)
        map_->trait_names = renew_name_table(nullptr, 0, map_->traits);
      read_numbered_names(map_->trait_names, map_->traits);
    } else if (names_follow_ == Names::kOtherTraits) {
      if (map_->other_trait_names == nullptr) {
        map_->other_trait_names = renew_name_table(nullptr, 0, map_->other_traits);
      }
      if (map_->categories == nullptr) map_->categories = ivector(1, map_->other_traits);
      read_numbered_names(map_->other_trait_names, map_->other_traits);
    }
    // One count line serves one list: a further "-N" line reads nothing until another "-t" or
    // "-ot" line comes.
    names_follow_ = Names::kNone;
  }

  void read_numbered_names(char** names, int count) {
    for (int t = 1; t <= count; ++t) {
      // The first word of each pair, the number, is skipped: names are stored in file order, and
      // each must be a single word. From " 1 height" names[1] becomes "height".
      if (!words_.next() || !words_.next()) return;
      copy_to_cell(names[t], words_.word());
    }
  }

  void read_parental_differences() {
    map_->parental_differences =
        renew_dvector(map_->parental_differences, map_->traits, map_->traits);
    for (int t = 1; t <= map_->traits && words_.next(); ++t) {
      map_->parental_differences[t] = to_double(words_.word());
    }
  }

  // The individual number of the word, which must lie in 1..n.
  int individual_number() const {
    const int number = to_int32(words_.word());
    if (number < 1 || number > n_) {
      reader_error(FormatText("\nIndividual number %s in %s is not one of 1..%d...\n",
                              words_.word().c_str(), path_.c_str(), n_));
    }
    return number;
  }

  // Rows of an individual's number, group, markers, traits and other traits;
  // a word beginning with '-' ends the block. False at the end of the file.
  bool read_data_block() {
    while (words_.next()) {
      // Only the first word of a row is tested, so a negative value further on does not end the
      // block.
      if (words_.word()[0] == '-') return true;
      individual& one = individuals_[individual_number()];
      if (!words_.next()) return false;
      one.group = to_int32(words_.word());
      for (int i = 1; i <= map_->chromosomes; ++i) {
        for (int j = 1; j <= map_->markers_per_chrom[i]; ++j) {
          if (!words_.next()) return false;
          const int value = to_int32(words_.word());
          // File value 2 becomes bit code 3, the reverse of what the writer does with 3; other
          // values are kept.
          one.genotypes[i][j] = value == 2 && !twos_stay_ ? 3 : value;
        }
      }
      // The row must hold trait_count trait words; with fewer, the words that follow would be
      // taken as traits.
      for (int t = 1; t <= one.trait_count; ++t) {
        if (!words_.next()) return false;
        one.trait_values[t] = words_.word()[0] == '.' ? kMissingTrait : to_double(words_.word());
      }
      for (int t = 1; t <= map_->other_traits; ++t) {
        if (!words_.next()) return false;
        // The word is taken even without a table to hold it, or the next row would start at the
        // wrong word.
        if (one.other_values != nullptr) copy_to_cell(one.other_values[t], words_.word());
      }
    }
    return false;
  }

  void read_individual_names() {
    while (words_.next() && words_.word()[0] != '-') {
      individual& one = individuals_[individual_number()];
      if (!words_.next()) return;
      if (one.name == nullptr) one.name = cvector(0, 255);
      copy_to_cell(one.name, words_.word());
    }
  }

  individual* individuals_;
  int n_;
  markermap* map_;
  FILE* stream_;
  WordReader words_;
  std::string path_;
  std::string log_file_;
  Names names_follow_ = Names::kNone;
  bool twos_stay_ = false;
};

}  // namespace

// Returns 0 as soon as both lines are found, in either order, else -1; on -1 one of the two
// outputs may already be set.
int read_popugen_sizes(const std::string& path, int* n, int* traits) {
  InputFile file(path);
  if (!file) return -1;
  bool have_n = false;
  bool have_traits = false;
  std::string line;
  while (next_line(file.get(), line)) {
    if (starts_with(line, "-n")) {
      *n = to_int32(nth_word(2, line));
      have_n = true;
    } else if (starts_with(line, "-t")) {
      *traits = to_int32(nth_word(2, line));
      have_traits = true;
    } else if (starts_with(line, "-q")) {
      break;
    }
    if (have_n && have_traits) return 0;
  }
  if (starts_with(line, "-q")) {
    reader_message("\nYou did not specify n and t...\n");
  } else {
    reader_message(kReaderEndOfFile);
  }
  return -1;
}

int read_popugen_data(individual* individuals, const std::string& path, int n,
                      const std::string& log_file) {
  InputFile file(path);
  if (!file) return -1;
  // The reader takes its map from individual 1, so without that map nothing is read and the result
  // is still 0; -1 means that the file did not open.
  if (individuals == nullptr || n < 1 || individuals[1].markermap == nullptr) return 0;
  PopugenDataReader(individuals, n, file.get(), path, log_file).read();
  if (individuals[1].markermap->marker_types != nullptr) classify_markers(individuals, n);
  return 0;
}

}  // namespace engine
