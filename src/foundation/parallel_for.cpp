#include "foundation/parallel_for.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <mutex>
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

bool ParallelFor(int count, int workers, const std::function<void(int worker, int index)>& task,
                 const std::atomic<bool>* stop) {
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  std::exception_ptr failure;
  std::mutex failureMutex;
  const auto run = [&](int worker) {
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
  std::vector<std::thread> helpers;
  helpers.reserve(static_cast<size_t>(threads - 1));
  for (int w = 1; w < threads; ++w) helpers.emplace_back(run, w);
  run(0);
  for (std::thread& helper : helpers) helper.join();
  if (failure) std::rethrow_exception(failure);
  // Every index was handed out unless the stop flag ended the handing out.
  return next.load() >= count;
}
