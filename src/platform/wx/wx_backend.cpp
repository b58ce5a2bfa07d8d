/*
 * Carries out the model's requests with wxWidgets. Message box, clipboard, launch, progress,
 * cursor and text measuring calls go through ui::RunOnUiThread, while the modal, popup and window
 * calls run on whatever thread makes them. Model windows are turned into widgets through the
 * Mirror, and a lookup there may give null. RunModal records the open dialog in modal_stack_,
 * where ActiveParent finds a parent for boxes, and its event loop in modal_loops_, where EndModal
 * finds the loop to stop.
 */
#include "platform/wx/wx_backend.h"

#include <thread>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "platform/message_box.h"
#include "platform/ui/application.h"
#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_loop.h"
#include "platform/wx/conversions.h"
#include "platform/wx/dc_canvas.h"
#include "platform/wx/menu_bar.h"
#include "platform/wx/mirror.h"

namespace platform::wx {

namespace {

// The toolkit has no Retry/Cancel or Abort/Retry/Ignore set, so these borrow OK/Cancel and
// Yes/No/Cancel. ShowMessageBox relabels the borrowed buttons and MessageBoxAnswer translates the
// answer back, so the three must change together.
long MessageBoxStyle(unsigned style) {
  long result = 0;
  switch (style & MB_BUTTONS_MASK) {
    case MB_OKCANCEL:
    case MB_RETRYCANCEL:
      result = wxOK | wxCANCEL;
      break;
    case MB_YESNO:
      result = wxYES_NO;
      break;
    case MB_YESNOCANCEL:
    case MB_ABORTRETRYIGNORE:
      result = wxYES_NO | wxCANCEL;
      break;
    default:
      result = wxOK;
      break;
  }
  switch (style & MB_ICON_MASK) {
    case MB_ICONSTOP:
      return result | wxICON_ERROR;
    case MB_ICONQUESTION:
      return result | wxICON_QUESTION;
    case MB_ICONEXCLAMATION:
      return result | wxICON_WARNING;
    case MB_ICONINFORMATION:
      return result | wxICON_INFORMATION;
    default:
      return result;
  }
}

// Undoes the borrowing in MessageBoxStyle. With MB_ABORTRETRYIGNORE the button labelled Retry is
// the toolkit's No, so wxID_NO comes back as IDRETRY; with MB_YESNO the same answer is IDNO.
int MessageBoxAnswer(unsigned style, int toolkit_answer) {
  unsigned buttons = style & MB_BUTTONS_MASK;
  switch (toolkit_answer) {
    case wxID_OK:
      return buttons == MB_RETRYCANCEL ? IDRETRY : IDOK;
    case wxID_YES:
      return buttons == MB_ABORTRETRYIGNORE ? IDABORT : IDYES;
    case wxID_NO:
      return buttons == MB_ABORTRETRYIGNORE ? IDRETRY : IDNO;
    case wxID_CANCEL:
      return buttons == MB_ABORTRETRYIGNORE ? IDIGNORE : IDCANCEL;
    default:
      return IDCANCEL;
  }
}

}  // namespace

WxBackend::WxBackend() = default;

// Tries the modal dialogs, then the main window, then the first top-level window that is shown. An
// existing main window ends the search even if it has no widget, so the result can be null.
wxWindow* WxBackend::ActiveParent() const {
  if (!modal_stack_.empty())
    if (wxWindow* widget = Mirror::Get().WidgetOf(*modal_stack_.back())) return widget;
  if (ui::Application* app = ui::Application::Instance())
    if (app->MainWindow() != nullptr) return Mirror::Get().WidgetOf(*app->MainWindow());
  for (ui::Window* window : ui::TopLevelWindows())
    if (wxWindow* widget = Mirror::Get().WidgetOf(*window); widget && widget->IsShown())
      return widget;
  return nullptr;
}

int WxBackend::ShowMessageBox(const std::string& text, const std::string& caption,
                              unsigned style) {
  return ui::RunOnUiThread([&] {
    wxMessageDialog box(ActiveParent(), ToWx(text), ToWx(caption), MessageBoxStyle(style));
    if ((style & MB_BUTTONS_MASK) == MB_RETRYCANCEL) box.SetOKCancelLabels("&Retry", "Cancel");
    if ((style & MB_BUTTONS_MASK) == MB_ABORTRETRYIGNORE)
      box.SetYesNoCancelLabels("&Abort", "&Retry", "&Ignore");
    return MessageBoxAnswer(style, box.ShowModal());
  });
}

std::string WxBackend::ClipboardText() {
  return ui::RunOnUiThread([] {
    std::string text;
    wxClipboardLocker lock;
    if (!lock || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) return text;
    wxTextDataObject data;
    if (wxTheClipboard->GetData(data)) text = FromWx(data.GetText());
    return text;
  });
}

void WxBackend::SetClipboardText(const std::string& text) {
  ui::RunOnUiThread([&] {
    wxClipboardLocker lock;
    // The clipboard takes ownership of the data object, so it is not deleted here. The locker
    // offers only operator!, hence the double negation.
    if (!!lock) wxTheClipboard->SetData(new wxTextDataObject(ToWx(text)));
  });
}

bool WxBackend::SetClipboardPicture(const ui::Picture& picture) {
  return ui::RunOnUiThread([&] {
    wxBitmap bitmap = PictureBitmap(picture);
    // Checked before the clipboard is opened, so a picture that gives no bitmap leaves the present
    // contents alone.
    if (!bitmap.IsOk()) return false;
    wxClipboardLocker lock;
    return !!lock && wxTheClipboard->SetData(new wxBitmapDataObject(bitmap));
  });
}

bool WxBackend::Launch(const std::vector<std::string>& argv) {
  return ui::RunOnUiThread([&] {
    // The words go to the program as the bytes they are.
    std::vector<const char*> pointers;
    for (const std::string& word : argv) pointers.push_back(word.c_str());
    // wxExecute finds the end of the argument array by this null pointer.
    pointers.push_back(nullptr);
    // An asynchronous start gives the process id, or 0 on failure, so true means started and says
    // nothing of how the program ends.
    return wxExecute(pointers.data(), wxEXEC_ASYNC) > 0;
  });
}

void WxBackend::ShowStatusProgress(int position, int range) {
  ui::RunOnUiThread([&] { wx::ShowStatusProgress(position, range); });
}

void WxBackend::SetWaitCursor(bool on) {
  ui::RunOnUiThread([&] {
    // Busy cursors nest, so two calls with true need two with false. The wxIsBusy test lets a
    // surplus false pass without unbalancing the count.
    if (on) wxBeginBusyCursor();
    else if (wxIsBusy()) wxEndBusyCursor();
  });
}

ui::Size WxBackend::MeasureText(const ui::Font& font, const std::string& text) {
  return ui::RunOnUiThread([&] {
    // A memory DC needs a bitmap selected before it can be used; one pixel is enough because text
    // is only measured, not drawn.
    wxBitmap bitmap(1, 1);
    wxMemoryDC dc(bitmap);
    DcRenderer renderer(dc, dc.GetPPI().x, dc.GetPPI().y);
    return renderer.Measure(font, text, ui::MapMode::kText);
  });
}

// Counts from the construction of the backend on the steady clock, so changes to the system time
// do not make it jump.
std::int64_t WxBackend::NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start_)
      .count();
}

// Puts the calling thread itself to sleep; on the UI thread no events are handled meanwhile.
void WxBackend::Pause(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Blocks in a nested loop until EndModal stops it. False means the dialog has no binding and was
// not run; the dialog's result is not returned here.
bool WxBackend::RunModal(ui::Dialog& dialog, int) {
  Binding* binding = Mirror::Get().BindingOf(dialog);
  if (binding == nullptr) return false;
  wxWindow* widget = binding->Widget();
  modal_stack_.push_back(&dialog);
  binding->Reveal();
  {
    // The inner block ends the disabler before the Hide below, so the other windows are enabled
    // again by the time the dialog disappears.
    wxWindowDisabler others(widget);
    wxGUIEventLoop loop;
    modal_loops_[&dialog] = &loop;
    // A dialog that is already closed, for instance during Reveal, must not enter the loop, since
    // the close that should end it has passed.
    if (dialog.IsOpen()) loop.Run();
    modal_loops_.erase(&dialog);
  }
  std::erase(modal_stack_, &dialog);
  // The dialog may have been destroyed while the loop ran, so the binding is looked up again
  // before the saved widget pointer is used.
  if (Mirror::Get().BindingOf(dialog) != nullptr) widget->Hide();
  return true;
}

// A dialog without a running RunModal has no entry in modal_loops_, and the call then does
// nothing.
void WxBackend::EndModal(ui::Dialog& dialog, int result) {
  auto found = modal_loops_.find(&dialog);
  if (found != modal_loops_.end()) found->second->Exit(result);
}

// Waits for the user's choice and returns its command; 0 stands both for a dismissed menu and for
// having no widget to show it on. The popup belongs to no menu bar, so the unique_ptr frees it.
int WxBackend::TrackPopupMenu(const ui::Menu& menu, ui::Window& owner, ui::Point at) {
  wxWindow* widget = Mirror::Get().WidgetOf(owner);
  if (widget == nullptr) widget = ActiveParent();
  if (widget == nullptr) return 0;
  std::unique_ptr<wxMenu> popup(MakePopupMenu(menu));
  int chosen = widget->GetPopupMenuSelectionFromUser(*popup, wxPoint(at.x, at.y));
  return chosen == wxID_NONE ? 0 : CommandOf(chosen);
}

void WxBackend::WindowCreated(ui::Window& window) { Mirror::Get().Realise(window); }

void WxBackend::WindowChanged(ui::Window& window, const ui::Change& change) {
  Mirror::Get().Sync(window, change);
}

void WxBackend::WindowDestroyed(ui::Window& window) { Mirror::Get().Unrealise(window); }

void WxBackend::Invalidate(ui::Window& window) {
  if (wxWindow* widget = Mirror::Get().WidgetOf(window)) widget->Refresh(window.NeedsErase());
}

// Makes the toolkit send an idle event even when no input arrives.
void WxBackend::QueueChanged() { wxWakeUpIdle(); }

}  // namespace platform::wx
