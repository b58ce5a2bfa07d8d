/*
 * Runs UI work on one thread: any thread may queue messages, commands and closures under mutex_,
 * and the UI thread takes them out one at a time, resolving window handles only at dispatch.
 * PumpUntilIdle ties the parts together: it drains the queue, fires due timers, paints, then does
 * one idle pass. Timers, filters, pictures and the idle count have no lock, so they must be
 * touched on the UI thread only. Handlers run with mutex_ released, which lets them post again
 * without deadlock.
 */
#include "platform/ui/message_loop.h"

#include <algorithm>
#include <exception>

#include "platform/ui/backend.h"
#include "platform/ui/application.h"
#include "platform/ui/recording_canvas.h"

namespace platform::ui {

MessageLoop& Loop() {
  static MessageLoop loop;
  return loop;
}

void MessageLoop::BindToCurrentThread() {
  std::lock_guard lock(mutex_);
  ui_thread_ = std::this_thread::get_id();
}

bool MessageLoop::IsUiThread() const {
  std::lock_guard lock(mutex_);
  return ui_thread_ == std::this_thread::get_id();
}

void MessageLoop::Enqueue(Posted item) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(item));
  }
  // Notified after the lock is released, so a woken thread does not at once block on mutex_. This
  // wakes WaitForPosted, while QueueChanged tells the backend's own event loop.
  posted_.notify_all();
  CurrentBackend().QueueChanged();
}

void MessageLoop::PostMessage(WindowHandle target, std::uint32_t message, std::intptr_t wparam,
                              std::intptr_t lparam) {
  Posted item;
  item.kind = Posted::Kind::kMessage;
  item.target = target;
  item.message = message;
  item.wparam = wparam;
  item.lparam = lparam;
  Enqueue(std::move(item));
}

void MessageLoop::PostCommand(WindowHandle target, int command_id) {
  Posted item;
  item.kind = Posted::Kind::kCommand;
  item.target = target;
  // The command id travels in the message field; DispatchOne casts it back to int.
  item.message = static_cast<std::uint32_t>(command_id);
  Enqueue(std::move(item));
}

void MessageLoop::PostCall(std::function<void()> call) {
  Posted item;
  item.kind = Posted::Kind::kCall;
  item.call = std::move(call);
  Enqueue(std::move(item));
}

// Blocks the caller until the UI thread has served the call from DispatchOne or ServeWaitingCall.
// If the UI thread does neither, for example while it waits for this very worker, both threads
// hang.
void MessageLoop::RunOnUiThread(const std::function<void()>& call) {
  if (IsUiThread()) {
    call();
    return;
  }
  struct Waiter {
    std::mutex mutex;
    std::condition_variable done_signal;
    bool done = false;
    std::exception_ptr error;
  };
  // Shared, because the serving thread still uses the mutex and signal while the caller may
  // already be waking and returning. `call` can be captured by reference, since the caller's frame
  // stays until done is set.
  auto waiter = std::make_shared<Waiter>();
  auto serve = [waiter, &call] {
    std::exception_ptr error;
    try {
      call();
    } catch (...) {
      error = std::current_exception();
    }
    // The error moves to the waiter so that its last owner is the waiting
    // thread, which rethrows it.
    std::lock_guard lock(waiter->mutex);
    waiter->error = std::move(error);
    waiter->done = true;
    waiter->done_signal.notify_all();
  };
  {
    std::lock_guard lock(mutex_);
    waiting_calls_.push_back(serve);
  }
  posted_.notify_all();
  CurrentBackend().QueueChanged();
  std::exception_ptr error;
  {
    std::unique_lock lock(waiter->mutex);
    waiter->done_signal.wait(lock, [&] { return waiter->done; });
    error = std::move(waiter->error);
  }
  if (error) std::rethrow_exception(error);
}

void MessageLoop::SetTimer(WindowHandle target, int timer_id, int period_ms) {
  // A zero or negative period becomes 1 ms. The first tick comes one full period from now: set at
  // 5000 with period 200, it is due at 5200.
  period_ms = std::max(period_ms, 1);
  Timer timer{target, timer_id, period_ms, CurrentBackend().NowMs() + period_ms};
  auto same = std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) {
    return t.target == target && t.id == timer_id;
  });
  if (same != timers_.end()) *same = timer;  // set again: restarts its period
  else timers_.push_back(timer);
  CurrentBackend().QueueChanged();
}

void MessageLoop::KillTimer(WindowHandle target, int timer_id) {
  std::erase_if(timers_, [&](const Timer& t) { return t.target == target && t.id == timer_id; });
}

void MessageLoop::KillTimers(WindowHandle target) {
  std::erase_if(timers_, [&](const Timer& t) { return t.target == target; });
}

bool MessageLoop::HasTimer(WindowHandle target, int timer_id) const {
  return std::any_of(timers_.begin(), timers_.end(),
                     [&](const Timer& t) { return t.target == target && t.id == timer_id; });
}

std::optional<std::int64_t> MessageLoop::NextTimerDue() const {
  std::optional<std::int64_t> next;
  for (const Timer& timer : timers_)
    if (!next || timer.due_ms < *next) next = timer.due_ms;
  return next;
}

bool MessageLoop::ServeWaitingCall() {
  std::function<void()> call;
  {
    std::lock_guard lock(mutex_);
    if (waiting_calls_.empty()) return false;
    // Moved out under the lock and run after it is released, because the call may itself post and
    // mutex_ is not recursive.
    call = std::move(waiting_calls_.front());
    waiting_calls_.pop_front();
  }
  HandlerScope handler;
  call();
  return true;
}

bool MessageLoop::DispatchOne() {
  if (ServeWaitingCall()) {
    idle_count_ = 0;
    return true;
  }
  Posted item;
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return false;
    item = std::move(queue_.front());
    queue_.pop_front();
  }
  // Any dispatched item restarts the idle count, so OnIdle sees 0 again on the next idle pass. The
  // reset happens even when the target window turns out to be gone.
  idle_count_ = 0;
  HandlerScope handler;
  if (item.kind == Posted::Kind::kCall) {
    item.call();
    return true;
  }
  Window* window = FromHandle(item.target);
  if (window == nullptr) return true;  // the window is gone: the message is dropped
  if (item.kind == Posted::Kind::kCommand)
    window->RouteCommand(static_cast<int>(item.message));
  else
    window->OnUserMessage(item.message, item.wparam, item.lparam);
  return true;
}

int MessageLoop::FireDueTimers() {
  // The clock is read once. Each fired timer is moved past this value, so a timer with a very
  // short period cannot keep the loop here.
  std::int64_t now = CurrentBackend().NowMs();
  int fired = 0;
  for (;;) {
    // The earliest due timer; a handler may set or kill timers meanwhile.
    auto due = std::min_element(timers_.begin(), timers_.end(),
                                [](const Timer& a, const Timer& b) { return a.due_ms < b.due_ms; });
    if (due == timers_.end() || due->due_ms > now) return fired;
    // Copied and rescheduled before the handler runs, because OnTimer may set or kill timers and
    // so invalidate `due`.
    Timer timer = *due;
    // Missed ticks collapse into one. Due at 1000 with period 100 and now 1030, the next is 1100;
    // with now 1350 it is max(1100, 1351) = 1351, not a burst of catch-up ticks.
    due->due_ms = std::max(timer.due_ms + timer.period_ms, now + 1);
    Window* window = FromHandle(timer.target);
    if (window == nullptr) {
      // A timer whose window is gone takes all timers of that handle with it, and does not count
      // as fired.
      KillTimers(timer.target);
      continue;
    }
    ++fired;
    idle_count_ = 0;
    HandlerScope handler;
    window->OnTimer(timer.id);
  }
}

bool MessageLoop::HasPosted() const {
  std::lock_guard lock(mutex_);
  return !queue_.empty() || !waiting_calls_.empty();
}

void MessageLoop::PumpUntilIdle() {
  for (;;) {
    while (DispatchOne()) {
    }
    // Timer handlers may have posted, so the queue is drained again before anything is painted.
    if (FireDueTimers() > 0 || HasPosted()) continue;
    // One painting pass; a paint handler that posts something is pumped
    // again, one that invalidates its own window waits for the next pump.
    PaintPending();
    if (!HasPosted()) break;
  }
  RunIdle();
}

namespace {

// The created, visible windows of a tree, parents before their children.
void CollectShown(Window& window, std::vector<WindowHandle>& handles) {
  // A hidden or uncreated window cuts off its whole subtree, so a visible child of a hidden parent
  // is not painted.
  if (!window.IsCreated() || !window.IsVisible()) return;
  handles.push_back(window.Handle());
  for (Window* child : window.Children()) CollectShown(*child, handles);
}

}  // namespace

void MessageLoop::PaintPending() {
  if (CurrentBackend().PaintsWindows()) return;
  HandlerScope handler;
  std::vector<WindowHandle> shown;
  for (Window* window : TopLevelWindows()) CollectShown(*window, shown);
  // A paint handler may destroy windows: each is looked up again.
  for (WindowHandle handle : shown) {
    Window* window = FromHandle(handle);
    if (window == nullptr || !window->NeedsPaint()) continue;
    RecordingCanvas canvas(window->ClientSize());
    window->Paint(canvas);
    if (window->IsCreated()) pictures_[handle] = canvas.TakePicture();
  }
}

std::optional<Picture> MessageLoop::LastPicture(const Window& window) const {
  auto found = pictures_.find(window.Handle());
  if (found == pictures_.end()) return std::nullopt;
  return found->second;
}

void MessageLoop::ForgetPicture(WindowHandle window) { pictures_.erase(window); }

void MessageLoop::RunIdle() {
  HandlerScope handler;
  Application* app = Application::Instance();
  // The count passed is 0 for the first idle pass after activity, then 1, 2 and so on while
  // nothing is dispatched and no timer fires.
  if (app != nullptr) app->OnIdle(idle_count_++);
  // An idle update may destroy other windows, so each one is looked up by
  // its handle again before its turn.
  std::vector<WindowHandle> handles;
  for (Window* window : TopLevelWindows()) handles.push_back(window->Handle());
  for (WindowHandle handle : handles)
    if (Window* window = FromHandle(handle)) window->OnIdleUpdate();
}

// The predicate covers items queued before the wait began and spurious wakeups. It returns false
// on timeout; a timer coming due does not end the wait.
bool MessageLoop::WaitForPosted(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return posted_.wait_for(lock, timeout,
                          [&] { return !queue_.empty() || !waiting_calls_.empty(); });
}

bool MessageLoop::DispatchInput(Window& target, const InputEvent& event) {
  HandlerScope handler;
  // Iterates over a copy, so a filter may add or remove filters while it runs. One removed during
  // this pass can still be called once more.
  for (auto& [id, filter] : std::vector(filters_))
    if (filter(target, event)) return true;
  if (Application* app = Application::Instance())
    if (app->PreTranslateMessage(target, event)) return true;
  for (Window* window = &target; window != nullptr; window = window->Parent())
    if (window->PreTranslateInput(event)) return true;
  target.OnInput(event);
  return false;
}

int MessageLoop::AddInputFilter(InputFilter filter) {
  filters_.emplace_back(next_filter_id_, std::move(filter));
  return next_filter_id_++;
}

void MessageLoop::RemoveInputFilter(int filter_id) {
  std::erase_if(filters_, [&](const auto& entry) { return entry.first == filter_id; });
}

// Leaves waiting_calls_ alone: each entry has a thread blocked on it, and dropping one would leave
// that thread waiting forever.
void MessageLoop::Reset() {
  {
    std::lock_guard lock(mutex_);
    queue_.clear();
  }
  timers_.clear();
  filters_.clear();
  pictures_.clear();
  idle_count_ = 0;
}

}  // namespace platform::ui
