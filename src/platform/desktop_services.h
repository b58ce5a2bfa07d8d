#pragma once
// The services that the program asks of the desktop: message boxes, the
// clipboard's text, starting programs, the progress bar of the main window's
// status bar, the wait cursor and the clock. One implementation answers them
// for the whole process: the headless desktop (tests and batch runs) unless
// the workbench installs its screen backend, which also realises the window
// model (platform/ui/backend.h). Nothing here knows the window model, so the
// layers below it (the foundation, the data set, the engine) use these
// services alone.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class DesktopServices {
 public:
  virtual ~DesktopServices() = default;

  // Shows a message box and returns the button pressed (IDOK, IDYES, ...).
  // May be called from any thread.
  virtual int ShowMessageBox(const std::string& text, const std::string& caption,
                             unsigned style) = 0;

  // The clipboard's plain text; empty when it holds no text.
  virtual std::string ClipboardText() = 0;
  virtual void SetClipboardText(const std::string& text) = 0;

  // Starts a program from an argument vector (never through a shell).
  // Returns false when it could not be started.
  virtual bool Launch(const std::vector<std::string>& argv) = 0;

  // The progress bar in the first pane of the main window's status bar.
  // A range of 0 removes the bar.
  virtual void ShowStatusProgress(int position, int range) = 0;

  // The wait cursor (hourglass) on or off.
  virtual void SetWaitCursor(bool on) = 0;

  // Milliseconds of the clock that timers run on.
  virtual std::int64_t NowMs() = 0;
  // Waits on the calling thread.
  virtual void Pause(int milliseconds) = 0;
};

// The desktop services in use; the headless desktop until others are
// installed.
DesktopServices& CurrentDesktop();

// Installs the desktop services (not owned); nullptr restores the headless
// desktop.
void InstallDesktop(DesktopServices* desktop);

}  // namespace platform
