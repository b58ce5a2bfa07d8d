#include "foundation/parallel_for.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

int WorkerThreadCount() {
  if (const char* text = std::getenv("VELTRIX_THREADS")) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end != text && *end == '\0' && value >= 1) {
      return static_cast<int>(std::min<long>(value, 1024));
    }
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

namespace {

// Helper threads kept from call to call: starting a thread costs far more
// than waking one, and loops such as the steps of a stepwise regression ask
// for threads hundreds of times a second. One call uses the pool at a time;
// a call made meanwhile (from another thread, or from within a task) starts
// threads of its own. The pool is never destroyed, so that its threads,
// which wait without running, never outlive it.
class HelperPool {
 public:
  // Runs job(0) on the calling thread and job(1) .. job(helpers) on pool
  // threads, and returns when every job that started has ended; false, with
  // nothing run, when the pool is in use. A helper that wakes only after
  // job(0) has returned skips the call: job(0) returns once nothing is left
  // to hand out. Where the machine starts no further thread, the job runs
  // on the helpers the pool has.
  bool Run(int helpers, const std::function<void(int)>& job) {
    bool idle = false;
    if (!m_inUse.compare_exchange_strong(idle, true)) return false;
    {
      const std::lock_guard<std::mutex> lock(m_mutex);
      try {
        for (; m_started < helpers; ++m_started) {
          std::thread([this, number = m_started + 1] { Serve(number); }).detach();
        }
      } catch (const std::system_error&) {
      }
      m_job = &job;
      m_wanted = std::min(helpers, m_started);
      m_open = true;
      ++m_generation;
    }
    m_wake.notify_all();
    job(0);
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_open = false;
      m_finished.wait(lock, [this] { return m_running == 0; });
      m_job = nullptr;
    }
    m_inUse.store(false);
    return true;
  }

 private:
  void Serve(int number) {
    long seen = 0;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
      m_wake.wait(lock, [&] { return m_generation != seen; });
      seen = m_generation;
      if (!m_open || number > m_wanted) continue;
      ++m_running;
      const std::function<void(int)>* job = m_job;
      lock.unlock();
      (*job)(number);
      lock.lock();
      if (--m_running == 0) m_finished.notify_one();
    }
  }

  std::atomic<bool> m_inUse{false};
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_finished;
  int m_started = 0;  // helper threads, numbered 1 .. m_started
  const std::function<void(int)>* m_job = nullptr;
  int m_wanted = 0;      // helpers 1 .. m_wanted may take part in the current job
  bool m_open = false;   // helpers may still join the current job
  int m_running = 0;     // helpers running the current job
  long m_generation = 0;
};

HelperPool& Helpers() {
  static HelperPool* pool = new HelperPool;
  return *pool;
}

}  // namespace

bool ParallelFor(int count, int workers, const std::function<void(int worker, int index)>& task,
                 const std::atomic<bool>* stop) {
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  std::exception_ptr failure;
  std::mutex failureMutex;
  const std::function<void(int)> run = [&](int worker) {
    for (;;) {
      if (failed.load() || (stop != nullptr && stop->load())) return;
      const int index = next.fetch_add(1);
      if (index >= count) return;
      try {
        task(worker, index);
      } catch (...) {
        const std::lock_guard<std::mutex> lock(failureMutex);
        if (!failure) failure = std::current_exception();
        failed.store(true);
        return;
      }
    }
  };
  const int threads = std::max(1, std::min(workers, count));
  if (threads == 1 || !Helpers().Run(threads - 1, run)) {
    // The threads the machine starts; the calling thread's run(0) takes
    // what they leave.
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<size_t>(threads - 1));
    try {
      for (int w = 1; w < threads; ++w) helpers.emplace_back(run, w);
    } catch (const std::system_error&) {
    }
    run(0);
    for (std::thread& helper : helpers) helper.join();
  }
  if (failure) std::rethrow_exception(failure);
  // Every index was handed out unless the stop flag ended the handing out.
  return next.load() >= count;
}
