// The composite interval mapping window on a fake engine: the Method
// command opens it, START runs its traits on the worker and opens the
// result, Cancel stops a run between traits, a failing run ends with its
// message, the control dialogs set the model and the control markers, and
// the permutation test sets thresholds.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../worker_gate.h"
#include "app/scan/cim_control_dlg.h"
#include "app/scan/cim_markers_dlg.h"
#include "app/scan/composite_interval_mapping_window.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "platform/ui/controls.h"
#include "platform/ui/flex_grid.h"
#include "resources/resource_ids.h"
#include "support/interval_mapping_window_fixture.h"

namespace {

namespace ui = platform::ui;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using CimForm = CVeltrixpadForm3View;

class CimWindowTest : public IntervalMappingWindowTest<CimForm> {
 protected:
  CimWindowTest()
      : IntervalMappingWindowTest(RegisterCimWindow, resources::cmd::kMethodCim, "mycross-C.qrt") {}
  static bool RunControlsEnabled(CimForm& form) {
    for (int id : {CimForm::kResultFileButton, CimForm::kControl, CimForm::kWalkSpin,
                   CimForm::kChromosomeList, CimForm::kTraitList, CimForm::kStart,
                   CimForm::kManualThreshold, CimForm::kPermutationThreshold})
      if (!form.Item(id).IsEnabled()) return false;
    return true;
  }
};

TEST_F(CimWindowTest, TheMethodCommandOpensTheWindowWithItsDefaults) {
  CimForm& form = OpenWindow({"B1", 3, 2});
  EXPECT_EQ(doc().m_method, 3);
  EXPECT_EQ(doc().m_working, 1);
  EXPECT_FALSE(frame().IsCommandEnabled(resources::cmd::kMethodCim));
  // The source's name without its blank, in the working directory.
  EXPECT_EQ(form.ItemText(CimForm::kResultFile), Result());
  EXPECT_EQ(form.ItemText(CimForm::kWalk), "1.0");
  EXPECT_EQ(form.Spin(CimForm::kWalkSpin).GetPos(), 2);
  EXPECT_THAT(Entries(form.Combo(CimForm::kChromosomeList)),
              ElementsAre("All Chromosomes", "Chr1 -- c1", "Chr2 -- c2", "Chr3 -- c3"));
  EXPECT_THAT(Entries(form.Combo(CimForm::kTraitList)),
              ElementsAre("All Traits", "Trait1 -- t1", "Trait2 -- t2"));
  EXPECT_EQ(form.ItemText(CimForm::kThresholdLabel), "All Traits");
  EXPECT_EQ(form.ItemText(CimForm::kThresholdFor), "For All Traits");
  EXPECT_EQ(form.ItemText(CimForm::kThreshold), "11.5");
  EXPECT_EQ(form.ItemText(CimForm::kPermutationTimes), "500");
  EXPECT_EQ(form.ItemText(CimForm::kSignificanceLevel), "0.05");
  EXPECT_TRUE(form.IsChecked(CimForm::kPermutationThreshold));
  EXPECT_TRUE(form.Item(CimForm::kPermutationStart).IsEnabled());
  EXPECT_FALSE(form.Item(CimForm::kAssignToAll).IsEnabled());
  EXPECT_FALSE(form.Item(CimForm::kThreshold).IsEnabled());
  EXPECT_EQ(form.ItemText(CimForm::kProgress),
            " Use right side window to set threshold value(s)\r\n and use the Trait Selection "
            "Window on left \r\n to select different trait for the operation\r\n\r\n --------"
            "\r\n Click <Control> to choose control parameters\r\n\r\n Click <Start> to begin "
            "mapping analysis...\r\n");

  // The spin sets the walk speed; typed thresholds belong to the chosen trait.
  form.Spin(CimForm::kWalkSpin).Step(3);
  EXPECT_EQ(form.ItemText(CimForm::kWalk), "2.5");
  form.Radio(CimForm::kManualThreshold).Click();
  EXPECT_TRUE(form.Item(CimForm::kAssignToAll).IsEnabled());
  form.Combo(CimForm::kTraitList).Choose(2);
  EXPECT_EQ(form.ItemText(CimForm::kThresholdLabel), "Traits-2");
  form.Edit(CimForm::kThreshold).SetFocus();
  form.Edit(CimForm::kThreshold).Type("14.25");
  form.Edit(CimForm::kWalk).SetFocus();
  EXPECT_THAT(form.m_thresholds, ElementsAre(11.5, 11.5, 14.25));
  script.AnswerMessageBox(platform::IDYES);
  form.Press(CimForm::kAssignToAll);
  EXPECT_EQ(Messages().back(), "Do you want to assign the value  14.25 to all traits?   ");
  EXPECT_THAT(form.m_thresholds, ElementsAre(14.25, 14.25, 14.25));
}

TEST_F(CimWindowTest, ADataSetOfOneTraitListsItAloneAndKeepsItsThresholdInEntryZero) {
  CimForm& form = OpenWindow({"B1", 1, 1});
  EXPECT_THAT(Entries(form.Combo(CimForm::kChromosomeList)), ElementsAre("Chr1 -- c1"));
  EXPECT_THAT(Entries(form.Combo(CimForm::kTraitList)), ElementsAre("Trait1 -- t1"));
  EXPECT_EQ(form.ItemText(CimForm::kThresholdLabel), "Trait-1");
  EXPECT_EQ(form.ItemText(CimForm::kThresholdFor), "For Trait-1");
  form.Radio(CimForm::kManualThreshold).Click();
  EXPECT_FALSE(form.Item(CimForm::kAssignToAll).IsEnabled());
  EXPECT_FALSE(form.Item(CimForm::kPermutationStart).IsEnabled());
  EXPECT_EQ(form.ItemText(CimForm::kProgress).find("Trait Selection"), std::string::npos);
}

TEST_F(CimWindowTest, StartRunsEveryTraitOnTheWorkerAndOpensTheResult) {
  CimForm& form = OpenWindow({"B1", 2, 2});
  form.Press(CimForm::kStart);
  EXPECT_EQ(doc().m_runstate, 3);
  EXPECT_FALSE(RunControlsEnabled(form));
  EXPECT_EQ(form.ItemText(CimForm::kClose), "Cancel");
  WaitForTheRunToEnd();

  EXPECT_THAT(engine.Described(),
              ElementsAre("Stepscan t1 +1", "Intscan t1 +1 c0 tmp.00c", "Stepscan t2 +1",
                          "Intscan t2 +1 c0 tmp.00c"));
  EXPECT_EQ(doc().m_filepath, Result());
  EXPECT_EQ(doc().m_filetype, kResultFileKind);
  EXPECT_THAT(graphs, ElementsAre(Result()));
  EXPECT_THAT(Messages(), IsEmpty());
  EXPECT_TRUE(RunControlsEnabled(form));
  EXPECT_EQ(form.ItemText(CimForm::kClose), "Close");
  EXPECT_EQ(form.ItemText(CimForm::kElapsed), "");
  EXPECT_TRUE(Exists("data/Cofactor.txt"));
  EXPECT_FALSE(Exists("data/tmp.00r"));
  const std::string result = folder().Read("data/mycross-C.qrt");
  EXPECT_EQ(result.rfind("#=# Graphic Format of Mapping Result #=#\n"
                         "#=# Used by Davozar AVI Veltrixian V2.5 #=#\n\n\n-tnum 2  t1  t2  ",
                         0),
            0u);
  EXPECT_THAT(result, HasSubstr("\n-threshold 11.50 11.50 \n-mtraits 210\n"));
  EXPECT_THAT(result, HasSubstr("\n-trait 2\n-s\n"));

  // The result exists now: No keeps it and starts nothing.
  engine.OnRun([](const FakeRun&) { ADD_FAILURE() << "a run started"; });
  script.AnswerMessageBox(platform::IDNO);
  form.Press(CimForm::kStart);
  EXPECT_EQ(Messages().back(), "The file exist, do you want to overwriter it?  ");
  EXPECT_EQ(doc().m_runstate, 0);
  EXPECT_TRUE(RunControlsEnabled(form));
  EXPECT_EQ(folder().Read("data/mycross-C.qrt"), result);
}

TEST_F(CimWindowTest, TheTimerShowsTheElapsedTimeAndTheTraitThatRuns) {
  CimForm& form = OpenWindow({"B1", 2, 10});
  Gate gate;
  HoldTheRunAt(gate, "Stepscan", "3");
  form.Press(CimForm::kStart);
  ASSERT_TRUE(script.PumpUntil([&gate] { return gate.Reached(); }));
  folder().Write("data/Swq.t~t", "Trait 3\nStep 4: marker 7\n");
  script.AdvanceClock(std::chrono::milliseconds(1000));
  EXPECT_EQ(form.ItemText(CimForm::kElapsed), " _**_ (0 : 0' 1\") *__*");
  EXPECT_EQ(form.ItemText(CimForm::kProgress),
            "\r\n Composite interval mapping may take long time to run!"
            "\r\n\r\n          Traits --> 3 / 10"
            "\r\n\r\n   Now Stepscan (25) is running ...\r\n\r\n             Step 4: marker 7");
  script.AdvanceClock(std::chrono::milliseconds(1000));
  EXPECT_EQ(form.ItemText(CimForm::kElapsed), " *__* (0 : 0' 2\") _**_");
  gate.Open();
  WaitForTheRunToEnd();
  EXPECT_EQ(engine.Described().size(), 20u);
}

TEST_F(CimWindowTest, CancelStopsTheRunAfterTheTraitThatRunsAndOpensNothing) {
  CimForm& form = OpenWindow({"B1", 2, 10});
  Gate gate;
  HoldTheRunAt(gate, "Intscan", "4");
  form.Press(CimForm::kStart);
  ASSERT_TRUE(script.PumpUntil([&gate] { return gate.Reached(); }));
  script.AnswerMessageBox(platform::IDNO);
  form.Press(CimForm::kClose);
  EXPECT_EQ(Messages().back(), "Do you want to exit Davozar AVI Veltrixian immediately?  ");
  EXPECT_FALSE(form.Item(CimForm::kClose).IsEnabled());
  gate.Open();
  WaitForTheRunToEnd();

  EXPECT_EQ(engine.Described().size(), 8u);  // traits 1 to 4
  EXPECT_EQ(engine.Described().back(), "Intscan t4 +1 c0 tmp.00c");
  EXPECT_NE(doc().m_filepath, Result());
  EXPECT_THAT(graphs, IsEmpty());
  EXPECT_TRUE(Exists("data/tmp.00r"));  // not kept as Cofactor.txt
  EXPECT_FALSE(Exists("data/Cofactor.txt"));
  EXPECT_TRUE(form.Item(CimForm::kClose).IsEnabled());
  EXPECT_EQ(form.ItemText(CimForm::kClose), "Close");
  // Close works again: back to the data summary.
  form.Press(CimForm::kClose);
  script.PumpUntilIdle();
  EXPECT_EQ(doc().m_working, 0);
}

TEST_F(CimWindowTest, YesToTheExitQuestionEndsTheProgramOnceTheRunHasStopped) {
  CimForm& form = OpenWindow({"B1", 2, 3});
  Gate gate;
  HoldTheRunAt(gate, "Stepscan", "2");
  form.Press(CimForm::kStart);
  ASSERT_TRUE(script.PumpUntil([&gate] { return gate.Reached(); }));
  script.AnswerMessageBox(platform::IDYES);
  form.Press(CimForm::kClose);
  EXPECT_TRUE(frame().IsCreated());  // the worker has not stopped yet
  gate.Open();
  ASSERT_TRUE(script.PumpUntil([this] { return !frame().IsCreated(); }));
  EXPECT_EQ(engine.Described().size(), 4u);
}

TEST_F(CimWindowTest, AFailingRunEndsWithItsMessageAndLeavesTheWindowReady) {
  CimForm& form = OpenWindow({"B1", 2, 3});
  engine.FailAt("Intscan", 2);
  form.Press(CimForm::kStart);
  WaitForTheRunToEnd();
  EXPECT_THAT(Messages(), ElementsAre("Intscan ended with exit code 1; its messages are in veltrix.log."));
  EXPECT_EQ(engine.Described().size(), 4u);
  EXPECT_THAT(graphs, IsEmpty());
  EXPECT_TRUE(RunControlsEnabled(form));
  EXPECT_EQ(form.ItemText(CimForm::kClose), "Close");

  // A worker that cannot create its commands file ends the same way.
  std::filesystem::remove(folder().File("data/cmd.txt"));
  std::filesystem::create_directory(folder().File("data/cmd.txt"));
  script.AnswerMessageBox(platform::IDYES);  // overwrite the result
  form.Press(CimForm::kStart);
  WaitForTheRunToEnd();
  EXPECT_EQ(Messages().back(), "Veltrixpad cannot create the file <cmd.txt>. ");
  EXPECT_TRUE(RunControlsEnabled(form));

  // A result file that cannot be created starts nothing.
  form.Edit(CimForm::kResultFile).SetText(folder().File("no such folder/r.qrt"));
  form.Press(CimForm::kStart);
  EXPECT_EQ(Messages().back(),
            "Veltrixpad could not creat the file " + folder().File("no such folder/r.qrt") + " ");
  EXPECT_EQ(doc().m_runstate, 0);
  form.Press(CimForm::kClose);  // back to the data summary
  EXPECT_EQ(doc().m_working, 0);
}

TEST_F(CimWindowTest, TheControlDialogSetsTheModelTheMarkersAndTheBackgroundTraits) {
  CimForm& form = OpenWindow({"B1", 2, 2, 3});
  std::vector<std::string> states;
  script.OnModal(resources::kCimControlDialog, [&states](ui::Dialog& dialog) {
    // It opens on the standard model with the backward method.
    EXPECT_EQ(dialog.Combo(CCimControlDlg::kModelList).GetCurSel(), 2);
    EXPECT_EQ(dialog.Combo(CCimControlDlg::kMethodList).GetCurSel(), 1);
    auto enabled = [&dialog] {
      std::string text;
      for (int id : {CCimControlDlg::kMarkerCount, CCimControlDlg::kWindowSize,
                     CCimControlDlg::kMethodList, CCimControlDlg::kProbabilityIn,
                     CCimControlDlg::kProbabilityOut})
        text += dialog.Item(id).IsEnabled() ? "1" : "0";
      return text;
    };
    states.push_back(enabled());
    dialog.Combo(CCimControlDlg::kMethodList).Choose(2);  // forward and backward
    states.push_back(enabled());
    dialog.Combo(CCimControlDlg::kModelList).Choose(0);  // model 1
    states.push_back(enabled());
    // Read whole: "2-3x" chose other traits 2 and 3; refused, the dialog stays open.
    dialog.Edit(CCimControlDlg::kOtherTraits).Type("2-3x");
    dialog.Press(platform::IDOK);
    dialog.Edit(CCimControlDlg::kOtherTraits).Type("2-3");
    dialog.Check(CCimControlDlg::kManual).Click();
    dialog.Press(platform::IDOK);
  });
  form.Press(CimForm::kControl);
  EXPECT_THAT(script.MessageBoxTexts(),
              ElementsAre("Other traits: \"2-3x\" is not a whole number, nor two joined by a "
                          "hyphen (\"10-12\")."));
  // Control markers, window, method, probabilities in, out.
  EXPECT_THAT(states, ElementsAre("11100", "01111", "00000"));
  EXPECT_EQ(form.m_model, "1");
  EXPECT_EQ(form.m_regMethod, "2");
  EXPECT_EQ(form.m_manualCofactors, 1);
  const CSourceData& data = *doc().m_pSrcData;
  EXPECT_EQ(data.m_otherTraits[0].m_name, "o1");
  EXPECT_EQ(data.m_otherTraits[1].m_name, "+o2");
  EXPECT_EQ(data.m_otherTraits[2].m_name, "+o3");

  // Reopened, it shows the standard model again; Cancel changes nothing.
  script.OnModal(resources::kCimControlDialog, [](ui::Dialog& dialog) {
    EXPECT_EQ(dialog.Combo(CCimControlDlg::kModelList).GetCurSel(), 2);
    EXPECT_EQ(dialog.ItemText(CCimControlDlg::kOtherTraits), "2-3");
    dialog.Press(platform::IDCANCEL);
  });
  form.Press(CimForm::kControl);
  EXPECT_EQ(form.m_model, "1");
}

TEST_F(CimWindowTest, ChosenControlMarkersAreWhatIntscanReads) {
  CimForm& form = OpenWindow({"B1", 2, 2});
  form.m_manualCofactors = 1;
  // Each trait's dialog leaves out the first of Stepscan's two cofactors.
  script.OnModal(resources::kCimMarkersDialog, [](ui::Dialog& dialog) {
    ui::FlexGrid& grid = dialog.Grid(CCimMarkersDlg::kGrid);
    EXPECT_EQ(grid.Cols(), 3);
    EXPECT_EQ(grid.TextMatrix(1, 0), "Chromosome");
    EXPECT_EQ(grid.TextMatrix(2, 2), "1");  // the second cofactor's marker
    EXPECT_EQ(dialog.ItemText(CCimMarkersDlg::kSelection), "1 2 ");
    // Read whole: "2x" chose cofactor 2; refused, the dialog stays open.
    dialog.Edit(CCimMarkersDlg::kSelection).Type("2x");
    dialog.Press(platform::IDOK);
    grid.ClickCell(1, 1);
    EXPECT_EQ(dialog.ItemText(CCimMarkersDlg::kSelection), "2 ");
    dialog.Press(platform::IDOK);
  });
  std::vector<std::string> read_by_intscan;
  engine.OnRun([&read_by_intscan](const FakeRun& run) {
    if (run.module == "Intscan") read_by_intscan.push_back(ReadTextFileChars("tmp.00r"));
  });
  form.Press(CimForm::kStart);
  WaitForTheRunToEnd();
  ASSERT_EQ(read_by_intscan.size(), 2u);
  for (const std::string& table : read_by_intscan) {
    EXPECT_THAT(table, HasSubstr("-start\n\n         2          1          1        12.25000         96"
                                 "              -end\n"));
  }
  EXPECT_EQ(script.ModalDialogs(), (std::vector<int>{resources::kCimMarkersDialog,
                                                     resources::kCimMarkersDialog}));
  EXPECT_THAT(script.MessageBoxTexts(),
              ElementsAre("Selected control markers: \"2x\" is not a whole number.",
                          "Selected control markers: \"2x\" is not a whole number."));
}

TEST_F(CimWindowTest, ThePermutationTestGivesTheChosenTraitsNewThresholds) {
  CimForm& form = OpenWindow({"B1", 2, 3});
  form.Edit(CimForm::kPermutationTimes).SetText("20");
  form.Press(CimForm::kPermutationStart);
  EXPECT_EQ(doc().m_runstate, 2);
  WaitForTheRunToEnd();
  // Index 0 at 20 permutations and 0.05: each trait's largest maximum.
  EXPECT_THAT(form.m_thresholds, ElementsAre(11.5, 10.2, 20.2, 30.2));
  EXPECT_EQ(form.ItemText(CimForm::kElapsed), " ");
  const std::string table = folder().File("data/mycross-C-all-pm.txt");
  EXPECT_EQ(doc().m_filepath, table);
  EXPECT_EQ(doc().m_filetype, kOtherFileKind);
  EXPECT_EQ(folder().Read("data/mycross-C-all-pm.txt").substr(0, 38),
            "Order\t  P-Val\tTrait-1\tTrait-2\tTrait-3\n");
  EXPECT_FALSE(Exists("data/mycross-C.qrt"));  // the test writes no result

  // Trait 2 alone, at another level.
  form.Combo(CimForm::kTraitList).Choose(2);
  form.Edit(CimForm::kSignificanceLevel).SetText("0.5");
  form.Press(CimForm::kPermutationStart);
  WaitForTheRunToEnd();
  EXPECT_THAT(form.m_thresholds, ElementsAre(11.5, 10.2, 20.11, 30.2));

  // A single-trait data set keeps its new threshold in entry 0.
  form.Press(CimForm::kClose);
  CimForm& single = OpenWindow({"B1", 2, 1}, "one.mcd");
  single.Edit(CimForm::kPermutationTimes).SetText("20");
  single.Press(CimForm::kPermutationStart);
  WaitForTheRunToEnd();
  EXPECT_THAT(single.m_thresholds, ElementsAre(10.2, 11.5));
  EXPECT_EQ(single.ItemText(CimForm::kThreshold), "10.2");
}

// Cancel while the last replicate of the only trait runs: the test ends
// with every replicate, so the trait takes its threshold (the largest
// maximum, 10.2), and the message says so.
TEST_F(CimWindowTest, ACancelAfterTheLastReplicateKeepsTheTraitsNewThreshold) {
  CimForm& form = OpenWindow({"B1", 2, 1}, "one.mcd");
  Gate gate;
  int intscans = 0;
  engine.OnRun([&gate, &intscans](const FakeRun& run) {
    if (run.module == "Intscan" && ++intscans == 20) gate.Wait();
  });
  form.Edit(CimForm::kPermutationTimes).SetText("20");
  form.Press(CimForm::kPermutationStart);
  ASSERT_TRUE(script.PumpUntil([&gate] { return gate.Reached(); }));
  script.AnswerMessageBox(platform::IDNO);
  form.Press(CimForm::kClose);
  gate.Open();
  WaitForTheRunToEnd();
  EXPECT_EQ(Messages().back(),
            "The permutation test was cancelled after 20 of its 20 replicates.\nIts replicates "
            "all finished, so the trait takes its new threshold.");
  EXPECT_THAT(form.m_thresholds, ElementsAre(10.2, 11.5));
  EXPECT_EQ(form.ItemText(CimForm::kThreshold), "10.2");
}

// A chosen chromosome whose markers sit at one position has no position to
// scan: START and the permutation test of it are refused with a message
// that names it, and nothing runs.
TEST_F(CimWindowTest, AChosenChromosomeWithoutAPositionToScanIsRefused) {
  CimForm& form = OpenWindow({.chromosomes = 2, .one_position_chromosome = 1});
  engine.OnRun([](const FakeRun&) { ADD_FAILURE() << "a run started"; });
  for (const int button : {CimForm::kStart, CimForm::kPermutationStart}) {
    form.Combo(CimForm::kChromosomeList).Choose(1);
    form.Press(button);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(),
              "Chr1 -- c1 has no position to scan: all its markers sit at one position.\n\n"
              "Choose another chromosome or \"All Chromosomes\".");
    EXPECT_EQ(doc().m_runstate, 0);
  }
  EXPECT_THAT(engine.Described(), IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(Result()));
}

// The X chromosome, whose word names no cross, is the only chromosome with a
// position to scan: the scans would leave it out, so START and the
// permutation test are refused, naming it and chromosome 1's reason, before
// anything runs or is written; the thresholds stay.
TEST_F(CimWindowTest, AnXChromosomeLeftOutWithNothingElseToScanIsRefused) {
  CimForm& form = OpenWindow({.chromosomes = 2, .x_chromosome = 2, .one_position_chromosome = 1});
  doc().m_pSrcData->m_xChromosomeWord = "";
  const std::vector<double> thresholds = form.m_thresholds;
  engine.OnRun([](const FakeRun&) { ADD_FAILURE() << "a run started"; });
  form.Edit(CimForm::kPermutationTimes).SetText("20");
  for (const int button : {CimForm::kPermutationStart, CimForm::kStart}) {
    form.Press(button);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(),
              "The X chromosome, chromosome 2 (c2), is left out: the -xchrom line names no cross "
              "for it.\n\nChr1 -- c1 has no position to scan: all its markers sit at one "
              "position.\n\nA scan needs a chromosome with a marker more than 0.01 cM behind the "
              "one before it: the first position of a marker interval lies 0.01 cM behind its "
              "marker.");
    EXPECT_EQ(doc().m_runstate, 0);
  }
  EXPECT_EQ(form.m_thresholds, thresholds);
  EXPECT_THAT(engine.Described(), IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(Result()));
}

// A data set of more than 320 traits is mapped block by block and its
// result is not opened: the message that says the file was made names the
// chromosome on which every fit of a trait failed, the first ten traits one
// by one and the others counted.
TEST_F(CimWindowTest, TheMessageOfALargeSetsResultNamesTheChromosomesWhereEveryFitFailed) {
  ExpectTheLargeSetsMessageToNameWhereEveryFitFailed();
}

TEST_F(CimWindowTest, TraitsBeyondTheTraitRecordsRunInBlocksAndTheResultIsNamedNotOpened) {
  CimForm& form = OpenWindow({"B1", 2, 330}, "big.mcd");
  EXPECT_EQ(form.m_largeData, 1);
  EXPECT_EQ(form.Combo(CimForm::kTraitList).Count(), 321);
  form.Press(CimForm::kStart);
  WaitForTheRunToEnd();
  const std::string result = folder().File("data/big-C.qrt");
  EXPECT_THAT(Messages(), ElementsAre("The result file (" + result + ") has been created. "));
  EXPECT_THAT(graphs, IsEmpty());
  EXPECT_EQ(engine.Described().back(), "Intscan t10 +321  c0 tmp.00c");
  // The information block follows the profiles, its names from "123.txt".
  const std::string text = folder().Read("data/big-C.qrt");
  const std::size_t block = text.find("\n-tnum 330  t1  t2  ");
  ASSERT_NE(block, std::string::npos);
  EXPECT_GT(block, text.find("\n-trait 10\n"));
  EXPECT_THAT(text.substr(block), HasSubstr(" t330  1.068000  "));

  // The permutation test pages the same way: trait 325 gets its threshold,
  // and Intscan's scan of it goes to its own file, not to trait 5's.
  form.Edit(CimForm::kPermutationTimes).SetText("2");
  form.Press(CimForm::kPermutationStart);
  WaitForTheRunToEnd();
  ASSERT_EQ(form.m_thresholds.size(), 331u);
  EXPECT_DOUBLE_EQ(form.m_thresholds[325], 50.02);  // trait 5 of the second block
  EXPECT_DOUBLE_EQ(form.m_thresholds[1], 10.02);
}

}  // namespace
