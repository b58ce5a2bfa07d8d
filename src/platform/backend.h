#pragma once
// The services that the window side asks of the desktop: message boxes, the
// clipboard, launching programs and the status-bar progress bar. One backend
// answers them for the whole process: the headless backend (tests and batch
// runs) unless the workbench installs its own.

#include <string>
#include <vector>

namespace platform {

class Backend {
 public:
  virtual ~Backend() = default;

  // Shows a message box and returns the button pressed (IDOK, IDYES, ...).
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
};

// The backend in use; the headless one until another is installed.
Backend& CurrentBackend();

// Installs a backend (not owned); nullptr restores the headless one.
void InstallBackend(Backend* backend);

}  // namespace platform
