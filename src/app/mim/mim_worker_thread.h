#pragma once
// The MIM window's worker thread (MimThreadProc): one job of the window's job
// record (analyses/mim_workbench/mim_job_record.h) run by RunMimJob on the
// platform layer's worker helper, at the lowest priority. When the job has
// ended, however it ended (an exception becomes a failed outcome), and the
// worker no longer counts as running, the completion message WM_USER + 30
// with the arguments 10 and 20 is posted to the window; its handler reads
// Outcome() and the record, and may start the next job.
//
//   OnMessage(MimWorkerThread::kJobDoneMessage, [this](auto, auto) { OnMimJobDone(); });
//   ...
//   job_.mimJobCode = kMimEstimate;            // the record, written while no job runs
//   worker_.Start(*this, job_, inProcessJobs_);
//   ...
//   void OnCancel() { worker_.Cancel(); }     // "* Cancel... *" on the page "MMFDEMO"
//
// The window keeps its job controls disabled from Start until the message,
// so the record and its files stay as Start left them; the timer may read
// the record's progress fields meanwhile (the label under its lock).

#include <cstdint>

#include "analyses/mim_workbench/mim_worker.h"
#include "platform/ui/window.h"
#include "platform/ui/worker_thread.h"

class MimWorkerThread {
 public:
  static constexpr std::uint32_t kJobDoneMessage = platform::ui::kUserMessage + 30;

  // Starts the job for the (created) window; throws std::logic_error while
  // a job runs. The record and the in-process jobs must outlive the job.
  void Start(platform::ui::Window& window, MimJobRecord& job, const MimInProcessJobs& inProcess);
  bool IsRunning() const { return worker_.IsRunning(); }
  // How the last job ended; read after the completion message.
  const MimJobOutcome& Outcome() const { return outcome_; }
  // Asks the running library job to end: writes the cancel text on the
  // progress page, where the library reads it between candidates.
  void Cancel();

 private:
  MimJobOutcome outcome_;
  platform::ui::WorkerThread worker_;  // last: joined before the outcome goes
};
