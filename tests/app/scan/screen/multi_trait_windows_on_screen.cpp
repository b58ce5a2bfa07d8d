// The multiple traits setting dialog and the multi-trait working windows on a
// real (virtual) screen with the real engine: the dialog on a backcross and
// on an intercross, multi-trait interval mapping of twelve traits with
// its permutation test, multi-trait composite interval mapping two traits
// at a time, and the refusal of equal traits. The examples' traits are
// copied so that a run lasts a few ticks; the screen is saved while a run
// works, once its result shows and while the refusal is up (PNG files in
// this build folder). A blank picture, a window that does not open, a run
// that does not end or a window that does not tick while its run works fail
// the test.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/graphs/result_graph_windows.h"
#include "app/scan/multi_trait_composite_interval_mapping_window.h"
#include "app/scan/multi_trait_interval_mapping_window.h"
#include "app/scan/multi_trait_setting_dlg.h"
#include "app/shell/document.h"
#include "app/shell/file_tree_view.h"
#include "app/shell/main_frame.h"
#include "app/shell/workbench_windows.h"
#include "dataset/source_data.h"
#include "foundation/missing_value.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/wx/gui_session.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"
#include "workbench_on_screen.h"

namespace {

using namespace std::chrono_literals;

using screen_test::PumpFor;
using screen_test::PumpUntil;
using screen_test::Screenshot;

// The setting dialog's answers.
struct Setting {
  const char* list;
  int hypothesis;
  bool cim;
  bool pairwise;
};

class MultiTraitWindowsOnScreen : public screen_test::WorkbenchOnScreen {
 protected:
  // The setting dialog shown over the main window with the answers filled
  // in, saved as `picture` when it is named; then the Method command takes
  // the answers and its window opens.
  template <typename Form>
  Form* ChooseMethod(const Setting& setting, const std::string& picture = "") {
    CMultiTraitSettingDlg dialog(&Frame());
    dialog.m_pSrcData = Doc().m_pSrcData.get();
    dialog.CreateModeless();
    dialog.Show();
    dialog.Edit(CMultiTraitSettingDlg::kTraitList).SetText(setting.list);
    dialog.Radio(CMultiTraitSettingDlg::kHypothesis + setting.hypothesis).Click();
    if (setting.cim) dialog.Radio(CMultiTraitSettingDlg::kImMethod + 1).Click();
    if (setting.pairwise) dialog.Check(CMultiTraitSettingDlg::kPairwise).Click();
    PumpFor(500ms);
    if (!picture.empty()) Screenshot(picture);
    EXPECT_TRUE(dialog.UpdateData(true));
    dialog.Destroy();
    EXPECT_TRUE(Doc().StartMultiTraitMethod(dialog));
    PumpFor(500ms);
    return dynamic_cast<Form*>(Frame().InnerSplitter().Pane(0, 0));
  }

  // Starts the run with `button` and waits for its end. While it works the
  // window must tick (its elapsed time changes) and is saved as `running`;
  // a run that ends before two ticks (a fast machine) has no picture.
  void RunAndWatch(MultiTraitScanForm& form, int button, const std::string& running) {
    const auto working = [this] { return Doc().m_runstate != 0; };
    form.Press(button);
    ASSERT_TRUE(working()) << "the run did not start";
    PumpUntil([&] { return !form.m_elapsed.empty() || !working(); }, 5s);
    const std::string first = form.m_elapsed;
    PumpUntil([&] { return form.m_elapsed != first || !working(); }, 3s);
    if (working()) {
      EXPECT_NE(form.m_elapsed, first) << "the window did not tick while the run worked";
      Screenshot(running);
    } else {
      std::printf("the run ended before %s was taken\n", running.c_str());
    }
    ASSERT_TRUE(PumpUntil([&] { return !working(); }, 5min));
    PumpFor(1500ms);
  }

  // Starts a permutation test of `replicates` and cancels it once its
  // progress shows the third replicate or a later one, answering No to
  // ending the program; the messages shown until it has ended (the screen
  // saved as `picture` while each is up): the question, then what the test
  // says.
  std::vector<std::string> CancelPermutationTest(MultiTraitScanForm& form, int replicates,
                                                 const std::string& picture) {
    form.Edit(MultiTraitScanForm::kPermutationTimes).SetText(std::to_string(replicates));
    form.Press(MultiTraitScanForm::kPermutationStart);
    EXPECT_TRUE(PumpUntil(
        [&form] {
          const std::string progress = form.ItemText(MultiTraitScanForm::kProgress);
          const std::size_t at = progress.find("Replication: ");
          return at != std::string::npos && std::atoi(progress.c_str() + at + 13) >= 3;
        },
        5min));
    bool ended = false;
    const std::vector<std::string> shown = screen_test::ShownOnScreen(picture, [&] {
      form.Press(form.CloseId());
      ended = PumpUntil([this] { return Doc().m_runstate == 0; }, 5min);
      PumpFor(2500ms);
    });
    EXPECT_TRUE(ended);
    if (!shown.empty()) {
      EXPECT_EQ(shown[0], WorkingRun::kEndProgramQuestion);
    }
    return shown;
  }

  // The messages that START of the window shows until its run ends, each
  // saved as `picture` while it is up.
  std::vector<std::string> MessagesOfRun(MultiTraitScanForm& form, const std::string& picture) {
    return screen_test::ShownOnScreen(picture, [&] {
      form.Press(form.StartId());
      EXPECT_TRUE(PumpUntil([this] { return Doc().m_runstate == 0; }, 5min));
      PumpFor(1000ms);
    });
  }

  // The result shows as a graph and is listed under the result files.
  void ExpectResultShown(const std::string& result) {
    EXPECT_EQ(ResultGraphWindows().size(), 1u);
    const TreeSlot listed = Frame().TreeView().Files().FindPath(result);
    EXPECT_TRUE(listed.group == kResultGroup && Frame().TreeView().Files().IsPresent(listed))
        << result << " is not listed";
  }

};

TEST_F(MultiTraitWindowsOnScreen, TheSettingDialogOffersTheHypothesesOfTheCross) {
  Start("intercross", 1);
  auto* form = ChooseMethod<CVeltrixpadForm6View>({"1,2", 2, false, false}, "mt-setting-f2.png");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Doc().m_mtcode, 32);
  TearDown();
  Start("backcross", 1);
  CMultiTraitSettingDlg dialog(&Frame());
  dialog.m_pSrcData = Doc().m_pSrcData.get();
  dialog.CreateModeless();
  dialog.Show();
  PumpFor(500ms);
  EXPECT_FALSE(dialog.Item(CMultiTraitSettingDlg::kHypothesis + 1).IsEnabled());
  Screenshot("mt-setting-backcross.png");
  dialog.Destroy();
}

TEST_F(MultiTraitWindowsOnScreen, IntervalMappingOfAllChosenTraitsAndItsPermutationTest) {
  using Form = CVeltrixpadForm6View;
  Start("backcross", 6);
  auto* form = ChooseMethod<Form>({"1-12", 0, false, false});
  ASSERT_NE(form, nullptr);
  Screenshot("mt-im-window.png");
  const std::string result = form->m_rltfile;
  // Every half centimorgan, so that the run lasts.
  form->Edit(Form::kWalk).SetText("0.5");
  RunAndWatch(*form, Form::kStart, "mt-im-running.png");
  ExpectResultShown(result);
  Screenshot("mt-im-result.png");
  // The graph goes, so that the window shows again.
  CloseResultGraphWindows();
  PumpFor(500ms);

  form->Edit(Form::kWalk).SetText("2.0");
  form->Edit(Form::kPermutationTimes).SetText("3");
  // Three replicates are too few for the level: the note that says so
  // shows as the test ends (saved while it is up).
  EXPECT_EQ(screen_test::ShownOnScreen("mt-im-permutation-few-replicates.png",
                                       [&] {
                                         RunAndWatch(*form, Form::kPermutationStart,
                                                     "mt-im-permutation-running.png");
                                       }),
            (std::vector<std::string>{
                "With 3 replicates the threshold at the significance level 0.05 is the largest "
                "of their 3 maxima (3 x 0.05 is less than 1): the level needs at least 20 "
                "replicates."}));
  EXPECT_NE(form->m_thresholds[0], Form::kDefaultThreshold);
  Screenshot("mt-im-permutation-result.png");

  // A test of 400 replicates cancelled once its progress shows the third:
  // the thresholds and the table of the test of three stay, and a message
  // says how many replicates finished (saved while it is up).
  const std::vector<double> thresholds = form->m_thresholds;
  const std::string table_path = Doc().m_filepath;
  const std::string table = ReadWholeFile(table_path);
  const std::vector<std::string> shown =
      CancelPermutationTest(*form, 400, "mt-im-permutation-cancelled.png");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].rfind("The permutation test was cancelled after ", 0), 0u) << shown[1];
  EXPECT_NE(shown[1].find(" of its 400 replicates.\nNo threshold changed.\nThe replicates that "
                          "finished are in "),
            std::string::npos)
      << shown[1];
  EXPECT_EQ(form->m_thresholds, thresholds);
  EXPECT_EQ(ReadWholeFile(table_path), table);
}

TEST_F(MultiTraitWindowsOnScreen, CompositeIntervalMappingTwoTraitsAtATime) {
  using Form = CVeltrixpadForm7View;
  Start("intercross", 2);
  auto* form = ChooseMethod<Form>({"1-3", 0, true, true});
  ASSERT_NE(form, nullptr);
  Screenshot("mt-cim-window.png");
  const std::string result = form->m_rltfile;
  RunAndWatch(*form, Form::kStart, "mt-cim-running.png");
  ExpectResultShown(result);
  Screenshot("mt-cim-result.png");
  CloseResultGraphWindows();
  PumpFor(500ms);

  // A permutation test of the pairs cancelled once its progress shows the
  // third replicate of the first pair: no pair finished, so every threshold
  // stays, and a message says how many replicates of each pair finished
  // (saved while it is up).
  const std::vector<double> thresholds = form->m_thresholds;
  const std::vector<std::string> shown =
      CancelPermutationTest(*form, 400, "mt-cim-pairs-permutation-cancelled.png");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[1].find(" of its 1200 replicates (pair 1,2: "), std::string::npos) << shown[1];
  EXPECT_NE(shown[1].find("pair 2,3: 0 of 400).\nNo threshold changed.\nThe replicates that "
                          "finished are in "),
            std::string::npos)
      << shown[1];
  EXPECT_EQ(form->m_thresholds, thresholds);
}

// Two equal traits mapped jointly: START is refused in a message box that
// names the traits and the reason (saved while it is up over the window),
// and nothing runs.
TEST_F(MultiTraitWindowsOnScreen, EqualTraitsAreRefusedInAMessageBox) {
  using Form = CVeltrixpadForm6View;
  Start("backcross", 1);
  auto* form = ChooseMethod<Form>({"1,2", 0, false, false});
  ASSERT_NE(form, nullptr);
  std::vector<CTraitInfo>& traits = Doc().m_pSrcData->m_traits;
  traits[1].m_rawValues = traits[0].m_rawValues;
  EXPECT_EQ(screen_test::ShownOnScreen("mt-equal-traits-refused.png",
                                       [&] { form->Press(Form::kStart); }),
            (std::vector<std::string>{
                "Traits 1 (weight1) and 2 (height1) cannot be mapped jointly: their covariance "
                "over the 300 individuals with values of both is singular, as trait 2 (height1) "
                "is a linear function of trait 1 (weight1) there (equal or proportional to it, "
                "for example).\n\nNothing was run: choose other traits with Method > Mutiple "
                "Traits IM-CIM Analysis."}));
  EXPECT_EQ(Doc().m_runstate, 0);
  EXPECT_EQ(ResultGraphWindows().size(), 0u);
}

// Two traits with values of three individuals only: START is refused with
// the number of individuals the joint fit needs (saved while it is up).
TEST_F(MultiTraitWindowsOnScreen, TooFewIndividualsAreRefusedWithTheNumberTheFitNeeds) {
  using Form = CVeltrixpadForm6View;
  Start("backcross", 1);
  auto* form = ChooseMethod<Form>({"1,2", 0, false, false});
  ASSERT_NE(form, nullptr);
  std::vector<double>& weights = Doc().m_pSrcData->m_traits[0].m_rawValues;
  std::fill(weights.begin() + 3, weights.end(), kMissingValue);
  EXPECT_EQ(screen_test::ShownOnScreen("mt-too-few-individuals-refused.png",
                                       [&] { form->Press(Form::kStart); }),
            (std::vector<std::string>{
                "Traits 1 (weight1) and 2 (height1) cannot be mapped jointly: 3 individuals have "
                "values of both, and the joint fit needs at least 4 = 2 + 2: 2 for the parameters "
                "of each trait's fit (its mean and 1 QTL effect), which count once as every trait "
                "is fitted on the same individuals, and 1 for each of the 2 traits for their "
                "residual covariance.\n\nNothing was run: choose other traits with Method > "
                "Mutiple Traits IM-CIM Analysis."}));
  EXPECT_EQ(Doc().m_runstate, 0);
}

// Two traits at a time with trait 3 proportional to trait 1: the pair is
// named and left out (saved while the message is up), and the other pairs
// run to a result.
TEST_F(MultiTraitWindowsOnScreen, APairThatCannotBeMappedIsLeftOutAndTheOthersRun) {
  using Form = CVeltrixpadForm6View;
  Start("backcross", 2);
  auto* form = ChooseMethod<Form>({"1-3", 0, false, true});
  ASSERT_NE(form, nullptr);
  std::vector<CTraitInfo>& traits = Doc().m_pSrcData->m_traits;
  traits[2].m_rawValues = traits[0].m_rawValues;
  for (double& value : traits[2].m_rawValues)
    if (!IsMissingValue(value)) value *= 2.0;
  const std::vector<std::string> shown = MessagesOfRun(*form, "mt-pair-left-out.png");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("\n\nThe pair 1,3 is left out; the others are mapped."),
            std::string::npos);
  ExpectResultShown(form->m_rltfile);
  Screenshot("mt-pairs-left-out-result.png");
}

// The example's second trait scaled by 1.5e-154: some joint fits fail. A
// message before the result's graph says how many fits failed and where
// (saved while it is up), and the result shows.
TEST_F(MultiTraitWindowsOnScreen, APartlyFailedRunSaysHowManyFitsFailedAndWhere) {
  using Form = CVeltrixpadForm6View;
  Start("backcross", 1);
  auto* form = ChooseMethod<Form>({"1,2", 0, false, false});
  ASSERT_NE(form, nullptr);
  for (double& value : Doc().m_pSrcData->m_traits[1].m_rawValues)
    if (!IsMissingValue(value)) value *= 1.5e-154;
  const std::vector<std::string> shown = MessagesOfRun(*form, "mt-partly-failed.png");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find(" fits of the multi-trait mapping failed (LR -666 in the result, "
                          "drawn as 0):\n  weight1, height1 and Joint-Trait on chromosome c1: "),
            std::string::npos);
  ExpectResultShown(form->m_rltfile);
}

}  // namespace

int main(int argc, char** argv) {
  return screen_test::RunOnScreen(argc, argv, RegisterWorkbenchWindows);
}
