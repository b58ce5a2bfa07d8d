// The cross part of a ".mcd" file: sample, cross type, trait counts, the
// translation table and the genotype, trait and other-trait blocks.

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "dataset/dataset_statistics.h"
#include "dataset/mcd_reader.h"
#include "dataset/mcd_text.h"
#include "dataset/mcd_tokens.h"
#include "dataset/scores_outside_cross.h"
#include "foundation/cross_type.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/missing_value.h"
#include "foundation/repeated_names.h"
#include "foundation/text_case.h"
#include "foundation/text_checks.h"

namespace {

// What is wrong with a trait value: the words end the reader's message (the
// second with the line named).
constexpr const char* kNotANumber = "is not a number";
constexpr const char* kOutOfRange = "is out of range";

struct TableRow {
  const char* genotypeClass;
  const char* code;
};
constexpr TableRow kTranslationRows[kTranslationTableRows] = {
    {"AA", "2"}, {"Aa", "1"}, {"aa", "0"}, {"A-", "12"}, {"a-", "10"}, {"--", "-1"}};
constexpr int kHalfSibTableRows = 4;

// What the rows of a block are counted against, as its messages say it.
constexpr const char* kOfTheIndividuals = "individuals of the data set";
constexpr const char* kOfTheTraits = "traits of the data set";
constexpr const char* kOfTheOtherTraits = "other traits of the data set";

// How many of the genotype block's lines passed over a warning names.
constexpr int kLinesNamed = 3;

// Keyword lines that may stand among the genotype block's rows: those of
// the keywords that the reader searches the whole text or the cross part
// for, and may take from there ("-SNPflag 1"), and those that the pre-pass
// leaves ("-unskip" without "-skip", the line behind "-unskip"; a large
// text keeps "-quit").
constexpr std::string_view kKeywordsOfAnyLine[] = {
    "-skip",    "-unskip",  "-quit",    "-type",        "-func",   "-Unit",  "-unit",
    "-chrom",   "-xchrom",  "-maximum", "-named",       "-Sample", "-Cross", "-traits",
    "-otraits", "-missing", "-case",    "-Translation", "-SNPflag"};

bool IsKeywordLine(const std::string& line) {
  return std::ranges::any_of(kKeywordsOfAnyLine,
                             [&](std::string_view keyword) { return line.starts_with(keyword); });
}

// The first name on the opening line of an individual-major trait or
// other-trait block: "-start" "individuals" "traits" name...
constexpr size_t kFirstName = 3;

// The line that closes a block ("-stop markers") or opens the next one
// ("-start traits").
bool IsBlockBoundary(const std::string& line) {
  return line.starts_with("-stop") || line.starts_with("-start");
}

// How often the progress bar advances over a loop of `count` items: at item
// i when i + 1 is a multiple of count / 8 + 1.
bool IsProgressStep(int index, int count) { return (index + 1) % (count / 8 + 1) == 0; }

}  // namespace

bool McdReader::ReadCrossPart() {
  if (!ReadCrossHeader() || !CheckMarkerNamesDistinct() || !ReadTranslationTable() ||
      !ReadGenotypeBlock() ||
      !ReadTraitBlock() || !ReadOtherTraitBlock()) {
    return false;
  }
  CSourceData& d = m_data;
  std::fill(d.m_intervalCounts.begin(), d.m_intervalCounts.end(), 0);
  d.m_matrixSize = 0;
  d.ClearTraitSelection();
  if (d.m_largeTraitSet) {
    FinishLargeTraitSet();
  } else if (!ReadTail()) {
    return false;
  }
  // SNP positions are known in cM once the SNP flag has rescaled them.
  return CheckMarkerPositions();
}

bool McdReader::ReadCrossHeader() {
  CSourceData& d = m_data;
  m_crossStart = Find("#bycr", m_mapEnd);
  if (m_crossStart < 0) return Fail("#bycross directive not found");

  const int sample = Find("-Sample", m_crossStart);
  if (sample < 0) return Fail("Could not find token '-SampleSize'");
  const std::string sampleValue = KeywordValue(sample);
  if (sampleValue.empty()) return Fail("Could not find sample size (individual number)");
  if (!ReadWholeValue(sampleValue, "Sample size", d.m_sampleSize)) return false;
  // The header check bounds the sample size it finds; this is the one the
  // tables are filled with.
  if (d.m_sampleSize < 1 || d.m_sampleSize > kMaxSampleSize) {
    return Fail("Sample size is out of range");
  }
  d.EnsureIndividualCapacity(d.m_sampleSize);
  for (int i = 0; i < d.m_sampleSize; ++i) {
    d.m_individualNames[i] = CSourceData::DefaultIndividualName(i);
  }

  const int cross = Find("-Cross", m_crossStart);
  if (cross < 0) return Fail("Could not find token '-Cross'");
  d.m_crossType = KeywordValue(cross);
  if (d.m_crossType.empty()) return Fail("Could not find cross type (such as B1,SF2)");
  d.m_genotypeClassCount =
      ParseCrossType(d.m_crossType, &d.m_generation, &d.m_designIII, &d.m_halfSib);
  if (d.m_genotypeClassCount == -1) return Fail(CrossTypeProblem(d.m_crossType));
  if (!ReadTraitCounts()) return false;

  d.m_missingSymbol = std::string(".");  // not = ".": g++ 12 warns falsely (-Wrestrict)
  const int missing = Find("-missing", m_crossStart);
  if (missing >= 0) {
    const std::string symbol = KeywordValue(missing);
    if (!symbol.empty()) d.m_missingSymbol = symbol;
  }
  d.m_caseSensitive = 1;
  const int caseLine = Find("-case", m_crossStart);
  if (caseLine >= 0 && KeywordValue(caseLine).starts_with("n")) d.m_caseSensitive = 0;
  return true;
}

bool McdReader::ReadTraitCounts() {
  CSourceData& d = m_data;
  const int traits = Find("-traits", m_crossStart);
  if (traits < 0) return Fail("Could not find token '-traits'");
  const std::string traitValue = KeywordValue(traits);
  if (traitValue.empty()) return Fail("Could not find trait number");
  if (!ReadWholeValue(traitValue, "Trait number", d.m_traitCount)) return false;
  if (d.m_traitCount < 0 || d.m_traitCount > kMaxTraitCount) {
    return Fail(FormatText("Trait number is out of range (%d)", d.m_traitCount));
  }
  d.m_largeTraitSet = d.m_traitCount > kTraitWindowSize ? 1 : 0;
  if (d.m_largeTraitSet) {
    // Each trait's values are added as its line is read.
    d.m_allTraitNames.assign(static_cast<size_t>(d.m_traitCount), std::string());
    d.m_allTraitValues.assign(static_cast<size_t>(d.m_traitCount), std::vector<double>());
  }

  d.m_otherTraitCount = 0;
  const int otherTraits = Find("-otraits", m_crossStart);
  if (otherTraits < 0) {
    if (d.m_traitCount == 0) return Fail("Trait number and other trait number can not be all zeros");
  } else {
    // A line without a value counts no other traits.
    int count = 0;
    if (!ReadWholeValue(KeywordValue(otherTraits), "Other trait number", count)) return false;
    if (count < 0 || count > kMaxOtherTraitCount) {
      if (d.m_traitCount == 0) return Fail("Trait number and other trait number can not be all zero");
    } else {
      d.m_otherTraitCount = count;
    }
  }
  d.SizeRecordsInUse();
  return true;
}

bool McdReader::CheckMarkerNamesDistinct() {
  const CSourceData& d = m_data;
  std::vector<std::string> names;
  std::vector<MarkerPlace> places;
  for (int c = 0; c < d.m_chromosomeCount; ++c) {
    for (int k = 0; k < d.m_markerCounts[c]; ++k) {
      const std::string& name = d.m_markers[c][k].m_name;
      names.push_back(d.m_caseSensitive ? name : LowerCased(name));
      places.push_back({c, k});
    }
  }
  const std::optional<RepeatedName> repeated = FindRepeatedName(names);
  if (!repeated) return true;
  const auto placeText = [&](std::size_t k) {
    return FormatText("chromosome %d, marker %d (line '%s')", places[k].chromosome + 1,
                      places[k].marker + 1, m_markerLines[k].c_str());
  };
  const MarkerPlace& second = places[repeated->second];
  return Fail(RepeatedMarkerMessage(d.m_markers[second.chromosome][second.marker].m_name,
                                    placeText(repeated->first), placeText(repeated->second)));
}

bool McdReader::ReadTranslationTable() {
  CSourceData& d = m_data;
  const int table = Find("-Translation", m_crossStart);
  if (table < 0) return Fail("Could not find token '-TranslationTable'");
  m_cursor.Seek(table + 1);
  m_cursor.NextLine();
  for (int row = 0; row < kTranslationTableRows; ++row) {
    m_cursor.NextLine();
    const std::string genotypeClass = m_cursor.NextLineToken();
    const std::string code = m_cursor.NextLineToken();
    const std::string symbol = m_cursor.NextLineToken();
    const TableRow& expected = kTranslationRows[row];
    if (genotypeClass != expected.genotypeClass) {
      return Fail(FormatText("Translation Table Format Error (not '%s', should be '%s')",
                             genotypeClass.c_str(), expected.genotypeClass));
    }
    if (code != expected.code) {
      return Fail(FormatText("Translation Table Format Error (not '%s', should be '%s')",
                             code.c_str(), expected.code));
    }
    if (symbol.empty()) return Fail("Translation Table Format Error (Third column cann't be empty)");
    d.m_genotypeSymbols[row] = symbol;
    // Two classes of one symbol: every genotype of the later would be read
    // as the earlier.
    const std::string shared =
        SharedSymbolProblem(std::span<const std::string>(d.m_genotypeSymbols).first(row + 1),
                            "of " + std::string(expected.genotypeClass) + InLine());
    if (!shared.empty()) return Fail(shared);
  }
  return !d.m_halfSib || ReadHalfSibTable();
}

bool McdReader::ReadHalfSibTable() {
  CSourceData& d = m_data;
  for (int row = 0; row < kHalfSibTableRows; ++row) {
    m_cursor.NextLine();
    m_cursor.NextLineToken();
    d.m_genotypeSymbols[kTranslationTableRows + row] = m_cursor.NextLineToken();
  }
  const int sire = Find("-start", m_cursor.Position());
  if (sire >= 0) KeywordLine(sire);
  if (sire < 0 || !m_cursor.Line().starts_with("-start sire")) {
    return Fail("Could not find token '-start sire gametes'");
  }
  // Two lines of sire gamete codes, one integer per marker in map order
  // behind a label, then one line that is passed over.
  for (int gamete = 1; gamete <= 2; ++gamete) {
    m_cursor.NextLine();
    m_cursor.NextLineToken();
    const std::string row = FormatText("The sire gamete %d line", gamete);
    int read = 0;
    for (int c = 0; c < d.m_chromosomeCount; ++c) {
      for (int k = 0; k < d.m_markerCounts[c]; ++k, ++read) {
        const std::string token = m_cursor.NextLineToken();
        if (token.empty()) {
          return Fail(FormatText("%s holds fewer codes than the %d markers of the map: %d stand on it",
                                 row.c_str(), d.m_totalMarkers, read) +
                      InLine());
        }
        const std::optional<int> code = WholeNumber(token);
        if (!code) {
          return Fail(FormatText("Sire gamete %d code '%s' of marker %d on chromosome %d is not a "
                                 "whole number",
                                 gamete, token.c_str(), k + 1, c + 1) +
                      InLine());
        }
        CMarkerInfo& marker = d.m_markers[c][k];
        (gamete == 1 ? marker.m_sireGamete1 : marker.m_sireGamete2) = *code;
      }
    }
    if (!CheckRowEnd(row, "codes", d.m_totalMarkers, "markers of the map")) return false;
  }
  // The line behind them closes the table ("-stop sire gametes"); a third
  // line of codes would be passed over in its place.
  if (!CheckNoRowBeyond("sire gamete table", 2, "sire gametes of half-sib data")) return false;
  m_cursor.NextLine();
  return true;
}

bool McdReader::ReadGenotypeBlock() {
  const int start = Find("-start", m_cursor.Position());
  if (start >= 0) {
    KeywordLine(start);
    if (m_cursor.Line().starts_with("-start markers")) return ReadMarkerMajorGenotypes();
    if (m_cursor.Line().starts_with("-start individuals markers")) {
      return ReadIndividualMajorGenotypes();
    }
  }
  return Fail("Could not find token '-start markers' or '-start individuals markers'");
}

void McdReader::StoreGenotype(int chromosome, int marker, int individual, std::string symbol,
                              bool halfSibSymbols) {
  CSourceData& d = m_data;
  const bool newToColumn = d.m_markers[chromosome][marker].m_genotypes.Set(individual, symbol);
  // Every earlier genotype of a column is read before this one, so the first
  // symbol outside the translation table is new to its column, unless it is
  // the empty symbol that every column holds from the start: only those are
  // looked up.
  if (!m_genotypeWarned && (newToColumn || symbol.empty()) &&
      !IsTranslationSymbol(symbol, std::span<const std::string>(d.m_genotypeSymbols),
                           halfSibSymbols ? 1 : 0)) {
    Warn(FormatText("Marker genotype '%s' in chr-%d, mk-%d, ind-%d isn't in TranslationTable",
                    symbol.c_str(), chromosome + 1, marker + 1, individual + 1) +
         "\r\n");
    m_genotypeWarned = true;
  }
}

bool McdReader::ReadMarkerMajorGenotypes() {
  CSourceData& d = m_data;
  const auto key = [&](std::string name) {
    return d.m_caseSensitive ? name : LowerCased(std::move(name));
  };
  // Each marker's line is the first line of the block whose first token is
  // the marker's name (under the file's case rule). One pass indexes the
  // block's lines; it ends at the next "-stop" or "-start" line.
  std::unordered_map<std::string, int> lineOf;
  std::vector<int> blockLines;
  bool lastBeginsWithDash = false;
  while (m_cursor.NextLine()) {
    std::string first = m_cursor.NextLineToken();
    if (IsBlockBoundary(first)) break;
    lastBeginsWithDash = first.starts_with('-');
    blockLines.push_back(m_cursor.LineBegin());
    lineOf.emplace(key(std::move(first)), m_cursor.LineBegin());
  }
  const int blockEnd = m_cursor.LineBegin();
  // A block without a "-stop" line, which runs up to the next block's
  // "-start" line or the text's end, may close with a line of its own
  // ("-end markers"): no row.
  if (lastBeginsWithDash && !m_cursor.Line().starts_with("-stop")) blockLines.pop_back();
  // Where the rows of the map's markers begin: a row that runs short would
  // take the next one's name for a genotype.
  std::unordered_set<int> rowBegins;
  std::unordered_map<std::string, MarkerPlace> markerOf;
  for (int c = 0; c < d.m_chromosomeCount; ++c) {
    for (int k = 0; k < d.m_markerCounts[c]; ++k) {
      const std::string name = key(d.m_markers[c][k].m_name);
      markerOf.emplace(name, MarkerPlace{c, k});
      const auto line = lineOf.find(name);
      if (line != lineOf.end()) rowBegins.insert(line->second);
    }
  }

  // The lines the rows were read from, continuation lines with them.
  std::unordered_set<int> readLines;
  for (int c = 0; c < d.m_chromosomeCount; ++c) {
    if (IsProgressStep(c, d.m_chromosomeCount)) m_progress.Step();
    for (int k = 0; k < d.m_markerCounts[c]; ++k) {
      const std::string& name = d.m_markers[c][k].m_name;
      const auto line = lineOf.find(key(name));
      if (line == lineOf.end()) {
        return Fail(FormatText("Marker Label (%s) of Chromosome %d, Marker %d not exist",
                               name.c_str(), c + 1, k + 1));
      }
      m_cursor.Seek(line->second);
      m_cursor.NextLine();
      readLines.insert(m_cursor.LineBegin());
      m_cursor.NextLineToken();
      const std::string row = MarkerRow(MarkerPlace{c, k});
      for (int i = 0; i < d.m_sampleSize; ++i) {
        std::string symbol = m_cursor.NextToken();
        if (m_cursor.CrossedLine() &&
            (rowBegins.contains(m_cursor.LineBegin()) || m_cursor.LineBegin() >= blockEnd)) {
          const std::string next = m_cursor.LineBegin() >= blockEnd ? std::string("the block's end")
                                                                    : "the line of marker " + symbol;
          return Fail(FormatText("%s has fewer genotypes than the %d individuals of the data set: "
                                 "%d stand before %s",
                                 row.c_str(), d.m_sampleSize, i, next.c_str()) +
                      InLine());
        }
        if (m_cursor.CrossedLine()) readLines.insert(m_cursor.LineBegin());
        StoreGenotype(c, k, i, std::move(symbol), false);
      }
      if (!CheckRowEnd(row, "genotypes", d.m_sampleSize, kOfTheIndividuals)) return false;
    }
  }
  if (!CheckEveryRowRead(blockLines, readLines, markerOf)) return false;
  m_cursor.Seek(blockEnd);
  m_progress.Step();
  return true;
}

std::string McdReader::MarkerRow(MarkerPlace marker) const {
  return FormatText("Marker %d (%s) of chromosome %d", marker.marker + 1,
                    m_data.m_markers[marker.chromosome][marker.marker].m_name.c_str(),
                    marker.chromosome + 1);
}

bool McdReader::CheckEveryRowRead(const std::vector<int>& blockLines,
                                  const std::unordered_set<int>& readLines,
                                  const std::unordered_map<std::string, MarkerPlace>& markerOf) {
  std::string named;  // "'m7' (line 'm7 1 1'), ..." of the first lines passed over
  int passedOver = 0;
  for (const int begin : blockLines) {
    if (readLines.contains(begin)) continue;
    m_cursor.Seek(begin);
    m_cursor.NextLine();
    if (IsKeywordLine(m_cursor.Line())) continue;
    std::string first = m_cursor.NextLineToken();
    const auto marker = markerOf.find(m_data.m_caseSensitive ? first : LowerCased(first));
    if (marker != markerOf.end()) {
      return Fail(MarkerRow(marker->second) +
                  " has a second row in the genotype block, which would be passed over" + InLine());
    }
    // No marker's name begins with '-': a line that does ("-m7 1 1", a row
    // "- - -" of missing genotypes whose name was lost) is named with the
    // others. The first row of a name is kept as well, for a replicate's
    // reader, which refuses it; a line that begins with '-' is left to the
    // warning, so that a replicate holding one still reads.
    if (m_firstRowOfNoMarker.empty() && !first.starts_with('-')) {
      m_firstRowOfNoMarker = "The genotype block holds a row of '" + first +
                             "', which is no marker of the map and would be passed over" +
                             InLine();
    }
    if (passedOver < kLinesNamed) {
      named += (named.empty() ? "'" : ", '") + first + "'" + InLine();
    }
    ++passedOver;
  }
  if (passedOver == 0) return true;
  if (passedOver > kLinesNamed) named += FormatText(" and %d more", passedOver - kLinesNamed);
  Warn(FormatText("The genotype block holds %d line%s that begin%s with no marker of the map, "
                  "passed over: %s",
                  passedOver, passedOver == 1 ? "" : "s", passedOver == 1 ? "s" : "",
                  named.c_str()) +
       "\r\n");
  return true;
}

bool McdReader::ReadIndividualMajorGenotypes() {
  CSourceData& d = m_data;
  const bool halfSibSymbols = d.m_halfSib != 0;
  for (int i = 0; i < d.m_sampleSize; ++i) {
    if (IsProgressStep(i, d.m_sampleSize)) m_progress.Step();
    m_cursor.NextLine();
    if (!CheckRowBegins("genotype block", i, d.m_sampleSize, kOfTheIndividuals)) return false;
    std::string name = m_cursor.NextLineToken();
    if (!name.empty()) d.m_individualNames[i] = std::move(name);
    const std::string row = IndividualRow(i);
    int read = 0;
    for (int c = 0; c < d.m_chromosomeCount; ++c) {
      for (int k = 0; k < d.m_markerCounts[c]; ++k, ++read) {
        std::string symbol = m_cursor.NextToken();
        if (m_cursor.CrossedLine() && IsBlockBoundary(m_cursor.Line())) {
          return Fail(FormatText("%s has fewer genotypes than the %d markers of the map: %d stand "
                                 "before the block's end",
                                 row.c_str(), d.m_totalMarkers, read) +
                      InLine());
        }
        StoreGenotype(c, k, i, std::move(symbol), halfSibSymbols);
      }
    }
    // The next individual begins a line of its own.
    if (!CheckRowEnd(row, "genotypes", d.m_totalMarkers, "markers of the map")) return false;
  }
  if (!CheckNoRowBeyond("genotype block", d.m_sampleSize, kOfTheIndividuals)) return false;
  m_progress.Step();
  return true;
}

std::string McdReader::IndividualRow(int individual) const {
  return FormatText("Individual %d (%s)", individual + 1,
                    m_data.m_individualNames[individual].c_str());
}

bool McdReader::AtRowsEnd() const {
  return m_cursor.Line().empty() || m_cursor.Line().starts_with('-');
}

bool McdReader::CheckRowBegins(const char* block, int row, int count, const char* counted) {
  if (!AtRowsEnd()) return true;
  return Fail(FormatText("The %s holds fewer rows than the %d %s: %d stand before the block's end",
                         block, count, counted, row) +
              InLine());
}

bool McdReader::CheckNoRowBeyond(const char* block, int count, const char* counted) {
  const int behind = m_cursor.Position();
  if (m_cursor.NextLine() && !AtRowsEnd()) {
    return Fail(FormatText("The %s holds more rows than the %d %s: row %d", block, count, counted,
                           count + 1) +
                InLine());
  }
  m_cursor.Seek(behind);
  return true;
}

bool McdReader::CheckNamesWithin(const std::vector<std::string>& opening, int count,
                                 const char* block, const char* counted) {
  const std::size_t names = opening.size() - std::min(opening.size(), kFirstName);
  if (names <= static_cast<std::size_t>(count)) return true;
  return Fail(FormatText("The opening line of the %s holds more names than the %d %s: name %d (%s)",
                         block, count, counted, count + 1, opening[kFirstName + count].c_str()) +
              InLine());
}

bool McdReader::CheckRowEnd(const std::string& row, const char* values, int count,
                            const char* counted) {
  int left = 0;
  while (!m_cursor.NextLineToken().empty()) ++left;
  if (left == 0) return true;
  return Fail(FormatText("%s has more %s than the %d %s: %d more stand on the line of its last one",
                         row.c_str(), values, count, counted, left) +
              InLine());
}

bool McdReader::ReadTraitBlock() {
  const int start = Find("-start", m_cursor.Position());
  if (start >= 0) {
    const std::vector<std::string> opening = KeywordLine(start);
    const std::string& line = m_cursor.Line();
    bool read = false;
    if (line.starts_with("-start traits")) {
      read = ReadTraitMajorTraits();
    } else if (line.starts_with("-start individuals traits")) {
      m_traitsByIndividual = true;
      read = ReadIndividualMajorTraits(opening);
    } else {
      return Fail("Could not find token '-start traits' or '-start individuals traits'");
    }
    if (!read) return false;
    ComputeTraitStdDevs();
    m_progress.Step();
    return true;
  }
  return Fail("Could not find token '-start traits' or '-start individuals traits'");
}

const char* McdReader::ReadTraitValue(const std::string& token, double& value) const {
  // "." stands for a missing value whatever the file's own missing symbol.
  if (m_data.IsMissingSymbol(token) || token == ".") {
    value = kMissingValue;
    return nullptr;
  }
  // Only the whole token is a number ("1-2" is none, not 1); a value missing
  // at the end of the text is none either.
  const std::optional<double> number = FiniteNumber(token);
  if (!number) return IsNumberBeyondRange(token) ? kOutOfRange : kNotANumber;
  value = *number;
  return nullptr;
}

std::string McdReader::TraitValueMessage(const std::string& token, int trait, int individual,
                                         bool byIndividual, const char* problem) {
  return byIndividual ? FormatText("Trait value '%s' in individual %d, trait %d %s", token.c_str(),
                                   individual + 1, trait + 1, problem)
                      : FormatText("Trait value '%s' in trait %d, individual %d %s", token.c_str(),
                                   trait + 1, individual + 1, problem);
}

void McdReader::StoreTraitName(int trait, const std::string& name) {
  CSourceData& d = m_data;
  if (trait < kTraitWindowSize) d.m_traits[trait].m_name = name;
  if (d.m_largeTraitSet) {
    d.m_allTraitNames[trait] = name;
    d.m_allTraitValues[trait].reserve(static_cast<size_t>(d.m_sampleSize));
  }
}

void McdReader::StoreTraitValue(int trait, int individual, double value) {
  CSourceData& d = m_data;
  if (trait < kTraitWindowSize) d.m_traits[trait].m_rawValues[individual] = value;
  if (d.m_largeTraitSet) {
    d.m_allTraitValues[trait].push_back(value);
    WriteTraitFileValue(value);
  }
}

void McdReader::WriteTraitFileValue(double value) {
  m_traitFile << (IsMissingValue(value) ? std::string(" . ")
                                        : FormatFixedNumber(value, 0, 6, KeptDigits::kAll) + " ");
}

bool McdReader::ReadTraitMajorTraits() {
  CSourceData& d = m_data;
  const bool large = d.m_largeTraitSet != 0;
  if (large) m_traitFile << "-start traits" << std::flush;
  for (int t = 0; t < d.m_traitCount; ++t) {
    m_cursor.NextLine();
    if (!CheckRowBegins("trait block", t, d.m_traitCount, kOfTheTraits)) return false;
    const std::string name = m_cursor.NextLineToken();
    StoreTraitName(t, name);
    if (large) m_traitFile << FormatText("\n%d %s ", t, name.c_str());
    for (int i = 0; i < d.m_sampleSize; ++i) {
      const std::string token = m_cursor.NextToken();
      double value = 0.0;
      if (const char* problem = ReadTraitValue(token, value)) {
        return Fail(TraitValueMessage(token, t, i, false, problem) + InLine());
      }
      StoreTraitValue(t, i, value);
    }
    const std::string row = FormatText("Trait %d (%s)", t + 1, name.c_str());
    if (!CheckRowEnd(row, "values", d.m_sampleSize, kOfTheIndividuals)) return false;
  }
  if (!CheckNoRowBeyond("trait block", d.m_traitCount, kOfTheTraits)) return false;
  if (large) m_traitFile << "\n-end traits\n" << std::flush;
  return true;
}

bool McdReader::ReadIndividualMajorTraits(const std::vector<std::string>& opening) {
  CSourceData& d = m_data;
  if (opening.size() < kFirstName + static_cast<size_t>(d.m_traitCount)) {
    return Fail("Lack of trait labels in token '-start individuals traits'");
  }
  if (!CheckNamesWithin(opening, d.m_traitCount, "trait block", kOfTheTraits)) return false;
  const bool large = d.m_largeTraitSet != 0;
  if (large) m_traitFile << "-start individual traits\n" << std::flush;
  for (int t = 0; t < d.m_traitCount; ++t) {
    const std::string& name = opening[kFirstName + t];
    StoreTraitName(t, name);
    if (large) m_traitFile << name << ' ';
  }
  for (int i = 0; i < d.m_sampleSize; ++i) {
    m_cursor.NextLine();
    if (!CheckRowBegins("trait block", i, d.m_sampleSize, kOfTheIndividuals)) return false;
    m_cursor.NextLineToken();  // the individual's label
    if (large) m_traitFile << FormatText("\n%d ", i);
    for (int t = 0; t < d.m_traitCount; ++t) {
      const std::string token = m_cursor.NextToken();
      double value = 0.0;
      if (const char* problem = ReadTraitValue(token, value)) {
        return Fail(TraitValueMessage(token, t, i, true, problem) + InLine());
      }
      StoreTraitValue(t, i, value);
    }
    if (!CheckRowEnd(IndividualRow(i), "trait values", d.m_traitCount, kOfTheTraits)) return false;
  }
  if (!CheckNoRowBeyond("trait block", d.m_sampleSize, kOfTheIndividuals)) return false;
  if (large) m_traitFile << "\n-end individual traits\n" << std::flush;
  return true;
}

void McdReader::ComputeTraitStdDevs() {
  CSourceData& d = m_data;
  const int records = d.TraitsInMemory();
  for (int t = 0; t < records; ++t) d.m_traits[t].m_stdDev = GetTraitStdDev(d, t);
}

bool McdReader::ReadOtherTraitValue(std::string& value) {
  value = m_cursor.NextToken();
  return !value.empty() && !(m_cursor.CrossedLine() && m_cursor.Line() == "-stop otraits");
}

bool McdReader::ReadOtherTraitBlock() {
  CSourceData& d = m_data;
  const int count = d.m_otherTraitCount;
  const int from = m_cursor.Position();
  const int start = Find("-start", from);
  const std::vector<std::string> opening = start >= 0 ? KeywordLine(start) : std::vector<std::string>();
  const std::string line = start >= 0 ? m_cursor.Line() : std::string();
  const bool traitMajor = line.starts_with("-start otraits");
  const bool individualMajor = line.starts_with("-start individuals otraits");
  if (count <= 0) {
    // A block of other traits that the count leaves out would be lost.
    if (traitMajor && !CheckNoRowBeyond("other-trait block", 0, kOfTheOtherTraits)) return false;
    if (individualMajor && !CheckNamesWithin(opening, 0, "other-trait block", kOfTheOtherTraits)) {
      return false;
    }
    m_cursor.Seek(from);
    return true;
  }
  if (!traitMajor && !individualMajor) {
    return Fail("Could not find token '-start otraits' or '-start individuals otraits'");
  }
  if (!(traitMajor ? ReadTraitMajorOtherTraits() : ReadIndividualMajorOtherTraits(opening))) {
    return false;
  }
  for (int o = 0; o < count; ++o) d.CodeOtherTrait(o);
  return true;
}

bool McdReader::ReadTraitMajorOtherTraits() {
  CSourceData& d = m_data;
  const int count = d.m_otherTraitCount;
  std::string value;
  for (int o = 0; o < count; ++o) {
    if (!m_cursor.NextLine() || m_cursor.Line() == "-stop otraits") {
      return Fail("No enough other trait data");
    }
    COtherTraitInfo& other = d.m_otherTraits[o];
    other.m_name = m_cursor.NextLineToken();
    for (int i = 0; i < d.m_sampleSize; ++i) {
      if (!ReadOtherTraitValue(value)) return Fail("No enough other trait data");
      other.m_valueStrings[i] = value;
    }
    const std::string row = FormatText("Other trait %d (%s)", o + 1, other.m_name.c_str());
    if (!CheckRowEnd(row, "values", d.m_sampleSize, kOfTheIndividuals)) return false;
  }
  return CheckNoRowBeyond("other-trait block", count, kOfTheOtherTraits);
}

bool McdReader::ReadIndividualMajorOtherTraits(const std::vector<std::string>& opening) {
  CSourceData& d = m_data;
  const int count = d.m_otherTraitCount;
  if (opening.size() < kFirstName + static_cast<size_t>(count)) {
    return Fail("Lack of other trait labels in token '-start individuals otraits'");
  }
  if (!CheckNamesWithin(opening, count, "other-trait block", kOfTheOtherTraits)) return false;
  for (int o = 0; o < count; ++o) d.m_otherTraits[o].m_name = opening[kFirstName + o];
  std::string value;
  for (int i = 0; i < d.m_sampleSize; ++i) {
    if (!m_cursor.NextLine() || m_cursor.Line() == "-stop otraits") {
      return Fail("No enough other trait data");
    }
    for (int o = 0; o < count; ++o) {
      if (!ReadOtherTraitValue(value)) return Fail("No enough other trait data");
      d.m_otherTraits[o].m_valueStrings[i] = value;
    }
    if (!CheckRowEnd(IndividualRow(i), "other-trait values", count, kOfTheOtherTraits)) {
      return false;
    }
  }
  // A row that begins with '-' (a value "-1") cannot be told from the
  // block's closing line: such a row behind the last passes unseen.
  return CheckNoRowBeyond("other-trait block", d.m_sampleSize, kOfTheIndividuals);
}

void McdReader::WarnOfScoresOutsideTheCross() {
  if (const std::string scores = ScoresOutsideTheCrossWarning(m_data); !scores.empty())
    Warn(scores + "\r\n");
}
