/*
 * Runs parse_command_line on made-up argument lists and checks what ends up in the parameter
 * block, the files and the printed text. The fixture's parse() sets the module type, creates the
 * block if there is none and makes the call; a test that parses twice frees the block in between
 * to start from defaults. Tests that pass -A go without the menu, while those without it feed the
 * menu through set_input. Random generator state and debug level live in engine_state() and
 * outlast the block.
 */
#include "engine/core/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/engine_state.h"
#include "engine/core/module_type.h"
#include "engine/core/params.h"
#include "engine/core/run_setup.h"
#include "engine_test_support.h"
#include "foundation/process_exit.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// 2^31 - 1, the modulus of the Park-Miller generator, whose multiplier is 16807.
constexpr std::int64_t kModulus = 2147483647;

// Computes independently which state the engine's generator must reach after a number of draws.
// The product can be as large as about 3.6e13, which is why the state is kept in 64 bits. A seed
// of 1 gives 16807 after one draw. The seed must not be negative, because the remainder would keep
// its sign.
std::int64_t park_miller_state(std::int64_t seed, int draws) {
  std::int64_t state = seed % kModulus;
  for (int i = 0; i < draws; ++i) state = state * 16807 % kModulus;
  return state;
}

class CommandLineTest : public testing::EngineTest {
 protected:
  void TearDown() override {
    // The block is freed before the base class takes down the engine around it.
    create_params(P, 0, nullptr);
    EngineTest::TearDown();
  }
  // Creates the block of a module type and parses the words (argv[0] first).
  int parse(int module_type, std::vector<std::string> words) {
    // Has to come before the block is created: create_params is not given the module type, which
    // it can find only in the shared state.
    engine_state().module_type = module_type;
    // An existing block is used again with the values it has. Tests that want defaults for a
    // second run therefore free P and set it to null first.
    if (P == nullptr) P = create_params(nullptr, 1, nullptr);
    std::vector<char*> argv;
    // The pointers lead into this function's own copies of the words, which are writable and live
    // until the call returns.
    for (std::string& word : words) argv.push_back(word.data());
    // Ends the list with a null pointer as in main(); it is not part of the count passed on.
    argv.push_back(nullptr);
    return parse_command_line(static_cast<int>(words.size()), argv.data(), "start\n", "purpose",
                              P, module_type);
  }
  params* P = nullptr;
};

TEST_F(CommandLineTest, WordsWithoutADashAreSkippedAndLaterFlagsWin) {
  // The words ">" and "NULL" stand for a redirection that reached the program as plain arguments,
  // and they must not cause an error.
  parse(kStepscan, {"Stepscan", "-V", "-A", "-i", "tmp.00c", "-i", "tmp2.00c", ">", "NULL"});
  EXPECT_EQ(P->ifile, "tmp2.00c");
  EXPECT_EQ(errors(), "");
  EXPECT_EQ(output(), "");
}

TEST_F(CommandLineTest, ValueBeginningWithADashIsAlsoLookedAtAsAWord) {
  // -t takes the next word as its value, but the parser does not step over that word, so "-5" is
  // then looked up as a flag as well and reported.
  parse(kSlopescan, {"Slopescan", "-A", "-V", "-t", "-5"});
  EXPECT_EQ(P->whichtrait, -5);
  EXPECT_EQ(errors(), "\n\tThere is no such argument [-5 ]...\n");
}

TEST_F(CommandLineTest, TableFlagsComeBeforeGlobalOptions) {
  // The meaning of -B depends on the module: here it sets swqB, while for Tallyer, further down,
  // it asks for additional random draws.
  parse(kStepscan, {"Stepscan", "-A", "-V", "-B", "0.1", "-Verbose"});
  EXPECT_EQ(P->swqB, 0.1);
  EXPECT_EQ(P->Verbosity, 0);
}

TEST_F(CommandLineTest, DebugLevelFromTheThirdCharacter) {
  // Starts from 3 so that the 0 for "-Dx", whose third character is no digit, is seen to be
  // assigned and not just left over.
  engine_state().debug_level = 3;
  parse(kTallyer, {"Tallyer", "-A", "-V", "-Dx"});
  EXPECT_EQ(engine_state().debug_level, 0);
  create_params(P, 0, nullptr);
  P = nullptr;
  parse(kTallyer, {"Tallyer", "-A", "-V", "-D3"});
  EXPECT_EQ(engine_state().debug_level, 3);
  // Level 3 writes allocations to this file. The text ends at "0x" because the address differs
  // from run to run.
  EXPECT_THAT(read_file("memacct.txt"), HasSubstr("In dvector(), allocated 3 doubles at 0x"));
}

TEST_F(CommandLineTest, ExtraDrawsMoveTheMainGeneratorOn) {
  parse(kTallyer, {"Tallyer", "-A", "-V", "-s", "777"});
  // Parsing alone takes 2 draws. With "-B 3" below, the state must be 2 + 3 = 5 draws past the
  // seed.
  EXPECT_EQ(engine_state().uniform_state, park_miller_state(777, 2));
  create_params(P, 0, nullptr);
  P = nullptr;
  parse(kTallyer, {"Tallyer", "-A", "-V", "-s", "777", "-B", "3"});
  EXPECT_EQ(engine_state().uniform_state, park_miller_state(777, 5));
}

TEST_F(CommandLineTest, SeedOfZeroOrBelowKeepsARunningGeneratorAndStartsAFreshOneFromTheClock) {
  parse(kTallyer, {"Tallyer", "-A", "-V", "-s", "0"});
  // Reduced by the modulus here because the clock value is used as a seed; the test clock is
  // fixed, so the result is exact.
  const std::int64_t clock_seed = fixed_time() / 2 % kModulus;
  EXPECT_EQ(engine_state().uniform_state, park_miller_state(clock_seed, 2));
  // Kept aside because the second run must go on from this state: the negative seed does not start
  // the generator again.
  const std::int32_t running = engine_state().uniform_state;
  create_params(P, 0, nullptr);
  P = nullptr;
  parse(kTallyer, {"Tallyer", "-A", "-V", "-s", "-8"});
  EXPECT_EQ(engine_state().uniform_state, park_miller_state(running, 2));
  EXPECT_EQ(P->seed, fixed_time() / 2);  // the check replaces the negative seed
}

TEST_F(CommandLineTest, HighVerbosityInTheResourceFileMakesTheRunAutomatic) {
  // The level comes from the resource file and not from a flag, so the decision to skip the menu
  // has to wait until that file has been read. 11 ends up as 1 in the block.
  write_file("veltrix.rc", "-Verbosity 11\n");
  set_input("9\n");  // would quit if the menu were shown
  parse(kTallyer, {"Tallyer"});
  EXPECT_EQ(P->Verbosity, 1);
  EXPECT_THAT(output(), HasSubstr("\nDEFAULTS:"));
  EXPECT_THAT(output(), Not(HasSubstr("Please enter a number")));
}

TEST_F(CommandLineTest, StemAfterAnOutputFileReplacesIt) {
  // The stem renames the output files, including one already set by -o. In the second run -o comes
  // later and wins, so the order of the two flags matters.
  parse(kIntscan, {"Intscan", "-A", "-V", "-o", "out.z", "-X", "run2"});
  EXPECT_EQ(P->zfile, "run2.z");
  EXPECT_EQ(P->error, "run2.log");
  create_params(P, 0, nullptr);
  P = nullptr;
  parse(kIntscan, {"Intscan", "-A", "-V", "-X", "run2", "-o", "out.z"});
  EXPECT_EQ(P->zfile, "out.z");
}

TEST_F(CommandLineTest, ResourceFileAndWorkingDirectoryOptions) {
  std::filesystem::create_directory("w");
  write_file("other.rc", "-nn 33\n");
  // -R comes before -W, so other.rc is read from the starting folder, as nn = 33 shows. The
  // working directory, with a slash added, is then put before the file names, also before the one
  // given by the later -o.
  parse(kTallyer, {"Tallyer", "-A", "-V", "-R", "other.rc", "-W", "w", "-o", "t.tly"});
  EXPECT_EQ(P->nn, 33);
  EXPECT_EQ(P->workdir, "w/");
  EXPECT_EQ(P->tally, "w/t.tly");
  EXPECT_EQ(P->rcfile, "w/other.rc");
  EXPECT_TRUE(std::filesystem::exists("w/veltrix.log"));
}

TEST_F(CommandLineTest, OverlongValuesAreRefusedAndValuesOf511BytesHeld) {
  const std::string longest(511, 'a');
  // One character over the limit, while the value above has exactly the allowed length.
  const std::string too_long(512, 'b');
  parse(kTallyer, {"Tallyer", "-A", "-V", "-i", longest, "-o", too_long, "-X", too_long, "-W",
                   too_long, "-R", too_long});
  EXPECT_EQ(P->ifile, longest);
  // A value that is too long is dropped whole and not cut short, so the defaults stay in place.
  EXPECT_EQ(P->tally, "veltrix.tly");
  EXPECT_EQ(P->stem, "veltrix");
  EXPECT_EQ(P->workdir, "");
  EXPECT_EQ(P->rcfile, "veltrix.rc");
  EXPECT_THAT(errors(), HasSubstr("\n\tThe value after [-o ] is longer than 511 characters; it is "
                                  "ignored...\n"));
  EXPECT_THAT(errors(), HasSubstr("[-R ] is longer"));
}

TEST_F(CommandLineTest, FlagWithoutAValueWordChangesNothing) {
  // -o is the last word, so nothing follows that could be its value, and the default name must
  // survive.
  parse(kTallyer, {"Tallyer", "-A", "-V", "-o"});
  EXPECT_EQ(P->tally, "veltrix.tly");
}

TEST_F(CommandLineTest, LogGetsAHeaderOnceAndTheOptionListOfEveryRun) {
  parse(kTallyer, {"Tallyer", "-A", "-V", "-s", "5"});
  create_params(P, 0, nullptr);
  P = nullptr;
  parse(kTallyer, {"Tallyer", "-A", "-V", "-s", "6"});
  const std::string log = read_file("veltrix.log");
  // The first and the last place of the header agree, so the second run has not written it again,
  // while the option lists of both runs are there.
  EXPECT_EQ(log.find("-filetype Veltrix.log"), log.rfind("-filetype Veltrix.log"));
  EXPECT_THAT(log, HasSubstr("\n  [ -s                5 ] Random Number Seed"));
  EXPECT_THAT(log, HasSubstr("\n  [ -s                6 ] Random Number Seed"));
  EXPECT_THAT(log, HasSubstr("\n" + std::string(70, '.') + "\n"));
}

TEST_F(CommandLineTest, SinglePermutationRunsWriteNoOptionList) {
  // A run of a single permutation leaves its option list out of the log.
  parse(kSlopescan, {"Slopescan", "-A", "-V", "-r", "1"});
  EXPECT_THAT(read_file("veltrix.log"), Not(HasSubstr("DEFAULTS:")));
}

TEST_F(CommandLineTest, HelpListsTheValuesGivenBeforeIt) {
  try {
    parse(kTallyer, {"Tallyer", "-o", "x.tly", "-V", "-h", "-i", "later.cro"});
    // Reached only if the help did not end the run. ProcessExit takes the place of a real exit, so
    // the test program can go on.
    FAIL() << "no ProcessExit";
  } catch (const ProcessExit& exit) {
    EXPECT_EQ(exit.code(), 0);
  }
  EXPECT_THAT(output(), HasSubstr("[ -o            x.tly ]"));
  // The -i after -h has not been applied, so its default is shown, unlike the -o value given
  // before.
  EXPECT_THAT(output(), HasSubstr("[ -i      veltrix.cro ]"));
  EXPECT_THAT(output(), Not(HasSubstr("Now exiting")));  // -V came first
}

TEST_F(CommandLineTest, MenuEditsAStoredValue) {
  // Picks option 9, answers with a lone dot, then leaves with 0. The dot clears the value, which
  // for a number means 0; for a name it means an empty string, as with the input map below.
  set_input("9\n.\n0\n");
  parse(kIntscan, {"Intscan", "-V"});
  EXPECT_EQ(P->whichtrait, 0);
  EXPECT_THAT(output(), HasSubstr("\nChange Trait to analyze from [ 1 ] to ... ? "));
  EXPECT_THAT(output(), HasSubstr("\n 9. Trait to analyze                                    0"));
}

TEST_F(CommandLineTest, MenuShowsTheValueAsTheBlockHoldsIt) {
  // The list is printed again after the edit, and the 2.5 typed in appears there with six
  // decimals, as stored.
  set_input("11\n2.5\n\n");
  parse(kIntscan, {"Intscan", "-V"});
  EXPECT_EQ(P->walk, 2.5);
  EXPECT_THAT(output(), HasSubstr("\n11. Walking speed in cM                                 2.500000"));
}

TEST_F(CommandLineTest, TranslationMenuShowsSevenOptionsAndNumbersTheActionsAfterThem) {
  // With an input map the Linkgen menu shows 7 options: 8 is the resource
  // file, 12 the second quit, 13 and 14 still edit options 13 and 14.
  set_input("8\nmy.rc\n13\n3.5\n0\n");
  parse(kLinkgen, {"Linkgen", "-V", "-i", "in.map"});
  EXPECT_EQ(P->rcfile, "my.rc");
  EXPECT_EQ(P->tail, 3.5);
  EXPECT_THAT(output(), HasSubstr("\n 8. Specify Resource File"));
  EXPECT_THAT(output(), HasSubstr("\n12. Quit, but update the Resource File"));
  EXPECT_THAT(output(), Not(HasSubstr("\n 9. Markers per Chromosome")));
  // The name is kept in the block although no such file could be opened.
  EXPECT_THAT(output(), HasSubstr("Can't open my.rc for reading\n"));
}

TEST_F(CommandLineTest, EmptyingTheInputFileShowsEveryOption) {
  // The dot empties the input map, and the menu is then back to its full list, up to option 14.
  set_input("1\n.\n0\n");
  parse(kLinkgen, {"Linkgen", "-V", "-i", "in.map"});
  EXPECT_EQ(P->mapin, "");
  EXPECT_THAT(output(), HasSubstr("\n14. Simulation Mode (0,1)"));
}

TEST_F(CommandLineTest, MenuStemAndWorkingDirectory) {
  std::filesystem::create_directory("d");
  // For this module 7 is the stem and 8 the working directory, unlike the numbers of the Linkgen
  // menu. The stem is entered first, and the directory chosen afterwards is put before both the
  // stem and the names made from it.
  set_input("7\nrun5\n8\nd\n0\n");
  parse(kTallyer, {"Tallyer", "-V"});
  EXPECT_EQ(P->stem, "d/run5");
  EXPECT_EQ(P->tally, "d/run5.tly");
  EXPECT_EQ(P->workdir, "d/");
}

TEST_F(CommandLineTest, EndOfInputAfterAChoiceChangesNothing) {
  // The input ends where the answer is due. That is not the same as a lone dot: the old value
  // stays.
  set_input("7\n");
  parse(kTallyer, {"Tallyer", "-V"});
  EXPECT_EQ(P->stem, "veltrix");
  EXPECT_EQ(P->tally, "veltrix.tly");
}

TEST_F(CommandLineTest, OverlongMenuAnswerIsRefused) {
  // The 600 characters must be refused as one answer, so that none of them is taken for the next
  // menu choice and the 0 still ends the menu.
  set_input("1\n" + std::string(600, 'x') + "\n0\n");
  parse(kTallyer, {"Tallyer", "-V"});
  EXPECT_EQ(P->ifile, "veltrix.cro");
  EXPECT_THAT(errors(), HasSubstr("\n\tThe answer is longer than 511 characters; nothing is "
                                  "changed...\n"));
  // 511 characters are accepted, the same limit as for values on the command line.
  set_input("1\n" + std::string(511, 'y') + "\n0\n");
  create_params(P, 0, nullptr);
  P = nullptr;
  parse(kTallyer, {"Tallyer", "-V"});
  EXPECT_EQ(P->ifile, std::string(511, 'y'));
}

}  // namespace
}  // namespace engine
