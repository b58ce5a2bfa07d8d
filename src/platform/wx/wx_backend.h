#pragma once
// The backend that answers the model's requests with the toolkit: windows
// are mirrored on screen, modal dialogs run nested event loops, message
// boxes and common dialogs are the toolkit's, drawing goes to device
// contexts, printing to the printer. Calls that need the screen are moved to
// the UI thread when a worker makes them.

#include <chrono>
#include <map>
#include <optional>

#include <wx/cmndata.h>
#include <wx/evtloop.h>

#include "platform/ui/backend.h"

namespace platform::wx {

class WxBackend : public Backend {
 public:
  WxBackend();

  int ShowMessageBox(const std::string& text, const std::string& caption,
                     unsigned style) override;
  std::string ClipboardText() override;
  void SetClipboardText(const std::string& text) override;
  bool SetClipboardPicture(const ui::Picture& picture) override;
  bool Launch(const std::vector<std::string>& argv) override;
  void ShowStatusProgress(int position, int range) override;
  void SetWaitCursor(bool on) override;
  std::optional<std::string> ChooseFile(const ui::FileDialogRequest& request) override;
  std::optional<std::string> ChooseFolder(const std::string& title,
                                          const std::string& root) override;
  std::optional<ui::Colour> ChooseColour(ui::Colour initial) override;
  std::optional<ui::Font> ChooseFont(const ui::Font& initial) override;
  std::optional<ui::PrintSetup> ChoosePrinter(const ui::PrintDialogRequest& request) override;
  std::string PrintDocument(const ui::PrintSetup& setup, const std::string& name,
                             const std::vector<ui::Picture>& pages) override;
  ui::Size MeasureText(const ui::Font& font, const std::string& text) override;
  ui::Size DialogBaseUnits() override { return base_units_; }
  std::int64_t NowMs() override;
  void Pause(int milliseconds) override;
  bool RunModal(ui::Dialog& dialog, int template_id) override;
  int TrackPopupMenu(const ui::Menu& menu, ui::Window& owner, ui::Point at) override;

  void WindowCreated(ui::Window& window) override;
  void WindowChanged(ui::Window& window, const ui::Change& change) override;
  void WindowDestroyed(ui::Window& window) override;
  void Invalidate(ui::Window& window) override;
  void EndModal(ui::Dialog& dialog, int result) override;
  void QueueChanged() override;
  bool PaintsWindows() const override { return true; }

  void SetDialogBaseUnits(ui::Size units) { base_units_ = units; }
  // The window a box or common dialog belongs to: the innermost modal
  // dialog, else the main window.
  wxWindow* ActiveParent() const;

 private:
  ui::Size base_units_{6, 13};
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::map<ui::Dialog*, wxGUIEventLoop*> modal_loops_;
  std::vector<ui::Dialog*> modal_stack_;
  wxPrintData print_data_;
  ui::PrintDialogRequest print_request_;
};

}  // namespace platform::wx
