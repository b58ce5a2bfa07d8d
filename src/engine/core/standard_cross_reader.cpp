// The reader of the standard data format: the keywords of the "#bycross" part
// and its marker, trait and other-trait blocks, marker-major or
// individual-major.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/cross_readers.h"
#include "engine/core/cross_type.h"
#include "engine/core/engine_state.h"
#include "engine/core/file_types.h"
#include "engine/core/file_words.h"
#include "engine/core/individual.h"
#include "engine/core/map_making.h"
#include "engine/core/map_readers.h"
#include "engine/core/markermap.h"
#include "engine/core/module_type.h"
#include "engine/core/number_text.h"
#include "engine/core/offset_vector.h"
#include "engine/core/params.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"

namespace engine {
namespace {

// The genotype symbols of the translation table: rows 1 to 5 hold the
// symbols of AA, Aa, aa, A- and a-.
class SymbolTable {
 public:
  void set(int row, const std::string& symbol) { rows_[row] = symbol; }

  // The bit code of the last row whose symbol equals the word; -1 for none.
  int bitcode(const std::string& word) const {
    static constexpr int kCodes[] = {0, 3, 1, 0, 12, 10};
    int code = -1;
    for (int row = 1; row <= 5; ++row) {
      if (rows_[row] == word) code = kCodes[row];
    }
    return code;
  }

 private:
  std::string rows_[7];
};

// The table row selected by a translation-table code; 0 for an unknown code.
int row_of_code(const std::string& code) {
  if (code == "2") return 1;
  if (code == "1") return 2;
  if (code == "0") return 3;
  if (code == "12") return 4;
  if (code == "10") return 5;
  return 0;
}

class StandardCrossReader {
 public:
  StandardCrossReader(params* P, FILE* stream, const std::string& path)
      : P_(P), map_(P->markermap), words_(stream), path_(path), words_in_file_(measure_file(path).words) {}

  individual* read() {
    while (words_.next()) {
      const std::string& word = words_.word();
      if (skipping_) {
        if (word == "-unskip") skipping_ = false;
        continue;
      }
      if (word[0] == '-' && !keyword()) break;
    }
    if (individuals_ != nullptr) {
      for (int k = 1; k <= count_; ++k) individuals_[k].markermap = P_->markermap;
    }
    return individuals_;
  }

 private:
  // Handles a keyword; false at the end of the reading.
  bool keyword() {
    const std::string word = words_.word();
    switch (char_at(word, 1)) {
      case 'C':
        if (words_.next()) {
          std::string cross = words_.word();
          parse_cross_type(P_, cross);
        }
        break;
      case 'P':
        read_parental_differences();
        break;
      case 'S':
        if (words_.next() && individuals_ == nullptr) P_->nn = to_int32(words_.word());
        break;
      case 'T':
        read_translation_table();
        break;
      case 'c':
        if (words_.next()) set_case(words_.word()[0]);
        break;
      case 'e':
      case 'q':
        return false;
      case 'm':
        if (words_.next()) missing_ = words_.word();
        break;
      case 'o':
        if (words_.next() && individuals_ == nullptr)
          set_other_trait_count(to_int32(words_.word()));
        break;
      case 's':
        if (char_at(word, 3) == 'i') {
          skipping_ = true;
        } else if (char_at(word, 3) == 'a') {
          start_block();
        }
        break;
      case 't':
        if (words_.next() && individuals_ == nullptr) set_trait_count(to_int32(words_.word()));
        break;
      default:
        break;
    }
    return true;
  }

  void read_parental_differences() {
    map_->parental_differences =
        renew_dvector(map_->parental_differences, map_->traits, map_->traits);
    for (int t = 1; t <= map_->traits && words_.next(); ++t) {
      map_->parental_differences[t] = to_double(words_.word());
    }
  }

  void read_translation_table() {
    int row = 0;
    for (int line = 0; line < 5; ++line) {
      if (!words_.next() || !words_.next()) return;
      const int selected = row_of_code(words_.word());
      if (selected != 0) row = selected;
      if (!words_.next()) return;
      if (row != 0) symbols_.set(row, words_.word());
    }
  }

  void set_case(char first) {
    if (first == 'n' || first == 'N') {
      lower_case_marker_names(map_);
      case_sensitive_ = false;
    } else if (first == 'Y') {
      case_sensitive_ = true;
    }
  }

  // A count of names or values declared before the data: refused when the
  // file cannot hold it.
  void check_declared(std::int64_t needed, const std::string& declared) const {
    check_count_fits(P_->error, path_, needed, words_in_file_, declared);
  }

  void set_other_trait_count(int count) {
    check_declared(count, FormatText("%d other traits", count));
    set_map_other_trait_count(map_, count);
    if (count > 0)
      map_->other_trait_names = renew_name_table(map_->other_trait_names, count, count);
  }

  void set_trait_count(int count) {
    check_declared(count, FormatText("%d traits", count));
    P_->traits = count;
    reset_map_trait_count(map_, count);
    if (count > 0) map_->trait_names = renew_name_table(map_->trait_names, count, count);
  }

  void start_block() {
    if (individuals_ == nullptr) allocate_individuals();
    if (!words_.next()) return;
    switch (words_.word()[0]) {
      case 'm':
        read_markers_by_marker();
        break;
      case 't':
        next_trait_ = read_values_by_trait(next_trait_, false);
        break;
      case 'o':
        next_other_ = read_values_by_trait(next_other_, true);
        break;
      case 'i':
        if (!words_.next()) return;
        switch (words_.word()[0]) {
          case 'm':
            read_markers_by_individual();
            break;
          case 't':
            next_trait_ = read_values_by_individual(next_trait_, false);
            break;
          case 'o':
            next_other_ = read_values_by_individual(next_other_, true);
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }

  // The individuals of the declared sample size, each with room for the
  // declared traits and other traits; sizes that the file cannot hold are
  // refused first.
  void allocate_individuals() {
    count_ = P_->nn;
    check_sample_size(P_, path_, count_);
    const std::int64_t n = count_;
    check_declared(n, FormatText("%d individuals", count_));
    check_declared(n * map_->traits,
                   FormatText("%d traits of %d individuals", map_->traits, count_));
    check_declared(n * map_->other_traits,
                   FormatText("%d other traits of %d individuals", map_->other_traits, count_));
    individuals_ = indvector(count_, map_, P_->qtls);
    if (map_->other_traits <= 0) return;
    for (int k = 1; k <= count_; ++k) {
      individuals_[k].other_values = cmatrix(1, map_->other_traits, 0, 255);
    }
  }

  std::string name_word() const {
    return case_sensitive_ ? words_.word() : lower_case(words_.word());
  }

  // Rows of a marker name and one symbol per individual, up to "-stop".
  void read_markers_by_marker() {
    while (words_.next() && words_.word() != "-stop") {
      int chromosome = 0;
      int marker = 0;
      const bool found =
          find_marker(words_.word(), map_, &chromosome, &marker, case_sensitive_ ? 1 : 0, 0) == 1;
      for (int k = 1; k <= count_; ++k) {
        if (!words_.next()) return;
        if (found) individuals_[k].genotypes[chromosome][marker] = symbols_.bitcode(words_.word());
      }
    }
  }

  // Per individual its name and one symbol per marker in map order; then the
  // block's closing word.
  void read_markers_by_individual() {
    for (int k = 1; k <= count_; ++k) {
      individual& one = individuals_[k];
      if (!words_.next()) return;
      if (one.name == nullptr) one.name = cvector(0, 255);
      copy_to_cell(one.name, name_word());
      for (int i = 1; i <= map_->chromosomes; ++i) {
        for (int j = 1; j <= map_->markers_per_chrom[i]; ++j) {
          if (!words_.next()) return;
          one.genotypes[i][j] = symbols_.bitcode(words_.word());
        }
      }
    }
    words_.next();
  }

  // Stores value number t of individual k: a trait value, or an other-trait
  // text; beyond the declared counts nothing is stored.
  void store_value(int k, int t, bool other) {
    if (k < 1 || k > count_) return;
    individual& one = individuals_[k];
    if (other) {
      if (one.other_values != nullptr && t >= 1 && t <= map_->other_traits) {
        copy_to_cell(one.other_values[t], words_.word() == missing_ ? "." : words_.word());
      }
    } else if (t >= 1 && t <= one.trait_count) {
      one.trait_values[t] = trait_value(k, t);
    }
  }

  // The word as trait t of individual k: the missing value for the file's
  // missing symbol and for "."; otherwise the whole word must be a number
  // (read by its first characters, "1-2" would be 1 and "-" 0), else the
  // input is refused, naming the file, the line and the word.
  double trait_value(int k, int t) const {
    const std::string& word = words_.word();
    if (word == missing_ || word == ".") return kMissingTrait;
    if (const std::optional<double> value = FiniteNumber(word); value && !words_.cut()) {
      return *value;
    }
    refuse_input(P_->error,
                 "\n" +
                     InputProblem(path_, words_.line(),
                                  FormatText("the trait value '%s' of individual %d, trait %d is "
                                             "not a number",
                                             word.c_str(), k, t)) +
                     "...\n");
  }

  void store_name(int t, bool other) {
    char** names = other ? map_->other_trait_names : map_->trait_names;
    const int count = other ? map_->other_traits : map_->traits;
    if (names != nullptr && t >= 1 && t <= count) copy_to_cell(names[t], words_.word());
  }

  // Rows of a name and one value per individual, up to "-stop"; returns the
  // next number.
  int read_values_by_trait(int t, bool other) {
    while (words_.next() && words_.word() != "-stop") {
      store_name(t, other);
      for (int k = 1; k <= count_; ++k) {
        if (!words_.next()) return t + 1;
        store_value(k, t, other);
      }
      ++t;
    }
    return t;
  }

  // A count k, k names, "named" or another word, then rows of k values (led
  // by an individual's name in a named block) up to "-stop".
  int read_values_by_individual(int t, bool other) {
    if (!words_.next()) return t;
    const int k = to_int32(words_.word());
    for (int i = 0; i < k; ++i) {
      if (!words_.next()) return t;
      store_name(t + i, other);
    }
    if (!words_.next()) return t;
    const bool named = words_.word() == "named";
    int row = 0;
    while (words_.next() && words_.word() != "-stop") {
      int individual_number;
      bool first_value_read = false;
      if (named) {
        individual_number = find_individual(name_word());
      } else {
        individual_number = ++row;
        first_value_read = true;
      }
      for (int i = 0; i < k; ++i) {
        if (!(first_value_read && i == 0) && !words_.next()) return t + k;
        store_value(individual_number, t + i, other);
      }
    }
    return t + k;
  }

  int find_individual(const std::string& name) const {
    for (int k = 1; k <= count_; ++k) {
      if (individuals_[k].name != nullptr && name == individuals_[k].name) return k;
    }
    return 0;
  }

  params* P_;
  markermap* map_;
  WordReader words_;
  std::string path_;
  std::int64_t words_in_file_;
  std::string missing_;
  SymbolTable symbols_;
  bool case_sensitive_ = true;
  bool skipping_ = false;
  int next_trait_ = 1;
  int next_other_ = 1;
  individual* individuals_ = nullptr;
  int count_ = 0;
};

// The run's map for a standard file: the map part of a combined file, or a
// map made from the data.
void ensure_map(params* P, const std::string& path) {
  if (P->markermap != nullptr) return;
  int code = detect_file_type(path);
  if (code == 0 || code == -1) code = detect_data_type(path);
  if (code == 4 && engine_state().module_type != kOrderer) {
    P->markermap = read_map_inp(path, P->error);
  }
  if (P->markermap == nullptr) P->markermap = map_from_data(path);
}

}  // namespace

individual* read_cross_inp(params* P, const std::string& path) {
  ensure_map(P, path);
  InputFile file(path);
  if (!file) return nullptr;
  WordReader words(file.get());
  if (!words.next()) return nullptr;
  if (equals_ignoring_case(words.word(), "#FileID")) {
    if (!words.skip_to("#bycross")) return nullptr;
  } else {
    file.rewind();
  }
  return StandardCrossReader(P, file.get(), path).read();
}

}  // namespace engine
