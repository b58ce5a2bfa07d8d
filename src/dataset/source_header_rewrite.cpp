#include "dataset/source_header_rewrite.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "dataset/half_sib_grid_edits.h"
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

// The second word of the line that starts at the first of the keywords found.
std::string SecondWordBehind(const std::string& text, std::initializer_list<const char*> keywords,
                             const std::string& absent) {
  for (const char* keyword : keywords) {
    std::size_t at = text.find(keyword);
    if (at == std::string::npos) continue;
    int position = static_cast<int>(at);
    std::string line = GetNextLine(position, text);
    int word = -1;
    GetNextToken(word, line);
    return GetNextToken(word, line);
  }
  return absent;
}

std::size_t FindFirstOf(const std::string& text, std::initializer_list<const char*> keywords,
                        std::size_t& length) {
  for (const char* keyword : keywords) {
    std::size_t at = text.find(keyword);
    if (at != std::string::npos) {
      length = std::string(keyword).size();
      return at;
    }
  }
  return std::string::npos;
}

// Where a table line's symbol column starts: the third word of line `row`
// (1 the AA line) behind the line of "-TranslationTable".
std::size_t TranslationSymbolStart(const std::string& text, int row) {
  std::size_t from = text.find("-TranslationTable");
  if (from == std::string::npos) return std::string::npos;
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

// The marker positions the rewritten file gives when it is read again with
// the new map function: converted to it (ConvertMapFunction), or, where the
// file states recombination fractions under the Fixed (Morgan's) function,
// each interval's fraction under the old function as its distance.
void PositionsReadAgain(CSourceData& data, const std::string& function, int units) {
  if (function != "3" || units != 2) {
    data.ConvertMapFunction(function);
    return;
  }
  for (int c = 0; c < data.m_chromosomeCount; ++c) {
    const std::vector<double> fractions = MarkerValues(data, c, 1, 2);
    double position = 0.0;
    double last = 0.0;
    for (int j = 0; j < data.m_markerCounts[c]; ++j) {
      data.m_markers[c][j].m_position = last = position;
      position += 100.0 * fractions[static_cast<std::size_t>(j)];
    }
    data.m_chromosomeLengths[c] = last;
  }
}

// Why the positions cannot be given under another map function: the data
// set's function lacks its parameter or has one outside its range, or
// gives an interval no recombination fraction below 0.5; "" when they can.
std::string UnconvertibleMap(const CSourceData& data) {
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
      const double interval = std::fabs(markers[j + 1].m_position - markers[j].m_position);
      if (RecombinationFraction(0.01 * interval, stated.function, stated.parameter) < 0.5) continue;
      return FormatText(
          "The interval of %g cM from marker %s to marker %s on chromosome %d has no "
          "recombination fraction below 0.5 under the data set's map function %s, so the marker "
          "positions cannot be converted to another map function. Nothing has been changed.  ",
          interval, markers[j].m_name.c_str(), markers[j + 1].m_name.c_str(), c + 1,
          data.m_mapFunction.c_str());
    }
  }
  return "";
}

// Why the rewritten text, whose marker values were relabelled as another
// position type or units (the values stay as they are), is refused for a
// half-sib data set: read again, it gives other positions, where the
// probability grid is no longer read (HalfSibGridEditRefusal), or it is no
// longer read at all. "" when the grid is still read, or the data set holds
// none.
std::string RelabelledMapRefusal(const CSourceData& data, const std::string& text,
                                 const std::string& name) {
  std::string unread;
  std::string refusal = HalfSibGridEditRefusal(data, name, [&](CSourceData& d) {
    const SourceText again = ReadSourceText(text, "the rewritten file");
    if (again.data == nullptr) {
      unread = again.problem;
      return;
    }
    for (int c = 0; c < d.m_chromosomeCount; ++c) {
      for (int j = 0; j < d.m_markerCounts[c]; ++j)
        d.m_markers[c][j].m_position = again.data->m_markers[c][j].m_position;
      d.m_chromosomeLengths[c] = again.data->m_chromosomeLengths[c];
    }
  });
  if (refusal.empty() && !unread.empty()) {
    refusal = FormatText(
        "%s is refused, and nothing is changed or written: the marker values would stay as "
        "they are, and the data set's file would then no longer be read (%s), nor the "
        "half-sib data set's probability grid.  ",
        name.c_str(), unread.c_str());
  }
  return refusal;
}

bool PositionsAscend(const CSourceData& data) {
  for (int c = 0; c < data.m_chromosomeCount; ++c)
    for (int j = 0; j + 1 < data.m_markerCounts[c]; ++j)
      if (data.m_markers[c][j + 1].m_position < data.m_markers[c][j].m_position) return false;
  return true;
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
  return SecondWordBehind(text, {"-type"}, "position");
}

std::string GetUnitsText(const std::string& text) {
  return SecondWordBehind(text, {"-Units", "-units"}, "cM");
}

int PositionTypeIndex(const std::string& type) {
  return LowerCased(type).starts_with("inte") ? 1 : 0;
}

int UnitsIndex(const std::string& units) {
  const std::string lower = LowerCased(units);
  if (lower == "m") return 1;
  if (lower == "r") return 2;
  return 0;
}

void InsertHeaderValue(std::string& text, const std::string& value, int code) {
  const std::string piece = " " + value + " //";
  if (code >= kFirstSymbolValue && code < kFirstSymbolValue + 6) {
    const std::size_t at = TranslationSymbolStart(text, code - 1);
    if (at != std::string::npos) text.insert(at, piece);
    return;
  }
  std::size_t length = 0;
  std::size_t at = std::string::npos;
  switch (code) {
    case kMissingSymbolValue:
      at = FindFirstOf(text, {"-missingtrait", "-Missingtrait", "-MissingTrait"}, length);
      break;
    case kCrossValue:
      at = FindFirstOf(text, {"-cross", "-Cross"}, length);
      break;
    case kMapFunctionValue:
      at = FindFirstOf(text, {"-function", "-Function"}, length);
      break;
    case kPositionTypeValue:
      at = FindFirstOf(text, {"-type", "-Type"}, length);
      break;
    case kUnitsValue:
      at = FindFirstOf(text, {"-Units", "-units"}, length);
      break;
    default:
      return;
  }
  if (at != std::string::npos) text.insert(at + length, piece);
}

void RewriteMarkerPositions(std::string& text, const CSourceData& data, int position_type,
                            int units) {
  std::size_t from = text.find("-start");
  if (from == std::string::npos) return;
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

std::string RewriteSourceHeader(const std::string& original, CSourceData& data,
                                const BasicInfoChoices& choices, std::string& refusal) {
  std::string text = original;
  if (choices.missing != data.m_missingSymbol)
    InsertHeaderValue(text, choices.missing, kMissingSymbolValue);
  for (int i = 0; i < 6; ++i)
    if (choices.symbols[i] != data.m_genotypeSymbols[i])
      InsertHeaderValue(text, choices.symbols[i], kFirstSymbolValue + i);
  if (choices.cross >= 0) {
    const std::string cross = LowerCased(CrossTypeName(choices.cross, choices.generation));
    if (cross != LowerCased(data.m_crossType)) InsertHeaderValue(text, cross, kCrossValue);
  }
  const std::string function = FormatText("%d", choices.map_function + 1);
  const bool newFunction = choices.map_function >= 0 && function != data.m_mapFunction;
  if (newFunction) {
    if (choices.units == 2 && !PositionsAscend(data)) {
      refusal =
          "The marker positions do not ascend on every chromosome, so they cannot be given "
          "as recombination fractions. Nothing has been changed.  ";
      return {};
    }
    refusal = UnconvertibleMap(data);
    // A half-sib data set's probability grid stands for the positions as
    // they are: new ones are refused where the grid would no longer be read.
    if (refusal.empty()) {
      refusal = HalfSibGridEditRefusal(data, "Changing the map function", [&](CSourceData& d) {
        PositionsReadAgain(d, function, choices.units);
      });
    }
    if (!refusal.empty()) return {};
    InsertHeaderValue(text, function, kMapFunctionValue);
    data.ConvertMapFunction(function);
    RewriteMarkerPositions(text, data, choices.position_type, choices.units);
  }
  // Type and units are compared by meaning, so that a file's own spelling
  // ("positions", "centiMorgans") is left alone when the choice is the same.
  const std::string& current = original;
  const bool newType = choices.position_type != PositionTypeIndex(GetPositionType(current));
  const bool newUnits = choices.units != UnitsIndex(GetUnitsText(current));
  if (newType)
    InsertHeaderValue(text, choices.position_type == 1 ? "interval" : "position",
                      kPositionTypeValue);
  if (newUnits) {
    static const char* const kUnits[] = {"cM", "M", "r"};
    InsertHeaderValue(text, kUnits[choices.units], kUnitsValue);
  }
  // Without a new map function the values stay as they are, under their new
  // type or units.
  if (!newFunction && (newType || newUnits)) {
    refusal = RelabelledMapRefusal(data, text,
                                   newType && newUnits ? "Changing the position type and units"
                                   : newType           ? "Changing the position type"
                                                       : "Changing the position units");
    if (!refusal.empty()) return {};
  }
  return text;
}
