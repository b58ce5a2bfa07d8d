/*
 * Drives small test modules through three ways into the engine: run_engine_command looks a module
 * up by name and gives an exit code, call_module tells its caller how the run ended, and
 * run_module wraps a module's own body. The tests pin the codes, 0 for a run to the end, 1 for a
 * fatal error and 2 for quitting at the menu, and what a run leaves behind: files, live memory
 * blocks, console streams and the thread's locale. Runs share engine_state(), and a lock makes a
 * run on a second thread wait.
 */
#include "engine/core/module_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <locale.h>

#include <clocale>

#include <atomic>
#include <thread>

#include "engine/core/engine_state.h"
#include "engine/core/module_registry.h"
#include "engine/core/run_memory.h"
#include "engine_test_support.h"
#include "test_module.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

class ModuleRunTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    registry.add("Tallyer", testing::test_module_main);
    registry.add("Failing", testing::failing_module_main);
    // A module whose body returns 1 on success, to tell a returned value from an exit code.
    registry.add("Mapping", [](int argc, char** argv) {
      return run_module(argc, argv, [](int, char**) { return 1; });
    });
  }
  // Runs "veltrix-engine MODULE args..." with the engine's console.
  int command(std::vector<std::string> words) {
    words.insert(words.begin(), "veltrix-engine");
    std::vector<char*> argv;
    // argv points into the strings of words, so the program name is inserted before this and words
    // must not change size until the command returns. The closing null is not counted in argc.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const EngineState& state = engine_state();
    return run_engine_command(registry, static_cast<int>(words.size()), argv.data(),
                              {state.input, state.output, state.errors});
  }
  ModuleRegistry registry;
};

TEST_F(ModuleRunTest, HelpShowsTheUsageAndEndsTheRunWithCodeZero) {
  EXPECT_EQ(command({"Tallyer", "-s", "1234", "-h", "-o", "never.tly"}), 0);
  EXPECT_EQ(output(), read_file(VELTRIX_TEST_DATA "/engine/tallyer_help.txt"));
  EXPECT_FALSE(std::filesystem::exists("veltrix.rc"));
  EXPECT_FALSE(std::filesystem::exists("never.tly"));
  EXPECT_EQ(live_block_count(), 0u);
  EXPECT_EQ(engine_state().run, 0u);
}

TEST_F(ModuleRunTest, MenuQuitEndsTheRunWithCodeTwo) {
  // 9 quits without saving, while 10 in the next test quits and writes veltrix.rc; both give code
  // 2.
  set_input("9\n");
  EXPECT_EQ(command({"Tallyer", "-s", "1234"}), 2);
  EXPECT_EQ(output(), read_file(VELTRIX_TEST_DATA "/engine/tallyer_menu_quit.txt"));
  EXPECT_FALSE(std::filesystem::exists("veltrix.rc"));
  EXPECT_EQ(live_block_count(), 0u);
}

TEST_F(ModuleRunTest, SecondQuitUpdatesTheResourceFile) {
  // Menu item 3 takes the next line as the name of the error file. Since 10 then quits, run.log is
  // saved as a setting but the file itself is not created.
  set_input("3\nrun.log\n10\n");
  EXPECT_EQ(command({"Tallyer", "-V"}), 2);
  EXPECT_THAT(read_file("veltrix.rc"), HasSubstr("\n-error                       run.log  #"));
  EXPECT_FALSE(std::filesystem::exists("run.log"));
}

TEST_F(ModuleRunTest, AutomaticRunGoesThroughEveryStep) {
  EXPECT_EQ(command({"Tallyer", "-A", "-V", "-i", "tmp.00c", "-o", "out.tly", "-s", "99"}), 0);
  EXPECT_EQ(output(), "");
  EXPECT_THAT(read_file("out.tly"), StartsWith("#             99   -filetype Tallyer.out \n"));
  EXPECT_THAT(read_file("veltrix.rc"), HasSubstr("\n-ifile                       tmp.00c  #"));
  const std::string log = read_file("veltrix.log");
  EXPECT_THAT(log, StartsWith("#             99   -filetype Veltrix.log \n"));
  EXPECT_THAT(log, HasSubstr("\n  [ -o          out.tly ] Output File"));
  EXPECT_THAT(log, HasSubstr("\nProgram started: 10:11:12 on Monday, 01 December 2003\n"));
}

TEST_F(ModuleRunTest, WorkbenchRunsMeetAnEmptyInputAndGoOn) {
  // Kept to check at the end that call_module puts the console's own streams back.
  std::FILE* const console_input = engine_state().input;
  std::FILE* const console_output = engine_state().output;
  std::FILE* output = std::tmpfile();
  // No "-A": the menu is shown and meets the end of the input at once.
  EXPECT_EQ(call_module(testing::test_module_main, {"Tallyer", "-o", "out.tly"},
                        {nullptr, output, engine_state().errors}),
            testing::ran_to_end(0));
  std::fclose(output);
  EXPECT_TRUE(std::filesystem::exists("out.tly"));
  EXPECT_EQ(engine_state().input, console_input);
  EXPECT_EQ(engine_state().output, console_output);
}

// Records the text an entry finds behind its last counted argument.
std::string trailing_seen;
// argv[argc] is null in an ordinary call, but call_module can place an extra text there that argc
// does not count: below, argc is 3 and "321" stands at argv[3].
int record_trailing(int argc, char** argv) {
  trailing_seen = argv[argc] != nullptr ? argv[argc] : "(none)";
  return 0;
}

TEST_F(ModuleRunTest, CallerMayPlaceATextBehindTheLastCountedArgument) {
  EXPECT_EQ(call_module(record_trailing, {"Intscan", "-t", "3"}, {}, "321"),
            testing::ran_to_end(0));
  EXPECT_EQ(trailing_seen, "321");
  EXPECT_EQ(call_module(record_trailing, {"Intscan", "-t", "3"}), testing::ran_to_end(0));
  EXPECT_EQ(trailing_seen, "(none)");
}

TEST_F(ModuleRunTest, FatalErrorEndsTheRunWithCodeOneAndReleasesItsMemory) {
  EXPECT_EQ(command({"Failing", "-A", "-V"}), 1);
  EXPECT_EQ(errors(),
            "Numerical Recipes run-time error...\nthe data cannot be read\n"
            "...now exiting to system...\n");
  EXPECT_EQ(live_block_count(), 0u);
}

TEST_F(ModuleRunTest, CallersLearnWhetherTheRunEndedEarly) {
  const ModuleConsole console{nullptr, engine_state().output, engine_state().errors};
  EXPECT_EQ(call_module(testing::failing_module_main, {"Failing", "-A", "-V"}, console),
            testing::ended_early(1));
  EXPECT_EQ(call_module(testing::test_module_main, {"Tallyer", "-A", "-V", "-o", "out.tly"},
                        console),
            testing::ran_to_end(0));
  // A module entry run inside another run reports to its own caller only.
  const auto nested = [](int argc, char** argv) {
    // The inner run ends early with code 1, yet the outer body goes on and returns 7, so an early
    // end stops only the innermost run. The inner call also gets through while its own thread is
    // inside a run; the waiting in RunsNeverOverlap concerns another thread.
    return run_module(argc, argv, [](int, char**) {
      const RunEnding inner =
          call_module(testing::failing_module_main, {"Failing", "-A", "-V"},
                      {nullptr, engine_state().output, engine_state().errors});
      return inner == testing::ended_early(1) ? 7 : -7;
    });
  };
  EXPECT_EQ(call_module(nested, {"Nested"}, console), testing::ran_to_end(7));
}

// The command derives its exit code from how the run ended; passed on as it is, the 1 that Mapping
// returns would look like a fatal error.
TEST_F(ModuleRunTest, CommandExitsWithZeroWhenTheModuleRanToItsEnd) {
  // Mapping returns 1 for success, as Linkgen does.
  EXPECT_EQ(command({"Mapping"}), kExitRanToEnd);
  EXPECT_EQ(command({"Failing", "-A", "-V"}), kExitEngineError);
}

TEST_F(ModuleRunTest, UnknownOrMissingModuleIsAUsageError) {
  EXPECT_EQ(command({"Nothing"}), kExitUsage);
  // Modules are listed by name, not in the order SetUp added them, which was Tallyer, Failing,
  // Mapping.
  EXPECT_EQ(errors(),
            "veltrix-engine: no module named Nothing\n"
            "usage: veltrix-engine MODULE [options...]\nmodules: Failing Mapping Tallyer\n");
  EXPECT_EQ(command({}), kExitUsage);
}

// Whether the running thread had a locale of its own, and its decimal point.
bool run_had_thread_locale = false;
std::string run_decimal_point;

// Called with 0, uselocale changes nothing and returns the thread's locale, or LC_GLOBAL_LOCALE
// when the thread has none of its own.
int record_locale(int, char**) {
  run_had_thread_locale = uselocale(static_cast<locale_t>(0)) != LC_GLOBAL_LOCALE;
  run_decimal_point = localeconv()->decimal_point;
  return 0;
}

TEST_F(ModuleRunTest, RunsWorkInTheCLocaleOfTheirThread) {
  char name[] = "Locale";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(run_module(1, argv, record_locale), 0);
  EXPECT_TRUE(run_had_thread_locale);
  EXPECT_EQ(run_decimal_point, ".");
  EXPECT_EQ(uselocale(static_cast<locale_t>(0)), LC_GLOBAL_LOCALE);
}

TEST_F(ModuleRunTest, RunsNeverOverlap) {
  // A second thread's run waits for the first to end.
  auto lock = lock_engine_runs();
  std::atomic<bool> finished = false;
  std::thread other([&] {
    call_module(testing::test_module_main, {"Tallyer", "-A", "-V"},
                {nullptr, engine_state().output, engine_state().errors});
    finished = true;
  });
  // Gives an unhindered run time to finish; while the lock is held, finished stays false however
  // long this takes.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(finished);
  // Must come before join, or this thread would wait for one that is itself waiting for the lock.
  lock.unlock();
  other.join();
  EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace engine
