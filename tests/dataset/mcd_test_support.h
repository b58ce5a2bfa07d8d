#pragma once
// Loading ".mcd" texts the way the document's open operation does: header
// check, a data set made with the header's counts, then the reader with a
// trait file in memory.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "dataset/mcd_text.h"
#include "dataset/source_data.h"
#include "foundation/missing_value.h"
#include "foundation/path_parts.h"
#include "foundation/whole_file.h"

struct LoadedMcd {
  std::string headerMessage;  // non-empty when the header check refused the text
  int result = 0;
  std::unique_ptr<CSourceData> data;
  std::string traitFile;

  // Why the text did not read: the header check's message or the reader's
  // error text.
  std::string Failure() const {
    return !headerMessage.empty() ? headerMessage : data ? data->m_errorText : std::string();
  }
};

// The path names the file as an opener does: its name, and its folder where
// the files it names lie.
inline LoadedMcd LoadMcdText(const std::string& text, const std::string& path = "test.mcd",
                             RecordArrays arrays = RecordArrays::kEveryRecord) {
  LoadedMcd loaded;
  int sampleSize = 0;
  int chromosomes = 0;
  int maxMarkers = 0;
  loaded.headerMessage = CheckSourceHeader(text, sampleSize, chromosomes, maxMarkers);
  if (!loaded.headerMessage.empty()) return loaded;
  loaded.data = std::make_unique<CSourceData>(sampleSize, chromosomes, maxMarkers, arrays);
  loaded.data->m_fileName = GetPathPart(path, 1);
  loaded.data->m_folder = GetPathPart(path, 0);
  std::ostringstream traitFile;
  loaded.result = loaded.data->ReadMcd(traitFile, text, LoadProgress::kHidden);
  loaded.traitFile = traitFile.str();
  return loaded;
}

inline std::string McdFixture(const std::string& name) {
  return ReadWholeFile(std::string(VELTRIX_TEST_DATA) + "/dataset/" + name);
}

// The text with the first occurrence of `from` replaced by `to`.
inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Half-sib data of one chromosome (markers at 0 and 2 cM) with sire gametes,
// a missing trait value and the probability file "probs.txt".
inline constexpr const char* kHalfSibText =
    "#FileID hs\n#bychromosome\n-type position\n-chromosomes 1\n-maximum 2\n-named yes\n"
    "-start\n-Chromosome c1\nh1 0\nh2 2\n-stop\n#bycross\n-SampleSize 6\n-Cross HS-SF\n"
    "-traits 1\n-TranslationTable\nAA 2 AA\nAa 1 AB\naa 0 BB\nA- 12 A-\na- 10 B-\n-- -1 --\n"
    "o- O1\noo O2\nAo O3\nao O4\n-start sire gametes\nsire1 1 2\nsire2 2 1\n"
    "-stop sire gametes\n-start individuals markers\n"
    "I1 AA O1\nI2 AB AB\nI3 O3 BB\nI4 BB O2\nI5 O4 AA\nI6 -- AB\n-stop individuals markers\n"
    "-start traits\nt 1 2 4 3 5 .\n-stop traits\n-ProbFile probs.txt\n-quit\n";

// A half-sib data set whose probability grid does not fit it opens without
// the grid: the reader's warning names the file, the line and what is wrong
// there (`fault`, as "p.txt, line 4: the probability ...").
inline void ExpectReadWithoutItsGrid(const LoadedMcd& loaded, const std::string& fault) {
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  const CSourceData& d = *loaded.data;
  EXPECT_TRUE(d.m_gridProbabilities.empty() && d.m_gridCodes.empty() && d.m_gridPositions.empty());
  EXPECT_EQ(d.m_warnings, fault + ": the data set is read without its probability grid\r\n");
  EXPECT_EQ(d.m_probGridAbsence, ProbGridAbsence::kGridNotRead);
}

// A population file on the backcross fixture's map: its "#FileID", the map,
// a backcross of `individuals` and `traits` with the fixture's translation
// table, then its `blocks` (genotypes and traits).
inline std::string BackcrossPopulationFile(const std::string& fileId, int individuals, int traits,
                                           const std::string& blocks) {
  return "#FileID " + fileId +
         "\n#bychromosome\n-type position\n-chromosomes 2\n-maximum 3\n-named yes\n-start\n"
         "-Chromosome c1\nm1 0\nm2 12.5\nm3 30.1\n-Chromosome c2\nm4 0\nm5 20\nm6 45.3\n-stop\n"
         "#bycross\n-SampleSize " +
         std::to_string(individuals) + "\n-Cross B1\n-traits " + std::to_string(traits) +
         "\n-TranslationTable\nAA 2 2\nAa 1 1\naa 0 0\nA- 12 12\na- 10 10\n-- -1 -\n" + blocks;
}

// A second population of the backcross fixture's six markers: two
// individuals and one trait.
inline const std::string kBackcrossPopulation2 = BackcrossPopulationFile(
    "P2", 2, 1,
    "-start markers\nm1 1 2\nm2 2 2\nm3 1 1\nm4 2 1\nm5 1 1\nm6 2 2\n-stop markers\n"
    "-start traits\nw 1 2\n-stop traits\n");

// The backcross fixture naming `file` as its second population's file.
inline std::string BackcrossWithPopulation2(const std::string& file) {
  return Replaced(McdFixture("backcross.mcd"), "-quit", "-population 2 " + file + "\n-quit");
}

// Tokens of a trait value or a position, in a file whose missing-trait
// symbol is "NA": a token that is wholly a number is its value, "." and "NA"
// are missing (a position has no missing symbol: they are refused there),
// and anything else is refused.
struct NumberTokenCase {
  const char* token;
  std::optional<double> value;  // nothing: missing
  bool refused;
};
inline constexpr NumberTokenCase kNumberTokenCases[] = {
    {"-", std::nullopt, true},      {"1-2", std::nullopt, true}, {"3e5e", std::nullopt, true},
    {"20.0.5", std::nullopt, true}, {".", std::nullopt, false},  {"NA", std::nullopt, false},
    {"1e-9", 1e-9, false},          {"-0", 0.0, false},          {"+2.5", 2.5, false},
};

// A trait value read from such a token: its number, or missing.
inline void ExpectTraitValue(double read, std::optional<double> expected) {
  if (expected) {
    EXPECT_EQ(read, *expected);
  } else {
    EXPECT_TRUE(IsMissingValue(read)) << read;
  }
}

// Comments and skipped regions that name a header keyword ("-maximum",
// "-chromosomes", "-SampleSize", "-Samplesize"), ahead of, between and behind
// the header lines, and a backquote behind each count: none of them is part
// of a data set. A case puts `ahead` in front of the line that begins with
// `keyword` and `behind` at the end of that line.
struct HeaderCommentCase {
  const char* keyword;
  const char* ahead;
  const char* behind;
};
inline constexpr HeaderCommentCase kHeaderCommentCases[] = {
    {"-chromosomes", "// -maximum is the largest number of markers on a chromosome\n", ""},
    {"-chromosomes", "/* -maximum: see below */\n", ""},
    {"-chromosomes", "/* -SampleSize and\n   -chromosomes are counts */ ", ""},
    {"-maximum", "// -SampleSize is the number of individuals\n", ""},
    {"-maximum", "-skip\n-maximum is skipped\n-unskip\n", ""},
    {"-maximum", "", " // -chromosomes 0, -SampleSize 0"},
    {"-SampleSize", "", " /* -maximum: see above */"},
    {"-SampleSize", "", "\n// -Samplesize is the other spelling"},
    {"-chromosomes", "", "`"},
    {"-maximum", "", "`"},
    {"-SampleSize", "", "`"},
};

// The text with the case's comment; as it was when no line begins with the
// keyword (the map file of the INP import has no "-SampleSize").
inline std::string WithHeaderComment(std::string text, const HeaderCommentCase& c) {
  const size_t line = text.find(std::string("\n") + c.keyword);
  if (line == std::string::npos) return text;
  const size_t end = text.find('\n', line + 1);
  text.insert(end == std::string::npos ? text.size() : end, c.behind);
  text.insert(line + 1, c.ahead);
  return text;
}

// The bytes that saving the data set writes.
inline std::string SavedMcd(const CSourceData& data, const std::string& path) {
  data.WriteMcd(path, McdPart::kWhole, TraitValues::kRaw);
  return ReadWholeFile(path);
}
