#include "platform/headless_backend.h"

#include "platform/message_box.h"

namespace platform {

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
  boxes_.push_back({text, caption, style});
  if (answers_.empty()) return DefaultAnswer(style);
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
}

bool HeadlessBackend::Launch(const std::vector<std::string>& argv) {
  std::lock_guard lock(mutex_);
  launched_.push_back(argv);
  return true;
}

void HeadlessBackend::ShowStatusProgress(int, int) {}

void HeadlessBackend::QueueAnswer(int answer) {
  std::lock_guard lock(mutex_);
  answers_.push_back(answer);
}

std::vector<ShownMessageBox> HeadlessBackend::MessageBoxes() const {
  std::lock_guard lock(mutex_);
  return boxes_;
}

std::vector<std::vector<std::string>> HeadlessBackend::Launched() const {
  std::lock_guard lock(mutex_);
  return launched_;
}

void HeadlessBackend::Reset() {
  std::lock_guard lock(mutex_);
  answers_.clear();
  boxes_.clear();
  launched_.clear();
  clipboard_.clear();
}

HeadlessBackend& Headless() {
  static HeadlessBackend backend;
  return backend;
}

}  // namespace platform
