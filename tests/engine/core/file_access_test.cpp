/*
 * Checks the small helpers that open, test, append to and close files, including what they print
 * on the standard output. That output is captured by the fixture and compared as a whole, so a
 * helper that should be silent is checked for silence too.
 */
#include "engine/core/file_access.h"

#include <gtest/gtest.h>

#include "engine/core/memory_accounting.h"
#include "engine_test_support.h"

namespace engine {
namespace {

using FileAccessTest = testing::EngineTest;

// The directory doesn't exist, so each open fails; a mode other than r, w or a gets the catch-all
// wording.
TEST_F(FileAccessTest, FailedOpenNamesTheModeOnTheStandardOutput) {
  EXPECT_EQ(open_file("missing/x.txt", "r"), nullptr);
  EXPECT_EQ(open_file("missing/x.txt", "w"), nullptr);
  EXPECT_EQ(open_file("missing/x.txt", "a"), nullptr);
  EXPECT_EQ(open_file("missing/x.txt", "x"), nullptr);
  EXPECT_EQ(output(),
            "Can't open missing/x.txt for reading\n"
            "Can't open missing/x.txt for writing\n"
            "Can't open missing/x.txt for appending\n"
            "Can't open missing/x.txt for some strange mode\n");
}

TEST_F(FileAccessTest, FileExistsNeedsANameAndAReadableFile) {
  EXPECT_EQ(file_exists(""), 0);
  EXPECT_EQ(file_exists("nothing.txt"), 0);
  write_file("some.txt", "x");
  EXPECT_EQ(file_exists("some.txt"), 1);
  EXPECT_EQ(output(), "");
}

TEST_F(FileAccessTest, AppendCreatesThenAppends) {
  append_text_file("log.txt", "one ");
  // A log entry between the two appends goes to its own file, memacct.txt.
  memacct_log("a\n");
  append_text_file("log.txt", "two");
  EXPECT_EQ(read_file("log.txt"), "one two");
  EXPECT_EQ(read_file("memacct.txt"), "a\n");
}

// A dash names the console: its stream must still be usable afterwards, and a null stream is
// accepted.
TEST_F(FileAccessTest, ClosingTheConsoleOnlyFlushesIt) {
  FILE* console = stdout;
  close_file("-", console);
  EXPECT_NE(std::fflush(stdout), EOF);
  close_file("nothing", nullptr);
  EXPECT_EQ(output(), "");
}

}  // namespace
}  // namespace engine
