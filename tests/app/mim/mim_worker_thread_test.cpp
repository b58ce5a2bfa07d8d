// The MIM window's worker thread on the headless backend: the job runs on
// the worker, its completion message reaches the window with the arguments
// 10 and 20 however the job ended, and Cancel writes the library's cancel
// text.

#include "app/mim/mim_worker_thread.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

#include "analyses/mim/mim_progress_page.h"
#include "foundation/process_exit.h"
#include "platform/ui/headless_script.h"

namespace {

class MimWindow : public platform::ui::Window {
 public:
  MimWindow() {
    OnMessage(MimWorkerThread::kJobDoneMessage, [this](std::intptr_t w, std::intptr_t l) {
      messages.emplace_back(w, l);
      outcomes.push_back(worker.Outcome());
      // The handler may start the next job at once.
      EXPECT_FALSE(worker.IsRunning());
    });
  }
  std::vector<std::pair<std::intptr_t, std::intptr_t>> messages;
  std::vector<MimJobOutcome> outcomes;
  MimWorkerThread worker;  // last: joined before the other members go
};

TEST(MimWorkerThreadTest, AJobEndsWithItsCompletionMessageHoweverItEnds) {
  platform::ui::test::Script script;
  MimWindow window;
  window.Create();
  MimJobRecord job;
  job.mimJobCode = kMimScoreSearch;
  std::thread::id ran_on;
  MimInProcessJobs jobs;
  jobs.scoreSearch = [&ran_on](MimJobRecord& record) {
    ran_on = std::this_thread::get_id();
    record.mimProgressLabel.Set("QTL-01");
    return MimJobOutcome{MimJobOutcome::Ending::kCancelled, "cancelled"};
  };
  window.worker.Start(window, job, jobs);
  ASSERT_TRUE(script.PumpUntil([&] { return !window.messages.empty(); }));
  EXPECT_EQ(window.messages[0], (std::pair<std::intptr_t, std::intptr_t>{10, 20}));
  EXPECT_EQ(window.outcomes[0].ending, MimJobOutcome::Ending::kCancelled);
  EXPECT_NE(ran_on, std::this_thread::get_id());
  EXPECT_EQ(job.mimProgressLabel.Get(), "QTL-01");

  // A job that throws (an engine error) ends as a failed job, with its message.
  jobs.scoreSearch = [](MimJobRecord&) -> MimJobOutcome {
    throw ProcessExit(1, "Out of memory in dmatrix()");
  };
  window.worker.Start(window, job, jobs);
  ASSERT_TRUE(script.PumpUntil([&] { return window.messages.size() == 2; }));
  EXPECT_EQ(window.outcomes[1].ending, MimJobOutcome::Ending::kFailed);
  EXPECT_EQ(window.outcomes[1].message, "Out of memory in dmatrix()");

  window.worker.Cancel();
  EXPECT_EQ(MimProgressPage().Read(), "* Cancel... *");
}

}  // namespace
