// The runs of the multi-trait windows on a fake engine: the selection and
// pairs, the commands, the Jointscan runs of all traits and of pairs, the
// assembly of the result pieces with the information block, and the
// permutation test with its reports, thresholds and stopped runs.

#include "analyses/scan/multi_trait_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../dataset/mcd_test_support.h"
#include "../../foundation/in_scratch_folder.h"
#include "analyses/scan/multi_trait_permutation.h"
#include "analyses/scan/multi_trait_result.h"
#include "analyses/scan/multi_trait_setting.h"
#include "analyses/scan/permutation_thresholds.h"
#include "dataset/source_data.h"
#include "fake_engine.h"
#include "foundation/whole_file.h"
#include "synthetic_mcd.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Pairs = std::vector<std::pair<int, int>>;

// Each row checks two steps: the hypothesis index and the cross give the code, and the code alone
// gives the result type. The codes do not simply count up from the index: index 3 of an F2 gives
// 34, not 33, and of the other cross 14.
TEST(MultiTraitSetting, HypothesisCodesAndResultTypesByCross) {
  struct Case {
    int hypothesis;
    bool f2;
    int code;
    int result_type;
  };
  for (const Case& c : {Case{0, true, 30, 430}, Case{1, true, 31, 440}, Case{2, true, 32, 450},
                        Case{3, true, 34, 460}, Case{0, false, 1, 410}, Case{3, false, 14, 420}}) {
    EXPECT_EQ(MultiTraitHypothesisCode(c.hypothesis, c.f2), c.code) << c.hypothesis << c.f2;
    EXPECT_EQ(MultiTraitResultType(c.code), c.result_type) << c.code;
  }
  // Code 2 belongs to none of the rows above, and a code without a result type gives 0.
  EXPECT_EQ(MultiTraitResultType(2), 0);
}

TEST(MultiTraitSetting, ListsSelectTraitsAndPairsComeInTraitOrder) {
  struct Case {
    const char* list;
    std::vector<int> selected;
    Pairs pairs;
  };
  // Lists count traits from 1, selections from 0. In "8, 2, 1, 4" the 8 is dropped, as the data
  // set has five traits, and the rest come out sorted as 0, 1, 3. A list with no valid number
  // selects nothing and so gives no pairs.
  const std::vector<Case> cases = {
      {"1-3", {0, 1, 2}, {{0, 1}, {0, 2}, {1, 2}}},
      {"8, 2, 1, 4", {0, 1, 3}, {{0, 1}, {0, 3}, {1, 3}}},
      {"1-4", {0, 1, 2, 3}, {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}},
      {"7", {}, {}},
  };
  for (const Case& c : cases) {
    // Each case loads the data set afresh, so the marks of one list cannot reach the next.
    LoadedMcd loaded = LoadMcdText(SyntheticMcdText({"B1", 2, 5}));
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    CSourceData& data = *loaded.data;
    data.m_traits[4].m_selected = 1;  // an earlier selection goes
    const std::vector<int> flags = SelectTraitsByList(data, c.list);
    // There is one flag for each trait of the data set, however few the list selects.
    EXPECT_EQ(flags.size(), 5u);
    EXPECT_EQ(SelectedTraits(data), c.selected) << c.list;
    EXPECT_EQ(SelectedTraitPairs(data), c.pairs) << c.list;
  }
}

class MultiTraitRunTest : public InScratchFolder {
 protected:
  // The reference points into loaded_, so a test must not use it after another Load. The check is
  // an EXPECT because ASSERT needs a function that returns void.
  CSourceData& Load(const SyntheticMcd& spec) {
    loaded_ = LoadMcdText(SyntheticMcdText(spec), "cross.mcd");
    EXPECT_EQ(loaded_.result, 1) << loaded_.Failure();
    return *loaded_.data;
  }
  // A run of the traits (0-based) of the loaded data set, selected.
  MultiTraitRun Run(MappingMethod method, std::vector<int> traits, bool pairwise = false) {
    CSourceData& data = *loaded_.data;
    // Without this, a second run prepared in the same test would also carry the traits of the
    // first.
    data.ClearTraitSelection();
    for (int t : traits) data.m_traits[t].m_selected = 1;
    MultiTraitRun run;
    run.method = method;
    // The name stays the same for every method and hypothesis code, so tests that change either
    // one still look for "my cross-I-M1". The space in it checks that paths are not split.
    run.result_path = folder().File("my cross-I-M1.qrt");
    run.hypothesis_code = 1;
    run.settings.walk = "2.0";
    run.settings.regression_method = "0";
    run.traits = traits;
    // The pairs come from the selection marks, so those have to be set first. An empty list of
    // pairs makes this a run of all traits together.
    if (pairwise) run.pairs = SelectedTraitPairs(data);
    return run;
  }
  // A file that is missing gives no lines, since the first getline fails, so a comparison with
  // expected lines reports it.
  std::vector<std::string> Lines(const std::string& name) const {
    std::vector<std::string> lines;
    std::ifstream file(folder().File(name));
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
  }
  // The trait numbers are the text of the command's argument, counted from 1.
  std::vector<std::string> StepscanTraits() const {
    std::vector<std::string> traits;
    for (const FakeRun& run : engine_.Runs())
      if (run.module == "Stepscan") traits.push_back(run.trait);
    return traits;
  }

  // The engine keeps its list of runs for the whole test. A test that starts several runs
  // therefore reads the last entry or counts on from the current size.
  FakeEngine engine_;
  ScanRunControl control_;
  MultiTraitProgress progress_;
  LoadedMcd loaded_;
};

TEST_F(MultiTraitRunTest, CommandsAndNamesOfTheWindows) {
  Load({"SF2", 2, 5});
  MultiTraitRun run = Run(MappingMethod::kInterval, {1, 4});
  run.hypothesis_code = 30;
  // The output is an argument and need not be the run's result path, which lets the run of a pair
  // write elsewhere. With no chromosome set the command says "-c 0".
  EXPECT_EQ(MultiTraitJointscanCommand(run, "/data/mycross-I-M30.qrt"),
            "Jointscan -V -A -i tmp.00c -o /data/mycross-I-M30.qrt -m tmp.00m -M 3 -t 0 -c 0 -d "
            "2.0 -I 30");
  // The composite command also reads the cofactor table through -S and gives -n and -w. The test
  // sets neither of these two, so 5 and 10.0 are the defaults of the settings.
  run.method = MappingMethod::kComposite;
  run.chromosome = 2;
  EXPECT_EQ(MultiTraitJointscanCommand(run, "/w/r.qrt"),
            "Jointscan -V -A -i tmp.00c -o /w/r.qrt -m tmp.00m  -S tmp.00r -M 6 -t 0 -c 2 -d 2.0 "
            "-n 5 -w 10.0 -I 30");
  // The trait is counted from 1, so 2 is index 1, the first selected trait. The output tmp.00r is
  // the file that the composite Jointscan command reads with -S.
  EXPECT_EQ(MultiTraitStepscanCommand(run, 2),
            "Stepscan -V -A -i tmp.00c -o tmp.00r -m tmp.00m -M 0 -t 2 -F 0.1 -B 0.1");

  // The name loses its folder, its spaces and its extension. An interval name ends in the
  // hypothesis code, whereas the composite name below stays "C-M" although code 32 is passed.
  EXPECT_EQ(MultiTraitResultName("/data/my cross.mcd", MappingMethod::kInterval, 30),
            "mycross-I-M30.qrt");
  EXPECT_EQ(MultiTraitResultName("/w/F2 data.mcd", MappingMethod::kComposite, 32),
            "F2data-C-M.qrt");
  // A pair's output: the result path without ".qrt", the pair, ".qrt"; a
  // path without the extension keeps its whole name.
  EXPECT_EQ(MultiTraitPairOutput("/a.qrt.d/r.qrt", {0, 3}), "/a.qrt.d/r-1-4.qrt");
  EXPECT_EQ(MultiTraitPairOutput("/w/r.dat", {1, 2}), "/w/r.dat-2-3.qrt");
}

TEST_F(MultiTraitRunTest, AllTraitsRunOnceOnTheirMarksAndLogTheirCommands) {
  CSourceData& data = Load({"B1", 2, 5});
  for (MappingMethod method : {MappingMethod::kInterval, MappingMethod::kComposite}) {
    const MultiTraitRun run = Run(method, {2, 4});
    // The second round uses the same folder and data set. The whole of cmd.txt is compared in both
    // rounds, so the second run has to start the log anew instead of adding to it.
    RunMultiTraitMapping(engine_.Drivers(), data, run, control_, progress_);
    const FakeJointRun joint = engine_.JointRuns().back();
    EXPECT_EQ(joint.output, run.result_path);
    EXPECT_THAT(joint.traits, ElementsAre(3, 5));
    // The mark is a "+" before the name of a selected trait, and it is still there after the run.
    EXPECT_EQ(data.m_traits[2].m_name, "+t3");
    const std::vector<std::string> commands = Lines("cmd.txt");
    if (method == MappingMethod::kInterval) {
      EXPECT_EQ(joint.model, "3");
      EXPECT_THAT(commands, ElementsAre(MultiTraitJointscanCommand(run, run.result_path)));
    } else {
      // The cofactors of the first selected trait; the table holds two.
      EXPECT_EQ(joint.model, "6");
      // The list covers both rounds, so a single entry also shows that the interval round ran no
      // Stepscan.
      EXPECT_THAT(StepscanTraits(), ElementsAre("3"));
      // Stepscan has to come first, because Jointscan reads the cofactor table that it writes.
      EXPECT_THAT(commands, ElementsAre(MultiTraitStepscanCommand(run, 3),
                                        MultiTraitJointscanCommand(run, run.result_path)));
    }
  }
}

TEST_F(MultiTraitRunTest, PairsRunOneByOneOnTheirOwnMarksAndOutputs) {
  CSourceData& data = Load({"B1", 2, 7});
  const MultiTraitRun run = Run(MappingMethod::kComposite, {2, 4, 6}, true);
  int edits = 0;
  control_.edit_cofactors = [&edits] { ++edits; };
  RunMultiTraitMapping(engine_.Drivers(), data, run, control_, progress_);
  std::vector<std::string> outputs;
  std::vector<std::vector<int>> traits;
  for (const FakeJointRun& joint : engine_.JointRuns()) {
    outputs.push_back(joint.output);
    traits.push_back(joint.traits);
  }
  const std::string base = folder().File("my cross-I-M1");
  // Indexes 2, 4 and 6 appear as 3, 5 and 7 in the file names, which keep the result path up to
  // its extension.
  EXPECT_THAT(outputs, ElementsAre(base + "-3-5.qrt", base + "-3-7.qrt", base + "-5-7.qrt"));
  EXPECT_THAT(traits, ElementsAre(ElementsAre(3, 5), ElementsAre(3, 7), ElementsAre(5, 7)));
  // The cofactors are chosen again for each pair, on its first trait. Trait 3 leads two pairs and
  // so appears twice.
  EXPECT_THAT(StepscanTraits(), ElementsAre("3", "3", "5"));
  EXPECT_EQ(edits, 3);
  // The progress counts pairs from 1 and ends at the last one. CurrentPairText takes the same
  // count, so 3 names the third pair.
  EXPECT_EQ(progress_.pair.load(), 3);
  EXPECT_EQ(CurrentPairText(run, 3), "5,7");
  // The selection stays on the last pair; a pairwise run writes no commands.
  EXPECT_THAT(SelectedTraits(data), ElementsAre(4, 6));
  EXPECT_FALSE(Exists("cmd.txt"));
}

TEST_F(MultiTraitRunTest, AFailingModuleEndsTheRunWithItsMessage) {
  CSourceData& data = Load({"B1", 2, 3});
  // The second of three Jointscan runs fails. The engine then lists one joint run, so the failing
  // one is not recorded and the third pair was not started.
  engine_.FailAt("Jointscan", 2);
  const MultiTraitRun run = Run(MappingMethod::kInterval, {0, 1, 2}, true);
  try {
    RunMultiTraitMapping(engine_.Drivers(), data, run, control_, progress_);
    // Reached only if no error was thrown, so a run that ignores the exit code cannot pass the
    // test.
    FAIL() << "the run went on";
  } catch (const ScanRunError& error) {
    EXPECT_STREQ(error.what(),
                 "Jointscan ended with exit code 1; its messages are in veltrix.log.");
  }
  EXPECT_EQ(engine_.JointRuns().size(), 1u);
}

// The largest statistic (fifth field) of each "-s" ... "-e" block in order.
std::vector<double> BlockMaxima(const std::string& text) {
  std::vector<double> maxima;
  std::istringstream lines(text);
  bool in_block = false;
  for (std::string line; std::getline(lines, line);) {
    if (line == "-s" || line == "-e") {
      in_block = line == "-s";
      // Each "-s" opens a new maximum at 0, so a block without rows, or with negative statistics
      // alone, still has its entry and the order of the blocks holds.
      if (in_block) maxima.push_back(0.0);
      continue;
    }
    std::istringstream words(line);
    std::string skipped;
    double value = 0.0;
    // Four words are skipped before the number. A line with fewer fields, or with a fifth field
    // that is no number, leaves the maximum as it was.
    if (in_block && words >> skipped >> skipped >> skipped >> skipped >> value)
      maxima.back() = std::max(maxima.back(), value);
  }
  return maxima;
}

TEST_F(MultiTraitRunTest, ThePiecesOfAllTraitsJoinTheResultWithTheirInformationBlock) {
  CSourceData& data = Load({"B1", 2, 5, 1});
  MultiTraitRun run = Run(MappingMethod::kInterval, {0, 1, 3});
  // A piece that a stopped run left is not taken twice.
  WriteTextFile("\n-s\n 1 1 Mk-1-1 0.0 99.0\n-e\n", MultiTraitPiece(run.result_path, 2));
  RunMultiTraitMapping(engine_.Drivers(), data, run, control_, progress_);
  // Entry 0 belongs to the joint test and entry t + 1 to trait t. The run of traits 0, 1 and 3
  // thus takes 11.5, 13.25 and 14.0, and then 12.5 for the joint test, which comes last in the
  // file.
  const std::vector<double> thresholds = {12.5, 11.5, 13.25, 9.0, 14.0, 11.5};
  {
    ASSERT_TRUE(CreateMultiTraitResult(run.result_path, "\r\n"));
    // The stream appends, so the heading that was just created stays. It closes at the end of this
    // block, before the file is read back.
    std::ofstream result(run.result_path, std::ios::binary | std::ios::app);
    AppendMultiTraitPieces(result, run);
    WriteQrtMultiTraitInfo(result, data, run, thresholds);
  }
  const std::string text = ReadWholeFile(run.result_path);
  // Searching backwards from position 0 can match only at the start, so this tests how the text
  // begins. The first piece must follow the heading directly.
  EXPECT_EQ(text.rfind("#=# Graphic Format of Mapping Result #=#\n"
                       "#=# Used by Davozar AVI Veltrixian V2.5 #=#\n\n\n# Chromosome",
                       0),
            0u);
  // The blocks come as traits 1, 2 and 4 and then the joint test: trait 4 gives 10 * 4 + 1 / 100 =
  // 40.01. The 99 of the old piece must not appear.
  EXPECT_THAT(BlockMaxima(text), ElementsAre(10.01, 20.01, 40.01, 100.01));
  const std::string sd = "1.068000  ";
  EXPECT_EQ(text.substr(text.find("\n-tnum")),
            "\n-tnum 4  t1  t2  t4  Joint-Trait  " + sd + sd + sd +
                " 1.0  \n-cnum 2\n\n"
                "c1 2 m1_1 0.0000 m1_2 20.0000 \n"
                "c2 2 m2_1 0.0000 m2_2 20.0000 \n"
                "\n-threshold 11.50 13.25 14.00 12.50 \n-mtraits 410 \n-otrait 1 \n-cross B1 \n"
                "-origin first-marker\n")
      << "(the file's CR LF read as LF)";
  // Piece 0 is that of the joint test and the others carry the trait number from 1. Joining the
  // result leaves none of them behind.
  for (int number : {0, 1, 2, 4})
    EXPECT_FALSE(Exists(MultiTraitPiece("my cross-I-M1.qrt", number)));
}

TEST_F(MultiTraitRunTest, ThePiecesOfPairsJoinPairByPairWithOneChromosome) {
  CSourceData& data = Load({"SF2", 3, 3});
  // A name unlike "t2" shows that the labels are built from the trait names, while the numbers in
  // brackets come from the pair.
  data.m_traits[1].m_name = "B";
  MultiTraitRun run = Run(MappingMethod::kInterval, {0, 1, 2}, true);
  run.hypothesis_code = 32;
  // With one chromosome chosen, the information block lists c2 alone and gives 1 as the number of
  // chromosomes, though the data set has more.
  run.chromosome = 2;
  RunMultiTraitMapping(engine_.Drivers(), data, run, control_, progress_);
  std::ostringstream result;
  AppendMultiTraitPieces(result, run);
  // Each pair has three thresholds, one for each of its traits and one for its joint test, so
  // three pairs need nine.
  WriteQrtMultiTraitInfo(result, data, run, std::vector<double>(9, 11.5));
  const std::string text = result.str();
  // Run k of the pair (a, b): a, b and the joint test.
  EXPECT_THAT(BlockMaxima(text),
              ElementsAre(10.01, 20.01, 100.01, 10.02, 30.02, 100.02, 20.03, 30.03, 100.03));
  const std::string values = " 1.068000 1.068000 1.0 ";
  EXPECT_EQ(text.substr(text.find("\n-tnum")),
            "\n-tnum 9  t1(1,2) B(1,2) t1+B t1(1,3) t3(1,3) t1+t3 B(2,3) t3(2,3) B+t3" + values +
                values + values +
                "\n-cnum 1\n\nc2 2 m2_1 0.0000 m2_2 20.0000 \r\n"
                "\r\n-threshold 11.50 11.50 11.50 11.50 11.50 11.50 11.50 11.50 11.50 \n"
                "-mtraits 450 \n-otrait 0 \n-cross SF2 \n-origin first-marker\n");
}

// A run whose every fit failed: each profile row of each of its pieces holds
// the failed statistic -666. One fitted row anywhere, or no row at all, is
// no such run. The failed run's pieces are deleted.
TEST_F(MultiTraitRunTest, ARunFailedWhenEveryRowOfItsPiecesHoldsAFailedFit) {
  Load({"B1", 2, 3});
  const std::string heading = "\n# Chromosome   Marker   MarkerName  Position    LR(H1:H0)\n";
  const std::string failed =
      heading + "-s\n     1     0  Telomere.1  0.0001000  -666.0000 666.0000000\n"
                "     1     1  m1_1        0.0201000  -666.0000 666.0000000\n-e\n";
  const std::string fitted =
      heading + "-s\n     1     0  Telomere.1  0.0001000  -666.0000 666.0000000\n"
                "     1     1  m1_1        0.0201000     0.0012 0.0100000\n-e\n";
  struct Case {
    bool pairwise;
    int fitted_piece;  // the piece (in the run's order) with a fitted row; -1 none
    bool written = true;
    bool every_fit_failed = false;
  };
  // Pieces count from 0 in the run's order. For all traits, 3 is the piece of the joint test and 0
  // that of trait 1. For pairs, 7 is the second trait of the last pair and 2 the joint test of the
  // first.
  const Case cases[] = {
      {false, -1, true, true}, {false, 3}, {false, 0}, {false, -1, false},
      {true, -1, true, true},  {true, 7},  {true, 2},  {true, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pairwise << " " << c.fitted_piece << " " << c.written);
    const MultiTraitRun run = Run(MappingMethod::kInterval, {0, 1, 2}, c.pairwise);
    std::vector<std::string> pieces;
    if (c.pairwise) {
      for (const std::pair<int, int>& pair : run.pairs) {
        const std::string output = MultiTraitPairOutput(run.result_path, pair);
        // The order within a pair is first trait, second trait, joint test, which the piece
        // numbers in the cases rely on.
        for (int number : {pair.first + 1, pair.second + 1, 0})
          pieces.push_back(MultiTraitPiece(output, number));
      }
    } else {
      for (int number : {1, 2, 3, 0}) pieces.push_back(MultiTraitPiece(run.result_path, number));
    }
    for (std::size_t p = 0; p < pieces.size() && c.written; ++p)
      WriteTextFile(static_cast<int>(p) == c.fitted_piece ? fitted : failed, pieces[p]);
    EXPECT_EQ(EveryMultiTraitFitFailed(run), c.every_fit_failed);
    // The deletion also clears the folder for the next case. Otherwise a case that writes no
    // pieces would find those of the case before it. Here it must cope with missing pieces too.
    DeleteMultiTraitPieces(run);
    for (const std::string& piece : pieces) EXPECT_FALSE(std::filesystem::exists(piece)) << piece;
  }
}

// Permutation tests: R replications of the fake engine, whose k-th Jointscan
// run gives trait t the maximum 10 t + k / 100 and the joint test 100 + k / 100.
class MultiTraitPermutationTest : public MultiTraitRunTest {
 protected:
  MultiTraitPermutationOutcome Permute(CSourceData& data, const MultiTraitRun& run) {
    MultiTraitPermutationOutcome outcome;
    RunMultiTraitPermutations(engine_.Drivers(), data, run, control_, progress_, outcome);
    return outcome;
  }
  // Stops the test once the fake engine has run `runs` Jointscans.
  void StopAfter(std::size_t runs) {
    // The count includes every joint run since the test began, so a later call must add the runs
    // that are already there.
    control_.stop_requested = [this, runs] { return engine_.JointRuns().size() >= runs; };
  }
};

TEST_F(MultiTraitPermutationTest, AllTraitsGiveTheRawAndTheSortedReport) {
  CSourceData& data = Load({"B1", 2, 5});
  MultiTraitRun run = Run(MappingMethod::kInterval, {1, 4});
  run.permutations = 3;
  const MultiTraitPermutationOutcome outcome = Permute(data, run);
  // The raw report keeps the replications in the order in which they ran, one line each under the
  // heading.
  EXPECT_THAT(
      Lines("my cross-I-M1-pm-tmp.txt"),
      ElementsAre("Trait-2\t\tTrait-5\t\tAll-Traits\tReplication",
                  "20.010000\t50.010000\t100.010000\t1", "20.020000\t50.020000\t100.020000\t2",
                  "20.030000\t50.030000\t100.030000\t3"));
  EXPECT_EQ(outcome.report_path, folder().File("my cross-I-M1-pm.txt"));
  // The table is sorted with the largest maximum first, and its P-Val is the order divided by the
  // number of replications: 1 / 3 = 0.3333.
  EXPECT_THAT(Lines("my cross-I-M1-pm.txt"),
              ElementsAre("   Trait-2    Trait-5   All-Traits   Order     P-Val",
                          "   20.0300    50.0300   100.0300       1      0.3333",
                          "   20.0200    50.0200   100.0200       2      0.6667",
                          "   20.0100    50.0100   100.0100       3      1.0000"));
  ASSERT_EQ(outcome.tables.size(), 1u);
  EXPECT_THAT(outcome.tables[0].front(), ElementsAre(20.03, 50.03, 100.03));
  EXPECT_EQ(progress_.replication.load(), 3);
}

TEST_F(MultiTraitPermutationTest, PairsSortTheirRowsIntoTheRawReportOnly) {
  CSourceData& data = Load({"B1", 2, 3});
  MultiTraitRun run = Run(MappingMethod::kComposite, {0, 1, 2}, true);
  // The pairs run one after the other, two replications each, so the six joint runs go 1 and 2, 3
  // and 4, 5 and 6. Rank 1 of trait 1 in the pair (1,3) is therefore 10.04, from run 4.
  run.permutations = 2;
  int edits = 0;
  control_.edit_cofactors = [&edits] { ++edits; };
  const MultiTraitPermutationOutcome outcome = Permute(data, run);
  EXPECT_EQ(outcome.report_path, folder().File("my cross-I-M1-pm-tmp.txt"));
  EXPECT_FALSE(Exists("my cross-I-M1-pm.txt"));
  EXPECT_THAT(Lines("my cross-I-M1-pm-tmp.txt"),
              ElementsAre("Rank t1(1,2)\t\tt2(1,2)\t\tt1+t2\t\tt1(1,3)\t\tt3(1,3)\t\tt1+t3\t\t"
                          "t2(2,3)\t\tt3(2,3)\t\tt2+t3\t\t",
                          "    1   10.020000\t\t20.020000\t\t100.020000\t\t10.040000\t\t30.040000"
                          "\t\t100.040000\t\t20.060000\t\t30.060000\t\t100.060000\t\t",
                          "    2   10.010000\t\t20.010000\t\t100.010000\t\t10.030000\t\t30.030000"
                          "\t\t100.030000\t\t20.050000\t\t30.050000\t\t100.050000\t\t"));
  // Each replication chooses its cofactors on the pair's first trait, with
  // no dialog, and maps into the pieces of the result path.
  EXPECT_THAT(StepscanTraits(), ElementsAre("1", "1", "1", "1", "2", "2"));
  EXPECT_EQ(edits, 0);
  EXPECT_EQ(engine_.JointRuns().back().output, run.result_path);
  EXPECT_EQ(outcome.tables.size(), 3u);
}

// A stopped test keeps the replications that finished in its raw report
// (two traits at a time, a report of its own) and writes no table: the last
// finished test's stays.
TEST_F(MultiTraitPermutationTest, AStoppedTestKeepsTheReplicationsThatFinished) {
  CSourceData& data = Load({"B1", 2, 3});
  MultiTraitRun all = Run(MappingMethod::kInterval, {0, 2});
  all.permutations = 10;
  StopAfter(2);
  const MultiTraitPermutationOutcome joint = Permute(data, all);
  ASSERT_EQ(joint.tables.size(), 1u);
  EXPECT_EQ(joint.tables[0].size(), 2u);
  EXPECT_EQ(joint.report_path, folder().File("my cross-I-M1-pm-tmp.txt"));
  // The heading and the two finished replications.
  EXPECT_EQ(Lines("my cross-I-M1-pm-tmp.txt").size(), 3u);
  EXPECT_FALSE(Exists("my cross-I-M1-pm.txt"));

  MultiTraitRun pairs = Run(MappingMethod::kInterval, {0, 1, 2}, true);
  pairs.permutations = 2;
  const std::vector<std::string> joint_report = Lines("my cross-I-M1-pm-tmp.txt");
  // Two runs are already counted, so the test stops after three more. These give the first pair
  // both of its replications, the second pair one and the third none.
  StopAfter(engine_.JointRuns().size() + 3);
  const MultiTraitPermutationOutcome stopped = Permute(data, pairs);
  ASSERT_EQ(stopped.tables.size(), 3u);
  EXPECT_EQ(stopped.tables[0].size(), 2u);
  EXPECT_EQ(stopped.tables[1].size(), 1u);
  EXPECT_THAT(stopped.tables[2], IsEmpty());
  EXPECT_EQ(stopped.report_path, folder().File("my cross-I-M1-pm-cancelled.txt"));
  EXPECT_EQ(Lines("my cross-I-M1-pm-tmp.txt"), joint_report);
  const std::vector<std::string> report = Lines("my cross-I-M1-pm-cancelled.txt");
  ASSERT_EQ(report.size(), 3u);
  // The line of rank 2 has values for the first pair alone. The other two pairs lack a second
  // replication, and their three columns each give the six dashes.
  EXPECT_TRUE(report[2].ends_with("\t\t-\t\t-\t\t-\t\t-\t\t-\t\t-\t\t")) << report[2];
}

TEST_F(MultiTraitPermutationTest, AReportThatCannotBeCreatedEndsTheTest) {
  CSourceData& data = Load({"B1", 2, 2});
  // A folder that already has the report's name makes it impossible to create the file.
  std::filesystem::create_directory(folder().File("my cross-I-M1-pm-tmp.txt"));
  try {
    Permute(data, Run(MappingMethod::kInterval, {0, 1}));
    FAIL() << "the test went on";
  } catch (const ScanRunError& error) {
    EXPECT_EQ(error.what(), "Veltrixpad cannot create the file <" +
                                folder().File("my cross-I-M1-pm-tmp.txt") + ">. ");
  }
  // The report is created before the first replication, so the failure shows before any mapping
  // has run.
  EXPECT_THAT(engine_.JointRuns(), IsEmpty());
}

TEST(MultiTraitThresholds, TheOrderStatisticOfTestsWhoseReplicationsAllFinishedToOneDecimal) {
  EXPECT_DOUBLE_EQ(RoundToTenths(12.34), 12.3);
  EXPECT_DOUBLE_EQ(RoundToTenths(12.35), 12.4);
  // Ten sorted rows: trait 2 (0-based 1) 20.34, 19.34, ...; joint 30.35, ...
  MaximaTable table;
  for (int i = 0; i < 10; ++i) table.push_back({20.34 - i, 30.35 - i});
  MultiTraitRun run;
  run.traits = {1};
  run.permutations = 10;
  struct Case {
    std::size_t rows;
    double level;
    double trait, joint;  // 11.5: kept, as the test did not finish
  };
  // The row taken is the level times the number of replications, rounded up. 0.05 * 10 gives row
  // 1, 20.34 and 30.35, and 0.5 * 10 gives row 5, 16.34 and 26.35, each then rounded to tenths.
  for (const Case& c :
       {Case{10, 0.05, 20.3, 30.4}, Case{10, 0.5, 16.3, 26.4}, Case{3, 0.05, 11.5, 11.5},
        Case{3, 0.5, 11.5, 11.5}, Case{0, 0.05, 11.5, 11.5}}) {
    // Entry 0 is the joint test and entry 2 is trait index 1. Entries 1 and 3 belong to traits
    // outside the run and must keep their values.
    std::vector<double> thresholds(4, 11.5);
    const MaximaTable finished(table.begin(), table.begin() + static_cast<long>(c.rows));
    EXPECT_EQ(
        TakeMultiTraitThresholds(run, std::vector<MaximaTable>{finished}, c.level, thresholds),
        c.rows == 10);
    EXPECT_THAT(thresholds, ElementsAre(c.joint, 11.5, c.trait, 11.5)) << c.rows << " " << c.level;
  }

  // Pairs: three entries each; a pair whose replications did not all finish
  // keeps its own.
  run.pairs = {{0, 1}, {0, 2}, {1, 2}};
  run.permutations = 2;
  std::vector<double> pairs(9, 11.5);
  // Of the two replications asked for, the first pair has both, the second one and the third none.
  const std::vector<MaximaTable> tables = {
      {{12.34, 13.0, 14.35}, {1.0, 2.0, 3.0}}, {{22.0, 23.0, 24.0}}, {}};
  // One finished pair is enough for a true result. Its first row, 12.34, 13.0 and 14.35, becomes
  // 12.3, 13.0 and 14.4.
  EXPECT_TRUE(TakeMultiTraitThresholds(run, tables, 0.05, pairs));
  EXPECT_THAT(pairs, ElementsAre(12.3, 13.0, 14.4, 11.5, 11.5, 11.5, 11.5, 11.5, 11.5));
}

}  // namespace
