#include "engine/core/qtl_model.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/console.h"
#include "engine/core/file_access.h"
#include "engine/core/file_types.h"
#include "engine/core/genome_node.h"
#include "engine/core/map_function.h"
#include "engine/core/markermap.h"
#include "engine/core/number_text.h"
#include "engine/core/offset_vector.h"
#include "engine/core/params.h"
#include "engine/core/qtl_record.h"
#include "engine/core/text_reader.h"
#include "foundation/format_text.h"
#include "foundation/process_exit.h"

namespace engine {
namespace {

constexpr int kWordLength = 511;
constexpr int kLineLength = 511;
constexpr double kOffTheMap = 0.00001;  // c1 and c2 of a QTL placed beyond its chromosome

// The file types of the model-block format and of qtls.inp.
constexpr int kQtlModelFile = 20;
constexpr int kQtlsInpFile = 21;
constexpr int kQtlSummaryFile = 70;
constexpr int kMultipleIntervalFile = 100;

// An open text file, closed when the reader is done with it.
class ModelFile {
 public:
  explicit ModelFile(const std::string& path) : path_(path), stream_(open_file(path, "r")) {}
  ~ModelFile() { close_file(path_, stream_); }
  ModelFile(const ModelFile&) = delete;
  ModelFile& operator=(const ModelFile&) = delete;

  FILE* get() const { return stream_; }
  explicit operator bool() const { return stream_ != nullptr; }

  // The next word (empty at the end of the file).
  std::string word() {
    std::string w;
    read_token(w, kWordLength, stream_);
    return w;
  }
  bool at_end() { return std::feof(stream_) != 0; }

 private:
  std::string path_;
  FILE* stream_;
};

bool is_keyword(const std::string& word, char second) {
  return word.size() >= 2 && word[0] == '-' && word[1] == second;
}

// The QTL count of the map's traits 1..t.
int qtls_through_trait(const markermap* map, int t) {
  int count = 0;
  for (int u = 1; u <= t; ++u) count += map->qtls_per_trait[u];
  return count;
}

// Gives the map a new trait count with a new QTL-count vector of zeros. The
// other tables sized by the trait count keep their entries as far as they
// go, so that the map is released with the sizes it holds.
void set_trait_count(markermap* map, int traits) {
  const int old = map->traits;
  free_ivector(map->qtls_per_trait, 1, old);
  map->qtls_per_trait = ivector(1, traits);
  if (traits != old && map->trait_names != nullptr) {
    char** names = cmatrix(1, traits, 0, 255);
    for (int t = 1; t <= std::min(old, traits); ++t) std::strcpy(names[t], map->trait_names[t]);
    free_cmatrix(map->trait_names, 1, old, 0, 255);
    map->trait_names = names;
  }
  if (traits != old && map->parental_differences != nullptr) {
    double* differences = dvector(1, traits);
    std::copy(map->parental_differences + 1, map->parental_differences + std::min(old, traits) + 1,
              differences + 1);
    free_dvector(map->parental_differences, 1, old);
    map->parental_differences = differences;
  }
  map->traits = traits;
}

void release_records(params* P) {
  free_qtlvector(P->qtls, P->markermap);
  P->qtls = nullptr;
}

// The kind of an epistatic effect and where it is stored: for QTL e < f the
// additive-by-additive effect below the diagonal of aa_dd, the
// dominance-by-dominance effect above it; additive-by-dominance below the
// diagonal of ad_da, dominance-by-additive above it.
enum class Epistasis { kNone, kAA, kAD, kDA, kDD };

Epistasis epistasis_type(const std::string& type, Epistasis previous) {
  const std::string two = type.substr(0, 2);
  if (two == "AA") return Epistasis::kAA;
  if (two == "AD") return Epistasis::kAD;
  if (two == "DA") return Epistasis::kDA;
  if (two == "DD") return Epistasis::kDD;
  return previous;
}

// Stores the effect between QTL e and f of a trait of k QTL in the trait's
// matrices; numbers outside 1..k are not stored.
void store_epistasis(qtl_record& record, int k, int e, int f, Epistasis type, double value) {
  if (e < 1 || e > k || f < 1 || f > k || record.aa_dd == nullptr) return;
  switch (type) {
    case Epistasis::kAA:
      record.aa_dd[f][e] = value;
      break;
    case Epistasis::kAD:
      record.ad_da[f][e] = value;
      break;
    case Epistasis::kDA:
      record.ad_da[e][f] = value;
      break;
    case Epistasis::kDD:
      record.aa_dd[e][f] = value;
      break;
    case Epistasis::kNone:
      break;
  }
}

// Two new k x k matrices of epistatic effects on the record (none when k < 1).
void give_matrices(qtl_record& record, int k) {
  if (k < 1) return;
  record.aa_dd = dmatrix(1, k, 1, k);
  record.ad_da = dmatrix(1, k, 1, k);
}

// ---- Model-block format ----

// Reads words up to the pair "-start" "model": 0, or -1 at the end of the file.
int skip_to_model(ModelFile& file) {
  std::string word = file.word();
  while (!word.empty()) {
    if (word != "-start") {
      word = file.word();
      continue;
    }
    word = file.word();
    if (word == "model") return 0;
  }
  return -1;
}

// The second word of the first line that begins "-t": the number of traits;
// -1 (with a message) when there is none.
int count_model_traits(const std::string& f) {
  ModelFile file(f);
  if (!file) return -1;
  std::string line;
  for (;;) {
    const int first = read_text_line(line, kLineLength, file.get());
    if (line.size() >= 2 && line[0] == '-' && line[1] == 't') return to_int32(nth_word(2, line));
    if (first == -1) break;
  }
  console_printf("\nTime to close the input file after an EOF...No QTLS? \n");
  return -1;
}

// The QTL count of every trait of the model: each "-number" t takes the count
// of the "-k" before it. Stops at the first word beginning "-e".
void count_trait_qtls(const std::string& f, markermap* map) {
  std::fill(map->qtls_per_trait + 1, map->qtls_per_trait + map->traits + 1, 0);
  ModelFile file(f);
  if (!file || skip_to_model(file) != 0) return;
  int k = 0;
  for (std::string word = file.word(); !word.empty() && !is_keyword(word, 'e');
       word = file.word()) {
    if (is_keyword(word, 'k')) {
      k = to_int32(file.word());
    } else if (word.rfind("-nu", 0) == 0) {
      const int t = to_int32(file.word());
      if (t >= 1 && t <= map->traits) map->qtls_per_trait[t] = k;
    }
  }
}

// The trait slot of record `index`: the records of slot t are those after
// the QTL of slots 1..t-1 (the layout free_qtlvector releases by).
int slot_of_record(const markermap* map, int index) {
  int t = 1;
  while (t < map->traits && qtls_through_trait(map, t) < index) ++t;
  return t;
}

// Fills the records from the "-l" lines of the model and the trait matrices
// from its "-i" lines; -1 when the file does not open or has no model, else 0.
// Each "-k" line opens a trait; its records share two matrices sized by the
// trait's QTL count, made at its first record.
int read_model_qtls(qtl_record* records, const std::string& f, markermap* map) {
  ModelFile file(f);
  if (!file || skip_to_model(file) != 0) return -1;
  const int count = qtl_record_count(map);
  int stored = 0;
  int trait = 0;
  Epistasis type = Epistasis::kNone;
  for (std::string word = file.word(); !word.empty(); word = file.word()) {
    if (word.rfind("-nu", 0) == 0) {
      trait = to_int32(file.word());
    } else if (is_keyword(word, 'l')) {
      file.word();  // the QTL's number
      const int chromosome = to_int32(file.word());
      const int marker = to_int32(file.word());
      const double c1 = to_double(file.word());
      const double c2 = to_double(file.word());
      const double additive = to_double(file.word());
      const double dominance = to_double(file.word());
      if (stored == count) continue;
      qtl_record& record = records[++stored];
      record.chromosome = chromosome;
      record.marker = marker;
      record.c1 = c1;
      record.c2 = c2;
      record.additive = additive;
      record.dominance = dominance;
      record.trait = trait;
      const int slot = slot_of_record(map, stored);
      const int first = qtls_through_trait(map, slot - 1) + 1;
      if (stored == first) give_matrices(record, map->qtls_per_trait[slot]);
      record.aa_dd = records[first].aa_dd;
      record.ad_da = records[first].ad_da;
    } else if (is_keyword(word, 'i')) {
      const int e = to_int32(file.word());
      const int g = to_int32(file.word());
      type = epistasis_type(file.word(), type);
      const double value = to_double(file.word());
      if (stored == 0) continue;
      store_epistasis(records[stored], map->qtls_per_trait[slot_of_record(map, stored)], e, g, type,
                      value);
    }
  }
  return 0;
}

void read_model_block(params* P, const std::string& f) {
  markermap* map = P->markermap;
  const int traits = count_model_traits(f);
  if (traits > 1 || map->qtls_per_trait == nullptr) set_trait_count(map, std::max(traits, 1));
  count_trait_qtls(f, map);
  P->qtls = qtlvector(map);
  if (read_model_qtls(P->qtls, f, map) != 0) {
    const std::string message = FormatText("Had trouble reading the QTL data from %s\n", f.c_str());
    append_text_file(P->error, message);
    EndProcess(1, message);
  }
}

// ---- qtls.inp format ----

// Places a QTL at x Morgans on the chromosome: the interval that holds x
// gives the marker, c1 and c2 the recombination fractions to its two ends.
void place_qtl(qtl_record& record, const genome_node* genome, const markermap* map, double x) {
  const genome_node* node = genome;
  while (node != nullptr && node->chromosome != record.chromosome) node = node->next;
  double end = 0.0;
  for (; node != nullptr && node->chromosome == record.chromosome; node = node->next) {
    end += node->distance;
    if (end < x) continue;
    record.marker = node->marker;
    record.c1 = mapfunc_convert(std::max(x - (end - node->distance), 0.0), kMorgansToFraction);
    record.c2 = mapfunc_convert(std::max(end - x, 0.0), kMorgansToFraction);
    return;
  }
  const bool on_map = record.chromosome >= 1 && record.chromosome <= map->chromosomes;
  record.marker = on_map ? map->markers_per_chrom[record.chromosome] : 0;
  record.c1 = record.c2 = kOffTheMap;
}

// One QTL block after "-start": the trait count, then per trait its name
// (when named), its QTL count and per QTL chromosome, position, additive and
// dominance effect.
qtl_record* read_qtls_block(ModelFile& file, bool centimorgans, markermap* map, bool named) {
  genome_node* genome = map_to_genome(map);
  file.word();
  const int traits = std::max(to_int32(file.word()), 0);
  set_trait_count(map, traits);
  if (named) {
    free_cmatrix(map->trait_names, 1, traits, 0, 255);
    map->trait_names = cmatrix(1, traits, 0, 255);
  }
  const long start = std::ftell(file.get());
  for (int t = 1; t <= traits; ++t) {
    if (named) std::strncpy(map->trait_names[t], file.word().c_str(), 255);
    map->qtls_per_trait[t] = std::max(to_int32(file.word()), 0);
    for (int w = 0; w < 4 * map->qtls_per_trait[t]; ++w) file.word();
  }
  qtl_record* records = qtlvector(map);
  std::fseek(file.get(), start, SEEK_SET);
  int next = 0;
  for (int t = 1; t <= traits; ++t) {
    if (named) file.word();
    const int k = std::max(to_int32(file.word()), 0);
    qtl_record first{};
    give_matrices(first, k);
    for (int q = 1; q <= k && next < qtl_record_count(map); ++q) {
      qtl_record& record = records[++next];
      record.aa_dd = first.aa_dd;
      record.ad_da = first.ad_da;
      record.markermap = map;
      record.trait = t;
      record.chromosome = to_int32(file.word());
      const double position = to_double(file.word());
      place_qtl(record, genome, map, centimorgans ? position * 0.01 : position);
      record.additive = to_double(file.word());
      record.dominance = to_double(file.word());
    }
  }
  free_genome(genome);
  return records;
}

// The "-i" section: per "-trait" line the next trait, then lines "e f type
// value", up to the end of the file or a line beginning "-stop".
void read_epistasis_lines(ModelFile& file, const markermap* map, qtl_record* records) {
  int trait = 0;
  Epistasis type = Epistasis::kNone;
  std::string line;
  for (;;) {
    const int first = read_text_line(line, kLineLength, file.get());
    const std::string word = nth_word(1, line);
    if (word.rfind("-stop", 0) == 0) return;
    if (word.rfind("-trait", 0) == 0) {
      ++trait;
    } else if (!line.empty()) {
      type = epistasis_type(nth_word(3, line), type);
      if (records != nullptr && trait >= 1 && trait <= map->traits &&
          map->qtls_per_trait[trait] >= 1) {
        qtl_record& last = records[qtls_through_trait(map, trait)];
        store_epistasis(last, map->qtls_per_trait[trait], to_int32(nth_word(1, line)),
                        to_int32(nth_word(2, line)), type, to_double(nth_word(4, line)));
      }
    }
    if (first == -1) return;
  }
}

}  // namespace

qtl_record* read_qtls_inp(markermap* map, const std::string& f) {
  ModelFile file(f);
  if (!file) return nullptr;
  qtl_record* records = nullptr;
  bool centimorgans = false;
  bool named = false;
  bool skipping = false;
  for (std::string word = file.word(); !word.empty(); word = file.word()) {
    if (skipping) {
      skipping = word != "-unskip";
      continue;
    }
    if (word.size() < 2 || word[0] != '-') continue;
    switch (word[1]) {
      case 'U':
        centimorgans = true;
        break;
      case 'n': {
        const std::string value = file.word();
        named = value.empty() || (value[0] != 'n' && value[0] != 'N');
        break;
      }
      case 's':
        if (word.size() >= 4 && word[3] == 'a') {
          free_qtlvector(records, map);
          records = read_qtls_block(file, centimorgans, map, named);
        } else if (word.size() >= 4 && word[3] == 'i') {
          skipping = true;
        }
        break;
      case 'i':
        read_epistasis_lines(file, map, records);
        break;
      case 'e':
      case 'q':
        return records;
      default:
        break;
    }
  }
  return records;
}

void read_qtl_model(params* P, const std::string& f) {
  if (P->markermap == nullptr) return;
  switch (detect_file_type(f)) {
    case kQtlModelFile:
    case kQtlSummaryFile:
    case kMultipleIntervalFile:
      release_records(P);
      read_model_block(P, f);
      break;
    case kQtlsInpFile:
      release_records(P);
      P->qtls = read_qtls_inp(P->markermap, f);
      break;
    default:
      break;
  }
}

}  // namespace engine
