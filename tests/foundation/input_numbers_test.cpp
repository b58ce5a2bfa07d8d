/*
 * Checks how text typed by a user or read from a file becomes numbers, and what is said when it
 * does not. Single tokens go through FiniteNumber, WholeNumber and the two tests for numbers
 * beyond range; a NumberBoxRule adds a range and a label on top, and NumberRangeListText handles
 * lists of whole numbers. The rest covers the wording of file problems, line numbers from text
 * offsets and the search for non-finite values in a report.
 */
#include "foundation/input_numbers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The four functions are checked on the same token because their answers differ: "2147483648" is a
// finite number but too big for an int, so it has no whole value and counts as beyond the whole
// range. "1e9" is finite yet not whole, since an exponent is not taken there. "1e400x" is no
// number at all, so it is not beyond range either.
TEST(InputNumbersTest, OnlyWholeFiniteTokensAreNumbers) {
  const struct {
    const char* token;
    std::optional<double> number;
    std::optional<int> whole;
    bool beyond = false;
    bool wholeBeyond = false;
  } cases[] = {
      {"12", 12.0, 12},
      {"-3.5", -3.5, std::nullopt},
      {"+2", 2.0, 2},
      {"1e9", 1e9, std::nullopt},
      {"-0", -0.0, 0},
      {"2147483647", 2147483647.0, 2147483647},
      {"2147483648", 2147483648.0, std::nullopt, false, true},
      {"-2147483649", -2147483649.0, std::nullopt, false, true},
      {"+99999999999", 99999999999.0, std::nullopt, false, true},
      {"1e400", std::nullopt, std::nullopt, true},
      {"+1e400", std::nullopt, std::nullopt, true},
      {"-1e400", std::nullopt, std::nullopt, true},
      {"1e-400", std::nullopt, std::nullopt, true},
      {"1e400x", std::nullopt, std::nullopt},
      {"nan", std::nullopt, std::nullopt},
      {"inf", std::nullopt, std::nullopt},
      {"-inf", std::nullopt, std::nullopt},
      {"3x", std::nullopt, std::nullopt},
      {"1-2", std::nullopt, std::nullopt},
      {"3e5e", std::nullopt, std::nullopt},
      {"20.0.5", std::nullopt, std::nullopt},
      {".", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"+", std::nullopt, std::nullopt},
      {"+-1", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    // -0.0 and 0.0 compare equal, so the "-0" row does not check the sign of the zero.
    EXPECT_EQ(FiniteNumber(c.token), c.number) << c.token;
    EXPECT_EQ(WholeNumber(c.token), c.whole) << c.token;
    EXPECT_EQ(IsNumberBeyondRange(c.token), c.beyond) << c.token;
    EXPECT_EQ(IsWholeNumberBeyondRange(c.token), c.wholeBeyond) << c.token;
  }
}

TEST(InputNumbersTest, ANumberBoxTakesOnlyANumberWithinItsRangeAndSaysWhyNot) {
  // The rule's values are the label, the lower and upper limits, whether only whole numbers are
  // taken, and whether the limits themselves are excluded. Thus 8 passes for walk, but 1 is
  // refused for share.
  const NumberBoxRule walk{"Walk speed (cM)", 0.5, 8.0};
  const NumberBoxRule count{"Permutation Times", 1, 1000000, true};
  const NumberBoxRule open{"Threshold (LR)"};
  const NumberBoxRule window{"Window size (cM)", 0.0};
  const NumberBoxRule share{"Heritability", 0.0, 1.0, false, true};
  // With kNoLimit as the upper limit the message names just the lower one: "a number above 0".
  const NumberBoxRule shape{"Parameter", 0.0, kNoLimit, false, true};
  const struct {
    const NumberBoxRule* rule;
    const char* text;
    std::optional<double> value;
    const char* why;
  } cases[] = {
      {&walk, " 2.5 ", 2.5, ""},
      {&walk, "0.5", 0.5, ""},
      {&walk, "8", 8.0, ""},
      {&walk, "a", std::nullopt, "Walk speed (cM): \"a\" is not a number from 0.5 to 8."},
      {&walk, "0", std::nullopt, "Walk speed (cM): \"0\" is not a number from 0.5 to 8."},
      {&walk, "8.01", std::nullopt, "Walk speed (cM): \"8.01\" is not a number from 0.5 to 8."},
      {&walk, "2cM", std::nullopt, "Walk speed (cM): \"2cM\" is not a number from 0.5 to 8."},
      {&walk, "", std::nullopt, "Walk speed (cM): \"\" is not a number from 0.5 to 8."},
      {&count, "500", 500.0, ""},
      {&count, "2.5", std::nullopt,
       "Permutation Times: \"2.5\" is not a whole number from 1 to 1000000."},
      {&count, "0", std::nullopt,
       "Permutation Times: \"0\" is not a whole number from 1 to 1000000."},
      {&open, "-3e2", -300.0, ""},
      {&open, "nan", std::nullopt, "Threshold (LR): \"nan\" is not a number."},
      {&window, "-1", std::nullopt, "Window size (cM): \"-1\" is not a number of at least 0."},
      {&share, "0.5", 0.5, ""},
      {&share, "1", std::nullopt, "Heritability: \"1\" is not a number above 0 and below 1."},
      {&share, "0", std::nullopt, "Heritability: \"0\" is not a number above 0 and below 1."},
      {&shape, "1e-9", 1e-9, ""},
      {&shape, "0", std::nullopt, "Parameter: \"0\" is not a number above 0."},
  };
  for (const auto& c : cases) {
    // Starts empty for each row, so an accepted text is also shown to leave no message behind.
    std::string why;
    EXPECT_EQ(NumberBoxValue(c.text, *c.rule, why), c.value) << c.text;
    EXPECT_EQ(why, c.why) << c.text;
  }
}

// A list whose numbers the reader checks against its items itself: only
// words that are not whole numbers are refused ("1.5" chose item 1).
TEST(InputNumbersTest, ANumberRangeListTextHoldsWholeNumbersAndRangesOnly) {
  // The refused word alone is quoted, not the whole list: "2, 3x" reports "3x". Empty entries and
  // a reversed range such as "5-3" pass, while "-3" is refused because nothing stands before its
  // hyphen.
  const struct {
    const char* text;
    const char* refused;  // "" when taken
  } cases[] = {
      {"8, 2, 1, 10-12", ""}, {"", ""}, {"1,,3", ""}, {"99", ""}, {"5-3", ""}, {" 7 - 9 ", ""},
      {"1.5", "1.5"},         {"2, 3x", "3x"},         {"-3", "-3"},   {"1-2.5", "1-2.5"},
      {"99999999999", "99999999999"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(NumberRangeListText(c.text, "Traits", why), *c.refused == '\0') << c.text;
    if (*c.refused != '\0') {
      EXPECT_EQ(why, "Traits: \"" + std::string(c.refused) +
                         "\" is not a whole number, nor two joined by a hyphen (\"10-12\").");
    }
  }
}

TEST(InputNumbersTest, ProblemsNameTheFileAndTheLine) {
  EXPECT_EQ(InputProblem("a.qtl", 7, "the position \"nan\" is not a number"),
            "a.qtl, line 7: the position \"nan\" is not a number");
  const std::string text = "one\ntwo\n\nfour";
  EXPECT_EQ(LineNumberAt(text, 0), 1);
  EXPECT_EQ(LineNumberAt(text, 3), 1);
  EXPECT_EQ(LineNumberAt(text, 4), 2);
  EXPECT_EQ(LineNumberAt(text, 9), 4);
  EXPECT_EQ(LineNumberAt(text, 100), 4);
}

// The result is a line number from 1, with 0 for none found. Only a separate word counts, with or
// without a sign or brackets: "banana" and "infinite" merely contain the letters, and the text
// "1e400" is not searched for overflow.
TEST(InputNumbersTest, NonFiniteValuesOfAReportAreFoundByTheirLine) {
  EXPECT_EQ(FirstNonFiniteLine("LOD = 2.5\ninformation 3\nnan\n"), 3);
  EXPECT_EQ(FirstNonFiniteLine("a,-inf,b"), 1);
  EXPECT_EQ(FirstNonFiniteLine("x\n(-NaN)"), 2);
  EXPECT_EQ(FirstNonFiniteLine("banana infinite 1e400 Inf."), 0);
  EXPECT_EQ(FirstNonFiniteLine(""), 0);
}

}  // namespace
