#include "foundation/format_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

TEST(FormatFixedNumberTest, KeepsTheDigitsTheReaderNeeds) {
  constexpr KeptDigits kSix = KeptDigits::kFirstSix;
  constexpr KeptDigits kAll = KeptDigits::kAll;
  struct Case {
    double value;
    int width;
    int precision;
    KeptDigits kept;
    const char* text;
  };
  const Case cases[] = {
      // Values whose fixed decimals hold what is kept are written as ever.
      {110.5, 0, 6, kSix, "110.500000"},
      {3.2e7, 0, 6, kSix, "32000000.000000"},
      {-0.0001, 0, 6, kSix, "-0.000100"},
      {0.0, 0, 6, kSix, "0.000000"},
      {0.0001, 0, 4, kSix, "0.0001"},
      {12.5, 10, 2, kSix, "     12.50"},
      {3.1, 24, 12, kAll, "          3.100000000000"},
      {1.096e-9, 24, 12, kAll, "          0.000000001096"},
      {1234.56789012, 0, 6, kAll, "1234.567890"},
      // Others with their first six digits, or all of them.
      {1.096e-9, 0, 6, kSix, "1.096e-09"},
      {0.0001096, 0, 6, kSix, "0.0001096"},
      {0.12345678, 0, 4, kSix, "0.123457"},
      {0.9968, 10, 2, kSix, "    0.9968"},
      {-4e-7, 0, 6, kSix, "-4e-07"},
      {1.096e-9, 0, 6, kAll, "1.096e-09"},
      {1.1314021114911006, 0, 6, kAll, "1.1314021114911006"},
      {1.0965432101234e-20, 24, 12, kAll, "     1.0965432101234e-20"},
      // Too long for one engine word: the exact exponent form.
      {1e300, 0, 6, kSix, "1.0000000000000001e+300"},
      {2.5e260, 0, 6, kAll, "2.4999999999999998e+260"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatFixedNumber(c.value, c.width, c.precision, c.kept), c.text) << c.value;
  }
  EXPECT_EQ(FormatGeneralNumber(110.5, 12, 4, kAll), "       110.5");
  EXPECT_EQ(FormatGeneralNumber(110.57, 12, 4, kAll), "      110.57");
  EXPECT_EQ(FormatGeneralNumber(1.096e-9, 12, 4, kAll), "   1.096e-09");
}

// Over values of every size: what is read back agrees with the value to six
// significant digits (files the user keeps) or to ten (the program's own
// files); a value of at most the written decimals, as ordinary data are, is
// written exactly as "%f" writes it.
TEST(FormatFixedNumberTest, ReadsBackAsTheValue) {
  std::srand(76);
  for (int k = 0; k < 20000; ++k) {
    const double mantissa = 1.0 + 9.0 * std::rand() / RAND_MAX;
    const double value = (k % 2 == 0 ? 1.0 : -1.0) * mantissa * std::pow(10.0, k % 40 - 20);
    const double six =
        std::strtod(FormatFixedNumber(value, 0, 6, KeptDigits::kFirstSix).c_str(), nullptr);
    EXPECT_LE(std::fabs(six - value), 5e-6 * std::fabs(value)) << value;
    const double all =
        std::strtod(FormatFixedNumber(value, 8, 4, KeptDigits::kAll).c_str(), nullptr);
    EXPECT_LE(std::fabs(all - value), 5e-10 * std::fabs(value)) << value;

    const double decimals = std::round(value * 1e4) / 1e4;
    if (std::fabs(decimals) > 1e12) continue;
    const std::string fixed = FormatText("%.6f", decimals);
    EXPECT_EQ(FormatFixedNumber(decimals, 0, 6, KeptDigits::kFirstSix), fixed);
    EXPECT_EQ(FormatFixedNumber(decimals, 0, 6, KeptDigits::kAll), fixed);
  }
}

}  // namespace
