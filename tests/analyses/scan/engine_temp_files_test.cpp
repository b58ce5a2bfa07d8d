/*
 * Checks how the sections of an .mcd data set are copied or written into the temporary files that
 * Linkgen and Popugen read, and how those files are deleted afterwards. Two recording functions
 * stand in for the modules: the drivers reach them through the registry, and each notes its input
 * and output file names instead of writing anything. What a test finds in temp.00m or temp.00c is
 * therefore what the export or conversion put there. The tests use bare file names, so they depend
 * on the scratch folder being the current directory.
 */
#include "analyses/scan/engine_temp_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analyses/scan/bayesian_scan_library.h"
#include "analyses/scan/engine_drivers.h"
#include "../../dataset/mcd_test_support.h"
#include "../../foundation/in_scratch_folder.h"

namespace {

// Global because the registered functions are plain functions with no object to write to; SetUp
// empties it so that no test sees the runs of another.
std::vector<std::string> modules_run;

// Reads the input name at argv[4] and the output name at argv[6] by position, without looking at
// argc, so a change in the order of the drivers' arguments shows up as a failed comparison.
int RecordLinkgen(int, char** argv) {
  modules_run.push_back(std::string("Linkgen ") + argv[4] + " " + argv[6]);
  return 1;
}
int RecordPopugen(int, char** argv) {
  modules_run.push_back(std::string("Popugen ") + argv[4] + " " + argv[6]);
  return 1;
}

class EngineTempFilesTest : public InScratchFolder {
 protected:
  EngineTempFilesTest() {
    modules_.add("Linkgen", RecordLinkgen);
    modules_.add("Popugen", RecordPopugen);
  }
  void SetUp() override {
    InScratchFolder::SetUp();
    modules_run.clear();
  }

  // Members are initialised in the order of declaration, so the registry and the library must stay
  // above drivers_, which is built from them.
  engine::ModuleRegistry modules_;
  BayesianIntervalMapping bayesian_;
  EngineDrivers drivers_{modules_, bayesian_};
};

// Holds both -quit and -end, so that a cross section copied too far would show the extra -end
// line.
const char kMcd[] =
    "#FileID 1\n#bychromosome\n-type position\n-Chromosome c1\nm1 0.0\nm2 10.0\n-stop\n"
    "#bycross\n-SampleSize 2\n-start markers\nm1 1 2\n-stop markers\n-quit\n-end\n";

TEST_F(EngineTempFilesTest, MapSectionEndsWithItsStopLine) {
  folder().Write("a.mcd", kMcd);
  CopyMapSection("a.mcd", "map.txt");
  EXPECT_EQ(folder().Read("map.txt"),
            "#FileID 1\n#bychromosome\n-type position\n-Chromosome c1\nm1 0.0\nm2 10.0\n-stop\n");
}

TEST_F(EngineTempFilesTest, CrossSectionRunsFromByCrossToQuitOrEnd) {
  folder().Write("a.mcd", kMcd);
  CopyCrossSection("a.mcd", "cross.txt");
  EXPECT_EQ(folder().Read("cross.txt"),
            "#bycross\n-SampleSize 2\n-start markers\nm1 1 2\n-stop markers\n-quit\n");

  // Lines made on Windows, a last line without its line feed.
  folder().Write("b.mcd", "x\r\n#bycross\r\n-SampleSize 2\r\nm1 1 2");
  // With no -quit or -end the copy runs to the end of the file, drops the carriage returns and
  // completes the last line with a line feed.
  CopyCrossSection("b.mcd", "cross.txt");
  EXPECT_EQ(folder().Read("cross.txt"), "#bycross\n-SampleSize 2\nm1 1 2\n");

  folder().Write("c.mcd", "#bychromosome\n-stop\n#bycross \n-end\n");  // no line "#bycross"
  // cross.txt still holds the previous copy here, so the empty result also shows that old content
  // is replaced.
  CopyCrossSection("c.mcd", "cross.txt");
  EXPECT_TRUE(Exists("cross.txt"));
  EXPECT_EQ(folder().Read("cross.txt"), "");
}

TEST_F(EngineTempFilesTest, ExportsCopyTheSectionsThenRunTheirModule) {
  // The blanks in the names check that each name reaches its module as one argument.
  folder().Write("my data.mcd", kMcd);
  ExportMapForEngine(drivers_, "my data.mcd", "out map.txt");
  ExportCrossForEngine(drivers_, "my data.mcd", "out cross.txt");
  EXPECT_EQ(modules_run, (std::vector<std::string>{"Linkgen temp.00m out map.txt",
                                                   "Popugen temp.00c out cross.txt"}));
  EXPECT_EQ(folder().Read("temp.00c").substr(0, 9), "#bycross\n");
}

TEST_F(EngineTempFilesTest, ConversionsWriteTheDataSetAndStartFromTheEngineDefaults) {
  LoadedMcd loaded = LoadMcdText(McdFixture("backcross.mcd"));
  // Stops the test here on a failed load, before loaded.data is dereferenced below.
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  folder().Write("veltrix.rc", "settings of an earlier run");
  ConvertMapForEngine(drivers_, *loaded.data, TraitValues::kRaw, kSourceFormatMap, kEngineMapFile);
  EXPECT_FALSE(Exists("veltrix.rc"));
  // Written again because the map conversion has just deleted it and the recorder leaves none
  // behind.
  folder().Write("veltrix.rc", "settings of Linkgen's run");
  ConvertCrossForEngine(drivers_, *loaded.data, TraitValues::kRaw, kSourceFormatCross, kEngineCrossFile);
  EXPECT_TRUE(Exists("veltrix.rc"));  // Popugen's run reads what Linkgen's left
  EXPECT_EQ(modules_run,
            (std::vector<std::string>{"Linkgen temp.00m tmp.00m", "Popugen temp.00c tmp.00c"}));
  const std::string map = folder().Read("temp.00m");
  EXPECT_NE(map.find("-type interval"), std::string::npos);
  EXPECT_EQ(map.find("#bycross"), std::string::npos);
  const std::string cross = folder().Read("temp.00c");
  EXPECT_EQ(cross.find("-Chromosome"), std::string::npos);
  EXPECT_NE(cross.find("-SampleSize"), std::string::npos);
}

TEST_F(EngineTempFilesTest, CleanUpDeletesTheTemporaryFilesAndStopsAtTheFirstMissingReport) {
  const std::vector<std::string> temporary = {
      "veltrix.z3c", "veltrix.z3e",   "NULL",         "veltrix.log", "tmp.00r",    "tmp.01r",
      "temp.00m",    "temp.00c",      "tmp.00m",      "tmp.00c",     "tmp.00q",    "Swq.t~t",
      "Iscan.t~t",   "MIscan.t~t",    "veltrix.z6e",  "veltrix.z6c", "veltrix.rc", "veltrix.e1m",
      "veltrix.e1c", "single-t1.txt", "single-t2.txt"};
  for (const std::string& name : temporary) folder().Write(name, "x");
  // There is no single-t3.txt, so the numbered deletion ends after 1 and 2.
  folder().Write("single-t4.txt", "x");
  folder().Write("my data-C.qrt", "result");
  folder().Write("cmd.txt", "kept");
  std::filesystem::create_directory("results");
  for (const char* name : {"results/peaks1.txt", "results/peaks3.txt", "peaks1.txt"}) {
    folder().Write(name, "x");
  }

  // F2-C.qrt itself is never created: only the folder in its path decides where the peaks reports
  // are sought.
  DeleteEngineTempFiles(folder().File("results/F2-C.qrt"));
  for (const std::string& name : temporary) EXPECT_FALSE(Exists(name)) << name;
  EXPECT_TRUE(Exists("single-t4.txt"));  // behind the missing third report
  EXPECT_FALSE(Exists("results/peaks1.txt"));
  EXPECT_TRUE(Exists("results/peaks3.txt"));  // behind the missing second report
  EXPECT_TRUE(Exists("peaks1.txt"));          // not the result's folder
  EXPECT_TRUE(Exists("my data-C.qrt"));
  EXPECT_TRUE(Exists("cmd.txt"));

  // The temporary files are already gone by now, so this call also has to cope with their absence.
  DeleteEngineTempFiles();  // no result: the current directory's reports
  EXPECT_FALSE(Exists("peaks1.txt"));
}

}  // namespace
