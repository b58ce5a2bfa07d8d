#pragma once
// The backend of tests and batch runs: nothing is shown. It is the headless
// desktop (platform/headless_services.h: message boxes, the clipboard's text,
// started programs, the virtual clock) and answers every other interaction
// that needs a person from a script, recording it: modal dialogs (a callback
// per dialog id that sets controls and presses buttons), file, folder,
// colour, font and print dialogs, popup menus. The clipboard's picture and
// printed documents are recorded.
//
// In strict mode (ui::test::Script turns it on) an interaction without a
// script throws UnscriptedInteraction naming it, so a test states every one.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless_services.h"
#include "platform/ui/backend.h"

namespace platform {

struct ShownPopup {
  const ui::Window* owner = nullptr;
  ui::Point at;  // in the owner's client area
};

struct PrintedDocument {
  std::string name;
  ui::PrintSetup setup;
  std::vector<ui::Picture> pages;
};

class HeadlessBackend : public Backend, public HeadlessServices {
 public:
  using ModalScript = std::function<void(ui::Dialog&)>;

  bool SetClipboardPicture(const ui::Picture& picture) override;
  std::optional<std::string> ChooseFile(const ui::FileDialogRequest& request) override;
  std::optional<std::string> ChooseFolder(const std::string& title,
                                          const std::string& root) override;
  std::optional<ui::Colour> ChooseColour(ui::Colour initial) override;
  std::optional<ui::Font> ChooseFont(const ui::Font& initial) override;
  std::optional<ui::PrintSetup> ChoosePrinter(const ui::PrintDialogRequest& request) override;
  std::string PrintDocument(const ui::PrintSetup& setup, const std::string& name,
                     const std::vector<ui::Picture>& pages) override;
  ui::Size MeasureText(const ui::Font& font, const std::string& text) override;
  ui::Size DialogBaseUnits() override;
  bool RunModal(ui::Dialog& dialog, int template_id) override;
  int TrackPopupMenu(const ui::Menu& menu, ui::Window& owner, ui::Point at) override;

  // Scripting, beside the desktop's (message-box answers, the clock, strict
  // mode).
  void OnModal(int template_id, ModalScript script);
  void QueueFileAnswer(std::optional<std::string> path);
  void QueueFolderAnswer(std::optional<std::string> folder);
  void QueueColourAnswer(std::optional<ui::Colour> colour);
  void QueueFontAnswer(std::optional<ui::Font> font);
  void QueuePrintAnswer(std::optional<ui::PrintSetup> setup);
  void QueuePopupAnswer(int command);
  // A clipboard that refuses pictures (another program holds it open).
  void RefuseClipboardPictures(bool refuse);

  // Inspection, beside the desktop's.
  std::vector<int> ModalDialogs() const;  // template ids, in the order opened
  std::vector<ui::FileDialogRequest> FileDialogs() const;
  std::vector<PrintedDocument> PrintedDocuments() const;
  std::vector<ShownPopup> Popups() const;
  // The picture on the clipboard, unless text has replaced it since.
  std::optional<ui::Picture> ClipboardPicture() const;

  // Forgets every script and record, the desktop's too; leaves strict mode.
  void Reset();

 private:
  template <typename T>
  std::optional<T> NextAnswer(std::deque<std::optional<T>>& answers, const char* what);

  mutable std::mutex mutex_;
  std::optional<ui::Picture> clipboard_picture_;
  std::uint64_t clipboard_picture_at_ = 0;  // the desktop's text changes when it was set
  bool clipboard_refuses_ = false;
  std::map<int, ModalScript> modal_scripts_;
  std::vector<int> modal_dialogs_;
  std::deque<std::optional<std::string>> file_answers_;
  std::deque<std::optional<std::string>> folder_answers_;
  std::deque<std::optional<ui::Colour>> colour_answers_;
  std::deque<std::optional<ui::Font>> font_answers_;
  std::deque<std::optional<ui::PrintSetup>> print_answers_;
  std::deque<int> popup_answers_;
  std::vector<ShownPopup> popups_;
  std::vector<ui::FileDialogRequest> file_dialogs_;
  std::vector<PrintedDocument> printed_;
};

// The process's headless backend (the default backend).
HeadlessBackend& Headless();

}  // namespace platform
