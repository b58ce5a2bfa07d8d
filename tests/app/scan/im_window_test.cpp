// The interval mapping window on a fake engine: the Method command opens
// it, START reads the form and runs its traits on the worker and opens the
// result, the timer shows the progress, Cancel stops a run between traits,
// "OTraits..." marks the background traits, the permutation test sets
// thresholds that the next result carries.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../../dataset/mcd_test_support.h"
#include "../worker_gate.h"
#include "app/scan/interval_mapping_window.h"
#include "app/scan/other_trait_select_dlg.h"
#include "dataset/dataset_statistics.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "platform/ui/controls.h"
#include "resources/resource_ids.h"
#include "support/interval_mapping_window_fixture.h"

namespace {

namespace ui = platform::ui;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ImForm = CVeltrixpadForm5View;

class ImWindowTest : public IntervalMappingWindowTest<ImForm> {
 protected:
  ImWindowTest()
      : IntervalMappingWindowTest(RegisterImWindow, resources::cmd::kMethodIm, "mycross-I.qrt") {}
};

TEST_F(ImWindowTest, TheMethodCommandOpensTheWindowWithItsDefaults) {
  ImForm& form = OpenWindow({"B1", 3, 2});
  EXPECT_EQ(doc().m_method, 2);
  EXPECT_EQ(doc().m_working, 1);
  EXPECT_FALSE(frame().IsCommandEnabled(resources::cmd::kMethodIm));
  EXPECT_EQ(form.ItemText(ImForm::kResultFile), Result());
  EXPECT_EQ(form.ItemText(ImForm::kWalk), "1.0");
  EXPECT_EQ(form.Combo(ImForm::kTraitList).Count(), 3);
  EXPECT_EQ(form.ItemText(ImForm::kProgress),
            " Use right side window to set threshold value(s)\r\n and use the Trait Selection "
            "Window on left \r\n to select different trait for the operation\r\n\r\n --------"
            "\r\n Click <OTriat> to choose other trait(s)\r\n\r\n Click <Start> to begin "
            "mapping analysis...\r\n");
  // No other traits: "OTraits..." has nothing to offer; "Score Test" does nothing.
  EXPECT_FALSE(form.Item(ImForm::kOtherTraits).IsEnabled());
  EXPECT_FALSE(form.Item(ImForm::kScoreTest).IsEnabled());
  form.Spin(ImForm::kWalkSpin).Step(-1);
  EXPECT_EQ(form.ItemText(ImForm::kWalk), "0.5");
}

// A number box refuses a text that is no number, or a number outside its
// range, with a message naming the box; nothing runs, and the box has the
// focus.
TEST_F(ImWindowTest, NumberBoxesRefuseWhatIsNoNumberOfTheirRangeBeforeAnythingRuns) {
  ImForm& form = OpenWindow({"B1", 2, 2});
  engine.OnRun([](const FakeRun&) { ADD_FAILURE() << "a run started"; });
  const struct {
    int box;
    const char* text;
    int button;
    std::string message;
  } cases[] = {
      {ImForm::kWalk, "a", ImForm::kStart, "Walk speed (cM): \"a\" is not a number from 0.5 to 8."},
      {ImForm::kWalk, "0", ImForm::kStart, "Walk speed (cM): \"0\" is not a number from 0.5 to 8."},
      {ImForm::kWalk, "0", ImForm::kPermutationStart,
       "Walk speed (cM): \"0\" is not a number from 0.5 to 8."},
      {ImForm::kPermutationTimes, "2.5", ImForm::kPermutationStart,
       "Permutation Times: \"2.5\" is not a whole number from 1 to 10000."},
      // Intscan's permutation test makes at most 10000 replicates.
      {ImForm::kPermutationTimes, "10001", ImForm::kPermutationStart,
       "Permutation Times: \"10001\" is not a whole number from 1 to 10000."},
      {ImForm::kSignificanceLevel, "1.5", ImForm::kPermutationStart,
       "Significance Level: \"1.5\" is not a number from 0 to 1."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string before = form.ItemText(c.box);
    form.Edit(c.box).SetText(c.text);
    form.Press(c.button);
    EXPECT_EQ(Messages().back(), c.message);
    EXPECT_TRUE(form.Edit(c.box).HasFocus());
    EXPECT_EQ(doc().m_runstate, 0);
    form.Edit(c.box).SetText(before);
  }
  // A typed threshold is read in the manual mode.
  form.Radio(ImForm::kManualThreshold).Click();
  form.Edit(ImForm::kThreshold).SetText("x");
  form.Press(ImForm::kStart);
  EXPECT_EQ(Messages().back(), "Threshold (LR): \"x\" is not a number.");
  EXPECT_THAT(engine.Described(), IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(Result()));
}

TEST_F(ImWindowTest, StartReadsTheFormRunsEveryTraitAndOpensTheResult) {
  ImForm& form = OpenWindow({"B1", 2, 2});
  // A path typed just before START is the one used.
  const std::string typed = folder().File("data/typed.qrt");
  form.Edit(ImForm::kResultFile).SetText(typed);
  form.Press(ImForm::kStart);
  EXPECT_EQ(doc().m_runstate, 1);
  EXPECT_EQ(form.ItemText(ImForm::kClose), "Cancel");
  EXPECT_FALSE(form.Item(ImForm::kStart).IsEnabled());
  WaitForTheRunToEnd();

  EXPECT_THAT(engine.Described(),
              ElementsAre("Intscan t1 +1 c0 tmp.00c", "Intscan t2 +1 c0 tmp.00c"));
  EXPECT_EQ(doc().m_filepath, typed);
  EXPECT_THAT(graphs, ElementsAre(typed));
  EXPECT_THAT(Messages(), IsEmpty());
  EXPECT_EQ(form.ItemText(ImForm::kClose), "Close");
  EXPECT_TRUE(form.Item(ImForm::kStart).IsEnabled());
  const std::string result = folder().Read("data/typed.qrt");
  EXPECT_EQ(result.rfind("#=# Graphic Format of Mapping Result #=#\n"
                         "#=# Used by Davozar AVI Veltrixian V2.5 #=#\n\n\n-tnum 2  t1  t2  ",
                         0),
            0u);
  EXPECT_THAT(result, HasSubstr("\n-threshold 11.50 11.50 \n-mtraits 210\n"));
  EXPECT_THAT(result, HasSubstr("\n-trait 2\n-s\n"));

  // The result exists now: the question names it, and No keeps it.
  engine.OnRun([](const FakeRun&) { ADD_FAILURE() << "a run started"; });
  script.AnswerMessageBox(platform::IDNO);
  form.Press(ImForm::kStart);
  EXPECT_EQ(Messages().back(), "The file <" + typed + "> exist, do you want to overwriter it?  ");
  EXPECT_EQ(doc().m_runstate, 0);
  EXPECT_EQ(folder().Read("data/typed.qrt"), result);
}

TEST_F(ImWindowTest, TheTimerShowsIntscansProgressAndCancelStopsBetweenTraits) {
  ImForm& form = OpenWindow({"B1", 2, 10});
  Gate gate;
  HoldTheRunAt(gate, "Intscan", "3");
  form.Press(ImForm::kStart);
  ASSERT_TRUE(script.PumpUntil([&gate] { return gate.Reached(); }));
  folder().Write("data/Iscan.t~t", "Trait 3\nChromosome 2\n");
  script.AdvanceClock(std::chrono::milliseconds(1000));
  EXPECT_EQ(form.ItemText(ImForm::kElapsed), " _**_ (0 : 0' 1\") *__*");
  EXPECT_EQ(form.ItemText(ImForm::kProgress),
            "\r\n   Interval mapping may take long time to run!"
            "\r\n\r\n   Now Intscan (21) is running ..."
            "\r\n\r\n          Traits --> 3 / 10\r\n\r\n          Chromosome 2");

  script.AnswerMessageBox(platform::IDNO);
  form.Press(ImForm::kClose);
  EXPECT_EQ(Messages().back(), "Do you want to exit Davozar AVI Veltrixian immediately?  ");
  EXPECT_FALSE(form.Item(ImForm::kClose).IsEnabled());
  gate.Open();
  WaitForTheRunToEnd();
  EXPECT_EQ(engine.Described().size(), 3u);  // trait 3 finished, nothing more
  EXPECT_THAT(graphs, IsEmpty());
  EXPECT_NE(doc().m_filepath, Result());
  EXPECT_EQ(form.ItemText(ImForm::kClose), "Close");
  form.Press(ImForm::kClose);
  script.PumpUntilIdle();
  EXPECT_EQ(doc().m_working, 0);
}

TEST_F(ImWindowTest, OtherTraitsChosenCarryAPlusAndLoseItWhenLeftOut) {
  ImForm& form = OpenWindow({"B1", 2, 2, 3});
  EXPECT_TRUE(form.Item(ImForm::kOtherTraits).IsEnabled());
  auto choose = [this, &form](const std::string& list) {
    script.OnModal<COtherTraitSelectDlg>(
        resources::kOtherTraitSelectDialog, [list](COtherTraitSelectDlg& dialog) {
          dialog.Edit(COtherTraitSelectDlg::kListEdit).SetText(list);
          dialog.Press(platform::IDOK);
        });
    form.Press(ImForm::kOtherTraits);
  };
  const CSourceData& data = *doc().m_pSrcData;
  auto names = [&data] {
    return data.m_otherTraits[0].m_name + " " + data.m_otherTraits[1].m_name + " " +
           data.m_otherTraits[2].m_name;
  };
  choose("1,3");
  EXPECT_EQ(names(), "+o1 o2 +o3");
  choose("1");
  EXPECT_EQ(names(), "+o1 o2 o3");
  // The dialog shows the last choice again.
  script.OnModal<COtherTraitSelectDlg>(
      resources::kOtherTraitSelectDialog, [](COtherTraitSelectDlg& dialog) {
        EXPECT_EQ(dialog.ItemText(COtherTraitSelectDlg::kListEdit), "1");
        dialog.Press(platform::IDCANCEL);
      });
  form.Press(ImForm::kOtherTraits);
  EXPECT_EQ(names(), "+o1 o2 o3");

  // After the window, the data set saved reads back with the names it had:
  // the mark is the engine's business only.
  form.Press(ImForm::kClose);
  script.PumpUntilIdle();
  const std::string saved = folder().File("data/saved.mcd");
  script.AnswerFile(saved);
  ASSERT_TRUE(frame().RouteCommand(resources::cmd::kFileSaveAs));
  script.PumpUntilIdle();
  const LoadedMcd copy = LoadMcdText(ReadWholeFile(saved));
  ASSERT_EQ(copy.result, 1) << copy.Failure();
  EXPECT_EQ(copy.data->m_otherTraits[0].m_name, "o1");
  EXPECT_EQ(copy.data->m_otherTraits[2].m_name, "o3");
}

TEST_F(ImWindowTest, ThePermutationThresholdOfAOneTraitDataSetGoesIntoTheNextResult) {
  ImForm& form = OpenWindow({"B1", 2, 1}, "one.mcd");
  EXPECT_EQ(form.ItemText(ImForm::kThresholdLabel), "Trait-1");
  form.Edit(ImForm::kPermutationTimes).SetText("20");
  form.Press(ImForm::kPermutationStart);
  EXPECT_EQ(doc().m_runstate, 2);
  WaitForTheRunToEnd();
  // 20 permutations at 0.05: the largest maximum, in entry 0.
  EXPECT_THAT(form.m_thresholds, ElementsAre(10.2, 11.5));
  EXPECT_EQ(form.ItemText(ImForm::kThreshold), "10.2");
  EXPECT_EQ(doc().m_filepath, folder().File("data/one-I-all-pm.txt"));
  EXPECT_EQ(folder().Read("data/one-I-all-pm.txt").substr(0, 22), "Order\t  P-Val\tTrait-1\n");

  form.Press(ImForm::kStart);
  WaitForTheRunToEnd();
  EXPECT_THAT(folder().Read("data/one-I.qrt"), HasSubstr("\n-threshold 10.20 \n"));
}

TEST_F(ImWindowTest, ACancelledPermutationTestSaysHowManyReplicatesFinished) {
  // Cancel during trait 2 of 3: Intscan finishes that trait's 20
  // replicates, the test stops before trait 3, and the traits whose
  // replicates all finished take their thresholds (the largest maxima,
  // 10 t + 0.2); no table is written.
  ImForm& form = OpenWindow({"B1", 2, 3});
  Gate gate;
  HoldTheRunAt(gate, "Intscan", "2");
  form.Edit(ImForm::kPermutationTimes).SetText("20");
  form.Press(ImForm::kPermutationStart);
  ASSERT_TRUE(script.PumpUntil([&gate] { return gate.Reached(); }));
  const std::vector<double> thresholds = form.m_thresholds;
  script.AnswerMessageBox(platform::IDNO);
  form.Press(ImForm::kClose);
  gate.Open();
  WaitForTheRunToEnd();
  EXPECT_EQ(Messages().back(),
            "The permutation test was cancelled after 40 of its 60 replicates (trait 1: 20 of 20, "
            "trait 2: 20 of 20, trait 3: 0 of 20).\nTraits 1 and 2, whose replicates all "
            "finished, take their new thresholds; no other threshold changed.");
  EXPECT_THAT(form.m_thresholds, ElementsAre(thresholds[0], 10.2, 20.2, thresholds[3]));
  EXPECT_FALSE(Exists("data/mycross-I-all-pm.txt"));
}

TEST_F(ImWindowTest, AnXChromosomeLeftOutOrWithScoresTakenAsMissingIsSaidBeforeARun) {
  // X is chromosome 2 of 3 ("-xchrom 2 B1"): its scores are AA and Aa.
  ImForm& form = OpenWindow({"B1", 3, 1, 0, 2});
  CSourceData& data = *doc().m_pSrcData;
  data.m_xChromosomeWord = "XY";
  form.Press(ImForm::kStart);
  WaitForTheRunToEnd();
  EXPECT_EQ(Messages().back(),
            "The X chromosome, chromosome 2 (c2), is left out: its cross \"XY\" on the -xchrom "
            "line is no cross name that the analyses read (valid example: B1,SF2 etc.).");
  EXPECT_THAT(engine.Described(),
              ElementsAre("Intscan t1 +1 c1 tmp.00c", "Intscan t1 +1 c3 tmp.00c"));
  // Chosen alone, it is refused; nothing runs.
  engine.OnRun([](const FakeRun&) { ADD_FAILURE() << "a run started"; });
  form.Combo(ImForm::kChromosomeList).Choose(2);
  form.Press(ImForm::kPermutationStart);
  EXPECT_THAT(Messages().back(), HasSubstr("is left out: its cross \"XY\""));
  EXPECT_THAT(Messages().back(),
              HasSubstr("\n\nChoose another chromosome or \"All Chromosomes\"."));
  EXPECT_EQ(doc().m_runstate, 0);
  // Chromosome 1 alone holds no X chromosome: nothing to say.
  const std::size_t said = Messages().size();
  engine.OnRun(nullptr);
  form.Combo(ImForm::kChromosomeList).Choose(1);
  form.Press(ImForm::kPermutationStart);
  WaitForTheRunToEnd();
  EXPECT_EQ(Messages().size(), said);
  // B2 cannot produce AA: the scores are taken as missing, and said so.
  data.m_xChromosomeWord = "B2";
  form.Combo(ImForm::kChromosomeList).Choose(0);
  form.Press(ImForm::kPermutationStart);
  WaitForTheRunToEnd();
  EXPECT_EQ(Messages()[said],
            "4 scores of the X chromosome, chromosome 2 (c2), lie in a class that its cross B2 "
            "cannot produce (AA): such scores are taken as missing on it.");
}

// A data set of more than 320 traits is mapped block by block and its
// result is not opened: the message that says the file was made names the
// chromosome on which every fit of a trait failed, the first ten traits one
// by one and the others counted.
TEST_F(ImWindowTest, TheMessageOfALargeSetsResultNamesTheChromosomesWhereEveryFitFailed) {
  ExpectTheLargeSetsMessageToNameWhereEveryFitFailed();
}

TEST_F(ImWindowTest, TraitsThatCannotBeMappedAreNamedAndLeftOutOfThePermutationTest) {
  ImForm& form = OpenWindow({"B1", 2, 3});
  std::vector<double>& values = doc().m_pSrcData->m_traits[1].m_rawValues;
  std::fill(values.begin(), values.end(), 7.0);
  const std::string named = "Trait 2 (t2) cannot be mapped: its values do not vary.\n";
  // The mapping run scans it all the same: the result has its block.
  form.Press(ImForm::kStart);
  EXPECT_EQ(Messages().back(), named + "\nThe result holds no QTL for such a trait.");
  WaitForTheRunToEnd();
  EXPECT_EQ(engine.Described().size(), 3u);
  EXPECT_THAT(graphs, ElementsAre(Result()));

  form.Edit(ImForm::kPermutationTimes).SetText("20");
  form.Press(ImForm::kPermutationStart);
  EXPECT_EQ(Messages().back(),
            named + "\nThe permutation test leaves such a trait out; its threshold stays.");
  WaitForTheRunToEnd();
  EXPECT_THAT(engine.Described(), ElementsAre("Intscan t1 +1 c0 tmp.00c", "Intscan t2 +1 c0 tmp.00c",
                                              "Intscan t3 +1 c0 tmp.00c", "Intscan t1 +1 c0 tmp.00c",
                                              "Intscan t3 +1 c0 tmp.00c"));
  EXPECT_EQ(form.m_thresholds[2], ImForm::kDefaultThreshold);
  EXPECT_NE(form.m_thresholds[3], ImForm::kDefaultThreshold);

  // That trait alone: nothing to map, nothing runs.
  engine.OnRun([](const FakeRun&) { ADD_FAILURE() << "a run started"; });
  form.Combo(ImForm::kTraitList).Choose(2);
  form.Press(ImForm::kPermutationStart);
  EXPECT_EQ(Messages().back(), named + "\nThere is no trait to map.");
  EXPECT_EQ(doc().m_runstate, 0);
  EXPECT_TRUE(form.Item(ImForm::kStart).IsEnabled());
}

// A chromosome on which the engine places no test position (a single
// marker, markers at one position or less than 0.01 cM behind each other,
// where the first position of an interval lies) has no position to scan:
// START and the permutation test of it are refused with a message that
// names it, before anything runs or is written, and the thresholds stay;
// over all chromosomes the others are mapped as before. A data set where no
// chromosome has a position is refused whatever is chosen, and so is one
// of all chromosomes where none but an X chromosome that the scans leave
// out (its word names no cross) has one: the message names it and why the
// others have none.
TEST_F(ImWindowTest, ARunThatWouldScanNoPositionIsRefusedBeforeAnythingRuns) {
  const std::string choose_another = "\n\nChoose another chromosome or \"All Chromosomes\".";
  const std::string needs =
      "\n\nA scan needs a chromosome with a marker more than 0.01 cM behind the one before it: "
      "the first position of a marker interval lies 0.01 cM behind its marker.";
  const std::string none =
      "No chromosome has a position to scan: each has a single marker or all its markers at one "
      "position.";
  const std::string left_out =
      ", is left out: its cross \"XY\" on the -xchrom line is no cross name that the analyses "
      "read (valid example: B1,SF2 etc.).\n\n";
  const struct {
    SyntheticMcd data;
    int chosen;  // the chromosome list's entry
    std::string message;
  } cases[] = {
      {{.chromosomes = 3, .single_marker_chromosome = 2},
       2,
       "Chr2 -- c2 has no position to scan: it has a single marker." + choose_another},
      {{.chromosomes = 3, .one_position_chromosome = 3},
       3,
       "Chr3 -- c3 has no position to scan: all its markers sit at one position." + choose_another},
      {{.chromosomes = 3, .own_map_chromosome = 2, .own_map = {50.0, 50.0009, 50.0018}},
       2,
       "Chr2 -- c2 has no position to scan: its neighbouring markers lie at most 0.01 cM apart." +
           choose_another},
      {{.chromosomes = 2, .single_marker_chromosome = 1, .one_position_chromosome = 2},
       0,
       none + needs},
      {{.chromosomes = 1, .single_marker_chromosome = 1},
       0,
       "Chr1 -- c1 has no position to scan: it has a single marker." + needs},
      {{.chromosomes = 2, .x_chromosome = 2, .x_word = "XY", .single_marker_chromosome = 1},
       0,
       "The X chromosome, chromosome 2 (c2)" + left_out +
           "Chr1 -- c1 has no position to scan: it has a single marker." + needs},
      {{.chromosomes = 3,
        .x_chromosome = 1,
        .x_word = "XY",
        .single_marker_chromosome = 2,
        .one_position_chromosome = 3},
       0,
       "The X chromosome, chromosome 1 (c1)" + left_out +
           "No other chromosome has a position to scan: each has a single marker or all its "
           "markers at one position." +
           needs},
      {{.chromosomes = 1, .x_chromosome = 1, .x_word = "XY"},
       0,
       "The X chromosome, chromosome 1 (c1)" + left_out +
           "The data set has no other chromosome to scan."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    ImForm& form = OpenWindow(c.data);
    const std::vector<double> thresholds = form.m_thresholds;
    const std::size_t runs = engine.Described().size();
    engine.OnRun([](const FakeRun&) { ADD_FAILURE() << "a run started"; });
    form.Edit(ImForm::kPermutationTimes).SetText("20");
    for (const int button : {ImForm::kPermutationStart, ImForm::kStart}) {
      form.Combo(ImForm::kChromosomeList).Choose(c.chosen);
      form.Press(button);
      ASSERT_FALSE(Messages().empty());
      EXPECT_EQ(Messages().back(), c.message);
      EXPECT_EQ(doc().m_runstate, 0);
      EXPECT_TRUE(form.Item(ImForm::kStart).IsEnabled());
    }
    EXPECT_EQ(form.m_thresholds, thresholds);
    EXPECT_FALSE(std::filesystem::exists(Result()));
    EXPECT_EQ(engine.Described().size(), runs);

    if (c.chosen != 0) {
      engine.OnRun([](const FakeRun&) {});
      form.Combo(ImForm::kChromosomeList).Choose(0);
      form.Press(ImForm::kStart);
      WaitForTheRunToEnd();
      const std::vector<std::string> described = engine.Described();
      EXPECT_THAT(std::vector<std::string>(described.begin() + runs, described.end()),
                  ElementsAre("Intscan t1 +1 c0 tmp.00c", "Intscan t2 +1 c0 tmp.00c"));
      EXPECT_THAT(graphs, ElementsAre(Result()));
      graphs.clear();
    }
    form.Press(ImForm::kClose);
    script.PumpUntilIdle();
    std::filesystem::remove(Result());
  }
}

// A map out of order whose one forward interval holds the engine's test
// positions is mapped: the chromosome is not refused for markers that sit
// at one position at its ends.
TEST_F(ImWindowTest, AChromosomeOutOfOrderWithAnIntervalToScanIsMapped) {
  ImForm& form =
      OpenWindow({.chromosomes = 2, .own_map_chromosome = 2, .own_map = {50.0, 60.0, 50.0, 50.0}});
  const std::size_t runs = engine.Described().size();
  form.Combo(ImForm::kChromosomeList).Choose(2);
  form.Press(ImForm::kStart);
  WaitForTheRunToEnd();
  const std::vector<std::string> described = engine.Described();
  EXPECT_THAT(std::vector<std::string>(described.begin() + runs, described.end()),
              ElementsAre("Intscan t1 +1 c2 tmp.00c", "Intscan t2 +1 c2 tmp.00c"));
  EXPECT_THAT(graphs, ElementsAre(Result()));
}

// Values so large that their variance is infinite: the trait is named with
// the reason before the run, and the result of the others reads back (no
// "inf" in its trait line).
TEST_F(ImWindowTest, ATraitWhoseVarianceIsInfiniteIsNamedAndTheResultReadsBack) {
  ImForm& form = OpenWindow({"B1", 2, 3});
  CTraitInfo& trait = doc().m_pSrcData->m_traits[1];
  trait.m_rawValues[0] = 1e308;
  trait.m_stdDev = GetTraitStdDev(*doc().m_pSrcData, 1);
  form.Press(ImForm::kStart);
  WaitForTheRunToEnd();
  EXPECT_THAT(Messages(), ElementsAre("Trait 2 (t2) cannot be mapped: its values are so large "
                                      "that their variance is infinite.\n\nThe result holds no "
                                      "QTL for such a trait."));
  EXPECT_THAT(graphs, ElementsAre(Result()));
  EXPECT_EQ(doc().m_filepath, Result());
}

}  // namespace
