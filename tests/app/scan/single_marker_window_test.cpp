// The single marker analysis window on a fake engine: the Method command
// asks for the other traits and runs at once, Close waits for the run, the
// trait's table and summary show and open in the text editor, and
// "Graphic" makes the result file and opens it as a graph.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../fake_engine_fixture.h"
#include "../worker_gate.h"
#include "app/scan/other_trait_select_dlg.h"
#include "app/scan/single_marker_window.h"
#include "dataset/source_data.h"
#include "foundation/missing_value.h"
#include "platform/headless_services.h"
#include "platform/ui/controls.h"
#include "resources/resource_ids.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using SingleMarkerForm = CVeltrixpadForm1View;

// Fixture that puts the single marker window on the fake engine supplied by FakeEngineTest.
// Choosing the command already starts a run, so whatever a test wants to influence (trait data,
// scripted dialogs, a gate) has to be in place before the window opens, and results are read only
// after WaitForTheRunToEnd.
class SingleMarkerWindowTest : public FakeEngineTest {
 protected:
  void SetUp() override {
    FakeEngineTest::SetUp();
    RegisterSingleMarkerWindow(ShellWindows(), engine.Drivers());
  }
  // Opens the data set and chooses Method > Single Marker Analysis; the
  // run starts at once.
  SingleMarkerForm& OpenWindow(const SyntheticMcd& spec) {
    return FakeEngineTest::OpenWindow<SingleMarkerForm>(resources::cmd::kMethodSingleMarker, spec,
                                                        "cross.mcd");
  }
  // Pumps messages until the form reports no run. The ASSERT returns only from this helper, so
  // after a failed wait the calling test still goes on to its next statement.
  void WaitForTheRunToEnd(SingleMarkerForm& form) {
    ASSERT_TRUE(script.PumpUntil([&form] { return !form.Running(); }));
  }
  // Reads the names from the live document on each call, so marks set or removed by the dialog
  // show up as a leading plus.
  std::vector<std::string> OtherTraitNames() {
    std::vector<std::string> names;
    for (int o = 0; o < doc().m_pSrcData->m_otherTraitCount; ++o)
      names.push_back(doc().m_pSrcData->m_otherTraits[o].m_name);
    return names;
  }
};

TEST_F(SingleMarkerWindowTest, TheChosenOtherTraitsAreMarkedAndTheRunStartsAtOnce) {
  EXPECT_TRUE(
      Open(WriteFile("data/cross.mcd", SyntheticMcdText({"B1", 2, 2, 3})), kSourceFileKind));
  // The mark is part of the name itself. Marking index 1 makes the dialog offer "2", since the
  // list counts from 1.
  doc().m_pSrcData->m_otherTraits[1].m_name = "+o2";
  // The handler is registered before the command is routed because the dialog is answered while
  // the command runs.
  script.OnModal<COtherTraitSelectDlg>(
      resources::kOtherTraitSelectDialog, [](COtherTraitSelectDlg& dialog) {
        // The marked other traits are offered.
        EXPECT_EQ(dialog.ItemText(COtherTraitSelectDlg::kListEdit), "2");
        // The new list replaces the old one rather than adding to it: "1,3" marks o1 and o3 and
        // takes the plus from o2, leaving a count of 2.
        dialog.Edit(COtherTraitSelectDlg::kListEdit).SetText("1,3");
        dialog.Press(platform::IDOK);
      });
  ASSERT_TRUE(frame().RouteCommand(resources::cmd::kMethodSingleMarker));
  // A cast to a reference throws std::bad_cast if the pane holds another view, so a wrong window
  // fails the test here.
  auto& form = dynamic_cast<SingleMarkerForm&>(*frame().InnerSplitter().Pane(0, 0));
  EXPECT_EQ(doc().m_method, 1);
  EXPECT_THAT(OtherTraitNames(), ElementsAre("+o1", "o2", "+o3"));
  EXPECT_EQ(form.m_otraitCount, 2);
  WaitForTheRunToEnd(form);
  EXPECT_THAT(script.MessageBoxTexts(), IsEmpty());

  // Cancel chooses none: every mark goes.
  form.Press(SingleMarkerForm::kClose);
  script.OnModal(resources::kOtherTraitSelectDialog,
                 [](platform::ui::Dialog& dialog) { dialog.Press(platform::IDCANCEL); });
  ASSERT_TRUE(frame().RouteCommand(resources::cmd::kMethodSingleMarker));
  EXPECT_THAT(OtherTraitNames(), ElementsAre("o1", "o2", "o3"));
  // The window is fetched from the pane again because the earlier form was closed before the
  // second command.
  WaitForTheRunToEnd(dynamic_cast<SingleMarkerForm&>(*frame().InnerSplitter().Pane(0, 0)));
}

TEST_F(SingleMarkerWindowTest, TheEndOfTheRunNamesTheTraitsThatCannotBeMapped) {
  ASSERT_TRUE(Open(WriteFile("data/cross.mcd", SyntheticMcdText({"B1", 2, 3})), kSourceFileKind));
  std::vector<double>& values = doc().m_pSrcData->m_traits[2].m_rawValues;
  // Only the first value stays, one short of the two that mapping needs. Index 2 is reported as
  // trait 3. The data is changed between opening the file and routing the command, which is why
  // OpenWindow is not used here.
  std::fill(values.begin() + 1, values.end(), kMissingValue);
  ASSERT_TRUE(frame().RouteCommand(resources::cmd::kMethodSingleMarker));
  WaitForTheRunToEnd(dynamic_cast<SingleMarkerForm&>(*frame().InnerSplitter().Pane(0, 0)));
  EXPECT_THAT(script.MessageBoxTexts(),
              ElementsAre("Trait 3 (t3) cannot be mapped: it has fewer than two values.\n"));
}

TEST_F(SingleMarkerWindowTest, CloseWaitsForTheRunWhoseStatusBlinks) {
  Gate gate;
  // The hold is set before the window opens; otherwise the run could pass this point before the
  // checks below.
  HoldTheRunAt(gate, "Slopescan", "2");
  SingleMarkerForm& form = OpenWindow({"B1", 2, 2});
  ASSERT_TRUE(script.PumpUntil([&gate] { return gate.Reached(); }));
  EXPECT_EQ(doc().m_runstate, 0);
  EXPECT_TRUE(form.Item(SingleMarkerForm::kStatus).IsVisible());
  for (int id : {SingleMarkerForm::kClose, SingleMarkerForm::kGraphic, SingleMarkerForm::kTraitList,
                 SingleMarkerForm::kViewReport})
    EXPECT_FALSE(form.Item(id).IsEnabled()) << id;
  // Press returns false for the disabled button, and true for the same button once the run has
  // ended.
  EXPECT_FALSE(form.Press(SingleMarkerForm::kClose));
  // The script moves the clock, so nothing really sleeps. Each 1000 ms step swaps the stars and
  // underscores around T-2.
  script.AdvanceClock(std::chrono::milliseconds(1000));
  EXPECT_EQ(form.ItemText(SingleMarkerForm::kStatus), " *_T-2_*");
  script.AdvanceClock(std::chrono::milliseconds(1000));
  EXPECT_EQ(form.ItemText(SingleMarkerForm::kStatus), " _*T-2*_");
  // The gate has to open before the wait, as the held run cannot end without it.
  gate.Open();
  WaitForTheRunToEnd(form);
  EXPECT_FALSE(form.Item(SingleMarkerForm::kStatus).IsVisible());
  EXPECT_TRUE(form.Item(SingleMarkerForm::kClose).IsEnabled());
  EXPECT_TRUE(form.Press(SingleMarkerForm::kClose));
  // Lets the work queued by closing finish before the document's working state is read.
  script.PumpUntilIdle();
  EXPECT_EQ(doc().m_working, 0);
}

TEST_F(SingleMarkerWindowTest, TheTraitsTableAndSummaryShowAndOpenInTheEditor) {
  SingleMarkerForm& form = OpenWindow({"B1", 2, 2});
  WaitForTheRunToEnd(form);
  platform::ui::ComboBox& traits = form.Combo(SingleMarkerForm::kTraitList);
  // An ASSERT, since the lines below use index 1 of the list. That index counts from 0 while the
  // shown trait number counts from 1.
  ASSERT_EQ(traits.Count(), 2);
  EXPECT_EQ(traits.ItemText(1), "Trait2 -- t2");
  EXPECT_THAT(form.ItemText(SingleMarkerForm::kReport),
              HasSubstr("-t    1 is the number of trait"));
  EXPECT_THAT(form.ItemText(SingleMarkerForm::kReport), HasSubstr("\t\t  R2\n"));
  traits.Choose(1);
  EXPECT_THAT(form.ItemText(SingleMarkerForm::kReport),
              HasSubstr("-t    2 is the number of trait"));

  form.Press(SingleMarkerForm::kViewReport);
  // Line ends of the control's text are reduced to LF so that it can match the file's text.
  EXPECT_EQ(folder().Read("data/singleAna.txt"),
            CrLfToLf(form.ItemText(SingleMarkerForm::kReport)));
  form.Press(SingleMarkerForm::kViewSummary);
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // file begins with this line.
  EXPECT_EQ(folder().Read("data/suminfo.txt").rfind("This is for -trait 2 called t2\n", 0), 0u);
  const auto launched = platform::HeadlessDesktop().Launched();
  // Guards the two index reads below. The last element of each launch is the bare file name,
  // without its folder.
  ASSERT_EQ(launched.size(), 2u);
  EXPECT_EQ(launched[0].back(), "singleAna.txt");
  EXPECT_EQ(launched[1].back(), "suminfo.txt");
}

TEST_F(SingleMarkerWindowTest, GraphicMakesTheResultFileAndOpensItAsAGraph) {
  SingleMarkerForm& form = OpenWindow({"B1", 2, 2});
  WaitForTheRunToEnd(form);
  const std::string path = folder().File("data/cross-O.qrt");
  // The file answer is queued before the press, which asks for the path.
  script.AnswerFile(path);
  form.Press(SingleMarkerForm::kGraphic);
  // Graphic starts a run of its own, so the file and the graph list are checked only after it
  // ends.
  WaitForTheRunToEnd(form);
  EXPECT_THAT(graphs, ElementsAre(path));
  EXPECT_EQ(doc().m_filepath, path);
  const std::string result = folder().Read("data/cross-O.qrt");
  EXPECT_THAT(result, HasSubstr("\n-mtraits 110 \n"));
  EXPECT_THAT(result, HasSubstr("\n02    2    0.200      24.000  0 0      2.400"));
  EXPECT_TRUE(form.Item(SingleMarkerForm::kGraphic).IsEnabled());

  // A file that cannot be made starts nothing.
  script.AnswerFile(folder().File("no such folder/x.qrt"));
  form.Press(SingleMarkerForm::kGraphic);
  // Takes the latest message, the one caused by this press. The folder in the path does not exist,
  // so creating the file fails, and Running is checked without a wait.
  EXPECT_EQ(script.MessageBoxTexts().back(),
            "Veltrixpad cannot create the file <" + folder().File("no such folder/x.qrt") + ">. ");
  EXPECT_FALSE(form.Running());
}

}  // namespace
