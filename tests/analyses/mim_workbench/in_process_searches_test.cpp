// The MIM worker's in-process searches on a simulated backcross with QTL at
// 20 cM on chromosome 1 and 30 cM on chromosome 2: the score-test forward
// search and its table, the position optimisation, one more QTL or
// epistatic effect with the keep question, the backward tests, and a
// cancelled search.

#include "analyses/mim_workbench/mim_in_process_searches.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analyses/mim_workbench/mim_model.h"
#include "dataset/source_data.h"
#include "foundation/whole_file.h"
#include "../mim_library/library_fixture.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Prepares one simulated cross and a job record with the settings the searches share. Tests run a
// search on job_ and then read the resulting model back with ReadNewModel. The record lives for
// the whole test, so a setting changed by a test holds for its later runs too.
class MimInProcessSearchTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    LibraryCross cross;
    // The second number counts steps of 10 cM, so 2 and 3 are the 20 and 30 cM the tests look for.
    // The effects have opposite signs, so a search has to find both directions.
    cross.qtl = {{0, 2, 1.0}, {1, 3, -0.9}};
    Prepare(cross);
    // The job holds a pointer to the fixture's data set, not a copy.
    job_.mimSourceData = &Data();
    job_.mimTraitIndex = 0;
    job_.mimEffectsDominance = 0;
    job_.mimWalkSpeed = 2.0;
    job_.mimExclusionWindow = 10.0;
    job_.mimSignificance = 0.05;
    job_.mimCriterion = 7;
  }

  // Runs refine job `code` on the model; the keep question is answered
  // `answer` and recorded.
  MimJobOutcome Refine(int code, const std::vector<CMimQtlRow>& qtl,
                       const std::vector<CMimEpistasisRow>& pairs = {}, bool answer = false) {
    // Code, rows and pairs are replaced on each call, and the questions are cleared, so questions_
    // counts those of the latest run only. Other job settings stay as the test left them.
    job_.mimJobCode = code;
    job_.mimWorkQtlRows = qtl;
    job_.mimWorkPairs = pairs;
    questions_.clear();
    return RunRefineInProcess(job_, [this, answer](const std::string& text) {
      questions_.push_back(text);
      return answer;
    });
  }

  // Distance in cM from the expected place. A row on the wrong chromosome gives 1e9, which fails
  // whatever the tolerance: chromosome 0 at 23.0 against (0, 20.0) gives 3.0, chromosome 1 at 20.0
  // gives 1e9.
  static double Near(const CMimQtlRow& row, int chromosome, double position) {
    return row.chromosome == chromosome ? std::abs(row.position - position) : 1e9;
  }

  MimJobRecord job_;
  std::vector<std::string> questions_;
};

TEST_F(MimInProcessSearchTest, TheScoreSearchFindsBothQtlAndItsTableDoesNotDependOnThreads) {
  job_.mimJobCode = kMimScoreSearch;
  job_.mimScoreFolder = "";
  std::vector<std::string> tables;
  // Both runs write the same file name, so the table is read before the next run replaces it.
  for (const int threads : {1, 4}) {
    job_.mimSearchThreads = threads;
    ASSERT_TRUE(RunScoreForwardSearch(job_).Done());
    tables.push_back(ReadWholeFile("mg_outfstr.csv"));
  }
  // Compared as whole text, so row order and every printed digit must be independent of how the
  // threads share the work.
  EXPECT_EQ(tables[0], tables[1]);
  EXPECT_THAT(tables[0], StartsWith("Replication,MQTL,Chr,Pos,MaxLR,MaxW,Percetile,P1  ,P2  ,"));
  EXPECT_THAT(tables[0], HasSubstr(",P30 ,Stage\n"));

  const ReadModel model = ReadNewModel();
  ASSERT_EQ(model.result, 1);
  ASSERT_EQ(model.qtl.size(), 2u);
  EXPECT_LT(Near(model.qtl[0], 0, 20.0), 6.0);
  EXPECT_LT(Near(model.qtl[1], 1, 30.0), 6.0);
  EXPECT_TRUE(model.pairs.empty());
}

TEST_F(MimInProcessSearchTest, OptimisationMovesTheQtlToTheSimulatedPositions) {
  // The starts lie 9 and 12 cM from the simulated places, beyond the 4 cM allowed below, so a
  // model handed back unmoved would fail.
  ASSERT_TRUE(Refine(kMimOptimize, {Qtl(0, 11.0), Qtl(1, 42.0)}).Done());
  EXPECT_EQ(job_.mimDoneInProcess, 1);
  const ReadModel model = ReadNewModel();
  ASSERT_EQ(model.qtl.size(), 2u);
  EXPECT_LT(Near(model.qtl[0], 0, 20.0), 4.0);
  EXPECT_LT(Near(model.qtl[1], 1, 30.0), 4.0);
}

TEST_F(MimInProcessSearchTest, ASignificantQtlEntersAndAWeakOneOnlyWhenTheUserKeepsIt) {
  ASSERT_TRUE(Refine(kMimAddQtl, {Qtl(0, 20.0)}).Done());
  // The answer defaults to No, so a QTL that needed the question would have been dropped; the
  // second row shows that it passed the criterion by itself.
  EXPECT_TRUE(questions_.empty());
  ReadModel model = ReadNewModel();
  ASSERT_EQ(model.qtl.size(), 2u);
  EXPECT_LT(Near(model.qtl[1], 1, 30.0), 6.0);

  // A third QTL is noise: the user is asked, and No leaves the model alone.
  const std::vector<CMimQtlRow> two = {Qtl(0, 20.0), Qtl(1, 30.0)};
  ASSERT_TRUE(Refine(kMimAddQtl, two, {}, false).Done());
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_THAT(questions_[0],
              StartsWith(" No new QTL has found according the searching criterion \r\n\r\n The "
                         "best QTL is at chromosome "));
  EXPECT_THAT(questions_[0], HasSubstr("\r\n\r\n do you want to keep this QTL?  "));
  EXPECT_EQ(ReadNewModel().qtl.size(), 2u);

  ASSERT_TRUE(Refine(kMimAddQtl, two, {}, true).Done());
  model = ReadNewModel();
  ASSERT_EQ(model.qtl.size(), 3u);
  // The kept QTL is appended after the given ones and carries the start value exactly, not an
  // estimate.
  EXPECT_DOUBLE_EQ(model.qtl[2].additive, kMimStartEffect);
}

TEST_F(MimInProcessSearchTest, AWeakEpistaticPairIsOfferedAndKeptOnYes) {
  const std::vector<CMimQtlRow> two = {Qtl(0, 20.0), Qtl(1, 30.0)};
  job_.mimEpistasisSearchKind = 0;
  ASSERT_TRUE(Refine(kMimAddEpistasis, two, {}, true).Done());
  ASSERT_EQ(questions_.size(), 1u);
  // The question counts QTL from 1 and the model rows from 0, so "1 x 2" comes back as qtl1 = 0
  // and qtl2 = 1.
  EXPECT_THAT(questions_[0],
              StartsWith(" No new Epistasis has found according the searching criterion \r\n\r\n "
                         "The best Epistasis is 1 x 2 and Score = "));
  const ReadModel model = ReadNewModel();
  ASSERT_EQ(model.pairs.size(), 1u);
  EXPECT_EQ(model.pairs[0].qtl1, 0);
  EXPECT_EQ(model.pairs[0].qtl2, 1);
  EXPECT_EQ(model.pairs[0].flagAA, 1);
}

TEST_F(MimInProcessSearchTest, BackwardTestsDropTheNullQtlAndTheNullPair) {
  // Chromosome index 2 has no simulated QTL, so the third row is the one to go and the two real
  // ones keep their order.
  const std::vector<CMimQtlRow> three = {Qtl(0, 20.0), Qtl(1, 30.0), Qtl(2, 25.0)};
  ASSERT_TRUE(Refine(kMimTestQtl, three).Done());
  ReadModel model = ReadNewModel();
  ASSERT_EQ(model.qtl.size(), 2u);
  EXPECT_EQ(model.qtl[0].chromosome, 0);
  EXPECT_EQ(model.qtl[1].chromosome, 1);

  // The epistasis test removes pairs only: the QTL without effect on index 2 stays, and three rows
  // remain.
  ASSERT_TRUE(Refine(kMimTestEpistasis, three, {Pair(0, 2, 1)}).Done());
  model = ReadNewModel();
  EXPECT_EQ(model.qtl.size(), 3u);
  EXPECT_TRUE(model.pairs.empty());
}

TEST_F(MimInProcessSearchTest, SearchesOfNewEpistaticQtlOnF2DataLeaveTheModelAsItWas) {
  job_.mimEffectsDominance = 1;
  for (const int kind : {1, 2}) {
    job_.mimEpistasisSearchKind = kind;
    // The answer is No by default, so a weak find that is offered is declined as well.
    ASSERT_TRUE(Refine(kMimAddEpistasis, {Qtl(0, 20.0)}).Done());
    EXPECT_EQ(job_.mimDoneInProcess, 1);
    EXPECT_EQ(ReadNewModel().qtl.size(), 1u);
  }
}

TEST_F(MimInProcessSearchTest, ACancelledSearchEndsAsCancelled) {
  // Set before either search starts. Refine does not reset the flag, so it ends both.
  job_.mimCancel = true;
  job_.mimJobCode = kMimScoreSearch;
  EXPECT_EQ(RunScoreForwardSearch(job_).ending, MimJobOutcome::Ending::kCancelled);
  EXPECT_EQ(Refine(kMimAddQtl, {Qtl(0, 20.0)}).ending, MimJobOutcome::Ending::kCancelled);
}

}  // namespace
