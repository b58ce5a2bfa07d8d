#pragma once
// The UI thread's message queue. Everything in the window model runs on one
// thread, the UI thread; other threads reach it only through this queue:
// they post messages and commands to window handles, and RunOnUiThread runs
// a call there synchronously (a worker's message box or modal dialog).
//
// Posted items run in order, after the handler that posted them has returned,
// when the loop is pumped: by the backend's event loop, or by a test
// (ui::test::Script). Timers are periodic per window and id and run on the
// backend's clock; they fire when the clock passes their due time and, like
// the messages they stand for, are coalesced (one tick however late).
// When the queue empties, a backend that does not paint windows itself (the
// headless one) has the loop paint every visible window that needs it, each
// onto a recording canvas of its client size (parents before their
// children), keeping each window's last picture for tests. Then the loop
// runs idle processing: the application's OnIdle and every top-level
// window's update-UI refresh.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/ui/events.h"
#include "platform/ui/picture.h"
#include "platform/ui/window.h"

namespace platform::ui {

class MessageLoop {
 public:
  // Makes the calling thread the UI thread.
  void BindToCurrentThread();
  bool IsUiThread() const;

  // Any thread.
  void PostMessage(WindowHandle target, std::uint32_t message, std::intptr_t wparam,
                   std::intptr_t lparam);
  void PostCommand(WindowHandle target, int command_id);
  void PostCall(std::function<void()> call);
  // Runs `call` on the UI thread and returns when it has run; an exception
  // it throws is rethrown here. On the UI thread it simply runs. Such calls
  // are served before posted items, since a thread waits for them.
  void RunOnUiThread(const std::function<void()>& call);

  // UI thread.
  void SetTimer(WindowHandle target, int timer_id, int period_ms);
  void KillTimer(WindowHandle target, int timer_id);
  void KillTimers(WindowHandle target);
  bool HasTimer(WindowHandle target, int timer_id) const;
  std::optional<std::int64_t> NextTimerDue() const;
  // Runs one waiting RunOnUiThread call, else one posted item; false when
  // there was none.
  bool DispatchOne();
  // Runs one waiting RunOnUiThread call; false when there was none. (The UI
  // thread serves these while it waits for a worker to end.)
  bool ServeWaitingCall();
  // Fires the timers due at the backend's clock; returns how many fired.
  int FireDueTimers();
  // Runs posted items and due timers until there are none, then idle
  // processing once.
  void PumpUntilIdle();
  void RunIdle();
  // Paints the windows that need it when the backend does not (see above).
  void PaintPending();
  // The last picture painted by PaintPending of a window that exists.
  std::optional<Picture> LastPicture(const Window& window) const;
  void ForgetPicture(WindowHandle window);
  // Waits (really) until something is posted, at most `timeout`.
  bool WaitForPosted(std::chrono::milliseconds timeout);

  // User input for `target`: the input filters, the application's
  // PreTranslateMessage, then PreTranslateInput of the target and each of
  // its parents up to the top-level window (frames translate accelerators
  // there) may take it; otherwise the target's OnInput gets it. Returns
  // true when a filter took it, false when it reached OnInput (a screen
  // backend then lets the native control have the key too).
  bool DispatchInput(Window& target, const InputEvent& event);
  using InputFilter = std::function<bool(Window& target, const InputEvent& event)>;
  int AddInputFilter(InputFilter filter);
  void RemoveInputFilter(int filter_id);

  // Drops every posted item, timer and filter (tests start from nothing).
  void Reset();

 private:
  struct Posted {
    enum class Kind { kMessage, kCommand, kCall } kind = Kind::kCall;
    WindowHandle target = 0;
    std::uint32_t message = 0;
    std::intptr_t wparam = 0;
    std::intptr_t lparam = 0;
    std::function<void()> call;
  };
  struct Timer {
    WindowHandle target;
    int id;
    int period_ms;
    std::int64_t due_ms;
  };
  void Enqueue(Posted item);
  bool HasPosted() const;

  mutable std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<Posted> queue_;
  std::deque<std::function<void()>> waiting_calls_;  // RunOnUiThread
  std::thread::id ui_thread_ = std::this_thread::get_id();
  std::vector<Timer> timers_;  // UI thread only
  std::map<WindowHandle, Picture> pictures_;  // UI thread only
  std::vector<std::pair<int, InputFilter>> filters_;
  int next_filter_id_ = 1;
  int idle_count_ = 0;
};

MessageLoop& Loop();

// Shorthands for workers.
inline void PostToWindow(WindowHandle target, std::uint32_t message, std::intptr_t wparam = 0,
                         std::intptr_t lparam = 0) {
  Loop().PostMessage(target, message, wparam, lparam);
}
// Runs `call` on the UI thread (see MessageLoop::RunOnUiThread) and returns
// what it returns.
template <typename Call>
auto RunOnUiThread(Call call) -> decltype(call()) {
  using Result = decltype(call());
  if constexpr (std::is_void_v<Result>) {
    Loop().RunOnUiThread(call);
  } else {
    std::optional<Result> result;
    Loop().RunOnUiThread([&] { result.emplace(call()); });
    return std::move(*result);
  }
}

}  // namespace platform::ui
