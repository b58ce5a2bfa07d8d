#pragma once
// The application object: the last target of command routing, the first
// filter of user input (PreTranslateMessage), idle processing and the main
// window. One exists at a time; it registers itself while it lives.

#include "platform/ui/command_target.h"
#include "platform/ui/events.h"

namespace platform::ui {

class Window;

class Application : public CommandTarget {
 public:
  Application();
  ~Application() override;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The living application object, or nullptr.
  static Application* Instance();

  // Start-up; false ends the program.
  virtual bool InitInstance() { return true; }
  // Sees user input before any window; true takes it.
  virtual bool PreTranslateMessage(Window& /*target*/, const InputEvent& /*event*/) {
    return false;
  }
  // Idle processing after the queue has emptied; `count` counts the calls
  // since the last message. Return true to be called again.
  virtual bool OnIdle(int /*count*/) { return false; }

  Window* MainWindow() const { return main_window_.Get(); }
  void SetMainWindow(Window* window);

  // Asks the event loop to end (the backend's loop watches this).
  void Quit(int exit_code = 0);
  bool QuitRequested() const { return quit_; }
  int ExitCode() const { return exit_code_; }

 private:
  WeakLink<Window> main_window_;
  bool quit_ = false;
  int exit_code_ = 0;
};

}  // namespace platform::ui
