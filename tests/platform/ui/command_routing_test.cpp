/*
 * Sends commands through a main window built like a real one and checks who receives them. The
 * fixture puts a tree beside two stacked views in nested splitters and ties all three views to one
 * document. Handlers append their owner's name to a shared list, so its contents show both who
 * handled a command and in which order. The same chain decides whether menu entries and toolbar
 * buttons are enabled, and some of that state is stored until it is refreshed. Other tests cover
 * popups, pane layout, closing and a dialog with its own menu and toolbar.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"
#include "platform/ui/document.h"
#include "platform/ui/frame.h"
#include "platform/ui/headless_script.h"
#include "sample_templates.h"

namespace platform::ui {
namespace {

using namespace sample;
using ::testing::ElementsAre;

// Shared by every handler in these tests and cleared in SetUp, so a test sees only its own calls.
std::vector<std::string> calls;

class TestApp : public Application {
 public:
  TestApp() {
    OnCommandId(kTest, [] { calls.push_back("app:test"); });
    // The view, the frame and the application all handle this command, so the entry in the list
    // tells which of them was asked first.
    OnCommandId(kViewGraph, [] { calls.push_back("app:graph"); });
  }
};

class TestDocument : public Document {
 public:
  TestDocument() {
    OnCommandId(kMethodImCommand, [] { calls.push_back("doc:im"); });
    // The rule reads the flag each time it runs, so a test can change it and then ask or refresh
    // again.
    OnUpdateCommand(kMethodImCommand, [this](CommandState& state) { state.Enable(loaded); });
    // The date pane has an update rule but no command handler; the rule only supplies the pane's
    // text.
    OnUpdateCommand(kPaneDate, [](CommandState& state) { state.SetText("Mon, Dec 14, 2026 "); });
  }
  // The frame asks this before it closes, and a document that is still working keeps it open.
  bool CanCloseFrame(Frame&) override { return !working; }
  bool loaded = false;
  bool working = false;
};

class TestView : public View {
 public:
  TestView() { OnCommandId(kViewGraph, [] { calls.push_back("view:graph"); }); }
  void OnInitialUpdate() override { ++initial_updates; }
  int initial_updates = 0;
};

class TestFrame : public Frame {
 public:
  TestFrame() {
    OnCommandId(kFileOpen, [] { calls.push_back("frame:open"); });
    OnCommandId(kViewGraph, [] { calls.push_back("frame:graph"); });
  }
};

// A hyperlink whose popup commands share ids with document commands.
class PopupLink : public LinkLabel {
 public:
  PopupLink() { OnCommandId(32774, [] { calls.push_back("link:favorites"); }); }
};

class CommandRoutingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    RegisterSampleTemplates();
    // The size is set before the panes are made because they are laid out within the 1000 x 700
    // client.
    frame.SetRect({0, 0, 1000, 700});
    frame.LoadMenu(kMainMenu);
    frame.LoadAccelerators(kMainMenu);
    frame.CreateToolbar(kMainMenu);
    frame.CreateStatusBar({0, kPaneDate});
    frame.Create();
    // Splitters take rows, then columns: the outer one has two columns, and the inner one in its
    // right column has two rows.
    auto& outer = static_cast<Splitter&>(frame.SetClient(std::make_unique<Splitter>(1, 2)));
    tree = &static_cast<TestView&>(outer.CreateView(0, 0, std::make_unique<TestView>(), {200, 700}));
    auto& inner = static_cast<Splitter&>(
        outer.CreateView(0, 1, std::make_unique<Splitter>(2, 1), {800, 700}));
    // 700 * 0.43 gives the upper pane a height of 301; the lower one fills the rest down to 700.
    form = &static_cast<TestView&>(
        inner.CreateView(0, 0, std::make_unique<TestView>(), {800, int(700 * 0.43)}));
    text = &static_cast<TestView&>(
        inner.CreateView(1, 0, std::make_unique<TestView>(), {800, int(700 * 0.57)}));
    // The order matters: the tree joins the document first, and a later test expects it to be the
    // first view.
    for (TestView* view : {tree, form, text}) view->SetDocument(&document);
    // Commands start at the active view, so the routing tests depend on this call.
    form->Activate();
  }

  // Members are destroyed in reverse order, so the frame and its views go before the document, the
  // application and the script. Keep the frame below them.
  test::Script script;
  TestApp app;
  TestDocument document;
  TestFrame frame;
  // The splitters own the views and these pointers only refer to them. A pointer dangles once its
  // view is replaced.
  TestView* tree = nullptr;
  TestView* form = nullptr;
  TestView* text = nullptr;
};

TEST_F(CommandRoutingTest, CommandsGoViewThenDocumentThenFrameThenApplication) {
  EXPECT_TRUE(frame.RouteCommand(kViewGraph));  // the active view has it
  EXPECT_TRUE(frame.RouteCommand(kMethodImCommand));
  EXPECT_TRUE(frame.RouteCommand(kFileOpen));
  EXPECT_TRUE(frame.RouteCommand(kTest));
  EXPECT_FALSE(frame.RouteCommand(kFileSave));
  // Without an active view the chain no longer reaches the document through one, so the frame is
  // given the document itself in the next step.
  frame.SetActiveView(nullptr);
  frame.SetDocument(&document);
  EXPECT_TRUE(frame.RouteCommand(kViewGraph));  // now the frame's
  EXPECT_TRUE(frame.RouteCommand(kMethodImCommand));  // the frame's own document
  EXPECT_THAT(calls, ElementsAre("view:graph", "doc:im", "frame:open", "app:test", "frame:graph",
                                 "doc:im"));
}

TEST_F(CommandRoutingTest, UpdateUiFollowsTheChainForMenusToolbarsAndPanes) {
  EXPECT_FALSE(frame.IsCommandEnabled(kMethodImCommand));  // no data loaded
  // With no update rule, having a handler is enough to enable a command.
  EXPECT_TRUE(frame.IsCommandEnabled(kFileOpen));          // a handler, no update rule
  EXPECT_FALSE(frame.IsCommandEnabled(kFileSave));         // nobody handles it
  document.loaded = true;
  EXPECT_TRUE(frame.IsCommandEnabled(kMethodImCommand));

  document.loaded = false;
  // The menu bar stores its enabled states, so a change of the flag shows there only after this
  // refresh.
  frame.UpdateMenu();
  EXPECT_FALSE(frame.MenuBar().IsEnabled(kMethodImCommand));
  EXPECT_FALSE(frame.MenuBar().IsEnabled(kFileSave));
  EXPECT_TRUE(frame.MenuBar().IsEnabled(kTest));
  EXPECT_FALSE(frame.ChooseMenuCommand(kMethodImCommand));  // grayed: nothing runs
  EXPECT_TRUE(calls.empty());

  // Idle time refreshes the toolbar and the status panes.
  script.PumpUntilIdle();
  Toolbar& toolbar = *frame.GetToolbar();
  EXPECT_FALSE(toolbar.IsButtonEnabled(kMethodImCommand));
  EXPECT_TRUE(toolbar.IsButtonEnabled(kFileOpen));
  // Clicking a disabled button returns false and runs nothing, which is why the list at the end
  // holds a single call.
  EXPECT_FALSE(toolbar.ClickButton(kMethodImCommand));
  EXPECT_EQ(frame.GetStatusBar()->PaneText(1), "Mon, Dec 14, 2026 ");
  document.loaded = true;
  // The button keeps its stored state until idle time. Without this second pump the click below
  // would still be refused.
  script.PumpUntilIdle();
  EXPECT_TRUE(toolbar.ClickButton(kMethodImCommand));
  EXPECT_THAT(calls, ElementsAre("doc:im"));
}

TEST_F(CommandRoutingTest, MenusAreEditedAtRunTime) {
  Menu& menu = frame.MenuBar();
  EXPECT_TRUE(menu.Remove(kTest));
  EXPECT_TRUE(menu.Remove(kFileSave));
  EXPECT_FALSE(menu.Remove(kFileSave));
  EXPECT_EQ(menu.Find(kTest), nullptr);
  // Remove searches the submenus too. It took entries out of them, so the three top-level menus
  // are still there.
  EXPECT_EQ(menu.Count(), 3);
  EXPECT_EQ(menu.SubMenu(0)->Count(), 3);  // Open, separator, Exit
  Menu& method = *menu.SubMenu(1);
  method.AppendSeparator();
  method.Append(32796, "&MIM");
  EXPECT_TRUE(menu.Check(32796));
  EXPECT_TRUE(menu.SetText(kViewGraph, "Show &All Traits"));
  EXPECT_TRUE(menu.IsChecked(32796));
  EXPECT_EQ(menu.Find(kViewGraph)->text, "Show &All Traits");
  // Commands are listed in menu order through all the submenus, with separators left out. The
  // appended 32796 therefore stands before the last menu's command.
  EXPECT_THAT(menu.Commands(), ElementsAre(kFileOpen, 57665, kMethodImCommand,
                                           kMethodCimCommand, 32796, kViewGraph));
}

TEST_F(CommandRoutingTest, PopupCommandsGoToTheOwnerFirst) {
  Menu menu(AppResources().Menu(kPopupMenu));
  Menu& popup = *menu.SubMenu(0);  // popups are a menu's first submenu
  PopupLink link;
  form->AttachChild(link);
  // 32774 is the document's IM command and the link's Add to Favorites.
  popup.Append(32774, "Add to &Favorites");
  // TrackPopup takes its choice from the script, so the answer must be queued before the call.
  script.AnswerPopupMenu(32774);
  EXPECT_EQ(popup.TrackPopup(link, {5, 5}), 32774);
  // The document's rule would gray the entry otherwise, and choosing a grayed entry throws, as the
  // end of this test shows.
  document.loaded = true;
  Menu tree_popup;
  tree_popup.Append(kMethodImCommand, "&Interval Mapping");
  script.AnswerPopupMenu(kMethodImCommand);
  // The owner is now the frame, so the same id travels the usual chain and reaches the document.
  tree_popup.TrackPopup(frame, {10, 10});
  // An answer of 0 stands for closing the popup without a choice: it returns 0 and no handler
  // runs.
  script.AnswerPopupMenu(0);
  EXPECT_EQ(tree_popup.TrackPopup(frame, {10, 10}), 0);
  EXPECT_THAT(calls, ElementsAre("link:favorites", "doc:im"));
  // Popups are placed in their owner's client coordinates.
  auto popups = script.Backend().Popups();
  ASSERT_EQ(popups.size(), 3u);
  EXPECT_EQ(popups[0].owner, &link);
  EXPECT_EQ(popups[0].at, (Point{5, 5}));
  // Choosing a grayed entry is a mistake of the test.
  document.loaded = false;
  script.AnswerPopupMenu(kMethodImCommand);
  EXPECT_THROW(tree_popup.TrackPopup(frame, {10, 10}), std::logic_error);
}

TEST_F(CommandRoutingTest, AcceleratorsAreTranslatedByTheFrame) {
  script.KeyDown(*form, 'o', /*control=*/true);
  script.KeyDown(*form, 'o');  // no accelerator without Ctrl
  EXPECT_THAT(calls, ElementsAre("frame:open"));
}

TEST_F(CommandRoutingTest, SplitterPanesHaveTheirSizesAndArePlacedAgain) {
  auto& outer = static_cast<Splitter&>(*frame.Client());
  auto& inner = static_cast<Splitter&>(*outer.Pane(0, 1));
  EXPECT_EQ(tree->GetRect(), (Rect{0, 0, 200, 700}));
  EXPECT_EQ(form->GetRect(), (Rect{0, 0, 800, 301}));
  EXPECT_EQ(text->GetRect(), (Rect{0, 301, 800, 700}));
  // A pane's window id comes from its row and column in its own splitter.
  EXPECT_EQ(form->Id(), Splitter::PaneId(0, 0));

  // A working form replaces the data summary; the new one gets its initial
  // update and the recorded size, the old one is gone.
  auto& working = static_cast<TestView&>(
      inner.ReplaceView(0, 0, std::make_unique<TestView>(), {800, 301}));
  // The view that form pointed to has been destroyed, so form must not be used from here on.
  EXPECT_EQ(working.initial_updates, 1);
  EXPECT_EQ(inner.Pane(0, 0), &working);
  EXPECT_EQ(working.GetRect(), (Rect{0, 0, 800, 301}));
  EXPECT_TRUE(working.IsCreated());
  // The document kept its first view (the tree) first.
  working.SetDocument(&document);
  EXPECT_EQ(document.FirstView(), tree);
  // The tree, the text view and the new form make three, so the replaced view has left the
  // document's list.
  EXPECT_EQ(document.Views().size(), 3u);
}

TEST_F(CommandRoutingTest, DraggedSplitterBordersResizeThePanesWithinTheClient) {
  auto& outer = static_cast<Splitter&>(*frame.Client());
  auto& inner = static_cast<Splitter&>(*outer.Pane(0, 1));
  outer.MoveColumnBorder(0, 260);
  EXPECT_EQ(tree->GetRect(), (Rect{0, 0, 260, 700}));
  // The right column starts at the moved border and keeps the client's right edge, leaving 1000 -
  // 260 = 740 for the panes inside it.
  EXPECT_EQ(inner.GetRect(), (Rect{260, 0, 1000, 700}));
  EXPECT_EQ(form->GetRect(), (Rect{0, 0, 740, 301}));  // the inner splitter laid out again
  inner.MoveRowBorder(0, 5000);                         // past the client: kept inside
  EXPECT_EQ(form->GetRect(), (Rect{0, 0, 740, 700}));
  EXPECT_EQ(text->GetRect(), (Rect{0, 700, 740, 700}));
  // A negative position is held at 0, just as 5000 was held at the client height of 700.
  inner.MoveRowBorder(0, -3);
  EXPECT_EQ(form->GetRect(), (Rect{0, 0, 740, 0}));
  outer.MoveColumnBorder(1, 10);  // the last column has no border to drag
  EXPECT_EQ(tree->GetRect().Width(), 260);
  // A frame resize lays the panes out again with the dragged sizes.
  frame.UserResize(900, 600);
  // The first column keeps its dragged 260 and the last one takes the change: 900 - 260 = 640.
  EXPECT_EQ(inner.GetRect(), (Rect{260, 0, 900, 600}));
}

TEST_F(CommandRoutingTest, TheMainWindowCanBeShownMaximised) {
  // Hiding the frame first shows that ShowMaximised also makes it visible.
  frame.Show(false);
  frame.ShowMaximised();
  EXPECT_TRUE(frame.IsMaximised());
  EXPECT_TRUE(frame.IsVisible());
}

TEST_F(CommandRoutingTest, AWorkingFormIsBuiltFromItsTemplateInThePane) {
  class WorkingForm : public FormView {
   public:
    WorkingForm() : FormView(kFormTemplate) {
      // The form handles its own button: the click writes the status and disables the button so
      // that it cannot start twice.
      OnNotification(1011, Notify::kClicked, [this] {
        SetItemText(1199, "running");
        EnableItem(1011, false);
        SetItemText(1010, "Cancel");
      });
    }
    void DoDataExchange(DataExchange&) override { ++exchanges; }
    int exchanges = 0;
  };
  auto& inner = static_cast<Splitter&>(*static_cast<Splitter&>(*frame.Client()).Pane(0, 1));
  auto& working = static_cast<WorkingForm&>(
      inner.ReplaceView(0, 0, std::make_unique<WorkingForm>(), {800, 301}));
  EXPECT_EQ(working.exchanges, 1);  // the initial update wrote the fields
  EXPECT_EQ(working.ItemText(1011), "START");
  EXPECT_TRUE(working.Press(1011));
  EXPECT_EQ(working.ItemText(1199), "running");
  EXPECT_EQ(working.ItemText(1010), "Cancel");
  // The first press disabled the button, so this one is refused.
  EXPECT_FALSE(working.Press(1011));
}

TEST_F(CommandRoutingTest, TheDocumentMayRefuseToCloseTheFrame) {
  document.working = true;
  // OnClose asks the frame's own document, so it has to be set here; SetUp gives it to the views
  // only.
  frame.SetDocument(&document);
  frame.OnClose();
  EXPECT_TRUE(frame.IsCreated());
  document.working = false;
  frame.OnClose();
  EXPECT_FALSE(frame.IsCreated());
}

TEST_F(CommandRoutingTest, ADialogsOwnMenuAndToolbarRouteToTheDialog) {
  class GraphWindow : public Dialog {
   public:
    GraphWindow() : Dialog(kGraphDialog) {
      // The command flips the flag and the update rule shows it as a check mark, which a toolbar
      // button displays as pressed.
      OnCommandId(32922, [this] { lod = !lod; });
      OnUpdateCommand(32922, [this](CommandState& state) { state.SetCheck(lod ? 1 : 0); });
      OnCommandId(32776, [] { calls.push_back("graph:open"); });
    }
    bool OnInitDialog() override {
      CreateToolbar(kGraphDialog);
      return Dialog::OnInitDialog();
    }
    bool lod = true;
  } graph;
  // A modeless dialog returns at once, so the test can go on working with it.
  graph.CreateModeless();
  ASSERT_NE(graph.MenuBar(), nullptr);
  // 32776 is the document's MIM command elsewhere; here it is the dialog's.
  EXPECT_TRUE(graph.ChooseMenuCommand(32776));
  EXPECT_FALSE(graph.ChooseMenuCommand(32916));  // nobody handles it: kept as it was, unhandled
  script.PumpUntilIdle();
  EXPECT_TRUE(graph.GetToolbar()->IsButtonPressed(32922));
  EXPECT_TRUE(graph.GetToolbar()->ClickButton(32922));
  // The click changed only the flag, from true to false; the button is released when idle time
  // runs the update rule.
  script.PumpUntilIdle();
  EXPECT_FALSE(graph.GetToolbar()->IsButtonPressed(32922));
  EXPECT_THAT(calls, ElementsAre("graph:open"));
}

}  // namespace
}  // namespace platform::ui
