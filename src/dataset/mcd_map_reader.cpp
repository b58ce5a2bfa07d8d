// The map part of a ".mcd" file: from "#FileID" through the map block and
// its conversions to positions in cM.

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "dataset/mcd_reader.h"
#include "dataset/mcd_tokens.h"
#include "dataset/x_chromosome_cross.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/map_function_parameters.h"
#include "foundation/text_case.h"

namespace {

constexpr const char* kDefaultFileId = "123456789";

bool IsAllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::string ChromosomeName(const std::string& written, int number) {
  if (written.empty()) return FormatText("Chr-%d", number);
  return IsAllDigits(written) ? "C" + written : written;
}

// The second token of a marker's line: its position or interval as written.
std::string PositionToken(const std::string& markerLine) {
  McdCursor cursor(markerLine);
  cursor.NextLine();
  cursor.NextLineToken();
  return cursor.NextLineToken();
}

// The distance in Morgans of a fraction stated in the map under the map
// function (not finite for a fraction of 0.5 or more, but under Morgan's
// function, which reaches 0.5 at 0.5 Morgans: an unlinked interval stated
// as 0.5 is that long). Haldane's and Kosambi's take any fraction by their
// formulas; the others take a negative fraction, which only a last marker's
// dropped value may be, as the negative of the distance of its size.
double DistanceOfStatedFraction(double fraction, const StatedMapFunction& stated) {
  const MapFunction function = stated.function;
  if (function == MapFunction::kHaldane || function == MapFunction::kKosambi)
    return MapDistance(fraction, function);
  const bool unlinked = function == MapFunction::kMorgan && std::fabs(fraction) == 0.5;
  if (std::fabs(fraction) >= 0.5 && !unlinked) return std::numeric_limits<double>::infinity();
  const double distance = MapDistance(std::fabs(fraction), function, stated.parameter);
  return fraction < 0.0 ? -distance : distance;
}

bool IsMorgan(const std::string& units) { return units == "M" || units == "m"; }
bool IsRecombination(const std::string& units) { return units == "r" || units == "R"; }

}  // namespace

bool McdReader::ReadMapPart() {
  std::vector<int> markerCounts;
  return ReadMapHeader() && CountMapBlock(markerCounts) && ReadMapBlock(markerCounts) &&
         ConvertMapValues();
}

bool McdReader::ReadMapHeader() {
  CSourceData& d = m_data;
  int afterFileId = 0;
  const size_t fileId = m_text.find("#FileID");
  d.m_fileId = kDefaultFileId;
  if (fileId != std::string::npos) {
    const std::string value = KeywordValue(static_cast<int>(fileId) - 1);
    if (!value.empty()) d.m_fileId = value;
    afterFileId = m_cursor.Position();
  }
  if (Find("#bych", afterFileId) < 0) return Fail("#bychromosome directive not found");

  const auto valueOr = [&](int found, const char* fallback) {
    std::string value = found < 0 ? std::string() : KeywordValue(found);
    return value.empty() ? std::string(fallback) : value;
  };
  d.m_mapType = valueOr(Find("-type", 0), "interval");
  const int function = Find("-func", 0);
  d.m_mapFunction = valueOr(function, "1");
  // A value that is no code from 1 to 8 is read as it always was, which
  // differs between the analyses: they are named once.
  if (function >= 0) {
    if (const std::string word = MapFunctionWordWarning(KeywordValue(function)); !word.empty())
      Warn(word + InLine() + "\r\n");
  }
  if (!ReadMapParameter()) return false;
  m_progress.Step();
  d.m_mapUnits = valueOr(CSourceData::FindToken(m_text, "-Unit", 0, 1), "cM");

  const int chromosomes = Find("-chrom", 0);
  if (chromosomes < 0) return Fail("No chromosome number found");
  if (!ReadWholeValue(KeywordValue(chromosomes), "Chromosome number", d.m_chromosomeCount)) {
    return false;
  }
  if (d.m_chromosomeCount < 1 || d.m_chromosomeCount > kMaxChromosomeCount) {
    return Fail(FormatText("Chromosome number is not correct: %d", d.m_chromosomeCount));
  }
  if (!ReadXChromosome()) return false;

  // Without a "-maximum" line the main pass raises the maximum (with its
  // warning) to the largest marker count found.
  const int maximum = Find("-maximum", 0);
  d.m_maxMarkers = 0;
  if (maximum >= 0 &&
      !ReadWholeValue(KeywordValue(maximum), "Maximum marker number", d.m_maxMarkers)) {
    return false;
  }
  // The header check bounds the maximum it finds; this is the one the data
  // set keeps.
  if (d.m_maxMarkers > kMaxMarkersPerChromosome) {
    return Fail("Maximum marker number is out of range (> 1000)");
  }

  const int named = Find("-named", 0);
  if (named < 0) return Fail("Token '-named' not found");
  m_progress.Step();
  const int start = Find("-start", named);
  if (start < 0) return Fail("Token '-start' not found");
  m_cursor.Seek(start + 1);
  m_cursor.NextLine();
  m_mapBlockStart = m_cursor.Position();
  return true;
}

bool McdReader::ReadXChromosome() {
  CSourceData& d = m_data;
  const int found = Find("-xchrom", 0);
  if (found < 0) return true;
  const std::vector<std::string> tokens = KeywordLine(found);
  m_xChromosomeLine = m_cursor.Line();
  int number = 0;
  if (!ReadWholeValue(tokens.size() > 1 ? tokens[1] : std::string(), "X chromosome number",
                      number)) {
    return false;
  }
  d.m_xChromosomeWord = tokens.size() > 2 ? tokens[2] : std::string();
  if (number >= 1 && number <= d.m_chromosomeCount) {
    d.m_xChromosome = number - 1;
  } else {
    // A save writes no "-xchrom" line for it.
    Warn(FormatText("The -xchrom line names no chromosome from 1 to %d: the data set has no X "
                    "chromosome",
                    d.m_chromosomeCount) +
         InLine() + "\r\n");
  }
  return true;
}

bool McdReader::ReadMapParameter() {
  CSourceData& d = m_data;
  d.m_mapParameter.clear();
  const int found = Find("-param", 0);
  if (found < 0) return true;
  const std::string value = KeywordValue(found);
  if (value.empty()) return true;
  if (FiniteNumber(value)) {
    d.m_mapParameter = value;
    return true;
  }
  const std::string problem =
      FormatText("Map function parameter '%s' is not a finite number", value.c_str());
  const long code = std::strtol(d.m_mapFunction.c_str(), nullptr, 10);
  if (TakesParameter(code)) return Fail(problem + InLine());
  Warn(problem + FormatText(": map function %s takes none, so the data set keeps none",
                            d.m_mapFunction.c_str()) +
       InLine() + "\r\n");
  return true;
}

bool McdReader::CountMapBlock(std::vector<int>& markerCounts) {
  m_cursor.Seek(m_mapBlockStart);
  m_cursor.NextLine();
  const std::string first = m_cursor.NextLineToken();
  if (first != "-Chromosome" && first != "-chromosome") {
    return Fail("Token '-Chromosome' not found");
  }
  markerCounts.assign(1, 0);
  // A block without "-stop" ends with the text.
  while (m_cursor.NextLine()) {
    const std::string token = m_cursor.NextLineToken();
    if (token == "-stop") break;
    if (token == "-Chromosome") {
      markerCounts.push_back(0);
    } else {
      ++markerCounts.back();
    }
  }
  const int found = static_cast<int>(markerCounts.size());
  const int declared = m_data.m_chromosomeCount;
  if (found < declared) {
    return Fail(FormatText("Number of token '-Chromosome' is not enough, only %d instead of %d ",
                           found, declared));
  }
  if (found > declared) {
    return Fail(FormatText("Number of token '-Chromosome' is too many, have %d instead of %d ",
                           found, declared));
  }
  m_progress.Step();
  return true;
}

bool McdReader::ReadMapBlock(const std::vector<int>& markerCounts) {
  CSourceData& d = m_data;
  d.EnsureChromosomeCapacity(d.m_chromosomeCount);
  d.m_totalMarkers = 0;
  m_markerLines.clear();
  m_cursor.Seek(m_mapBlockStart);
  for (int c = 0; c < d.m_chromosomeCount; ++c) {
    const int count = markerCounts[c];
    d.m_markerCounts[c] = count;
    d.m_markerLineCounts[c] = count;
    d.m_totalMarkers += count;
    if (count > d.m_maxMarkers) {
      Warn(FormatText("The -maximum number (%d) is not correct. ", d.m_maxMarkers));
      d.m_maxMarkers = count;
    }
    d.EnsureMarkerCapacity(c, count);

    m_cursor.NextLine();
    m_cursor.NextLineToken();  // "-Chromosome"
    d.m_chromosomeNames[c] = ChromosomeName(m_cursor.NextLineToken(), c + 1);
    // A chromosome holds markers: without one it has no map to analyse.
    if (count == 0) {
      return Fail(FormatText("Chromosome %d (%s) has no markers", c + 1,
                             d.m_chromosomeNames[c].c_str()) +
                  InLine());
    }
    for (int k = 0; k < count; ++k) {
      m_cursor.NextLine();
      CMarkerInfo& marker = d.m_markers[c][k];
      marker.m_name = m_cursor.NextLineToken();
      m_markerLines.push_back(m_cursor.Line());
      // A line that begins with '-' is a keyword's ("-SNPflag 1" among the
      // markers), which would be read as a marker and as its keyword.
      if (marker.m_name.starts_with('-')) {
        return Fail(
            FormatText("Marker %d of chromosome %d is named '%s', which begins with '-' as a "
                       "keyword does: a marker name never does",
                       k + 1, c + 1, marker.m_name.c_str()) +
            InLine());
      }
      const std::string value = m_cursor.NextLineToken();
      if (value.empty()) return Fail("Marker position data are not correct");
      // A position is the whole token as a number within the range of a
      // double ("abc", "20.0.5", "-", "nan" and "1e400" are none).
      const std::optional<double> position = FiniteNumber(value);
      if (!position) {
        return Fail(FormatText("Marker position '%s' of marker %s on chromosome %d is not a "
                               "finite number",
                               value.c_str(), marker.m_name.c_str(), c + 1) +
                    InLine());
      }
      marker.m_position = *position;
      d.PrepareMarker(marker);
    }
  }
  m_cursor.NextLine();  // "-stop"
  m_mapEnd = m_cursor.Position();
  m_progress.Step();
  return true;
}

bool McdReader::ConvertMapValues() {
  CSourceData& d = m_data;
  // Fractions are intervals: every type word but an interval one
  // ("positions", as the examples and the writer say) gives positions.
  const bool intervals = LowerCased(d.m_mapType).starts_with("inter");
  if (IsRecombination(d.m_mapUnits) && !intervals) {
    return Fail(
        "Map unit 'r' (recombination frequency) is not additive, therefore map type cann't be "
        "'position'");
  }
  if (IsMorgan(d.m_mapUnits)) ConvertMorgans();
  if (IsRecombination(d.m_mapUnits) && !ConvertRecombinationFractions()) return false;
  if (intervals) {
    if (!ConvertIntervals()) return false;
  } else {
    CheckPositionOrder();
  }
  // Every other unit is read as cM.
  d.m_mapUnits = "cM";
  for (int c = 0; c < d.m_chromosomeCount; ++c) {
    const int n = d.m_markerCounts[c];
    d.m_chromosomeLengths[c] =
        n > 0 ? d.m_markers[c][n - 1].m_position - d.m_markers[c][0].m_position : 0.0;
  }
  m_progress.Step();
  return true;
}

void McdReader::ConvertMorgans() {
  CSourceData& d = m_data;
  for (int c = 0; c < d.m_chromosomeCount; ++c) {
    bool warned = false;
    for (int k = 0; k < d.m_markerCounts[c]; ++k) {
      double& value = d.m_markers[c][k].m_position;
      if (!warned && value > 20.0) {
        Warn(FormatText("The value is too large (%8.1f) for -units M in chromosome %d.  ", value,
                        c + 1) +
             "\r\n");
        warned = true;
      }
      value *= 100.0;
    }
  }
}

bool McdReader::ConvertRecombinationFractions() {
  CSourceData& d = m_data;
  StatedMapFunction stated = ReadStatedMapFunction(d.m_mapFunction, d.m_mapParameter);
  // The fractions become distances under the map function that the engine
  // maps them with, so that it meets the stated fractions again. A function
  // that lacks its parameter or has one outside its range maps nothing (an
  // analysis refuses it before it runs): its fractions are read as
  // Kosambi's distances, as they always were.
  if (const std::string problem = MapParameterProblem(d.m_mapFunction, d.m_mapParameter);
      !problem.empty()) {
    Warn("The map's recombination fractions (-Units r) are read as distances under Kosambi's "
         "function (2): " + problem + "\r\n");
    stated = {2, MapFunction::kKosambi, 0.0};
  }
  std::size_t line = 0;
  for (int c = 0; c < d.m_chromosomeCount; ++c) {
    for (int k = 0; k < d.m_markerCounts[c]; ++k, ++line) {
      CMarkerInfo& marker = d.m_markers[c][k];
      // Above K = 2 Felsenstein's fractions stay below 1/(2(K - 1)).
      if (const std::string beyond =
              FractionBeyondBound(d.m_mapFunction, d.m_mapParameter, marker.m_position);
          !beyond.empty()) {
        const std::string markerLine = line < m_markerLines.size() ? m_markerLines[line] : "";
        return Fail(FormatText("The recombination fraction %s of the interval behind marker %s "
                               "on chromosome %d has no map distance: ",
                               MarkerPositionShown(PositionToken(markerLine), marker.m_position)
                                   .c_str(),
                               marker.m_name.c_str(), c + 1) +
                    beyond + McdLineShown(markerLine));
      }
      marker.m_position = DistanceOfStatedFraction(marker.m_position, stated) * 100.0;
      // A fraction of 0.5 or more has no map distance.
      if (!std::isfinite(marker.m_position)) return Fail("Marker position data are not correct");
    }
  }
  return true;
}

bool McdReader::ConvertIntervals() {
  CSourceData& d = m_data;
  for (int c = 0; c < d.m_chromosomeCount; ++c) {
    const int n = d.m_markerCounts[c];
    if (n == 0) continue;
    auto& markers = d.m_markers[c];
    // A marker never lies before the one in front of it (the last marker's
    // value is no interval and is dropped).
    for (int k = 0; k + 1 < n; ++k) {
      if (markers[k].m_position < 0.0) {
        return Fail(FormatText("The interval %.4f cM behind marker %s on chromosome %d is negative",
                               markers[k].m_position, markers[k].m_name.c_str(), c + 1));
      }
    }
    const double last = markers[n - 1].m_position;
    if (std::fabs(last) > 0.001) {
      Warn(FormatText("The value of last marker is not zero (%8.1f) for -type interval in "
                      "chromosome %d.  ",
                      last, c + 1) +
           "\r\n");
    }
    double position = 0.0;
    for (int k = 0; k < n; ++k) {
      const double interval = markers[k].m_position;
      markers[k].m_position = position;
      position += interval;
    }
  }
  d.m_mapType = "position";
  return true;
}

void McdReader::CheckPositionOrder() {
  CSourceData& d = m_data;
  for (int c = 0; c < d.m_chromosomeCount; ++c) {
    const auto& markers = d.m_markers[c];
    for (int k = 0; k + 1 < d.m_markerCounts[c]; ++k) {
      if (markers[k].m_position > markers[k + 1].m_position) {
        Warn(FormatText("The values are not in ascendent order (%8.1f > %8.1f) for -type position "
                        "in chromosome %d.  ",
                        markers[k].m_position, markers[k + 1].m_position, c + 1) +
             "\r\n");
        break;
      }
    }
  }
}

bool McdReader::CheckMarkerPositions() {
  const CSourceData& d = m_data;
  std::size_t line = 0;
  for (int c = 0; c < d.m_chromosomeCount; ++c) {
    for (int k = 0; k < d.m_markerCounts[c]; ++k, ++line) {
      const CMarkerInfo& marker = d.m_markers[c][k];
      const std::string problem = MarkerPositionProblem(marker.m_position);
      if (problem.empty()) continue;
      const std::string& markerLine =
          line < m_markerLines.size() ? m_markerLines[line] : std::string();
      return Fail(
          FormatText("Marker position %s cM of marker %s on chromosome %d %s (line '%s')",
                     MarkerPositionShown(PositionToken(markerLine), marker.m_position).c_str(),
                     marker.m_name.c_str(), c + 1, problem.c_str(), markerLine.c_str()));
    }
  }
  return true;
}

void McdReader::WarnOfXChromosomeCross() {
  if (const std::string word = XChromosomeCrossWarning(m_data); !word.empty())
    Warn(word + McdLineShown(m_xChromosomeLine) + "\r\n");
  if (const std::string scores = XScoresOutsideItsCrossWarning(m_data); !scores.empty())
    Warn(scores + "\r\n");
}
