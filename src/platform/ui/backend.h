#pragma once
// The realisation of the window model of platform::ui. One backend answers
// for the whole process: the headless backend (tests and batch runs) unless
// the workbench installs its own. It is the process's desktop services too
// (message boxes, the clipboard's text, starting programs, the status-bar
// progress bar, the wait cursor, the clock of timers), and besides them it is
// told when windows are created, changed and destroyed, runs modal dialogs
// and popup menus, answers the common dialogs, prints pictures, puts
// pictures on the clipboard and wakes the UI thread when a worker has posted
// something.

#include <optional>
#include <string>
#include <vector>

#include "platform/desktop_services.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/drawing.h"
#include "platform/ui/picture.h"

namespace platform {

namespace ui {
class Window;
class Dialog;
class Menu;
struct Change;
}  // namespace ui

class Backend : public virtual DesktopServices {
 public:
  // Puts a drawing on the clipboard as a bitmap of the picture's size, in
  // place of its text; false when the clipboard could not take it.
  virtual bool SetClipboardPicture(const ui::Picture& picture) = 0;

  // Common dialogs; nothing when the user cancelled.
  virtual std::optional<std::string> ChooseFile(const ui::FileDialogRequest& request) = 0;
  virtual std::optional<std::string> ChooseFolder(const std::string& title,
                                                  const std::string& root) = 0;
  virtual std::optional<ui::Colour> ChooseColour(ui::Colour initial) = 0;
  virtual std::optional<ui::Font> ChooseFont(const ui::Font& initial) = 0;
  virtual std::optional<ui::PrintSetup> ChoosePrinter(const ui::PrintDialogRequest& request) = 0;

  // Prints a document: one picture per page, in the setup's device units, on
  // the printer or into the file of the setup. Returns why it failed, or an
  // empty text when it was printed (or the user stopped it).
  virtual std::string PrintDocument(const ui::PrintSetup& setup, const std::string& name,
                             const std::vector<ui::Picture>& pages) = 0;

  // The extent of a text drawn in a font, in the font's logical units.
  virtual ui::Size MeasureText(const ui::Font& font, const std::string& text) = 0;
  // Pixels per four horizontal and eight vertical dialog units.
  virtual ui::Size DialogBaseUnits() = 0;

  // Runs a modal dialog: returns once the dialog has ended. Returns false
  // when the backend cannot run it; the dialog then ends as cancelled.
  virtual bool RunModal(ui::Dialog& dialog, int template_id) = 0;
  // Shows a popup menu for `owner` at a point of the owner's client area
  // and returns the command chosen, 0 when the menu was dismissed.
  virtual int TrackPopupMenu(const ui::Menu& menu, ui::Window& owner, ui::Point at) = 0;

  // Notifications from the window model, for a backend that mirrors it on
  // screen. Windows are announced once their controls exist.
  virtual void WindowCreated(ui::Window&) {}
  virtual void WindowChanged(ui::Window&, const ui::Change&) {}
  virtual void WindowDestroyed(ui::Window&) {}
  virtual void Invalidate(ui::Window&) {}
  virtual void EndModal(ui::Dialog&, int /*result*/) {}
  // Something was posted to the UI thread's queue or a timer was set: the
  // backend's event loop should pump the queue (ui::Loop()).
  virtual void QueueChanged() {}
  // True when the backend paints windows itself (a screen asks for it);
  // otherwise the message loop paints the windows that need it onto
  // recording canvases whenever its queue empties.
  virtual bool PaintsWindows() const { return false; }
};

// The backend in use; the headless one until another is installed.
Backend& CurrentBackend();

// Installs a backend (not owned) as the window model's backend and as the
// desktop services; nullptr restores the headless ones.
void InstallBackend(Backend* backend);

}  // namespace platform
