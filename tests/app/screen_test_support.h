#pragma once
// What the on-screen tests of the windows share: the screen session whose
// events they handle, pumping it until a condition holds or for a span, and
// screenshots saved in the test's build folder (VELTRIX_SCREENSHOT_DIR).

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/wx/gui_session.h"
#include "resources/register_all.h"

namespace screen_test {

inline platform::wx::GuiSession* session = nullptr;

// Handles the screen's events until `done` holds; false when `limit` passed.
inline bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    session->ProcessPendingEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

inline void PumpFor(std::chrono::milliseconds span) {
  PumpUntil([] { return false; }, span);
}

// Saves the screen as `name` in the test's build folder; a blank picture fails.
inline void Screenshot(const std::string& name) {
  const std::string path = std::string(VELTRIX_SCREENSHOT_DIR) + "/" + name;
  const platform::wx::ScreenshotInfo shot = platform::wx::SaveScreenshot(path);
  EXPECT_TRUE(shot.saved) << path;
  EXPECT_GT(shot.distinct_colours, 16) << path << " is blank";
}

// The test program's main: the tests run on a screen session with the
// application's resources and, where given, its windows registered.
inline int RunOnScreen(int argc, char** argv, void (*register_windows)() = nullptr) {
  ::testing::InitGoogleTest(&argc, argv);
  platform::wx::GuiSession gui(argc, argv);
  session = &gui;
  resources::RegisterAll();
  if (register_windows != nullptr) register_windows();
  return RUN_ALL_TESTS();
}

}  // namespace screen_test
