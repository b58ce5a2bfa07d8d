/*
 * Checks what reaches a window through the message loop and when: posted commands and messages,
 * timers, idle updates, input and calls from worker threads. A recorder window writes down what
 * its handlers receive. Posted work waits until the test pumps, and timers fire as the test
 * advances a virtual clock. The test's own thread is the UI thread, so a worker that waits for it
 * gets on only while the test pumps.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>

#include "platform/clock.h"
#include "platform/ui/application.h"
#include "platform/ui/headless_script.h"
#include "platform/ui/message_loop.h"

namespace platform::ui {
namespace {

using ::testing::ElementsAre;

constexpr std::uint32_t kRunDone = kUserMessage + 0x0A;

class Recorder : public Window {
 public:
  Recorder() {
    // The flag is true only while command 1 is being handled, so the entry tells whether the
    // posted command ran inside that handler or after it.
    OnCommandId(10001, [this] { log.push_back("posted:" + std::string(handling ? "during" : "after")); });
    OnCommandId(1, [this] {
      handling = true;
      PostCommand(10001);  // runs once this handler has returned
      log.push_back("handler");
      handling = false;
    });
    OnMessage(kRunDone, [this](std::intptr_t wparam, std::intptr_t lparam) {
      log.push_back("done:" + std::to_string(wparam) + "," + std::to_string(lparam));
    });
  }
  // The time is that of the virtual clock, so the expected ticks are exact.
  void OnTimer(int id) override { ticks.push_back({id, NowMs()}); }
  void OnInput(const InputEvent& event) override { inputs.push_back(event.kind); }
  bool handling = false;
  std::vector<std::string> log;
  std::vector<std::pair<int, std::int64_t>> ticks;
  std::vector<InputKind> inputs;
};

class MessageLoopTest : public ::testing::Test {
 protected:
  void SetUp() override { window.Create(); }
  test::Script script;
  Recorder window;
};

TEST_F(MessageLoopTest, PostedCommandsRunAfterTheCurrentHandler) {
  // Routing runs the handler at once, without a pump; only the command it posts has to wait.
  window.RouteCommand(1);
  EXPECT_THAT(window.log, ElementsAre("handler"));
  script.PumpUntilIdle();
  EXPECT_THAT(window.log, ElementsAre("handler", "posted:after"));
}

TEST_F(MessageLoopTest, AWorkersCompletionMessageReachesItsWindowByHandle) {
  WindowHandle handle = window.Handle();
  // The worker gets a copy of the handle, not the window, so a message that comes late can find no
  // window and be dropped.
  std::thread worker([handle] { PostToWindow(handle, kRunDone, 10, 20); });
  worker.join();
  EXPECT_TRUE(window.log.empty());
  script.PumpUntilIdle();
  EXPECT_THAT(window.log, ElementsAre("done:10,20"));

  // A message to a window that is gone is dropped.
  window.Destroy();
  PostToWindow(handle, kRunDone, 1, 2);
  script.PumpUntilIdle();
  EXPECT_EQ(window.log.size(), 1u);
  EXPECT_EQ(FromHandle(handle), nullptr);
}

TEST_F(MessageLoopTest, TimersFireWhenTheVirtualClockPassesThem) {
  window.SetTimer(1, 1000);
  script.AdvanceClock(std::chrono::milliseconds(999));
  EXPECT_TRUE(window.ticks.empty());
  script.AdvanceClock(std::chrono::milliseconds(1));
  window.SetTimer(2, 1500);
  // One advance from 1000 to 4000 runs each tick at its own due time. Timer 2 was set at 1000, so
  // it is due at 2500 and 4000, between and beside the ticks of timer 1; at 4000 the lower id
  // comes first.
  script.AdvanceClock(std::chrono::milliseconds(3000));
  EXPECT_THAT(window.ticks, ElementsAre(std::pair{1, 1000}, std::pair{1, 2000}, std::pair{2, 2500},
                                        std::pair{1, 3000}, std::pair{1, 4000}, std::pair{2, 4000}));
  window.KillTimer(1);
  window.KillTimer(2);
  EXPECT_FALSE(Loop().HasTimer(window.Handle(), 1));
  script.AdvanceClock(std::chrono::seconds(10));
  EXPECT_EQ(window.ticks.size(), 6u);
  // Destroying a window ends its timers.
  window.SetTimer(3, 100);
  window.Destroy();
  script.AdvanceClock(std::chrono::seconds(1));
  EXPECT_EQ(window.ticks.size(), 6u);
}

TEST_F(MessageLoopTest, IdleProcessingFollowsAnEmptyQueue) {
  class IdleApp : public Application {
   public:
    bool OnIdle(int count) override {
      counts.push_back(count);
      // False asks for no further idle call, so each pump adds one count.
      return false;
    }
    std::vector<int> counts;
  } app;
  script.PumpUntilIdle();
  script.PumpUntilIdle();
  window.PostCommand(10001);
  script.PumpUntilIdle();
  // The second pump handled no message and goes on to 1; the posted command before the third
  // starts the count again at 0.
  EXPECT_THAT(app.counts, ElementsAre(0, 1, 0));
}

TEST_F(MessageLoopTest, AnIdleUpdateMayDestroyAnotherWindow) {
  // Whichever of the two windows idles first destroys the other; the other
  // must not be reached afterwards.
  struct Closer : Window {
    void OnIdleUpdate() override {
      ++updates;
      // This points to the test's own unique_ptr, so resetting it destroys the window and also
      // leaves a null for the test to see.
      if (other != nullptr) other->reset();
    }
    std::unique_ptr<Closer>* other = nullptr;
    int updates = 0;
  };
  auto first = std::make_unique<Closer>();
  auto second = std::make_unique<Closer>();
  first->other = &second;
  second->other = &first;
  first->Create();
  second->Create();
  script.PumpUntilIdle();
  // The two comparisons differ only if exactly one window is left, which also makes the choice in
  // the next line valid.
  ASSERT_NE(first == nullptr, second == nullptr);
  EXPECT_EQ((first ? first : second)->updates, 1);
}

TEST_F(MessageLoopTest, TheProgramEndsWithItsMainWindowWhateverWindowsAreLeft) {
  // A window kept hidden for later (a closed result graph) stays until the
  // end; it must not keep the program running.
  Application app;
  Recorder kept;
  kept.Create();
  kept.Show(false);
  Recorder dialog;
  dialog.Create();
  app.SetMainWindow(&window);
  dialog.Destroy();
  EXPECT_FALSE(app.QuitRequested());
  // The hidden window still exists at this point, and the program is asked to quit all the same.
  window.Destroy();
  EXPECT_TRUE(app.QuitRequested());
  EXPECT_EQ(app.ExitCode(), 0);
}

TEST_F(MessageLoopTest, InputPassesThePreTranslationHooksFirst) {
  // A splash window's filter takes key and button presses while it lives.
  class SplashApp : public Application {
   public:
    bool PreTranslateMessage(Window&, const InputEvent& event) override {
      return splash && (event.kind == InputKind::kKeyDown || event.kind == InputKind::kLButtonDown);
    }
    bool splash = true;
  } app;
  class Child : public Recorder {
   public:
    bool PreTranslateInput(const InputEvent& event) override {
      return event.kind == InputKind::kRButtonDown;  // a tree view's own mouse handling
    }
  };
  auto& child = static_cast<Recorder&>(window.AddChild(std::make_unique<Child>()));
  // True means that a hook took the event, false that it went on to the window.
  EXPECT_TRUE(Loop().DispatchInput(child, {InputKind::kKeyDown, {}, 'A'}));  // taken
  EXPECT_FALSE(Loop().DispatchInput(child, {InputKind::kMouseMove, {3, 4}}));  // delivered
  app.splash = false;
  script.KeyDown(child, 'A');
  script.Input(child, {InputKind::kRButtonDown, {3, 4}});
  // The filter stays in force until it is removed by the number returned here.
  int filter = Loop().AddInputFilter([](Window&, const InputEvent& e) {
    return e.kind == InputKind::kChar;
  });
  script.Input(child, {InputKind::kChar, {}, 'x'});
  Loop().RemoveInputFilter(filter);
  script.Input(child, {InputKind::kChar, {}, 'x'});
  // The first key was taken by the application, the right button by the child and the first
  // character by the filter, so three of six events arrive.
  EXPECT_THAT(child.inputs,
              ElementsAre(InputKind::kMouseMove, InputKind::kKeyDown, InputKind::kChar));
}

TEST_F(MessageLoopTest, RunOnUiThreadCarriesResultsAndErrorsBackToTheWorker) {
  std::thread::id ui = std::this_thread::get_id();
  std::atomic<int> stage = 0;
  bool ran_on_ui = false;
  std::string error;
  std::thread worker([&] {
    // Returns only once the function has run, so capturing locals by reference is sound and stage
    // 1 cannot come early.
    RunOnUiThread([&] { ran_on_ui = std::this_thread::get_id() == ui; });
    stage = 1;
    try {
      // The exception is thrown on the UI thread but arrives in the worker, where the catch below
      // receives it with its type and text.
      RunOnUiThread([] { throw std::runtime_error("cannot create"); });
    } catch (const std::runtime_error& e) {
      error = e.what();
    }
    Pause(500);  // costs nothing headless
    stage = 2;
  });
  // Pumping has to come before the join, because each RunOnUiThread call waits for this thread.
  EXPECT_TRUE(script.PumpUntil([&] { return stage == 2; }));
  worker.join();
  EXPECT_TRUE(ran_on_ui);
  EXPECT_EQ(error, "cannot create");
  EXPECT_EQ(Headless().PausedMs(), 500);
}

}  // namespace
}  // namespace platform::ui
