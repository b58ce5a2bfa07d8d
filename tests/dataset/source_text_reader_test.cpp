/*
 * Checks ReadSourceText, which reads a data text handed over as a string, and the two functions
 * that compare the data sets so obtained. ReadSourceText gives either data with warnings or null
 * data with a refusal, and LoadMcdText supplies the data set's own read as the yardstick. The
 * tests of ReadSourceText run in a scratch folder, where files named inside a text can be put
 * within reach. The difference tests need no folder: they take loaded or hand-filled CSourceData
 * objects, and an empty string from them means no difference.
 */
#include "dataset/source_text_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "../foundation/in_scratch_folder.h"
#include "mcd_test_support.h"

namespace {

using SourceTextReader = InScratchFolder;

// A text read on its own reads as its file opens, into a data set of its
// own, and reaches no file it names, although each stands where the data
// set's own read would look for it: the population file is not read (with a
// warning), and the probability file (whose grid the own read leaves out,
// with a warning) is named only.
TEST_F(SourceTextReader, ReadsATextAsItsFileOpensAndReachesNoFileItNames) {
  folder().Write("pop2.mcd", kBackcrossPopulation2);
  folder().Write("probs.txt", "1 1 1 1 1\n");
  // This warning can arise only if probs.txt was found and opened, so the missing grid checked
  // further down is a choice of the reader and not the result of an absent file.
  ASSERT_EQ(LoadMcdText(kHalfSibText).data->m_warnings,
            "probs.txt, line 2: the grid positions end before point 1 of chromosome 1: the data "
            "set is read without its probability grid\r\n")
      << "the data set's own read reads the grid";
  const struct {
    std::string text;
    bool byIndividual;
    std::string warnings;
  } cases[] = {
      {BackcrossWithPopulation2("pop2.mcd"), false,
       "The files that its -population line names are not read: a text read beside a data set "
       "brings one population, its own (line '-population 2 pop2.mcd')\r\n"},
      {McdFixture("backcross_by_individual.mcd"), true, ""},
      {kHalfSibText, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 30));
    const SourceText read = ReadSourceText(c.text, "the text <t>");
    // Stops the test here on a refusal, because the data pointer is dereferenced below; the
    // refusal text is printed to show why.
    ASSERT_TRUE(read.data) << read.refusal;
    EXPECT_EQ(read.refusal, "");
    EXPECT_EQ(read.warnings, c.warnings);
    EXPECT_EQ(read.traitsByIndividual, c.byIndividual);
    const CSourceData& d = *read.data;
    // Holds for the backcross text too, although that text announces a second population. The
    // count field and the vector size are checked apart, since they are separate members that must
    // agree.
    EXPECT_EQ(d.m_populationCount, 1);
    EXPECT_EQ(d.m_populations.size(), 1u);
    EXPECT_TRUE(d.m_gridPointCounts.empty());
    // The yardstick is loaded without the -ProbFile line, so the half-sib text gives its own read
    // no probability file to open. What remains to compare is the text's own markers, traits and
    // names.
    const LoadedMcd own = LoadMcdText(Replaced(c.text, "-ProbFile probs.txt", ""));
    ASSERT_EQ(own.result, 1) << own.Failure();
    EXPECT_EQ(d.m_markers[0][1].m_genotypes.Symbols(6),
              own.data->m_markers[0][1].m_genotypes.Symbols(6));
    EXPECT_EQ(d.m_traits[0].m_rawValues, own.data->m_traits[0].m_rawValues);
    EXPECT_EQ(d.m_individualNames, own.data->m_individualNames);
  }
  EXPECT_EQ(ReadSourceText(kHalfSibText, "the text <t>").data->m_probFileName, "probs.txt");
}

// A text refused as its file would be, without the opener's verdict, naming
// the text.
TEST_F(SourceTextReader, ARefusalIsTheOpenersNamingTheText) {
  // Each case makes a single edit to the same fixture, so the refusal can be traced to that edit.
  const std::string backcross = McdFixture("backcross.mcd");
  const struct {
    std::string text;
    std::string refusal;
  } cases[] = {
      {Replaced(backcross, "-traits 2", "-traits 2x"),
       "Trait number '2x' is not a whole number (line '-traits 2x'), in the text <t>"},
      {Replaced(backcross, "-maximum 3\n", ""), "Could not find token '-maximum', in the text <t>"},
      {Replaced(backcross, "-SampleSize 10", "-SampleSize 0"),
       "Sample size is out of range, in the text <t>"},
  };
  for (const auto& c : cases) {
    const SourceText read = ReadSourceText(c.text, "the text <t>");
    // A refused text hands out no partly filled data set: the pointer is null and the reason
    // stands in the refusal alone.
    EXPECT_EQ(read.data, nullptr);
    EXPECT_EQ(read.refusal, c.refusal);
  }
}

TEST(MapDifference, NamesTheFirstDifferenceOfTheChromosomesTheirMarkerCountsAndNames) {
  const std::string backcross = McdFixture("backcross.mcd");
  const LoadedMcd own = LoadMcdText(backcross);
  ASSERT_EQ(own.result, 1) << own.Failure();
  // The first case moves m2 to 13 and renames chromosome c2, yet expects no difference: positions
  // and chromosome names do not count. Where the set of marker names changes, the genotype rows
  // are edited along with the map, so that the text still loads. Numbers in the messages start at
  // 1; taking m6 out of both places leaves chromosome 2 with 2 markers against 3.
  const struct {
    std::string text;
    std::string difference;
  } cases[] = {
      {Replaced(Replaced(backcross, "m2                        12.50000", "m2 13"),
                "-Chromosome c2", "-Chromosome other"),
       ""},
      {Replaced(Replaced(Replaced(backcross, "-chromosomes 2", "-chromosomes 3"), "-stop\n#bycross",
                         "-Chromosome c3\nm7 0\n-stop\n#bycross"),
                "-stop markers", "m7 1 1 1 1 1 1 1 1 1 1\n-stop markers"),
       "it has 3 chromosomes, the data set 2"},
      {Replaced(Replaced(backcross, "m6                        45.30000\n", ""),
                "m6                    1 2 2 1 1 2 1 1 2 1 \n", ""),
       "its chromosome 2 (c2) has 2 markers, the data set's 3"},
      {Replaced(backcross, "m4                         0.00000\nm5 ", "m5 0\nm4 "),
       "its marker 1 of chromosome 2 is m5, the data set's m4"},
      {Replaced(Replaced(backcross, "m3                        30.10000", "M3 30.1"), "m3  ",
                "M3  "),
       "its marker 3 of chromosome 1 is M3, the data set's m3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.difference);
    const LoadedMcd other = LoadMcdText(c.text);
    ASSERT_EQ(other.result, 1) << other.Failure();
    // The data set is the first argument and the text compared with it the second, which the
    // messages call "it".
    EXPECT_EQ(MapDifference(*own.data, *other.data), c.difference);
  }
  // Under "-case no" marker names compare in any case.
  const LoadedMcd anyCase = LoadMcdText(Replaced(backcross, "-case yes", "-case no"));
  // This text keeps "-case yes"; "-case no" on the first argument of MapDifference is enough to
  // make M3 and m3 equal.
  const LoadedMcd upper = LoadMcdText(Replaced(
      Replaced(backcross, "m3                        30.10000", "M3 30.1"), "m3  ", "M3  "));
  ASSERT_EQ(anyCase.result, 1) << anyCase.Failure();
  ASSERT_EQ(upper.result, 1) << upper.Failure();
  EXPECT_EQ(MapDifference(*anyCase.data, *upper.data), "");
}

// Cross names are compared by the design they name, not by their letters.
TEST(CrossDifference, ComparesTheDesignsTheNamesName) {
  // Letter case and leading zeros in a number are ignored, so SF2 equals SF02. The inner cross of
  // a test cross still counts: T(B1)SF3 and T(B2)SF3 differ.
  const struct {
    const char* data;
    const char* other;
    bool same;
  } cases[] = {
      {"B1", "b1", true},        {"SF2", "SF02", true},     {"SF2", "sf2", true},
      {"T(B1)SF3", "t(b1)sf03", true}, {"HS-SF", "hs-sf", true},
      {"B1", "B2", false},       {"SF2", "SF3", false},     {"SF2", "RF2", false},
      {"B1", "SF2", false},      {"T(B1)SF3", "T(B2)SF3", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.data) + " / " + c.other);
    CSourceData data(1, 1, 1);
    CSourceData other(1, 1, 1);
    data.m_crossType = c.data;
    other.m_crossType = c.other;
    // The message repeats both names as they were spelled, with the second argument's name first.
    EXPECT_EQ(CrossDifference(data, other),
              c.same ? "" : std::string("its cross is ") + c.other + ", the data set's " + c.data);
  }
}

}  // namespace
