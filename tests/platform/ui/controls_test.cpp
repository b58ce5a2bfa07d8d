/*
 * Drives single controls without a screen and checks the state they keep and the notifications
 * they send. Most tests add controls to a host window that logs each notification in order, act on
 * them as a user would with calls such as ClickCell, Choose or Step, then read back the log and
 * the control. The controls of one test share the host's log, so an asserted size counts what all
 * of them reported so far. File choosers take their answers from the fixture's script, which has
 * to hold an answer before the chooser is called.
 */
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/current_directory.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/headless_script.h"
#include "platform/ui/rich_edit.h"
#include "platform/ui/tree_control.h"

namespace platform::ui {
namespace {

using ::testing::ElementsAre;

// A parent that records what its controls report.
class Host : public Window {
 public:
  void OnNotify(const Notification& n) override { log.push_back(n); }
  template <typename T>
  T& Add(int id) {
    // The host takes ownership, so the reference is good only until the child is removed or the
    // host is destroyed. The cast is sound because the object has just been made as a T.
    return static_cast<T&>(AddChild(std::make_unique<T>(id)));
  }
  std::vector<Notification> log;
};

class ControlsTest : public ::testing::Test {
 protected:
  // Declared before the host, so it is built first and destroyed last, after the host and its
  // controls.
  test::Script script;
  Host host;
};

TEST_F(ControlsTest, TheGridKeepsCellsColoursAndTheCurrentCell) {
  auto& grid = host.Add<FlexGrid>(1076);
  grid.SetRows(4);
  grid.SetCols(3);
  grid.SetFixedRows(2);
  grid.SetColWidth(0, 1160);
  grid.SetTextMatrix(0, 0, "Markers");
  grid.SetTextMatrix(3, 2, "AA");
  EXPECT_EQ(grid.ColWidth(0), 1160);

  // A click on a movable cell makes it current; on a fixed one it does not.
  grid.ClickCell(3, 2);
  EXPECT_EQ(grid.CellText(), "AA");
  // The cell setters take no position: they act on the current cell, which the click has just made
  // (3, 2).
  grid.SetCellBackColour(Rgb(0, 0, 156));
  grid.SetCellForeColour(kWhite);
  grid.SetCellFontBold(true);
  // Row 0 is one of the two fixed rows, so the click is reported and moves MouseRow to 0, while
  // Row stays at 3.
  grid.ClickCell(0, 1);
  EXPECT_EQ(grid.Row(), 3);
  EXPECT_EQ(grid.MouseRow(), 0);
  grid.KeyPress(kKeyBack);
  // Two clicks and one key make three entries; the setters called in between report nothing.
  ASSERT_EQ(host.log.size(), 3u);
  EXPECT_EQ(host.log[0].code, Notify::kGridClick);
  EXPECT_EQ(host.log[1].row, 0);
  EXPECT_EQ(host.log[2].code, Notify::kGridKeyPress);
  EXPECT_EQ(host.log[2].value, kKeyBack);

  // Resizing keeps the cells that remain.
  grid.SetRows(5);
  grid.SetCols(4);
  EXPECT_EQ(grid.TextMatrix(3, 2), "AA");
  EXPECT_EQ(grid.BackColourAt(3, 2), Rgb(0, 0, 156));
  EXPECT_EQ(grid.ForeColourAt(3, 2), kWhite);
  EXPECT_TRUE(grid.BoldAt(3, 2));
  EXPECT_FALSE(grid.BoldAt(3, 1));
  EXPECT_EQ(grid.TextMatrix(0, 0), "Markers");
  // Outside the 5 by 4 grid a read gives empty text instead of failing.
  EXPECT_EQ(grid.TextMatrix(9, 9), "");
  // This removes row 3, which held the current cell, so Row is pulled back to the last row left,
  // 1.
  grid.SetRows(2);
  EXPECT_EQ(grid.Row(), 1);
}

TEST_F(ControlsTest, RichTextKeepsFormatsPerRangeAsTheTextChanges) {
  auto& rich = host.Add<RichEdit>(1);
  CharFormat plain{"Courier", 235, Rgb(51, 51, 51)};
  CharFormat keyword{"Courier", 235, Rgb(0, 0, 255), true};
  rich.SetDefaultFormat(plain);
  // The length is 13 + 2 + 3 + 2 = 20 positions, which is where the second span must end.
  rich.SetContent("-start traits\r\n1 2\r\n");
  rich.SetSel(0, 6);
  rich.SetSelectionFormat(keyword);
  auto spans = rich.Spans();
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(spans[0].end, 6);
  EXPECT_EQ(spans[0].format, keyword);
  EXPECT_EQ(spans[1].start, 6);
  EXPECT_EQ(spans[1].end, 20);  // CR LF count as two positions

  // Inserting before the keyword moves its span.
  rich.SetSel(0, 0);
  // With an empty selection ReplaceSel inserts. Two characters go in at 0, so the keyword moves
  // from 0..6 to 2..8; the end is exclusive, which makes position 8 plain again.
  rich.ReplaceSel("# ");
  EXPECT_EQ(rich.Content(), "# -start traits\r\n1 2\r\n");
  EXPECT_EQ(rich.FormatAt(2), keyword);
  EXPECT_EQ(rich.FormatAt(8), plain);
  rich.SetSel(2, 8);
  rich.Copy();
  EXPECT_EQ(ClipboardText(), "-start");
  SetClipboardText("1 2\n3");
  EXPECT_EQ(Headless().ClipboardText(), "1 2\n3");
}

TEST_F(ControlsTest, TheTreeKeepsItsItemsInOrderAndReportsTheUser) {
  auto& tree = host.Add<TreeControl>(1);
  TreeItem sources = tree.InsertItem("Source Files", kTreeRoot, kTreeLast, 0, 1);
  TreeItem a = tree.InsertItem("a.mcd", sources);
  TreeItem b = tree.InsertItem("b.mcd", sources);
  // Inserted last but placed ahead of a and b, because kTreeFirst overrides the default of
  // appending.
  TreeItem first = tree.InsertItem("0.mcd", sources, kTreeFirst);
  TreeItem results = tree.InsertItem("Result Files");
  tree.SetItemData(a, 42);
  EXPECT_THAT(tree.Children(sources), ElementsAre(first, a, b));
  EXPECT_EQ(tree.ChildItem(kTreeRoot), sources);
  EXPECT_EQ(tree.NextSibling(sources), results);
  EXPECT_EQ(tree.ParentItem(b), sources);
  EXPECT_EQ(tree.ItemData(a), 42);

  tree.Choose(a);
  tree.Choose(a);  // no change, no notification
  tree.DoubleClick(b);
  tree.RightClick(results);
  // The first Choose gives one entry and the right click one. The double click of b accounts for
  // the two between, its own report being the later.
  ASSERT_EQ(host.log.size(), 4u);
  EXPECT_EQ(host.log[0].code, Notify::kSelChange);
  EXPECT_EQ(host.log[0].value, a);
  EXPECT_EQ(host.log[2].code, Notify::kDoubleClicked);
  EXPECT_EQ(host.log[3].code, Notify::kRightClick);

  // Deleting an item takes its three children along, which leaves one of five items. The selection
  // was among those deleted and falls back to 0, no item.
  tree.DeleteItem(sources);
  EXPECT_EQ(tree.Count(), 1);
  EXPECT_EQ(tree.SelectedItem(), 0);
  EXPECT_FALSE(tree.Exists(a));
}

TEST_F(ControlsTest, ListsSortSpinsClampAndProgressWraps) {
  auto& list = host.Add<ListBox>(1);
  list.SetStyle(style::kSorted);
  list.AddString("trait2");
  list.AddString("trait1");
  list.AddString("trait3");
  EXPECT_EQ(list.ItemText(0), "trait1");
  EXPECT_EQ(list.FindStringExact("trait3"), 2);
  list.SetCurSel(1);
  // trait2 moves up from index 1 to 0, and the selection follows the string, not the index.
  list.DeleteString(0);
  EXPECT_EQ(list.SelectedText(), "trait2");

  auto& spin = host.Add<SpinButton>(2);
  spin.SetRange(1, 16);
  spin.SetPos(16);
  spin.Step(+1);  // at the end: the position stays, no scroll report
  EXPECT_EQ(spin.GetPos(), 16);
  spin.Step(-2);
  EXPECT_EQ(spin.GetPos(), 14);
  // The refused step leaves only kDeltaPos; Step(-2) adds two entries, ending with kScroll, which
  // carries the new position.
  ASSERT_EQ(host.log.size(), 3u);
  EXPECT_EQ(host.log[0].code, Notify::kDeltaPos);
  EXPECT_EQ(host.log[2].code, Notify::kScroll);
  EXPECT_EQ(host.log[2].value, 14);

  // The buddy's text is the start when it is wholly a number, taken within
  // the range: "2147483647" overflowed the step, "12x" started from 12.
  auto& buddy = host.Add<EditControl>(4);
  auto& buddied = host.Add<SpinButton>(5);
  buddied.ModifyStyle(0, style::kSetBuddyInt);
  buddied.SetBuddy(&buddy);
  buddied.SetRange(1, 16);
  // With " 7 " the spaces are ignored: 7 + 1 = 8. 2147483647 is first cut to 16 and stays there,
  // -2147483648 is raised to 1 and steps to 2. "12x" is no number and 99999999999 does not fit an
  // int, so both start from the position: 3 + 1 = 4.
  const struct {
    const char* shown;
    int start;
    int after;  // one step up
  } starts[] = {{"7", 3, 8},           {" 7 ", 3, 8}, {"2147483647", 3, 16},
                {"-2147483648", 3, 2}, {"12x", 3, 4}, {"99999999999", 3, 4}};
  for (const auto& c : starts) {
    buddied.SetPos(c.start);
    // Set after the position, so that Step finds this text in the buddy.
    buddy.SetText(c.shown);
    buddied.Step(+1);
    EXPECT_EQ(buddied.GetPos(), c.after) << c.shown;
    EXPECT_EQ(buddy.Text(), std::to_string(c.after)) << c.shown;
  }

  auto& progress = host.Add<ProgressBar>(3);
  progress.SetRange(0, 8);
  progress.SetStep(3);
  // The third step reaches 9, one past the end of 8, and so lands on 1.
  for (int i = 0; i < 3; ++i) progress.StepIt();
  EXPECT_EQ(progress.GetPos(), 1);  // 3, 6, past 8 starts again
}

TEST_F(ControlsTest, AUserResizeKeepsTheMinimumTrackingSizeAndReportsTheSize) {
  class Resizable : public Window {
   public:
    void OnGetMinMaxInfo(MinMaxInfo& info) override { info.min_track = {300, 200}; }
    void OnSize(int cx, int cy) override { sizes.push_back({cx, cy}); }
    std::vector<Size> sizes;
  } dialog;
  dialog.SetRect({10, 10, 410, 310});
  dialog.Create();
  // Each axis is held on its own: 500 x 100 becomes 500 x 200, and 100 x 400 becomes 300 x 400.
  // The corner stays at (10, 10).
  dialog.UserResize(500, 100);
  dialog.UserResize(100, 400);
  EXPECT_THAT(dialog.sizes, ElementsAre(Size{500, 200}, Size{300, 400}));
  EXPECT_EQ(dialog.GetRect(), (Rect{10, 10, 310, 410}));
}

TEST_F(ControlsTest, ADeletedControlTakesTheFocusAwayWithIt) {
  // Focus may be given before the windows exist (a dialog's fields are
  // loaded and checked as it is built); deleting the control must not leave
  // the focus pointing at it.
  auto& first = host.Add<EditControl>(5);
  first.SetFocus();
  host.RemoveChild(first);
  EXPECT_EQ(Window::Focused(), nullptr);
  host.Add<EditControl>(6).SetFocus();
  // One entry for each SetFocus; removing the focused control adds none.
  ASSERT_EQ(host.log.size(), 2u);
  EXPECT_EQ(host.log.back().code, Notify::kSetFocus);
  EXPECT_EQ(host.log.back().id, 6);
}

TEST_F(ControlsTest, FileChoosersReturnTheScriptedPathWithTheDefaultExtension) {
  FileDialogRequest request;
  request.filters = {{"Mapping Result File (*.qrt)", "*.qrt"}, {"All Files (*.*)", "*.*"}};
  request.default_extension = "qrt";
  request.overwrite_prompt = true;
  // This name has no extension and gets the default one; in.txt below keeps its own, though no
  // specific filter names it.
  script.AnswerFile("/data/run 1/out");
  EXPECT_EQ(ChooseSaveFile(request), "/data/run 1/out.qrt");
  script.AnswerFile("/data/in.txt");
  EXPECT_EQ(ChooseOpenFile(request), "/data/in.txt");
  script.CancelFile();
  EXPECT_EQ(ChooseOpenFile(request), std::nullopt);
  auto shown = Headless().FileDialogs();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_TRUE(shown[0].save);
  EXPECT_FALSE(shown[1].save);
  EXPECT_EQ(shown[0].filters[0].patterns, "*.qrt");
  // Unscripted, a chooser is an error of the test.
  EXPECT_THROW(ChooseFolder("Open"), UnscriptedInteraction);
}

TEST_F(ControlsTest, AFileChooserThatMayChangeTheFolderMakesTheChosenFolderCurrent) {
  // The current directory belongs to the whole process, so it is noted here and put back for the
  // tests that follow.
  std::string start = CurrentDirectory();
  auto folder = std::filesystem::temp_directory_path() / "veltrix-chooser-test";
  std::filesystem::create_directories(folder);
  FileDialogRequest request;
  script.AnswerFile((folder / "abc.map").string());
  ChooseOpenFile(request);  // keeps the current directory by default
  EXPECT_EQ(CurrentDirectory(), start);
  request.keep_current_directory = false;
  script.AnswerFile((folder / "abc.map").string());
  ChooseOpenFile(request);
  EXPECT_EQ(CurrentDirectory(), folder.string());
  script.CancelFile();
  // Going back first lets the last check show that the cancel moved nothing, and the folder is no
  // longer current when it is removed.
  ASSERT_TRUE(ChangeCurrentDirectory(start));
  EXPECT_EQ(ChooseOpenFile(request), std::nullopt);  // a cancel moves nothing
  EXPECT_EQ(CurrentDirectory(), start);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace platform::ui
