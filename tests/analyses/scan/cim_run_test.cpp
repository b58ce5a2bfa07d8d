#include "analyses/scan/cim_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analyses/scan/permutation_thresholds.h"
#include "mapping_run_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class CimRunTest : public MappingRunTest {
 protected:
  CimRunTest() : MappingRunTest("-C.qrt") {}
};

TEST_F(CimRunTest, EachTraitRunsStepscanThenIntscanWithTheWindowsCommands) {
  struct Case {
    SyntheticMcd data;
    int first, last, chromosome;
    std::vector<std::string> commands;
    std::vector<std::string> runs;
  };
  const std::string r = folder().File("my cross-C.qrt");
  const std::string step = "Stepscan -V -A -i tmp.00c -o tmp.00r -m tmp.00m -M 1 -t ";
  const std::string scan = "Intscan -V -A -i tmp.00c -o " + r + " -m tmp.00m  -S tmp.00r -M 6 -t ";
  const Case cases[] = {
      // A backcross of two traits, all traits and chromosomes.
      {{"B1", 2, 2},
       0,
       1,
       0,
       {step + "1 -F 0.1 -B 0.1 > NULL", scan + "1 -c 0 -d 1.0 -n 5 -w 10.0 > NULL",
        step + "2 -F 0.1 -B 0.1 > NULL", scan + "2 -c 0 -d 1.0 -n 5 -w 10.0 > NULL"},
       {"Stepscan t1 +1", "Intscan t1 +1 c0 tmp.00c", "Stepscan t2 +1", "Intscan t2 +1 c0 tmp.00c"}},
      // An intercross, trait 3 alone on chromosome 2.
      {{"SF2", 3, 3},
       2,
       2,
       2,
       {step + "3 -F 0.1 -B 0.1 > NULL", scan + "3 -c 2 -d 1.0 -n 5 -w 10.0 > NULL"},
       {"Stepscan t3 +1", "Intscan t3 +1 c2 tmp.00c"}},
  };
  for (const Case& c : cases) {
    FakeEngine engine;
    CSourceData& data = Load(c.data);
    RunCimTraits(engine.Drivers(), data, Run(c.first, c.last, c.chromosome), control_);
    EXPECT_EQ(Commands(), c.commands) << c.data.cross;
    EXPECT_EQ(engine.Described(), c.runs) << c.data.cross;
    EXPECT_EQ(engine.Runs().front().module, "Linkgen");  // the conversions come first
    EXPECT_EQ(engine.Runs()[1].module, "Popugen");
  }
  // Model, control markers, window, walk and Stepscan's settings go in as set.
  MappingRun custom = Run(0, 0, 1);
  custom.settings = {"2.5", "2", "7", "12.0", "2", "0.05", "0.2"};
  RunCimTraits(engine_.Drivers(), Load({}), custom, control_);
  EXPECT_THAT(Commands(),
              ElementsAre("Stepscan -V -A -i tmp.00c -o tmp.00r -m tmp.00m -M 2 -t 1 -F 0.05 -B 0.2 > NULL",
                          "Intscan -V -A -i tmp.00c -o " + r +
                              " -m tmp.00m  -S tmp.00r -M 2 -t 1 -c 1 -d 2.5 -n 7 -w 12.0 > NULL"));
}

TEST_F(CimRunTest, OnTheXChromosomePathNoScanEndsInNullAndAStopComesAfterAChromosome) {
  // The X chromosome's own scan is the shared chromosome loop's (tested with
  // the headless chain's runs).
  CSourceData& data = Load({"B1", 5, 2, 0, 5});
  RunCimTraits(engine_.Drivers(), data, Run(0, 0, 0), control_);
  const std::vector<std::string> commands = Commands();
  ASSERT_EQ(commands.size(), 6u);
  EXPECT_EQ(commands[1], "Intscan -V -A -i tmp.00c -o " + folder().File("my cross-C.qrt") +
                             " -m tmp.00m  -S tmp.00r -M 6 -t 1 -c 1 -d 1.0 -n 5 -w 10.0");

  // A stop ends the run after the chromosome that runs.
  FakeEngine engine;
  bool stop = false;
  control_.stop_requested = [&stop] { return stop; };
  engine.OnRun([&stop](const FakeRun& run) { stop = stop || run.chromosome == "2"; });
  RunCimTraits(engine.Drivers(), data, Run(0, 1, 0), control_);
  EXPECT_THAT(engine.Described(), ElementsAre("Stepscan t1 +1", "Intscan t1 +1 c1 tmp.00c",
                                              "Intscan t1 +1 c2 tmp.00c"));
}

TEST_F(CimRunTest, AStopEndsTheRunBeforeTheNextTraitAndTheControlMarkersAreEditedInBetween) {
  CSourceData& data = Load({"B1", 2, 4});
  std::vector<std::string> order;
  int started = 0;
  control_.trait_started = [&](int trait) {
    started = trait;
    order.push_back("trait " + std::to_string(trait));
  };
  control_.stop_requested = [&started] { return started == 2; };
  control_.edit_cofactors = [&order] { order.push_back("markers"); };
  engine_.OnRun([&order](const FakeRun& run) { order.push_back(run.module); });
  RunCimTraits(engine_.Drivers(), data, Run(0, 3, 0), control_);
  EXPECT_THAT(order, ElementsAre("Linkgen", "Popugen", "trait 1", "Stepscan", "markers", "Intscan",
                                 "trait 2", "Stepscan", "markers", "Intscan"));
}

TEST_F(CimRunTest, WhatStopsARunEarlyIsItsMessage) {
  struct Case {
    const char* module;  // the failing module, or nullptr: "cmd.txt" is a folder
    int run;
    const char* message;
    int intscan_runs;
  };
  const Case cases[] = {
      {nullptr, 0, "Veltrixpad cannot create the file <cmd.txt>. ", 0},
      {"Linkgen", 1, "Linkgen ended with exit code 1; its messages are in veltrix.log.", 0},
      {"Stepscan", 2, "Stepscan ended with exit code 1; its messages are in veltrix.log.", 1},
      {"Intscan", 1, "Intscan ended with exit code 1; its messages are in veltrix.log.", 1},
  };
  CSourceData& data = Load({"B1", 2, 3});
  for (const Case& c : cases) {
    FakeEngine engine;
    std::filesystem::remove_all(folder().File("cmd.txt"));
    if (c.module == nullptr) std::filesystem::create_directory(folder().File("cmd.txt"));
    else engine.FailAt(c.module, c.run);
    try {
      RunCimTraits(engine.Drivers(), data, Run(0, 2, 0), control_);
      ADD_FAILURE() << "the run did not stop: " << c.message;
    } catch (const ScanRunError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
    int intscans = 0;
    for (const FakeRun& run : engine.Runs()) intscans += run.module == "Intscan" ? 1 : 0;
    EXPECT_EQ(intscans, c.intscan_runs) << c.message;
  }
}

TEST_F(CimRunTest, TraitsBeyondTheTraitRecordsArePagedThroughTheCrossDataInBlocks) {
  CSourceData& data = Load({"B1", 2, 700});
  ASSERT_EQ(data.m_largeTraitSet, 1);
  RunCimTraits(engine_.Drivers(), data, Run(0, 699, 0), control_);

  // Each block is loaded and converted; a trait is named by its place in
  // the block, and Intscan learns the block's first trait number.
  EXPECT_EQ(RunsOf("Linkgen"), 3);
  const std::vector<FakeRun> runs = engine_.Runs();
  auto intscan_of = [&runs](int trait_index) {
    int seen = 0;
    for (const FakeRun& run : runs)
      if (run.module == "Intscan" && seen++ == trait_index) return run;
    return FakeRun{};
  };
  EXPECT_EQ(intscan_of(319).Describe(), "Intscan t320 +1  c0 tmp.00c");
  EXPECT_EQ(intscan_of(320).Describe(), "Intscan t1 +321  c0 tmp.00c");
  EXPECT_EQ(intscan_of(650).Describe(), "Intscan t11 +641  c0 tmp.00c");
  const std::string r = folder().File("my cross-C.qrt");
  EXPECT_THAT(Commands(),
              ElementsAre("Stepscan -V -A -i tmp.00c -o tmp.00r -m tmp.00m -M 1 -t all -F 0.1 -B 0.1 > NULL",
                          "Intscan -V -A -i tmp.00c -o " + r +
                              " -m tmp.00m  -S tmp.00r -M 6 -t all -c 0 -d 1.0 -n 5 -w 10.0 > NULL"));
  // Names and standard deviations of every trait, for the information block.
  const std::string names = folder().Read("123.txt");
  EXPECT_EQ(names.rfind("t1 1.068000 t2 1.068000 ", 0), 0u) << names.substr(0, 40);
  EXPECT_THAT(names, HasSubstr("t700 1.068000 "));
  // The data set holds its first block again.
  EXPECT_EQ(data.m_firstTraitInMemory, 0);
  EXPECT_EQ(data.m_traits[0].m_name, "t1");
}

TEST_F(CimRunTest, EachPermutationReplicateMapsThePermutedTraitAsTheMappingRunDoes) {
  CSourceData& data = Load({"B1", 2, 3});
  folder().Write("LRvals.txt", "an old run\n");
  MappingRun run = Run(1, 2, 0);
  run.permutations = 4;
  engine_.NoCofactorsAt({2, 3});  // trait 2's second and third replicates
  RunCimPermutations(engine_.Drivers(), data, run, control_);

  const std::string stem = folder().File("my cross-C");
  const std::string scan = " -m tmp.00m  -S tmp.00r -M 6 -t ";
  EXPECT_THAT(Commands(),
              ElementsAre("Stepscan -V -A -i tmp.00c -o tmp.00r -m tmp.00m -M 1 -t 2 -F 0.1 -B 0.1 > NULL",
                          "Intscan -V -A -i tmp.00c -o " + stem + "-t2-pm.txt" + scan +
                              "2 -c 0 -d 1.0 -n 5 -w 10.0 -r 1 ",
                          "Stepscan -V -A -i tmp.00c -o tmp.00r -m tmp.00m -M 1 -t 3 -F 0.1 -B 0.1 > NULL",
                          "Intscan -V -A -i tmp.00c -o " + stem + "-t3-pm.txt" + scan +
                              "3 -c 0 -d 1.0 -n 5 -w 10.0 -r 1 "));
  // Each replicate converts the permuted data set, chooses the cofactors
  // and scans with them; without cofactors the scan is interval mapping.
  std::vector<std::string> modules;
  for (const FakeRun& r : engine_.Runs())
    modules.push_back(r.module == "Intscan" ? "Intscan -M " + r.model + " t" + r.trait : r.module);
  const auto replicate = [](const char* intscan) {
    return std::vector<std::string>{"Linkgen", "Popugen", "Stepscan", intscan};
  };
  std::vector<std::string> expected = {"Linkgen", "Popugen"};
  for (const char* intscan : {"Intscan -M 6 t2", "Intscan -M 3 t2", "Intscan -M 3 t2",
                              "Intscan -M 6 t2", "Intscan -M 6 t3", "Intscan -M 6 t3",
                              "Intscan -M 6 t3", "Intscan -M 6 t3"}) {
    const std::vector<std::string> runs = replicate(intscan);
    expected.insert(expected.end(), runs.begin(), runs.end());
  }
  EXPECT_EQ(modules, expected);
  EXPECT_EQ(folder().Read("LRvals.txt"), "");
  EXPECT_FALSE(Exists("my cross-C-t1-pm.txt"));
  // A trait's file holds its replicates' maxima in order, those of the
  // interval mapping replicates among them.
  EXPECT_THAT(ReadPermutationMaxima(folder().Read("my cross-C-t2-pm.txt")),
              ElementsAre(20.01, 20.02, 20.03, 20.04));
  EXPECT_THAT(ReadPermutationMaxima(folder().Read("my cross-C-t3-pm.txt")),
              ElementsAre(30.01, 30.02, 30.03, 30.04));

  // A stop ends the test before its next replicate; the unfinished trait's
  // file keeps the replicates that finished.
  FakeEngine engine;
  int scans = 0;
  engine.OnRun([&scans](const FakeRun& r) { scans += r.module == "Intscan" ? 1 : 0; });
  control_.stop_requested = [&scans] { return scans == 2; };
  RunCimPermutations(engine.Drivers(), data, run, control_);
  EXPECT_THAT(engine.Described(), ElementsAre("Stepscan t2 +1", "Intscan t2 +1 c0 tmp.00c",
                                              "Stepscan t2 +1", "Intscan t2 +1 c0 tmp.00c"));
  EXPECT_THAT(ReadPermutationMaxima(folder().Read("my cross-C-t2-pm.txt")),
              ElementsAre(20.01, 20.02));
}

TEST_F(CimRunTest, OnAnXChromosomeEachReplicateScansAsTheMappingRunDoes) {
  // Chromosome 2 of 3 is the X: each replicate converts its permuted data
  // set (and the X chromosome's cross data), chooses the cofactors, and
  // scans every chromosome alone with the mapping run's commands, into the
  // trait's permutation file; its maximum is the largest statistic of those
  // scans (the fake's rows hold the trait's number, 2).
  CSourceData& data = Load({"B1", 3, 2, 0, 2});
  MappingRun run = Run(1, 1, 0);
  run.permutations = 3;
  RunCimPermutations(engine_.Drivers(), data, run, control_);
  const std::string scan = "Intscan -V -A -i tmp.00c -o " + folder().File("my cross-C") +
                           "-t2-pm.txt -m tmp.00m  -S tmp.00r -M 6 -t 2 -c ";
  std::string x_scan = scan;
  x_scan.replace(x_scan.find("tmp.00c"), 7, "tmp.0xc");
  EXPECT_THAT(Commands(),
              ElementsAre("Stepscan -V -A -i tmp.00c -o tmp.00r -m tmp.00m -M 1 -t 2 -F 0.1 -B 0.1 > NULL",
                          scan + "1 -d 1.0 -n 5 -w 10.0", x_scan + "2 -d 1.0 -n 5 -w 10.0",
                          scan + "3 -d 1.0 -n 5 -w 10.0"));
  std::vector<std::string> replicate = {"Linkgen", "Popugen", "Stepscan t2 +1",
                                        "Intscan t2 +1 c1 tmp.00c", "Intscan t2 +1 c2 tmp.0xc",
                                        "Intscan t2 +1 c3 tmp.00c"};
  std::vector<std::string> runs;
  for (const FakeRun& r : engine_.Runs())
    runs.push_back(r.module == "Linkgen" || r.module == "Popugen" ? r.module : r.Describe());
  std::vector<std::string> expected = {"Linkgen", "Popugen"};
  for (int r = 0; r < run.permutations; ++r)
    expected.insert(expected.end(), replicate.begin(), replicate.end());
  EXPECT_EQ(runs, expected);
  EXPECT_THAT(ReadPermutationMaxima(folder().Read("my cross-C-t2-pm.txt")),
              ElementsAre(2.0, 2.0, 2.0));
}

TEST_F(CimRunTest, ATraitsPermutationFileHoldsThisRunsReplicatesAlone) {
  // An earlier run's maxima of trait 2 (to which the fake Intscan would
  // append its scan) are gone once this run starts the trait, whether it
  // stops before a replicate finished or an engine run fails in it.
  CSourceData& data = Load({"B1", 2, 3});
  MappingRun run = Run(1, 1, 0);
  run.permutations = 4;
  const std::string earlier = "#  Repetition    GlobalMax  -start  \n    1        99.00000\n";
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "failed" : "stopped");
    folder().Write("my cross-C-t2-pm.txt", earlier);
    FakeEngine engine;
    int started = 0;
    control_.trait_started = [&started](int trait) { started = trait; };
    control_.stop_requested = [&started, fails] { return !fails && started == 2; };
    if (fails) engine.FailAt("Intscan", 1);
    try {
      RunCimPermutations(engine.Drivers(), data, run, control_);
    } catch (const ScanRunError&) {
      EXPECT_TRUE(fails);
    }
    EXPECT_EQ(engine.Described().size(), fails ? 2u : 0u);  // Stepscan, the Intscan that failed
    EXPECT_THAT(ReadPermutationMaxima(Exists("my cross-C-t2-pm.txt")
                                          ? folder().Read("my cross-C-t2-pm.txt")
                                          : std::string()),
                ::testing::IsEmpty());
  }
}

}  // namespace
