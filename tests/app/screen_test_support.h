#pragma once
// What the on-screen tests of the windows share: the screen session whose
// events they handle, pumping it until a condition holds or for a span,
// screenshots saved in the test's build folder (VELTRIX_SCREENSHOT_DIR), and
// the test program's main, under which no test can wait for ever: every
// message box is answered at once and a test that outlasts its limit ends
// the program with its name.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/desktop_services.h"
#include "platform/ui/backend.h"
#include "platform/ui/message_loop.h"
#include "platform/wx/gui_session.h"
#include "resources/register_all.h"
#include "screen_steps.h"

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

// Message boxes shown on the screen: a helper saves the screen while the
// box is up and closes it with Escape; `closed` counts those closed.
class ScreenMessageBoxes : public platform::DesktopServices {
 public:
  ScreenMessageBoxes(platform::DesktopServices& others, std::string picture)
      : others_(others), picture_(std::move(picture)) {}
  int ShowMessageBox(const std::string& text, const std::string& caption,
                     unsigned style) override {
    texts.push_back(text);
    std::thread closer([this] {
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      platform::ui::RunOnUiThread([this] { Screenshot(picture_); });
      EXPECT_EQ(std::system("xdotool key Escape"), 0);
    });
    const int answer = screen_.ShowMessageBox(text, caption, style);
    closer.join();
    ++closed;
    return answer;
  }
  std::string ClipboardText() override { return others_.ClipboardText(); }
  void SetClipboardText(const std::string& text) override { others_.SetClipboardText(text); }
  bool Launch(const std::vector<std::string>& command) override { return others_.Launch(command); }
  void ShowStatusProgress(int position, int range) override {
    others_.ShowStatusProgress(position, range);
  }
  void SetWaitCursor(bool on) override { others_.SetWaitCursor(on); }
  std::int64_t NowMs() override { return others_.NowMs(); }
  void Pause(int milliseconds) override { others_.Pause(milliseconds); }

  std::vector<std::string> texts;
  int closed = 0;

 private:
  platform::DesktopServices& others_;
  platform::DesktopServices& screen_ = platform::CurrentBackend();
  std::string picture_;
};

// Message boxes answered at once and recorded as AnsweringDesktop does,
// except those whose text begins with `shown`: each of these shows on the
// screen and is saved as `picture` while it is up (ScreenMessageBoxes).
class ScreenShowsSome : public AnsweringDesktop {
 public:
  ScreenShowsSome(platform::DesktopServices& screen, std::string shown, std::string picture)
      : AnsweringDesktop(screen), shown_(std::move(shown)), boxes_(screen, std::move(picture)) {}
  int ShowMessageBox(const std::string& text, const std::string& caption,
                     unsigned style) override {
    if (!text.starts_with(shown_)) return AnsweringDesktop::ShowMessageBox(text, caption, style);
    return boxes_.ShowMessageBox(text, caption, style);
  }
  // The texts of the boxes shown on the screen, and how many were closed.
  const std::vector<std::string>& Shown() const { return boxes_.texts; }
  int ShownClosed() const { return boxes_.closed; }

 private:
  std::string shown_;
  ScreenMessageBoxes boxes_;
};

// Runs `action` with the screen's own message boxes, each saved as `picture`
// while it is up; the texts of those shown.
inline std::vector<std::string> ShownOnScreen(const std::string& picture,
                                              const std::function<void()>& action) {
  platform::DesktopServices& answering = platform::CurrentDesktop();
  ScreenMessageBoxes shown(answering, picture);
  platform::InstallDesktop(&shown);
  action();
  platform::InstallDesktop(&answering);
  return shown.texts;
}

// Ends the program when a test runs longer than `limit`, naming the test
// and the dialogs still open: a test waiting on a window nobody answers
// fails at its own limit, not at the test runner's.
class TestWatchdog : public ::testing::EmptyTestEventListener {
 public:
  explicit TestWatchdog(std::chrono::seconds limit) : limit_(limit) {
    thread_ = std::thread([this] { Watch(); });
  }
  ~TestWatchdog() override {
    {
      std::lock_guard lock(mutex_);
      ended_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  void OnTestStart(const ::testing::TestInfo& test) override {
    std::lock_guard lock(mutex_);
    name_ = std::string(test.test_suite_name()) + "." + test.name();
    until_ = std::chrono::steady_clock::now() + limit_;
    changed_.notify_all();
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    std::lock_guard lock(mutex_);
    name_.clear();
    changed_.notify_all();
  }

 private:
  void Watch() {
    std::unique_lock lock(mutex_);
    while (!ended_) {
      if (name_.empty()) {
        changed_.wait(lock);
        continue;
      }
      if (changed_.wait_until(lock, until_) == std::cv_status::no_timeout) continue;
      if (name_.empty() || std::chrono::steady_clock::now() < until_) continue;
      std::fprintf(stderr, "%s did not end within %lld s; it waits in: %s\n", name_.c_str(),
                   static_cast<long long>(limit_.count()), OpenDialogTitles().c_str());
      std::fflush(nullptr);
      std::_Exit(1);
    }
  }

  std::chrono::seconds limit_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string name_;
  std::chrono::steady_clock::time_point until_;
  bool ended_ = false;
  std::thread thread_;
};

// The limit of one screen test: long enough for a run under the sanitizers
// on a loaded two-core machine, short of the test runner's.
inline constexpr std::chrono::seconds kTestLimit{360};

// The test program's main: the tests run on a screen session with the
// application's resources and, where given, its windows registered; message
// boxes that a test does not answer itself are answered at once (Yes to a
// question) and printed.
inline int RunOnScreen(int argc, char** argv, void (*register_windows)() = nullptr) {
  ::testing::InitGoogleTest(&argc, argv);
  platform::wx::GuiSession gui(argc, argv);
  session = &gui;
  resources::RegisterAll();
  if (register_windows != nullptr) register_windows();
  platform::DesktopServices& screen = platform::CurrentDesktop();
  AnsweringDesktop answering(screen, [](const std::string& text) {
    std::printf("message box answered: %s\n", text.c_str());
  });
  platform::InstallDesktop(&answering);
  ::testing::UnitTest::GetInstance()->listeners().Append(new TestWatchdog(kTestLimit));
  const int failed = RUN_ALL_TESTS();
  platform::InstallDesktop(&screen);
  return failed;
}

}  // namespace screen_test
