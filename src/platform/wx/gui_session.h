#pragma once
// The workbench's screen: the wxWidgets backend of the window model. A
// GuiSession starts the toolkit on the calling thread (which becomes the UI
// thread), installs the backend, and runs the event loop; while it lives,
// every window the model creates appears on screen and the user's input
// flows back into the model. No toolkit header is included here.

#include <string>

#include "platform/ui/drawing.h"

namespace platform::ui {
class Window;
}

namespace platform::wx {

class GuiSession {
 public:
  // Starts the toolkit; throws std::runtime_error when it cannot (no display).
  GuiSession(int argc, char** argv);
  ~GuiSession();
  GuiSession(const GuiSession&) = delete;
  GuiSession& operator=(const GuiSession&) = delete;

  // Runs the event loop until the application object asks to quit or no
  // top-level window is left; returns the application's exit code (0 when
  // there is no application object).
  int Run();
  // Handles the events that are waiting (windows shown, painted, laid out)
  // and pumps the model's queue, then returns.
  void ProcessPendingEvents();
};

// The size of the display's work area (without panels and docks).
ui::Size DisplayWorkArea();

// What a screenshot held.
struct ScreenshotInfo {
  bool saved = false;
  int width = 0;
  int height = 0;
  int distinct_colours = 0;  // up to 256 are counted; a blank screen has 1
};

// Saves the whole screen as a PNG file.
ScreenshotInfo SaveScreenshot(const std::string& png_path);

}  // namespace platform::wx
