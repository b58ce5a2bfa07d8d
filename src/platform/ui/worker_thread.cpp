#include "platform/ui/worker_thread.h"

#include <chrono>
#include <stdexcept>

#include <sys/resource.h>
#include <unistd.h>

#include "platform/clock.h"

namespace platform::ui {

namespace {

// The lowest priority the scheduler gives an ordinary thread, so that the
// windows stay responsive while a run computes. A refusal changes nothing.
void LowerThisThreadsPriority() {
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
}

WorkerOutcome Outcome(std::exception_ptr error) {
  WorkerOutcome outcome;
  outcome.error = error;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& exception) {
    outcome.message = exception.what();
  } catch (...) {
    outcome.message = "unknown error";
  }
  return outcome;
}

}  // namespace

void WorkerThread::Start(Window& owner, Work work, Done done) {
  if (IsRunning()) throw std::logic_error("a worker that is still running was started again");
  if (!owner.IsCreated()) throw std::logic_error("a worker for a window that does not exist");
  Join();
  owner_ = owner.Handle();
  started_ms_ = platform::NowMs();
  cancel_.store(0);
  running_.store(true);
  thread_ = std::thread([this, work = std::move(work), done = std::move(done)] {
    Run(work, done);
  });
}

void WorkerThread::Run(const Work& work, const Done& done) {
  LowerThisThreadsPriority();
  WorkerOutcome outcome;
  try {
    work();
  } catch (...) {
    outcome = Outcome(std::current_exception());
  }
  // The run counts as ended before its completion is posted, so that the
  // completion may start the next run.
  {
    std::lock_guard lock(mutex_);
    running_.store(false);
    ended_.notify_all();
  }
  WindowHandle owner = owner_;
  Loop().PostCall([owner, done, outcome] {
    if (FromHandle(owner) != nullptr) done(outcome);
  });
}

void WorkerThread::Join() {
  if (!thread_.joinable()) return;
  if (Loop().IsUiThread()) {
    std::unique_lock lock(mutex_);
    while (running_.load()) {
      lock.unlock();
      while (Loop().ServeWaitingCall()) {
      }
      lock.lock();
      ended_.wait_for(lock, std::chrono::milliseconds(10), [this] { return !running_.load(); });
    }
  }
  thread_.join();
}

std::int64_t WorkerThread::ElapsedMs() const { return platform::NowMs() - started_ms_; }

}  // namespace platform::ui
