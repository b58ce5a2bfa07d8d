/*
 * Checks the main window of the started application: how the splitters divide it, what its menu,
 * toolbar and status bar show, and what happens on dropping files, on exit and on close. The tests
 * act on the frame through menu commands or direct calls to its handlers, and read the results
 * from its child windows, the document, the tree and the test folder. Timers and posted work run
 * when the script advances the clock or pumps messages, so those steps must come before the
 * checks.
 */
#include "app/shell/main_frame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../workbench_fixture.h"
#include "platform/message_box.h"
#include "platform/ui/rich_edit.h"
#include "resources/resource_ids.h"

namespace {

namespace ui = platform::ui;
using ::testing::ElementsAre;

class MainFrameTest : public WorkbenchTest {
 protected:
  void SetUp() override {
    // The base class has to run first, as the frame is looked up through app. A fatal failure here
    // keeps the test body from running with a null frame.
    WorkbenchTest::SetUp();
    ASSERT_NE(app->MainFrame(), nullptr);
  }
};

TEST_F(MainFrameTest, ThePanesDivideTheClientAreaAsRecorded) {
  // The frame's client is the outer splitter: a left pane 200 wide, with the inner splitter
  // filling the remaining 800 of 1000.
  auto& outer = static_cast<ui::Splitter&>(*frame().Client());
  EXPECT_EQ(outer.Pane(0, 0)->GetRect(), (ui::Rect{0, 0, 200, 700}));
  ui::Splitter& inner = frame().InnerSplitter();
  EXPECT_EQ(inner.GetRect(), (ui::Rect{200, 0, 1000, 700}));
  // Pane rectangles are relative to the inner splitter, so x starts again at 0. The heights 301
  // and 399 add up to the 700 available.
  EXPECT_EQ(inner.Pane(0, 0)->GetRect(), (ui::Rect{0, 0, 800, 301}));
  EXPECT_EQ(inner.Pane(1, 0)->GetRect(), (ui::Rect{0, 301, 800, 700}));
  EXPECT_EQ(frame().FormPaneSize(), (ui::Size{800, 301}));
  // The text pane's rich edit fills it.
  EXPECT_EQ(inner.Pane(1, 0)->Rich(1).GetRect(), (ui::Rect{0, 0, 800, 399}));
}

TEST_F(MainFrameTest, CommandsNotOfferedAreRemovedFromTheMenu) {
  using namespace resources::cmd;
  for (int command : {kFileSave, kFilePrintPreview, kToolsRegression, kToolsChangeFilenames,
                      kToolsEqtlWorking, kToolsMimScore, kToolsScoreSimulation,
                      kToolsMultiLocationTest, kMethodMimScoreSearch, kTest})
    EXPECT_EQ(frame().MenuBar().Find(command), nullptr) << command;
  // The counterpart to the loop above: it shows that Find does locate commands that are offered,
  // so the null results mean something.
  for (int command : {kFileNew, kFileSaveAs, kMethodBayesian, kToolsNotepad, kAppAbout})
    EXPECT_NE(frame().MenuBar().Find(command), nullptr) << command;
  std::vector<std::string> tops;
  for (int i = 0; i < frame().MenuBar().Count(); ++i) tops.push_back(frame().MenuBar().At(i).text);
  EXPECT_THAT(tops, ElementsAre("&File", "&Edit", "&View", "&Method", "&Tools", "&Help"));
}

TEST_F(MainFrameTest, ToolbarButtonsAreLabelledAndOfOneSize) {
  ui::Toolbar& toolbar = *frame().GetToolbar();
  // Entries with command 0 are left out of the labels, although ButtonCount() below includes them.
  std::vector<std::string> labels;
  for (int i = 0; i < toolbar.ButtonCount(); ++i)
    if (toolbar.ButtonAt(i).command != 0) labels.push_back(toolbar.ButtonAt(i).label);
  EXPECT_THAT(labels, ElementsAre("New", "Open", "Import", "SData", "Save As", "Print", "DSum",
                                  "IM", "CIM", "MIM", "DrawChr", "Graph", "DIR", "Note", "About"));
  EXPECT_EQ(toolbar.ButtonCount(), 20);  // with the four separators
  // Headless text is 8 pixels a character, 16 high: "Save As" is the widest.
  EXPECT_EQ(toolbar.ButtonSize(), (ui::Size{7 * 8 + 7, 15 + 16 + 7}));
  CLabelToolBar missing;
  EXPECT_FALSE(missing.LoadToolBar(999));
}

TEST_F(MainFrameTest, TheStatusBarShowsDateAndTimeInPanesSizedToThem) {
  ui::StatusBar& status = *frame().GetStatusBar();
  ASSERT_EQ(status.PaneCount(), 6);
  EXPECT_EQ(status.Pane(CMainFrame::kDatePane).id, resources::kIndicatorDate);
  EXPECT_EQ(status.Pane(CMainFrame::kTimePane).id, resources::kIndicatorTime);
  // One timer period makes the frame fill the panes and fit their widths to the text.
  script.AdvanceClock(std::chrono::milliseconds(CMainFrame::kStatusTimerMs));
  std::string date = status.PaneText(CMainFrame::kDatePane);
  EXPECT_FALSE(date.empty());
  EXPECT_EQ(status.Pane(CMainFrame::kDatePane).width, 8 * static_cast<int>(date.size()));

  // A fixed time keeps the expected strings independent of the clock. tm_year counts from 1900,
  // tm_mon from 0, so 2 is March, and tm_wday from Sunday, so 2 is Tuesday.
  std::tm time{};
  time.tm_year = 2024 - 1900;
  time.tm_mon = 2;
  time.tm_mday = 5;
  time.tm_wday = 2;
  time.tm_hour = 0;
  time.tm_min = 7;
  EXPECT_EQ(FormatDatePane(time), "Tue, Mar 5, 2024 ");
  // Hour 0 is written as 12 AM and hour 12 as 12 PM, while 13 becomes 1. The minute is padded to
  // two digits, the hour is not.
  EXPECT_EQ(FormatTimePane(time), "12:07  AM ");
  time.tm_hour = 13;
  EXPECT_EQ(FormatTimePane(time), "1:07  PM ");
  time.tm_hour = 12;
  EXPECT_EQ(FormatTimePane(time), "12:07  PM ");
}

TEST_F(MainFrameTest, TheApplicationsCommandsOpenTheAboutBoxShowTheBarsAndExit) {
  using namespace resources::cmd;
  // Registered before the command, because the box is modal and the command does not return until
  // something closes it.
  script.OnModal(resources::kAboutDialog, [](ui::Dialog& about) { about.Press(platform::IDOK); });
  ASSERT_TRUE(frame().ChooseMenuCommand(kAppAbout));
  EXPECT_THAT(script.ModalDialogs(), ElementsAre(resources::kAboutDialog));

  ASSERT_TRUE(frame().ChooseMenuCommand(kViewStatusBar));
  EXPECT_FALSE(frame().GetStatusBar()->IsVisible());
  // Check marks are brought up to date by this call, so it has to come between hiding the bar and
  // reading the menu.
  frame().UpdateMenu();
  EXPECT_FALSE(frame().MenuBar().IsChecked(kViewStatusBar));
  EXPECT_TRUE(frame().MenuBar().IsChecked(kViewToolbar));
  ASSERT_TRUE(frame().ChooseMenuCommand(kViewStatusBar));
  EXPECT_TRUE(frame().GetStatusBar()->IsVisible());

  // Exit asks the document first.
  doc().m_working = 1;
  // The command counts as handled even though the document refuses, so the return value does not
  // tell whether the window closed.
  ASSERT_TRUE(frame().ChooseMenuCommand(kAppExit));
  EXPECT_TRUE(frame().IsCreated());
  doc().m_working = 0;
  ASSERT_TRUE(frame().ChooseMenuCommand(kAppExit));
  EXPECT_FALSE(frame().IsCreated());
}

TEST_F(MainFrameTest, TheEngineFilesAndTheTraitFilesGoWhenTheWindowCloses) {
  // A file of the same name outside the data set's folder; it must survive, which shows that the
  // deletion is confined to one directory.
  folder().Write("tmp.00c", "engine cross");
  const std::string source = WriteFile("data/cross.mcd", BackcrossText());
  ASSERT_TRUE(app->OpenDocumentFile(source));
  ASSERT_TRUE(app->OpenDocumentFile(source));  // listed twice: deleted twice
  folder().Write("data/tmp.00c", "engine cross");
  // The test never writes this file: opening the data set created it, so closing has to remove it.
  EXPECT_TRUE(Exists("data/cross.00t"));
  frame().OnClose();
  EXPECT_FALSE(frame().IsCreated());
  EXPECT_FALSE(Exists("data/cross.00t"));
  // From the current directory, the data set's folder.
  EXPECT_FALSE(Exists("data/tmp.00c"));
  EXPECT_TRUE(Exists("tmp.00c"));
}

TEST_F(MainFrameTest, WhileAMenuIsOpenTheMessagePaneTakesTheWholeBar) {
  ui::StatusBar& status = *frame().GetStatusBar();
  // A copy, not a reference, so it still holds the old settings after the pane changes.
  const ui::StatusPane before = status.Pane(0);
  frame().OnMenuOpen();
  frame().OnMenuOpen();  // a submenu: the first settings stay saved
  EXPECT_EQ(status.Pane(0).width, CMainFrame::kMenuPromptWidth);
  EXPECT_EQ(status.Pane(0).style, ui::pane_style::kStretch | ui::pane_style::kNoBorders);
  // A single close undoes both opens. Had the second open saved again, it would have stored the
  // prompt width, and this close would restore that.
  frame().OnMenuClose();
  EXPECT_EQ(status.Pane(0).width, before.width);
  EXPECT_EQ(status.Pane(0).style, before.style);
}

TEST_F(MainFrameTest, DroppedFilesOpenAsSourceData) {
  const std::string first = WriteFile("first.mcd", BackcrossText());
  // The .txt extension is deliberate: a dropped file is read as source data whatever its name ends
  // in.
  const std::string source = WriteFile("dropped.txt", BackcrossText());
  frame().DropFiles({first, source, folder().File("gone.mcd")});
  script.PumpUntilIdle();
  // Each is listed, not only the last.
  EXPECT_EQ(tree().Files().FindPath(first), (TreeSlot{kSourceGroup, 0}));
  EXPECT_EQ(tree().Files().FindPath(source), (TreeSlot{kSourceGroup, 1}));
  // The missing file came last, yet the document stays with the last file that could be opened,
  // and the failure is reported in one message box.
  EXPECT_EQ(doc().m_srcpath, source);
  EXPECT_EQ(doc().m_filetype, kSourceFileKind);
  EXPECT_THAT(script.MessageBoxTexts(),
              ElementsAre("Veltrixpad cannot open the file <" + folder().File("gone.mcd") + ">. "));
}

}  // namespace
