/*
 * Follows a cross text that has no map to a finished source file: settings become a command line,
 * the text goes to tmp.inp, the Orderer runs, and its map and cross output are joined. A stub
 * registered under the engine's name takes the place of the Orderer, and its static fields carry
 * arguments, output and result between stub and tests. Those fields outlive a test, so the fixture
 * resets what could leak into the next one. Stub and code under test meet through files with fixed
 * relative names, so these tests use the scratch-folder fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../foundation/in_scratch_folder.h"
#include "analyses/scan/bayesian_scan_library.h"
#include "analyses/scan/engine_drivers.h"
#include "engine/core/module_registry.h"
#include "foundation/whole_file.h"
#include "import_export/map_estimation.h"

namespace {

TEST(OrdererArguments, AreTheTwentyFiveWordsOfTheSettings) {
  EXPECT_EQ(OrdererArguments("wheat", OrdererSettings{}),
            std::vector<std::string>({"Orderer", "-i", "tmp.inp", "-o", "veltrix.cro", "-m", "", "-l",
                                      "wheat.map", "-s", "1038932410", "-M", "10", "-S", "0.01", "-L",
                                      "0.35", "-r", "0", "-f", "1", "-p", "0.0", "-O", "0"}));
  struct Case {
    OrdererSettings settings;
    int index;
    std::string argument;
  };
  // After the program name, options and values alternate, so a value stands at an even index: the
  // seed at 10, the objective at 24. Test sizes get two decimals (0.2 becomes "0.20"), and an
  // empty objective gives the same 1 as "SAR", not the 0 of the default settings.
  const std::vector<Case> cases = {
      {{.seed = 12345}, 10, "12345"},
      {{.method = "13"}, 12, "13"},
      {{.segregation_test_size = 0.2}, 14, "0.20"},
      {{.linkage_test_size = 0.26}, 16, "0.26"},
      {{.map_function = "Kosambi"}, 20, "2"},
      {{.objective = "SAR"}, 24, "1"},
      {{.objective = ""}, 24, "1"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> arguments = OrdererArguments("x", c.settings);
    ASSERT_EQ(arguments.size(), 25u);
    EXPECT_EQ(arguments[c.index], c.argument);
  }
}

// An Orderer that records its arguments and the input it was given, writes
// the estimated map and cross data it is told to, and returns its result.
struct StubOrderer {
  // Static because Main is registered as a plain function and has no object to keep its state in.
  static inline std::vector<std::string> arguments;
  static inline std::string input;
  static inline std::string map;
  static inline std::string cross;
  static inline int result = 1;

  static int Main(int argc, char** argv) {
    arguments.assign(argv, argv + argc);
    input = ReadWholeFile("tmp.inp");
    // An empty text writes no file, so a test can play a run that reports success but leaves no
    // veltrix.e1m.
    if (!map.empty()) std::ofstream("veltrix.e1m") << map;
    if (!cross.empty()) std::ofstream("veltrix.e1c") << cross;
    return result;
  }
};

class MapEstimation : public InScratchFolder {
 protected:
  MapEstimation() {
    modules_.add("Orderer", StubOrderer::Main);
    StubOrderer::arguments.clear();
    StubOrderer::map.clear();
    StubOrderer::cross.clear();
    StubOrderer::result = 1;
  }
  const EngineDrivers& drivers() const { return drivers_; }

 private:
  engine::ModuleRegistry modules_;
  BayesianIntervalMapping bayesian_;
  // Built from the two members above; members are initialized in declaration order, so this one
  // must stay below them.
  EngineDrivers drivers_{modules_, bayesian_};
};

const std::string kEstimationCross =
    "#bycross\n-SampleSize 2\n-Cross B1\n-start markers\nA AA Aa\nB Aa Aa\n-stop markers\n";

TEST_F(MapEstimation, RunsOrdererOnTheCrossTextWrittenToTmpInp) {
  EXPECT_TRUE(
      RunMapEstimation(drivers(), kEstimationCross, "c.inp", "new", OrdererSettings{.seed = 7})
          .ok());
  EXPECT_EQ(StubOrderer::input, kEstimationCross + "\n");
  ASSERT_EQ(StubOrderer::arguments.size(), 25u);
  EXPECT_EQ(StubOrderer::arguments[8], "new.map");
  EXPECT_EQ(StubOrderer::arguments[10], "7");

  // The same input now fails through the result alone: 0 from the Orderer is reported as an
  // unrecognized INP format.
  StubOrderer::result = 0;
  EXPECT_EQ(RunMapEstimation(drivers(), kEstimationCross, "c.inp", "new", {}).message,
            "Veltrixpad cannot recognize the INP file's format. ");
}

TEST_F(MapEstimation, ImportWritesTheJoinedEstimateWithoutColocatedMarkers) {
  // A and B both stand at 0.0, so one of the two has to give way in the joined file.
  StubOrderer::map =
      "# 99    bychromosome  -filetype map.inp\n-type intervals \n-function 1\n-Units cM\n"
      "-chromosomes 1\n-maximum 2\n-named yes\n-start \n-Chromosome 1\n   A  0.000000\n   B  0.000000\n"
      "-stop\n-end\n";
  StubOrderer::cross = "# 99  -filetype cross.inp\n#bycross\n-SampleSize 2\n-Cross B1\n"
                       "-start markers \nA  AA Aa\nB  Aa Aa\n-stop markers \n";
  ASSERT_TRUE(
      ImportInpEstimatingMap(drivers(), kEstimationCross, "c.inp", "new", {}, "new.mcd").ok());
  // A is commented out in the map and in the marker data alike, and -maximum drops from 2 to 1
  // with it. The map's own -end is gone, since -end may close only the whole file.
  EXPECT_EQ(ReadWholeFile("new.mcd"),
            "#FileID 99    \n#bychromosome  // -filetype map.inp\n-type intervals \n-function 1\n"
            "-Units cM\n-chromosomes 1\n-maximum 1\n-named yes\n-start \n-Chromosome 1\n"
            "//   A  0.000000\n   B  0.000000\n-stop\n\n"
            "\n----------------------\n#bycross\n"
            "// # 99  -filetype cross.inp\n#bycross\n-SampleSize 2\n-Cross B1\n"
            "-start markers\n//  A  AA Aa\n B  Aa Aa\n-stop markers \n\n-quit\n-end\n");
}

TEST_F(MapEstimation, ImportFailuresNameTheirCause) {
  EXPECT_EQ(ImportInpEstimatingMap(drivers(), "-start markers\nA 1\n-stop markers\n", "c.inp",
                                   "new", {}, "new.mcd")
                .message,
            "Not a valid cross information file.  ");
  // The text without #bycross is refused before the Orderer is started.
  EXPECT_TRUE(StubOrderer::arguments.empty());

  EXPECT_EQ(
      ImportInpEstimatingMap(drivers(), kEstimationCross, "c.inp", "new", {}, "new.mcd").message,
      "Veltrixpad cannot open the file <veltrix.e1m>. ");

  // With both output files supplied, the import gets as far as creating its target, which fails
  // because the folder does not exist.
  StubOrderer::map = "-chromosomes 1\n-maximum 1\n-start\n-Chromosome 1\nA 0\n-stop\n";
  StubOrderer::cross = kEstimationCross;
  EXPECT_EQ(ImportInpEstimatingMap(drivers(), kEstimationCross, "c.inp", "new", {},
                                   "no/such/folder/new.mcd")
                .message,
            "Veltrixpad cannot create the file <no/such/folder/new.mcd>. ");
  EXPECT_FALSE(Exists("new.mcd"));
}

}  // namespace
