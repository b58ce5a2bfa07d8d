/*
 * Stands in for the desktop during tests by recording requests and answering them from queues or
 * callbacks filled beforehand. A Choose method takes the lock and hands its own queue to
 * NextAnswer, which either pops the front entry or treats the request as unscripted. Modal dialogs
 * differ: their callback is looked up by template id and stays registered after use. Scripts must
 * therefore be in place before the code under test opens the dialog. Records and queues share one
 * mutex, and the inspection methods return copies.
 */
#include "platform/ui/headless_backend.h"

#include <cstdlib>

namespace platform {

// A refusal returns before anything is touched, so the earlier clipboard content survives it.
bool HeadlessBackend::SetClipboardPicture(const ui::Picture& picture) {
  {
    std::lock_guard lock(mutex_);
    if (clipboard_refuses_) return false;
  }
  // Emptying the text comes before the stamp below. The other way round, this call could itself
  // count as a later text change and hide the new picture.
  HeadlessServices::SetClipboardText("");
  std::lock_guard lock(mutex_);
  clipboard_picture_ = picture;
  // Stamps the picture with the text-change count. If the count is 4 here and later text makes it
  // 5, ClipboardPicture finds a mismatch and reports no picture.
  clipboard_picture_at_ = ClipboardTextChanges();
  return true;
}

void HeadlessBackend::RefuseClipboardPictures(bool refuse) {
  std::lock_guard lock(mutex_);
  clipboard_refuses_ = refuse;
}

// The caller must already hold mutex_, which is not recursive, so locking again here would
// deadlock. A queued nullopt is a scripted cancel and gets consumed; an empty queue means nobody
// scripted the dialog, which throws in strict mode and otherwise counts as a cancel.
template <typename T>
std::optional<T> HeadlessBackend::NextAnswer(std::deque<std::optional<T>>& answers,
                                             const char* what) {
  if (answers.empty()) {
    if (Strict()) throw UnscriptedInteraction(std::string("unscripted ") + what);
    return std::nullopt;  // as if cancelled
  }
  std::optional<T> answer = answers.front();
  answers.pop_front();
  return answer;
}

std::optional<std::string> HeadlessBackend::ChooseFile(const ui::FileDialogRequest& request) {
  std::lock_guard lock(mutex_);
  // Recorded before the answer is sought, so the request shows up in FileDialogs even when
  // NextAnswer throws. Open and save dialogs draw on the same queue, in the order they appear.
  file_dialogs_.push_back(request);
  return NextAnswer(file_answers_, request.save ? "save-file dialog" : "open-file dialog");
}

std::optional<std::string> HeadlessBackend::ChooseFolder(const std::string&,
                                                         const std::string&) {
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

std::string HeadlessBackend::PrintDocument(const ui::PrintSetup& setup, const std::string& name,
                                           const std::vector<ui::Picture>& pages) {
  std::lock_guard lock(mutex_);
  printed_.push_back({name, setup, pages});
  return {};
}

// Fixed metrics so that layouts are reproducible: a character cell is the
// font's width (half its height when the width is left to the device) by
// its height (16 when left to the device).
ui::Size HeadlessBackend::MeasureText(const ui::Font& font, const std::string& text) {
  // With height -13 and width 0 a cell is 7 by 13, as (13 + 1) / 2 rounds the half up, so "abc"
  // measures 21 by 13. The length counts bytes, so a multi-byte character takes several cells;
  // empty text has width 0 but full height.
  int height = font.height != 0 ? std::abs(font.height) : 16;
  int width = font.width != 0 ? std::abs(font.width) : (height + 1) / 2;
  return {width * static_cast<int>(text.size()), height};
}

ui::Size HeadlessBackend::DialogBaseUnits() { return {6, 13}; }

bool HeadlessBackend::RunModal(ui::Dialog& dialog, int template_id) {
  ModalScript script;
  {
    std::lock_guard lock(mutex_);
    modal_dialogs_.push_back(template_id);
    auto found = modal_scripts_.find(template_id);
    // Copies the callback, so it can run after the lock is released and remains available for the
    // next dialog with this id.
    if (found != modal_scripts_.end()) script = found->second;
    else if (Strict())
      throw UnscriptedInteraction("unscripted modal dialog " + std::to_string(template_id));
  }
  if (!script) return false;
  script(dialog);  // outside the lock: the script may show message boxes
  return true;
}

int HeadlessBackend::TrackPopupMenu(const ui::Menu&, ui::Window& owner, ui::Point at) {
  std::lock_guard lock(mutex_);
  // Keeps just the owner's address, which does not extend the window's life; compare it, but don't
  // follow it once the window may be gone.
  popups_.push_back({&owner, at});
  if (popup_answers_.empty()) {
    if (Strict()) throw UnscriptedInteraction("unscripted popup menu");
    return 0;
  }
  int command = popup_answers_.front();
  popup_answers_.pop_front();
  return command;
}

void HeadlessBackend::OnModal(int template_id, ModalScript script) {
  std::lock_guard lock(mutex_);
  // One script per template id: a second call for the same id replaces the first instead of
  // queueing behind it.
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

std::vector<ShownPopup> HeadlessBackend::Popups() const {
  std::lock_guard lock(mutex_);
  return popups_;
}

std::optional<ui::Picture> HeadlessBackend::ClipboardPicture() const {
  const std::uint64_t text_changes = ClipboardTextChanges();
  std::lock_guard lock(mutex_);
  // Any text change since the stamp, even to an empty string, makes the stored picture stale. It
  // is not erased, merely withheld.
  if (text_changes != clipboard_picture_at_) return std::nullopt;
  return clipboard_picture_;
}

void HeadlessBackend::Reset() {
  HeadlessServices::Reset();
  std::lock_guard lock(mutex_);
  // The stamp can keep its old value, because without a picture ClipboardPicture returns nullopt
  // whether or not the counts match.
  clipboard_picture_.reset();
  clipboard_refuses_ = false;
  modal_scripts_.clear();
  modal_dialogs_.clear();
  file_answers_.clear();
  folder_answers_.clear();
  colour_answers_.clear();
  font_answers_.clear();
  print_answers_.clear();
  popup_answers_.clear();
  popups_.clear();
  file_dialogs_.clear();
  printed_.clear();
}

HeadlessBackend& Headless() {
  // Built on the first call and shared by later ones, so state left by one test reaches the next
  // unless Reset runs between them.
  static HeadlessBackend backend;
  return backend;
}

}  // namespace platform
