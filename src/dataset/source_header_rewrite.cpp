#include "dataset/source_header_rewrite.h"

#include <cstdlib>
#include <vector>

#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/map_functions.h"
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
  const bool haldane = data.m_mapFunction == "1";
  for (int j = 0; j < n; ++j) {
    const double position = data.m_markers[c][j].m_position;
    double value = position;
    if (intervals) value = j + 1 < n ? data.m_markers[c][j + 1].m_position - position : 0.0;
    if (units == 1) value *= 0.01;
    if (units == 2) value = RecombinationFraction(value * 0.01, haldane);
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
  if (choices.map_function >= 0 && function != data.m_mapFunction) {
    if (choices.units == 2 && !PositionsAscend(data)) {
      refusal =
          "The marker positions do not ascend on every chromosome, so they cannot be given "
          "as recombination fractions. Nothing has been changed.  ";
      return {};
    }
    InsertHeaderValue(text, function, kMapFunctionValue);
    data.ConvertMapFunction(function);
    RewriteMarkerPositions(text, data, choices.position_type, choices.units);
  }
  // Type and units are compared by meaning, so that a file's own spelling
  // ("positions", "centiMorgans") is left alone when the choice is the same.
  const std::string& current = original;
  if (choices.position_type != PositionTypeIndex(GetPositionType(current)))
    InsertHeaderValue(text, choices.position_type == 1 ? "interval" : "position",
                      kPositionTypeValue);
  if (choices.units != UnitsIndex(GetUnitsText(current))) {
    static const char* const kUnits[] = {"cM", "M", "r"};
    InsertHeaderValue(text, kUnits[choices.units], kUnitsValue);
  }
  return text;
}
