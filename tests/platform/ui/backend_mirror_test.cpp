#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/headless_script.h"
#include "platform/ui/menu.h"
#include "platform/ui/view.h"
#include "sample_templates.h"

namespace platform::ui {
namespace {

using namespace sample;
using ::testing::ElementsAre;

// What a screen backend hears of the model: it realises a window and its
// children when the window is announced, then follows the changes.
class MirrorBackend : public HeadlessBackend {
 public:
  void WindowCreated(Window& window) override {
    events.push_back("created " + std::to_string(window.Id()) + " with " +
                     std::to_string(window.Children().size()) + " children");
  }
  void WindowChanged(Window& window, const Change& change) override {
    if (change.kind == ChangeKind::kText)
      events.push_back("text " + std::to_string(window.Id()) + " " + window.Text());
    if (change.kind == ChangeKind::kState)
      events.push_back("state " + std::to_string(window.Id()));
    if (change.kind == ChangeKind::kItems)
      events.push_back("items " + std::to_string(window.Id()));
  }
  void WindowDestroyed(Window& window) override {
    events.push_back("destroyed " + std::to_string(window.Id()));
  }
  std::vector<std::string> events;
};

class BackendMirrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSampleTemplates();
    InstallBackend(&mirror);
  }
  void TearDown() override { InstallBackend(nullptr); }
  test::Script script;
  MirrorBackend mirror;
};

TEST_F(BackendMirrorTest, WindowsAreAnnouncedWholeAndTheirChangesFollow) {
  class Form : public FormView {
   public:
    Form() : FormView(kFormTemplate) {}
  };
  Window pane;
  pane.Create();
  mirror.events.clear();
  auto& form = static_cast<Form&>(pane.AddChild(std::make_unique<Form>()));
  // One announcement, after the template's controls exist.
  EXPECT_THAT(mirror.events, ElementsAre("created 650 with 3 children"));

  mirror.events.clear();
  form.SetItemText(1199, "Traits --> 3 / 10");
  form.EnableItem(1011, false);
  form.SetItemText(1199, "Traits --> 3 / 10");  // unchanged: nothing to tell
  pane.RemoveChild(form);
  EXPECT_THAT(mirror.events,
              ElementsAre("text 1199 Traits --> 3 / 10", "state 1011", "destroyed 650"));
}

// A menu bar's window hears of every edit of its menus, also of an entry
// put into a submenu (the recent files of a File menu) or into a popup added
// later, so that the screen shows the entries at once.
TEST_F(BackendMirrorTest, EditsOfSubmenusReachTheMenuBarsWindow) {
  Window window;
  window.Create();
  Menu bar(MenuTemplate{1, {{"&File", 0, {{"&Open", 10}, {"Recent File", 11}}}}});
  bar.SetOwnerWindow(&window);
  Menu& view = bar.AppendPopup("&View");
  mirror.events.clear();
  bar.SubMenu(0)->RemoveAt(1);
  bar.SubMenu(0)->Insert(1, 11, "&1 cross.mcd");
  view.Append(20, "&Graph");
  EXPECT_THAT(mirror.events, ElementsAre("items 0", "items 0", "items 0"));
}

TEST_F(BackendMirrorTest, AModalDialogIsRealisedBeforeItRunsAndUserInputFlowsBack) {
  mirror.OnModal(kSampleDialog, [&](Dialog& d) {
    EXPECT_EQ(mirror.events.front(), "created 500 with 21 children");
    // A screen backend feeds the user's typing through the model.
    d.Edit(kName).Type("from the screen");
    d.Press(IDOK);
  });
  class Named : public Dialog {
   public:
    Named() : Dialog(kSampleDialog) {}
    void DoDataExchange(DataExchange& dx) override { dx.Text(kName, name); }
    std::string name;
  } dialog;
  mirror.SetStrict(true);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.name, "from the screen");
  EXPECT_EQ(mirror.events.back(), "destroyed 500");
}

}  // namespace
}  // namespace platform::ui
