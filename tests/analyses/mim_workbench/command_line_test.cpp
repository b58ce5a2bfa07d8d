/*
 * Checks the texts exchanged with the mapping library: the commands built for a job, the work
 * codes picked for a cross, the words that come back and the status lines shown on a label. The
 * readers of the result words return an empty optional when the words name nothing usable, and the
 * position reader can also give the reason. The tests do not depend on one another.
 */
#include "analyses/mim_workbench/mim_command_line.h"

#include <gtest/gtest.h>

#include <optional>

#include "analyses/mim_workbench/mim_job_record.h"
#include "analyses/mim_workbench/mim_progress_lines.h"
#include "analyses/mim_workbench/mim_result_words.h"
#include "dataset/source_data.h"

namespace {

// Ends behind "-t ", so an expected text begins with the trait number.
constexpr char kStart[] =
    "Mulscan -i tmp.00c -o mimrlt.txt -e veltrix.log -m tmp.00m -E mimrlt.eqt -O veltrix.mqt "
    "-s 4366417612 -t ";

TEST(MimCommandLineTest, JobsBuildTheirCommands) {
  struct Case {
    const char* code;
    int job;
    int criterion;
    double walk;
    int trait;
    double x;
    std::string expected;  // behind the fixed start; empty: no command
  };
  // The trait counts from 0 in the call and from 1 in the command: 2 becomes "-t 3". The walk 1.0
  // is written "1.00", but 2.0 and 1.5 keep one decimal. The value x is written as -X only under
  // criterion 6; the 10 of the other rows leaves no trace.
  const Case cases[] = {
      {"sMPrtseC", kMimEstimate, 1, 1.0, 0, 10, "1  -q 18 -k 36 -d 1.00 -S 1 -L 0.0 -I sMPrtseC -p 0"},
      {"sMpAtseC", kMimOptimize, 5, 2.0, 2, 10, "3  -q 18 -k 36 -d 2.0 -S 5 -L 0.0 -I sMpAtseC -p 0"},
      {"smprtSeC", kMimNewModel, 6, 1.5, 0, 15,
       "1  -q 18 -k 36 -d 1.5 -S 6 -X 15 -L 0.0 -I smprtSeC -p 0"},
      {"sMpGtsec", kMimSummary, 1, 1.0, 0, 10, ""},
  };
  for (const Case& c : cases) {
    const std::string command = BuildMimCommandLine(c.code, c.job, c.criterion, c.walk, c.trait, c.x);
    // The fixed start is left off for an empty expectation, because such a job must give no
    // command at all.
    EXPECT_EQ(command, c.expected.empty() ? "" : kStart + c.expected) << c.code;
  }
  // Same as the estimate of trait 0 except for the report's name, mimrltM.txt, which keeps it from
  // overwriting mimrlt.txt.
  EXPECT_EQ(BuildSummaryEstimateCommand(0),
            "Mulscan -i tmp.00c -o mimrltM.txt -e veltrix.log -m tmp.00m -E mimrlt.eqt -O "
            "veltrix.mqt -s 4366417612 -t 1  -q 18 -k 36 -d 1.00 -S 1 -L 0.0 -I sMPrtseC -p 0");
}

TEST(MimCommandLineTest, RefineWorkCodesFollowTheCrossAndTheParameterBudget) {
  EXPECT_EQ(AddQtlWorkCode(true), "sMprtSeC");
  EXPECT_EQ(AddQtlWorkCode(false), "sMprtAeC");
  // 100 individuals, 2 set pair flags: 2q(q-1) against 20 - q - 2.
  EXPECT_EQ(AddEpistasisWorkCode(3, 2, 100), "sMprtsBC");  // 12 > 15 is false
  // One more QTL raises the left side from 12 to 2*4*3 = 24 and lowers the right from 15 to 20 - 4
  // - 2 = 14, so the code changes.
  EXPECT_EQ(AddEpistasisWorkCode(4, 2, 100), "sMprtsEC");  // 24 > 14
}

TEST(MimResultWordsTest, OnlyFindsThatExistAreOffered) {
  // Chromosome 1 with markers at 0, 10, 20, 30 cM, chromosome 2 at 0, 10, 20.
  CSourceData data(10, 2, 4);
  data.m_chromosomeCount = 2;
  data.m_markerCounts[0] = 4;
  data.m_markerCounts[1] = 3;
  for (int c = 0; c < 2; ++c) {
    for (int k = 0; k < data.m_markerCounts[c]; ++k) data.m_markers[c][k].m_position = 10.0 * k;
    data.m_chromosomeLengths[c] = 10.0 * (data.m_markerCounts[c] - 1);
  }
  // The first word is passed over. Marker 2 lies at 10 cM, so the find is at 14.5 cM, inside the
  // 20 cM of chromosome 2.
  const std::optional<MimBestPosition> position = ReadBestPosition("Mulscan 2 2 4.500000", data);
  ASSERT_TRUE(position.has_value());
  EXPECT_EQ(position->chromosome, 2);
  EXPECT_EQ(position->marker, 2);
  EXPECT_EQ(position->distance, 4.5);
  // No candidate: nothing, and nothing to say.
  std::string problem;
  // Zeros are the library's way to say that it found nothing, so the reason stays empty, unlike in
  // the cases below.
  EXPECT_FALSE(ReadBestPosition("Mulscan 0 0 0", data, &problem).has_value());
  EXPECT_EQ(problem, "");
  const struct {
    const char* words;
    const char* why;
  } refused[] = {
      {"Mulscan 3 1 0.0", "chromosome 3 is not one of the 2 chromosomes of the map"},
      {"Mulscan 2 4 1.0", "marker 4 is not one of the 3 markers of chromosome 2"},
      {"Mulscan 1 3 inf", "they are not a chromosome, a marker and a distance"},
      {"Mulscan 1 3 4500.000000",
       "the position 4520.0 cM lies off chromosome 1, which runs from 0.0 to 30.0 cM"},
      {"mimrlt.txt -e veltrix.log -m", "they are not a chromosome, a marker and a distance"},
  };
  for (const auto& c : refused) {
    // The position is the marker's plus the distance: marker 3 of chromosome 1 at 20 cM and 4500
    // make the 4520.0 cM of the message.
    EXPECT_FALSE(ReadBestPosition(c.words, data, &problem).has_value()) << c.words;
    EXPECT_NE(problem.find(c.why), std::string::npos) << problem;
  }
  // Still the text of the last case: each call replaces the reason and does not add to it.
  EXPECT_EQ(problem,
            "The best position the library gave (\"-e veltrix.log -m\") cannot be used: they are "
            "not a chromosome, a marker and a distance. ");

  // The 3 is the number of QTL in the model, the upper limit for both members of the pair.
  const std::optional<MimBestEpistasis> pair = ReadBestEpistasis("mimrlt.txt 1 3 5", 3);
  ASSERT_TRUE(pair.has_value());
  EXPECT_EQ(pair->first, 1);
  EXPECT_EQ(pair->second, 3);
  EXPECT_EQ(pair->typeCode, 5);
  // Words read whole: "3.5" and "2x" were QTL 3 and 2, "4.9" the type AD.
  for (const char* words : {"x 0 0 0", "x 2 1 3", "x 1 4 3", "x 1 2 7", "x 2 2 3",
                            "mimrlt.txt -e veltrix.log -m", "x 1 3.5 5", "x 1 2x 3", "x 1 2 4.9"}) {
    // Besides the words that are not whole numbers, this refuses zeros, a pair in falling order (2
    // 1), a QTL paired with itself (2 2), a QTL beyond the three (4) and the type 7.
    EXPECT_FALSE(ReadBestEpistasis(words, 3).has_value()) << words;
  }
}

TEST(MimProgressLinesTest, StatusLinesAreReshapedForTheLabel) {
  // The break goes in behind the second character after the dash, so the two digits of "QTL-02"
  // stay with it.
  EXPECT_EQ(BreakAfterDash("QTL-02 ch 3 pos 45.0"), "QTL-02\r\n ch 3 pos 45.0");
  EXPECT_EQ(BreakAfterDash("Bstrap: 20"), "Bstrap: 20");  // no "-"
  EXPECT_EQ(BreakAfterDash("ab-c"), "ab-c");              // ends before the break
  EXPECT_EQ(BreakAfterDash("ab-cd"), "ab-cd\r\n");
  // The break and a blank replace the colon together with one character on each side, whatever
  // these are: two blanks here, the x of ":x" and the a of "a:" below.
  EXPECT_EQ(SplitAtColon("Forward search : QTL 3 on ch 2"), "Forward search\r\n QTL 3 on ch 2");
  EXPECT_EQ(SplitAtColon("no colon"), "no colon");
  EXPECT_EQ(SplitAtColon(":x"), "\r\n ");
  EXPECT_EQ(SplitAtColon("a:"), "\r\n ");
}

}  // namespace
