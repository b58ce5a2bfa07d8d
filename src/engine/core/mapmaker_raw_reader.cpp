// The reader of MapMaker raw data: the data type, the sizes and symbols of the
// header, then "*name" rows of score characters and trait values.

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/cross_readers.h"
#include "engine/core/cross_type.h"
#include "engine/core/file_words.h"
#include "engine/core/individual.h"
#include "engine/core/map_making.h"
#include "engine/core/markermap.h"
#include "engine/core/offset_vector.h"
#include "engine/core/params.h"
#include "engine/core/text_reader.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"

namespace engine {
namespace {

// Score rows: the default character, a copy, the upper-case form of the
// user's symbol and the symbol as given; and the bit code of each row.
struct ScoreTable {
  char rows[7][4];
  static constexpr int kCodes[6] = {3, 1, 0, 12, 10, -1};

  ScoreTable() {
    static constexpr char kDefaults[7] = {'A', 'H', 'B', 'D', 'C', '-', '-'};
    for (int r = 0; r < 7; ++r) {
      for (char& c : rows[r]) c = kDefaults[r];
    }
  }

  // The bit code of the first row whose character at the position matches;
  // -2 for none.
  int bitcode(int c, int position) const {
    for (int r = 0; r < 6; ++r) {
      if (rows[r][position] == c) return kCodes[r];
    }
    return -2;
  }
};

class MapMakerRawReader {
 public:
  MapMakerRawReader(params* P, FILE* stream, std::string path)
      : P_(P), stream_(stream), words_(stream), path_(std::move(path)) {}

  individual* read() {
    if (!words_.skip_to("type")) return nullptr;
    std::string first = words_.next() ? lower_case(words_.word()) : "";
    std::string second = words_.next() ? lower_case(words_.word()) : "";
    std::string cross = mapmaker_cross_text(first, second);
    parse_cross_type(P_, cross);
    P_->nn = read_count("individuals");
    markers_ = read_count("markers");
    P_->traits = read_count("traits");
    read_header_options(words_.rest_of_line());
    check_sizes();

    const bool own_map = P_->markermap == nullptr;
    if (own_map) {
      P_->markermap = make_simple_map(1, markers_, markers_, P_->traits, 0.1);
    } else {
      markermap* map = P_->markermap;
      lower_case_marker_names(map);
      reset_map_trait_count(map, P_->traits);
      map->trait_names = renew_name_table(map->trait_names, map->traits, map->traits);
    }
    map_ = P_->markermap;
    individuals_ = indvector(P_->nn, map_, P_->qtls);
    read_markers(own_map);
    read_traits();
    note_traits_set_missing();
    return individuals_;
  }

 private:
  // A count of the header. One that is missing or no whole number is
  // refused: its place would otherwise be taken by the next word, the first
  // marker's "*name", whose row would then be read as no row at all.
  int read_count(const char* what) {
    if (!words_.next()) {
      refuse_input(P_->error,
                   FormatText("\nThe header of %s ends before its number of %s...\n", path_.c_str(), what));
    }
    const std::optional<int> count = WholeNumber(words_.word());
    if (!count) {
      refuse_input(P_->error,
                   FormatText("\nThe header of %s has no number of %s: '%s' stands in its place (the "
                              "line after the data type gives the numbers of individuals, markers and "
                              "traits)...\n",
                              path_.c_str(), what, words_.word().c_str()));
    }
    return *count;
  }

  // The sizes of the header against the file: a score character of every
  // marker and a value of every trait for each individual, and a name of each.
  void check_sizes() const {
    const int n = P_->nn;
    check_sample_size(P_, path_, n);
    const FileSize size = measure_file(path_);
    check_count_fits(P_->error, path_, markers_, size.words, FormatText("%d markers", markers_));
    check_count_fits(P_->error, path_, static_cast<std::int64_t>(n) * markers_, size.bytes,
                     FormatText("%d markers of %d individuals", markers_, n));
    check_count_fits(P_->error, path_, static_cast<std::int64_t>(n) * P_->traits, size.words,
                     FormatText("%d traits of %d individuals", P_->traits, n));
  }

  // "case" and "symbols x=y ..." on the rest of the header line.
  void read_header_options(const std::string& line) {
    bool symbols = false;
    std::size_t i = 0;
    while (true) {
      while (i < line.size() && is_white_space(line[i])) ++i;
      if (i >= line.size()) break;
      std::string word;
      while (i < line.size() && !is_white_space(line[i])) word.push_back(line[i++]);
      if (word[0] == '*') break;
      if (symbols) {
        if (word.size() >= 3 && word[1] == '=') {
          for (auto& row : table_.rows) {
            if (row[0] == word[2]) row[3] = word[0];
          }
        }
      } else if (word == "case") {
        case_given_ = true;
      } else if (word == "symbols") {
        symbols = true;
      }
    }
    for (auto& row : table_.rows) {
      row[2] = static_cast<char>(std::toupper(static_cast<unsigned char>(row[3])));
    }
    position_ = !symbols ? 1 : case_given_ ? 3 : 2;
  }

  // Reads words up to one beginning with '*'; false at the end of the file.
  bool next_star_word() {
    while (words_.next()) {
      if (words_.word()[0] == '*') return true;
    }
    return false;
  }

  // Each "*name" row gives its scores to the map's marker of that whole name
  // (without letter case; rows of names the map lacks are passed over). The
  // file names each marker once.
  void read_markers(bool own_map) {
    std::vector<std::string> names;
    std::vector<std::string> places;
    for (int k = 1; k <= markers_ && next_star_word(); ++k) {
      const std::string name = words_.word().substr(1);
      // A name is read whole or not at all.
      if (words_.cut()) {
        refuse_input(P_->error,
                     FormatText("\nMarker name '%s...' (marker %d) in %s is longer than %zu "
                                "characters...\n",
                                name.c_str(), k, path_.c_str(), name.size()));
      }
      names.push_back(name);
      places.push_back(FormatText("marker %d", k));
      int chromosome = 1;
      int marker = k;
      if (own_map) {
        if (k > map_->max_markers) continue;
        copy_to_cell(map_->marker_names[k], name);
        map_->name_index[1][k] = k;
      } else if (find_marker(name.substr(0, kNameCellLength), map_, &chromosome, &marker, 0, 0) ==
                 0) {
        continue;
      }
      if (!read_scores(name, chromosome, marker)) break;
    }
    check_distinct_marker_names(names, places, !own_map, path_, P_->error);
  }

  // One score per individual; false at the end of the file. A row that ends
  // (at the next "*") before every individual has a score is refused: its
  // scores would be taken from the next row's name.
  bool read_scores(const std::string& name, int chromosome, int marker) {
    for (int i = 1; i <= P_->nn; ++i) {
      const int c = next_score_char(stream_, true);
      if (c == -1) return false;
      if (c == '*') {
        refuse_input(P_->error, FormatText("\nMarker %s in %s has %d scores; each of the %d "
                                           "individuals needs one...\n",
                                           name.c_str(), path_.c_str(), i - 1, P_->nn));
      }
      const int code = table_.bitcode(c, position_);
      if (code != -2) individuals_[i].genotypes[chromosome][marker] = code;
    }
    return true;
  }

  void read_traits() {
    for (int t = 1; t <= P_->traits; ++t) {
      if (!next_star_word()) return;
      const std::string name = words_.word().substr(1);
      if (map_->trait_names != nullptr && t <= map_->traits)
        copy_to_cell(map_->trait_names[t], name);
      if (name.find('=') != std::string::npos) {
        skip_computed_trait(t);
      } else if (!read_trait(t)) {
        return;
      }
    }
  }

  void store_trait(int i, int t, double value) {
    if (t <= individuals_[i].trait_count) individuals_[i].trait_values[t] = value;
  }

  void skip_computed_trait(int t) {
    const std::string line = words_.rest_of_line();
    reader_message("\n" + line + "\n");
    for (int i = 1; i <= P_->nn; ++i) store_trait(i, t, kMissingTrait);
  }

  // One value per individual ("-" missing; '#' comments); false at the end
  // of the file. A value that is not a finite number is missing too; the
  // run notes how many were (note_traits_set_missing).
  bool read_trait(int t) {
    for (int i = 1; i <= P_->nn; ++i) {
      if (!next_value_word()) return false;
      const std::string& word = words_.word();
      const std::optional<double> value = word == "-" ? std::nullopt : FiniteNumber(word);
      if (!value && word != "-") ++not_numbers_;
      store_trait(i, t, value.value_or(kMissingTrait));
    }
    return true;
  }

  void note_traits_set_missing() const {
    if (not_numbers_ == 0) return;
    note_input(FormatText("%d trait values of %s are not numbers and were set missing.",
                          not_numbers_, path_.c_str()));
  }

  bool next_value_word() {
    while (words_.next()) {
      if (words_.word()[0] != '#') return true;
      words_.rest_of_line();
    }
    return false;
  }

  params* P_;
  FILE* stream_;
  WordReader words_;
  std::string path_;
  ScoreTable table_;
  bool case_given_ = false;
  int position_ = 1;
  int markers_ = 0;
  int not_numbers_ = 0;  // trait values that are not numbers
  markermap* map_ = nullptr;
  individual* individuals_ = nullptr;
};

}  // namespace

std::string mapmaker_cross_text(const std::string& first, const std::string& second) {
  if (first == "f2") {
    if (second == "intercross") return "RF2";
    if (second == "backcross") return "B1";
    if (second == "self") return "SF2";
  } else if (first == "f3") {
    return "SF3";
  } else if (first == "ri") {
    if (second == "self") return "RI1";
    if (second == "sib") return "RI2";
  }
  return "1";
}

int next_score_char(FILE* stream, bool star_ends_row) {
  while (true) {
    const int c = read_char(stream);
    if (c == EOF) return -1;
    if (std::isalnum(c) || c == '+' || c == '-' || (star_ends_row && c == '*')) return c;
    if (c == '#') {
      int skipped;
      do {
        skipped = read_char(stream);
      } while (skipped != EOF && skipped != '\n');
    }
  }
}

individual* read_mapmaker_raw(params* P, const std::string& path) {
  InputFile file(path);
  if (!file) return nullptr;
  return MapMakerRawReader(P, file.get(), path).read();
}

}  // namespace engine
