#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "dataset/mcd_text.h"
#include "dataset/source_data.h"

namespace {

TEST(StripMcdComments, RebuildsLinesAndRemovesCommentsAndSkippedRegions) {
  const std::string text =
      "  a\t b,5  \r\n\n"
      "c /* block\nstill comment */ d // line comment\n"
      "-skip\nhidden\n-unskip here\n-quit\n"
      "e`f`\n"
      "-quit\nnot read\n";
  // The line after "-unskip" is kept even when it reads "-quit".
  EXPECT_EQ(StripMcdComments(text), "a b.5  \nc  d \n-quit  \nef  \n");
  EXPECT_EQ(StripMcdComments("x\n/* never closed\ny\n"), "x  \n");
  EXPECT_EQ(StripMcdComments("x\n-skip\ny\nz\n"), "x  \n");
}

TEST(StripMcdComments, LargeTextsAreCleanedInPlace) {
  const std::string text = "a,\tb // gone\r\nc /*x*/d -skip y\nz -unskip w\n/* open\ne`\n";
  // A line comment runs to the line feed, so its carriage return goes too.
  EXPECT_EQ(StripMcdCommentsLarge(text), "a. b \nc d  w\n/* open\ne\n");
}

TEST(StripMcdComments, TheLargePassRemovesEachKindWhereverItStands) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"x // end", "x "},  // a comment that ends the text
      {"p//\n//q\n", "p\n\n"},
      {"/*a*/b/*c*/", "b"},
      {"a/*b*/*/c", "a*/c"},
      {"a */ b /* c", "a */ b /* c"},
      // Line comments go first, also where they stand in a block comment.
      {"a /* b // c */ d\ne */ f", "a  f"},
      {"a // x /* y\nb */ c", "a \nb */ c"},
      {"-skip a -unskip -skip b -unskip c", "  c"},
      {"a -skip b", "a -skip b"},
      {"`a`b`", "ab"},
  };
  for (const auto& [text, stripped] : cases) {
    EXPECT_EQ(StripMcdCommentsLarge(text), stripped) << text;
  }
}

TEST(CheckSourceHeader, ReadsALongTextAsTheReaderReadsIt) {
  struct Case {
    std::string header;
    std::string message;
    std::array<int, 3> counts;  // sample size, chromosomes, maximum markers
  };
  const std::string rest = "-chromosomes 2\n-SampleSize 4\n";
  const std::string notFound =
      "Could not find token '-maximum', wrong source file format, operation failed. ";
  const std::vector<Case> cases = {
      // Tabs are blanks and commas points.
      {"-maximum\t3,5\n" + rest,
       "Maximum marker number '3.5' is not a whole number (line '-maximum 3.5'), Wrong source "
       "file format, operation failed. ",
       {0, 0, 0}},
      {"-maximum 5\n-chromosomes\t2\t\t\n-SampleSize 4,0\n",
       "Sample size '4.0' is not a whole number (line '-SampleSize 4.0'), Wrong source file "
       "format, operation failed. ",
       {0, 2, 30}},
      // Comments, skipped regions and backquotes are no part of it.
      {"/* -maximum 5 */\n" + rest, notFound, {0, 0, 0}},
      {"-skip\n-maximum 5\n-unskip\n" + rest, notFound, {0, 0, 0}},
      {"-max`imum 40\n" + rest, "", {4, 2, 40}},
      {"-maximum 40\n-chromosomes 2\n-SampleSize 4 // -Samplesize 9\n", "", {4, 2, 40}},
  };
  for (const Case& c : cases) {
    std::array<int, 3> counts{};
    const std::string text = std::string(kLargeMcdText, '\n') + c.header;
    EXPECT_EQ(CheckSourceHeader(text, counts[0], counts[1], counts[2]), c.message) << c.header;
    EXPECT_EQ(counts, c.counts) << c.header;
  }
}

TEST(StripMcdComments, TheLargePassStartsAboveThreeHundredThousandCharacters) {
  // Only the line-rebuilding pass knows "-quit"; the reader chooses by length.
  const auto read = [](size_t length) {
    std::string text = "#FileID x\n-quit\n#bychromosome\n";
    text += std::string(length - text.size() - 1, ' ') + "\n";
    int n = 0, c = 0, m = 0;
    CSourceData data(n, c, m);
    std::ostringstream traits;
    data.ReadMcd(traits, text, LoadProgress::kHidden);
    return data.m_errorText;
  };
  EXPECT_EQ(read(kLargeMcdText), "#bychromosome directive not found");
  EXPECT_EQ(read(kLargeMcdText + 1), "No chromosome number found");
}

TEST(FindToken, FindsKeywordsOnlyAtLineStarts) {
  const std::string text = "-type first line\nx -type\n \t-type position\n-Units cM\n  -unit r\n";
  // The occurrence on the first line has no line feed before it; the one
  // behind "x" is inside a line.
  EXPECT_EQ(CSourceData::FindToken(text, "-type", 0, 0), static_cast<int>(text.find(" \t-type")) + 1);
  EXPECT_EQ(CSourceData::FindToken(text, "-typo", 0, 0), -1);
  EXPECT_EQ(CSourceData::FindToken(text, "-type", -5, 0), CSourceData::FindToken(text, "-type", 0, 0));
  const int units = CSourceData::FindToken(text, "-Unit", 0, 1);
  EXPECT_EQ(units, static_cast<int>(text.find("-Units")));
  EXPECT_EQ(CSourceData::FindToken(text, "-Unit", units + 1, 1), static_cast<int>(text.find("-unit")));
  EXPECT_EQ(CSourceData::FindToken(text, "-Units", 0, 0), static_cast<int>(text.find("-Units")) - 1);
}

TEST(FindToken, AllowsAtMost99BlanksBeforeAKeywordAnd98BeforeAFoldedOne) {
  const auto indented = [](int blanks, const char* keyword) {
    return "x\n" + std::string(static_cast<size_t>(blanks), blanks % 2 ? '\t' : ' ') + keyword;
  };
  EXPECT_EQ(CSourceData::FindToken(indented(99, "-type"), "-type", 0, 0), 100);
  EXPECT_EQ(CSourceData::FindToken(indented(100, "-type"), "-type", 0, 0), -1);
  EXPECT_EQ(CSourceData::FindToken(indented(98, "-unit"), "-Unit", 0, 1), 100);
  EXPECT_EQ(CSourceData::FindToken(indented(99, "-unit"), "-Unit", 0, 1), -1);
}

}  // namespace
