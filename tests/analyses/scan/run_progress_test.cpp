/*
 * Compares progress texts with whole literal strings, so a change of one space or line break fails
 * a test. The first two tests pass plain numbers and strings; the last loads a small data set and
 * renames its other traits in place, each call starting from the marks the previous one left.
 */
#include "analyses/scan/run_progress.h"

#include <gtest/gtest.h>

#include <string>

#include "analyses/scan/cim_run.h"
#include "analyses/scan/other_trait_marks.h"
#include "dataset/source_data.h"
#include "synthetic_mcd.h"
#include "../../dataset/mcd_test_support.h"

namespace {

// 3725 s is 3600 + 2 * 60 + 5, and minutes and seconds are not padded with zeros.
TEST(RunProgress, ElapsedTimeTraitLineAndTheProgressFilesLastLine) {
  EXPECT_EQ(FormatElapsedTime(3725), " (1 : 2' 5\") ");
  EXPECT_EQ(FormatElapsedTime(59), " (0 : 0' 59\") ");
  // The sign of the second argument swaps the two marks around the time.
  EXPECT_EQ(BlinkingElapsedTime(61, -1), " _**_ (0 : 1' 1\") *__*");
  EXPECT_EQ(BlinkingElapsedTime(61, 1), " *__* (0 : 1' 1\") _**_");
  // One or two traits: the current one; more: the current one of all.
  EXPECT_EQ(TraitProgressLine(7, 6, 6), "\r\n\r\n          Traits --> 7 ");
  EXPECT_EQ(TraitProgressLine(2, 0, 1), "\r\n\r\n          Traits --> 2 ");
  // Traits 0 to 9 make ten, hence "/ 10".
  EXPECT_EQ(TraitProgressLine(3, 0, 9), "\r\n\r\n          Traits --> 3 / 10");
  EXPECT_EQ(LastNonEmptyLine("Trait 1\r\n  Chromosome 2  \n\n   \n"), "Chromosome 2");
  EXPECT_EQ(LastNonEmptyLine(""), "");
}

TEST(RunProgress, TheCompositeIntervalMappingTexts) {
  const std::string head = "\r\n Composite interval mapping may take long time to run!"
                           "\r\n\r\n          Traits --> 3 / 10";
  // Intscan's text wins when both are present; Stepscan's shows only while Intscan's is empty.
  EXPECT_EQ(CimRunProgress(3, 0, 9, "Intscan\nChromosome 4\n", "Stepscan ran"),
            head + "\r\n\r\n   Now Intscan (21) is running ...\r\n\r\n          Chromosome 4");
  EXPECT_EQ(CimRunProgress(3, 0, 9, "", "Step 2\n"),
            head + "\r\n\r\n   Now Stepscan (7) is running ...\r\n\r\n             Step 2");
  // Replication 2 matches the table's last row, not the 12 of the progress line.
  EXPECT_EQ(PermutationProgress(kCimPermutationHeading, 1, 0, 0, 500, "Permutation 12\n",
                                "#FileID 1\n#  Repetition    GlobalMax  -start  "
                                "\n    1    10.1\n    2    11.2\n\n"),
            "\r\n CIM permutation may take long time to run!"
            "\r\n\r\n   Now Intscan (15) is running ...\r\n\r\n          Traits --> 1 "
            "   Replication: 2 / 500\r\n\r\n          Permutation 12");
}

TEST(OtherTraitMarks, ExactlyTheChosenOtherTraitsCarryAPlus) {
  LoadedMcd loaded = LoadMcdText(SyntheticMcdText({"B1", 2, 1, 3}));
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  CSourceData& data = *loaded.data;
  // A name already marked must not get a second plus.
  data.m_otherTraits[1].m_name = "+o2";
  auto names = [&data] {
    return data.m_otherTraits[0].m_name + " " + data.m_otherTraits[1].m_name + " " +
           data.m_otherTraits[2].m_name;
  };
  MarkChosenOtherTraits(data, "2-3");
  EXPECT_EQ(names(), "o1 +o2 +o3");
  // Choices count from 1, and o3 loses its earlier mark.
  MarkChosenOtherTraits(data, "1, 2");
  EXPECT_EQ(names(), "+o1 +o2 o3");
  MarkChosenOtherTraits(data, "1");
  EXPECT_EQ(names(), "+o1 o2 o3");
}

}  // namespace
