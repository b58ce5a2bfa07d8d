/*
 * Checks when views are deleted and what becomes of the plain pointers that lead to them. The
 * fixture puts a two-pane splitter in a frame, and its views count their own destruction in a
 * shared counter. The tests then replace the upper view from outside, from its own click handler
 * and from a queued message, and compare the counter during or after the call. A last test
 * destroys a document, an owner window and a spin's buddy and expects the links to them to read
 * null.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/document.h"
#include "platform/ui/frame.h"
#include "platform/ui/headless_script.h"
#include "sample_templates.h"

namespace platform::ui {
namespace {

using namespace sample;

// Shared by all views of the file, so SetUp zeroes it, and tests that swap in a view of their own
// zero it again before the deletion they measure.
int deleted_views = 0;

// Its kViewGraph handler makes RouteCommand succeed while the view is the active one.
class CountedView : public View {
 public:
  CountedView() { OnCommandId(kViewGraph, [this] { ++graphs; }); }
  ~CountedView() override { ++deleted_views; }
  int graphs = 0;
};

// A frame with the two panes of the right-hand side: a form above, a text below.
class ViewLifetimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    deleted_views = 0;
    RegisterSampleTemplates();
    frame.SetRect({0, 0, 800, 600});
    frame.Create();
    // The frame owns the splitter and the splitter owns its views; panes and form are borrowed.
    // Once a test replaces pane (0, 0), form dangles and must not be used.
    panes = &static_cast<Splitter&>(frame.SetClient(std::make_unique<Splitter>(2, 1)));
    form = &static_cast<CountedView&>(
        panes->CreateView(0, 0, std::make_unique<CountedView>(), {800, 250}));
    panes->CreateView(1, 0, std::make_unique<CountedView>(), {800, 350});
    form->Activate();
  }

  // Declared first, so it is in place before the frame exists and outlives it.
  test::Script script;
  Frame frame;
  Splitter* panes = nullptr;
  CountedView* form = nullptr;
};

TEST_F(ViewLifetimeTest, ReplacingTheActiveViewLeavesTheFrameWithoutADanglingView) {
  ASSERT_TRUE(frame.RouteCommand(kViewGraph));
  panes->ReplaceView(0, 0, std::make_unique<CountedView>(), {800, 250});
  // Deleted at once, without pumping, because no handler of the old view is running. The lower
  // view handles kViewGraph too, but it is not active, so the command below finds no taker.
  EXPECT_EQ(deleted_views, 1);
  EXPECT_EQ(frame.ActiveView(), nullptr);
  EXPECT_FALSE(frame.RouteCommand(kViewGraph));  // nobody left to take it
}

TEST_F(ViewLifetimeTest, AFormThatReplacesItselfFromItsOwnHandlerIsDeletedAfterTheHandler) {
  // Kept outside the form, which is gone by the time the results are checked. The -1 would show
  // that the handler never ran.
  struct Seen {
    int deleted_in_handler = -1;
    std::string label;
  } seen;
  class WorkingForm : public FormView {
   public:
    WorkingForm(Splitter& panes, Seen& seen) : FormView(kFormTemplate) {
      OnNotification(1010, Notify::kClicked, [this, &panes, &seen] {
        // Close: back to the home form, which deletes this one...
        panes.ReplaceView(0, 0, std::make_unique<CountedView>(), {800, 250});
        // ...but only once this handler has returned.
        seen.deleted_in_handler = deleted_views;
        // Uses the form after its replacement; with an immediate delete this would touch freed
        // memory.
        SetItemText(1199, "closed");
        seen.label = ItemText(1199);
      });
    }
    ~WorkingForm() override { ++deleted_views; }
  };
  auto& working = static_cast<WorkingForm&>(
      panes->ReplaceView(0, 0, std::make_unique<WorkingForm>(*panes, seen), {800, 250}));
  working.Activate();
  // Putting the working form in place deleted the fixture's form; start again from zero.
  deleted_views = 0;
  // The reference working dangles as soon as Click returns.
  ASSERT_TRUE(working.Button(1010).Click());
  EXPECT_EQ(seen.deleted_in_handler, 0);
  EXPECT_EQ(seen.label, "closed");
  EXPECT_EQ(deleted_views, 1);
  EXPECT_EQ(frame.ActiveView(), nullptr);
  EXPECT_NE(dynamic_cast<CountedView*>(panes->Pane(0, 0)), nullptr);
  EXPECT_FALSE(frame.RouteCommand(kViewGraph));
}

TEST_F(ViewLifetimeTest, AHandlerRunFromTheQueueMayReplaceItsView) {
  class ClosingView : public CountedView {
   public:
    explicit ClosingView(Splitter& panes) {
      OnMessage(kUserMessage + 8, [this, &panes](std::intptr_t, std::intptr_t) {
        panes.ReplaceView(0, 0, std::make_unique<CountedView>(), {800, 250});
        Invalidate();  // still a live object
      });
    }
  };
  auto& closing = static_cast<ClosingView&>(
      panes->ReplaceView(0, 0, std::make_unique<ClosingView>(*panes), {800, 250}));
  deleted_views = 0;
  // Only queues the message; the handler runs inside PumpUntilIdle below.
  closing.PostMessage(kUserMessage + 8);
  script.PumpUntilIdle();
  EXPECT_EQ(deleted_views, 1);
}

TEST(NonOwningLinksTest, LinksForgetWindowsAndDocumentsThatAreGone) {
  test::Script script;
  RegisterSampleTemplates();
  Frame frame;
  auto document = std::make_unique<Document>();
  frame.SetDocument(document.get());
  EXPECT_EQ(frame.ActiveDocument(), document.get());
  document.reset();
  EXPECT_EQ(frame.ActiveDocument(), nullptr);

  auto owner = std::make_unique<Window>();
  Dialog dialog(kSampleDialog, owner.get());
  EXPECT_EQ(dialog.Owner(), owner.get());
  owner.reset();
  EXPECT_EQ(dialog.Owner(), nullptr);

  Window parent;
  SpinButton& spin = static_cast<SpinButton&>(parent.AddChild(std::make_unique<SpinButton>(7)));
  auto buddy = std::make_unique<EditControl>(6);
  // Removes no style and adds kSetBuddyInt, which lets SetPos write the position into the buddy's
  // text.
  spin.ModifyStyle(0, style::kSetBuddyInt);
  spin.SetBuddy(buddy.get());
  spin.SetPos(4);
  EXPECT_EQ(buddy->Text(), "4");
  buddy.reset();
  EXPECT_EQ(spin.Buddy(), nullptr);
  // Stepping must still work with the buddy gone: 4 + 1 = 5.
  EXPECT_TRUE(spin.Step(1));
  EXPECT_EQ(spin.GetPos(), 5);
}

}  // namespace
}  // namespace platform::ui
