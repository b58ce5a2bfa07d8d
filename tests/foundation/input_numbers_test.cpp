#include "foundation/input_numbers.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(InputNumbersTest, OnlyWholeFiniteTokensAreNumbers) {
  const struct {
    const char* token;
    std::optional<double> number;
    std::optional<int> whole;
  } cases[] = {
      {"12", 12.0, 12},
      {"-3.5", -3.5, std::nullopt},
      {"+2", 2.0, 2},
      {"1e9", 1e9, std::nullopt},
      {"2147483647", 2147483647.0, 2147483647},
      {"2147483648", 2147483648.0, std::nullopt},
      {"-2147483649", -2147483649.0, std::nullopt},
      {"1e400", std::nullopt, std::nullopt},
      {"nan", std::nullopt, std::nullopt},
      {"inf", std::nullopt, std::nullopt},
      {"-inf", std::nullopt, std::nullopt},
      {"3x", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"+", std::nullopt, std::nullopt},
      {"+-1", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FiniteNumber(c.token), c.number) << c.token;
    EXPECT_EQ(WholeNumber(c.token), c.whole) << c.token;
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

TEST(InputNumbersTest, NonFiniteValuesOfAReportAreFoundByTheirLine) {
  EXPECT_EQ(FirstNonFiniteLine("LOD = 2.5\ninformation 3\nnan\n"), 3);
  EXPECT_EQ(FirstNonFiniteLine("a,-inf,b"), 1);
  EXPECT_EQ(FirstNonFiniteLine("x\n(-NaN)"), 2);
  EXPECT_EQ(FirstNonFiniteLine("banana infinite 1e400 Inf."), 0);
  EXPECT_EQ(FirstNonFiniteLine(""), 0);
}

}  // namespace
