/*
 * Drives the tree pane with simulated clicks, menu commands and clock steps, and then checks that
 * several views of the same state agree. The tree control holds the visible items, tree().Files()
 * holds text and data set under a TreeSlot of group and index, and doc() holds the current file,
 * data set and selection. The tests open files through the fixture, act on an item, and compare
 * these with the text pane and with what the scripted backend recorded. Answers to dialogs and
 * popup menus have to be scripted before the action that opens them.
 */
#include "app/shell/file_tree_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../workbench_fixture.h"
#include "app/shell/window_requests.h"
#include "platform/current_directory.h"
#include "resources/resource_ids.h"

namespace {

namespace ui = platform::ui;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace cmd = resources::cmd;

class FileTreeTest : public WorkbenchTest {
 protected:
  ui::TreeControl& control() { return tree().Tree(); }
  // The group constants serve as positions among the top-level items, so the roots must stand in
  // the order of the constants. Items are looked up afresh on each call, which keeps Root and Item
  // usable after files have been closed or added.
  ui::TreeItem Root(int group) { return control().Children(ui::kTreeRoot).at(group); }
  ui::TreeItem Item(int group, int index) { return control().Children(Root(group)).at(index); }
  std::vector<std::string> Listed(int group) {
    std::vector<std::string> names;
    for (ui::TreeItem item : control().Children(Root(group))) names.push_back(control().ItemText(item));
    return names;
  }
  // Opens two source files, a result and a text file.
  void OpenFourFiles() {
    // A failing ASSERT leaves this function but not the calling test, which then goes on with
    // fewer files.
    ASSERT_TRUE(Open(WriteFile("a/one.mcd", BackcrossText()), kSourceFileKind));
    std::string second = BackcrossText();
    // Both strings are nine characters long, so nothing after them shifts. The declared count
    // drops to 1 to match the trait removed next.
    second.replace(second.find("-traits 2"), 9, "-traits 1");
    // Cuts from "height " up to, but not including, "-stop traits", so the closing keyword stays
    // in place. The two source files thus differ in content, and a test can tell which one is
    // shown.
    second.erase(second.find("height "), second.find("-stop traits") - second.find("height "));
    ASSERT_TRUE(Open(WriteFile("b/two.mcd", second), kSourceFileKind));
    ASSERT_TRUE(Open(WriteFile("r/res.qrt", ReadWholeFile(std::string(VELTRIX_TEST_DATA) +
                                                          "/results/bc_im_two_traits.qrt")),
                     kResultFileKind));
    // Opened last on purpose: the newest file becomes the selection, and the close test relies on
    // this one being selected.
    ASSERT_TRUE(Open(WriteFile("t/notes.txt", "notes\n"), kOtherFileKind));
  }
  // The commands the popup menu offers after a right click on the item.
  std::vector<int> PopupCommands(ui::TreeItem item) {
    // The clock is not advanced here, so the menu is built and can be read without being opened.
    control().RightClick(item);
    return tree().PopupMenu().SubMenu(0)->Commands();
  }
};

TEST_F(FileTreeTest, FilesAreListedUnderTheGroupOfTheirType) {
  std::vector<std::string> roots;
  for (ui::TreeItem root : control().Children(ui::kTreeRoot)) {
    roots.push_back(control().ItemText(root));
    // The size already counts this root, so group g has the images 2g and 2g + 1: 0 and 1 for the
    // first root, 6 and 7 for the fourth.
    EXPECT_EQ(control().ItemImages(root), std::make_pair(2 * (static_cast<int>(roots.size()) - 1),
                                                         2 * static_cast<int>(roots.size()) - 1));
  }
  EXPECT_THAT(roots, ElementsAre("Messages", "Source Files", "Result Files", "Text Files"));
  EXPECT_EQ(control().BackgroundColour() != nullptr, true);
  EXPECT_EQ(*control().BackgroundColour(), ui::Rgb(160, 160, 240));
  EXPECT_EQ(*control().TextColour(), ui::kWhite);

  OpenFourFiles();
  EXPECT_THAT(Listed(kSourceGroup), ElementsAre("one.mcd", "two.mcd"));
  EXPECT_THAT(Listed(kResultGroup), ElementsAre("res.qrt"));
  EXPECT_THAT(Listed(kTextGroup), ElementsAre("notes.txt"));
  // A file shows the same pair of images as its group's root; the result group is third, which
  // gives 2 * 2 = 4 and 5.
  EXPECT_EQ(control().ItemImages(Item(kResultGroup, 0)), std::make_pair(4, 5));
  EXPECT_EQ(control().SelectedItem(), Item(kTextGroup, 0));
}

// A path identifies a file in the tree. Opening it again must refill the existing slot instead of
// adding a second item, and the document must move on to the newly read data set.
TEST_F(FileTreeTest, AListedPathKeepsItsItemAndTakesTheNewTextAndDataSet) {
  const std::string path = WriteFile("one.mcd", BackcrossText());
  ASSERT_TRUE(Open(path, kSourceFileKind));
  // Kept from before the second opening, so that the comparison below can show that the data set
  // was replaced and not just reused.
  const auto first = tree().Files().Data({kSourceGroup, 0});
  std::string edited = BackcrossText() + "\n/* edited */\n";
  folder().Write("one.mcd", edited);
  ASSERT_TRUE(Open(path, kSourceFileKind));
  EXPECT_THAT(Listed(kSourceGroup), ElementsAre("one.mcd"));
  EXPECT_EQ(tree().Files().Text({kSourceGroup, 0}), edited);
  EXPECT_NE(tree().Files().Data({kSourceGroup, 0}), first);
  EXPECT_EQ(tree().Files().Data({kSourceGroup, 0}), doc().m_pSrcData);
  // Opened as text, the same path is found among the source files.
  ASSERT_TRUE(Open(path, kOtherFileKind));
  EXPECT_THAT(Listed(kTextGroup), IsEmpty());
  EXPECT_EQ(tree().Selection(), (TreeSlot{kSourceGroup, 0}));
  // Asking for the file as text does not cost the slot its data set, which is still the document's
  // current one.
  EXPECT_EQ(tree().Files().Data({kSourceGroup, 0}), doc().m_pSrcData);
}

TEST_F(FileTreeTest, ClickingASourceFileMakesItsDataSetCurrentUnlessAWorkingWindowIsActive) {
  OpenFourFiles();
  // Choosing a file changes the document's m_workdir, but the directory of the process has to stay
  // as it was; this value is compared after the click.
  const std::string cwd = platform::CurrentDirectory();
  control().Choose(Item(kSourceGroup, 0));
  EXPECT_EQ(doc().m_pSrcData, tree().Files().Data({kSourceGroup, 0}));
  EXPECT_EQ(doc().m_srcpath, folder().File("a/one.mcd"));
  EXPECT_EQ(doc().m_workdir, folder().File("a"));
  EXPECT_EQ(platform::CurrentDirectory(), cwd);
  EXPECT_EQ(doc().Title(), folder().File("a") + "/one.mcd ---------- Source Data");
  EXPECT_EQ(doc().m_filetype, kSourceFileKind);
  // m_treesel is the index within the group, not a position in the whole tree; a group's root
  // gives -1, as checked further down.
  EXPECT_EQ(doc().m_treesel, 0);
  EXPECT_EQ(text().Text().Content(), BackcrossText());

  // A nonzero m_working marks a working window as active, which pins the data set that is in use.
  doc().m_working = 1;
  control().Choose(Item(kSourceGroup, 1));
  // The selection and the text pane follow the click to two.mcd, while the data set and its path
  // stay with one.mcd. Code that reads m_treesel must therefore not assume that it names the
  // current data set.
  EXPECT_EQ(doc().m_pSrcData, tree().Files().Data({kSourceGroup, 0}));
  EXPECT_EQ(doc().m_srcpath, folder().File("a/one.mcd"));
  EXPECT_EQ(doc().m_treesel, 1);
  EXPECT_EQ(text().Text().Content(), tree().Files().Text({kSourceGroup, 1}));

  // A group's root shows its message.
  control().Choose(Root(kResultGroup));
  EXPECT_EQ(doc().m_filetype, 0);
  EXPECT_EQ(doc().m_msgindex, kResultGroup);
  EXPECT_EQ(doc().m_treesel, -1);
  EXPECT_EQ(text().Text().Content(), TreeGroupMessage(kResultGroup));
}

TEST_F(FileTreeTest, DoubleClicksOpenTheFileOrTheOpenDialog) {
  std::vector<std::string> graphs;
  // This handler takes the place of the graph window and records the requested path, so the test
  // can see the request without any graph being drawn.
  ShellWindows().RegisterWindow<ResultGraphRequest>(
      [&graphs](ResultGraphRequest& request) { graphs.push_back(request.path); });
  OpenFourFiles();
  control().DoubleClick(Item(kTextGroup, 0));
  ASSERT_EQ(script.Backend().Launched().size(), 1u);
  // The file is the last argument of the launched command line.
  EXPECT_EQ(script.Backend().Launched()[0].back(), folder().File("t/notes.txt"));
  control().DoubleClick(Item(kResultGroup, 0));
  EXPECT_THAT(graphs, ElementsAre(folder().File("r/res.qrt")));

  // The cancel is queued first because the double click opens the dialog at once and needs an
  // answer.
  script.CancelFile();
  control().DoubleClick(Root(kSourceGroup));
  ASSERT_EQ(script.Backend().FileDialogs().size(), 1u);
  // The first filter follows the group whose root was clicked.
  EXPECT_EQ(script.Backend().FileDialogs()[0].filters.front().description, "Source Files (*.mcd)");
  // On empty space no item answers the click.
  script.CancelFile();
  // Raw input is used because there is no item to pass to DoubleClick; y = 600 lies below the
  // eight rows of four roots and four files. The message is then handled by the pump.
  script.Input(control(), {ui::InputKind::kLButtonDoubleClick, {5, 600}});
  script.PumpUntilIdle();
  EXPECT_EQ(script.Backend().FileDialogs().size(), 2u);
  EXPECT_EQ(doc().m_filetype, -1);
  // The root of the messages does nothing.
  control().DoubleClick(Root(kMessagesGroup));
  EXPECT_EQ(script.Backend().FileDialogs().size(), 2u);
}

TEST_F(FileTreeTest, CloseRemovesTheSelectedFileAndShowsTheFirstSourceFile) {
  OpenFourFiles();
  // The text file, opened last, is the selected one, so the command applies to it.
  EXPECT_TRUE(frame().IsCommandEnabled(cmd::kFileClose));
  ASSERT_TRUE(frame().ChooseMenuCommand(cmd::kFileClose));
  script.PumpUntilIdle();
  EXPECT_THAT(Listed(kTextGroup), IsEmpty());
  EXPECT_EQ(tree().Selection(), (TreeSlot{kSourceGroup, 0}));
  EXPECT_EQ(doc().m_filetype, kSourceFileKind);
  EXPECT_EQ(doc().m_srcpath, folder().File("a/one.mcd"));
  EXPECT_EQ(doc().m_pSrcData, tree().Files().Data({kSourceGroup, 0}));
  EXPECT_EQ(text().Text().Content(), BackcrossText());
  // The first source file cannot be closed.
  EXPECT_FALSE(frame().IsCommandEnabled(cmd::kFileClose));
  // Posting the command goes round the disabled menu entry, which shows that the tree itself also
  // refuses to close this file.
  doc().PostTreeCommand(kTreeCloseSelected);
  script.PumpUntilIdle();
  EXPECT_THAT(Listed(kSourceGroup), ElementsAre("one.mcd", "two.mcd"));
  // A closed file comes back in its old slot.
  ASSERT_TRUE(Open(folder().File("t/notes.txt"), kOtherFileKind));
  EXPECT_THAT(Listed(kTextGroup), ElementsAre("notes.txt"));
  EXPECT_EQ(tree().Selection(), (TreeSlot{kTextGroup, 0}));
}

TEST_F(FileTreeTest, ThePopupMenuOffersWhatSuitsTheClickedItem) {
  OpenFourFiles();
  EXPECT_THAT(PopupCommands(Root(kSourceGroup)), ElementsAre(cmd::kTreeOpenFile));
  // The list has no close command, in keeping with the rule that the first source file stays open.
  // The second source file, checked next, does offer it.
  EXPECT_THAT(
      PopupCommands(Item(kSourceGroup, 0)),
      ElementsAre(cmd::kTreeOpenWithNotepad, cmd::kTreeOpenFile, cmd::kTreeRefreshView,
                  cmd::kMethodSingleMarker, cmd::kMethodIm, cmd::kMethodCim, cmd::kMethodMim,
                  cmd::kMethodMultiTraits, cmd::kMethodCategoryTrait, cmd::kMethodBayesian));
  EXPECT_THAT(PopupCommands(Item(kSourceGroup, 1)),
              ::testing::Contains(cmd::kTreeCloseFile));
  EXPECT_THAT(PopupCommands(Item(kResultGroup, 0)),
              ElementsAre(cmd::kTreeOpenWithNotepad, cmd::kTreeOpenFile, cmd::kTreeCloseFile,
                          cmd::kTreeRefreshView, cmd::kTreeOpenWithGraph));
  // The right click alone has already moved the document to the result file, before any menu has
  // opened.
  EXPECT_EQ(doc().m_filetype, kResultGroup);

  // The menu opens when the timer fires and its command acts on the item.
  control().RightClick(Item(kTextGroup, 0));
  // Must come before the clock step, since the menu opens, and is answered, while the clock
  // advances.
  script.AnswerPopupMenu(cmd::kTreeOpenWithNotepad);
  script.AdvanceClock(std::chrono::milliseconds(CVeltrixpadTreeView::kPopupDelayMs));
  ASSERT_EQ(script.Backend().Launched().size(), 1u);
  EXPECT_EQ(script.Backend().Launched()[0].back(), folder().File("t/notes.txt"));
  // The messages' root has no menu (an unscripted one would fail the test).
  control().RightClick(Root(kMessagesGroup));
  script.AdvanceClock(std::chrono::milliseconds(CVeltrixpadTreeView::kPopupDelayMs));
}

TEST_F(FileTreeTest, RefreshViewReadsTheFileAgain) {
  OpenFourFiles();
  // Changes the file on disk without telling the tree, so the new text can come only from reading
  // it again.
  folder().Write("t/notes.txt", "newer notes\n");
  control().RightClick(Item(kTextGroup, 0));
  script.AnswerPopupMenu(cmd::kTreeRefreshView);
  script.AdvanceClock(std::chrono::milliseconds(CVeltrixpadTreeView::kPopupDelayMs));
  EXPECT_EQ(tree().Files().Text({kTextGroup, 0}), "newer notes\n");
  EXPECT_EQ(text().Text().Content(), "newer notes\n");
  // A file that is gone: nothing happens.
  std::filesystem::remove(folder().File("t/notes.txt"));
  control().RightClick(Item(kTextGroup, 0));
  script.AnswerPopupMenu(cmd::kTreeRefreshView);
  script.AdvanceClock(std::chrono::milliseconds(CVeltrixpadTreeView::kPopupDelayMs));
  // The stored text survives a failed refresh, and the user gets no message box.
  EXPECT_EQ(tree().Files().Text({kTextGroup, 0}), "newer notes\n");
  EXPECT_THAT(script.MessageBoxTexts(), IsEmpty());
}

}  // namespace
