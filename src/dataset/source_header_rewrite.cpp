#include "dataset/source_header_rewrite.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "dataset/half_sib_grid_edits.h"
#include "dataset/mcd_text.h"
#include "dataset/mcd_tokens.h"
#include "dataset/source_data.h"
#include "dataset/source_text_reader.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/map_function_parameters.h"
#include "foundation/text_case.h"
#include "foundation/text_scan.h"

namespace {

constexpr const char* kCrossNames[] = {"B1", "B2", "Ri0", "Ri1", "Ri2", "SF", "RF",
                                       "T(B1)SF", "T(B1)RF", "T(B2)SF", "T(B2)RF"};
constexpr int kCrossCount = 11;
constexpr int kFirstGenerationCross = 5;
// The relative rounding of a marker position in cM that positions summed
// from a file's values may carry (far above a double's, far below the
// 0.0001 cM that a file states).
constexpr double kPositionRounding = 1e-12;

// A line of the text: [start, end) without its line feed.
struct LineSpan {
  std::size_t start = std::string::npos;
  std::size_t end = std::string::npos;
  bool Found() const { return start != std::string::npos; }
};

// The next line at or behind `from` that holds more than blanks, tabs and
// carriage returns; `from` moves behind it.
LineSpan NextFilledLine(const std::string& text, std::size_t& from) {
  while (from < text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    const LineSpan line{from, end};
    from = end + 1;
    if (!IsBlankLine(std::string_view(text).substr(line.start, line.end - line.start))) return line;
  }
  return {};
}

// Where the n-th (from 0) whitespace-separated word of a line starts.
std::size_t WordStart(const std::string& text, const LineSpan& line, int n) {
  std::size_t at = line.start;
  for (int word = 0;; ++word) {
    while (at < line.end && IsTokenWhitespace(text[at])) ++at;
    if (at >= line.end) return std::string::npos;
    if (word == n) return at;
    while (at < line.end && !IsTokenWhitespace(text[at])) ++at;
  }
}

// Where the first line at or behind `from` that begins with a header
// keyword starts it, as the reader finds it (FindToken, under its case rule
// `caseFlag`); -1 where no line begins with it.
int KeywordAt(const std::string& text, const char* keyword, int caseFlag, int from = 0) {
  const int found = CSourceData::FindToken(text, keyword, from, caseFlag);
  // FindToken gives the place in front of an exact keyword, and the
  // keyword's own place for one matched in either case.
  return found < 0 || caseFlag != 0 ? found : found + 1;
}

// As KeywordAt for a keyword of the cross part, which the reader looks for
// in its exact case behind the "#bycross" line.
int CrossKeywordAt(const std::string& text, const char* keyword) {
  const int part = KeywordAt(text, "#bycr", 0);
  return part < 0 ? -1 : KeywordAt(text, keyword, 0, part);
}

// The word behind a map keyword as the reader takes it: the second word of
// the line that the keyword's first occurrence at a line start begins, in
// the text as the reader reads it (McdTextAsRead: without comments), under
// the reader's case rule (FindToken's `caseFlag`); `absent` where no line
// begins with it or the line holds no second word, as the reader reads it.
std::string MapKeywordValueAsRead(const std::string& text, const char* keyword, int caseFlag,
                                  const std::string& absent) {
  const std::string asRead = McdTextAsRead(text);
  int position = KeywordAt(asRead, keyword, caseFlag);
  if (position < 0) return absent;
  const std::string line = GetNextLine(position, asRead);
  int word = -1;
  GetNextToken(word, line);
  const std::string value = GetNextToken(word, line);
  return value.empty() ? absent : value;
}

// The map function code as the reader takes it from the text.
std::string MapFunctionAsRead(const std::string& text) {
  return MapKeywordValueAsRead(text, "-func", 0, "1");
}

// Where the keyword that begins a line at `found` (KeywordAt) ends: the
// first word of the line that the reader takes the keyword's value from (a
// mention of the keyword in a comment line ahead of it is no such line);
// npos where no line begins with it (`found` -1).
std::size_t KeywordEnd(const std::string& text, int found) {
  if (found < 0) return std::string::npos;
  std::size_t at = static_cast<std::size_t>(found);
  while (at < text.size() && !IsTokenWhitespace(text[at])) ++at;
  return at;
}

// Where a table line's symbol column starts: the third word of line `row`
// (1 the AA line) behind the line of "-TranslationTable" that the reader
// takes the table from.
std::size_t TranslationSymbolStart(const std::string& text, int row) {
  const int table = CrossKeywordAt(text, "-Translation");
  if (table < 0) return std::string::npos;
  std::size_t from = static_cast<std::size_t>(table);
  NextFilledLine(text, from);  // the keyword's own line
  LineSpan line;
  for (int r = 0; r < row; ++r) line = NextFilledLine(text, from);
  return line.Found() ? WordStart(text, line, 2) : std::string::npos;
}

// The values a chromosome's marker lines get.
std::vector<double> MarkerValues(const CSourceData& data, int c, int position_type, int units) {
  const int n = data.m_markerCounts[c];
  std::vector<double> values(static_cast<std::size_t>(n), 0.0);
  const bool intervals = position_type == 1 || units == 2;
  const StatedMapFunction stated = ReadStatedMapFunction(data.m_mapFunction, data.m_mapParameter);
  for (int j = 0; j < n; ++j) {
    const double position = data.m_markers[c][j].m_position;
    double value = position;
    if (intervals) value = j + 1 < n ? data.m_markers[c][j + 1].m_position - position : 0.0;
    if (units == 1) value *= 0.01;
    if (units == 2) value = RecombinationFraction(value * 0.01, stated.function, stated.parameter);
    values[static_cast<std::size_t>(j)] = value;
  }
  return values;
}

bool PositionsAscend(const CSourceData& data) {
  for (int c = 0; c < data.m_chromosomeCount; ++c)
    for (int j = 0; j + 1 < data.m_markerCounts[c]; ++j)
      if (data.m_markers[c][j + 1].m_position < data.m_markers[c][j].m_position) return false;
  return true;
}

// Why the marker positions cannot be rewritten from the data set's map
// function: converted to distances under another function (`converts`),
// which needs each interval's recombination fraction below 0.5, or given as
// recombination fractions (`fractions`), which needs the positions to
// ascend and each fraction at most 0.5 (0.5 itself is the fraction of an
// unlinked interval, which Morgan's function states as 50 cM); both need the
// function's parameter in its range. A conversion also needs each
// interval's fraction to give back its length (FractionFallsShort: the
// arctangent form's fraction of every interval beyond 327.09 cM gives back
// 327.09 cM), while the fraction itself, which the engine maps, is written
// as it is. "" when they can be.
std::string UnconvertibleMap(const CSourceData& data, bool converts, bool fractions) {
  if (!converts && !fractions) return "";
  if (fractions && !PositionsAscend(data)) {
    return "The marker positions do not ascend on every chromosome, so they cannot be given "
           "as recombination fractions. Nothing has been changed.  ";
  }
  // What works here: the parameter given in the file, or the function
  // changed there by hand.
  const std::string fault = MapParameterFault(data.m_mapFunction, data.m_mapParameter);
  if (!fault.empty()) {
    return fault +
           ": the marker positions cannot be converted to another map function without a "
           "parameter in its range. Give it in the file's \"-parameter\" line, or change the "
           "file's \"-function\" line by hand (the positions are then read under the new "
           "function as they stand). Nothing has been changed.  ";
  }
  const StatedMapFunction stated = ReadStatedMapFunction(data.m_mapFunction, data.m_mapParameter);
  for (int c = 0; c < data.m_chromosomeCount; ++c) {
    const auto& markers = data.m_markers[c];
    for (int j = 0; j + 1 < data.m_markerCounts[c]; ++j) {
      const double from = markers[j].m_position;
      const double to = markers[j + 1].m_position;
      const double interval = std::fabs(to - from);
      const auto fraction = [&](double cm) {
        return RecombinationFraction(0.01 * cm, stated.function, stated.parameter);
      };
      const auto named = [&] {
        return FormatText(
            "The interval of %g cM from marker %s to marker %s on chromosome %d has "
            "no recombination fraction ",
            interval, markers[j].m_name.c_str(), markers[j + 1].m_name.c_str(), c + 1);
      };
      const char* function = data.m_mapFunction.c_str();
      const double r = fraction(interval);
      if (converts && FractionFallsShort(r, 0.01 * interval, stated.function, stated.parameter)) {
        return named() + FormatText(
                             "that gives back its length under the data set's map function %s, "
                             "whose fractions reach no farther than %g cM, so the marker "
                             "positions cannot be converted to another map function. Nothing "
                             "has been changed.  ",
                             function, 100.0 * MapDistance(r, stated.function, stated.parameter));
      }
      // Positions read as fractions are sums, and an interval is their
      // difference: one stated as unlinked (0.5 under Morgan's function is
      // 50 cM) may come out a rounding short of it, which another function
      // would take for a fraction just below 0.5, many Morgans long; and an
      // interval of 50 cM between positions read under Morgan's function
      // may come out a rounding beyond it, a fraction just above 0.5 that
      // is written as 0.5.
      const double rounding = kPositionRounding * (std::fabs(from) + std::fabs(to) + 1.0);
      if (converts && !(fraction(interval + rounding) < 0.5)) {
        return named() + FormatText(
                             "below 0.5 under the data set's map function %s, so the marker "
                             "positions cannot be converted to another map function. "
                             "Nothing has been changed.  ",
                             function);
      }
      if (const double written = fractions ? fraction(std::max(interval - rounding, 0.0)) : 0.0;
          !(written <= 0.5)) {
        return named() + FormatText(
                             "under the data set's map function %s, which gives it %g, "
                             "above 0.5, so the marker positions cannot be given as "
                             "recombination fractions. Nothing has been changed.  ",
                             function, written);
      }
    }
  }
  return "";
}

// "Changing the map function to "Fixed", the position type to "Interval"
// and the position units to "Recombination"": the changes the choices make
// to the header, for a refusal.
std::string ChangesNamed(const std::vector<std::string>& changes) {
  std::string named = "Changing ";
  for (std::size_t i = 0; i < changes.size(); ++i) {
    if (i > 0) named += i + 1 == changes.size() ? " and " : ", ";
    named += changes[i];
  }
  return named;
}

// A fact of the cross part that the choices change: the missing-trait
// symbol, a genotype symbol or the cross type.
struct CrossFactChange {
  int code;             // the header rewrite's code (HeaderValueCode)
  const char* keyword;  // the line that states it, as a refusal names it
  std::string value;    // as written
};

// A cross fact as the data set holds it (the cross type in lower case, as
// the rewrite writes it).
std::string CrossFactOf(const CSourceData& data, int code) {
  if (code == kMissingSymbolValue) return data.m_missingSymbol;
  if (code == kCrossValue) return LowerCased(data.m_crossType);
  return data.m_genotypeSymbols[static_cast<std::size_t>(code - kFirstSymbolValue)];
}

// The cross facts that the choices change, each named in `changes`.
std::vector<CrossFactChange> CrossFactChanges(const CSourceData& data,
                                              const BasicInfoChoices& choices,
                                              std::vector<std::string>& changes) {
  std::vector<CrossFactChange> facts;
  const auto change = [&](const CrossFactChange& fact, const std::string& named) {
    if (fact.value == CrossFactOf(data, fact.code)) return;
    facts.push_back(fact);
    changes.push_back(named + " to \"" + fact.value + "\"");
  };
  change({kMissingSymbolValue, "-missingtrait", choices.missing},
         "the symbol for a missing trait value");
  for (int i = 0; i < 6; ++i) {
    change({kFirstSymbolValue + i, "-TranslationTable", choices.symbols[i]},
           std::string("the symbol of ") + kGenotypeClasses[static_cast<std::size_t>(i)]);
  }
  if (choices.cross >= 0) {
    change({kCrossValue, "-Cross", LowerCased(CrossTypeName(choices.cross, choices.generation))},
           "the cross type");
  }
  return facts;
}

// Writes the changed cross facts into the text; returns the keyword of one
// that the text has no line for (nullptr when each is written).
const char* WriteCrossFacts(std::string& text, const std::vector<CrossFactChange>& facts) {
  const char* unstated = nullptr;
  for (const CrossFactChange& fact : facts)
    if (!InsertHeaderValue(text, fact.value, fact.code)) unstated = fact.keyword;
  return unstated;
}

// Why a changed symbol cannot be written: the file's words end at a blank,
// a comma or a comment, so such a symbol would be read as another (""
// when each can be written).
std::string UnwritableSymbolRefusal(const std::vector<CrossFactChange>& facts) {
  for (const CrossFactChange& fact : facts) {
    std::string message;
    if (fact.code == kMissingSymbolValue) {
      message = MissingSymbolMessage(fact.value, "chosen");
    } else if (fact.code >= kFirstSymbolValue && fact.code < kFirstSymbolValue + 6) {
      const auto klass = static_cast<std::size_t>(fact.code - kFirstSymbolValue);
      message = GenotypeSymbolMessage(fact.value, std::string("chosen for ") + kGenotypeClasses[klass]);
    }
    if (!message.empty()) return message + "Nothing has been changed.  ";
  }
  return {};
}

// The refusal of a changed value that the text has no line to state in, or
// whose line the reader passes over ("-Missingtrait", or one inside a block
// comment ahead of the one the reader takes).
std::string UnstatedFactRefusal(const std::string& changes, const char* keyword) {
  return FormatText(
      "%s is refused, and nothing is changed or written: the data set's file has no \"%s\" "
      "line to state it in, and would be read as before.  ",
      changes.c_str(), keyword);
}

// The keyword of a changed cross fact that the rewritten text, read as
// `read`, gives as the data set had it: its value went into a line the
// reader passes over. nullptr when each is read anew.
const char* CrossFactReadAsBefore(const CSourceData& data, const CSourceData& read,
                                  const std::vector<CrossFactChange>& facts) {
  for (const CrossFactChange& fact : facts)
    if (CrossFactOf(read, fact.code) == CrossFactOf(data, fact.code)) return fact.keyword;
  return nullptr;
}

// Why the rewritten text is refused: read as the data set's file is read
// when it opens, it is no longer read at all, it gives a changed cross fact
// (`facts`) as before, or, for a half-sib data set, it gives positions that
// its probability grid no longer fits (HalfSibGridEditRefusal).
// `relabelled` says that the marker values stay as they are under a new
// position type or units. "" when the text opens as the data set did.
std::string RewrittenTextRefusal(const CSourceData& data, const std::string& text,
                                 const std::string& changes, bool relabelled,
                                 const std::vector<CrossFactChange>& facts) {
  const SourceText again = ReadSourceText(text, "the rewritten file");
  if (again.data == nullptr) {
    return FormatText(
        "%s is refused, and nothing is changed or written: %sthe data set's file would then no "
        "longer be read (%s).  ",
        changes.c_str(), relabelled ? "the marker values would stay as they are, and " : "",
        again.problem.c_str());
  }
  const CSourceData& read = *again.data;
  if (const char* keyword = CrossFactReadAsBefore(data, read, facts); keyword != nullptr)
    return UnstatedFactRefusal(changes, keyword);
  return HalfSibGridEditRefusal(
      data, changes,
      [&](CSourceData& d) {
        for (int c = 0; c < d.m_chromosomeCount && c < read.m_chromosomeCount; ++c) {
          for (int j = 0; j < d.m_markerCounts[c] && j < read.m_markerCounts[c]; ++j)
            d.m_markers[c][j].m_position = read.m_markers[c][j].m_position;
          d.m_chromosomeLengths[c] = read.m_chromosomeLengths[c];
        }
      },
      GridEditShown::kAfterItsDialog);
}

}  // namespace

int CrossTypeIndex(const std::string& cross, int& generation) {
  const std::string lower = LowerCased(cross);
  for (int i = 0; i < kFirstGenerationCross; ++i)
    if (lower == LowerCased(kCrossNames[i])) return i;
  for (int i = kFirstGenerationCross; i < kCrossCount; ++i) {
    const std::string prefix = LowerCased(kCrossNames[i]);
    if (lower.starts_with(prefix)) {
      generation = std::atoi(lower.c_str() + prefix.size());
      return i;
    }
  }
  generation = 2;
  return -1;
}

std::string CrossTypeName(int index, int generation) {
  if (index < 0 || index >= kCrossCount) return kCrossNames[0];
  if (index < kFirstGenerationCross) return kCrossNames[index];
  return std::string(kCrossNames[index]) + FormatText("%d", generation);
}

std::string GetPositionType(const std::string& text) {
  return MapKeywordValueAsRead(text, "-type", 0, "interval");
}

std::string GetUnitsText(const std::string& text) {
  return MapKeywordValueAsRead(text, "-Unit", 1, "cM");
}

int PositionTypeIndex(const std::string& type) {
  return LowerCased(type).starts_with("inter") ? 1 : 0;
}

int UnitsIndex(const std::string& units) {
  const std::string lower = LowerCased(units);
  if (lower == "m") return 1;
  if (lower == "r") return 2;
  return 0;
}

bool InsertHeaderValue(std::string& text, const std::string& value, int code) {
  const std::string piece = " " + value + " //";
  if (code >= kFirstSymbolValue && code < kFirstSymbolValue + 6) {
    const std::size_t at = TranslationSymbolStart(text, code - 1);
    if (at == std::string::npos) return false;
    text.insert(at, piece);
    return true;
  }
  std::size_t at = std::string::npos;
  switch (code) {
    case kMissingSymbolValue:
      at = KeywordEnd(text, CrossKeywordAt(text, "-missing"));
      break;
    case kCrossValue:
      at = KeywordEnd(text, CrossKeywordAt(text, "-Cross"));
      break;
    case kMapFunctionValue:
      at = KeywordEnd(text, KeywordAt(text, "-func", 0));
      break;
    case kPositionTypeValue:
      at = KeywordEnd(text, KeywordAt(text, "-type", 0));
      break;
    case kUnitsValue:
      at = KeywordEnd(text, KeywordAt(text, "-Unit", 1));
      break;
    default:
      return false;
  }
  if (at == std::string::npos) return false;
  text.insert(at, piece);
  return true;
}

void RewriteMarkerPositions(std::string& text, const CSourceData& data, int position_type,
                            int units) {
  // The map block that the reader takes: behind the first line that begins
  // with "-start" behind the "-named" line (a comment line ahead of it that
  // names "-start" is no such line).
  const int named = KeywordAt(text, "-named", 0);
  const int start = named < 0 ? -1 : KeywordAt(text, "-start", 0, named);
  if (start < 0) return;
  std::size_t from = static_cast<std::size_t>(start);
  NextFilledLine(text, from);  // the "-start" line
  for (int c = 0; c < data.m_chromosomeCount; ++c) {
    const std::vector<double> values = MarkerValues(data, c, position_type, units);
    NextFilledLine(text, from);  // the chromosome's "-Chromosome" line
    for (double value : values) {
      LineSpan line = NextFilledLine(text, from);
      while (line.Found() && text.compare(WordStart(text, line, 0), 2, "//") == 0)
        line = NextFilledLine(text, from);
      if (!line.Found()) return;
      const std::size_t old_value = WordStart(text, line, 1);
      if (old_value == std::string::npos) continue;
      const std::string piece = FormatFixedNumber(value, 8, 4, KeptDigits::kFirstSix) + " // ";
      text.insert(old_value, piece);
      from += piece.size();
    }
  }
}

BasicInfoChoices ReadBasicInfo(const CSourceData& data, const std::string& text) {
  BasicInfoChoices choices;
  choices.missing = data.m_missingSymbol;
  for (std::size_t i = 0; i < choices.symbols.size(); ++i)
    choices.symbols[i] = data.m_genotypeSymbols[i];
  choices.cross = CrossTypeIndex(data.m_crossType, choices.generation);
  const int function = WholeNumber(data.m_mapFunction).value_or(0);
  choices.map_function = function >= 1 && function <= 3 ? function - 1 : -1;
  choices.position_type = PositionTypeIndex(GetPositionType(text));
  choices.units = UnitsIndex(GetUnitsText(text));
  return choices;
}

namespace {

// What the choices change in the map part of the header.
struct MapChanges {
  std::string function;  // the chosen map function's code
  bool newFunction = false;
  bool newType = false;
  bool newUnits = false;
  // Only Haldane's and Kosambi's functions take the positions converted to
  // their distances; another keeps them, and "Fixed" states them as
  // fractions.
  bool converts = false;
  // The units become recombination fractions: each interval is written as
  // its fraction (the one form in which cM or Morgans are fractions).
  bool fractions = false;
  // The marker values are rewritten for a new map function or as
  // fractions; otherwise a new type or units relabels them as they stand.
  bool RewritesValues() const { return newFunction || fractions; }
};

// The map changes of the choices against the original text and data set,
// each named in `changes` ("the map function to "Fixed"").
MapChanges MapChangesOf(const std::string& original, const CSourceData& data,
                        const BasicInfoChoices& choices, std::vector<std::string>& changes) {
  MapChanges map;
  map.function = FormatText("%d", choices.map_function + 1);
  map.newFunction = choices.map_function >= 0 && map.function != data.m_mapFunction;
  // Type and units are compared by meaning, so that a file's own spelling
  // ("positions", "centiMorgans") is left alone when the choice is the same.
  map.newType = choices.position_type != PositionTypeIndex(GetPositionType(original));
  const int units = UnitsIndex(GetUnitsText(original));
  map.newUnits = choices.units != units;
  map.converts = map.newFunction && (map.function == "1" || map.function == "2");
  map.fractions = choices.units == 2 && units != 2;
  const auto to = [](const auto& items, int index) {
    return std::string(" to \"") + items.at(static_cast<std::size_t>(index)) + "\"";
  };
  if (map.newFunction)
    changes.push_back("the map function" + to(kMapFunctionItems, choices.map_function));
  if (map.newType)
    changes.push_back("the position type" + to(kPositionTypeItems, choices.position_type));
  if (map.newUnits) changes.push_back("the position units" + to(kUnitsItems, choices.units));
  return map;
}

// Writes the new map function, type and units into the text; returns the
// keyword of one that the text has no line for (nullptr when each is
// written). A value is written only where the reader takes it: behind a
// keyword that the reader passes over ("-Type", "-Function", or a line
// inside a block comment) it would leave the file read as before, so it
// counts as no line.
const char* WriteMapLabels(std::string& text, const MapChanges& map,
                           const BasicInfoChoices& choices) {
  static const char* const kUnits[] = {"cM", "M", "r"};
  const auto write = [&text](const std::string& value, int code, const auto& readsIt) {
    std::string labelled = text;
    if (!InsertHeaderValue(labelled, value, code) || !readsIt(labelled)) return false;
    text = std::move(labelled);
    return true;
  };
  const char* unlabelled = nullptr;
  if (map.newFunction &&
      !write(map.function, kMapFunctionValue,
             [&](const std::string& t) { return MapFunctionAsRead(t) == map.function; }))
    unlabelled = "-function";
  if (map.newType &&
      !write(choices.position_type == 1 ? "interval" : "position", kPositionTypeValue,
             [&](const std::string& t) {
               return PositionTypeIndex(GetPositionType(t)) == choices.position_type;
             }))
    unlabelled = "-type";
  if (map.newUnits &&
      !write(kUnits[choices.units], kUnitsValue,
             [&](const std::string& t) { return UnitsIndex(GetUnitsText(t)) == choices.units; }))
    unlabelled = "-Units";
  return unlabelled;
}

}  // namespace

std::string RewriteSourceHeader(const std::string& original, CSourceData& data,
                                const BasicInfoChoices& choices, std::string& refusal) {
  std::string text = original;
  std::vector<std::string> changes;
  const std::vector<CrossFactChange> facts = CrossFactChanges(data, choices, changes);
  const char* unstated = WriteCrossFacts(text, facts);
  const MapChanges map = MapChangesOf(original, data, choices, changes);
  const std::string named = ChangesNamed(changes);
  refusal = UnwritableSymbolRefusal(facts);
  if (!refusal.empty()) return {};
  if (unstated != nullptr) {
    refusal = UnstatedFactRefusal(named, unstated);
    return {};
  }
  if (map.fractions && choices.position_type != 1) {
    refusal = named +
              " is refused, and nothing is changed or written: recombination fractions are not "
              "additive, so they are given for the intervals between neighbouring markers, under "
              "the position type \"Interval\".  ";
    return {};
  }
  if (map.RewritesValues()) {
    refusal = UnconvertibleMap(data, map.converts, choices.units == 2);
    if (!refusal.empty()) return {};
  }
  const char* unlabelled = WriteMapLabels(text, map, choices);
  // A label that the file has no line for would be read as before, and so
  // would the values rewritten for it (also where nothing else changes).
  if (unlabelled != nullptr) {
    refusal = map.RewritesValues()
                  ? FormatText("%s is refused, and nothing is changed or written: the data set's "
                               "file has no \"%s\" line to state it in, and its marker values, "
                               "rewritten for it, would be read as before.  ",
                               named.c_str(), unlabelled)
                  : UnstatedFactRefusal(named, unlabelled);
    return {};
  }
  if (text == original) return text;
  if (map.RewritesValues()) {
    if (map.converts) {
      data.ConvertMapFunction(map.function);
      data.m_mapFunction = map.function;
    }
    RewriteMarkerPositions(text, data, choices.position_type, choices.units);
  }
  const bool relabelled = !map.RewritesValues() && (map.newType || map.newUnits);
  refusal = RewrittenTextRefusal(data, text, named, relabelled, facts);
  if (!refusal.empty()) return {};
  return text;
}
