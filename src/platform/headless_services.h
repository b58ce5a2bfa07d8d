#pragma once
// The desktop of tests and batch runs: nothing is shown. A message box is
// recorded and answered from a script (queued answers; a box whose script is
// empty answers with its first button); the clipboard is a string; started
// programs are recorded; the status-bar progress and the wait cursor are
// remembered; the clock is virtual and Pause returns at once.
//
// A process has one headless desktop: every HeadlessServices object works on
// the same state, so the window model's headless backend (a HeadlessServices
// too) and the desktop services in use see the same boxes, answers, clipboard
// and clock.
//
// In strict mode (ui::test::Script turns it on) an interaction that needs an
// answer and has none scripted throws UnscriptedInteraction naming it, so a
// test states every one.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/desktop_services.h"

namespace platform {

struct ShownMessageBox {
  std::string text;
  std::string caption;
  unsigned style = 0;
};

// A dialog or message box appeared that the test did not script.
class UnscriptedInteraction : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class HeadlessServices : public virtual DesktopServices {
 public:
  int ShowMessageBox(const std::string& text, const std::string& caption,
                     unsigned style) override;
  std::string ClipboardText() override;
  void SetClipboardText(const std::string& text) override;
  bool Launch(const std::vector<std::string>& argv) override;
  void ShowStatusProgress(int position, int range) override;
  void SetWaitCursor(bool on) override;
  std::int64_t NowMs() override;
  void Pause(int milliseconds) override;

  // Scripting.
  void SetStrict(bool strict);
  bool Strict() const;
  void QueueAnswer(int answer);  // the next message box's answer
  void SetNowMs(std::int64_t now);

  // Inspection.
  std::vector<ShownMessageBox> MessageBoxes() const;
  std::vector<std::vector<std::string>> Launched() const;
  struct Progress {
    int position = 0;
    int range = 0;
  };
  Progress StatusProgress() const;
  int WaitCursorDepth() const;
  int PausedMs() const;  // total time asked for by Pause
  // Counts the changes of the clipboard's text, so that other clipboard
  // contents can tell whether text has replaced them since.
  std::uint64_t ClipboardTextChanges() const;

  // Forgets every script and record; leaves strict mode.
  void Reset();
};

// The process's headless desktop (the default desktop services).
HeadlessServices& HeadlessDesktop();

// The first button of a style's button set: what a box answers by default.
int DefaultAnswer(unsigned style);

}  // namespace platform
