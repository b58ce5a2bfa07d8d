/*
 * Checks how interval and composite interval mapping drive the engine modules without running the
 * real ones. Fake Stepscan and Intscan functions are registered in the module registry; each puts
 * a one-line description of its arguments into the shared list of runs and writes a minimal output
 * file. The tests compare that list, the result file, the command log and the work files with
 * exact texts. The list and the cofactor table are globals because the fakes are plain functions,
 * so the fixture clears the list before each test, and a test of composite mapping sets the table
 * before it starts the run.
 */
#include "analyses/scan/mapping_runs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "analyses/scan/bayesian_scan_library.h"
#include "analyses/scan/engine_drivers.h"
#include "analyses/scan/engine_work_files.h"
#include "results/qrt_format.h"
#include "../../dataset/mcd_test_support.h"
#include "../../foundation/in_scratch_folder.h"

namespace {

// The runs the fake modules saw: module, "-t" value, "-M" value, trailing text.
std::vector<std::string> runs;
// What the fake Stepscan writes as the cofactor table.
std::string cofactor_table;

// Gives the argument behind the first match of the option. The loop stops one short of the end, so
// an option that stands last without a value gives "", as an absent one does.
std::string Option(int argc, char** argv, const std::string& option) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (argv[i] == option) return argv[i + 1];
  }
  return "";
}

std::string Describe(const char* module, int argc, char** argv) {
  // The trailing text is read from argv[argc], the slot behind the counted arguments, where a
  // plain main would find a null pointer; "+1" in the expected runs is that text.
  std::string text = std::string(module) + " t" + Option(argc, argv, "-t") + " M" +
                     Option(argc, argv, "-M") + " +" +
                     (argv[argc] != nullptr ? argv[argc] : "none");
  // A chromosome of 0 stands for a scan of the whole data set and is left out, so the chromosome
  // and input file show up just in runs that scan chromosomes one by one.
  if (Option(argc, argv, "-c") != "0" && module == std::string("Intscan")) {
    text += " c" + Option(argc, argv, "-c") + " " + Option(argc, argv, "-i");
  }
  return text;
}

int FakeStepscan(int argc, char** argv) {
  runs.push_back(Describe("Stepscan", argc, argv));
  // The trait number behind the table tells a later check which trait's run wrote the file;
  // opening it without append drops what an earlier trait left.
  std::ofstream(Option(argc, argv, "-o")) << cofactor_table << "trait " << Option(argc, argv, "-t");
  return 0;
}

int FakeMappingIntscan(int argc, char** argv) {
  runs.push_back(Describe("Intscan", argc, argv));
  // Appends, so that the head written before the run survives and every call adds one empty block
  // of seven characters.
  std::ofstream(Option(argc, argv, "-o"), std::ios::app) << "\n-s\n-e\n";
  return 0;
}

class MappingRunsTest : public InScratchFolder {
 protected:
  void SetUp() override {
    InScratchFolder::SetUp();
    modules_.add("Stepscan", FakeStepscan);
    modules_.add("Intscan", FakeMappingIntscan);
    runs.clear();
    loaded_ = LoadMcdText(McdFixture("backcross.mcd"));  // two traits
    ASSERT_EQ(loaded_.result, 1) << loaded_.Failure();
  }

  engine::ModuleRegistry modules_;
  BayesianIntervalMapping bayesian_;
  // Built from the two members above, which must stay declared before it, since members are
  // initialised in the order of their declaration.
  EngineDrivers drivers_{modules_, bayesian_};
  LoadedMcd loaded_;
};

TEST(MappingCommands, TheWindowsCommandTexts) {
  MappingSettings settings;
  EXPECT_EQ(IntervalMappingCommand("/w/my data-I.qrt", 3, 0, settings),
            "Intscan -V -A -i tmp.00c -o /w/my data-I.qrt -m tmp.00m -M 3 -t 3 -c 0 -d 1.0");
  EXPECT_EQ(CofactorSelectionCommand(3, settings),
            "Stepscan -V -A -i tmp.00c -o tmp.00r -m tmp.00m -M 1 -t 3 -F 0.1 -B 0.1 > NULL");
  // The two changed settings reach the command as "-d 2.5" and "-M 2"; the control marker count 5
  // and the window 10.0 are the defaults.
  settings.walk = "2.5";
  settings.model = "2";
  EXPECT_EQ(CompositeIntervalMappingCommand("/w/d-C.qrt", 12, 4, settings),
            "Intscan -V -A -i tmp.00c -o /w/d-C.qrt -m tmp.00m  -S tmp.00r -M 2 -t 12 -c 4 -d 2.5 "
            "-n 5 -w 10.0 > NULL");
}

TEST_F(MappingRunsTest, IntervalMappingRunsIntscanForEveryTrait) {
  const std::string result = folder().File("result dir-I.qrt");
  const std::vector<double> thresholds(3, 11.5);
  ASSERT_TRUE(WriteMappingResultHead(result, *loaded_.data, thresholds));
  RunMappingOfEveryTrait(drivers_, *loaded_.data, MappingMethod::kInterval, result,
                         "", MappingSettings());
  EXPECT_EQ(runs, (std::vector<std::string>{"Intscan t1 M3 +1", "Intscan t2 M3 +1"}));
  const std::string text = folder().Read("result dir-I.qrt");
  EXPECT_EQ(text.rfind(std::string(kQrtTitleLine1) + "\n" + kQrtTitleLine2 + "\n\n\n-tnum", 0), 0u);
  EXPECT_NE(text.find("-mtraits 210"), std::string::npos);  // a backcross interval-mapping result
  // Two traits give two blocks of 7 characters, hence the last 14.
  EXPECT_EQ(text.substr(text.size() - 14), "\n-s\n-e\n\n-s\n-e\n");
  EXPECT_EQ(folder().Read("cmd.txt"),
            IntervalMappingCommand(result, 1, 0, MappingSettings()) + "\n" +
                IntervalMappingCommand(result, 2, 0, MappingSettings()) + "\n");
}

TEST_F(MappingRunsTest, CompositeIntervalMappingTakesStepscansCofactors) {
  const std::string result = folder().File("r-C.qrt");
  // One cofactor row is enough to make the scan composite, with model 6 in "-M"; the empty table
  // further down turns it into model 3.
  cofactor_table =
      "-start\n         1         3         1       12.34567        98\n              -end\n";
  RunMappingOfEveryTrait(drivers_, *loaded_.data, MappingMethod::kComposite, result,
                         "", MappingSettings());
  EXPECT_EQ(runs, (std::vector<std::string>{"Stepscan t1 M1 +1", "Intscan t1 M6 +1",
                                            "Stepscan t2 M1 +1", "Intscan t2 M6 +1"}));
  // The work file is gone after the run, and the kept copy holds the table of the last trait
  // alone.
  EXPECT_FALSE(Exists("tmp.00r"));
  EXPECT_EQ(folder().Read("Cofactor.txt"), cofactor_table + "trait 2");

  // No cofactor chosen: interval mapping.
  runs.clear();
  cofactor_table = "-start\n              -end\n";
  RunMappingOfEveryTrait(drivers_, *loaded_.data, MappingMethod::kComposite, result,
                         "", MappingSettings());
  EXPECT_EQ(runs[1], "Intscan t1 M3 +1");
}

TEST_F(MappingRunsTest, AnXChromosomeIsScannedOnItsOwnCrossData) {
  // X is chromosome 2 of 2 (markers M3 and M4); the fixture's word XY names
  // no cross, B1 names one.
  const LoadedMcd x_data = LoadMcdText(McdFixture("intercross.mcd"));
  ASSERT_EQ(x_data.result, 1) << x_data.Failure();
  x_data.data->m_xChromosomeWord = "B1";
  // Popugen's layout: per individual its number and group, a line of marker
  // values per chromosome (2 AA, 1 Aa, 0 aa, 10 a-, 12 A-, -1 missing), then
  // the trait and the two other traits.
  const std::string records =
      "  1  1 \n      2   1   0 \n      1   0 \n           1.5\n           M\n           1\n"
      "  2  1 \n      0  10  12 \n      0   2 \n           25\n           F\n           2\n";
  const std::string head =
      "# header\n-n 2\n-cross   SF2   is the type of cross\n-traits     1   is the number of "
      "traits\n-otraits    2   is the number of other traits\n-s\n";
  // The input ends with a blank line that the X chromosome's copy, compared below, no longer has.
  folder().Write("tmp.00c", head + records + "-e\n-q\n\n");
  RunMappingOfEveryTrait(drivers_, *x_data.data, MappingMethod::kInterval, "r.qrt",
                         "", MappingSettings());
  EXPECT_EQ(runs, (std::vector<std::string>{"Intscan t1 M3 +1 c1 tmp.00c",
                                            "Intscan t1 M3 +1 c2 tmp.0xc"}));
  // The X chromosome's cross, and its aa scores (0), which a backcross to
  // the first parent cannot produce, missing; the other chromosome's kept.
  std::string x_records = records;
  // The search text starts with six spaces, so it finds the X line "1 0" and not the end of "2 1
  // 0" on the first chromosome. Both replacements keep the 12 characters, and with them the column
  // layout.
  x_records.replace(x_records.find("      1   0 "), 12, "      1  -1 ");
  x_records.replace(x_records.find("      0   2 "), 12, "     -1   2 ");
  std::string x_head = head;
  x_head.replace(x_head.find("SF2"), 3, "B1");
  EXPECT_EQ(folder().Read("tmp.0xc"), x_head + x_records + "-e\n-q\n");

  runs.clear();
  cofactor_table = "-start\n              -end\n";
  RunMappingOfEveryTrait(drivers_, *x_data.data, MappingMethod::kComposite, "r.qrt",
                         "", MappingSettings());
  // Stepscan runs once for the trait, not once per chromosome; its empty table makes both scans
  // model 3.
  EXPECT_EQ(runs, (std::vector<std::string>{"Stepscan t1 M1 +1", "Intscan t1 M3 +1 c1 tmp.00c",
                                            "Intscan t1 M3 +1 c2 tmp.0xc"}));

  // A word that names no cross: the X chromosome is left out, its block of
  // the result empty (one block per trait and chromosome, as the file says).
  for (const char* word : {"XY", ""}) {
    SCOPED_TRACE(word);
    runs.clear();
    x_data.data->m_xChromosomeWord = word;
    // Scans append to the result, so the blocks of the first word would otherwise still be there
    // for the second.
    DeleteQuietly("x.qrt");
    RunMappingOfEveryTrait(drivers_, *x_data.data, MappingMethod::kInterval, "x.qrt", "",
                           MappingSettings());
    EXPECT_EQ(runs, (std::vector<std::string>{"Intscan t1 M3 +1 c1 tmp.00c"}));
    EXPECT_EQ(folder().Read("x.qrt"),
              "\n-s\n-e\n\n#  The X chromosome is left out: it has no cross to be scanned "
              "with.\n-s\n-e\n");
  }
}

}  // namespace
