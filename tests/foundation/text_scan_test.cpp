/*
 * Checks how text is cut into tokens, words and lines, and how keywords are found in strings and
 * streams. The scanners that keep a position take it by reference, so a run of calls walks through
 * one text and each expectation depends on the calls before it. Much of what is pinned here is
 * exact positions and odd results for trailing whitespace, which a rewrite could easily change
 * unnoticed.
 */
#include "foundation/text_scan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// Every token with the position after its call, from position -1 until the
// empty result; `end` receives the final position.
std::vector<std::pair<std::string, int>> AllTokens(const std::string& text, int& end) {
  std::vector<std::pair<std::string, int>> tokens;
  // A scan starts at -1, not 0. The empty token ends the loop, so the position it leaves behind is
  // stored in `end` and not in the list.
  int position = -1;
  for (std::string token = GetNextToken(position, text); !token.empty();
       token = GetNextToken(position, text)) {
    tokens.emplace_back(token, position);
  }
  end = position;
  return tokens;
}

TEST(GetNextTokenTest, ReturnsTokensInOrderWithTheSpecifiedPositions) {
  int end = 0;
  EXPECT_THAT(AllTokens("a b c", end), ElementsAre(Pair("a", 0), Pair("b", 2), Pair("c", 4)));
  EXPECT_EQ(end, 5);
  // The leading blanks are skipped, yet the first token reports position 0 although its letter
  // stands at index 2.
  EXPECT_THAT(AllTokens("  a", end), ElementsAre(Pair("a", 0)));
  EXPECT_EQ(end, 3);
  EXPECT_THAT(AllTokens("one\ttwo\v\fthree", end),
              ElementsAre(Pair("one", 0), Pair("two", 4), Pair("three", 9)));
  // Bytes above 127 are part of tokens.
  EXPECT_THAT(AllTokens("\xa0x y", end), ElementsAre(Pair("\xa0x", 0), Pair("y", 3)));
}

TEST(GetNextTokenTest, TwoTrailingWhitespaceCharactersYieldTheLastOneAsAToken) {
  int end = 0;
  // The "\r" at index 3 ends "b", and the "\n" at index 4 then comes back as a token. With one
  // trailing whitespace character there is nothing left to return.
  EXPECT_THAT(AllTokens("a b\r\n", end), ElementsAre(Pair("a", 0), Pair("b", 2), Pair("\n", 4)));
  EXPECT_EQ(end, 5);
  EXPECT_THAT(AllTokens("a  ", end), ElementsAre(Pair("a", 0), Pair(" ", 2)));
  // A single trailing whitespace character gives nothing more.
  EXPECT_THAT(AllTokens("a b\n", end), ElementsAre(Pair("a", 0), Pair("b", 2)));
  EXPECT_EQ(end, 4);
}

TEST(GetNextTokenTest, EmptyAndWhitespaceTextsAndPositionsPastTheEnd) {
  int position = -1;
  // The three empty results leave different positions: an empty text keeps -1, a text of
  // whitespace moves it to 0, and a position past the end stays as it was.
  EXPECT_EQ(GetNextToken(position, ""), "");
  EXPECT_EQ(position, -1);
  EXPECT_EQ(GetNextToken(position, " \t\r\n "), "");
  EXPECT_EQ(position, 0);
  position = 9;
  EXPECT_EQ(GetNextToken(position, "abcde"), "");
  EXPECT_EQ(position, 9);
}

TEST(GetNextLineTest, SkipsBlankLinesKeepsTabsAndTrimsTheLineEnd) {
  const std::string text = "  \r\n\tx y  \r\nz";
  int position = 0;
  EXPECT_EQ(GetNextLine(position, text), "\tx y");
  EXPECT_EQ(position, 12);
  EXPECT_EQ(GetNextLine(position, text), "z");
  EXPECT_EQ(position, 13);
  EXPECT_EQ(GetNextLine(position, text), "");
  EXPECT_EQ(position, 13);

  position = 0;
  EXPECT_EQ(GetNextLine(position, " \r\n \n"), "");
  // Nothing but blank lines: the position ends at the length of the text, 5, as it does after the
  // last line of a text.
  EXPECT_EQ(position, 5);
}

TEST(SplitWordsTest, WordsAreViewsIntoTheTextBetweenWhitespace) {
  // The text needs a name that outlives the words, since views into a temporary string would
  // dangle.
  const std::string text = " a\tbc\r\n\n d\v\f";
  const std::vector<std::string_view> words = SplitWords(text);
  EXPECT_THAT(words, ElementsAre("a", "bc", "d"));
  EXPECT_EQ(words[2].data() - text.data(), 9);  // a view, not a copy
  EXPECT_TRUE(SplitWords(" \r\n").empty());
}

TEST(SplitLinesTest, CutsAtLineFeedsWithoutAnEmptyLastLine) {
  // Only "\n" cuts, so the "\r" of a Windows line end stays on its line, and a blank line in the
  // middle is kept.
  EXPECT_THAT(SplitLines("a\r\n\nb"), ElementsAre("a\r", "", "b"));
  EXPECT_THAT(SplitLines("a\n"), ElementsAre("a"));
  EXPECT_TRUE(SplitLines("").empty());
}

TEST(BlankAndTrimTest, GoByTheTokenWhitespace) {
  EXPECT_TRUE(IsBlankLine(" \t\r\v\f"));
  EXPECT_TRUE(IsBlankLine(""));
  EXPECT_FALSE(IsBlankLine(" x "));
  EXPECT_EQ(TrimWhitespace("\t a b\r\n"), "a b");
  EXPECT_EQ(TrimWhitespace(" \n "), "");
}

TEST(FindTextTest, FindsAsStringViewFindDoes) {
  const std::string text = "a-b -skip c-skip";
  // The starts 5 and 12 lie one past the "-" of each "-skip", so a match already begun must not
  // count. The empty needle is found at the very end, 16, but not at 17.
  for (const auto& [needle, from] : std::vector<std::pair<std::string, std::size_t>>{
           {"-skip", 0}, {"-skip", 5}, {"-skip", 12}, {"-skip", 13}, {"p", 15}, {"", 0},
           {"", text.size()}, {"", text.size() + 1}, {"a", text.size() + 1}, {"b -s", 0}}) {
    EXPECT_EQ(FindText(text, needle, from), std::string_view(text).find(needle, from))
        << needle << " from " << from;
  }
}

TEST(IsAtLineStartTest, AllowsOnlyAFewBlanksAndTabsAfterTheLineFeed) {
  const std::string text = "key\n \tkey x key\n" + std::string(3, ' ') + "key";
  EXPECT_FALSE(IsAtLineStart(text, 0, 5));  // the first line has no line feed before it
  // Position 6 has a blank and a tab between it and the line feed, so a limit of 2 passes and a
  // limit of 1 fails.
  EXPECT_TRUE(IsAtLineStart(text, 6, 2));
  EXPECT_FALSE(IsAtLineStart(text, 6, 1));
  EXPECT_FALSE(IsAtLineStart(text, 12, 5));  // behind "x"
  EXPECT_TRUE(IsAtLineStart(text, 4, 0));
  EXPECT_TRUE(IsAtLineStart(text, text.size() - 3, 3));
  EXPECT_FALSE(IsAtLineStart(text, text.size() - 3, 2));
}

TEST(SplitTokensTest, CountsAndStoresTheTokensOfEveryLine) {
  std::vector<std::string> tokens;
  EXPECT_EQ(SplitTokens("a b\n\n c\n", &tokens), 3);
  EXPECT_THAT(tokens, ElementsAre("a", "b", "c"));
  EXPECT_EQ(SplitTokens("", &tokens), 0);
  // The vector still held three tokens from the call before, so this shows that it is cleared even
  // when nothing is found.
  EXPECT_TRUE(tokens.empty());
  // Lines keep their tabs, so a line ending in two tabs adds the last one.
  EXPECT_EQ(SplitTokens("a\t\t\nb", &tokens), 3);
  EXPECT_THAT(tokens, ElementsAre("a", "\t", "b"));
}

TEST(CountTokensTest, TurnsTheSeparatorIntoBlanks) {
  // The doubled comma becomes two blanks in a row, which add no empty token. Blanks already in the
  // text go on separating, as "1;2 3" shows.
  EXPECT_EQ(CountTokens("1,2,,3", ','), 3);
  EXPECT_EQ(CountTokens("1 2\r\n3 4\r\n", ' '), 4);
  EXPECT_EQ(CountTokens("1;2 3", ';'), 3);
}

TEST(SkipToKeywordTest, LeavesTheStreamBehindTheKeyword) {
  std::istringstream stream("x -start y");
  EXPECT_EQ(SkipToKeyword(stream, "-start"), 1);
  std::string next;
  stream >> next;
  EXPECT_EQ(next, "y");

  std::istringstream last("a b\n-end");
  // The keyword may be the last word, with no whitespace behind it.
  EXPECT_EQ(SkipToKeyword(last, "-end"), 1);
  std::istringstream partial("-starting -start2");
  // Only a whole word counts: "-starting" and "-start2" merely begin with the keyword.
  EXPECT_EQ(SkipToKeyword(partial, "-start"), 0);
}

}  // namespace
