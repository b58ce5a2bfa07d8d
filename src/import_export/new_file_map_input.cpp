/*
 * Turns typed text and setting choices into checked entries of a CNewFileData. Functions that can
 * refuse input answer with a message, and an empty string means accepted. The two Send functions
 * split the text, compare the token count, check the numbers and only then store, so a refusal
 * leaves the data unchanged. Chromosome data has to go in before marker data, because
 * SendMarkerData takes its expected count from the stored marker numbers.
 */
#include "import_export/new_file_map_input.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "dataset/mcd_tokens.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/text_scan.h"

const std::vector<std::string>& NewFileCrossNames() {
  // Built on first use and kept until the program ends, so the returned reference stays valid. A
  // name's position is the cross index that NewFileCrossText and GenotypeSymbolsOfCross take, so
  // all three must keep the same order.
  static const std::vector<std::string> names = {"B1",       "B2",       "Ri0",      "Ri1",
                                                 "Ri2",      "SFn",      "RFn",      "T(B1)SFn",
                                                 "T(B1)RFn", "T(B2)SFn", "T(B2)RFn"};
  return names;
}

std::string NewFileCrossText(int cross_index, int generation) {
  static const char* const kFormats[] = {"B1",        "B2",        "Ri0",       "Ri1",
                                         "Ri2",       "SF%d",      "RF%d",      "T(B1)SF%d",
                                         "T(B1)RF%d", "T(B2)SF%d", "T(B2)RF%d"};
  if (cross_index < 0 || cross_index > 10) return "";
  // The first five texts hold no %d and are returned as they stand. From index 5 on the generation
  // fills the one %d: index 7 with generation 4 gives "T(B1)SF4".
  if (cross_index < 5) return kFormats[cross_index];
  return FormatText(kFormats[cross_index], generation);
}

CrossSymbols GenotypeSymbolsOfCross(int cross_index) {
  if (cross_index == 0) return {{"2", "1", "*1", "*", "*2", "*3"}, {true, true, false, true, false, false}, false};
  if (cross_index == 1) return {{"*1", "1", "0", "*2", "*", "*3"}, {false, true, true, false, true, false}, false};
  if (cross_index >= 2 && cross_index <= 4)
    return {{"2", "*1", "0", "*2", "*3", "*"}, {true, false, true, false, false, true}, false};
  // Reached by every index not matched above, so the SFn, RFn and test crosses share one set, with
  // all six fields open and the generation in use.
  return {{"2", "1", "0", "12", "10", "-1"}, {true, true, true, true, true, true}, true};
}

std::string GenotypeSymbolsProblem(const std::array<std::string, kGenotypeClassCount>& symbols) {
  std::array<std::string, kGenotypeClassCount> places;
  for (std::size_t g = 0; g < places.size(); ++g)
    places[g] = FormatText("of %s (step 1, Basic Information)", kGenotypeClasses[g]);
  return TranslationSymbolsMessage(symbols, places);
}

// Keeps two rules: Fixed and recombination fractions go together, neither without the other, and
// both need intervals. The setting just changed wins and the others are adapted to it, so the
// caller must store the new choice in its variable before the call.
void CoupleMapSettings(MapSetting changed, int& map_function, int& position_type, int& units) {
  constexpr int kHaldane = 0, kFixed = 2;
  constexpr int kPosition = 0, kInterval = 1;
  constexpr int kCentiMorgan = 0, kRecombination = 2;
  switch (changed) {
    case MapSetting::kFunction:
      if (map_function == kFixed) {
        position_type = kInterval;
        units = kRecombination;
      } else if (units == kRecombination) {
        // Going from Fixed to Kosambi turns units 2 into 0, while the position type stays at
        // intervals, which every map function allows.
        units = kCentiMorgan;
      }
      break;
    case MapSetting::kPositionType:
      // Choosing intervals needs no change elsewhere, so only the choice of positions is handled.
      if (position_type == kPosition) {
        if (map_function == kFixed) map_function = kHaldane;
        if (units == kRecombination) units = kCentiMorgan;
      }
      break;
    case MapSetting::kUnits:
      if (units == kRecombination) {
        map_function = kFixed;
        position_type = kInterval;
      } else if (map_function == kFixed) {
        map_function = kHaldane;
      }
      break;
  }
}

std::string EditWindowCountMessage(int found, int expected) {
  if (found > expected)
    return FormatText("Number of data in Edit Window is too many, should be %d.     ", expected);
  if (found < expected)
    return FormatText("Number of data in Edit Window is not enough, should be %d.     ", expected);
  return "";
}

int LeadingInteger(const std::string& token) {
  const long value = std::strtol(token.c_str(), nullptr, 10);
  // long is wider than int on some platforms, where the plain cast could turn a large number into
  // an unrelated one; the value is held at the int limits instead.
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

std::string SendChromosomeData(CNewFileData& data, const std::string& text, bool with_labels) {
  std::vector<std::string> tokens;
  SplitTokens(text, &tokens);
  const int per_chromosome = with_labels ? 2 : 1;
  // Has to come before the loops below, which index the tokens without a check of their own.
  const std::string count_message =
      EditWindowCountMessage(static_cast<int>(tokens.size()), data.m_nchrom * per_chromosome);
  if (!count_message.empty()) return count_message;
  // Every count is checked before anything is stored: a whole number ("10x"
  // is no 10).
  std::vector<int> counts;
  for (int c = 0; c < data.m_nchrom; ++c) {
    // With labels the tokens alternate label and number, so chromosome index 1 has its number at 1
    // * 2 + 2 - 1 = 3 and its label at 2. Without labels the index is c itself.
    const std::string& token = tokens[c * per_chromosome + per_chromosome - 1];
    const std::optional<int> markers = WholeNumber(token);
    if (!markers || *markers < 0 || *markers > kNewFileMaxMarkers)
      return FormatText("Chromosome %d cannot have %s markers: the number must be a whole number from 0 to "
                        "%d.     ",
                        c + 1, token.c_str(), kNewFileMaxMarkers);
    counts.push_back(*markers);
  }
  for (int c = 0; c < data.m_nchrom; ++c) {
    if (with_labels) data.m_chrlabel[c] = tokens[c * 2];
    data.m_nmarker[c] = counts[c];
  }
  return "";
}

bool ChromosomeDataComplete(const CNewFileData& data) {
  // The test of m_nchrom comes first so that the index cannot become -1.
  return data.m_nchrom >= 1 && data.m_nmarker[data.m_nchrom - 1] > 0;
}

std::string PositionProblem(const CNewFileData& data, double position) {
  constexpr int kMorgan = 1, kRecombination = 2;
  if (!std::isfinite(position)) return "it is not a finite number";
  // Fractions are judged here and return early, so the position type and the distance limits below
  // do not apply to them.
  if (data.m_units == kRecombination) {
    if (position < 0.0 || position >= 0.5) return "a recombination fraction lies from 0 to below 0.5";
    return "";
  }
  // The sign matters for intervals only: -5 cM is accepted as a position and refused as an
  // interval.
  if (data.m_postype == 1 && position < 0.0) return "an interval is not negative";
  const double limit = data.m_units == kMorgan ? 100.0 : 10000.0;
  if (std::fabs(position) > limit)
    return data.m_units == kMorgan ? "positions lie between -100 and 100 Morgans"
                                   : "positions lie between -10000 and 10000 cM";
  return "";
}

std::string SendMarkerData(CNewFileData& data, const std::string& text, bool positions) {
  std::vector<std::string> tokens;
  SplitTokens(text, &tokens);
  const std::string count_message =
      EditWindowCountMessage(static_cast<int>(tokens.size()), data.TotalMarkers());
  if (!count_message.empty()) return count_message;
  // Every position is checked before anything is stored: a number written
  // whole ("x" is no 0, "12cM" no 12).
  std::size_t at = 0;
  // For labels the condition is false at once and the whole checking pass is skipped.
  for (int c = 0; positions && c < data.m_nchrom; ++c) {
    for (int k = 0; k < data.m_nmarker[c]; ++k, ++at) {
      const std::optional<double> position = FiniteNumber(tokens[at]);
      const std::string problem = position ? PositionProblem(data, *position) : "it is not a finite number";
      if (problem.empty()) continue;
      return FormatText("The position %s of marker %d on chromosome %d (%s) cannot stand in a map: "
                        "%s.     ",
                        tokens[at].c_str(), k + 1, c + 1, data.MarkerLabel(c, k).c_str(),
                        problem.c_str());
    }
  }
  std::size_t next = 0;
  for (int c = 0; c < data.m_nchrom; ++c) {
    for (int k = 0; k < data.m_nmarker[c]; ++k) {
      const std::string& token = tokens[next++];
      if (positions) {
        // value() finds a number each time, because the first pass read the same tokens in the
        // same chromosome and marker order.
        data.SetMarkerPosition(c, k, FiniteNumber(token).value());
      } else {
        data.SetMarkerLabel(c, k, token);
      }
    }
  }
  return "";
}

bool HasPositions(const CNewFileData& data) {
  return data.MarkerPosition(0, 0) != 0.0 || data.MarkerPosition(0, 1) != 0.0;
}

std::string MarkerLabelsText(const CNewFileData& data, int chromosome) {
  std::string text;
  for (int k = 0; k < data.m_nmarker[chromosome]; ++k) text += data.MarkerLabel(chromosome, k) + " ";
  return text;
}

std::string MarkerPositionsText(const CNewFileData& data, int chromosome) {
  std::string text;
  for (int k = 0; k < data.m_nmarker[chromosome]; ++k)
    text += FormatText("%5.1f ", data.MarkerPosition(chromosome, k));
  // Positions 0.0 and 12.5 join to "  0.0  12.5 " and come back as "0.0  12.5 ". Only the front is
  // trimmed, and each number is rounded to one decimal.
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first);
}
