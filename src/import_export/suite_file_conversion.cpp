#include "import_export/suite_file_conversion.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "dataset/mcd_read_check.h"
#include "dataset/mcd_tokens.h"
#include "foundation/cross_type.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/map_functions.h"
#include "foundation/missing_value.h"
#include "foundation/repeated_names.h"
#include "foundation/text_scan.h"
#include "import_export/import_files.h"

namespace {

void EraseFirst(std::string& text, const std::string& word) {
  const std::size_t at = text.find(word);
  if (at != std::string::npos) text.erase(at, word.size());
}

void InsertAtFirst(std::string& text, const std::string& word, const std::string& insertion) {
  const std::size_t at = text.find(word);
  if (at != std::string::npos) text.insert(at, insertion);
}

// Input that cannot make a data set (a count that is no whole number, a
// name or value a source-data file cannot hold): the conversion stops with
// the message, which names the file and the line.
struct SuiteProblem {
  std::string message;
};

// Stops the conversion with the problem, when there is one.
void RefuseSuiteInput(const std::string& problem) {
  if (!problem.empty()) throw SuiteProblem{problem};
}

// One of the two texts converted, with where its messages say its lines
// stand.
struct SuiteText {
  const std::string& text;
  const SuiteTextSource& source;

  // "<file>, line <n>" for the line that ends at `position` (as GetNextLine
  // leaves it) or begins there, which gives `name` (none for a line of
  // counts). For a text made from a file of the user's, the line of that
  // file that holds the name, or the file alone.
  std::string Where(std::size_t position, const std::string& name = {}) const {
    if (!source.line_of_name) {
      return FormatText("%s, line %d", source.file.c_str(), LineNumberAt(text, position));
    }
    const int line = name.empty() ? 0 : source.line_of_name(name);
    return line > 0 ? FormatText("%s, line %d", source.file.c_str(), line) : source.file;
  }
  // The same in brackets, as a message's place: "(<file>, line <n>)".
  std::string Place(std::size_t position, const std::string& name = {}) const {
    return "(" + Where(position, name) + ")";
  }
};

// The second token of the line that begins with the keyword: none when there
// is no such line, the empty text when the line has one token only.
std::optional<std::string> KeywordValue(const std::string& text, const std::string& keyword) {
  const std::size_t line = FindKeywordLine(text, keyword);
  if (line == std::string::npos) return std::nullopt;
  const std::vector<std::string> tokens = TokensOfLineAt(text, line);
  return tokens.size() > 1 ? tokens[1] : std::string();
}

// The position right behind the line that begins with the keyword, or npos.
std::size_t BehindKeywordLine(const std::string& text, const std::string& keyword) {
  const std::size_t line = FindKeywordLine(text, keyword);
  if (line == std::string::npos) return line;
  const std::size_t end = text.find('\n', line);
  return end == std::string::npos ? text.size() : end + 1;
}

// The names of a name block, each with the position of its line.
struct NameLines {
  std::vector<std::string> names;
  std::vector<std::size_t> lines;
};

// The token `token` (from 0) of each of the `count` lines behind the line
// that begins with the keyword, or none without such a line. The names end
// early at the end of the text; a line with fewer tokens gives an empty name.
std::optional<NameLines> NamesBehind(const std::string& text, const std::string& keyword, int count,
                                     std::size_t token) {
  std::size_t at = BehindKeywordLine(text, keyword);
  if (at == std::string::npos) return std::nullopt;
  NameLines block;
  int position = static_cast<int>(at);
  for (int k = 0; k < count; ++k) {
    const std::string line = GetNextLine(position, text);
    if (line.empty()) break;
    const std::vector<std::string> tokens = LineTokens(line);
    block.names.push_back(tokens.size() > token ? tokens[token] : std::string());
    block.lines.push_back(static_cast<std::size_t>(position - 1));
  }
  return block;
}

// The name of a name block at the index, refused when a source-data file
// cannot hold it; the empty text when the block has none there (the caller
// then gives its default name).
std::string CheckedNameAt(const NameLines& block, int index, const char* kind, const SuiteText& in) {
  if (index >= static_cast<int>(block.names.size()) || block.names[index].empty()) return {};
  const std::string& name = block.names[index];
  RefuseSuiteInput(NameTokenMessage(kind, name, in.Place(block.lines[index], name)));
  return name;
}

int CountAt(const SuiteText& in, std::size_t line, const std::string& token, const std::string& what,
            int lowest) {
  const std::optional<int> count = WholeNumber(token);
  if (!count || *count < lowest) {
    throw SuiteProblem{in.Where(line) + FormatText(": the %s '%s' is not a whole number of at least %d",
                                                   what.c_str(), token.c_str(), lowest)};
  }
  return *count;
}

// The count on the line that begins with the keyword; none without the line.
std::optional<int> KeywordCount(const SuiteText& in, const std::string& keyword, const std::string& what,
                                int lowest) {
  const std::size_t line = FindKeywordLine(in.text, keyword);
  if (line == std::string::npos) return std::nullopt;
  const std::vector<std::string> tokens = TokensOfLineAt(in.text, line);
  return CountAt(in, line, tokens.size() > 1 ? tokens[1] : std::string(), what, lowest);
}

// The map part of a Linkgen text map.
struct SuiteMap {
  std::string text;  // the source-data map part, "#FileID" to the blank line after " -stop"
  std::vector<int> marker_counts;
  std::vector<std::string> names;  // of the markers, chromosome by chromosome
  // Where each marker's name stands in the text: its line of the name
  // table, npos for a default name.
  std::vector<std::size_t> name_lines;
  std::string problem;  // why the map cannot make a data set (two markers of one name)
};

// Two markers of one name, named with their places, or the empty text.
std::string RepeatedMarkerProblem(const std::vector<std::string>& names,
                                  const std::vector<std::string>& places) {
  const std::optional<RepeatedName> repeated = FindRepeatedName(names);
  if (!repeated) return {};
  return RepeatedMarkerMessage(names[repeated->second], places[repeated->first],
                               places[repeated->second]) +
         " of the map file. ";
}

// The interval table's rows with the positions of their lines.
struct IntervalRows {
  std::vector<std::vector<std::string>> values;
  std::vector<std::size_t> lines;
};

// The values of the interval table: row j of the table, from row 0 on (the
// tokens behind "-l", its number and "|"); none when a row is malformed.
std::optional<IntervalRows> ReadIntervalRows(const std::string& text, int rows) {
  const std::size_t first = FindKeywordLine(text, "-l");
  if (first == std::string::npos) return std::nullopt;
  IntervalRows table;
  int position = static_cast<int>(first);
  for (int j = 0; j <= rows; ++j) {
    table.lines.push_back(static_cast<std::size_t>(position));
    std::vector<std::string> tokens = LineTokens(GetNextLine(position, text));
    if (tokens.size() < 3 || tokens[2] != "|") return std::nullopt;
    table.values.emplace_back(tokens.begin() + 3, tokens.end());
  }
  return table;
}

// Chromosome i's value (from 0) on row j of the interval table: row 0 the
// place of its first marker, row j the distance from its marker j to the
// next (the last row its end beyond its last marker). Row j lists the values
// of the chromosomes that have a marker j, in chromosome order. None when
// the row is short; a value that is no finite number is refused (the
// message's place is about the chromosome, `chromosome_name`).
std::optional<double> IntervalValue(const IntervalRows& rows, const std::vector<int>& marker_counts,
                                    int i, int j, const SuiteText& in, const std::string& chromosome_name) {
  std::size_t column = 0;
  for (int c = 0; c < i; ++c) column += marker_counts[c] >= j ? 1 : 0;
  const std::vector<std::string>& row = rows.values[j];
  if (column >= row.size()) return std::nullopt;
  const std::optional<double> value = FiniteNumber(row[column]);
  if (!value) {
    throw SuiteProblem{FormatText("The value '%s' of chromosome %d on row %d of the interval table %s "
                                  "is not a number. ",
                                  row[column].c_str(), i + 1, j, in.Place(rows.lines[j], chromosome_name).c_str())};
  }
  return value;
}

// Throws SuiteProblem for a count that is not a whole number, a name a
// source-data file cannot hold or an interval that is no number.
std::optional<SuiteMap> ReadSuiteMap(const SuiteText& in) {
  const std::string& text = in.text;
  int line_position = 0;
  const std::vector<std::string> first_line = LineTokens(GetNextLine(line_position, text));
  const std::string file_id = first_line.size() > 1 ? first_line[1] : std::string();
  const std::optional<std::string> function = KeywordValue(text, "-f");
  const std::optional<std::string> parameter = KeywordValue(text, "-p");
  std::optional<std::string> units = KeywordValue(text, "-u");
  const std::optional<std::string> chromosomes = KeywordValue(text, "-c");
  const std::size_t number_line = FindKeywordLine(text, "-Number");
  if (!function || !units || !chromosomes || number_line == std::string::npos) return std::nullopt;
  if (*units == "c") units = "cM";

  const int C = *KeywordCount(in, "-c", "number of chromosomes", 1);
  const std::vector<std::string> number_tokens = TokensOfLineAt(text, number_line);
  // The "-Number" line lists one count per chromosome behind its "|".
  if (number_tokens.size() < 2 + static_cast<std::size_t>(C)) return std::nullopt;
  SuiteMap map;
  for (int i = 0; i < C; ++i) {
    map.marker_counts.push_back(
        CountAt(in, number_line, number_tokens[2 + i], FormatText("marker count of chromosome %d", i + 1), 0));
  }
  const int maximum =
      map.marker_counts.empty() ? 0 : *std::max_element(map.marker_counts.begin(), map.marker_counts.end());
  const std::optional<IntervalRows> rows = ReadIntervalRows(text, maximum);
  if (!rows) return std::nullopt;

  const NameLines chromosome_names = NamesBehind(text, "-b  ChromosomeNames", C, 1).value_or(NameLines());
  int total = 0;
  for (int count : map.marker_counts) total += count;
  const NameLines marker_names = NamesBehind(text, "-b MarkerNames", total, 2).value_or(NameLines());

  std::string& out = map.text;
  // Positions, not intervals: row 0 of the table holds where each
  // chromosome's first marker lies, which an interval map cannot say.
  out += FormatText("#FileID %s\n#bychromosome\n -type position\n", file_id.c_str());
  out += FormatText(" -function %s\n", function->c_str());
  // The parameter of a function that takes one: the data set maps with it.
  const long code = std::strtol(function->c_str(), nullptr, 10);
  if (parameter && !parameter->empty() && TakesParameter(code))
    out += FormatText(" -parameter %s\n", parameter->c_str());
  out += FormatText(" -units %s\n", units->c_str());
  out += FormatText(" -chromosomes %s\n", chromosomes->c_str());
  out += FormatText(" -maximum %d\n -named yes\n -start\n", maximum);
  int marker = 0;
  std::vector<std::string> written_names;
  std::vector<std::string> places;
  for (int i = 0; i < C; ++i) {
    std::string name = CheckedNameAt(chromosome_names, i, "chromosome", in);
    if (name.empty()) name = FormatText("Chr-%d", i + 1);
    out += FormatText(" -Chromosome %s\n", name.c_str());
    std::optional<double> position = IntervalValue(*rows, map.marker_counts, i, 0, in, name);
    for (int j = 1; j <= map.marker_counts[i]; ++j, ++marker) {
      const std::optional<double> interval = IntervalValue(*rows, map.marker_counts, i, j, in, name);
      if (!position || !interval) return std::nullopt;
      std::string marker_name = CheckedNameAt(marker_names, marker, "marker", in);
      if (marker_name.empty()) marker_name = FormatText("MK-%d_%d", i + 1, j);
      written_names.push_back(marker_name);
      map.name_lines.push_back(marker < static_cast<int>(marker_names.lines.size()) ? marker_names.lines[marker]
                                                                                   : std::string::npos);
      places.push_back(FormatText("chromosome %d, marker %d", i + 1, j));
      // The place the rows up to row j - 1 give the marker must lie on a map.
      const std::string off_map = MarkerPositionProblem(*position * (*units == "M" ? 100.0 : 1.0));
      if (!off_map.empty()) {
        throw SuiteProblem{FormatText("Marker position %s %s of marker %s on chromosome %d %s %s. ",
                                      MarkerPositionShown("", *position).c_str(), units->c_str(),
                                      marker_name.c_str(), i + 1, off_map.c_str(),
                                      in.Place(rows->lines[j - 1], name).c_str())};
      }
      out += FormatText("  %-30s\t%s\n", marker_name.c_str(),
                        FormatFixedNumber(*position, 10, 4, KeptDigits::kFirstSix).c_str());
      *position += *interval;
    }
  }
  out += " -stop\n\n";
  map.problem = RepeatedMarkerProblem(written_names, places);
  map.names = std::move(written_names);
  return map;
}

// The individual blocks of a Popugen cross text, read behind its "-s" line.
class IndividualBlocks {
 public:
  IndividualBlocks(const std::string& text, std::size_t start)
      : text_(text), position_(static_cast<int>(start)) {}

  // The tokens of the next line of the block; none at the end of the text,
  // at the block's end line "-e" or at a line without tokens.
  std::optional<std::vector<std::string>> Next() {
    std::vector<std::string> tokens = LineTokens(GetNextLine(position_, text_));
    if (tokens.empty() || (tokens.size() == 1 && tokens[0] == "-e")) return std::nullopt;
    return tokens;
  }

  // Where the line read last ends.
  std::size_t LineEnd() const { return static_cast<std::size_t>(position_ > 0 ? position_ - 1 : 0); }

 private:
  const std::string& text_;
  int position_;
};

constexpr const char* kWrongCrossFile = "Wrong cross file format!";

}  // namespace

std::string JoinMapAndCrossSections(std::string map_text, std::string cross_text) {
  if (map_text.find("#FileID") == std::string::npos) {
    const std::size_t hash = map_text.find('#');
    if (hash != std::string::npos) map_text.insert(hash + 1, "FileID");
    InsertAtFirst(map_text, "by", "\n#");
    InsertAtFirst(map_text, "-file", "// ");
  }
  EraseFirst(map_text, "-quit");
  EraseFirst(map_text, "-end");
  const std::size_t hash = cross_text.find('#');
  if (hash != std::string::npos) cross_text.insert(hash, "// ");
  if (cross_text.find("-quit") == std::string::npos) cross_text += "\n-quit\n-end";
  return map_text + "\n----------------------\n#bycross\n" + cross_text;
}

namespace {

// The genotype code the engine leaves where it read no score.
constexpr const char* kNoScoreCode = "-2";

// Refuses a marker that has the code "-2" for every individual: the data
// the cross was made from had no row for this marker of the map, and no
// data set can give it genotypes.
void RefuseMarkersWithoutScores(const std::vector<bool>& scored, const SuiteMap& map, const SuiteText& map_in,
                                const SuiteText& cross_in) {
  for (std::size_t m = 0; m < scored.size(); ++m) {
    if (scored[m]) continue;
    const std::string& name = map.names[m];
    const std::string place =
        map.name_lines[m] == std::string::npos ? std::string() : " " + map_in.Place(map.name_lines[m], name);
    throw SuiteProblem{FormatText("Marker %s of the map%s has no score for any individual in %s (the genotype "
                                  "code %s throughout): the data the cross was made from have no row of "
                                  "scores for it. ",
                                  name.c_str(), place.c_str(), cross_in.source.file.c_str(), kNoScoreCode)};
  }
}

// A trait value of the cross text: "." is missing; anything else must be a
// finite number. place(trait) says where the value stands.
template <typename Place>
double SuiteTraitValue(const std::string& token, const std::string& trait, int individual, const Place& place) {
  if (token == ".") return kMissingValue;
  const std::optional<double> value = FiniteNumber(token);
  if (!value) {
    throw SuiteProblem{FormatText("The value '%s' of trait %s, individual %d %s is not a number. ",
                                  token.c_str(), trait.c_str(), individual, place(trait).c_str())};
  }
  return *value;
}

// Throws SuiteProblem for input that cannot make a data set.
ConvertedText ConvertCountedSuiteFiles(const std::string& map_text, const std::string& cross_text,
                                       const SuiteTextSource& map_source, const SuiteTextSource& cross_source) {
  const SuiteText map_in{map_text, map_source};
  const SuiteText cross_in{cross_text, cross_source};
  const std::optional<SuiteMap> map = ReadSuiteMap(map_in);
  if (!map) return ConvertedText::WrongFormat();
  if (!map->problem.empty()) return ConvertedText::Failed(map->problem);
  const std::optional<std::string> sample_size = KeywordValue(cross_text, "-n");
  const std::optional<std::string> cross = KeywordValue(cross_text, "-cross");
  const std::optional<std::string> traits = KeywordValue(cross_text, "-traits");
  if (!sample_size || !cross || !traits) return ConvertedText::WrongFormat();
  const int n = *KeywordCount(cross_in, "-n", "sample size", 1);
  if (const std::string problem = CrossTypeProblem(*cross); !problem.empty()) {
    throw SuiteProblem{cross_in.Where(FindKeywordLine(cross_text, "-cross")) + ": " + problem};
  }
  const int t = *KeywordCount(cross_in, "-traits", "number of traits", 0);
  const std::optional<std::string> other_traits = KeywordValue(cross_text, "-otraits");
  const int o = KeywordCount(cross_in, "-otraits", "number of other traits", 0).value_or(0);
  // Each trait and other trait takes a line of the text at least.
  const auto lines = std::count(cross_text.begin(), cross_text.end(), '\n') + 1;
  if (t > lines || o > lines) return ConvertedText::WrongFormat();
  // A cross without traits (only other traits) lists no trait names.
  const std::optional<NameLines> trait_names =
      t == 0 ? NameLines() : NamesBehind(cross_text, "-Names of the traits...", t, 1);
  if (!trait_names || static_cast<int>(trait_names->names.size()) < t) return ConvertedText::WrongFormat();
  for (int d = 0; d < t; ++d) {
    if (CheckedNameAt(*trait_names, d, "trait", cross_in).empty()) {
      return ConvertedText::WrongFormat();
    }
  }
  const NameLines listed_other_names =
      NamesBehind(cross_text, "-Names of the other traits...", o, 1).value_or(NameLines());
  std::vector<std::string> other_names;
  for (int e = 0; e < o; ++e) {
    const std::string name = CheckedNameAt(listed_other_names, e, "other-trait", cross_in);
    other_names.push_back(name.empty() ? FormatText("OT-%d", e + 1) : name);
  }

  std::string out = map->text;
  out += "#bycross\n";
  out += FormatText(" -SampleSize %s\n", sample_size->c_str());
  out += FormatText(" -Cross %s\n", cross->c_str());
  out += FormatText(" -traits %s\n", traits->c_str());
  if (other_traits) out += FormatText(" -otraits %s\n", other_traits->c_str());
  out += FormatText(" -missingtrait  %s\n -case %s\n -TranslationTable\n", ".", "yes");
  out += "   AA    2     2\n   Aa    1     1\n   aa    0     0\n";
  out += "   A-    12   12\n   a-   10    10\n   --   -1    -1\n";
  out += " -start individuals markers\n";

  const std::size_t blocks_start = BehindKeywordLine(cross_text, "-s");
  if (blocks_start == std::string::npos) return ConvertedText::Failed(kWrongCrossFile);
  IndividualBlocks blocks(cross_text, blocks_start);
  // The place of the line read last, which gives a value of the marker or
  // trait `name`.
  const auto place = [&](const std::string& name) { return cross_in.Place(blocks.LineEnd(), name); };
  // [trait][individual], filled as the blocks are read (the counts of the
  // header are not trusted for sizes).
  std::vector<std::vector<double>> trait_values(t);
  std::vector<std::vector<std::string>> other_values(o);
  std::vector<bool> scored(map->names.size(), false);
  for (int k = 0; k < n; ++k) {
    if (!blocks.Next()) return ConvertedText::Failed(kWrongCrossFile);  // number and group
    out += FormatText("   I-%d   ", k + 1);
    std::size_t marker = 0;
    for (int count : map->marker_counts) {
      const std::optional<std::vector<std::string>> codes = blocks.Next();
      if (!codes || codes->size() < static_cast<std::size_t>(count)) {
        return ConvertedText::Failed(kWrongCrossFile);
      }
      for (int j = 0; j < count; ++j, ++marker) {
        const std::string& code = (*codes)[j];
        if (!McdSymbolProblem(code).empty()) {
          RefuseSuiteInput(GenotypeSymbolMessage(
              code, FormatText("of marker %s, individual %d ", map->names[marker].c_str(), k + 1) +
                        place(map->names[marker])));
        }
        if (code != kNoScoreCode) scored[marker] = true;
        out += code + " ";
      }
    }
    out += " \n";
    for (int d = 0; d < t; ++d) {
      const std::optional<std::vector<std::string>> value = blocks.Next();
      if (!value) return ConvertedText::Failed(kWrongCrossFile);
      trait_values[d].push_back(SuiteTraitValue(value->front(), trait_names->names[d], k + 1, place));
    }
    for (int e = 0; e < o; ++e) {
      const std::optional<std::vector<std::string>> value = blocks.Next();
      if (!value) return ConvertedText::Failed(kWrongCrossFile);
      if (!McdSymbolProblem(value->front()).empty()) {
        RefuseSuiteInput(ValueTokenMessage(value->front(),
                                   FormatText("of other trait %s, individual %d ", other_names[e].c_str(), k + 1) +
                                       place(other_names[e])));
      }
      other_values[e].push_back(value->front());
    }
  }
  RefuseMarkersWithoutScores(scored, *map, map_in, cross_in);

  out += " -stop individuals markers\n -start traits\n";
  for (int d = 0; d < t; ++d) {
    out += FormatText("   %s  ", trait_names->names[d].c_str());
    for (int k = 0; k < n; ++k) {
      const double value = trait_values[d][k];
      out += IsMissingValue(value) ? std::string(" .  ")
                                   : FormatFixedNumber(value, 0, 6, KeptDigits::kFirstSix) + " ";
      if ((k + 1) % 10 == 0 && k + 1 < n) out += "\n   ";
    }
    out += " \n";
  }
  out += " -stop traits\n";
  if (o > 0) {
    out += " -start otraits\n";
    for (int e = 0; e < o; ++e) {
      out += FormatText("   %s  ", other_names[e].c_str());
      for (int k = 0; k < n; ++k) out += other_values[e][k] + " ";
      out += "\n";
    }
    out += " -stop otraits\n";
  }
  out += " -quit\n -end\n";
  // What the reader refuses beyond the checks above (a count past its
  // bounds, a position off any map) stops the conversion with its reason.
  std::string problem = McdReadProblem(out, ".");
  if (!problem.empty()) return ConvertedText::Failed(std::move(problem));
  return ConvertedText::Made(std::move(out));
}

}  // namespace

ConvertedText ConvertSuiteFilesToSource(const std::string& map_text, const std::string& cross_text,
                                        const std::string& map_name, const std::string& cross_name) {
  return ConvertSuiteFilesToSource(map_text, cross_text, SuiteTextSource{map_name, {}},
                                   SuiteTextSource{cross_name, {}});
}

ConvertedText ConvertSuiteFilesToSource(const std::string& map_text, const std::string& cross_text,
                                        const SuiteTextSource& map_source, const SuiteTextSource& cross_source) {
  try {
    return ConvertCountedSuiteFiles(map_text, cross_text, map_source, cross_source);
  } catch (const SuiteProblem& problem) {
    return ConvertedText::Failed(problem.message);
  }
}
