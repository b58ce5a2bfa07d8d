/*
 * Registers the one application object in a process-wide pointer and keeps its quit request. The
 * destructor clears the pointer, after which another object may be built.
 */
#include "platform/ui/application.h"

#include <stdexcept>

#include "platform/ui/backend.h"
#include "platform/ui/window.h"

namespace platform::ui {

namespace {
Application* instance = nullptr;
}  // namespace

Application::Application() {
  if (instance != nullptr) throw std::logic_error("a second application object");
  instance = this;
}

Application::~Application() { instance = nullptr; }

Application* Application::Instance() { return instance; }

void Application::SetMainWindow(Window* window) { main_window_ = window; }

void Application::Quit(int exit_code) {
  quit_ = true;
  exit_code_ = exit_code;
  // Comes after the flag is set, so that a loop woken by it finds the request.
  CurrentBackend().QueueChanged();
}

}  // namespace platform::ui
