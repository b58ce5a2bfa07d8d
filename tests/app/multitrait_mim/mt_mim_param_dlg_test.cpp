// The multi-trait MIM parameter dialog: its opening on the default control
// file, the population view, Update's reading of the number strings, GO's
// refusals, tasks run on its worker to their end messages (the main QTL
// search finding a simulated pleiotropic QTL, the graph task opening its
// graph), a failed fit ending with its reason, Finish saving the control
// file, and Method > Multi-trait MIM opening the dialog.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../../analyses/multitrait_mim/mt_mim_simulation.h"
#include "../../analyses/scan/simulated_cross.h"
#include "../../analyses/support/half_sib_example_without_grid.h"
#include "../workbench_fixture.h"
#include "analyses/multitrait_mim/mt_mim_basic_info.h"
#include "analyses/multitrait_mim/mt_mim_control_file.h"
#include "analyses/scan/analysis_chain.h"
#include "app/multitrait_mim/mt_mim_param_dlg.h"
#include "app/multitrait_mim/multitrait_mim_windows.h"
#include "app/shell/window_requests.h"
#include "foundation/path_parts.h"
#include "foundation/whole_file.h"
#include "platform/headless_services.h"
#include "platform/ui/controls.h"
#include "resources/resource_ids.h"

namespace {

namespace ui = platform::ui;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;
using Dlg = CMtMimParamDlg;

// Two backcross populations on two chromosomes of six markers (0 to 50 cM):
// population 1 with two traits, population 2 with three.
std::unique_ptr<CSourceData> TwoPopulations() {
  SimulatedPopulation first;
  first.individuals = 60;
  first.qtl = {{1, 35.0, {1.5, 1.2}}};
  SimulatedPopulation second;
  second.individuals = 40;
  second.traits = 3;
  second.qtl = {{1, 35.0, {1.5, 1.2, 0.0}}};
  return SimulatedDataSet(SimulatedMap{}, {first, second}, 11);
}

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class MtMimParamDlgTest : public WorkbenchTest {
 protected:
  void SetUp() override {
    WorkbenchTest::SetUp();
    RegisterMultiTraitMimWindow(ShellWindows());
    ShellWindows().RegisterWindow<ResultGraphRequest>(
        [this](ResultGraphRequest& request) { graphs.push_back(request.path); });
  }

  // Runs the dialog on the data set with the default file names; `use`
  // drives it and must end it.
  void RunDialog(const CSourceData& source, const std::function<void(Dlg&)>& use) {
    script.OnModal<Dlg>(resources::kMtMimParamDialog, use);
    Dlg dialog(source, "result.txt", "control.txt", "pairs.txt");
    dialog.DoModal();
  }
  // GO, then the worker's run to its end message.
  void Go(Dlg& dialog) {
    dialog.Press(Dlg::kGo);
    ASSERT_TRUE(script.PumpUntil([&] { return !dialog.Running(); }, std::chrono::minutes(2)));
  }
  static void Type(Dlg& dialog, int id, const std::string& text) {
    ASSERT_TRUE(dialog.Edit(id).Type(text));
  }
  static void ChooseTask(Dlg& dialog, int task) {
    ASSERT_TRUE(dialog.Combo(Dlg::kTaskList).Choose(task));
  }
  std::string LastMessage() const {
    const std::vector<std::string> texts = script.MessageBoxTexts();
    return texts.empty() ? "" : texts.back();
  }
  static bool Enabled(Dlg& dialog, int id) { return dialog.Item(id).IsEnabled(); }
  // The main QTL search for a second QTL behind the one of chromosome 1,
  // every 5 cM, run to its end.
  void SearchASecondQtl(Dlg& dialog) {
    Type(dialog, Dlg::kQtlCount, "2");
    Type(dialog, Dlg::kChromosomes, "1 0");
    ChooseTask(dialog, 3);
    Type(dialog, Dlg::kSpeed, "5");
    Go(dialog);
  }

  std::vector<std::string> graphs;
};

TEST_F(MtMimParamDlgTest, OpensOnTheDefaultControlFileAndShowsOnePopulationAtATime) {
  std::unique_ptr<CSourceData> source = TwoPopulations();
  RunDialog(*source, [&](Dlg& d) {
    // The missing control file was written with its defaults and read.
    EXPECT_TRUE(Exists("control.txt"));
    EXPECT_EQ(d.ItemText(Dlg::kTotalPopulations), "Total population: 2");
    EXPECT_EQ(d.ItemText(Dlg::kPopulationCount), "1");
    EXPECT_EQ(d.ItemText(Dlg::kPopulationNumbers), "1 ");
    EXPECT_EQ(d.ItemText(Dlg::kCurrentPopulation), "1");
    EXPECT_EQ(d.ItemText(Dlg::kTraitCount), "2");
    EXPECT_EQ(d.ItemText(Dlg::kTraitNumbers), "1 2 ");
    EXPECT_EQ(d.ItemText(Dlg::kTotalTraits), "Total traits in current population: 2");
    EXPECT_EQ(d.ItemText(Dlg::kQtlCount), "1");
    EXPECT_EQ(d.ItemText(Dlg::kChromosomes), "1  ");
    EXPECT_EQ(d.ItemText(Dlg::kPositions), "5.25  ");
    EXPECT_EQ(d.ItemText(Dlg::kPairCount), "0");
    EXPECT_EQ(d.ItemText(Dlg::kSpeed), "1");
    EXPECT_EQ(Entries(d.Combo(Dlg::kTaskList)).size(), 9u);
    EXPECT_EQ(d.Combo(Dlg::kTaskList).GetCurSel(), 0);
    EXPECT_EQ(d.ItemText(Dlg::kResultFile), "result.txt");
    for (int id : {Dlg::kSpeed, Dlg::kPleiotropy, Dlg::kTestCountSpin, Dlg::kEffect1,
                   Dlg::kEffect2})
      EXPECT_FALSE(Enabled(d, id)) << id;

    // Two populations: numbers 1 and 2, population 1 current; the trait
    // spin follows the current population's own traits.
    Type(d, Dlg::kPopulationCount, "2");
    EXPECT_EQ(d.ItemText(Dlg::kPopulationNumbers), "1 2 ");
    EXPECT_EQ(d.ItemText(Dlg::kCurrentPopulation), "1");
    EXPECT_EQ(d.Spin(Dlg::kCurrentPopulationSpin).GetRange(), std::make_pair(1, 2));
    EXPECT_EQ(d.Spin(Dlg::kTraitCountSpin).GetRange(), std::make_pair(1, 2));
    EXPECT_TRUE(d.Spin(Dlg::kCurrentPopulationSpin).Step(1));
    EXPECT_EQ(d.ItemText(Dlg::kCurrentPopulation), "2");
    EXPECT_EQ(d.ItemText(Dlg::kTotalTraits), "Total traits in current population: 3");
    EXPECT_EQ(d.Spin(Dlg::kTraitCountSpin).GetRange(), std::make_pair(1, 3));
    EXPECT_EQ(d.ItemText(Dlg::kTraitNumbers), "1 ");
    Type(d, Dlg::kTraitCount, "3");
    EXPECT_EQ(d.ItemText(Dlg::kTraitNumbers), "1 2 3 ");

    // The task decides which boxes are open.
    ChooseTask(d, 8);
    EXPECT_EQ(d.ItemText(Dlg::kSpeedLabel), "Start");
    EXPECT_EQ(d.ItemText(Dlg::kSpeedUnit), "pair");
    EXPECT_TRUE(Enabled(d, Dlg::kSpeed));
    ChooseTask(d, 6);
    EXPECT_TRUE(Enabled(d, Dlg::kPleiotropy));
    ChooseTask(d, 7);
    EXPECT_FALSE(Enabled(d, Dlg::kSpeed));
    EXPECT_TRUE(Enabled(d, Dlg::kEffect2));
    EXPECT_EQ(d.ItemText(Dlg::kSpeedLabel), "Speed");

    // Finish saves the settings under the name the user chooses.
    script.AnswerFile(folder().File("kept.txt"));
    d.Press(platform::IDOK);
  });
  const std::string kept = ReadWholeFile("kept.txt");
  EXPECT_EQ(kept.rfind("-populations 2 1 2 \n#population-1#\n-traits 2 1 2 ", 0), 0u);
  EXPECT_THAT(kept, HasSubstr("\n#population-2#\n-traits 3 1 2 3 "));
}

// On a data set whose chromosome 1 is 4 cM long the dialog opens on its own
// default control file without a word, and the trait-pair task reads its own
// default trait-pair file: both place their QTL on the chromosome.
TEST_F(MtMimParamDlgTest, TheDefaultFilesOfAShortChromosomeOneAreReadBack) {
  SimulatedPopulation population;
  population.individuals = 40;
  population.qtl = {{0, 2.0, {1.0, 0.8}}};
  std::unique_ptr<CSourceData> source =
      SimulatedDataSet(SimulatedMap{2, 3, 2.0}, {population}, 5);
  RunDialog(*source, [&](Dlg& d) {
    EXPECT_THAT(script.MessageBoxTexts(), ::testing::IsEmpty());
    EXPECT_EQ(d.ItemText(Dlg::kChromosomes), "1  ");
    EXPECT_EQ(d.ItemText(Dlg::kPositions), "4.00  ");
    EXPECT_EQ(d.ItemText(Dlg::kControlFileNote), "");
    ChooseTask(d, 8);
    Go(d);
    EXPECT_EQ(LastMessage(), "End of Trait Pariwise co-relation Values Calculation!");
    d.Press(platform::IDCANCEL);
  });
  EXPECT_THAT(ReadWholeFile("control.txt"), HasSubstr("\n-qtls 1 1    4.00 \n"));
  EXPECT_THAT(ReadWholeFile("pairs.txt"), HasSubstr(" 2 1 4.00 1 4.00\n"));
}

// The trait-pair task's end message names the lines of the file that it
// skipped (a pair of another data set) after the pairs it fitted.
TEST_F(MtMimParamDlgTest, TheTraitPairTaskNamesTheLinesItSkipped) {
  std::unique_ptr<CSourceData> source = TwoPopulations();
  WriteFile("pairs.txt", "#begin\n001 T1 T2 1 2 35.0\n002 Yield T2 1 7 12.0\n#end\n");
  RunDialog(*source, [&](Dlg& d) {
    ChooseTask(d, 8);
    Go(d);
    EXPECT_EQ(LastMessage(),
              "End of Trait Pariwise co-relation Values Calculation!\n\n1 trait-pair line "
              "skipped:\npairs.txt, line 3: the trait \"Yield\" is no trait of the data set");
    d.Press(platform::IDCANCEL);
  });
  EXPECT_THAT(ReadWholeFile("result.txt"),
              HasSubstr("\n         Skipped pairs.txt, line 3: the trait \"Yield\" is no trait "
                        "of the data set\n"));
}

// Two populations open the dialog on a data set of one trait; the trait-pair
// task then says that a pair needs two traits, and GO reads and writes no
// file.
TEST_F(MtMimParamDlgTest, TheTraitPairTaskOnOneTraitIsRefusedBeforeAnyFile) {
  SimulatedPopulation population;
  population.individuals = 40;
  population.traits = 1;
  population.qtl = {{0, 20.0, {1.0}}};
  std::unique_ptr<CSourceData> source =
      SimulatedDataSet(SimulatedMap{}, {population, population}, 3);
  RunDialog(*source, [&](Dlg& d) {
    ChooseTask(d, 8);
    d.Press(Dlg::kGo);
    EXPECT_FALSE(d.Running());
    EXPECT_EQ(LastMessage(), "A trait pair needs two traits, but the data set has 1. ");
    d.Press(platform::IDCANCEL);
  });
  EXPECT_FALSE(Exists("pairs.txt"));
  EXPECT_FALSE(Exists(kMtMimBasicInfoFileName));
  EXPECT_FALSE(Exists("result.txt"));
}

TEST_F(MtMimParamDlgTest, HalfSibDataWithoutTheirGridAreRefusedBeforeAnyFile) {
  for (const HalfSibWithoutGrid& c : HalfSibWithoutGridCases()) {
    SCOPED_TRACE(c.name);
    if (c.file != nullptr) WriteFile(c.file, c.fileText);
    std::ostringstream traits;
    const std::string path = WriteFile("hs.mcd", HalfSibExampleText(c.probFileLine));
    const SourceFile source = ReadSourceFile(path, traits);
    ASSERT_EQ(source.result, 1) << source.error;
    RunDialog(*source.data, [&](Dlg& d) {
      d.Press(Dlg::kGo);
      EXPECT_FALSE(d.Running());
      EXPECT_EQ(LastMessage(), c.MessageIn(GetPathPart(path, 0)));
      d.Press(platform::IDCANCEL);
    });
    EXPECT_FALSE(Exists(kMtMimBasicInfoFileName));
    EXPECT_FALSE(Exists("result.txt"));
  }
}

// A grid that leaves a chromosome's markers uncovered was named only as the
// data set opened: GO names it again before the run (as the interval
// mapping window names it before its runs), and the run goes on.
TEST_F(MtMimParamDlgTest, HalfSibDataWhoseGridLeavesMarkersUncoveredAreNamedBeforeTheRun) {
  const std::string examples = std::string(VELTRIX_TEST_DATA) + "/../../examples/";
  WriteFile("halfsib.prob", ReadWholeFile(examples + "halfsib.prob"));
  // Chromosome 3's markers (at 0 to 48.2 cM) 10 cM further on, beyond its grid.
  std::string text = HalfSibExampleText("-ProbFile halfsib.prob");
  const std::vector<std::pair<std::string, std::string>> moved = {
      {"c3m1  0.0000", "c3m1 10.0000"}, {"c3m2  8.5180", "c3m2 18.5180"},
      {"c3m3 23.3749", "c3m3 33.3749"}, {"c3m4 36.0871", "c3m4 46.0871"},
      {"c3m5 41.5108", "c3m5 51.5108"}, {"c3m6 48.2424", "c3m6 58.2424"}};
  for (const auto& [from, to] : moved) {
    ASSERT_NE(text.find(from), std::string::npos) << from;
    text.replace(text.find(from), from.size(), to);
  }
  std::ostringstream traits;
  const SourceFile source = ReadSourceFile(WriteFile("hs.mcd", text), traits);
  ASSERT_EQ(source.result, 1) << source.error;
  RunDialog(*source.data, [&](Dlg& d) {
    Go(d);
    const std::vector<std::string> messages = script.MessageBoxTexts();
    ASSERT_GE(messages.size(), 2u);  // the note, then the run's end
    EXPECT_EQ(messages[0],
              "The probability grid of chromosome 3 runs from 0 to 48 cM, its markers from 10 to "
              "58.2424 cM: the grid leaves 48 to 58.2424 cM uncovered, more than its step of 0.5 "
              "cM; a position there takes the probabilities of the grid's nearest point (grid "
              "positions are positions on the data set's map).");
    d.Press(platform::IDCANCEL);
  });
  EXPECT_TRUE(Exists("result.txt"));
}

TEST_F(MtMimParamDlgTest, UpdateTakesTheNumberStringsSortsTheQtlAndRenumbersThePairs) {
  std::unique_ptr<CSourceData> source = TwoPopulations();
  RunDialog(*source, [&](Dlg& d) {
    // The counts first: a count's change shows the strings of the settings.
    Type(d, Dlg::kQtlCount, "2");
    Type(d, Dlg::kPairCount, "1");
    ChooseTask(d, 7);
    Type(d, Dlg::kTestCount, "1");
    Type(d, Dlg::kEffect1, "1 1 1");
    Type(d, Dlg::kEffect2, "1 2 1");
    ChooseTask(d, 6);
    Type(d, Dlg::kPleiotropy, "1 2 3");
    Type(d, Dlg::kChromosomes, "2 1");
    Type(d, Dlg::kPositions, "30 99");  // 99 cM lies beyond chromosome 1's 50 cM
    Type(d, Dlg::kQtl1, "2");
    Type(d, Dlg::kQtl2, "1");
    d.Press(Dlg::kUpdate);
    EXPECT_EQ(d.ItemText(Dlg::kChromosomes), "1  2  ");
    EXPECT_EQ(d.ItemText(Dlg::kPositions), "50.00  30.00  ");
    EXPECT_EQ(d.ItemText(Dlg::kQtl1), "1  ");
    EXPECT_EQ(d.ItemText(Dlg::kQtl2), "2  ");
    EXPECT_EQ(d.ItemText(Dlg::kPleiotropy), "1  2  ");
    EXPECT_EQ(d.ItemText(Dlg::kEffect2), "1 2 1   ");
    const MtMimSettings& settings = d.Settings();
    EXPECT_FALSE(settings.openQtlSlot);
    EXPECT_EQ(settings.pleiotropyTestCount, 1);
    EXPECT_EQ(settings.genomeTests[0].trait2, 1);
    d.Press(platform::IDCANCEL);
  });
}

TEST_F(MtMimParamDlgTest, GoRefusesOpenSlotsOfTheWrongKindAndMissingTestsAndRunsNothing) {
  struct Case {
    int task;
    std::string chromosomes;
    std::string pairs;  // a pair's QTL-1 (the pair count is 1 when given)
    std::string message;
  };
  const Case cases[] = {
      {2, "0", "",
       "Number is less than 1 in chromosome string, please change or select <Main QTL Search> "
       "function!"},
      {2, "-2147483648", "",
       "Number is less than 1 in chromosome string, please change or select <Main QTL Search> "
       "function!"},
      {0, "1", "0",
       "Number 0 or less is found in QTL1 string, please select <Epistasis Search> function!"},
      {3, "1", "", "Number 0 or less is not found in chromosome string, search operation aborted!"},
      {4, "1", "", "Number 0 or less is not found int QTL1 string, search operation aborted!"},
      {6, "1", "",
       "Test pleiotropy vs. close linkage string is not found, test operation aborted!"},
  };
  std::unique_ptr<CSourceData> source = TwoPopulations();
  RunDialog(*source, [&](Dlg& d) {
    for (const Case& c : cases) {
      Type(d, Dlg::kChromosomes, c.chromosomes);
      Type(d, Dlg::kPairCount, c.pairs.empty() ? "0" : "1");
      if (!c.pairs.empty()) Type(d, Dlg::kQtl1, c.pairs);
      ChooseTask(d, c.task);
      d.Press(Dlg::kGo);
      EXPECT_FALSE(d.Running());
      EXPECT_EQ(LastMessage(), c.message) << c.task;
    }
    d.Press(platform::IDCANCEL);
  });
  // A refused GO writes nothing.
  EXPECT_FALSE(Exists(kMtMimBasicInfoFileName));
  EXPECT_FALSE(Exists("result.txt"));
}

// A word of a number string that is not a number, or a pair of a QTL with
// itself, is refused with the box and its place: the settings stay as they
// were, GO writes and runs nothing, and Finish saves nothing until the text
// is mended.
TEST_F(MtMimParamDlgTest, ARefusedNumberStringLeavesTheSettingsAndFilesAsTheyWere) {
  std::unique_ptr<CSourceData> source = TwoPopulations();
  RunDialog(*source, [&](Dlg& d) {
    Type(d, Dlg::kQtlCount, "2");
    Type(d, Dlg::kChromosomes, "1 2");
    Type(d, Dlg::kPositions, "5.25 15.01");
    d.Press(Dlg::kUpdate);
    const MtMimSettings kept = d.Settings();
    ASSERT_EQ(kept.qtl[0].chrom[1], 1);
    ASSERT_EQ(kept.qtl[0].pos[1], 15.01);
    const auto unchanged = [&](const std::string& what) {
      const MtMimSettings& now = d.Settings();
      EXPECT_EQ(now.qtl[0].count, 2) << what;
      EXPECT_EQ(now.qtl[0].chrom, kept.qtl[0].chrom) << what;
      EXPECT_EQ(now.qtl[0].pos, kept.qtl[0].pos) << what;
      EXPECT_EQ(now.traits[0].index, kept.traits[0].index) << what;
      EXPECT_EQ(now.pairs[0].qtl1, kept.pairs[0].qtl1) << what;
      EXPECT_EQ(now.pairs[0].qtl2, kept.pairs[0].qtl2) << what;
      EXPECT_EQ(now.speed, kept.speed) << what;
      EXPECT_FALSE(now.openQtlSlot) << what;
    };
    struct Case {
      int box;
      std::string text;
      std::string message;
    };
    const Case cases[] = {
        {Dlg::kChromosomes, "1 x", "Chromosome String: word 2 (\"x\") is not a whole number."},
        {Dlg::kChromosomes, "1 2.5", "Chromosome String: word 2 (\"2.5\") is not a whole number."},
        {Dlg::kPositions, "5.25 15,01", "Position (cM) String: word 2 (\"15,01\") is not a number."},
        {Dlg::kTraitNumbers, "1 2a", "Trait Index: word 2 (\"2a\") is not a whole number."},
        {Dlg::kPopulationNumbers, "one", "Population Index: word 1 (\"one\") is not a whole number."},
        {Dlg::kSpeed, "fast", "Speed (cM): \"fast\" is not a number from 0.5 to 100000."},
        {Dlg::kSpeed, "0", "Speed (cM): \"0\" is not a number from 0.5 to 100000."},
        {Dlg::kPopulationCount, "1a", "Selected number: \"1a\" is not a whole number from 1 to 2."},
        {Dlg::kPopulationCount, "3", "Selected number: \"3\" is not a whole number from 1 to 2."},
        {Dlg::kCurrentPopulation, "2", "Current population: \"2\" is not a whole number from 1 to 1."},
        {Dlg::kTraitCount, "x",
         "Selected traits in current population: \"x\" is not a whole number from 1 to 20."},
        {Dlg::kQtlCount, "2x",
         "Selected QTLs in current population: \"2x\" is not a whole number from 0 to 20."},
        {Dlg::kPairCount, "1.5",
         "Selected Epistasis in current population: \"1.5\" is not a whole number from 0 to 200."},
    };
    ChooseTask(d, 2);
    for (const Case& c : cases) {
      const std::string before = d.ItemText(c.box);
      Type(d, c.box, c.text);
      d.Press(Dlg::kGo);
      EXPECT_FALSE(d.Running()) << c.text;
      EXPECT_EQ(LastMessage(), c.message);
      EXPECT_EQ(d.ItemText(c.box), c.text);  // the text stays to be mended
      unchanged(c.text);
      Type(d, c.box, before);
    }
    // A pair of a QTL with itself.
    Type(d, Dlg::kPairCount, "1");
    Type(d, Dlg::kQtl1, "2");
    Type(d, Dlg::kQtl2, "2");
    d.Press(Dlg::kGo);
    EXPECT_EQ(LastMessage(), "QTL-2: word 1 (\"2\") pairs QTL 2 with itself.");
    unchanged("pair 2 2");
    EXPECT_FALSE(Exists(kMtMimBasicInfoFileName));
    EXPECT_FALSE(Exists("result.txt"));

    // Finish saves nothing while a string is refused (no file is asked for),
    // and the mended settings once it is mended.
    Type(d, Dlg::kPairCount, "0");
    Type(d, Dlg::kChromosomes, "1 x");
    d.Press(platform::IDOK);
    EXPECT_EQ(LastMessage(), "Chromosome String: word 2 (\"x\") is not a whole number.");
    EXPECT_TRUE(d.IsOpen());
    Type(d, Dlg::kChromosomes, "1 2");
    script.AnswerFile(folder().File("kept.txt"));
    d.Press(platform::IDOK);
  });
  EXPECT_THAT(ReadWholeFile("kept.txt"), HasSubstr("\n-qtls 2 1 5.25 2 15.01 \n-epis 0 "));
}

// Pair, pleiotropy and genome-wide test numbers beyond the model, and a
// population's trait numbers beyond its population, are refused by Update
// with the box and the word, as the control-file reader would refuse them:
// the settings stay as they were, and Finish saves nothing until the numbers
// fit, then a file that reads back as the settings.
TEST_F(MtMimParamDlgTest, NumbersTheControlFileReaderRefusesAreRefusedAndNeverSaved) {
  std::unique_ptr<CSourceData> source = TwoPopulations();
  RunDialog(*source, [&](Dlg& d) {
    // Population 2: its trait 3 and one QTL.
    Type(d, Dlg::kPopulationCount, "2");
    ASSERT_TRUE(d.Spin(Dlg::kCurrentPopulationSpin).Step(1));
    Type(d, Dlg::kTraitNumbers, "3");
    Type(d, Dlg::kChromosomes, "1");
    Type(d, Dlg::kPositions, "20");
    d.Press(Dlg::kUpdate);
    // Population 1: traits 1 and 2, two QTL and their pair, a pleiotropy
    // test of both, and a genome-wide test of its effect 1 (3 effects: 2
    // QTL and the pair) against population 2's only one.
    // The counts first: a count's change shows the strings of the settings.
    ASSERT_TRUE(d.Spin(Dlg::kCurrentPopulationSpin).Step(-1));
    Type(d, Dlg::kQtlCount, "2");
    Type(d, Dlg::kPairCount, "1");
    ChooseTask(d, 7);
    Type(d, Dlg::kTestCount, "1");
    Type(d, Dlg::kChromosomes, "1 2");
    Type(d, Dlg::kPositions, "10 30");
    Type(d, Dlg::kQtl1, "1");
    Type(d, Dlg::kQtl2, "2");
    Type(d, Dlg::kEffect1, "1 1 1");
    Type(d, Dlg::kEffect2, "2 1 1");
    ChooseTask(d, 6);
    Type(d, Dlg::kPleiotropy, "1 2");
    const std::size_t boxes = script.MessageBoxTexts().size();
    d.Press(Dlg::kUpdate);
    ASSERT_EQ(script.MessageBoxTexts().size(), boxes);
    const std::string kept = FormatMtMimControlFile(d.Settings());
    ASSERT_THAT(kept, HasSubstr("-qtls 2 1 10.00 2 30.00 \n-epis 1 1 2 "));

    struct Case {
      int box;
      std::string text;
      std::string message;
    };
    const Case cases[] = {
        {Dlg::kQtl1, "5", "QTL-1: word 1 (\"5\") is not between 0 and 2."},
        {Dlg::kQtl2, "3", "QTL-2: word 1 (\"3\") is not between 0 and 2."},
        {Dlg::kQtl2, "-1", "QTL-2: word 1 (\"-1\") is not between 0 and 2."},
        {Dlg::kQtl2, "01", "QTL-2: word 1 (\"01\") pairs QTL 1 with itself."},
        // One QTL left for the pair of QTL 1 and 2.
        {Dlg::kQtlCount, "1", "QTL-2: word 1 (\"2\") is not between 0 and 1."},
        {Dlg::kPleiotropy, "1 3", "QTL Number String: word 2 (\"3\") is not between 1 and 2."},
        {Dlg::kPleiotropy, "0 2", "QTL Number String: word 1 (\"0\") is not between 1 and 2."},
        {Dlg::kEffect1, "3 1 1", "Effect1: word 1 (\"3\") is not between 1 and 2."},
        {Dlg::kEffect1, "1 3 1", "Effect1: word 2 (\"3\") is not between 1 and 2."},
        {Dlg::kEffect1, "1 1 4", "Effect1: word 3 (\"4\") is not between 1 and 3."},
        {Dlg::kEffect2, "2 1 2", "Effect2: word 3 (\"2\") is not between 1 and 1."},
        {Dlg::kEffect2, "2 1", "Effect2: word 3 is missing; \"0\" in its place is not between 1 "
                               "and 1."},
        // Population 2 becomes the data set's population 1, of 2 traits.
        {Dlg::kPopulationNumbers, "2 1",
         "Trait Index of population 2: word 1 (\"3\") is not between 1 and 2."},
    };
    for (const Case& c : cases) {
      // The pleiotropy box is open for task 7, the effects' boxes for task 8
      // (the list's names).
      ChooseTask(d, c.box == Dlg::kPleiotropy ? 6 : 7);
      const std::string before = d.ItemText(c.box);
      Type(d, c.box, c.text);
      const std::size_t shown = script.MessageBoxTexts().size();
      d.Press(Dlg::kUpdate);
      ASSERT_EQ(script.MessageBoxTexts().size(), shown + 1) << c.text;
      EXPECT_EQ(LastMessage(), c.message);
      EXPECT_EQ(d.ItemText(c.box), c.text);  // the text stays to be mended
      EXPECT_EQ(FormatMtMimControlFile(d.Settings()), kept) << c.text;
      // Finish asks for no file (an unscripted one fails the test) and stays.
      d.Press(platform::IDOK);
      EXPECT_EQ(LastMessage(), c.message);
      EXPECT_TRUE(d.IsOpen()) << c.text;
      Type(d, c.box, before);
    }
    script.AnswerFile(folder().File("kept.txt"));
    d.Press(platform::IDOK);
  });
  // What Finish saved reads back as the settings it was written from.
  const std::string saved = ReadWholeFile("kept.txt");
  std::istringstream in(saved);
  MtMimSettings read = InitialMtMimSettings(*source);
  ASSERT_NO_THROW(ReadMtMimControlFile(in, "kept.txt", *source, read));
  EXPECT_EQ(FormatMtMimControlFile(read), saved);
}

TEST_F(MtMimParamDlgTest, TheMainQtlSearchFillsTheOpenSlotBehindTheListedQtl) {
  std::unique_ptr<CSourceData> source = TwoPopulations();
  RunDialog(*source, [&](Dlg& d) {
    // The 0 behind the listed QTL is the slot that the search fills.
    SearchASecondQtl(d);
    EXPECT_EQ(LastMessage(), "End of Multi-Trait MIM Main QTL Search!");
    EXPECT_EQ(d.ItemText(Dlg::kQtlCount), "2");
    EXPECT_EQ(d.ItemText(Dlg::kChromosomes), "1  2  ");  // the simulated QTL's chromosome
    EXPECT_NEAR(std::atof(d.ItemText(Dlg::kPositions).substr(6).c_str()), 35.0, 5.0);
    d.Press(platform::IDCANCEL);
  });
}

// Under Sturt's function without its parameter interval mapping refuses
// the data set, while the multi-trait models read it with Kosambi's
// function: the dialog says so before its first run, once, and the search
// finds the QTL.
TEST_F(MtMimParamDlgTest, AMapFunctionThatIntervalMappingRefusesIsSaidOnceAndTheTasksRun) {
  std::unique_ptr<CSourceData> source = TwoPopulations();
  source->m_mapFunction = "6";
  source->m_mapParameter = "";
  RunDialog(*source, [&](Dlg& d) {
    SearchASecondQtl(d);
    EXPECT_NEAR(std::atof(d.ItemText(Dlg::kPositions).substr(6).c_str()), 35.0, 5.0);
    ChooseTask(d, 0);
    Go(d);
    d.Press(platform::IDCANCEL);
  });
  const std::vector<std::string> texts = script.MessageBoxTexts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0],
            "The data set's map function is Sturt's function (6), without the parameter L that it "
            "takes (the data set gives none, or 0).\n\nInterval mapping reads marker distances "
            "with it; the models of this window read them with Kosambi's function (2), as they do "
            "under every map function code but \"1\".\n\nInterval mapping refuses this data "
            "set, since Sturt's function has no value without its parameter; this window runs it "
            "with Kosambi's function.");
  EXPECT_EQ(texts[1], "End of Multi-Trait MIM Main QTL Search!");
}

// A control-file name is read when it has been typed: when its box loses
// focus, or when Update, GO or Finish takes the values first. Names on the
// way that name other files are not read, so nothing interrupts the typing;
// a file that is refused leaves the settings as they were and its reason
// beside the box.
TEST_F(MtMimParamDlgTest, ATypedControlFileNameIsReadWhenTheBoxLosesFocus) {
  std::unique_ptr<CSourceData> source = TwoPopulations();
  const std::string other =
      "-populations 2 2 1 \n#population-1#\n-traits 3 1 2 3 \n-qtls 1 2 30.00 \n-epis 0 "
      "\n#population-2#\n-traits 1 2 \n-qtls 1 1 10.00 \n-epis 0 "
      "\n-pvsltest 0\n-gqtltest 0\n-end\n";
  WriteFile("ctl2.txt", other);
  WriteFile("other.txt", other);
  WriteFile("c", "a note, not a control file\n");
  WriteFile("ctl", "-populations 1 1 \n#population-1#\n-traits 1 1 \n-qtls 2 1 10 2 30 "
                   "\n-epis 1 2 2 \n-pvsltest 0\n-gqtltest 0\n-end\n");
  RunDialog(*source, [&](Dlg& d) {
    const std::size_t boxes = script.MessageBoxTexts().size();
    d.Edit(Dlg::kControlFile).SetFocus();
    const std::string name = "ctl2.txt";
    for (std::size_t typed = 1; typed <= name.size(); ++typed) {
      Type(d, Dlg::kControlFile, name.substr(0, typed));
      EXPECT_EQ(d.ItemText(Dlg::kControlFile), name.substr(0, typed));
      EXPECT_EQ(d.ItemText(Dlg::kPopulationCount), "1");
      EXPECT_EQ(d.ItemText(Dlg::kControlFileNote), "");
    }
    EXPECT_EQ(script.MessageBoxTexts().size(), boxes);
    d.Edit(Dlg::kChromosomes).SetFocus();
    EXPECT_EQ(d.ItemText(Dlg::kPopulationCount), "2");
    EXPECT_EQ(d.ItemText(Dlg::kChromosomes), "2  ");

    // Refused files: the reason beside the box, the settings as they were,
    // and no message box.
    const std::pair<std::string, std::string> refused[] = {
        {"c", "Not read: line 1: the population count \"note,\" is not a whole number"},
        {"ctl", "Not read: line 5: pair 1 pairs QTL 2 with itself"},
    };
    for (const auto& [file, note] : refused) {
      d.Edit(Dlg::kControlFile).SetFocus();
      Type(d, Dlg::kControlFile, file);
      d.Edit(Dlg::kChromosomes).SetFocus();
      EXPECT_EQ(d.ItemText(Dlg::kControlFileNote), note);
      EXPECT_EQ(d.ItemText(Dlg::kPopulationCount), "2");
      EXPECT_EQ(d.ItemText(Dlg::kChromosomes), "2  ");
    }
    EXPECT_EQ(script.MessageBoxTexts().size(), boxes);
    // The note goes with the name it was given for.
    Type(d, Dlg::kControlFile, "ctl2");
    EXPECT_EQ(d.ItemText(Dlg::kControlFileNote), "");

    // A name that names no file (a folder is none) changes only the name.
    for (const std::string& missing : {std::string("missing.txt"), folder().File("")}) {
      Type(d, Dlg::kControlFile, missing);
      d.Press(Dlg::kUpdate);
      EXPECT_EQ(d.ItemText(Dlg::kPopulationCount), "2");
      EXPECT_EQ(d.ItemText(Dlg::kControlFileNote), "");
    }
    // Update takes a name typed without leaving the box.
    Type(d, Dlg::kControlFile, "default.txt");
    WriteFile("default.txt", "-populations 1 1 \n#population-1#\n-traits 2 1 2 \n-qtls 1 1 "
                             "5.25 \n-epis 0 \n-pvsltest 0\n-gqtltest 0\n-end\n");
    d.Press(Dlg::kUpdate);
    EXPECT_EQ(d.ItemText(Dlg::kPopulationCount), "1");
    EXPECT_EQ(d.ItemText(Dlg::kChromosomes), "1  ");
    d.Edit(Dlg::kControlFile).SetFocus();
    Type(d, Dlg::kControlFile, "other.txt");
    d.Edit(Dlg::kChromosomes).SetFocus();
    EXPECT_EQ(d.ItemText(Dlg::kControlFile), "other.txt");
    EXPECT_EQ(d.ItemText(Dlg::kPopulationCount), "2");
    EXPECT_EQ(d.ItemText(Dlg::kPopulationNumbers), "2 1 ");
    EXPECT_EQ(d.ItemText(Dlg::kTraitNumbers), "1 2 3 ");
    EXPECT_EQ(d.ItemText(Dlg::kChromosomes), "2  ");
    EXPECT_EQ(d.ItemText(Dlg::kPositions), "30.00  ");
    // The file read is the one "View..." opens.
    d.Press(Dlg::kViewControl);
    EXPECT_EQ(platform::HeadlessDesktop().Launched().back().back(), "other.txt");
    d.Press(platform::IDCANCEL);
  });
}

TEST_F(MtMimParamDlgTest, TheMethodCommandOpensTheDialogWhoseTasksFindASimulatedPleiotropicQtl) {
  SimulatedCross cross;
  cross.individuals = 200;
  cross.chromosomes = 2;
  cross.markers = 6;
  cross.qtl_chromosome = 2;
  cross.qtl_position = 35.0;
  cross.effect = 1.0;
  cross.traits = 2;
  ASSERT_TRUE(Open(WriteFile("data/pleio.mcd", SimulatedCrossText(cross)), kSourceFileKind));
  std::string result;
  script.OnModal<Dlg>(resources::kMtMimParamDialog, [&](Dlg& d) {
    EXPECT_EQ(d.ItemText(Dlg::kControlFile), kMtMimControlFileName);
    // The main window owns the dialog (the dialog stays above it alone), and
    // the result graph of the graph task is a window of its own.
    EXPECT_EQ(d.Owner(), &frame());
    result = d.ItemText(Dlg::kResultFile);
    EXPECT_THAT(result, MatchesRegex(".*data/pleio-mtmim-rlt\\.txt"));

    // The main QTL search fills the open slot with the QTL.
    Type(d, Dlg::kChromosomes, "0");
    ChooseTask(d, 3);
    Type(d, Dlg::kSpeed, "2");
    d.Press(Dlg::kGo);
    EXPECT_TRUE(d.Running());
    for (int id : {Dlg::kGo, Dlg::kUpdate, Dlg::kTaskList, Dlg::kChromosomes, platform::IDOK})
      EXPECT_FALSE(Enabled(d, id)) << id;
    d.Press(platform::IDCANCEL);  // closing waits for the task's end
    // Each tick shows the search's place, the two forms in turn.
    std::vector<std::string> shown;
    for (int tick = 0; tick < 2 && d.Running(); ++tick) {
      script.AdvanceClock(std::chrono::milliseconds(Dlg::kTickMs));
      if (d.Running()) shown.push_back(d.ItemText(Dlg::kProgress));
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_THAT(shown[0], MatchesRegex("(\\*\\* pnum =1 -> Qtls|\\+\\+ pnum =1 -> Qtl) = [0-9]+:  "
                                       "ch = [0-9]+, pos = [0-9]+\\.[0-9][0-9] (\\*\\*|\\+\\+)"));
    if (shown.size() == 2) {
      EXPECT_NE(shown[0].substr(0, 2), shown[1].substr(0, 2));
    }
    ASSERT_TRUE(script.PumpUntil([&] { return !d.Running(); }, std::chrono::minutes(2)));
    EXPECT_EQ(LastMessage(), "End of Multi-Trait MIM Main QTL Search!");
    EXPECT_EQ(d.ItemText(Dlg::kChromosomes), "2  ");
    EXPECT_NEAR(std::atof(d.ItemText(Dlg::kPositions).c_str()), 35.0, 5.0);
    EXPECT_THAT(d.ItemText(Dlg::kEndText), MatchesRegex("Log Likelihood Value = -?[0-9]+\\.[0-9]{4}"));
    // After a task the first task is chosen again.
    EXPECT_EQ(d.Combo(Dlg::kTaskList).GetCurSel(), 0);
    EXPECT_FALSE(Enabled(d, Dlg::kSpeed));
    EXPECT_TRUE(Enabled(d, Dlg::kGo));

    // Estimation at the QTL found.
    Go(d);
    EXPECT_EQ(LastMessage(), "End of Multi-Trait MIM Parameter Estimation!");

    // The positions' optimisation brings a QTL placed 15 cM off back to it.
    Type(d, Dlg::kPositions, "20");
    ChooseTask(d, 2);
    Go(d);
    EXPECT_EQ(LastMessage(), "End of Multi-Trait MIM QTL Position Optimization!");
    EXPECT_NEAR(std::atof(d.ItemText(Dlg::kPositions).c_str()), 35.0, 5.0);

    // The report opens in the text editor.
    d.Press(Dlg::kViewResult);
    EXPECT_EQ(platform::HeadlessDesktop().Launched().back().back(), result);
    d.Press(platform::IDCANCEL);
  });
  ASSERT_TRUE(frame().RouteCommand(resources::cmd::kMethodMultiTraitMim));
  script.PumpUntilIdle();
  const std::string report = ReadWholeFile(result);
  EXPECT_EQ(Count(report, "\nThe calculation is end at "), 3);
  EXPECT_EQ(Count(report, "\n========== Final Model <WHOLE> ==========\n"), 3);
}

TEST_F(MtMimParamDlgTest, TheGraphTaskOpensItsGraphWhenAskedAndAFailedFitEndsWithItsReason) {
  std::unique_ptr<CSourceData> source = TwoPopulations();
  RunDialog(*source, [&](Dlg& d) {
    Type(d, Dlg::kChromosomes, "2");
    Type(d, Dlg::kPositions, "35");
    ChooseTask(d, 5);
    Type(d, Dlg::kSpeed, "10");
    script.AnswerMessageBox(platform::IDYES);  // "Do you want to create graph result file? "
    Go(d);
    EXPECT_EQ(LastMessage(), "End of Text and Graph QTL Mapping Result File Creation!");
    ASSERT_EQ(graphs.size(), 1u);
    EXPECT_EQ(graphs[0], folder().File("result.qrt"));
    EXPECT_TRUE(Exists("result-sum.txt"));

    ChooseTask(d, 5);
    script.AnswerMessageBox(platform::IDNO);
    Go(d);
    EXPECT_EQ(LastMessage(), "End of Text QTL Mapping Result File Creation!");
    EXPECT_EQ(graphs.size(), 1u);

    // One trait twice: the fit fails, and the task ends with why.
    Type(d, Dlg::kTraitNumbers, "1 1");
    const std::string endText = d.ItemText(Dlg::kEndText);
    Go(d);
    EXPECT_EQ(LastMessage().rfind("Fit failed: ", 0), 0u) << LastMessage();
    EXPECT_EQ(d.ItemText(Dlg::kEndText), endText);
    d.Press(platform::IDCANCEL);
  });
}

}  // namespace
