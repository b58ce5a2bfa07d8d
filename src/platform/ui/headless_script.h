#pragma once
// The headless test driver. A Script installs the headless backend in
// strict mode and makes the test's thread the UI thread; every dialog,
// question, chooser and popup the code under test opens must be scripted,
// or it throws UnscriptedInteraction naming it. Plain OK message boxes need
// no script; every box is recorded. The destructor resets the backend, the
// message loop and the resources.
//
//   platform::ui::test::Script script;
//   script.OnModal(159, [](Dialog& d) {     // when dialog 159 opens...
//     d.Radio(1188).Click();
//     d.Edit(1091).Type("2");
//     d.Press(IDOK);
//   });
//   script.AnswerMessageBox(IDYES);          // the next question
//   view.Press(1011);                        // START
//   script.PumpUntilIdle();                  // posted messages
//   script.AdvanceClock(std::chrono::seconds(1));  // timers fire
//   script.LastPicture(view);                // what pumping painted
//   EXPECT_EQ(script.MessageBoxTexts().back(), "...");

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/headless_backend.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/picture.h"

namespace platform::ui::test {

class Script {
 public:
  Script();
  ~Script();
  Script(const Script&) = delete;
  Script& operator=(const Script&) = delete;

  HeadlessBackend& Backend() { return Headless(); }

  // Answers.
  void OnModal(int template_id, std::function<void(Dialog&)> script);
  // The same with the dialog's own class; a dialog of another class fails
  // the test.
  template <typename D>
  void OnModal(int template_id, std::function<void(D&)> script) {
    OnModal(template_id, [template_id, script = std::move(script)](Dialog& dialog) {
      auto* typed = dynamic_cast<D*>(&dialog);
      if (typed == nullptr)
        throw std::logic_error("modal dialog " + std::to_string(template_id) +
                               " is not of the class its script expects");
      script(*typed);
    });
  }
  void AnswerMessageBox(int answer);
  void AnswerFile(const std::string& path);  // the next open or save dialog
  void CancelFile();
  void AnswerFolder(const std::string& folder);
  void AnswerColour(Colour colour);
  void AnswerFont(const Font& font);
  void AnswerPrint(const PrintSetup& setup);
  void CancelPrint();
  void AnswerPopupMenu(int command);  // 0 dismisses the menu

  // Records.
  std::vector<std::string> MessageBoxTexts() const;
  std::vector<int> ModalDialogs() const { return Headless().ModalDialogs(); }
  std::vector<PrintedDocument> Printed() const { return Headless().PrintedDocuments(); }
  std::optional<Picture> ClipboardPicture() const { return Headless().ClipboardPicture(); }

  // The message loop and the clock.
  void PumpUntilIdle();
  // Pumps, waiting for posts from worker threads, until `done` holds;
  // false when `timeout` passed first.
  bool PumpUntil(const std::function<bool()>& done,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Moves the virtual clock on, firing each timer as its time comes and
  // pumping the queue after each.
  void AdvanceClock(std::chrono::milliseconds span);
  std::int64_t NowMs() const;

  // User input and painting.
  void Input(Window& target, const InputEvent& event);
  void KeyDown(Window& target, int key, bool control = false, bool shift = false);
  // A window's drawing on a recording canvas of its client size.
  Picture Paint(Window& window);
  // What the loop last painted of a window (see MessageLoop::PaintPending).
  std::optional<Picture> LastPicture(const Window& window) const {
    return Loop().LastPicture(window);
  }
};

}  // namespace platform::ui::test
