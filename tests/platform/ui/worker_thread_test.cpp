/*
 * Checks how a worker thread reports to the window that started it. Work runs on the worker, while
 * posted messages, the outcome callback and dialogs the worker asks for are handled on the UI
 * thread, here the test's own thread, when it pumps the script. A run therefore makes no visible
 * progress until the test pumps. The tests note thread ids and the order of events, and cover
 * chained runs, exceptions, dialogs and a window closed in the middle of a run.
 */
#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/headless_script.h"
#include "platform/ui/worker_thread.h"
#include "sample_templates.h"

namespace platform::ui {
namespace {

using namespace sample;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr std::uint32_t kWorkerRunDone = kUserMessage + 0x0A;

// An engine error as the engine reports it: an exception with its text.
class EngineExit : public std::exception {
 public:
  const char* what() const noexcept override { return "Out of memory in dmatrix()"; }
};

// A working window: its run posts a completion message, and the helper
// reports the outcome.
class RunWindow : public Window {
 public:
  // Keeps a reference, so the vector must outlive the window. The lambda writes this->events
  // because the plain name would mean the constructor's parameter.
  explicit RunWindow(std::vector<std::string>& events) : events(events) {
    OnMessage(kWorkerRunDone,
              [this](std::intptr_t, std::intptr_t) { this->events.push_back("done message"); });
  }
  void Start(WorkerThread::Work work) {
    // The work runs on the worker thread; the callback with its outcome runs on the UI thread, so
    // it may touch events without a lock.
    worker.Start(*this, std::move(work), [this](const WorkerOutcome& outcome) {
      ui_thread_saw_outcome = std::this_thread::get_id();
      this->events.push_back(outcome.Failed() ? "failed: " + outcome.message : "ended");
    });
  }
  std::vector<std::string>& events;
  std::thread::id ui_thread_saw_outcome;
  WorkerThread worker;  // last: the thread is joined before the other members go
};

// A dialog that notes the threads it was built and deleted on.
struct DialogThreads {
  std::thread::id built;
  std::thread::id deleted;
};

class MarkersDialog : public Dialog {
 public:
  // The thread record lives outside the dialog, since its last entry is written by the destructor.
  explicit MarkersDialog(DialogThreads& threads) : Dialog(kSampleDialog), threads_(threads) {
    threads_.built = std::this_thread::get_id();
  }
  ~MarkersDialog() override { threads_.deleted = std::this_thread::get_id(); }
  std::string name;
  void DoDataExchange(DataExchange& exchange) override { exchange.Text(kName, name); }

 private:
  DialogThreads& threads_;
};

class WorkerThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSampleTemplates();
    window.Create();
  }
  // Two entries are expected, the posted message and the outcome, so waiting for the worker alone
  // could stop the pump too early.
  bool Ended() { return !window.worker.IsRunning() && window.events.size() >= 2; }

  test::Script script;
  // Before window, which holds a reference to it.
  std::vector<std::string> events;
  RunWindow window{events};
};

TEST_F(WorkerThreadTest, ARunPostsItsMessageAndItsOutcomeReachesTheUiThread) {
  std::atomic<int> priority{0};
  // Taken on the UI thread, so the worker carries just a handle and never touches the window
  // object.
  WindowHandle handle = window.Handle();
  window.Start([&priority, handle] {
    // On Linux the nice value belongs to the thread, so asking with the thread id gives the
    // worker's own priority, not that of the test's thread.
    priority = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    PostToWindow(handle, kWorkerRunDone, 10, 20);
  });
  ASSERT_TRUE(script.PumpUntil([&] { return Ended(); }));
  EXPECT_THAT(window.events, ElementsAre("done message", "ended"));
  EXPECT_EQ(window.ui_thread_saw_outcome, std::this_thread::get_id());
  EXPECT_EQ(priority, 19);  // the lowest
  // The run is over, but elapsed time still counts from its start on the script's clock, which
  // moves only when told to; hence exactly 3725.
  script.AdvanceClock(std::chrono::seconds(3725));
  EXPECT_EQ(window.worker.ElapsedSeconds(), 3725);
}

TEST_F(WorkerThreadTest, ACompletionCanStartTheNextRun) {
  // Each completion starts the next run at once, as a permutation test's
  // window does between traits; twenty of them give the race every chance.
  constexpr int kRuns = 20;
  std::atomic<int> runs{0};
  int completions = 0;
  // Captures itself by reference to hand itself to the next run, so it must stay alive until the
  // last completion.
  std::function<void(const WorkerOutcome&)> next = [&](const WorkerOutcome& outcome) {
    EXPECT_FALSE(outcome.Failed()) << outcome.message;
    EXPECT_FALSE(window.worker.IsRunning());
    // Completions 1 to 19 each start another run and the 20th does not: with the first run below
    // that makes 20. The worker must already count as stopped here, or it could not be started
    // again.
    if (++completions < kRuns) window.worker.Start(window, [&runs] { ++runs; }, next);
  };
  window.worker.Start(window, [&runs] { ++runs; }, next);
  ASSERT_TRUE(script.PumpUntil([&] { return completions == kRuns; }));
  EXPECT_EQ(runs.load(), kRuns);
}

TEST_F(WorkerThreadTest, AnEngineErrorInTheWorkerBecomesAFailedOutcome) {
  window.Start([handle = window.Handle()] {
    throw EngineExit();
    PostToWindow(handle, kWorkerRunDone);  // never reached
  });
  ASSERT_TRUE(script.PumpUntil([&] { return !window.events.empty(); }));
  // Gives a stray completion message the chance to arrive, so the single entry below is proof that
  // none was posted.
  script.PumpUntilIdle();
  EXPECT_THAT(window.events, ElementsAre("failed: Out of memory in dmatrix()"));
}

TEST_F(WorkerThreadTest, ADialogForTheWorkerIsBuiltRunAndDeletedOnTheUiThread) {
  DialogThreads threads;
  script.OnModal(kSampleDialog, [](Dialog& dialog) {
    dialog.Edit(kName).Type("D1M3");
    dialog.Press(IDOK);
  });
  std::string chosen;
  int result = 0;
  window.Start([&] {
    // Blocks the worker until the UI thread has built, run and deleted the dialog, then returns
    // the lambda's result. The arguments after the lambda go to the dialog's constructor.
    result = WithDialogOnUiThread<MarkersDialog>(
        [&](MarkersDialog& dialog) {
          int answer = dialog.DoModal();
          // Copied inside the lambda, because the dialog no longer exists when the call returns.
          chosen = dialog.name;
          return answer;
        },
        threads);
  });
  // This pump also serves the dialog; without it the worker would wait forever.
  ASSERT_TRUE(script.PumpUntil([&] { return !window.events.empty(); }));
  EXPECT_THAT(window.events, ElementsAre("ended"));
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(chosen, "D1M3");
  EXPECT_EQ(threads.built, std::this_thread::get_id());
  EXPECT_EQ(threads.deleted, std::this_thread::get_id());
}

TEST_F(WorkerThreadTest, AnUnscriptedDialogInTheWorkerFailsTheRunWithItsId) {
  DialogThreads threads;
  window.Start([&] {
    // No script is registered for the dialog, so DoModal throws on the UI thread. The error has to
    // travel back to the worker and end the run as failed; 500 is kSampleDialog.
    WithDialogOnUiThread<MarkersDialog>([](MarkersDialog& dialog) { return dialog.DoModal(); },
                                        threads);
  });
  ASSERT_TRUE(script.PumpUntil([&] { return !window.events.empty(); }));
  ASSERT_EQ(window.events.size(), 1u);
  EXPECT_THAT(window.events[0], HasSubstr("unscripted modal dialog 500"));
}

TEST_F(WorkerThreadTest, ClosingTheWindowWhileItsWorkerWaitsForADialogDoesNotHang) {
  DialogThreads threads;
  script.OnModal(kSampleDialog, [](Dialog& dialog) { dialog.Press(IDCANCEL); });
  std::atomic<bool> asked{false};
  std::vector<std::string> doomed_events;
  auto doomed = std::make_unique<RunWindow>(doomed_events);
  doomed->Create();
  doomed->Start([&] {
    // Set just before the request, so the window may close shortly before or after the dialog is
    // asked for; both must work.
    asked = true;
    WithDialogOnUiThread<MarkersDialog>([](MarkersDialog& dialog) { return dialog.DoModal(); },
                                        threads);
  });
  while (!asked) std::this_thread::yield();
  doomed.reset();  // joins the worker, serving its dialog meanwhile
  // Nothing was pumped before the reset, so the dialog was served while the destructor waited.
  EXPECT_EQ(threads.deleted, std::this_thread::get_id());
  script.PumpUntilIdle();  // the outcome finds its window gone
  EXPECT_TRUE(doomed_events.empty());
}

}  // namespace
}  // namespace platform::ui
