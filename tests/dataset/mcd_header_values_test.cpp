// Numbers on the header lines and the counts they give: each is read whole
// ("1.5", "2x" and "10x" were read by their first characters), and each
// count is held against the rows that follow it, so that no trait, other
// trait or X chromosome is dropped without a word.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "dataset/source_data.h"
#include "../foundation/in_scratch_folder.h"
#include "dataset/mcd_text.h"
#include "foundation/format_text.h"
#include "mcd_test_support.h"

namespace {

class McdHeaderComments : public InScratchFolder {};

// The sample size, chromosome count and maximum that the header check gives
// the data set's tables.
std::array<int, 3> HeaderCounts(const std::string& text) {
  std::array<int, 3> counts{};
  EXPECT_EQ(CheckSourceHeader(text, counts[0], counts[1], counts[2]), "");
  return counts;
}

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
  // The number reads; the word names no cross (x_chromosome_cross_test.cpp).
  EXPECT_EQ(second.data->m_warnings.find("-xchrom line names no chromosome"), std::string::npos);
}

// The parameter of a map function is the whole "-parameter" value as a
// finite number, kept as written. One that is none is refused with its line
// where the map function takes a parameter (5 to 8); under any other it is
// left out, with a warning, as nothing reads it.
TEST(McdHeaderValues, AMapFunctionParameterIsWhollyAFiniteNumber) {
  const auto withParameter = [](const char* function, const std::string& line) {
    return Replaced(McdFixture("backcross.mcd"), "-function 1\n",
                    FormatText("-function %s\n", function) + line + "\n");
  };
  for (const char* function : {"5", "6", "7", "8"}) {
    for (const char* value : {"abc", "4x", "1e400", "nan", "4,5,6"}) {
      SCOPED_TRACE(std::string(function) + " " + value);
      const LoadedMcd loaded =
          LoadMcdText(withParameter(function, "-parameter " + std::string(value)));
      EXPECT_EQ(loaded.result, 0);
      const std::string read = value == std::string("4,5,6") ? "4.5.6" : value;
      EXPECT_EQ(loaded.Failure(), "Map function parameter '" + read +
                                      "' is not a finite number (line '-parameter " + read + "')");
    }
  }
  const LoadedMcd unused = LoadMcdText(withParameter("1", "-parameter abc"));
  ASSERT_EQ(unused.result, 1) << unused.Failure();
  EXPECT_EQ(unused.data->m_mapParameter, "");
  EXPECT_EQ(unused.data->m_warnings,
            "Map function parameter 'abc' is not a finite number: map function 1 takes none, so "
            "the data set keeps none (line '-parameter abc')\r\n");
  const struct {
    const char* line;
    const char* kept;
  } read[] = {{"-parameter 4", "4"},
              {"-parameter     0.7000   Extra parameter", "0.7000"},
              {"-parameter -2.5e-1", "-2.5e-1"},
              {"-parameter 0,5", "0.5"},
              {"-parameter", ""},
              {"", ""}};
  for (const auto& c : read) {
    SCOPED_TRACE(c.line);
    const LoadedMcd loaded = LoadMcdText(withParameter("7", c.line));
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    EXPECT_EQ(loaded.data->m_mapParameter, c.kept);
    EXPECT_EQ(loaded.data->m_warnings, "");
  }
}

struct CountCase {
  const char* fixture;
  std::string from, to, error;
};

void ExpectRefusals(const std::vector<CountCase>& cases) {
  for (const CountCase& c : cases) {
    const std::string valid = McdFixture(c.fixture);
    const std::string text = Replaced(valid, c.from, c.to);
    ASSERT_NE(text, valid) << c.from;
    SCOPED_TRACE(c.to);
    const LoadedMcd loaded = LoadMcdText(text);
    EXPECT_EQ(loaded.result, 0);
    EXPECT_EQ(loaded.Failure(), c.error);
  }
}

// The header check reads "-maximum", "-chromosomes" and "-SampleSize" where
// they first stand in the text without its comments, the reader where a line
// begins with them.
TEST(McdHeaderValues, EveryCountOnAHeaderLineIsWhollyAWholeNumber) {
  const char* wrong = ", Wrong source file format, operation failed. ";
  ExpectRefusals({
      {"backcross.mcd", "-SampleSize 10", "-SampleSize 10x",
       "Sample size '10x' is not a whole number (line '-SampleSize 10x')" + std::string(wrong)},
      {"backcross.mcd", "-chromosomes 2", "-chromosomes\t2.0",
       "Chromosome number '2.0' is not a whole number (line '-chromosomes 2.0')" +
           std::string(wrong)},
      // A carriage return alone ends no line: the refusal names the line as
      // the reader reads it.
      {"backcross.mcd", "-Units cM\n-chromosomes 2\n-maximum 3\n",
       "-Units cM\r-chromosomes 2\r-maximum 3e1\r",
       "Maximum marker number '3e1' is not a whole number (line '-Units cM -chromosomes 2 "
       "-maximum 3e1 -named yes')" +
           std::string(wrong)},
      // The header check reads the later spelling, the reader the first line.
      {"backcross.mcd", "-SampleSize 10", "-SampleSize 10x\n-Samplesize 10",
       "Sample size '10x' is not a whole number (line '-SampleSize 10x')"},
      // A comment is no part of the header.
      {"backcross.mcd", "-SampleSize 10", "-SampleSize 10x\n// -Samplesize 10",
       "Sample size '10x' is not a whole number (line '-SampleSize 10x')" + std::string(wrong)},
      {"backcross.mcd", "-maximum 3", "// -maximum 3\n-maximum 3x`",
       "Maximum marker number '3x' is not a whole number (line '-maximum 3x')" +
           std::string(wrong)},
      {"backcross.mcd", "-chromosomes 2", "x-chromosomes 2\n-chromosomes 2+",
       "Chromosome number '2+' is not a whole number (line '-chromosomes 2+')"},
      {"backcross.mcd", "-maximum 3", "x-maximum 3\n-maximum three",
       "Maximum marker number 'three' is not a whole number (line '-maximum three')"},
      {"backcross.mcd", "-maximum 3", "x-maximum 3\n-maximum 1001",
       "Maximum marker number is out of range (> 1000)"},
      {"backcross.mcd", "-traits 2", "-traits 1.9",
       "Trait number '1.9' is not a whole number (line '-traits 1.9')"},
      {"backcross.mcd", "-otraits 1", "-otraits 0.5",
       "Other trait number '0.5' is not a whole number (line '-otraits 0.5')"},
      {"backcross_by_individual.mcd", "-traits 2", "-traits 2x",
       "Trait number '2x' is not a whole number (line '-traits 2x')"},
      {"backcross_by_individual.mcd", "-otraits 1", "-otraits 1.0",
       "Other trait number '1.0' is not a whole number (line '-otraits 1.0')"},
  });
  // Whole but out of range, "-otraits" counts no other traits, as without
  // a value; here the block of "sex" is then one row too many.
  ExpectRefusals({
      {"backcross.mcd", "-otraits 1", "-otraits 99999999999",
       "The other-trait block holds more rows than the 0 other traits of the data set: row 1 "
       "(line 'sex M F F M M F M F F M')"},
  });
}

// A comment, a skipped region or a backquote sizes no table and refuses no
// file, whichever pre-pass the text takes.
TEST_F(McdHeaderComments, ReadAsTheFileWithoutThem) {
  for (const bool large : {false, true}) {
    // Past the size where the in-place pre-pass takes over.
    const std::string padding = large ? "/*" + std::string(kLargeMcdText, 'x') + "*/\n" : "";
    const std::string plain = McdFixture("backcross.mcd") + padding;
    const LoadedMcd expected = LoadMcdText(plain);
    ASSERT_EQ(expected.result, 1) << expected.Failure();
    const std::string saved = SavedMcd(*expected.data, "plain.mcd");
    for (const HeaderCommentCase& c : kHeaderCommentCases) {
      const std::string text = WithHeaderComment(plain, c);
      ASSERT_NE(text, plain);
      SCOPED_TRACE(std::string(c.ahead) + c.keyword + c.behind + (large ? " (large)" : ""));
      const LoadedMcd loaded = LoadMcdText(text);
      EXPECT_EQ(loaded.result, 1) << loaded.Failure();
      if (loaded.result != 1) continue;
      EXPECT_EQ(HeaderCounts(text), HeaderCounts(plain));
      EXPECT_EQ(SavedMcd(*loaded.data, "commented.mcd"), saved);
    }
  }
}

// Trait-major blocks: one row per trait, each with a value per individual.
TEST(McdHeaderValues, TraitRowsMatchTheirCounts) {
  ExpectRefusals({
      {"backcross.mcd", "-traits 2", "-traits 1",
       "The trait block holds more rows than the 1 traits of the data set: row 2 (line 'height "
       "10.200000 9.800000 11.100000 10.500000 . 9.900000 10....')"},
      {"backcross.mcd", "-traits 2", "-traits 3",
       "The trait block holds fewer rows than the 3 traits of the data set: 2 stand before the "
       "block's end (line '-stop traits')"},
      {"backcross.mcd", "9.500000 10.000000", "9.500000 10.000000 8.5",
       "Trait 2 (height) has more values than the 10 individuals of the data set: 1 more stand "
       "on the line of its last one (line '9.500000 10.000000 8.5')"},
      {"backcross.mcd", "-otraits 1", "-otraits 0",
       "The other-trait block holds more rows than the 0 other traits of the data set: row 1 "
       "(line 'sex M F F M M F M F F M')"},
      {"backcross.mcd", "-otraits 1", "-otraits",
       "The other-trait block holds more rows than the 0 other traits of the data set: row 1 "
       "(line 'sex M F F M M F M F F M')"},
      {"backcross.mcd", "M F F M M F M F F M", "M F F M M F M F F M\nage 1 2 3 4 5 6 7 8 9 9",
       "The other-trait block holds more rows than the 1 other traits of the data set: row 2 "
       "(line 'age 1 2 3 4 5 6 7 8 9 9')"},
      {"backcross.mcd", "M F F M M F M F F M", "M F F M M F M F F M M",
       "Other trait 1 (sex) has more values than the 10 individuals of the data set: 1 more "
       "stand on the line of its last one (line 'sex M F F M M F M F F M M')"},
      {"backcross.mcd", "-SampleSize 10", "-SampleSize 9",
       "Marker 1 (m1) of chromosome 1 has more genotypes than the 9 individuals of the data set: "
       "1 more stand on the line of its last one (line 'm1 2 1 1 2 2 1 2 1 1 2')"},
  });
}

// Individual-major blocks: the opening line names every trait, then one row
// per individual with a value per trait.
TEST(McdHeaderValues, TraitNamesAndRowsMatchTheirCountsByIndividual) {
  ExpectRefusals({
      {"backcross_by_individual.mcd", "-traits 2", "-traits 1",
       "The opening line of the trait block holds more names than the 1 traits of the data set: "
       "name 2 (height) (line '-start individuals traits weight height')"},
      {"backcross_by_individual.mcd", "traits weight height", "traits weight weight height",
       "The opening line of the trait block holds more names than the 2 traits of the data set: "
       "name 3 (height) (line '-start individuals traits weight weight height')"},
      {"backcross_by_individual.mcd", "traits weight height\nI1 3.1 10.2",
       "traits weight height\nI1 3.1 10.2 7",
       "Individual 1 (I1) has more trait values than the 2 traits of the data set: 1 more stand "
       "on the line of its last one (line 'I1 3.1 10.2 7')"},
      {"backcross_by_individual.mcd", "-otraits 1", "-otraits 0",
       "The opening line of the other-trait block holds more names than the 0 other traits of "
       "the data set: name 1 (sex) (line '-start individuals otraits sex')"},
      {"backcross_by_individual.mcd", "otraits sex\nM\n", "otraits sex\nM x\n",
       "Individual 1 (I1) has more other-trait values than the 1 other traits of the data set: 1 "
       "more stand on the line of its last one (line 'M x')"},
      {"backcross_by_individual.mcd", "-SampleSize 10", "-SampleSize 9",
       "The genotype block holds more rows than the 9 individuals of the data set: row 10 (line "
       "'I10 2 2 1 2 2 1')"},
  });
}

}  // namespace
