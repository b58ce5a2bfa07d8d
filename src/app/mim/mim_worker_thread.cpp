#include "app/mim/mim_worker_thread.h"

#include <exception>

#include "analyses/mim/mim_progress_page.h"
#include "platform/ui/message_loop.h"

void MimWorkerThread::Start(platform::ui::Window& window, MimJobRecord& job,
                            const MimInProcessJobs& inProcess) {
  outcome_ = {};
  worker_.Start(
      window,
      [this, &job, &inProcess] {
        try {
          outcome_ = RunMimJob(job, inProcess);
        } catch (const std::exception& error) {
          outcome_ = MimJobOutcome::Failed(error.what());
        }
      },
      // The message is posted once the worker counts as ended (on the UI
      // thread), so that its handler may start the next job at once.
      [this](const platform::ui::WorkerOutcome&) {
        platform::ui::PostToWindow(worker_.OwnerHandle(), kJobDoneMessage, 10, 20);
      });
}

void MimWorkerThread::Cancel() { MimProgressPage().RequestCancel(); }
