/*
 * Implements the headless desktop as a thin layer over one process-wide state. The service objects
 * hold no data here: each method reaches the state through a locking view, so separate objects
 * share queued answers, records, clipboard and clock. Scripting calls set up the state, service
 * calls consume or update it, and inspection calls return copies.
 */
#include "platform/headless_services.h"

#include <deque>
#include <mutex>

#include "platform/message_box.h"

namespace platform {
namespace {

// The state of the process's one headless desktop.
struct HeadlessDesktopState {
  std::mutex mutex;
  bool strict = false;
  std::deque<int> answers;
  std::vector<ShownMessageBox> boxes;
  std::vector<std::vector<std::string>> launched;
  std::string clipboard;
  std::uint64_t clipboard_changes = 0;
  HeadlessServices::Progress progress;
  int wait_cursor_depth = 0;
  int paused_ms = 0;
  std::int64_t now_ms = 0;
};

// Created on first use, so it is ready even when called during static initialisation.
HeadlessDesktopState& State() {
  static HeadlessDesktopState state;
  return state;
}

// The desktop's state, locked for the lifetime of the view.
class LockedState {
 public:
  // Used as a temporary, the view keeps the lock until the end of the full expression, long enough
  // for a return value to be copied. A method that needs several steps as one unit names the view
  // instead. Two views alive on one thread would deadlock, as the mutex is not recursive.
  LockedState() : state_(State()), lock_(state_.mutex) {}
  HeadlessDesktopState* operator->() { return &state_; }

 private:
  // Must stay declared before lock_, whose initialiser reads it; members are initialised in
  // declaration order.
  HeadlessDesktopState& state_;
  std::lock_guard<std::mutex> lock_;
};

}  // namespace

// Looks at the button bits alone; sets without a case here answer IDOK.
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

int HeadlessServices::ShowMessageBox(const std::string& text, const std::string& caption,
                                     unsigned style) {
  LockedState state;
  // Stored ahead of the strict check, so even a box that throws is recorded.
  state->boxes.push_back({text, caption, style});
  if (state->answers.empty()) {
    // A plain OK box needs no answer; a question does in strict mode.
    if (state->strict && (style & MB_BUTTONS_MASK) != MB_OK)
      throw UnscriptedInteraction("unscripted message box: \"" + text + "\"");
    return DefaultAnswer(style);
  }
  // Taken strictly in queue order, whatever buttons the box has.
  int answer = state->answers.front();
  state->answers.pop_front();
  return answer;
}

std::string HeadlessServices::ClipboardText() { return LockedState()->clipboard; }

void HeadlessServices::SetClipboardText(const std::string& text) {
  LockedState state;
  state->clipboard = text;
  // Counts calls, not differences: setting the same text again also raises it.
  ++state->clipboard_changes;
}

bool HeadlessServices::Launch(const std::vector<std::string>& argv) {
  LockedState()->launched.push_back(argv);
  return true;
}

void HeadlessServices::ShowStatusProgress(int position, int range) {
  LockedState()->progress = {position, range};
}

void HeadlessServices::SetWaitCursor(bool on) {
  LockedState()->wait_cursor_depth += on ? 1 : -1;
}

std::int64_t HeadlessServices::NowMs() { return LockedState()->now_ms; }

// Adds to the total without moving the virtual clock, which changes through SetNowMs and Reset.
void HeadlessServices::Pause(int milliseconds) { LockedState()->paused_ms += milliseconds; }

void HeadlessServices::SetStrict(bool strict) { LockedState()->strict = strict; }

bool HeadlessServices::Strict() const { return LockedState()->strict; }

void HeadlessServices::QueueAnswer(int answer) { LockedState()->answers.push_back(answer); }

void HeadlessServices::SetNowMs(std::int64_t now) { LockedState()->now_ms = now; }

std::vector<ShownMessageBox> HeadlessServices::MessageBoxes() const {
  return LockedState()->boxes;
}

std::vector<std::vector<std::string>> HeadlessServices::Launched() const {
  return LockedState()->launched;
}

HeadlessServices::Progress HeadlessServices::StatusProgress() const {
  return LockedState()->progress;
}

int HeadlessServices::WaitCursorDepth() const { return LockedState()->wait_cursor_depth; }

int HeadlessServices::PausedMs() const { return LockedState()->paused_ms; }

std::uint64_t HeadlessServices::ClipboardTextChanges() const {
  return LockedState()->clipboard_changes;
}

void HeadlessServices::Reset() {
  LockedState state;
  state->strict = false;
  state->answers.clear();
  state->boxes.clear();
  state->launched.clear();
  state->clipboard.clear();
  // Raised rather than zeroed, because clearing is a change too; a count remembered from before
  // the reset must not match again.
  ++state->clipboard_changes;
  state->progress = {};
  state->wait_cursor_depth = 0;
  state->paused_ms = 0;
  state->now_ms = 0;
}

HeadlessServices& HeadlessDesktop() {
  static HeadlessServices desktop;
  return desktop;
}

}  // namespace platform
