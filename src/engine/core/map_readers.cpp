#include "engine/core/map_readers.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine_state.h"
#include "engine/core/file_types.h"
#include "engine/core/file_words.h"
#include "engine/core/map_function.h"
#include "engine/core/map_making.h"
#include "engine/core/map_writers.h"
#include "engine/core/markermap.h"
#include "engine/core/number_text.h"
#include "engine/core/offset_vector.h"
#include "engine/core/params.h"
#include "engine/core/run_setup.h"
#include "engine/core/text_reader.h"
#include "engine/core/unlinked_intervals.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"

namespace engine {
namespace {

enum class Units { kFraction, kMorgans, kCentiMorgans };

double fraction_of(double value, Units units) {
  switch (units) {
    case Units::kCentiMorgans:
      return mapfunc_convert(value, kCentiMorgansToFraction);
    case Units::kMorgans:
      return mapfunc_convert(value, kMorgansToFraction);
    default:
      return value;
  }
}

// The length in Morgans of a value read in the units; none (0) for a
// recombination fraction.
double morgans_of(double value, Units units) {
  switch (units) {
    case Units::kCentiMorgans:
      return 0.01 * value;
    case Units::kMorgans:
      return value;
    default:
      return 0.0;
  }
}

double fraction(double d) { return mapfunc_convert(d, kMorgansToFraction); }

// The map.inp reader: the keywords set the layout, "-start" makes the map and
// the "-Chromosome" blocks fill it.
class MapInpReader {
 public:
  MapInpReader(FILE* stream, std::string path, std::string log_file)
      : words_(stream), path_(std::move(path)), log_file_(std::move(log_file)) {}

  markermap* read() {
    while (words_.next()) {
      const std::string& word = words_.word();
      if (skipping_) {
        if (word == "-unskip") skipping_ = false;
        continue;
      }
      if (word[0] == '-') {
        if (!keyword()) break;
        if (gave_up_) return nullptr;
        continue;
      }
      if (map_ != nullptr && in_block_) data_word();
    }
    if (map_ != nullptr) finish();
    return map_;
  }

 private:
  // Handles a keyword; false at "-stop".
  bool keyword() {
    const std::string word = words_.word();
    switch (char_at(word, 1)) {
      case 'c':
        if (words_.next()) chromosomes_ = to_int32(words_.word());
        break;
      case 'm':
        if (words_.next()) maximum_ = to_int32(words_.word());
        break;
      case 'f':
        if (words_.next()) engine_state().map_function = to_int32(words_.word());
        break;
      case 'p':
        if (words_.next()) engine_state().map_parameter = to_double(words_.word());
        break;
      case 'n':
        if (words_.next()) named_ = !(words_.word()[0] == 'n' || words_.word()[0] == 'N');
        break;
      case 't':
        if (words_.next()) positions_ = starts_with(words_.word(), "position");
        break;
      case 'U':
        if (words_.next()) units_ = units_of(words_.word()[0]);
        break;
      case 's':
        if (char_at(word, 3) == 'a') {
          if (map_ == nullptr) start_map();
        } else if (char_at(word, 3) == 'i') {
          skipping_ = true;
          in_block_ = false;
        } else {
          store_count();
          return false;
        }
        break;
      case 'C':
        if (map_ != nullptr) start_chromosome();
        break;
      default:
        break;
    }
    return true;
  }

  static Units units_of(char c) {
    if (c == 'M' || c == 'm') return Units::kMorgans;
    if (c == 'R' || c == 'r') return Units::kFraction;
    return Units::kCentiMorgans;
  }

  // The map of the declared size; counts that the file cannot hold (a block
  // of each chromosome, a value of each marker) are refused first.
  void start_map() {
    const std::int64_t words = measure_file(path_).words;
    check_count_fits(log_file_, path_, chromosomes_, words,
                     FormatText("%d chromosomes", chromosomes_));
    check_count_fits(log_file_, path_, maximum_, words,
                     FormatText("%d markers on a chromosome", maximum_));
    const std::int64_t capacity = static_cast<std::int64_t>(chromosomes_) * maximum_;
    if (capacity > INT_MAX) refuse();
    map_ = allocate_markermap();
    map_->chromosomes = chromosomes_;
    map_->max_markers = maximum_;
    map_->total_markers = static_cast<int>(capacity);
    map_->intervals = dmatrix(1, chromosomes_, 0, maximum_);
    map_->markers_per_chrom = ivector(1, chromosomes_);
    map_->mean_telomere = 0.0;
    map_->sd_markers = 1.0;
    map_->mean_interval = 1.0;
    map_->sd_interval = 1.0;
    map_->traits = 1;
    map_->qtls_per_trait = ivector(1, 1);
    map_->qtls_per_trait[1] = 1;
    if (named_) {
      map_->marker_names = cmatrix(1, map_->total_markers, 0, 255);
      map_->name_index = imatrix(1, chromosomes_, 1, maximum_);
    }
  }

  void store_count() {
    if (map_ != nullptr && chromosome_ >= 1 && chromosome_ <= map_->chromosomes) {
      map_->markers_per_chrom[chromosome_] = marker_;
    }
  }

  void start_chromosome() {
    store_count();
    marker_ = 0;
    in_block_ = true;
    if (!words_.next()) return;
    const int number = digits_to_int(words_.word());
    if (number >= 1 && number <= map_->chromosomes) {
      chromosome_ = number;
      return;
    }
    ++chromosome_;
    if (chromosome_ > map_->chromosomes) {
      deallocate_markermap(map_);
      map_ = nullptr;
      gave_up_ = true;
      return;
    }
    if (map_->chromosome_names == nullptr) {
      map_->chromosome_names = cmatrix(1, map_->chromosomes, 0, 255);
    }
    copy_to_cell(map_->chromosome_names[chromosome_], words_.word());
  }

  void data_word() {
    if (map_->marker_names == nullptr) {
      next_marker();
      store_value(marker_);
      return;
    }
    if (words_.word() == "Telomere") {
      if (words_.next()) store_value(0);
      return;
    }
    next_marker();
    if (++name_count_ > map_->total_markers) refuse();
    copy_to_cell(map_->marker_names[name_count_], words_.word());
    map_->name_index[chromosome_][marker_] = name_count_;
    if (words_.next()) store_value(marker_);
  }

  // The current word as entry j of the current chromosome: its fraction, and
  // the length it gives where the fraction does not give it back.
  void store_value(int j) {
    const double value = to_double(words_.word());
    map_->intervals[chromosome_][j] = fraction_of(value, units_);
    keep_interval_length(map_, chromosome_, j, morgans_of(value, units_));
  }

  void next_marker() {
    if (marker_ + 1 > map_->max_markers) refuse();
    ++marker_;
  }

  [[noreturn]] void refuse() {
    deallocate_markermap(map_);
    map_ = nullptr;
    log_and_exit(log_file_, kCouldNotReadMap);
  }

  void finish() {
    if (positions_) positions_to_intervals();
    if (map_->marker_names != nullptr) compact_names();
    int total = 0;
    for (int i = 1; i <= map_->chromosomes; ++i) total += map_->markers_per_chrom[i];
    map_->total_markers = total;
    map_statistics(map_);
  }

  // In a positions map every value is a position; the value of "Telomere" is
  // the chromosome's end. A position whose fraction does not give it back
  // is taken at the length read.
  void positions_to_intervals() {
    std::vector<double> position;
    for (int i = 1; i <= map_->chromosomes; ++i) {
      const int n = map_->markers_per_chrom[i];
      const bool has_end = map_->intervals[i][0] > 0.0;
      const double end = has_end ? interval_morgans(map_, i, 0) : 0.0;
      position.assign(static_cast<std::size_t>(n) + 1, 0.0);
      for (int k = 1; k <= n; ++k) position[k] = interval_morgans(map_, i, k);
      for (int k = 0; k <= n - 1; ++k) store_interval(i, k, position[k + 1] - position[k]);
      store_interval(i, n, has_end ? end - position[n] : 0.0);
    }
  }

  void store_interval(int i, int j, double morgans) {
    map_->intervals[i][j] = fraction(morgans);
    keep_interval_length(map_, i, j, morgans);
  }

  // Renumbers the names chromosome by chromosome so that the table holds
  // exactly the markers of the map.
  void compact_names() {
    int total = 0;
    for (int i = 1; i <= map_->chromosomes; ++i) total += map_->markers_per_chrom[i];
    char** names = cmatrix(1, total, 0, 255);
    int index = 0;
    for (int i = 1; i <= map_->chromosomes; ++i) {
      for (int j = 1; j <= map_->markers_per_chrom[i]; ++j) {
        copy_to_cell(names[++index], marker_name(map_, i, j));
        map_->name_index[i][j] = index;
      }
    }
    free_cmatrix(map_->marker_names, 1, map_->total_markers, 0, 255);
    map_->marker_names = names;
  }

  WordReader words_;
  std::string path_;
  std::string log_file_;
  int chromosomes_ = 0;
  int maximum_ = 0;
  bool named_ = false;
  bool positions_ = false;
  Units units_ = Units::kFraction;
  bool skipping_ = false;
  bool in_block_ = false;
  bool gave_up_ = false;
  markermap* map_ = nullptr;
  int chromosome_ = 0;
  int marker_ = 0;
  int name_count_ = 0;
};

// The six map parameters of a Linkgen map's header.
struct LinkgenHeader {
  int chromosomes = 0;
  double mean_interval = 0.0;
  int mean_markers = 0;
  double mean_telomere = 0.0;
  double sd_markers = 0.0;
  double sd_interval = 0.0;
};

LinkgenHeader read_linkgen_header(FILE* stream) {
  LinkgenHeader header;
  EngineState& engine = engine_state();
  engine.map_function = 1;
  engine.map_parameter = 0.0;
  int found = 0;
  std::string line;
  while (true) {
    if (!next_line(stream, line)) reader_error(kReaderEndOfFile);
    if (starts_with(line, "-l")) break;
    if (line[0] != '-') continue;
    const std::string value = nth_word(2, line);
    switch (line[1]) {
      case 'c':
        header.chromosomes = to_int32(value);
        ++found;
        break;
      case 'd':
        header.mean_interval = to_double(value);
        ++found;
        break;
      case 'f':
        engine.map_function = to_int32(value);
        break;
      case 'm':
        header.mean_markers = to_int32(value);
        ++found;
        break;
      case 'p':
        engine.map_parameter = to_double(value);
        break;
      case 't':
        header.mean_telomere = to_double(value);
        ++found;
        break;
      case 'v':
        if (char_at(line, 2) == 'm') {
          header.sd_markers = to_double(value);
          ++found;
        } else if (char_at(line, 2) == 'd') {
          header.sd_interval = to_double(value);
          ++found;
        }
        break;
      default:
        break;
    }
  }
  if (found != 6) reader_error("\nYou did not specify enough parameters...\n");
  return header;
}

// The marker counts: the "-Number" row, or the mean count on every chromosome
// when the header gives a negative standard deviation.
void read_linkgen_counts(FILE* stream, markermap* map, const LinkgenHeader& header) {
  const int c = map->chromosomes;
  if (header.sd_markers >= 0.0) {
    WordReader words(stream);
    if (words.skip_to("-Number") && words.next()) {
      for (int i = 1; i <= c && words.next(); ++i)
        map->markers_per_chrom[i] = to_int32(words.word());
    }
  } else {
    for (int i = 1; i <= c; ++i) map->markers_per_chrom[i] = header.mean_markers;
  }
  int largest = 0;
  for (int i = 1; i <= c; ++i) largest = std::max(largest, map->markers_per_chrom[i]);
  map->max_markers = largest;
}

// The marker counts of a map read from a file against the file: each marker
// needs at least a value.
void check_marker_counts(const markermap* map, const std::string& path, std::int64_t words,
                         const std::string& log_file) {
  std::int64_t total = 0;
  for (int i = 1; i <= map->chromosomes; ++i) {
    const int count = map->markers_per_chrom[i];
    check_count_fits(log_file, path, count, words,
                     FormatText("%d markers on chromosome %d", count, i));
    total += count;
  }
  check_count_fits(log_file, path, total, words,
                   FormatText("%lld markers", static_cast<long long>(total)));
}

// The "-l" rows: row j gives entry j of every chromosome with at least j
// markers, in order.
void read_linkgen_rows(FILE* stream, markermap* map) {
  const int c = map->chromosomes;
  const int len = std::max(30, 10 * c + 30);
  bool units_given = false;
  bool centimorgans = false;
  std::string line;
  while (next_line(stream, line, len)) {
    if (starts_with(line, "-N")) break;
    if (starts_with(line, "-u")) {
      const char unit = char_at(nth_word(2, line), 0);
      if (unit == 'C' || unit == 'c' || unit == 'M' || unit == 'm') {
        units_given = true;
        centimorgans = unit == 'C' || unit == 'c';
      }
      continue;
    }
    if (!starts_with(line, "-l")) continue;
    const int j = to_int32(nth_word(2, line));
    if (j < 0 || j > map->max_markers) continue;
    int k = 0;
    for (int i = 1; i <= c; ++i) {
      if (map->markers_per_chrom[i] < j) continue;
      double value = to_double(nth_word(++k + 3, line));
      if (centimorgans) value *= 0.01;
      if (!units_given) {
        map->intervals[i][j] = value;
        continue;
      }
      map->intervals[i][j] = fraction(value);
      keep_interval_length(map, i, j, value);
    }
  }
}

[[noreturn]] void bad_name_row(const std::string& path, int chromosome, int marker) {
  reader_error(
      FormatText("\nThe marker names of %s name marker %d of chromosome %d, which the "
                 "map does not have...\n",
                 path.c_str(), marker, chromosome));
}

void read_marker_name_table(WordReader& words, markermap* map, const std::string& path) {
  map->marker_names = renew_name_table(map->marker_names, map->total_markers, map->total_markers);
  int** index = imatrix(1, map->chromosomes, 1, map->max_markers);
  free_imatrix(map->name_index, 1, map->chromosomes, 1, map->max_markers);
  map->name_index = index;
  for (int r = 1; r <= map->total_markers; ++r) {
    if (!words.next()) return;
    const int chromosome = to_int32(words.word());
    if (!words.next()) return;
    const int marker = to_int32(words.word());
    if (!words.next()) return;
    if (chromosome < 1 || chromosome > map->chromosomes || marker < 1 ||
        marker > map->max_markers) {
      bad_name_row(path, chromosome, marker);
    }
    copy_to_cell(map->marker_names[r], words.word());
    map->name_index[chromosome][marker] = r;
  }
}

// count rows of (number, name), stored in row order.
char** read_numbered_names(WordReader& words, char** table, int count) {
  table = renew_name_table(table, count, count);
  for (int r = 1; r <= count; ++r) {
    if (!words.next() || !words.next()) break;
    copy_to_cell(table[r], words.word());
  }
  return table;
}

void read_linkgen_name_tables(FILE* stream, markermap* map, const std::string& path) {
  std::string line;
  WordReader words(stream);
  while (next_line(stream, line)) {
    if (!starts_with(line, "-b")) continue;
    const std::string table = lower_case(nth_word(2, line));
    if (table == "markernames") {
      read_marker_name_table(words, map, path);
    } else if (table == "chromosomenames") {
      map->chromosome_names = read_numbered_names(words, map->chromosome_names, map->chromosomes);
    } else if (table == "traitnames") {
      map->trait_names = read_numbered_names(words, map->trait_names, map->traits);
    } else if (table == "othertraitnames") {
      map->other_trait_names =
          read_numbered_names(words, map->other_trait_names, map->other_traits);
    }
  }
}

bool holds(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

std::string first_word(const std::string& line) {
  std::string word;
  std::size_t i = 0;
  while (i < line.size() && is_white_space(line[i])) ++i;
  while (i < line.size() && !is_white_space(line[i])) word.push_back(line[i++]);
  return word;
}

// Reads lines up to one that holds the text; false at the end of the file.
bool skip_to_line_holding(FILE* stream, const char* text) {
  std::string line;
  while (next_line(stream, line)) {
    if (holds(line, text)) return true;
  }
  return false;
}

std::string without_star(const std::string& name) {
  return !name.empty() && name[0] == '*' ? name.substr(1) : name;
}

// The recombination fraction between markers j and j + 1 of chromosome i of
// a MapMaker maps file: a number in [0, 0.5), else the input is refused.
double recombination_fraction(const std::string& word, int i, int j, const std::string& path,
                              const std::string& log_file) {
  const std::optional<double> fraction = FiniteNumber(word);
  if (!fraction || *fraction < 0.0 || *fraction >= 0.5) {
    refuse_input(log_file, FormatText("\nChromosome %d of %s gives the recombination fraction %s "
                                      "between its markers %d and %d: a fraction lies in [0, "
                                      "0.5)...\n",
                                      i, path.c_str(), word.c_str(), j, j + 1));
  }
  return *fraction;
}

// A count of a MapMaker maps file; one that is no whole number ("1.5",
// once read as 1, dropped markers) refuses the input, naming `owner` (what
// gives the count) and what it counts.
int mapmaker_count(const std::string& word, const std::string& owner, const char* counted,
                   const std::string& log_file) {
  const std::optional<int> count = WholeNumber(word);
  if (!count) {
    refuse_input(log_file, FormatText("\n%s gives '%s' as its number of %s, which is no whole "
                                      "number...\n",
                                      owner.c_str(), word.c_str(), counted));
  }
  return *count;
}

// A name of a MapMaker maps file that is '*' alone names nothing once its
// '*' is taken off: the maps written from it would hold a name table that
// is read out of step.
bool is_star_alone(const std::string& name) { return name == "*"; }

// Refuses such a name on the 1-based `line`, naming `what` it was to name
// ("chromosome 2").
[[noreturn]] void refuse_star_alone(int line, const std::string& path, const std::string& what,
                                    const std::string& log_file) {
  refuse_input(log_file, FormatText("\nLine %d of %s gives %s no name: its '*' stands alone...\n",
                                    line, path.c_str(), what.c_str()));
}

// The 1-based line of the line that next_line read last: the one that ends
// right before the stream's position. The stream is left where it stood.
int line_read_last(FILE* stream) {
  const long after = std::ftell(stream);
  if (after < 0) return 0;
  std::rewind(stream);
  int line = 1;
  for (long at = 0; at + 1 < after; ++at) {
    if (read_char(stream) == '\n') ++line;
  }
  std::fseek(stream, after, SEEK_SET);
  return line;
}

// Reads words up to one that begins with '*'; false at the end of the file.
bool next_star_word(WordReader& words) {
  while (words.next()) {
    if (words.word()[0] == '*') return true;
  }
  return false;
}

// The 1-based line of the word of `length` characters that the stream read
// up to `after` (its position behind the word and the character that ended
// it), found by reading that word again; the stream is left behind it.
int line_of_word_read_before(FILE* stream, long after, std::size_t length) {
  std::fseek(stream, std::max(0L, after - static_cast<long>(length) - 1), SEEK_SET);
  WordReader again(stream);
  again.next();
  return again.line();
}

// The words of chromosome i's line of a MapMaker maps file behind its name:
// its marker count, four numbers that are not read, the numbers of its n
// markers in the order list and the n - 1 recombination fractions between
// them. A line that ends (at the end of the file or at the next word that
// begins with '*', a marker of the order list or the next chromosome) before
// they all came is no chromosome line: it is refused, naming its line.
class ChromosomeLineWords {
 public:
  // The reader stands behind the chromosome's name.
  ChromosomeLineWords(WordReader& words, FILE* stream, int chromosome, int markers,
                      const std::string& path, const std::string& log_file)
      : words_(words),
        stream_(stream),
        name_(words.word()),
        after_name_(std::ftell(stream)),
        chromosome_(chromosome),
        markers_(markers),
        path_(path),
        log_file_(log_file) {}

  const std::string& next() {
    if (!words_.next() || words_.word()[0] == '*') refuse_short_line();
    ++read_;
    return words_.word();
  }

  // The 1-based line of the chromosome's name.
  int line() const { return line_of_word_read_before(stream_, after_name_, name_.size()); }

 private:
  [[noreturn]] void refuse_short_line() const {
    const int needed = 5 + markers_ + std::max(0, markers_ - 1);
    refuse_input(log_file_, FormatText("\nLine %d of %s is no chromosome line: chromosome %d, '%s', "
                                       "has the marker count %d, which takes %d numbers behind its "
                                       "name, and %d follow...\n",
                                       line(), path_.c_str(), chromosome_, without_star(name_).c_str(),
                                       markers_, needed, read_));
  }

  WordReader& words_;
  FILE* stream_;
  std::string name_;
  long after_name_;
  int chromosome_;
  int markers_;
  const std::string& path_;
  const std::string& log_file_;
  int read_ = 0;
};

// The note of the markers of the order list that no chromosome line names
// (the map leaves them out, and the data readers pass over their rows):
// the first ten by name.
void note_markers_off_the_map(const std::vector<std::string>& ordered,
                              const std::vector<bool>& placed, const std::string& path) {
  std::vector<std::string> left_out;
  for (std::size_t k = 0; k < ordered.size(); ++k) {
    if (!placed[k]) left_out.push_back(without_star(ordered[k]));
  }
  if (left_out.empty()) return;
  std::string names;
  const std::size_t shown = std::min<std::size_t>(left_out.size(), 10);
  for (std::size_t k = 0; k < shown; ++k) names += (k == 0 ? "" : ", ") + left_out[k];
  if (shown < left_out.size()) names += FormatText(" and %zu more", left_out.size() - shown);
  note_input(FormatText("No chromosome line of %s names %zu of the %zu markers of its order list, "
                        "which the map leaves out: %s.",
                        path.c_str(), left_out.size(), ordered.size(), names.c_str()));
}

}  // namespace

void read_map(params* P, const std::string& path) {
  int code = detect_file_type(path);
  if (code == 0) code = detect_map_type(path);
  markermap* map = nullptr;
  switch (code) {
    case 4:
    case 11:
      map = read_map_inp(path, P->error);
      break;
    case 10:
      map = read_linkgen_map(P->qnum, path, P->error);
      break;
    case 12:
      map = read_mapmaker_maps(path, P->error);
      break;
    default:
      log_and_exit(P->error, kCouldNotReadMap);
  }
  P->markermap = map;
  check_params(P, map, engine_state().module_type);
  if (code == 10 && map != nullptr && map->marker_names == nullptr) {
    set_map_trait_count(map, 0);
    make_default_names(P, map);
    set_map_trait_count(map, 1);
    OutputFile file(path, "a");
    if (file) write_marker_names(map, file.get());
  }
}

int detect_map_type(const std::string& path) {
  InputFile file(path);
  if (!file) return -1;
  std::string line;
  next_line(file.get(), line);
  if (holds(line, "bychromosome")) return 11;
  if (holds(line, "mapmaker")) return 12;
  next_line(file.get(), line);
  if (holds(line, "Veltrixian")) return 10;
  return 0;
}

markermap* read_map_inp(const std::string& path, const std::string& log_file) {
  InputFile file(path);
  if (!file) return nullptr;
  return MapInpReader(file.get(), path, log_file).read();
}

markermap* read_linkgen_map(int qtl_count, const std::string& path, const std::string& log_file) {
  InputFile file(path);
  if (!file) return nullptr;
  const LinkgenHeader header = read_linkgen_header(file.get());
  const std::int64_t words = measure_file(path).words;
  check_count_fits(log_file, path, header.chromosomes, words,
                   FormatText("%d chromosomes", header.chromosomes));
  markermap* map = allocate_markermap();
  const int c = header.chromosomes;
  map->chromosomes = c;
  map->traits = 1;
  map->qtls_per_trait = ivector(1, 1);
  map->qtls_per_trait[1] = qtl_count;
  map->mean_markers = header.mean_markers;
  map->mean_interval = header.mean_interval;
  map->mean_telomere = header.mean_telomere;
  map->sd_markers = header.sd_markers;
  map->sd_interval = header.sd_interval;
  map->markers_per_chrom = ivector(1, c);
  read_linkgen_counts(file.get(), map, header);
  check_marker_counts(map, path, words, log_file);
  map->intervals = dmatrix(1, c, 0, map->max_markers);
  map->marker_types = imatrix(1, c, 1, map->max_markers);
  file.rewind();
  read_linkgen_rows(file.get(), map);
  int total = 0;
  for (int i = 1; i <= c; ++i) total += map->markers_per_chrom[i];
  map->total_markers = total;
  map_statistics(map);
  read_linkgen_name_tables(file.get(), map, path);
  return map;
}

markermap* read_mapmaker_maps(const std::string& path, const std::string& log_file) {
  InputFile file(path);
  if (!file) return nullptr;
  WordReader words(file.get());
  int c = 0;
  int counted = 0;
  bool counting = false;
  int count_line = 0;
  while (c == 0) {
    if (!words.next()) return nullptr;
    const std::string& word = words.word();
    if (word.compare(0, 10, "*Chromosom") == 0) {
      if (words.next()) {
        c = mapmaker_count(words.word(), FormatText("The line '*Chromosomes:' of %s", path.c_str()),
                           "chromosomes", log_file);
        count_line = words.line();
      }
    } else if (holds(word, "*OrderInfo:")) {
      counting = true;
    } else if (counting && holds(word, "*Classes:")) {
      counting = false;
    } else if (counting && word[0] == '*') {
      ++counted;
    }
  }

  const std::int64_t words_in_file = measure_file(path).words;
  check_count_fits(log_file, path, c, words_in_file, FormatText("%d chromosomes", c));
  markermap* map = allocate_markermap();
  map->chromosomes = c;
  map->markers_per_chrom = ivector(1, c);
  map->chromosome_names = cmatrix(1, c, 0, 255);
  for (int i = 1; i <= c; ++i) {
    // A count beyond the chromosome lines (the line out of its place, below
    // some of them) would leave chromosomes without name and markers.
    if (!next_star_word(words)) {
      refuse_input(log_file, FormatText("\nLine %d of %s gives the number of chromosomes %d, but the "
                                        "lines of only %d follow it...\n",
                                        count_line, path.c_str(), c, i - 1));
    }
    if (is_star_alone(words.word()))
      refuse_star_alone(words.line(), path, FormatText("chromosome %d", i), log_file);
    copy_to_cell(map->chromosome_names[i], words.word());
    if (words.next()) {
      map->markers_per_chrom[i] = std::max(
          0, mapmaker_count(words.word(), FormatText("Chromosome %d of %s", i, path.c_str()),
                            "markers", log_file));
    }
  }
  check_marker_counts(map, path, words_in_file, log_file);
  int total = 0;
  int largest = 0;
  for (int i = 1; i <= c; ++i) {
    total += map->markers_per_chrom[i];
    largest = std::max(largest, map->markers_per_chrom[i]);
  }
  map->total_markers = total;
  map->max_markers = largest;
  map->marker_names = cmatrix(1, total, 0, 255);
  map->name_index = imatrix(1, c, 1, largest);
  map->intervals = dmatrix(1, c, 0, largest);

  file.rewind();
  std::vector<std::string> ordered;
  std::string line;
  // The order list was counted by its "*" words, so its blank lines name no
  // marker.
  if (skip_to_line_holding(file.get(), "*OrderInfo:")) {
    while (static_cast<int>(ordered.size()) < counted && next_line(file.get(), line)) {
      std::string name = first_word(line);
      if (name.empty()) continue;
      if (is_star_alone(name)) {
        refuse_star_alone(line_read_last(file.get()), path,
                          FormatText("marker %zu of its order list", ordered.size() + 1), log_file);
      }
      // The count took only the '*' words: a line of another first word,
      // read as a name, would give each later marker its neighbour's name.
      if (name.front() != '*') {
        refuse_input(log_file, FormatText("\nLine %d of %s is no line of its order list: its first "
                                          "word '%s' does not begin with '*', as a marker's name "
                                          "there does...\n",
                                          line_read_last(file.get()), path.c_str(), name.c_str()));
      }
      ordered.push_back(std::move(name));
    }
  }
  if (skip_to_line_holding(file.get(), "*Chromosomes:")) {
    int running = 0;
    std::vector<std::string> names;
    std::vector<std::string> places;
    std::vector<bool> placed(ordered.size(), false);
    for (int i = 1; i <= c && next_star_word(words); ++i) {
      const int n = map->markers_per_chrom[i];
      ChromosomeLineWords line(words, file.get(), i, n, path, log_file);
      for (int skip = 0; skip < 5; ++skip) line.next();
      for (int k = 1; k <= n; ++k) {
        const std::string& word = line.next();
        const std::optional<int> number = WholeNumber(word);
        if (!number || *number < 0 || *number >= static_cast<int>(ordered.size())) {
          refuse_input(log_file, FormatText("\nLine %d of %s is no chromosome line: chromosome %d "
                                            "names marker %s, which the order list of %zu markers "
                                            "does not have...\n",
                                            line.line(), path.c_str(), i, word.c_str(), ordered.size()));
        }
        placed[static_cast<std::size_t>(*number)] = true;
        names.push_back(without_star(ordered[static_cast<std::size_t>(*number)]));
        places.push_back(FormatText("chromosome %d, marker %d", i, k));
        copy_to_cell(map->marker_names[++running], names.back());
        map->name_index[i][k] = running;
      }
      for (int j = 1; j <= n - 1; ++j)
        map->intervals[i][j] = recombination_fraction(line.next(), i, j, path, log_file);
    }
    check_distinct_marker_names(names, places, true, path, log_file);
    note_markers_off_the_map(ordered, placed, path);
  }
  for (int i = 1; i <= c; ++i) {
    copy_to_cell(map->chromosome_names[i], without_star(map->chromosome_names[i]));
  }
  map_statistics(map);
  return map;
}

}  // namespace engine
