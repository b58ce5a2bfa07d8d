/*
 * Runs the score-test bootstrap in its two modes: on the data set in memory with samples drawn
 * from it, and on a range of replicates read from a simulation file. A simulated data set feeds a
 * MimScoreStudy, RunMimBootstrap writes a result and a detail file, and the tests read both back
 * from the scratch folder. They also check that the caller's data set has the same trait values
 * afterwards, and that failures come back as a message in the outcome.
 */
#include "analyses/mim_workbench/mim_bootstrap_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../mim/simulated_study.h"
#include "foundation/text_scan.h"

namespace {

// Copies each line into its own string, because the views from SplitLines point into the text,
// which is often a temporary that is gone once the call's statement ends.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::string_view line : SplitLines(text)) lines.emplace_back(line);
  return lines;
}

class MimBootstrapRunTest : public SimulationFilesTest {
 protected:
  void SetUp() override {
    SimulationFilesTest::SetUp();
    settings_.replications = 100;
    settings_.threads = 2;
  }
  MimScoreStudySettings settings_;
};

TEST_F(MimBootstrapRunTest, AnInternalRunWritesBothReportsAndAppendsOnRequest) {
  SimulatedStudy simulated(1);
  // A copy, not a reference: the comparison after the last run would otherwise hold the values
  // against themselves.
  const std::vector<double> values = simulated.data->m_traits[0].m_rawValues;
  MimScoreStudy study(*simulated.data);
  MimBootstrapFiles files;
  files.result = "out";
  files.append = false;
  // Counts the samples besides the data itself, so "1" gives two result lines, ending in 0 and 1.
  settings_.bootstrap = "1";
  MimBootstrapOutcome outcome = RunMimBootstrap(study, files, settings_);
  ASSERT_TRUE(outcome.written) << outcome.message;
  // A line per repetition (the data and one bootstrap sample), without
  // replicate headers; the detail file is named after the result file.
  std::vector<std::string> lines = Lines(folder().Read("out"));
  ASSERT_EQ(lines.size(), 2u) << folder().Read("out");
  EXPECT_TRUE(lines[0].ends_with(" 0")) << lines[0];
  EXPECT_TRUE(lines[1].ends_with(" 1")) << lines[1];
  EXPECT_TRUE(folder().Read("out-more.txt").starts_with("Replication = 1  Bootstrap = 0 QTLs = 1\n"));

  // With "0" only the data is searched, which adds one line: 2 + 1 = 3. The run after it, without
  // append, starts the file anew and leaves 1.
  settings_.bootstrap = "0";
  files.append = true;
  outcome = RunMimBootstrap(study, files, settings_);
  ASSERT_TRUE(outcome.written) << outcome.message;
  EXPECT_EQ(Lines(folder().Read("out")).size(), 3u);
  files.append = false;
  outcome = RunMimBootstrap(study, files, settings_);
  EXPECT_EQ(Lines(folder().Read("out")).size(), 1u);
  EXPECT_EQ(simulated.data->m_traits[0].m_rawValues, values);
}

TEST_F(MimBootstrapRunTest, ReplicateModeSearchesItsRangeOnACopyOfTheDataSet) {
  SimulatedStudy simulated(5);
  ASSERT_TRUE(simulated.Write("sim"));
  // The user's data set differs from every replicate.
  simulated.data->m_traits[0].m_rawValues[0] = 1000.0;
  // Taken after the 1000.0 is set, so the marker value is part of what must survive the run.
  const std::vector<double> values = simulated.data->m_traits[0].m_rawValues;
  MimScoreStudy study(*simulated.data);
  MimBootstrapFiles files;
  files.internal = false;
  files.simulation = "simSimuRep-1.dat";
  // Both ends belong to the range: 3 to 5 gives three replicates.
  files.first = 3;
  files.last = 5;
  const MimBootstrapOutcome outcome = RunMimBootstrap(study, files, settings_);
  ASSERT_TRUE(outcome.written) << outcome.message;
  const std::string result = folder().Read("MIMBootstrap.txt");
  std::vector<std::string> headers;
  // The closing "=== End ===" line passes this filter too, so three replicates give four entries.
  for (const std::string& line : Lines(result)) {
    if (line.starts_with("===")) headers.push_back(line);
  }
  EXPECT_EQ(headers, (std::vector<std::string>{"=== Replication 3 ===", "=== Replication 4 ===",
                                              "=== Replication 5 ===", "=== End ==="}));
  // The result name was left at its default, and the detail name is that whole name, extension
  // included, with "-more.txt" added.
  const std::string detail = folder().Read("MIMBootstrap.txt-more.txt");
  EXPECT_EQ(detail.find("Replication = 1 "), std::string::npos);
  EXPECT_EQ(detail.find("Replication = 2 "), std::string::npos);
  EXPECT_TRUE(detail.starts_with("Replication = 3  Bootstrap = 0 QTLs = 1\n")) << detail;
  // The study read the replicates into its own data set.
  EXPECT_EQ(simulated.data->m_traits[0].m_rawValues, values);
  // The marker 1000.0 is gone from the study's own data, which shows that a replicate's values
  // took its place.
  EXPECT_NE(study.Data().m_traits[0].m_rawValues[0], 1000.0);
}

TEST_F(MimBootstrapRunTest, FilesThatCannotBeOpenedOrAShortReplicateFileAreNamed) {
  SimulatedStudy simulated(2);
  ASSERT_TRUE(simulated.Write("sim"));
  MimScoreStudy study(*simulated.data);
  MimBootstrapFiles files;
  files.internal = false;
  files.simulation = "none.dat";
  MimBootstrapOutcome outcome = RunMimBootstrap(study, files, settings_);
  EXPECT_FALSE(outcome.written);
  EXPECT_EQ(outcome.message, "Veltrixpad cannot open the file <none.dat>. ");
  files.simulation = "simSimuRep-1.dat";  // two replicates, not twenty
  outcome = RunMimBootstrap(study, files, settings_);
  EXPECT_FALSE(outcome.written);
  EXPECT_TRUE(outcome.message.starts_with("simSimuRep-1.dat, line ") &&
              outcome.message.ends_with(
                  ": the file holds 2 replicates, #SReplicate 1 to 2, and no block 3; "
                  "Replications From and To count the file's replicates from 1, here 1 to 2"))
      << outcome.message;
  // The replicate file is still the short one, yet the message is about the result file, so
  // failing to create that is reported first.
  files.result = "no/such/folder/out.txt";
  outcome = RunMimBootstrap(study, files, settings_);
  EXPECT_EQ(outcome.message, "Veltrixpad cannot create the file <no/such/folder/out.txt>. ");
}

}  // namespace
