#include <gtest/gtest.h>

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
