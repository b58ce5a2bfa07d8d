#include "import_export/snp_csv_import.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cmath>
#include <optional>
#include <string_view>

#include "dataset/mcd_text.h"
#include "dataset/mcd_tokens.h"
#include "foundation/cross_type.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/path_parts.h"
#include "foundation/repeated_names.h"
#include "foundation/text_case.h"
#include "foundation/text_line_file.h"
#include "foundation/text_scan.h"
#include "foundation/text_table.h"
#include "import_export/import_files.h"
#include "import_export/import_outcome.h"

namespace {

bool BeginsWith(const std::string& line, const std::string& word) {
  return UpperCased(line.substr(0, word.size())) == word;
}

// The line with its cells read (a quoted cell as its text) and joined by
// commas again, for the header's keyword lines ("#START#", "SNPS,Y",
// "#END#"), which spreadsheets may write quoted; a line without quotes
// stays as it is.
std::string UnquotedLine(const std::string& line) {
  const std::vector<std::string> cells = SplitDelimitedCells(line, ",");
  std::string text = cells.front();
  for (std::size_t c = 1; c < cells.size(); ++c) text += "," + cells[c];
  return text;
}

// The fields behind the label of a header line, trimmed.
std::vector<std::string> HeaderFields(const std::string& line) {
  std::vector<std::string> fields;
  int position = -1;
  SplitNextField(line, position, ',');  // the label
  while (position < static_cast<int>(line.size())) {
    fields.push_back(TrimWhitespace(SplitNextField(line, position, ',')));
  }
  return fields;
}

struct Population {
  int sample_size = 0;
  int traits = 0;
  int other_traits = 0;
  std::vector<int> marker_counts;  // per chromosome
  int first_row = 0;               // of its block in the table

  int Markers() const {
    int total = 0;
    for (int count : marker_counts) total += count;
    return total;
  }
  int Largest() const {
    int largest = 0;
    for (int count : marker_counts) largest = std::max(largest, count);
    return largest;
  }
};

struct CsvHeader {
  std::vector<Population> populations;
  int map_function = 2;
  std::string cross;
  std::string missing;
  std::array<std::string, 6> symbols;
};

// A header count that cannot be taken: the import stops with the line and
// the count's text.
struct CsvProblem {
  std::string message;
};

[[noreturn]] void RefuseHeader(int k, const std::string& what) {
  // Header line k (from 0) is line k + 1 of the file.
  throw CsvProblem{InputProblem("the CSV file", k + 1, what)};
}

// The most of each thing a source-data file holds: counts above them are
// refused (the reader refuses them, or would drop what they count).
struct CountBound {
  int highest;
  const char* things;  // "individuals", ...
};
constexpr CountBound kUnbounded{0, nullptr};

// What a table with an empty line should be told when its rows do not fit
// the counts: the first empty line among the populations' blocks, or behind
// the last one, may stand in a place the layout has for another row.
std::string EmptyLineNote(const CsvTable& table, const std::vector<Population>& blocks) {
  for (std::size_t p = 0; p < blocks.size(); ++p) {
    const int end = p + 1 < blocks.size() ? blocks[p].first_row + blocks[p].sample_size + 4 : table.rows();
    for (int row = blocks[p].first_row; row < end; ++row) {
      if (const int line = table.EmptyLineAt(row); line != 0) {
        return FormatText(" (line %d of the file is empty, and an empty line is a row of empty cells)", line);
      }
    }
  }
  return {};
}

// The `count` fields of header line k from `from` on, each a whole number
// of at least `lowest` and, when bounded, at most bound.highest.
std::vector<int> Counts(const std::vector<std::vector<std::string>>& fields, int k, std::size_t from,
                        std::size_t count, const char* what, int lowest, CountBound bound = kUnbounded) {
  const std::vector<std::string>& line = fields[static_cast<std::size_t>(k)];
  if (line.size() < from + count) {
    RefuseHeader(k, FormatText("the line lists %zu %s, %zu are needed", line.size() - std::min(from, line.size()),
                               what, count));
  }
  std::vector<int> counts;
  for (std::size_t f = from; f < from + count; ++f) {
    const std::optional<int> value = WholeNumber(line[f]);
    if (!value || *value < lowest) {
      RefuseHeader(k, FormatText("'%s' (field %zu) is not a whole number of at least %d", line[f].c_str(),
                                 f + 2, lowest));
    }
    if (bound.things != nullptr && *value > bound.highest) {
      RefuseHeader(k, FormatText("'%s' (field %zu) is more than the %d %s a data set holds", line[f].c_str(),
                                 f + 2, bound.highest, bound.things));
    }
    counts.push_back(*value);
  }
  return counts;
}


// The symbol of a missing trait value when line 9 gives none.
constexpr const char* kDefaultMissing = ".";

// The header's counts and settings, checked against the table's size: none
// when the header lines lack a setting; throws CsvProblem for a count that
// is not a whole number or that the table does not hold.
std::optional<CsvHeader> ParseHeader(const std::vector<std::string>& lines, const CsvTable& table) {
  if (lines.size() < 11) return std::nullopt;
  std::vector<std::vector<std::string>> fields;
  for (int k = 0; k <= 10; ++k) fields.push_back(HeaderFields(lines[k]));
  if (fields[6].empty() || fields[7].empty() || fields[9].size() < 6) return std::nullopt;
  const int population_count = Counts(fields, 1, 0, 1, "population counts", 1).front();
  // Each population takes 4 rows of the table at least.
  if (population_count > table.rows() / 4) {
    RefuseHeader(1, FormatText("%d populations need more rows than the table has (%d)", population_count,
                               table.rows()));
  }
  const std::size_t P = static_cast<std::size_t>(population_count);
  const std::vector<int> sizes =
      Counts(fields, 2, 0, P, "sample sizes", 1, {kMaxSampleSize, "individuals"});
  const std::vector<int> traits = Counts(fields, 3, 0, P, "trait counts", 0, {kMaxTraitCount, "traits"});
  const std::vector<int> chromosomes =
      Counts(fields, 4, 0, P, "chromosome counts", 1, {kMaxChromosomeCount, "chromosomes"});
  const std::vector<int> others =
      Counts(fields, 10, 0, P, "other-trait counts", 0, {kMaxOtherTraitCount, "other traits"});
  for (std::size_t p = 0; p < P; ++p) {
    if (traits[p] + others[p] == 0) {
      RefuseHeader(3, FormatText("population %zu has no traits, and line 11 gives it no other traits: a "
                                 "data set needs one or the other",
                                 p + 1));
    }
  }
  CsvHeader header;
  header.map_function = LowerCased(fields[6].front()) == "haldane" ? 1 : 2;
  header.cross = fields[7].front();
  if (const std::string problem = McdSymbolProblem(header.cross); !problem.empty()) {
    RefuseHeader(7, FormatText("the cross type '%s' cannot be written to a source data file: %s",
                               header.cross.c_str(), problem.c_str()));
  }
  if (const std::string problem = CrossTypeProblem(header.cross); !problem.empty()) RefuseHeader(7, problem);
  // An empty symbol of a missing trait value is the file's default.
  header.missing = fields[8].empty() || fields[8].front().empty() ? kDefaultMissing : fields[8].front();
  for (int s = 0; s < 6; ++s) header.symbols[s] = fields[9][s];

  std::int64_t row = 0;
  std::size_t marker_field = 0;
  for (std::size_t p = 0; p < P; ++p) {
    Population population;
    population.sample_size = sizes[p];
    population.traits = traits[p];
    population.other_traits = others[p];
    if (chromosomes[p] > table.columns()) {
      RefuseHeader(4, FormatText("population %zu's %d chromosomes need more columns than the table has (%d)",
                                 p + 1, chromosomes[p], table.columns()));
    }
    // A chromosome holds markers: the reader refuses one without.
    population.marker_counts = Counts(fields, 5, marker_field, static_cast<std::size_t>(chromosomes[p]),
                                      "marker counts", 1, {kMaxMarkersPerChromosome, "markers of a chromosome"});
    marker_field += population.marker_counts.size();
    std::int64_t columns = 1 + static_cast<std::int64_t>(population.traits) + population.other_traits;
    for (int count : population.marker_counts) columns += count;
    if (columns > table.columns()) {
      RefuseHeader(5, FormatText("population %zu's markers, %d traits and %d other traits need %lld "
                                 "columns, the table has %d",
                                 p + 1, population.traits, population.other_traits,
                                 static_cast<long long>(columns), table.columns()));
    }
    // Empty lines between two populations' blocks only part them: they are
    // rows of neither.
    while (p > 0 && row < table.rows() && table.EmptyLineAt(static_cast<int>(row)) != 0) ++row;
    population.first_row = static_cast<int>(row);
    row += static_cast<std::int64_t>(population.sample_size) + 4;
    if (row > table.rows()) {
      RefuseHeader(2, FormatText("population %zu's sample size %d needs more rows than the table has "
                                 "left (%lld)",
                                 p + 1, population.sample_size,
                                 static_cast<long long>(table.rows() - population.first_row - 4)));
    }
    header.populations.push_back(std::move(population));
  }
  // Rows beyond the last block would be lost without a word (an individual
  // more than the sample size says); rows of empty cells are passed over.
  for (std::int64_t extra = row; extra < table.rows(); ++extra) {
    for (int column = 0; column < table.columns(); ++column) {
      const std::string cell = TrimWhitespace(table.Cell(static_cast<int>(extra), column));
      if (cell.empty()) continue;
      RefuseHeader(2, FormatText("the table holds more rows than the populations' sample sizes give it: "
                                 "row %lld of the table (cell '%s', column %d) lies beyond population "
                                 "%zu's %d individuals",
                                 static_cast<long long>(extra) + 1, cell.c_str(), column + 1, P,
                                 header.populations.back().sample_size) +
                          EmptyLineNote(table, header.populations));
    }
  }
  return header;
}

// Writes the values of one trait row, breaking the line behind the value of
// index j when j > `after` and j is a multiple of `period`.
void WriteValues(std::string& out, const CsvTable& table, const Population& population,
                 const std::string& missing, int column, int after, int period) {
  for (int j = 0; j < population.sample_size; ++j) {
    const std::string& cell = table.Cell(population.first_row + 4 + j, column);
    out += FormatText("%s ", TrimWhitespace(cell).empty() ? missing.c_str() : cell.c_str());
    if (j > after && j % period == 0) out += "\n    ";
  }
  out += "\n";
}

// The first empty genotype cell and the number of them.
struct EmptyGenotypes {
  int count = 0;
  int chromosome = 0;
  int marker = 0;

  void Note(int c, int m) {
    if (count++ == 0) {
      chromosome = c;
      marker = m;
    }
  }
};

std::string PopulationText(const CsvHeader& header, const CsvTable& table, int p,
                           EmptyGenotypes& empty) {
  const Population& population = header.populations[p];
  const int first = population.first_row;
  // The map type word stands in the first block only.
  const bool intervals = LowerCased(TrimWhitespace(table.Cell(1, 0))) == "interval";
  std::string out;
  out += FormatText("#FileID 123456789%d\n#bychromosome\n -type position\n", p + 1);
  out += FormatText(" -function %d\n -units cM\n -chromosomes %d\n", header.map_function,
                    static_cast<int>(population.marker_counts.size()));
  out += FormatText(" -maximum %d\n -named yes\n -start\n", population.Largest());
  int column = 1;
  for (int count : population.marker_counts) {
    out += FormatText(" -Chromosome %s\n", TrimWhitespace(table.Cell(first + 3, column)).c_str());
    // Interval maps: each chromosome's positions are the running sums of its
    // intervals.
    double position = 0.0;
    for (int m = 0; m < count; ++m, ++column) {
      const std::string name = TrimWhitespace(table.Cell(first, column));
      const std::string& value = table.Cell(first + 1, column);
      if (intervals) {
        // PositionsProblem found every interval a number.
        position += FiniteNumber(TrimWhitespace(value)).value();
        out += FormatText("  %s\t%s\n", name.c_str(),
                          FormatFixedNumber(position, 0, 2, KeptDigits::kFirstSix).c_str());
      } else {
        out += FormatText("  %s\t%s\n", name.c_str(), value.c_str());
      }
    }
  }
  out += FormatText(" -stop\n#bycross\n -SampleSize %d\n", population.sample_size);
  out += FormatText(" -Cross %s\n -traits %d\n -otraits %d\n -missingtrait %s\n",
                    header.cross.c_str(), population.traits, population.other_traits,
                    header.missing.c_str());
  out += " -TranslationTable\n";
  static constexpr std::array<const char*, 6> kRows = {"  AA\t2\t%s\n", "  Aa\t1\t%s\n",
                                                       "  aa\t0\t%s\n", "  A-\t12\t%s\n",
                                                       "  a-\t10\t%s\n", "  --\t-1\t%s\n"};
  for (int s = 0; s < 6; ++s) out += FormatText(kRows[s], header.symbols[s].c_str());
  out += " -start individuals markers\n";
  for (int i = 0; i < population.sample_size; ++i) {
    const int row = first + 4 + i;
    std::string name = TrimWhitespace(table.Cell(row, 0));
    if (name.empty()) name = std::to_string(i + 1);
    out += FormatText(std::isdigit(static_cast<unsigned char>(name[0])) ? "    I-%s\t" : "    %s\t",
                      name.c_str());
    column = 1;
    for (std::size_t c = 0; c < population.marker_counts.size(); ++c) {
      for (int m = 0; m < population.marker_counts[c]; ++m, ++column) {
        std::string genotype = TrimWhitespace(table.Cell(row, column));
        if (genotype.empty()) {
          empty.Note(static_cast<int>(c) + 1, m + 1);
          genotype = "*";
        }
        out += genotype + " ";
      }
    }
    out += "\n";
  }
  out += " -stop individuals markers\n -start traits\n";
  const int markers = population.Markers();
  for (int t = 0; t < population.traits; ++t) {
    const int trait_column = 1 + markers + t;
    out += FormatText("  %s\t", TrimWhitespace(table.Cell(first, trait_column)).c_str());
    WriteValues(out, table, population, header.missing, trait_column, 10, 12);
  }
  out += " -stop traits\n";
  if (population.other_traits > 0) {
    out += " -start otraits\n";
    for (int o = 0; o < population.other_traits; ++o) {
      const int other_column = 1 + markers + population.traits + o;
      out += FormatText("  %s\t", TrimWhitespace(table.Cell(first, other_column)).c_str());
      WriteValues(out, table, population, header.missing, other_column, 50, 52);
    }
    out += " -stop otraits\n";
  }
  return out;
}

// Why the header's symbols cannot be written to a source-data file, or the
// empty text.
std::string SymbolsProblem(const CsvHeader& header) {
  const std::string message = MissingSymbolMessage(header.missing, "(line 9 of the CSV file)");
  if (!message.empty()) return message;
  std::array<std::string, 6> places;
  for (std::size_t s = 0; s < places.size(); ++s)
    places[s] = FormatText("of %s (line 10 of the CSV file)", kGenotypeClasses[s]);
  return TranslationSymbolsMessage(header.symbols, places);
}

// Why the names of a population's markers, chromosomes, traits and other
// traits (its block's first and fourth rows) cannot be written to its
// source-data file, or the empty text. An empty chromosome name passes: the
// file names the chromosome by its number.
std::string PopulationNamesProblem(const CsvTable& table, const Population& population, int p) {
  const int first = population.first_row;
  const int markers = population.Markers();
  const auto place = [p](const char* row, int column) {
    return FormatText("(population %d's %s, column %d of the CSV file)", p + 1, row, column + 1);
  };
  std::vector<std::string> names;
  for (int column = 1; column <= markers; ++column) {
    names.push_back(TrimWhitespace(table.Cell(first, column)));
    const std::string message = NameTokenMessage("marker", names.back(), place("marker names", column));
    if (!message.empty()) return message;
  }
  if (const std::optional<RepeatedName> repeated = FindRepeatedName(names)) {
    return RepeatedMarkerMessage(names[repeated->second],
                                 FormatText("column %d", static_cast<int>(repeated->first) + 2),
                                 FormatText("column %d", static_cast<int>(repeated->second) + 2)) +
           FormatText(" of population %d's marker names in the CSV file. ", p + 1);
  }
  int column = 1;
  for (int count : population.marker_counts) {
    const std::string name = TrimWhitespace(table.Cell(first + 3, column));
    const std::string message =
        name.empty() ? std::string() : NameTokenMessage("chromosome", name, place("chromosome names", column));
    if (!message.empty()) return message;
    column += count;
  }
  for (int item = 0; item < population.traits + population.other_traits; ++item, ++column) {
    const bool trait = item < population.traits;
    const std::string message =
        NameTokenMessage(trait ? "trait" : "other-trait", TrimWhitespace(table.Cell(first, column)),
                         place(trait ? "trait names" : "other-trait names", column));
    if (!message.empty()) return message;
  }
  return {};
}

// Why a population's marker positions (or intervals) cannot make its map,
// or the empty text: each cell must be a number, and each position (a
// running sum of intervals) must lie on a genetic map (MarkerPositionProblem).
// SNP positions may be physical ones: they need only be finite (the reader
// rescales them to cM and checks them then).
std::string PositionsProblem(const CsvTable& table, const Population& population, int p, bool intervals,
                             bool snp) {
  const int first = population.first_row;
  const char* kind = intervals ? "interval" : "position";
  int column = 1;
  for (int count : population.marker_counts) {
    double position = 0.0;
    for (int m = 0; m < count; ++m, ++column) {
      const std::string cell = TrimWhitespace(table.Cell(first + 1, column));
      const std::string marker = TrimWhitespace(table.Cell(first, column));
      const std::string place =
          FormatText("of marker %s (population %d's positions, column %d of the CSV file)", marker.c_str(),
                     p + 1, column + 1);
      const std::optional<double> value = FiniteNumber(cell);
      if (!value) return FormatText("The %s '%s' %s is not a number. ", kind, cell.c_str(), place.c_str());
      position = intervals ? position + *value : *value;
      const std::string problem =
          snp ? (std::isfinite(position) ? std::string() : "is not a finite number") : MarkerPositionProblem(position);
      if (!problem.empty()) {
        return FormatText("The position %s cM %s %s. ", MarkerPositionShown(cell, position).c_str(),
                          place.c_str(), problem.c_str());
      }
    }
  }
  return {};
}

// Why an individual's row (its name, genotypes, trait and other-trait
// values) cannot be written to its population's source-data file, or the
// empty text. Empty cells pass: an empty name is written as the
// individual's number, an empty genotype as "*" and an empty value as the
// missing-trait symbol. A trait value is the missing-trait symbol or a
// number.
std::string IndividualProblem(const CsvTable& table, const Population& population, const std::string& missing,
                              int p, int i) {
  const int row = population.first_row + 4 + i;
  const std::string individual = TrimWhitespace(table.Cell(row, 0));
  if (!individual.empty()) {
    const std::string message = NameTokenMessage(
        "individual", individual, FormatText("(population %d, individual %d of the CSV file)", p + 1, i + 1));
    if (!message.empty()) return message;
  }
  const int markers = population.Markers();
  const int columns = markers + population.traits + population.other_traits;
  for (int column = 1; column <= columns; ++column) {
    const std::string cell = TrimWhitespace(table.Cell(row, column));
    if (cell.empty()) continue;
    const std::string item = TrimWhitespace(table.Cell(population.first_row, column));
    const std::string place = FormatText("of individual %s, %s %s (population %d of the CSV file)",
                                         individual.c_str(),
                                         column <= markers                            ? "marker"
                                         : column <= markers + population.traits ? "trait"
                                                                                      : "other trait",
                                         item.c_str(), p + 1);
    const std::string message =
        column <= markers ? GenotypeSymbolMessage(cell, place) : ValueTokenMessage(cell, place);
    if (!message.empty()) return message;
    const bool trait = column > markers && column <= markers + population.traits;
    if (trait && cell != missing && !FiniteNumber(cell)) {
      return FormatText("The value '%s' %s is not a number, nor the missing-trait symbol '%s'. ", cell.c_str(),
                        place.c_str(), missing.c_str());
    }
  }
  return {};
}

// Why a population cannot be written to its source-data file, or the empty
// text.
std::string PopulationProblem(const CsvHeader& header, const CsvTable& table, int p, bool snp) {
  const Population& population = header.populations[p];
  std::string message = PopulationNamesProblem(table, population, p);
  // The map type word stands in the first block only.
  const bool intervals = LowerCased(TrimWhitespace(table.Cell(1, 0))) == "interval";
  if (message.empty()) message = PositionsProblem(table, population, p, intervals, snp);
  for (int i = 0; i < population.sample_size && message.empty(); ++i)
    message = IndividualProblem(table, population, header.missing, p, i);
  return message;
}

// Where population p's map parts from the first population's, which the
// data set is read with: its chromosome count, a chromosome's marker count
// or a marker's name, the first difference in that order; the empty text when
// the maps agree.
std::string MapDifferenceFromFirst(const CsvHeader& header, const CsvTable& table, std::size_t p) {
  const Population& first = header.populations.front();
  const Population& population = header.populations[p];
  if (population.marker_counts.size() != first.marker_counts.size()) {
    return FormatText("it has %zu chromosomes, population 1 %zu", population.marker_counts.size(),
                      first.marker_counts.size());
  }
  for (std::size_t c = 0; c < first.marker_counts.size(); ++c) {
    if (population.marker_counts[c] != first.marker_counts[c]) {
      return FormatText("its chromosome %zu has %d markers, population 1's %d", c + 1,
                        population.marker_counts[c], first.marker_counts[c]);
    }
  }
  int column = 1;
  for (std::size_t c = 0; c < first.marker_counts.size(); ++c) {
    for (int m = 0; m < first.marker_counts[c]; ++m, ++column) {
      const std::string theirs = TrimWhitespace(table.Cell(population.first_row, column));
      const std::string ours = TrimWhitespace(table.Cell(first.first_row, column));
      if (theirs != ours) {
        return FormatText("its marker %d of chromosome %zu is %s, population 1's %s", m + 1, c + 1,
                          theirs.c_str(), ours.c_str());
      }
    }
  }
  return {};
}

// The warning of the first population whose map is not the first one's: the
// data set opens without it and the populations after it.
std::string MapWarning(const CsvHeader& header, const CsvTable& table) {
  for (std::size_t p = 1; p < header.populations.size(); ++p) {
    const std::string difference = MapDifferenceFromFirst(header, table, p);
    if (difference.empty()) continue;
    return FormatText(
        "Population %zu is not on population 1's map: %s. The data set opens without "
        "it and the populations after it. ",
        p + 1, difference.c_str());
  }
  return {};
}

// The cells of a trimmed line of the table, split at commas outside quoted
// cells; a comma that ends the line opens no cell, and an empty line has
// none.
std::vector<std::string> LineCells(const std::string& line) {
  std::vector<std::string> cells;
  for (int position = 0; position < static_cast<int>(line.size());) {
    cells.push_back(SplitNextField(line, position, ','));
  }
  return cells;
}

constexpr const char* kUtf8ByteOrderMark = "\xEF\xBB\xBF";

std::string PopulationFileName(const std::string& base, int p) {
  return FormatText("%s-P%d.mcd", base.c_str(), p);
}

}  // namespace

std::vector<std::string> ReadFileLines(const std::string& path, int first, int last) {
  TextLineFile file;
  if (!file.Open(path)) return {};
  std::vector<std::string> lines;
  int non_empty = 0;
  for (std::string line; file.ReadLine(line);) {
    if (!IsBlankLine(line)) ++non_empty;
    lines.push_back(line);
  }
  last = std::min({last, non_empty - 1, static_cast<int>(lines.size()) - 1});
  if (first < 0 || first > last) return {};
  return std::vector<std::string>(lines.begin() + first, lines.begin() + last + 1);
}

CsvTable::CsvTable(const std::string& path, int header_lines) {
  TextLineFile file;
  if (!file.Open(path)) return;
  std::string line;
  int line_number = 0;  // of the line read last
  while (line_number < header_lines && file.ReadLine(line)) ++line_number;
  // The table begins at its first line that holds anything: its first row
  // holds the marker names.
  bool more = false;
  while ((more = file.ReadLine(line)) && IsBlankLine(line)) ++line_number;
  std::size_t through_last_data = 0;
  for (; more; more = file.ReadLine(line)) {
    ++line_number;
    cells_.push_back(LineCells(TrimWhitespace(line)));
    const bool empty = cells_.back().empty();
    empty_line_of_row_.push_back(empty ? line_number : 0);
    if (!empty) through_last_data = cells_.size();
  }
  // Empty lines behind the last row that holds anything are no rows.
  cells_.resize(through_last_data);
  empty_line_of_row_.resize(through_last_data);
  for (const std::vector<std::string>& row : cells_) columns_ = std::max(columns_, static_cast<int>(row.size()));
  for (std::vector<std::string>& row : cells_) row.resize(static_cast<std::size_t>(columns_));
}

ConvertedText WriteSnpPopulationFiles(const std::string& base_path,
                                      const std::vector<std::string>& header_lines,
                                      const CsvTable& table, bool snp) {
  std::optional<CsvHeader> header;
  try {
    header = ParseHeader(header_lines, table);
  } catch (const CsvProblem& problem) {
    return ConvertedText::Failed(problem.message);
  }
  if (!header) return {};
  const int P = static_cast<int>(header->populations.size());
  std::string problem = SymbolsProblem(*header);
  for (int p = 0; p < P && problem.empty(); ++p) problem = PopulationProblem(*header, table, p, snp);
  if (!problem.empty()) return ConvertedText::Failed(problem);
  const std::string listed_base = GetPathPart(base_path, 1);
  EmptyGenotypes empty;
  ConvertedText converted;
  std::vector<NewSourceText> files;
  for (int p = 0; p < P; ++p) {
    std::string text = PopulationText(*header, table, p, empty);
    if (p == 0 && P > 1) {
      text += FormatText(" -population %d ", P);
      for (int q = 2; q <= P; ++q) text += PopulationFileName(listed_base, q) + " ";
      text += "\n";
    }
    if (snp) text += " -SNPflag 1\n";
    text += " -quit\n -end\n";
    converted.text += text;
    files.push_back({PopulationFileName(base_path, p + 1), std::move(text)});
  }
  // Written only when every population's file reads.
  const ImportOutcome written = WriteReadSourceFiles(files);
  if (!written.ok()) return ConvertedText::Failed(written.message);
  converted.warning = MapWarning(*header, table);
  if (empty.count > 0) {
    converted.warning +=
        FormatText("Warnning: Genotype symbol is empty at chr-%d and Mk-%d !", empty.chromosome,
                   empty.marker) +
        FormatText(" (%d empty genotype symbols, each written as *) ", empty.count);
  }
  return converted;
}

ConvertedText ImportSnpCsv(const std::string& csv_path, const std::string& target_path) {
  std::vector<std::string> lines = ReadFileLines(csv_path, 0, 12);
  if (lines.size() < 12) return {};
  // A spreadsheet may begin the file with a UTF-8 byte-order mark.
  if (lines[0].starts_with(kUtf8ByteOrderMark)) lines[0].erase(0, std::string_view(kUtf8ByteOrderMark).size());
  // Line 11 is the SNP line "SNPS,<Y or N>" or the end line.
  bool snp = false;
  int header_lines = 12;
  if (const std::string line = UnquotedLine(lines[11]); BeginsWith(line, "SNPS")) {
    if (lines.size() < 13) return {};
    snp = line.size() > 5 && std::toupper(static_cast<unsigned char>(line[5])) == 'Y';
    lines.erase(lines.begin() + 11);
    header_lines = 13;
  }
  if (!BeginsWith(UnquotedLine(lines[0]), "#START#") || !BeginsWith(UnquotedLine(lines[11]), "#END#")) {
    return {};
  }
  const CsvTable table(csv_path, header_lines);
  const std::string folder = GetPathPart(target_path, 0);
  const std::string base = GetPathPart(GetPathPart(csv_path, 1), 4);
  const std::string name = base.empty() ? GetPathPart(csv_path, 1) : base;
  return WriteSnpPopulationFiles(folder.empty() ? name : folder + "/" + name, lines, table, snp);
}
