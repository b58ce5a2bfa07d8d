#pragma once
// Dialogs built from templates: modal (DoModal returns the result code) or
// modeless (CreateModeless). OnInitDialog loads the controls from the fields
// (UpdateData(false)); OK reads them back (UpdateData(true)) and ends the
// dialog only when every value passed its validation; Cancel ends it.
// Button clicks, selection changes and the other control notifications
// reach handlers registered by control id (OnNotification) or OnNotify.
//
// DoModal may be called from a worker thread: the dialog then runs on the UI
// thread and the worker waits for its result.
//
// A dialog with its own menu and toolbar routes their commands to itself
// first, then to the application; its toolbar's update-UI runs at idle.

#include <memory>

#include "platform/message_box.h"
#include "platform/ui/bars.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/menu.h"
#include "platform/ui/window.h"

namespace platform::ui {

class Dialog : public Window {
 public:
  // `owner` (may be null) is the window the dialog belongs to; the dialog is
  // a top-level window of its own.
  explicit Dialog(int template_id, Window* owner = nullptr);
  ~Dialog() override;

  int TemplateId() const { return template_id_; }
  // nullptr when it has none or the owner is gone.
  Window* Owner() const { return owner_.Get(); }

  int DoModal();
  // Builds and initialises a modeless dialog; visible when its template
  // says so (else Show() it). EndDialog() only hides it (it may be shown
  // again); Destroy() closes it.
  void CreateModeless();
  // Ends a modal dialog with its result; hides a modeless one.
  void EndDialog(int result);
  bool IsOpen() const { return open_ && IsCreated(); }
  bool IsModal() const { return modal_; }
  int Result() const { return result_; }

  virtual bool OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();

  // Presses a button by id; IDOK and IDCANCEL without a button of their
  // own act as the Enter and Escape keys.
  bool Press(int id) override;
  void OnNotify(const Notification& notification) override;
  void OnClose() override { OnCancel(); }

  // The dialog's own menu (from its template's menu id or LoadMenu) and
  // toolbar; nullptr when it has none.
  Menu* MenuBar() { return menu_.get(); }
  void LoadMenu(int menu_id);
  Toolbar* GetToolbar() { return toolbar_.Get(); }
  Toolbar& CreateToolbar(int toolbar_id);
  // The user chose a command of the dialog's menu (nothing when disabled).
  bool ChooseMenuCommand(int command_id);
  void OnIdleUpdate() override;

 protected:
  // Builds the window and its controls (from the template by default).
  virtual void BuildWindow();
  // The id under which a headless script answers this dialog.
  virtual int ScriptId() const { return template_id_; }

 private:
  void Close();

  int template_id_;
  WeakLink<Window> owner_;
  int result_ = IDCANCEL;
  bool open_ = false;
  bool modal_ = false;
  std::unique_ptr<Menu> menu_;
  WeakLink<Toolbar> toolbar_;
};

}  // namespace platform::ui
