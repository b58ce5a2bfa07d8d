#include <atomic>
#include <memory>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/frame.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/resources.h"
#include "platform/wx/gui_session.h"
#include "platform/wx/menu_bar.h"
#include "platform/wx/mirror.h"

namespace platform::wx {
namespace {

namespace ui = platform::ui;

GuiSession* session = nullptr;

constexpr int kDialog = 700;
constexpr int kName = 1001;
constexpr int kFlag = 1002;
constexpr int kMenu = 710;
constexpr int kOpenCommand = 57601;
constexpr std::uint32_t kClose = ui::kUserMessage + 1;

void RegisterTemplates() {
  using K = ui::ControlKind;
  ui::AppResources().Add(ui::DialogTemplate{kDialog,
                                            "Test",
                                            {0, 0, 160, 80},
                                            ui::style::kPopup | ui::style::kCaption,
                                            {{K::kEdit, kName, "", {7, 7, 100, 12}},
                                             {K::kCheckBox, kFlag, "Flag", {7, 25, 80, 10}},
                                             {K::kPushButton, IDOK, "OK", {100, 60, 50, 14}}}});
  ui::AppResources().Add(ui::MenuTemplate{kMenu, {{"&File", 0, {{"&Open", kOpenCommand}}}}});
}

class Recorder : public ui::Dialog {
 public:
  Recorder() : ui::Dialog(kDialog) {
    OnNotification(kName, ui::Notify::kEditChange, [this] { ++edits; });
    OnMessage(kClose, [this](std::intptr_t, std::intptr_t) { EndDialog(IDOK); });
  }
  int edits = 0;
};

template <typename Widget>
Widget* WidgetOf(ui::Window& window) {
  return dynamic_cast<Widget*>(Mirror::Get().WidgetOf(window));
}

TEST(WxBackendTest, ControlsFollowTheModelAndTheUsersChangesReachIt) {
  Recorder dialog;
  dialog.CreateModeless();
  auto* name = WidgetOf<wxTextCtrl>(dialog.Edit(kName));
  auto* flag = WidgetOf<wxCheckBox>(dialog.Button(kFlag));
  ASSERT_NE(name, nullptr);
  ASSERT_NE(flag, nullptr);

  dialog.Edit(kName).SetText("from the program");
  EXPECT_EQ(name->GetValue(), "from the program");
  EXPECT_EQ(dialog.edits, 0);  // a program's change is no user's edit

  name->SetValue("typed");  // as the user types
  EXPECT_EQ(dialog.Edit(kName).Text(), "typed");
  EXPECT_EQ(dialog.edits, 1);

  wxCommandEvent click(wxEVT_CHECKBOX, flag->GetId());
  click.SetEventObject(flag);
  flag->GetEventHandler()->ProcessEvent(click);
  EXPECT_TRUE(dialog.IsChecked(kFlag));
  EXPECT_TRUE(flag->GetValue());
  dialog.EnableItem(kFlag, false);
  EXPECT_FALSE(flag->IsThisEnabled());
  dialog.Destroy();
  EXPECT_EQ(Mirror::Get().WidgetOf(dialog.Button(kFlag)), nullptr);
}

TEST(WxBackendTest, AModalDialogRunsUntilAWorkersPostedMessageEndsIt) {
  class Closing : public Recorder {
   public:
    bool OnInitDialog() override {
      Recorder::OnInitDialog();
      ui::WindowHandle handle = Handle();
      worker = std::thread([handle] { ui::PostToWindow(handle, kClose); });
      return true;
    }
    std::thread worker;
  } dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  dialog.worker.join();
  EXPECT_FALSE(dialog.IsCreated());
}

TEST(WxBackendTest, MenuCommandsAndTimersReachTheFrame) {
  class TestFrame : public ui::Frame {
   public:
    TestFrame() { OnCommandId(kOpenCommand, [this] { ++opened; }); }
    void OnTimer(int timer_id) override {
      KillTimer(timer_id);
      ticked = true;
    }
    int opened = 0;
    bool ticked = false;
  } frame;
  frame.SetRect({0, 0, 400, 300});
  frame.LoadMenu(kMenu);
  frame.Create();
  auto* widget = WidgetOf<wxFrame>(frame);
  ASSERT_NE(widget, nullptr);
  ASSERT_NE(widget->GetMenuBar(), nullptr);
  EXPECT_EQ(widget->GetMenuBar()->GetMenuLabelText(0), "File");

  wxCommandEvent chosen(wxEVT_MENU, ToolkitId(kOpenCommand));
  widget->GetEventHandler()->ProcessEvent(chosen);
  EXPECT_EQ(frame.opened, 1);

  frame.MenuBar().SetText(kOpenCommand, "&Open...");
  EXPECT_EQ(widget->GetMenuBar()->FindItem(ToolkitId(kOpenCommand))->GetItemLabelText(),
            "Open...");

  frame.SetTimer(1, 20);
  for (int round = 0; round < 100 && !frame.ticked; ++round) {
    platform::Pause(10);
    session->ProcessPendingEvents();
  }
  EXPECT_TRUE(frame.ticked);
  frame.Destroy();
}

}  // namespace
}  // namespace platform::wx

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  platform::wx::GuiSession gui(argc, argv);
  platform::wx::session = &gui;
  platform::wx::RegisterTemplates();
  return RUN_ALL_TESTS();
}
