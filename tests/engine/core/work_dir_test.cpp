/*
 * Checks the path helpers first on single strings and then on a whole parameter block. The string
 * tests need no engine state and use plain TEST; the others create a block in the test body, apply
 * the working directory to its names and compare the fields.
 */
#include "engine/core/run_setup.h"
#include "engine/core/work_dir.h"

#include <gtest/gtest.h>

#include "engine/core/params.h"
#include "engine_test_support.h"

namespace engine {
namespace {

// The cut comes after the last separator of either kind, so "w/x\y.z" becomes "y.z", but a
// separator at position 0 does not count.
TEST(WorkDirTest, StripDirKeepsANameWhoseOnlySeparatorIsItsFirstCharacter) {
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\a\\b.map", "b.map"}, {"\\b.map", "\\b.map"}, {"/b.map", "/b.map"},
      {"/home/u/b.map", "b.map"}, {"w/x\\y.z", "y.z"},   {"plain", "plain"},
      {"", ""},
  };
  for (const auto& [name, stripped] : cases) {
    std::string text = name;
    strip_dir(text);
    EXPECT_EQ(text, stripped) << name;
  }
}

// An empty directory must stay empty, since a lone separator would turn relative names into names
// at the root.
TEST(WorkDirTest, AddBackslashAddsASeparatorOnlyWhereOneIsMissing) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"w", "w/"}, {"w/", "w/"}, {"c:\\w\\", "c:\\w\\"}};
  for (const auto& [directory, expected] : cases) {
    std::string text = directory;
    add_backslash(text);
    EXPECT_EQ(text, expected) << directory;
  }
  std::string name = "x.map";
  EXPECT_EQ(prefix_path("dir/", name), 0);
  EXPECT_EQ(name, "dir/x.map");
}

class WorkDirParamsTest : public testing::EngineTest {
 protected:
  void TearDown() override {
    // The block is released while the engine state and the test's directory still exist.
    create_params(P, 0, nullptr);
    EngineTest::TearDown();
  }
  params* P = nullptr;
};

TEST_F(WorkDirParamsTest, WorkingDirectoryGoesOntoEveryNameAndComesOffAgain) {
  P = create_params(nullptr, 1, nullptr);
  apply_work_dir(P);
  EXPECT_EQ(P->map, "veltrix.map");  // no working directory, no change
  P->workdir = "run";
  P->iinfile = "in.cro";
  apply_work_dir(P);
  EXPECT_EQ(P->workdir, "run/");
  for (const std::string* name : {&P->rcfile, &P->stem, &P->error, &P->map, &P->qtl,
                                  &P->estsumfile, &P->ifile, &P->tally, &P->zfile, &P->mimfile,
                                  &P->lrfile, &P->swqfile, &P->mqtfile, &P->bayesfile,
                                  &P->mrinput, &P->mroutput, &P->iinfile}) {
    EXPECT_EQ(name->substr(0, 4), "run/") << *name;
  }
  // Empty names stay empty instead of becoming a bare directory, and mqtout keeps its plain name.
  EXPECT_EQ(P->mapin, "");
  EXPECT_EQ(P->qtlin, "");
  EXPECT_EQ(P->mqtout, "veltrixo.mqt");
  strip_dirs_from_names(P);
  EXPECT_EQ(P->map, "veltrix.map");
  EXPECT_EQ(P->iinfile, "in.cro");
  EXPECT_EQ(P->rcfile, "veltrix.rc");
}

TEST_F(WorkDirParamsTest, LongDirectoriesAndNamesAreHeldWhole) {
  P = create_params(nullptr, 1, nullptr);
  P->workdir = std::string(511, 'd');
  P->ifile = std::string(511, 'n');
  apply_work_dir(P);
  // The result has 511 + 1 + 511 = 1023 characters, so a buffer of 512 anywhere on the way would
  // cut it.
  EXPECT_EQ(P->ifile, std::string(511, 'd') + "/" + std::string(511, 'n'));
}

}  // namespace
}  // namespace engine
