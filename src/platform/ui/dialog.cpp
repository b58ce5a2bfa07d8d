/*
 * Takes a dialog from template to result. BuildWindow creates the controls and menu, OnInitDialog
 * fills the controls, and EndDialog records the result code. A modal dialog blocks in the
 * backend's RunModal until EndDialog clears open_ and calls EndModal; a modeless one is only
 * hidden and keeps open_ set. OK and Cancel, whether from a button or a key, end up in OnOK and
 * OnCancel.
 */
#include "platform/ui/dialog.h"

#include <stdexcept>

#include "platform/ui/backend.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/resources.h"

namespace platform::ui {

Dialog::Dialog(int template_id, Window* owner)
    : Window(template_id), template_id_(template_id), owner_(owner) {}

Dialog::~Dialog() { Destroy(); }

void Dialog::BuildWindow() {
  const DialogTemplate& dialog_template = AppResources().Dialog(template_id_);
  // BuildWindow runs again on each DoModal or CreateModeless, so controls from an earlier run must
  // go first or their ids would appear twice.
  RemoveChildren();
  toolbar_ = nullptr;
  SetText(dialog_template.caption);
  SetStyle(dialog_template.style);
  CreateControls(dialog_template);
  if (dialog_template.menu != 0) LoadMenu(dialog_template.menu);
  Create();
}

int Dialog::DoModal() {
  // A worker re-enters DoModal on the UI thread, where this test passes, and returns the result
  // obtained there.
  if (!Loop().IsUiThread()) return RunOnUiThread([this] { return DoModal(); });
  BuildWindow();
  open_ = true;
  modal_ = true;
  result_ = IDCANCEL;
  try {
    OnInitDialog();
    Loop().PaintPending();  // the dialog appears before the user acts
    // OnInitDialog may already have called EndDialog; open_ is then false, the modal loop is
    // skipped and that result stands. A false from RunModal counts as Cancel.
    if (open_ && !CurrentBackend().RunModal(*this, ScriptId())) EndDialog(IDCANCEL);
  } catch (...) {
    Close();
    throw;
  }
  // Read before Close() clears open_: still true here means RunModal returned without any
  // EndDialog.
  bool left_open = open_;
  Close();
  if (left_open)
    throw std::logic_error("modal dialog " + std::to_string(ScriptId()) +
                           " was left open by its script");
  return result_;
}

void Dialog::CreateModeless() {
  BuildWindow();
  Show((Style() & style::kVisible) != 0);
  open_ = true;
  modal_ = false;
  OnInitDialog();
}

void Dialog::Close() {
  open_ = false;
  modal_ = false;
  Destroy();
}

void Dialog::EndDialog(int result) {
  result_ = result;
  if (!open_) return;
  if (modal_) {
    open_ = false;
    CurrentBackend().EndModal(*this, result);
  } else {
    Show(false);
  }
}

bool Dialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void Dialog::OnOK() {
  if (UpdateData(true)) EndDialog(IDOK);
}

void Dialog::OnCancel() { EndDialog(IDCANCEL); }

bool Dialog::Press(int id) {
  HandlerScope handler;
  if (FindChild(id) == nullptr && (id == IDOK || id == IDCANCEL)) {
    if (!open_) return false;
    if (id == IDOK) OnOK();
    else OnCancel();
    return true;
  }
  return Window::Press(id);
}

void Dialog::OnNotify(const Notification& notification) {
  if (notification.code == Notify::kClicked && notification.id == IDOK) {
    OnOK();
    return;
  }
  if (notification.code == Notify::kClicked && notification.id == IDCANCEL) {
    OnCancel();
    return;
  }
  Window::OnNotify(notification);
}

void Dialog::LoadMenu(int menu_id) {
  menu_ = std::make_unique<Menu>(AppResources().Menu(menu_id));
  menu_->SetOwnerWindow(this);
  Changed({ChangeKind::kItems});
}

Toolbar& Dialog::CreateToolbar(int toolbar_id) {
  auto toolbar = std::make_unique<Toolbar>(toolbar_id);
  toolbar->Load(AppResources().Toolbar(toolbar_id));
  Toolbar& added = *toolbar;
  toolbar_ = &added;
  AddChild(std::move(toolbar));
  return added;
}

bool Dialog::ChooseMenuCommand(int command_id) {
  if (!menu_ || !IsOpen()) return false;
  // Refreshes the enabled states first, so the test below judges the command as it stands now.
  menu_->ApplyCommandStates(*this, false);
  if (!menu_->IsEnabled(command_id)) return false;
  return RouteCommand(command_id);
}

void Dialog::OnIdleUpdate() {
  if (Toolbar* toolbar = GetToolbar(); toolbar != nullptr && IsOpen())
    toolbar->ApplyCommandStates(*this);
}

}  // namespace platform::ui
