/*
 * Runs the engine drivers against fake modules to pin down what a module receives and what the
 * caller gets back. A driver splits its command into words, finds the module by name in the
 * registry and calls it with an argument array. The fakes copy that array into the shared
 * last_call, which the tests then compare, so each check must come before the next run overwrites
 * it. Other tests cover files deleted before a run, the model chosen from the cofactor table,
 * refused commands and the reading of result text.
 */
#include "analyses/scan/engine_drivers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "analyses/scan/bayesian_scan_library.h"
#include "engine/core/console.h"
#include "platform/shared_page.h"
#include "../../foundation/in_scratch_folder.h"

namespace {

using Arguments = std::vector<std::string>;

// What the last fake module run received.
struct Call {
  std::string module;
  Arguments arguments;
  // Tells a null slot behind the arguments from an empty text there, which trailing alone could
  // not show.
  bool has_trailing = false;
  std::string trailing;
};
// Global because the registered modules are plain functions with no object to record into; the
// fixture clears it before each test.
Call last_call;

// Reads argv[argc], one slot behind the counted arguments, where the drivers pass their trailing
// text. That slot must hold null or a terminated string. The words are copied, so the record
// outlives the driver's argument array.
Call Record(const char* module, int argc, char** argv) {
  Call call;
  call.module = module;
  call.arguments.assign(argv, argv + argc);
  call.has_trailing = argv[argc] != nullptr;
  if (call.has_trailing) call.trailing = argv[argc];
  return call;
}

// Fake modules: they record their call; Intscan also appends a line to its
// "-o" file and a line to the engine's console, as the real one does.
template <const char* kName>
int FakeModule(int argc, char** argv) {
  last_call = Record(kName, argc, argv);
  // A value other than 0 and 1, so a test can see that the driver hands back the module's own
  // code.
  return 7;
}
int FakeIntscan(int argc, char** argv) {
  last_call = Record("Intscan", argc, argv);
  // Stopping one short of argc keeps argv[i + 1] an argument even when "-o" is the last word.
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "-o") std::ofstream(argv[i + 1], std::ios::app) << "-s\n-e\n";
  }
  engine::console_printf("Intscan ran\n");
  return 0;
}

// Named arrays, since a string literal cannot be a template argument of FakeModule.
constexpr char kStepscan[] = "Stepscan";
constexpr char kJointscan[] = "Jointscan";
constexpr char kTallyer[] = "Tallyer";
constexpr char kSlopescan[] = "Slopescan";
constexpr char kLinkgen[] = "Linkgen";
constexpr char kPopugen[] = "Popugen";

class RecordingBayesianScan : public BayesianScanLibrary {
 public:
  // Returns 1 so that the 0 of a refused command can be told apart from a run that reached the
  // library.
  int Bayscan(int argc, char** argv) override {
    last_call = Record("Bayscan", argc, argv);
    return 1;
  }
};

// A console whose output and error streams are read back by the tests.
class CapturedStream {
 public:
  CapturedStream() : file_(std::tmpfile()) {}
  ~CapturedStream() { std::fclose(file_); }
  FILE* file() const { return file_; }
  // The stream is flushed and rewound before reading. Reading on to the end of the file leaves the
  // position there, so output written later is added behind the earlier text.
  std::string Text() const {
    std::fflush(file_);
    std::rewind(file_);
    std::string text;
    for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_))
      text.push_back(static_cast<char>(c));
    return text;
  }

 private:
  FILE* file_;
};

class EngineDriversTest : public InScratchFolder {
 protected:
  EngineDriversTest() {
    modules_.add("Stepscan", FakeModule<kStepscan>);
    modules_.add("Intscan", FakeIntscan);
    modules_.add("Jointscan", FakeModule<kJointscan>);
    modules_.add("Tallyer", FakeModule<kTallyer>);
    modules_.add("Slopescan", FakeModule<kSlopescan>);
    modules_.add("Linkgen", FakeModule<kLinkgen>);
    modules_.add("Popugen", FakeModule<kPopugen>);
  }
  void SetUp() override {
    InScratchFolder::SetUp();
    last_call = Call();
  }

  // The second stream receives what modules print and the third the drivers' own error messages;
  // there is no input stream.
  EngineDrivers Drivers() {
    return EngineDrivers(modules_, bayesian_, {nullptr, output_.file(), errors_.file()});
  }

  engine::ModuleRegistry modules_;
  RecordingBayesianScan bayesian_;
  CapturedStream output_;
  CapturedStream errors_;
};

// A Stepscan table with one cofactor row, and the table of a run that chose
// none.
const char kOneCofactor[] =
    "Chromosome    Marker      Rank         F-Stat      DOF\n"
    "-------------------------------------------------------              -start\n"
    "         1         3         1       12.34567        98\n"
    "              -end\n";
const char kNoCofactor[] =
    "-------------------------------------------------------              -start\n"
    "              -end\n";

TEST_F(EngineDriversTest, CommandDriversCallTheirModuleWithTheTrailingText) {
  folder().Write("tmp.00r", kOneCofactor);
  const EngineDrivers drivers = Drivers();
  EXPECT_EQ(
      drivers.RunStepscan(
          "Stepscan -V -A -i tmp.00c -o tmp.00r -m tmp.00m -M 1 -t 2 -F 0.1 -B 0.1 > NULL", "1")
          .code,
      7);
  EXPECT_EQ(last_call.module, "Stepscan");
  // The ">" and "NULL" count as two ordinary words, and the trailing "1" is not counted.
  EXPECT_EQ(last_call.arguments.size(), 19u);
  EXPECT_TRUE(last_call.has_trailing);
  EXPECT_EQ(last_call.trailing, "1");
  EXPECT_FALSE(Exists("tmp.00r"));  // deleted before the run

  drivers.RunStepscanForJoint("Stepscan -V -A -t 1 > NULL");
  EXPECT_EQ(last_call.module, "Stepscan");
  EXPECT_FALSE(last_call.has_trailing);

  drivers.RunJointscan("Jointscan -V -A -o /d/a b/r.qrt -M 3 -t 0 -I 30");
  EXPECT_EQ(last_call.module, "Jointscan");
  // The blank in "/d/a b/r.qrt" does not split the path, so it is still the single word behind
  // "-o".
  EXPECT_EQ(last_call.arguments[4], "/d/a b/r.qrt");
  EXPECT_FALSE(last_call.has_trailing);
}

TEST_F(EngineDriversTest, IntscanWritesItsOutputWhereTheCommandSays) {
  std::filesystem::create_directory("my results");
  const EngineDrivers drivers = Drivers();
  const std::string path = folder().File("my results/F2 data-I.qrt");
  EXPECT_EQ(
      drivers.RunIntscan(
          "Intscan -V -A -i tmp.00c -o " + path + " -m tmp.00m -M 3 -t 2 -c 0 -d 1.0", "321 ")
          .code,
      0);
  EXPECT_EQ(last_call.arguments[6], path);
  EXPECT_EQ(last_call.trailing, "321 ");
  // The fake opens whatever word follows "-o", so the file appears here only if the path with its
  // blanks arrived whole.
  EXPECT_EQ(folder().Read("my results/F2 data-I.qrt"), "-s\n-e\n");
  EXPECT_EQ(output_.Text(), "Intscan ran\n");  // the module's console is the drivers'
}

TEST_F(EngineDriversTest, CompositeModelFallsBackToIntervalMappingWithoutCofactors) {
  const EngineDrivers drivers = Drivers();
  const std::string command =
      "Intscan -V -A -i tmp.00c -o r.qrt -m tmp.00m  -S tmp.00r -M 6 -t 1 -c 0 -d 1.0 -n 5 -w 10.0 "
      "> NULL";
  struct Case {
    const char* table;  // nullptr: no "tmp.00r"
    const char* model;
  };
  // A missing table and a table without rows must both turn model 6 into 3; one cofactor row is
  // enough to keep 6.
  for (const Case& c : {Case{nullptr, "3"}, Case{kNoCofactor, "3"}, Case{kOneCofactor, "6"}}) {
    // Clears the table of the previous case, which the case without a file would otherwise find.
    std::filesystem::remove("tmp.00r");
    if (c.table != nullptr) folder().Write("tmp.00r", c.table);
    drivers.RunIntscanWithCofactors(command, "1");
    EXPECT_EQ(last_call.arguments[12], c.model);
    // Uses the same table as the Intscan run before it, so in the last case the 6 also shows that
    // the Intscan driver left tmp.00r in place.
    drivers.RunJointscanWithCofactors("Jointscan -V -A -o r.qrt -S tmp.00r -M 6 -t 0 > NULL");
    EXPECT_EQ(last_call.arguments[8], c.model);
  }
  drivers.RunIntscan(command, "1");  // the plain driver never changes the model
  EXPECT_EQ(last_call.arguments[12], "6");
}

TEST_F(EngineDriversTest, FixedWordDrivers) {
  const EngineDrivers drivers = Drivers();
  folder().Write("my data-dataSum.txt", "old");
  drivers.RunTallyer("my data-dataSum.txt");
  EXPECT_EQ(last_call.arguments, (Arguments{"Tallyer", "-A", "-V", "-i", "tmp.00c", "-o",
                                            "my data-dataSum.txt", "-m", "tmp.00m"}));
  // The fake writes nothing, so the old summary can only have been removed by the driver.
  EXPECT_FALSE(Exists("my data-dataSum.txt"));

  folder().Write("single.txt", "trait 1\n");
  drivers.RunSlopescan("single.txt", 12);
  EXPECT_EQ(last_call.arguments, (Arguments{"Slopescan", "-A", "-V", "-i", "tmp.00c", "-o",
                                            "single.txt", "-m", "tmp.00m", "-t", "12"}));
  EXPECT_TRUE(Exists("single.txt"));  // Slopescan appends one trait after the other

  drivers.RunLinkgen("temp.00m", "tmp.00m");
  EXPECT_EQ(last_call.arguments,
            (Arguments{"Linkgen", "-A", "-V", "-i", "temp.00m", "-o", "tmp.00m"}));
  drivers.RunPopugen("temp.00c", "tmp.00c");
  EXPECT_EQ(last_call.arguments,
            (Arguments{"Popugen", "-A", "-V", "-i", "temp.00c", "-o", "tmp.00c"}));
  EXPECT_FALSE(last_call.has_trailing);
}

TEST_F(EngineDriversTest, RefusedRunsNeverReachTheModule) {
  engine::ModuleRegistry only_intscan;
  only_intscan.add("Intscan", FakeIntscan);
  const EngineDrivers drivers(only_intscan, bayesian_, {nullptr, output_.file(), errors_.file()});
  EXPECT_TRUE(drivers.RunStepscan("Stepscan -t 1", "1").refused);
  EXPECT_EQ(errors_.Text(), "The engine module Stepscan is not available\n");
  // A word of 600 characters is beyond the 511 that the command splitter accepts, so the run is
  // refused although Intscan is registered.
  EXPECT_TRUE(drivers.RunIntscan("Intscan -t " + std::string(600, '1'), "1").refused);
  EXPECT_TRUE(drivers.RunIntscan("   ", "1").refused);
  // Still the empty record from SetUp: none of the three refused commands, for a missing module,
  // an overlong word and blanks alone, called the fake.
  EXPECT_EQ(last_call.module, "");
}

TEST_F(EngineDriversTest, BayesianLibraryGetsTheOutputPathRuleAndItsResultComesBack) {
  const EngineDrivers drivers = Drivers();
  EXPECT_EQ(drivers.RunBayscan("Bayscan -V -A -i tmp.00c -o tmpr-1.txt  -e tmplog.txt -m tmp.00m  "
                               "-s 1058995109 -t 1 -c 0 > NULL"),
            1);
  EXPECT_EQ(last_call.arguments.size(), 19u);
  EXPECT_EQ(last_call.arguments[6], "tmpr-1.txt");
  EXPECT_FALSE(last_call.has_trailing);
  // The fake library would have returned 1, so this 0 comes from the driver.
  EXPECT_EQ(drivers.RunBayscan(""), 0);  // a refused command stops the run
}

TEST_F(EngineDriversTest, BayesianRunsReachTheMappingLibrary) {
  BayesianIntervalMapping library;
  const EngineDrivers drivers(modules_, library, {nullptr, output_.file(), errors_.file()});
  // Text left on the page beforehand shows that the run replaces the old status and does not
  // merely add to it.
  platform::OpenSharedPage(platform::kProgressPageName).WriteText("an old status line");
  // Without the engine's files in the folder the library stops the run.
  EXPECT_EQ(drivers.RunBayscan("Bayscan -V -A -i tmp.00c -o tmpr-1.txt -t 1 > NULL"), 0);
  EXPECT_EQ(platform::OpenSharedPage(platform::kProgressPageName).ReadText(),
            "Bayscan trait 1: The map file tmp.00m cannot be read.");
}

TEST_F(EngineDriversTest, CofactorBlockNeedsMoreThan49CharactersBetweenStartAndEnd) {
  const auto with_gap = [this](int gap) {
    // The gap counts from the start of "-start" to the start of "-end", so the 6 characters of
    // "-start" are part of it: a gap of 49 takes 43 blanks, one of 50 takes 44.
    folder().Write("tmp.00r", "head -start" + std::string(gap - 6, ' ') + "-end\n");
    return HasCofactorBlock("tmp.00r");
  };
  EXPECT_FALSE(with_gap(49));
  EXPECT_TRUE(with_gap(50));
  folder().Write("tmp.00r", kNoCofactor);
  EXPECT_FALSE(HasCofactorBlock("tmp.00r"));
  // One table row is 55 characters wide, which alone takes the gap over the limit.
  folder().Write("tmp.00r", kOneCofactor);
  EXPECT_TRUE(HasCofactorBlock("tmp.00r"));
  EXPECT_FALSE(HasCofactorBlock("missing.00r"));
}

TEST(ChromosomeBlockValue, LargestFirstStatisticOfEveryProfileLine) {
  // A line that merely begins with "-s" stands ahead of the real opening line, which holds nothing
  // else.
  const std::string head =
      "# Jointscan output\n-s  not this one\n# Chromosome   Marker   MarkerName  Position    "
      "LR(H1:H0) \n-s\n";
  const auto row = [](const char* lr) {
    return std::string("     1          2      m2           0.1000000 ") + lr + "\n";
  };
  // Every line counts, the second and fourth too.
  EXPECT_DOUBLE_EQ(ReadChromosomeBlockValue(head + row("3.5") + row("9.25") + row("1.0") +
                                            row("12.5") + row("2.0") + "-e\n"),
                   12.5);
  // Reading ends at "-e", at whatever line it stands.
  EXPECT_DOUBLE_EQ(ReadChromosomeBlockValue(head + row("3.5") + "-e\n" + row("40.0")), 3.5);
  // Negative statistics (failed fits) and fields without a number give 0.0.
  EXPECT_DOUBLE_EQ(ReadChromosomeBlockValue(head + row("-666.0") + row("abc") + "-e\n"), 0.0);
  // Text without an opening "-s" line yields 0.0, the same value as a block with no positive
  // statistic.
  EXPECT_DOUBLE_EQ(ReadChromosomeBlockValue("no block"), 0.0);
}

}  // namespace
