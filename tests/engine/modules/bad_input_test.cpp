// Modules fed input that cannot be right: each run ends through the engine's
// error path (exit code 1) with a message on the error stream, and nothing
// crashes (the tests run under the address and undefined-behaviour
// sanitizers).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/modules/intscan.h"
#include "engine/modules/jointscan.h"
#include "engine/modules/linkgen.h"
#include "engine/modules/orderer.h"
#include "engine/modules/popugen.h"
#include "engine/modules/slopescan.h"
#include "engine/modules/stepscan.h"
#include "engine/modules/tallyer.h"
#include "module_test_support.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using testing::ended_early;

// The fixture text with its first `from` replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  // A text that is not in the fixture fails the test here; otherwise the module would run on an
  // unchanged file and the failure would point to the wrong place.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// One test may run many modules one after another in the same directory and on the same error
// stream, so the helper separates each run from those before it.
class BadInputTest : public testing::ModuleTest {
 protected:
  // Runs the module on the data file and the backcross map; expects an early
  // end with exit code 1 and the message part on the error stream.
  void expect_refused(ModuleEntry entry, const std::string& module, const std::string& data,
                      const std::string& message) {
    SCOPED_TRACE(module);
    // The error stream keeps growing during a test. Cutting at the length it had before the run
    // leaves only this run's message, so an earlier module's message cannot satisfy the check.
    const std::size_t before = errors().size();
    // Removed so that nothing an earlier run may have left in this file reaches the next one.
    std::remove("veltrix.rc");
    std::vector<std::string> words = {module, "-A", "-V", "-i", data, "-o", "out.txt", "-m", map_};
    // Orderer gets no map and a different output name; the rest of its command line is the same.
    if (entry == orderer_main) words = {module, "-A", "-V", "-i", data, "-o", "out.cro"};
    EXPECT_EQ(run(entry, words), ended_early(1));
    EXPECT_THAT(errors().substr(before), HasSubstr(message));
  }

  void SetUp() override {
    // The base SetUp comes first, since the fixture is copied into the surroundings it prepares.
    ModuleTest::SetUp();
    map_ = copy_module_fixture("backcross_tmp.00m");
  }

  std::string map_;
};

// The name serves as the first word of the command line and as the label in failure messages.
struct Module {
  ModuleEntry entry;
  const char* name;
};

// The modules that the tests run on a cross file together with the map, apart from Orderer, which
// takes no map. Linkgen and Popugen appear only in the output file test, with arguments of their
// own.
const Module kAnalyses[] = {
    {slopescan_main, "Slopescan"}, {stepscan_main, "Stepscan"},   {intscan_main, "Intscan"},
    {tallyer_main, "Tallyer"},     {jointscan_main, "Jointscan"}, {orderer_main, "Orderer"},
};

TEST_F(BadInputTest, ACrossFileWithoutADataBlockEndsEveryModule) {
  // A single header line and nothing after it, so that the missing data block is the only thing
  // the modules can report.
  write_file("bad.00c", "-Cross B1\n");
  for (const Module& module : kAnalyses) {
    expect_refused(module.entry, module.name, "bad.00c",
                   "\nbad.00c holds no individuals: it has no data block...\n");
  }
}

TEST_F(BadInputTest, SampleSizesBelowOneAreRefusedBeforeAllocating) {
  const std::string cross = read_file(copy_module_fixture("f2_cross.inp"));
  struct Case {
    const char* line;
    int read_as;
  };
  // A word that is not a number and a missing value are both read as 0, while -3 is kept. The
  // message shows the number as read, so "-SampleSize nan" is reported as 0.
  const Case cases[] = {{"-SampleSize 0", 0}, {"-SampleSize nan", 0}, {"-SampleSize", 0},
                        {"-SampleSize -3", -3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Only this line of the fixture changes, so the refusal can be traced to the sample size.
    write_file("cross.inp", replaced(cross, "-SampleSize 12", c.line));
    expect_refused(orderer_main, "Orderer", "cross.inp",
                   "\nThe sample size of cross.inp is " + std::to_string(c.read_as) +
                       ": a data set needs at least one individual...\n");
  }
}

TEST_F(BadInputTest, DeclaredCountsBeyondTheFileAreRefused) {
  const std::string cross = read_file(copy_module_fixture("f2_cross.inp"));
  write_file("traits.inp", replaced(cross, "-traits 3", "-traits 100000"));
  expect_refused(orderer_main, "Orderer", "traits.inp",
                 "\ntraits.inp declares 100000 traits, more than the file can hold...\n");
  // This is the largest 32-bit int, so even adding 1 to it in int arithmetic would overflow; the
  // count has to be refused before it is used for a size.
  write_file("many.inp", replaced(cross, "-SampleSize 12", "-SampleSize 2147483647"));
  expect_refused(orderer_main, "Orderer", "many.inp", "declares 2147483647 individuals");

  const std::string engine_cross = read_file(copy_module_fixture("backcross_tmp.00c"));
  // The blanks are part of the searched text and must match the fixture's column layout exactly.
  write_file("others.00c", replaced(engine_cross, "-otraits    1", "-otraits    100000"));
  expect_refused(intscan_main, "Intscan", "others.00c",
                 "\nothers.00c declares 100000 other traits of 10 individuals, more than the "
                 "file can hold...\n");
  // A negative count has its own message, apart from the one for counts too large for the file.
  write_file("traits.00c", replaced(engine_cross, "-traits     2", "-traits     -2"));
  expect_refused(tallyer_main, "Tallyer", "traits.00c",
                 "\ntraits.00c declares -2 traits of 10 individuals: a count cannot be "
                 "negative...\n");
}

TEST_F(BadInputTest, AnOutputFileThatCannotBeCreatedEndsTheRunBeforeAnyWork) {
  copy_module_fixture("backcross_tmp.00c");
  copy_module_fixture("backcross_temp.00m");
  // The folder does not exist, and opening a file does not create folders, so this fails whatever
  // rights the user running the tests has.
  const std::string nowhere = "no-such-folder/out";
  struct Case {
    ModuleEntry entry;
    std::vector<std::string> words;
  };
  // Shared by the modules that read a cross and a map. Linkgen and Popugen bring their own words,
  // because Linkgen takes a map as its input and Popugen gets no -m.
  const std::vector<std::string> data = {"-A", "-V", "-i", "backcross_tmp.00c", "-m", map_};
  const Case cases[] = {
      {slopescan_main, {"Slopescan", "-o", nowhere}}, {stepscan_main, {"Stepscan", "-o", nowhere}},
      {intscan_main, {"Intscan", "-o", nowhere}},     {tallyer_main, {"Tallyer", "-o", nowhere}},
      {jointscan_main, {"Jointscan", "-o", nowhere}}, {orderer_main, {"Orderer", "-o", nowhere}},
      {linkgen_main, {"Linkgen", "-A", "-V", "-i", "backcross_temp.00m", "-o", nowhere}},
      {popugen_main, {"Popugen", "-A", "-V", "-i", "backcross_tmp.00c", "-o", nowhere}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words = c.words;
    if (c.entry != linkgen_main && c.entry != popugen_main) {
      words.insert(words.end(), data.begin(), data.end());
    }
    SCOPED_TRACE(words[0]);
    std::remove("veltrix.rc");
    const std::size_t before = errors().size();
    // The output is emptied before each run, so the "Can't open" line found below belongs to this
    // module.
    clear_output();
    EXPECT_EQ(run(c.entry, words), ended_early(1));
    // Jointscan adds a 0 to the name it is given, so its messages speak of no-such-folder/out0.
    const std::string file = c.entry == jointscan_main ? nowhere + "0" : nowhere;
    // Compared as a whole, not as a part: the run must write this one message and nothing else to
    // the error stream.
    EXPECT_EQ(errors().substr(before), "\nThe output file " + file + " cannot be created...\n");
    EXPECT_THAT(output(), HasSubstr("Can't open " + file + " for appending\n"));
    EXPECT_THAT(read_file("veltrix.log"), HasSubstr("cannot be created"));
  }
  // The check leaves a file it could create as it was: absent.
  write_file("fine.00c", read_file("backcross_tmp.00c"));
  // The counterpart with a name that can be created: the same kind of run must reach its end and
  // write its report.
  EXPECT_EQ(run(tallyer_main, {"Tallyer", "-A", "-V", "-i", "fine.00c", "-o", "report.txt", "-m", map_}),
            testing::ran_to_end(0));
  EXPECT_THAT(read_file("report.txt"), HasSubstr("This is for -trait"));
}

TEST_F(BadInputTest, ATraitNumberThatSelectsNoTraitEndsTheScans) {
  copy_module_fixture("backcross_tmp.00c");
  // The value 0 is refused only because neither trait name of this fixture begins with '+'; with
  // such a name in the fixture, that case would select a trait and run.
  for (const char* t : {"0", "abc", "-3"}) {
    for (const Module& module : {Module{intscan_main, "Intscan"}, Module{jointscan_main, "Jointscan"}}) {
      SCOPED_TRACE(::testing::Message() << module.name << " -t " << t);
      std::remove("veltrix.rc");
      const std::size_t before = errors().size();
      // The output name can be created here, so the early end comes from the trait number and not
      // from the check of the output file.
      EXPECT_EQ(run(module.entry, {module.name, "-A", "-V", "-i", "backcross_tmp.00c", "-o", "out",
                                   "-m", map_, "-t", t}),
                ended_early(1));
      EXPECT_THAT(errors().substr(before),
                  HasSubstr("selects none of the 2 traits (0 takes the traits whose names begin "
                            "with '+', a number above 2 those whose names do not begin with "
                            "'-')...\n"));
    }
  }
}

}  // namespace
}  // namespace engine
