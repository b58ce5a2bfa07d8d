// Numbers on the header lines: each is read whole ("1.5" and "2x" were read
// by their first characters), so that no X chromosome is taken or dropped
// without a word.

#include <gtest/gtest.h>

#include <string>

#include "dataset/source_data.h"
#include "mcd_test_support.h"

namespace {

// The backcross fixture (2 chromosomes) with an "-xchrom" line of the value
// and the word XY.
std::string WithXChromosome(const std::string& value) {
  return Replaced(McdFixture("backcross.mcd"), "-maximum 3",
                  "-xchrom " + value + " XY\n-maximum 3");
}

TEST(McdHeaderValues, AnXChromosomeNumberIsWhollyAWholeNumber) {
  for (const char* value : {"1.5", "2x", "abc"}) {
    SCOPED_TRACE(value);
    const LoadedMcd loaded = LoadMcdText(WithXChromosome(value));
    EXPECT_EQ(loaded.result, 0);
    EXPECT_EQ(loaded.Failure(), "X chromosome number '" + std::string(value) +
                                    "' is not a whole number (line '-xchrom " + value + " XY')");
  }
  // A whole number off the map leaves the data set without an X chromosome,
  // and the reader says so.
  for (const char* value : {"0", "3", "99999999999", "-2147483648"}) {
    SCOPED_TRACE(value);
    const LoadedMcd loaded = LoadMcdText(WithXChromosome(value));
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    EXPECT_EQ(loaded.data->m_xChromosome, -1);
    EXPECT_EQ(loaded.data->m_xChromosomeWord, "XY");
    EXPECT_EQ(loaded.data->m_warnings,
              "The -xchrom line names no chromosome from 1 to 2: the data set has no X chromosome "
              "(line '-xchrom " +
                  std::string(value) + " XY')\r\n");
  }
  const LoadedMcd second = LoadMcdText(WithXChromosome("2"));
  ASSERT_EQ(second.result, 1) << second.Failure();
  EXPECT_EQ(second.data->m_xChromosome, 1);
  EXPECT_EQ(second.data->m_warnings, "");
}

}  // namespace
