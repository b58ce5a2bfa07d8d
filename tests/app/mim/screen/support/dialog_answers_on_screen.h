#pragma once
// How the MIM window's screen tests answer the modal dialogs that its
// buttons open, as a user would: from threads beside the UI thread, which
// waits in the dialog.

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "../../../screen_steps.h"
#include "../../../screen_test_support.h"
#include "platform/message_box.h"
#include "platform/ui/message_loop.h"

namespace screen_test {

// Beside the UI thread: waits for a dialog of type D, works it on the UI
// thread, waits until `ready` holds (at most three minutes), saves the
// screen as `png` and presses OK. A dialog that is not ready by then is
// cancelled. False when no such dialog showed or it was not ready.
template <typename D>
bool AnswerDialog(
    const std::function<void(D&)>& work, const std::string& png,
    const std::function<bool(D&)>& ready = [](D&) { return true; }) {
  using namespace std::chrono_literals;
  if (!WaitForDialogOf<D>(30s)) return false;
  platform::ui::Loop().RunOnUiThread([&work] { work(*OpenDialogOf<D>()); });
  const bool done = WaitOnUi(
      [&ready] {
        D* dialog = OpenDialogOf<D>();
        return dialog == nullptr || ready(*dialog);
      },
      3min);
  std::this_thread::sleep_for(800ms);
  platform::ui::Loop().RunOnUiThread([&png, done] {
    D* dialog = OpenDialogOf<D>();
    if (dialog == nullptr) return;
    Screenshot(png);
    dialog->Press(done ? platform::IDOK : platform::IDCANCEL);
  });
  return done;
}

// Presses a button of the window while `answers` works the dialogs it
// opens; false when one of them did not show or end.
template <typename W>
bool PressWithAnswers(W& window, int button, const std::function<bool()>& answers) {
  std::atomic<bool> answered = false;
  std::thread answer([&answered, &answers] { answered = answers(); });
  window.Press(button);
  answer.join();
  return answered;
}

}  // namespace screen_test
