#pragma once
// The backend of tests and batch runs: nothing is shown. Every interaction
// that needs a person is answered from a script and recorded: message boxes
// (queued answers; a box whose script is empty answers with its first
// button), modal dialogs (a callback per dialog id that sets controls and
// presses buttons), file, folder, colour, font and print dialogs, popup menus.
// The clipboard is a string and a picture; launched programs and printed
// documents are recorded; the clock is virtual and Pause returns at once.
//
// In strict mode (ui::test::Script turns it on) an interaction without a
// script throws UnscriptedInteraction naming it, so a test states every one.

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace platform {

struct ShownMessageBox {
  std::string text;
  std::string caption;
  unsigned style = 0;
};

struct PrintedDocument {
  std::string name;
  ui::PrintSetup setup;
  std::vector<ui::Picture> pages;
};

// A dialog or message box appeared that the test did not script.
class UnscriptedInteraction : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class HeadlessBackend : public Backend {
 public:
  using ModalScript = std::function<void(ui::Dialog&)>;

  int ShowMessageBox(const std::string& text, const std::string& caption,
                     unsigned style) override;
  std::string ClipboardText() override;
  void SetClipboardText(const std::string& text) override;
  void SetClipboardPicture(const ui::Picture& picture) override;
  bool Launch(const std::vector<std::string>& argv) override;
  void ShowStatusProgress(int position, int range) override;
  void SetWaitCursor(bool on) override;
  std::optional<std::string> ChooseFile(const ui::FileDialogRequest& request) override;
  std::optional<std::string> ChooseFolder(const std::string& title,
                                          const std::string& root) override;
  std::optional<ui::Colour> ChooseColour(ui::Colour initial) override;
  std::optional<ui::Font> ChooseFont(const ui::Font& initial) override;
  std::optional<ui::PrintSetup> ChoosePrinter(const ui::PrintDialogRequest& request) override;
  void PrintDocument(const ui::PrintSetup& setup, const std::string& name,
                     const std::vector<ui::Picture>& pages) override;
  ui::Size MeasureText(const ui::Font& font, const std::string& text) override;
  ui::Size DialogBaseUnits() override;
  std::int64_t NowMs() override;
  void Pause(int milliseconds) override;
  bool RunModal(ui::Dialog& dialog, int template_id) override;
  int TrackPopupMenu(const ui::Menu& menu, ui::Window& owner, ui::Point at) override;

  // Scripting.
  void SetStrict(bool strict);
  void QueueAnswer(int answer);  // the next message box's answer
  void OnModal(int template_id, ModalScript script);
  void QueueFileAnswer(std::optional<std::string> path);
  void QueueFolderAnswer(std::optional<std::string> folder);
  void QueueColourAnswer(std::optional<ui::Colour> colour);
  void QueueFontAnswer(std::optional<ui::Font> font);
  void QueuePrintAnswer(std::optional<ui::PrintSetup> setup);
  void QueuePopupAnswer(int command);
  void SetNowMs(std::int64_t now);

  // Inspection.
  std::vector<ShownMessageBox> MessageBoxes() const;
  std::vector<std::vector<std::string>> Launched() const;
  std::vector<int> ModalDialogs() const;  // template ids, in the order opened
  std::vector<ui::FileDialogRequest> FileDialogs() const;
  std::vector<PrintedDocument> PrintedDocuments() const;
  std::optional<ui::Picture> ClipboardPicture() const;
  struct Progress {
    int position = 0;
    int range = 0;
  };
  Progress StatusProgress() const;
  int WaitCursorDepth() const;
  int PausedMs() const;  // total time asked for by Pause

  // Forgets every script and record; leaves strict mode.
  void Reset();

 private:
  template <typename T>
  std::optional<T> NextAnswer(std::deque<std::optional<T>>& answers, const char* what);

  mutable std::mutex mutex_;
  bool strict_ = false;
  std::deque<int> answers_;
  std::vector<ShownMessageBox> boxes_;
  std::vector<std::vector<std::string>> launched_;
  std::string clipboard_;
  std::optional<ui::Picture> clipboard_picture_;
  std::map<int, ModalScript> modal_scripts_;
  std::vector<int> modal_dialogs_;
  std::deque<std::optional<std::string>> file_answers_;
  std::deque<std::optional<std::string>> folder_answers_;
  std::deque<std::optional<ui::Colour>> colour_answers_;
  std::deque<std::optional<ui::Font>> font_answers_;
  std::deque<std::optional<ui::PrintSetup>> print_answers_;
  std::deque<int> popup_answers_;
  std::vector<ui::FileDialogRequest> file_dialogs_;
  std::vector<PrintedDocument> printed_;
  Progress progress_;
  int wait_cursor_depth_ = 0;
  int paused_ms_ = 0;
  std::int64_t now_ms_ = 0;
};

// The process's headless backend (the default backend).
HeadlessBackend& Headless();

// The first button of a style's button set: what a box answers by default.
int DefaultAnswer(unsigned style);

}  // namespace platform
