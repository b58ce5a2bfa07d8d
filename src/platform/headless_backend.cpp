/*
 * Stands in for a screen by answering from queues and scripts and remembering what was asked. A
 * test first fills the queues, then runs the code under test, whose calls take answers from the
 * front and leave records, and finally reads those records. One mutex guards this shared state, so
 * calls may come from several threads. An empty queue leads to a default or cancelled result, or
 * to an exception in strict mode.
 */
#include "platform/headless_backend.h"

#include <cstdlib>

#include "platform/message_box.h"

namespace platform {

// Only the button bits of the style decide the answer; other flags are masked off first. A style
// without a case of its own, plain OK included, answers IDOK.
int DefaultAnswer(unsigned style) {
  switch (style & MB_BUTTONS_MASK) {
    case MB_ABORTRETRYIGNORE:
      return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO:
      return IDYES;
    case MB_RETRYCANCEL:
      return IDRETRY;
    default:
      return IDOK;
  }
}

int HeadlessBackend::ShowMessageBox(const std::string& text, const std::string& caption,
                                    unsigned style) {
  std::lock_guard lock(mutex_);
  // Recorded before the answer is looked up, so a box that throws in strict mode still appears in
  // MessageBoxes().
  boxes_.push_back({text, caption, style});
  if (answers_.empty()) {
    // A plain OK box needs no answer; a question does in strict mode.
    if (strict_ && (style & MB_BUTTONS_MASK) != MB_OK)
      throw UnscriptedInteraction("unscripted message box: \"" + text + "\"");
    return DefaultAnswer(style);
  }
  // Answers are matched to boxes by order alone, not by style, so a plain OK box also uses up a
  // queued answer.
  int answer = answers_.front();
  answers_.pop_front();
  return answer;
}

std::string HeadlessBackend::ClipboardText() {
  std::lock_guard lock(mutex_);
  return clipboard_;
}

void HeadlessBackend::SetClipboardText(const std::string& text) {
  std::lock_guard lock(mutex_);
  clipboard_ = text;
  // Text and picture replace each other, so at most one of them is held after either setter.
  clipboard_picture_.reset();
}

void HeadlessBackend::SetClipboardPicture(const ui::Picture& picture) {
  std::lock_guard lock(mutex_);
  clipboard_.clear();
  clipboard_picture_ = picture;
}

bool HeadlessBackend::Launch(const std::vector<std::string>& argv) {
  std::lock_guard lock(mutex_);
  launched_.push_back(argv);
  // Nothing is started; the call reports success whatever the arguments are.
  return true;
}

void HeadlessBackend::ShowStatusProgress(int position, int range) {
  std::lock_guard lock(mutex_);
  progress_ = {position, range};
}

void HeadlessBackend::SetWaitCursor(bool on) {
  std::lock_guard lock(mutex_);
  // A depth rather than a flag, so nested waits can be checked: on, on, off leaves 1, and balanced
  // calls return to 0.
  wait_cursor_depth_ += on ? 1 : -1;
}

// Shared by the choice dialogs. The caller must already hold mutex_, which is not recursive, so
// locking it here as well would deadlock.
template <typename T>
std::optional<T> HeadlessBackend::NextAnswer(std::deque<std::optional<T>>& answers,
                                             const char* what) {
  if (answers.empty()) {
    if (strict_) throw UnscriptedInteraction(std::string("unscripted ") + what);
    return std::nullopt;  // as if cancelled
  }
  // The queued value may itself be nullopt, which scripts a cancelled dialog. Unlike an empty
  // queue, that counts as an answer and does not throw in strict mode.
  std::optional<T> answer = answers.front();
  answers.pop_front();
  return answer;
}

std::optional<std::string> HeadlessBackend::ChooseFile(const ui::FileDialogRequest& request) {
  std::lock_guard lock(mutex_);
  // Open and save dialogs draw on the same queue, so answers must be queued in the order the
  // dialogs appear. The request is recorded first and stays visible even if the lookup throws.
  file_dialogs_.push_back(request);
  return NextAnswer(file_answers_, request.save ? "save-file dialog" : "open-file dialog");
}

std::optional<std::string> HeadlessBackend::ChooseFolder(const std::string&,
                                                         const std::string&) {
  // The title and starting folder are ignored and not recorded; only the queued answer matters.
  std::lock_guard lock(mutex_);
  return NextAnswer(folder_answers_, "folder dialog");
}

std::optional<ui::Colour> HeadlessBackend::ChooseColour(ui::Colour) {
  std::lock_guard lock(mutex_);
  return NextAnswer(colour_answers_, "colour dialog");
}

std::optional<ui::Font> HeadlessBackend::ChooseFont(const ui::Font&) {
  std::lock_guard lock(mutex_);
  return NextAnswer(font_answers_, "font dialog");
}

std::optional<ui::PrintSetup> HeadlessBackend::ChoosePrinter(const ui::PrintDialogRequest&) {
  std::lock_guard lock(mutex_);
  return NextAnswer(print_answers_, "print dialog");
}

void HeadlessBackend::PrintDocument(const ui::PrintSetup& setup, const std::string& name,
                                    const std::vector<ui::Picture>& pages) {
  std::lock_guard lock(mutex_);
  printed_.push_back({name, setup, pages});
}

// Fixed metrics so that layouts are reproducible: a character cell is the
// font's width (half its height when the width is left to the device) by
// its height (16 when left to the device).
ui::Size HeadlessBackend::MeasureText(const ui::Font& font, const std::string& text) {
  // Heights and widths may be negative, so their sizes are taken. A height of -13 with width 0
  // gives a cell 7 wide and 13 high, and "abc" then measures 21 by 13.
  int height = font.height != 0 ? std::abs(font.height) : 16;
  int width = font.width != 0 ? std::abs(font.width) : (height + 1) / 2;
  // The length is counted in bytes, so a character encoded in several bytes takes several cells.
  return {width * static_cast<int>(text.size()), height};
}

ui::Size HeadlessBackend::DialogBaseUnits() { return {6, 13}; }

std::int64_t HeadlessBackend::NowMs() {
  std::lock_guard lock(mutex_);
  return now_ms_;
}

void HeadlessBackend::Pause(int milliseconds) {
  std::lock_guard lock(mutex_);
  // Only the total grows; now_ms_ stays put, so a test that wants timers to advance must call
  // SetNowMs itself.
  paused_ms_ += milliseconds;
}

bool HeadlessBackend::RunModal(ui::Dialog& dialog, int template_id) {
  // Filled with a copy, so the script can still run after the lock is released, even if it
  // registers another one for the same id.
  ModalScript script;
  {
    std::lock_guard lock(mutex_);
    // Recorded before the script is looked up, so an unscripted dialog is listed too.
    modal_dialogs_.push_back(template_id);
    auto found = modal_scripts_.find(template_id);
    // The script stays registered and serves each later opening of this dialog, unlike queued
    // answers, which are used once.
    if (found != modal_scripts_.end()) script = found->second;
    else if (strict_)
      throw UnscriptedInteraction("unscripted modal dialog " + std::to_string(template_id));
  }
  // Reached with no script outside strict mode, or when an empty function was registered for the
  // id.
  if (!script) return false;
  script(dialog);  // outside the lock: the script may show message boxes
  return true;
}

int HeadlessBackend::TrackPopupMenu(const ui::Menu&, ui::Window&, ui::Point) {
  std::lock_guard lock(mutex_);
  // The menu, owner and position play no part, and the popup leaves no record; without a queued
  // command the result is 0.
  if (popup_answers_.empty()) {
    if (strict_) throw UnscriptedInteraction("unscripted popup menu");
    return 0;
  }
  int command = popup_answers_.front();
  popup_answers_.pop_front();
  return command;
}

void HeadlessBackend::SetStrict(bool strict) {
  std::lock_guard lock(mutex_);
  strict_ = strict;
}

void HeadlessBackend::QueueAnswer(int answer) {
  std::lock_guard lock(mutex_);
  answers_.push_back(answer);
}

void HeadlessBackend::OnModal(int template_id, ModalScript script) {
  std::lock_guard lock(mutex_);
  // A second script for the same id replaces the first.
  modal_scripts_[template_id] = std::move(script);
}

void HeadlessBackend::QueueFileAnswer(std::optional<std::string> path) {
  std::lock_guard lock(mutex_);
  file_answers_.push_back(std::move(path));
}

void HeadlessBackend::QueueFolderAnswer(std::optional<std::string> folder) {
  std::lock_guard lock(mutex_);
  folder_answers_.push_back(std::move(folder));
}

void HeadlessBackend::QueueColourAnswer(std::optional<ui::Colour> colour) {
  std::lock_guard lock(mutex_);
  colour_answers_.push_back(colour);
}

void HeadlessBackend::QueueFontAnswer(std::optional<ui::Font> font) {
  std::lock_guard lock(mutex_);
  font_answers_.push_back(std::move(font));
}

void HeadlessBackend::QueuePrintAnswer(std::optional<ui::PrintSetup> setup) {
  std::lock_guard lock(mutex_);
  print_answers_.push_back(std::move(setup));
}

void HeadlessBackend::QueuePopupAnswer(int command) {
  std::lock_guard lock(mutex_);
  popup_answers_.push_back(command);
}

void HeadlessBackend::SetNowMs(std::int64_t now) {
  std::lock_guard lock(mutex_);
  now_ms_ = now;
}

std::vector<ShownMessageBox> HeadlessBackend::MessageBoxes() const {
  std::lock_guard lock(mutex_);
  // Returned by value while the lock is held, so the caller gets a snapshot that later boxes do
  // not alter. The other inspection methods work the same way.
  return boxes_;
}

std::vector<std::vector<std::string>> HeadlessBackend::Launched() const {
  std::lock_guard lock(mutex_);
  return launched_;
}

std::vector<int> HeadlessBackend::ModalDialogs() const {
  std::lock_guard lock(mutex_);
  return modal_dialogs_;
}

std::vector<ui::FileDialogRequest> HeadlessBackend::FileDialogs() const {
  std::lock_guard lock(mutex_);
  return file_dialogs_;
}

std::vector<PrintedDocument> HeadlessBackend::PrintedDocuments() const {
  std::lock_guard lock(mutex_);
  return printed_;
}

std::optional<ui::Picture> HeadlessBackend::ClipboardPicture() const {
  std::lock_guard lock(mutex_);
  return clipboard_picture_;
}

HeadlessBackend::Progress HeadlessBackend::StatusProgress() const {
  std::lock_guard lock(mutex_);
  return progress_;
}

int HeadlessBackend::WaitCursorDepth() const {
  std::lock_guard lock(mutex_);
  return wait_cursor_depth_;
}

int HeadlessBackend::PausedMs() const {
  std::lock_guard lock(mutex_);
  return paused_ms_;
}

// The backend lives as long as the process, so tests that share it need this between them to keep
// leftover answers and records apart. A new field needs a line here too.
void HeadlessBackend::Reset() {
  std::lock_guard lock(mutex_);
  strict_ = false;
  answers_.clear();
  boxes_.clear();
  launched_.clear();
  clipboard_.clear();
  clipboard_picture_.reset();
  modal_scripts_.clear();
  modal_dialogs_.clear();
  file_answers_.clear();
  folder_answers_.clear();
  colour_answers_.clear();
  font_answers_.clear();
  print_answers_.clear();
  popup_answers_.clear();
  file_dialogs_.clear();
  printed_.clear();
  progress_ = {};
  wait_cursor_depth_ = 0;
  paused_ms_ = 0;
  now_ms_ = 0;
}

// Built on first use, which the language makes thread-safe for a local static.
HeadlessBackend& Headless() {
  static HeadlessBackend backend;
  return backend;
}

}  // namespace platform
