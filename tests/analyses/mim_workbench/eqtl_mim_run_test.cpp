/*
 * Checks how an eQTL run is prepared and reported. Settings become the one-line Mulscan command,
 * paths holding blanks are turned down with a message, and a run that fails is told apart from one
 * that wrote its files. The first two steps work on the settings alone; the last calls RunEqtlMim
 * with a built command inside a scratch folder.
 */
#include "analyses/mim_workbench/eqtl_mim_run.h"

#include <gtest/gtest.h>

#include "../../foundation/in_scratch_folder.h"

namespace {

TEST(EqtlMimRunTest, TheCommandOfARunWithAndWithoutADataSet) {
  EqtlMimSettings withData;
  withData.map_file = "/w/eqtl/liver.map";
  withData.cross_file = "/w/eqtl/liver.cro";
  // The -E name is the source path without its folder and last extension only, so
  // "/data/fake.f2.mcd" gives "fake.f2".
  withData.source_path = "/data/fake.f2.mcd";
  EXPECT_EQ(BuildEqtlMimCommandLine(withData),
            "Mulscan -i /w/eqtl/liver.cro -o mimrlt.txt -e veltrix.log -m /w/eqtl/liver.map "
            "-E fake.f2 -O veltrix.mqt -s 372829104 -t 1-3 -q  6 -k 0 -d 2.0 -S 10 -L 9.2 "
            "-I smprtSeC -p 0");

  // Without a data set the source name comes from the map file.
  EqtlMimSettings without = withData;
  without.source_path = EqtlSourcePathFromMap(without.map_file);
  EXPECT_EQ(without.source_path, "/w/eqtl/liver.mcd");
  // One trait is still written as a range: 5 and 5 give "-t 5-5".
  without.first_trait = without.last_trait = 5;
  without.seed = 17;
  without.max_qtl = 3;
  // Walk speed and LR are printed with one decimal. 1.25 is exact in binary, so the tie goes to
  // the even digit and gives 1.2, while 12.34 gives 12.3.
  without.walk_speed = 1.25;
  without.permutations = 100;
  without.lr_to_add = 12.34;
  EXPECT_EQ(BuildEqtlMimCommandLine(without),
            "Mulscan -i /w/eqtl/liver.cro -o mimrlt.txt -e veltrix.log -m /w/eqtl/liver.map "
            "-E liver -O veltrix.mqt -s 17 -t 5-5 -q  3 -k 0 -d 1.2 -S 100 -L 12.3 "
            "-I smprtSeC -p 0");
}

TEST(EqtlMimRunTest, PathsWithBlanksAreRefusedByName) {
  struct Case {
    const char* map;
    const char* cross;
    const char* source;
    const char* named;  // the path the message names; empty: accepted
  };
  const Case cases[] = {
      {"/w/a.map", "/w/a.cro", "/w/a.mcd", ""},
      {"/my data/a.map", "/w/a.cro", "/w/a.mcd", "/my data/a.map"},
      {"/w/a.map", "/w/b c.cro", "/w/a.mcd", "/w/b c.cro"},
      {"/w/a.map", "/w/a.cro", "/w/my\tset.mcd", "/w/my\tset.mcd"},
  };
  for (const Case& c : cases) {
    EqtlMimSettings settings;
    settings.map_file = c.map;
    settings.cross_file = c.cross;
    settings.source_path = c.source;
    const std::string problem = EqtlMimPathProblem(settings);
    // The tab in the last case counts as a blank just as a space does.
    if (*c.named == '\0') {
      EXPECT_EQ(problem, "") << c.map;
    } else {
      EXPECT_NE(problem.find(std::string("<") + c.named + ">"), std::string::npos) << problem;
    }
  }
}

class EqtlMimRunFiles : public InScratchFolder {};

TEST_F(EqtlMimRunFiles, ARunWhoseFilesCannotBeReadIsNotReportedAsWritten) {
  // Files left by an earlier run are no proof of this one, which fails on
  // its missing map file.
  folder().Write("gone-LR.txt", "old");
  folder().Write("gone-LR-p.txt", "old");
  EqtlMimSettings settings;
  settings.map_file = "gone.map";
  settings.cross_file = "gone.cro";
  settings.source_path = "gone.mcd";
  // The output names follow from the map file given here, "gone.map" to "gone-LR.txt", and are
  // filled in even when the run fails.
  const EqtlMimOutcome outcome = RunEqtlMim(BuildEqtlMimCommandLine(settings), "gone.map");
  EXPECT_FALSE(outcome.written);
  EXPECT_NE(outcome.message.find("failed"), std::string::npos) << outcome.message;
  EXPECT_EQ(outcome.files.profiles, "gone-LR.txt");
  EXPECT_EQ(outcome.files.tests, "gone-LR-p.txt");
}

}  // namespace
