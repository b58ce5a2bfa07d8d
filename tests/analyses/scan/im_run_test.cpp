#include "analyses/scan/im_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "analyses/scan/permutation_thresholds.h"
#include "foundation/format_text.h"
#include "mapping_run_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ImRunTest : public MappingRunTest {
 protected:
  ImRunTest() : MappingRunTest("-I.qrt") {}
};

TEST_F(ImRunTest, EachTraitRunsIntscanWithTheIntervalMappingModel) {
  struct Case {
    SyntheticMcd data;
    int first, last, chromosome;
    std::string walk;
    std::vector<std::string> commands;
  };
  const std::string scan =
      "Intscan -V -A -i tmp.00c -o " + folder().File("my cross-I.qrt") + " -m tmp.00m -M 3 -t ";
  const Case cases[] = {
      // Every trait and chromosome of a backcross.
      {{"B1", 2, 2}, 0, 1, 0, "1.0", {scan + "1 -c 0 -d 1.0", scan + "2 -c 0 -d 1.0"}},
      // Trait 3 of ten alone, on chromosome 2, at another walk speed.
      {{"SF2", 3, 10}, 2, 2, 2, "2.5", {scan + "3 -c 2 -d 2.5"}},
  };
  for (const Case& c : cases) {
    FakeEngine engine;
    MappingRun run = Run(c.first, c.last, c.chromosome);
    run.settings.walk = c.walk;
    RunImTraits(engine.Drivers(), Load(c.data), run, control_);
    EXPECT_EQ(Commands(), c.commands) << c.data.cross;
    ASSERT_GE(engine.Runs().size(), 2u);
    EXPECT_EQ(engine.Runs()[0].module, "Linkgen");  // the worker converts first
    EXPECT_EQ(engine.Runs()[1].module, "Popugen");
    EXPECT_EQ(engine.Described().size(), c.commands.size());
  }
}

TEST_F(ImRunTest, OnTheXChromosomePathAStopComesAfterAChromosome) {
  // The X chromosome's own scan is the shared chromosome loop's (tested with
  // the headless chain's runs).
  CSourceData& data = Load({"B1", 3, 2, 0, 2});
  FakeEngine engine;
  control_.stop_requested = [&engine] { return !engine.Runs().empty(); };
  RunImTraits(engine.Drivers(), data, Run(0, 1, 0), control_);
  EXPECT_THAT(engine.Described(), ElementsAre("Intscan t1 +1 c1 tmp.00c"));
}

TEST_F(ImRunTest, TraitsBeyondTheTraitRecordsArePagedAndStopToo) {
  CSourceData& data = Load({"B1", 2, 700});
  RunImTraits(engine_.Drivers(), data, Run(0, 699, 0), control_);
  int linkgen = 0;
  std::vector<FakeRun> scans;
  for (const FakeRun& run : engine_.Runs()) {
    linkgen += run.module == "Linkgen" ? 1 : 0;
    if (run.module == "Intscan") scans.push_back(run);
  }
  EXPECT_EQ(linkgen, 3);  // blocks at 0, 320 and 640
  ASSERT_EQ(scans.size(), 700u);
  // The extra text is the block's first trait number, without a blank.
  EXPECT_EQ(scans[319].Describe(), "Intscan t320 +1 c0 tmp.00c");
  EXPECT_EQ(scans[650].Describe(), "Intscan t11 +641 c0 tmp.00c");
  EXPECT_THAT(Commands(),
              ElementsAre("Intscan -V -A -i tmp.00c -o " + folder().File("my cross-I.qrt") +
                          " -m tmp.00m -M 3 -t all -c 0 -d 1.0"));
  const std::string names = folder().Read("123.t~t");
  EXPECT_EQ(names.rfind("t1 1.068000 t2 1.068000 ", 0), 0u);
  EXPECT_THAT(names, HasSubstr("t700 1.068000 "));

  // A stop is honoured on this path as well.
  FakeEngine engine;
  int started = 0;
  control_.trait_started = [&started](int trait) { started = trait; };
  control_.stop_requested = [&started] { return started == 330; };
  RunImTraits(engine.Drivers(), data, Run(0, 699, 0), control_);
  EXPECT_EQ(engine.Described().size(), 330u);
}

TEST_F(ImRunTest, ThePermutationTestKeepsEachTraitsMaximaUnderItsOwnNumber) {
  CSourceData& data = Load({"B1", 2, 3});
  folder().Write("LRvals.txt", "an old run\n");
  MappingRun run = Run(1, 2, 0);
  run.permutations = 20;
  RunImPermutations(engine_.Drivers(), data, run, control_);
  const std::string stem = folder().File("my cross-I");
  EXPECT_THAT(Commands(), ElementsAre("Intscan -V -A -i tmp.00c -o " + stem +
                                          "-t2-pm.txt -m tmp.00m -M 3 -t 2 -c 0 -d 1.0 -r 20 ",
                                      "Intscan -V -A -i tmp.00c -o " + stem +
                                          "-t3-pm.txt -m tmp.00m -M 3 -t 3 -c 0 -d 1.0 -r 20 "));
  EXPECT_EQ(folder().Read("LRvals.txt"), "");
  const std::vector<double> maxima = ReadPermutationMaxima(folder().Read("my cross-I-t3-pm.txt"));
  ASSERT_EQ(maxima.size(), 20u);
  EXPECT_DOUBLE_EQ(maxima[19], 30.2);

  // Paged traits: Intscan gets the trait's place in its block, the file the
  // trait's own number (so that an earlier trait's file stays as it was).
  FakeEngine engine;
  CSourceData& large = Load({"B1", 2, 330});
  MappingRun paged = Run(0, 320, 0);
  paged.permutations = 5;
  RunImPermutations(engine.Drivers(), large, paged, control_);
  EXPECT_EQ(engine.Described().back(), "Intscan t1 +321 c0 tmp.00c");
  EXPECT_EQ(Commands().back(), "Intscan -V -A -i tmp.00c -o " + stem +
                                   "-t321-pm.txt -m tmp.00m -M 3 -t 1 -c 0 -d 1.0 -r 5 ");
  EXPECT_EQ(ReadPermutationMaxima(folder().Read("my cross-I-t1-pm.txt")).size(), 5u);
}

TEST_F(ImRunTest, OnAnXChromosomeThePermutationTestScansAsTheMappingRunDoes) {
  // Chromosome 2 of 3 is the X. Every chromosome alone, each run drawing
  // the same permutations from one seed, the X chromosome on its own cross
  // data; the X chromosome chosen alone, one run on it; a word that names
  // no cross, the X chromosome left out.
  CSourceData& data = Load({"B1", 3, 2, 0, 2});
  constexpr int32_t kStream = 4242;
  SeedTraitPermutations(kStream);
  const std::string seed = FormatText("-s %d ", DrawPermutationSeed());
  const std::string head = "Intscan -V -A -i tmp.00c -o " + folder().File("my cross-I") +
                           "-t1-pm.txt -m tmp.00m -M 3 -t 1 -c ";
  const std::string x_head = "Intscan -V -A -i tmp.0xc -o " + folder().File("my cross-I") +
                             "-t1-pm.txt -m tmp.00m -M 3 -t 1 -c ";
  struct Case {
    int chromosome;
    const char* word;
    std::vector<std::string> commands;
  };
  const Case cases[] = {
      {0, "B1", {head + "1 -d 1.0 -r 5 " + seed, x_head + "2 -d 1.0 -r 5 " + seed,
                 head + "3 -d 1.0 -r 5 " + seed}},
      {2, "B1", {x_head + "2 -d 1.0 -r 5 "}},
      {0, "XY", {head + "1 -d 1.0 -r 5 " + seed, head + "3 -d 1.0 -r 5 " + seed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FormatText("chromosome %d, %s", c.chromosome, c.word));
    data.m_xChromosomeWord = c.word;
    MappingRun run = Run(0, 0, c.chromosome);
    run.permutations = 5;
    SeedTraitPermutations(kStream);
    FakeEngine engine;
    RunImPermutations(engine.Drivers(), data, run, control_);
    EXPECT_EQ(Commands(), c.commands);
    EXPECT_EQ(ReadPermutationMaxima(folder().Read("my cross-I-t1-pm.txt")).size(), 5u);
  }
}

TEST_F(ImRunTest, APermutationTestLeavesOutATraitThatCannotBeMapped) {
  CSourceData& data = Load({"B1", 2, 3});
  std::fill(data.m_traits[1].m_rawValues.begin(), data.m_traits[1].m_rawValues.end(), 7.0);
  // An earlier run's maxima of that trait must not count for this one.
  folder().Write("my cross-I-t2-pm.txt", "#  Repetition    GlobalMax\n1 99.0\n");
  MappingRun run = Run(0, 2, 0);
  run.permutations = 20;
  RunImPermutations(engine_.Drivers(), data, run, control_);
  EXPECT_THAT(engine_.Described(),
              ElementsAre("Intscan t1 +1 c0 tmp.00c", "Intscan t3 +1 c0 tmp.00c"));
  EXPECT_FALSE(std::filesystem::exists(folder().File("my cross-I-t2-pm.txt")));
  EXPECT_EQ(ReadPermutationMaxima(folder().Read("my cross-I-t3-pm.txt")).size(), 20u);
}

}  // namespace
