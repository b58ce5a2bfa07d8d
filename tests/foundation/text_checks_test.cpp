/*
 * Pins down the edge cases of four small text checks: range lists turned into flags, a substring
 * search with positions, a test for number characters and a lookup in a symbol table. The
 * functions report through int results, and the first two also write into memory the caller
 * passes. The tests therefore fill that memory with marker values such as 7 and -9, to tell a
 * written result from an untouched one.
 */
#include "foundation/text_checks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

namespace {

using ::testing::ElementsAreArray;

TEST(ParseRangeListTest, SetsNumbersAndRangesWithinOneToN) {
  struct Case {
    const char* list;
    std::vector<int> flags;
  };
  const Case cases[] = {
      {" 2, 4-6 ,9", {0, 1, 0, 1, 1, 1, 0, 0}},
      {"5-3", {0, 0, 0, 0, 0, 0, 0, 0}},
      {"7-12", {0, 0, 0, 0, 0, 0, 1, 1}},
      {"-3", {1, 1, 1, 0, 0, 0, 0, 0}},
      {"1,,8,", {1, 0, 0, 0, 0, 0, 0, 1}},
      {"0, x, 99999999999, -2-1", {1, 1, 0, 0, 0, 0, 0, 0}},
      {"", {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // The 7s show that all eight flags get written: one left alone would stay 7 and fail, even
    // where 0 is expected.
    std::vector<int> flags(8, 7);
    ParseRangeList(c.list, 8, flags.data());
    EXPECT_THAT(flags, ElementsAreArray(c.flags)) << c.list;
  }
}

TEST(FindSubstringTest, ReportsTheFirstMatchAndItsEnd) {
  int start = -9;
  int end = -9;
  EXPECT_EQ(FindSubstring("-stop", "-stop", start, end), 1);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 5);
  EXPECT_EQ(FindSubstring("abcbc", "bc", start, end), 1);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, 3);
  EXPECT_EQ(FindSubstring("abc", "", start, end), 1);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(FindSubstring("abc", "C", start, end), -1);
  EXPECT_EQ(start, 2);  // the last position tried
  // Set again so that an unchanged -9 proves that a needle longer than the text writes neither
  // position.
  start = end = -9;
  EXPECT_EQ(FindSubstring("ab", "abc", start, end), -1);
  EXPECT_EQ(start, -9);
  EXPECT_EQ(end, -9);
}

TEST(IsNumberStringTest, AcceptsOnlyNumberCharacters) {
  for (const char* yes : {"", "1.5e-3", "1-2", "e", "+.E"})
    EXPECT_EQ(IsNumberString(yes), 1) << yes;
  for (const char* no : {"1,5", "NA", " 1", "1f"}) EXPECT_EQ(IsNumberString(no), 0) << no;
}

TEST(IsTranslationSymbolTest, LooksAtTheHalfSibSymbolsOnlyForHalfSibData) {
  const std::array<std::string, 10> table = {"2",  "1",  "0",  "12", "10",
                                             "-1", "AC", "BC", "AD", "BD"};
  EXPECT_EQ(IsTranslationSymbol("12", table, 0), 1);
  EXPECT_EQ(IsTranslationSymbol("AD", table, 0), 0);
  // "AD" is entry 8 of the table and matches only with the last argument 1, while "12", entry 3,
  // matches with 0.
  EXPECT_EQ(IsTranslationSymbol("AD", table, 1), 1);
  EXPECT_EQ(IsTranslationSymbol("ad", table, 1), 0);
  EXPECT_EQ(IsTranslationSymbol("", table, 1), 0);
}

}  // namespace
