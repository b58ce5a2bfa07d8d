#pragma once
// The worker of a window's long run (a working window's analysis). A
// WorkerThread owns one thread at a time: Start runs the work on it at the
// lowest scheduling priority, catches whatever the work throws (an engine's
// fatal error, an unscripted dialog in a test) and hands the outcome to the
// UI thread, where `done` runs while the window that started the run still
// exists. The work talks to the UI thread only through posted messages
// (PostToWindow, as the run protocol's completion messages are) and
// synchronous calls (message boxes, WithDialogOnUiThread). The destructor
// waits for the thread; a UI thread that waits keeps serving the worker's
// synchronous calls, so a worker inside a dialog cannot dead-lock it. A
// window declares its WorkerThread after the members the work uses, so that
// the thread has ended before they are destroyed.
//
//   worker_.Start(*this, [this] { RunTraits(); },
//                 [this](const WorkerOutcome& outcome) {
//                   if (outcome.Failed()) ShowRunFailure(outcome.message);
//                 });

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "platform/ui/message_loop.h"
#include "platform/ui/window.h"

namespace platform::ui {

struct WorkerOutcome {
  std::exception_ptr error;  // what the work threw; null when it returned
  std::string message;       // the exception's text
  bool Failed() const { return error != nullptr; }
};

class WorkerThread {
 public:
  using Work = std::function<void()>;
  using Done = std::function<void(const WorkerOutcome&)>;

  WorkerThread() = default;
  ~WorkerThread() { Join(); }
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Starts `work` for the (created) window `owner`; `done` follows on the UI
  // thread with the outcome, unless the owner is destroyed first. A run that
  // has ended but not been joined is joined first; throws std::logic_error
  // while one is still going.
  void Start(Window& owner, Work work, Done done);
  // True from Start until the work has returned or thrown.
  bool IsRunning() const { return running_.load(); }
  // Waits until the thread has ended (see the file comment).
  void Join();
  // The window the run belongs to: workers post their messages to it.
  WindowHandle OwnerHandle() const { return owner_; }

  // The cancel request that the window sets and the work reads between its
  // steps: 0 none; other values mean what the window says. Start clears it.
  void SetCancel(int code) { cancel_.store(code); }
  int Cancel() const { return cancel_.load(); }

  // Time since the last Start on the layer's clock (virtual in tests).
  std::int64_t ElapsedMs() const;
  std::int64_t ElapsedSeconds() const { return ElapsedMs() / 1000; }

 private:
  void Run(const Work& work, const Done& done);

  std::thread thread_;
  std::atomic<bool> running_{false};
  std::atomic<int> cancel_{0};
  WindowHandle owner_ = 0;
  std::int64_t started_ms_ = 0;
  std::mutex mutex_;
  std::condition_variable ended_;
};

// Runs `use` with a dialog of type D made from `args`, all on the UI thread
// (the dialog is built, run, read and destroyed there) while the calling
// worker waits; returns what `use` returns. An exception from the dialog or
// from `use` is rethrown in the worker.
//
//   int chosen = WithDialogOnUiThread<CCimMarkersDlg>([&](CCimMarkersDlg& d) {
//     d.m_count = count;
//     int result = d.DoModal();
//     markers = d.m_markers;
//     return result;
//   });
template <typename D, typename Use, typename... Args>
auto WithDialogOnUiThread(Use use, Args&&... args) -> decltype(use(std::declval<D&>())) {
  return RunOnUiThread([&] {
    D dialog(std::forward<Args>(args)...);
    return use(dialog);
  });
}

}  // namespace platform::ui
