/*
 * Pins down Bayesian interval mapping from its inputs to its report: the parameter file text, the
 * seed step, the progress text, the command of a trait and the run over a range of traits. The
 * pure text functions are compared with literal strings. The run tests load a synthetic cross, let
 * RunBayesianTraits drive a fake library through the engine's drivers, and then look at the calls
 * the fake recorded, cmd.txt and the text built from the outcome. Trait bounds passed in count
 * from 0, while commands, outcomes and headings count from 1.
 */
#include "analyses/scan/bayesian_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analyses/scan/bim_parameter_file.h"
#include "dataset/source_data.h"
#include "fake_bayesian_library.h"
#include "fake_engine.h"
#include "synthetic_mcd.h"
#include "../../dataset/mcd_test_support.h"
#include "../../foundation/in_scratch_folder.h"

namespace {

using ::testing::ElementsAre;

TEST(BimParameterFile, TheDialogsFileIsTheDefaultFileWithTheStartingQtlLines) {
  // The ten default lines with the two empty lines of the starting QTL
  // after the fourth.
  std::string expected = kDefaultBimParameters;
  std::size_t fourth_end = 0;
  // Each pass moves the index just past one more newline, so after four passes it stands at the
  // start of the fifth line, where the insertion pushes the rest down.
  for (int line = 0; line < 4; ++line) fourth_end = expected.find('\n', fourth_end) + 1;
  expected.insert(fourth_end, "\n\n");
  EXPECT_EQ(BimParameterFileText({}), expected);

  BimParameterTexts texts;
  texts.revjump = "27";
  texts.nqtl = "2";
  texts.chromosomes = "1 3";
  texts.loci = "12.5 40";
  // An emptied field does not remove its line: the tenth line keeps its first value and the two
  // separating blanks ("0  "), so the lines after it stay in place.
  texts.add_prior_sd = "";
  EXPECT_EQ(BimParameterFileText(texts),
            "0xa00000\n0.1  0.1\n100000  100\n2\n1 3\n12.5 40\n0.5  -1\n1  -1\n3  -1\n0  \n0  0\n3\n");
}

// A typed number from 5 to 33 is an index into the choices and is replaced by that choice's
// written value, as 27 becomes 0xa00000. Smaller numbers, negative ones included, stay as typed,
// and 34 or more, beyond the last index, becomes 1.
TEST(BimParameterFile, TheRevjumpLineFollowsTheEditsIntegerValue) {
  const struct {
    const char* typed;
    const char* line;
  } cases[] = {
      {"0", "0\n"},          {"2", "2\n"},         {"4", "4\n"},
      {"0x300", "0x300\n"},  // its integer value is 0: written as typed
      {"-3", "-3\n"},        {"5", "0x00\n"},      {"18", "0x100000\n"},
      {"27", "0xa00000\n"},  {"33", "0x3000000\n"}, {"34", "1\n"},
      {"40", "1\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(RevjumpLine(c.typed), c.line) << c.typed;
}

TEST(BimParameterFile, EachCombinationWritesTheSumOfTheBitsItsTextNames) {
  const auto choices = RevjumpChoices();
  // Stops the test on a different count, since the indices below are fixed positions in this list.
  ASSERT_EQ(choices.size(), 34u);
  EXPECT_STREQ(choices[1].text, "1 - Poisson");
  for (std::size_t i = 5; i < choices.size(); ++i) {
    const std::string text = choices[i].text;
    const std::size_t dash = text.find(" - ");
    // The text leads with the value written ...
    EXPECT_EQ(text.substr(0, dash), choices[i].written) << i;
    // Entries 22 to 32 are the combinations; the others are checked for their leading value and
    // then skipped.
    if (i < 22 || i > 32) continue;
    // ... and, for a combination, names the bits that sum to it.
    long sum = 0;
    // The search starts at the dash so that the leading total is not added to its own parts. Going
    // on from at + 2 steps over the "0x" just found, which would otherwise match forever; strtol
    // stops by itself at the first character that is no hex digit.
    for (std::size_t at = text.find("0x", dash); at != std::string::npos; at = text.find("0x", at + 2))
      sum += std::strtol(text.c_str() + at, nullptr, 16);
    EXPECT_EQ(std::strtol(choices[i].written, nullptr, 16), sum) << text;
  }
}

TEST(BayesianRun, NewSeedTakesOneStepOfTheMinimalStandardGenerator) {
  // The LL suffixes keep the product in 64 bits: 17798530796963 is far beyond 32 bits. Its
  // remainder by 2147483647 is 186330627, the next seed.
  const std::int64_t next = 16807LL * 1058995109LL % 2147483647LL;
  EXPECT_EQ(NextBayesianSeed("1058995109"), std::to_string(next));
  EXPECT_EQ(NextBayesianSeed("1"), "16807");
  // A seed the generator would keep at 0 starts from state 1.
  EXPECT_EQ(NextBayesianSeed("0"), "16807");
  // Text that is no number gives the same result as 0, one step from state 1.
  EXPECT_EQ(NextBayesianSeed("seed"), "16807");
}

TEST(BayesianRun, TheProgressShowsThePagesTextBelowTheTraitLine) {
  // The range has both ends counted from 0 and included, so 0 to 9 is shown as a total of 10.
  EXPECT_EQ(BayesianRunProgress(3, 0, 9, "Bayscan trait 3: burn-in 40%"),
            "\r\n  Bayesian Interval mapping may take long time!\r\n"
            "\r\n      ====== Please be patient ======"
            "\r\n\r\n          Traits --> 3 / 10"
            "\r\n\r\n                  Bayscan trait 3: burn-in 40%");
}

class BayesianRunTest : public InScratchFolder {
 protected:
  // Writes the trait file under the name that Run() puts in trait_file, so a test calls this
  // before the run. The returned reference points into loaded_, and a second Load in the same test
  // would leave it dangling. The result is checked with EXPECT because gtest's ASSERT macros need
  // a function returning void.
  CSourceData& Load(const SyntheticMcd& spec) {
    loaded_ = LoadMcdText(SyntheticMcdText(spec), "cross.mcd");
    EXPECT_EQ(loaded_.result, 1) << loaded_.Failure();
    folder().Write("cross.00t", loaded_.traitFile);
    return *loaded_.data;
  }
  // first and last count from 0 and are both included; chromosome goes unchanged into the "-c"
  // argument. The seed "77" reappears in the commands of all traits of a run.
  static BayesianRun Run(int first, int last, int chromosome) {
    BayesianRun run;
    run.seed = "77";
    run.first_trait = first;
    run.last_trait = last;
    run.chromosome = chromosome;
    run.trait_file = "cross.00t";
    return run;
  }
  // Returns the lines of cmd.txt in file order, one command per trait run; a file that cannot be
  // opened gives an empty list.
  std::vector<std::string> Commands() const {
    std::vector<std::string> lines;
    std::ifstream file(folder().File("cmd.txt"));
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
  }

  FakeBayesianLibrary library_;
  // Takes the address of library_, which is therefore declared first: it is built before the
  // engine and destroyed after it.
  FakeEngine engine_{&library_};
  ScanRunControl control_;
  LoadedMcd loaded_;
};

TEST_F(BayesianRunTest, TheCommandOfATraitSplitsIntoTheLibrarysArguments) {
  const std::string command = BayesianCommand(4, 2, "1058995109");
  EXPECT_EQ(command,
            "Bayscan -V -A -i tmp.00c -o tmpr-4.txt  -e tmplog.txt -m tmp.00m  -s 1058995109 "
            "-t 4 -c 2 > NULL");
  // No shell is involved: runs of blanks separate arguments just as single ones do, and ">" and
  // "NULL" reach the library as two ordinary arguments.
  EXPECT_EQ(engine_.Drivers().RunBayscan(command), 1);
  EXPECT_THAT(library_.Calls(),
              ElementsAre(ElementsAre("Bayscan", "-V", "-A", "-i", "tmp.00c", "-o", "tmpr-4.txt",
                                      "-e", "tmplog.txt", "-m", "tmp.00m", "-s", "1058995109",
                                      "-t", "4", "-c", "2", ">", "NULL")));
}

TEST_F(BayesianRunTest, EachTraitOfTheRangeIsOneLibraryCallAfterTheConversion) {
  CSourceData& data = Load({"B1", 2, 9});
  std::vector<int> started;
  control_.trait_started = [&started](int trait) { started.push_back(trait); };
  const BayesianRunOutcome outcome = RunBayesianTraits(engine_.Drivers(), data, Run(3, 5, 2), control_);
  EXPECT_EQ(outcome.last_result, 1);
  EXPECT_EQ(outcome.last_trait, 6);
  EXPECT_THAT(started, ElementsAre(4, 5, 6));
  EXPECT_THAT(library_.Traits(), ElementsAre(4, 5, 6));
  // The conversion has to come first because it leaves tmp.00c, the file the commands name as
  // input with "-i".
  EXPECT_EQ(engine_.Runs().front().module, "Linkgen");
  EXPECT_TRUE(Exists("tmp.00c"));
  EXPECT_THAT(Commands(), ElementsAre(BayesianCommand(4, 2, "77"), BayesianCommand(5, 2, "77"),
                                      BayesianCommand(6, 2, "77")));

  // The first argument counts from 0 and last_trait from 1, so 3 and 6 give the sections of traits
  // 4, 5 and 6.
  EXPECT_EQ(BayesianResultText(3, outcome),
            "Result of Bayesian Interval Mapping\n==================================\n"
            "\n========= Trait - 4 =========\n\nchain of trait 4\n"
            "\n==================================\n\nsummary of trait 4\n"
            "\n==================================\n\n"
            "\n========= Trait - 5 =========\n\nchain of trait 5\n"
            "\n==================================\n\nsummary of trait 5\n"
            "\n==================================\n\n"
            "\n========= Trait - 6 =========\n\nchain of trait 6\n"
            "\n==================================\n\nsummary of trait 6\n"
            "\n==================================\n\n");
}

TEST_F(BayesianRunTest, TraitsBeyondTheTraitRecordsArePagedThroughTheCrossData) {
  CSourceData& data = Load({"B1", 2, 700});
  const BayesianRunOutcome outcome =
      RunBayesianTraits(engine_.Drivers(), data, Run(318, 321, 0), control_);
  EXPECT_EQ(outcome.last_result, 1);
  EXPECT_EQ(outcome.last_trait, 322);
  // Traits 319 and 320 are the first block's; 321 and 322 the second's
  // first two, their outputs named by their own numbers.
  EXPECT_THAT(library_.Traits(), ElementsAre(319, 320, 1, 2));
  // The optional fourth argument is the trait's place in the loaded block. Blocks hold 320 traits,
  // so trait 321 is record 321 - 320 = 1: "-t" takes the 1, while the output file keeps 321.
  EXPECT_THAT(Commands(), ElementsAre(BayesianCommand(319, 0, "77"), BayesianCommand(320, 0, "77"),
                                      BayesianCommand(321, 0, "77", 1),
                                      BayesianCommand(322, 0, "77", 2)));
  EXPECT_NE(Commands()[2].find("-o tmpr-321.txt"), std::string::npos);
  EXPECT_NE(Commands()[2].find("-t 1 "), std::string::npos);
  // The records hold the first block again.
  EXPECT_EQ(data.m_firstTraitInMemory, 0);
}

TEST_F(BayesianRunTest, ALibraryFailureStopsTheRunAndKeepsTheTraitsMappedBeforeIt) {
  CSourceData& data = Load({"B1", 2, 5});
  library_.FailAt(2);
  // A cancel left on the page by an earlier run stops nothing.
  platform::OpenSharedPage(platform::kProgressPageName).WriteText(platform::kProgressPageCancelText);
  const BayesianRunOutcome outcome = RunBayesianTraits(engine_.Drivers(), data, Run(0, 4, 0), control_);
  EXPECT_THAT(library_.Traits(), ElementsAre(1, 2));
  EXPECT_EQ(outcome.last_result, 0);
  // After a failure last_trait is the trait that failed, not the last one mapped, which lets the
  // result text give it a closing section with the reason.
  EXPECT_EQ(outcome.last_trait, 2);
  EXPECT_EQ(outcome.reason, "Bayscan trait 2: The trait has no variance.");
  EXPECT_EQ(BayesianResultText(0, outcome),
            "Result of Bayesian Interval Mapping\n==================================\n"
            "\n========= Trait - 1 =========\n\nchain of trait 1\n"
            "\n==================================\n\nsummary of trait 1\n"
            "\n==================================\n\n"
            "\n========= Trait - 2 =========\n\n !!!The trait could not be mapped!!!\n"
            " Bayscan trait 2: The trait has no variance.\n");

  // The first trait failing leaves the heading and its line; a summary
  // that is missing is named in its place.
  EXPECT_EQ(BayesianResultText(1, outcome),
            "Result of Bayesian Interval Mapping\n==================================\n"
            "\n========= Trait - 2 =========\n\n !!!The trait could not be mapped!!!\n"
            " Bayscan trait 2: The trait has no variance.\n");
  // The run above left this summary behind; deleting it makes the next call meet a missing file
  // although its outcome reports success.
  std::remove("tmpr-1.txt");
  const std::string text = BayesianResultText(0, {1, 1, ""});
  EXPECT_NE(text.find("chain of trait 1\n\n==================================\n\n"
                      "Veltrixpad cannot open the file <tmpr-1.txt>. \n"),
            std::string::npos)
      << text;
}

TEST_F(BayesianRunTest, AStopRequestEndsTheRunAfterTheTraitThatRuns) {
  CSourceData& data = Load({"B1", 2, 5});
  int asked = 0;
  // The third question is answered with yes and three traits have run, so the request is asked
  // once per trait and takes effect before the fourth. Stopping is no failure: last_result stays
  // 1.
  control_.stop_requested = [&asked] { return ++asked == 3; };
  const BayesianRunOutcome outcome = RunBayesianTraits(engine_.Drivers(), data, Run(0, 4, 0), control_);
  EXPECT_THAT(library_.Traits(), ElementsAre(1, 2, 3));
  EXPECT_EQ(outcome.last_result, 1);
}

TEST_F(BayesianRunTest, ACommandsFileThatCannotBeCreatedEndsTheRunBeforeAnyCall) {
  CSourceData& data = Load({"B1", 2, 2});
  // A directory of the same name keeps the commands file from being opened for writing. The run
  // must throw at that point, before the library gets its first call.
  std::filesystem::create_directory(folder().File("cmd.txt"));
  EXPECT_THROW(RunBayesianTraits(engine_.Drivers(), data, Run(0, 1, 0), control_), ScanRunError);
  EXPECT_TRUE(library_.Calls().empty());
}

}  // namespace
