/*
 * Drives the process-wide headless backend and message loop on behalf of a test. Script holds no
 * state of its own: its answers go into the backend's queues, and its records are read back from
 * there. Two Scripts alive together would thus share everything, and the first one destroyed would
 * wipe the other's setup. Pumping runs on real time in PumpUntil and on the virtual clock in
 * AdvanceClock.
 */
#include "platform/ui/headless_script.h"

#include "platform/ui/message_loop.h"
#include "platform/ui/printing.h"
#include "platform/ui/resources.h"

namespace platform::ui::test {

Script::Script() {
  InstallBackend(nullptr);
  Headless().Reset();
  // Must follow Reset, which leaves strict mode.
  Headless().SetStrict(true);
  Loop().Reset();
  Loop().BindToCurrentThread();
}

Script::~Script() {
  Loop().Reset();
  Headless().Reset();
  // Resources are cleared at the end but not in the constructor, so those loaded before a Script
  // is made stay usable in it.
  AppResources().Clear();
}

void Script::OnModal(int template_id, std::function<void(Dialog&)> script) {
  Headless().OnModal(template_id, std::move(script));
}

void Script::AnswerMessageBox(int answer) { Headless().QueueAnswer(answer); }
void Script::AnswerFile(const std::string& path) { Headless().QueueFileAnswer(path); }
void Script::CancelFile() { Headless().QueueFileAnswer(std::nullopt); }
void Script::AnswerFolder(const std::string& folder) { Headless().QueueFolderAnswer(folder); }
void Script::AnswerColour(Colour colour) { Headless().QueueColourAnswer(colour); }
void Script::AnswerFont(const Font& font) { Headless().QueueFontAnswer(font); }
void Script::AnswerPrint(const PrintSetup& setup) { Headless().QueuePrintAnswer(setup); }
void Script::CancelPrint() { Headless().QueuePrintAnswer(std::nullopt); }
void Script::AnswerPopupMenu(int command) { Headless().QueuePopupAnswer(command); }

std::vector<std::string> Script::MessageBoxTexts() const {
  std::vector<std::string> texts;
  for (const ShownMessageBox& box : Headless().MessageBoxes()) texts.push_back(box.text);
  return texts;
}

void Script::PumpUntilIdle() { Loop().PumpUntilIdle(); }

bool Script::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  // Measured on the real steady clock, since worker threads don't follow the virtual one. The
  // condition is tested before the time left, so even a zero timeout gets one pump and one check.
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    Loop().PumpUntilIdle();
    if (done()) return true;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // Waits in slices of at most 50 ms, so a condition that changes without a post is still
    // noticed. With 120 ms left it waits up to 50, with 20 left up to 20.
    Loop().WaitForPosted(std::min(left, std::chrono::milliseconds(50)));
  }
}

void Script::AdvanceClock(std::chrono::milliseconds span) {
  std::int64_t target = Headless().NowMs() + span.count();
  for (;;) {
    // Asked afresh in each round, because handlers run by the pump may start or stop timers. A
    // timer due exactly at the target still fires inside the loop.
    auto due = Loop().NextTimerDue();
    if (!due || *due > target) break;
    // The maximum keeps the clock from running backwards for an overdue timer: one due at 300 when
    // the time is 500 is handled at 500.
    Headless().SetNowMs(std::max(*due, Headless().NowMs()));
    Loop().PumpUntilIdle();
  }
  Headless().SetNowMs(target);
  Loop().PumpUntilIdle();
}

std::int64_t Script::NowMs() const { return Headless().NowMs(); }

void Script::Input(Window& target, const InputEvent& event) { Loop().DispatchInput(target, event); }

void Script::KeyDown(Window& target, int key, bool control, bool shift) {
  InputEvent event;
  event.kind = InputKind::kKeyDown;
  event.key = key;
  event.control = control;
  event.shift = shift;
  Input(target, event);
}

Picture Script::Paint(Window& window) { return RenderWindow(window); }

}  // namespace platform::ui::test
