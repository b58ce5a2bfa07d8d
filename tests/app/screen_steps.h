#pragma once
// What the on-screen tests of modal dialogs share: a desktop that answers
// message boxes at once (questions with Yes, or the answer a test gives) and
// records them, the open modal dialogs (their titles, cancelling them), steps
// run one after another on the UI thread while a dialog's modal loop goes
// on, the open dialog of a class, waits from a thread beside the UI thread,
// and a wait that a step can repeat until it ends.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/desktop_services.h"
#include "platform/message_box.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window.h"

namespace screen_test {

// The screen's desktop, except that message boxes are answered at once
// and recorded (`shown` runs first, while the box would be up), and no
// program is started.
class AnsweringDesktop : public virtual platform::DesktopServices {
 public:
  explicit AnsweringDesktop(platform::DesktopServices& screen,
                            std::function<void(const std::string&)> shown = {})
      : screen_(screen), shown_(std::move(shown)) {}
  int ShowMessageBox(const std::string& text, const std::string&, unsigned style) override {
    if (shown_) shown_(text);
    std::lock_guard lock(mutex_);
    texts_.push_back(text);
    return (style & platform::MB_BUTTONS_MASK) == platform::MB_YESNO ? question_answer_.load()
                                                                     : platform::IDOK;
  }
  // Questions are answered with `answer` (IDYES or IDNO) from now on.
  void AnswerQuestionsWith(int answer) { question_answer_ = answer; }
  std::string ClipboardText() override { return screen_.ClipboardText(); }
  void SetClipboardText(const std::string& text) override { screen_.SetClipboardText(text); }
  bool Launch(const std::vector<std::string>&) override { return true; }
  void ShowStatusProgress(int position, int range) override {
    screen_.ShowStatusProgress(position, range);
  }
  void SetWaitCursor(bool on) override { screen_.SetWaitCursor(on); }
  std::int64_t NowMs() override { return screen_.NowMs(); }
  void Pause(int milliseconds) override { screen_.Pause(milliseconds); }

  std::vector<std::string> Texts() {
    std::lock_guard lock(mutex_);
    return texts_;
  }

 private:
  platform::DesktopServices& screen_;
  std::function<void(const std::string&)> shown_;
  std::mutex mutex_;
  std::vector<std::string> texts_;
  std::atomic<int> question_answer_{platform::IDYES};
};

// The modal dialogs open now, innermost last (on the UI thread).
inline std::vector<platform::ui::Dialog*> OpenModalDialogs() {
  std::vector<platform::ui::Dialog*> open;
  for (platform::ui::Window* window : platform::ui::TopLevelWindows()) {
    auto* dialog = dynamic_cast<platform::ui::Dialog*>(window);
    if (dialog != nullptr && dialog->IsModal() && dialog->IsOpen()) open.push_back(dialog);
  }
  return open;
}

// From a thread beside the UI thread: cancels the open modal dialogs, so
// that a test whose steps gave up goes on to fail instead of waiting in
// them.
inline void CancelOpenModalDialogs() {
  platform::ui::Loop().RunOnUiThread([] {
    std::vector<platform::ui::Dialog*> open = OpenModalDialogs();
    for (auto dialog = open.rbegin(); dialog != open.rend(); ++dialog)
      (*dialog)->EndDialog(platform::IDCANCEL);
  });
}

// The titles of the open modal dialogs, for a message; asked of the UI
// thread from beside it, and "(no answer)" when the UI thread does not take
// the question within 2 seconds.
inline std::string OpenDialogTitles() {
  struct Answer {
    std::mutex mutex;
    std::condition_variable given;
    std::optional<std::string> titles;
  };
  auto answer = std::make_shared<Answer>();
  platform::ui::Loop().PostCall([answer] {
    std::string titles;
    for (platform::ui::Dialog* dialog : OpenModalDialogs())
      titles += (titles.empty() ? "\"" : ", \"") + dialog->Text() + "\"";
    std::lock_guard lock(answer->mutex);
    answer->titles = titles.empty() ? "no modal dialog" : titles;
    answer->given.notify_all();
  });
  std::unique_lock lock(answer->mutex);
  answer->given.wait_for(lock, std::chrono::seconds(2), [&] { return answer->titles.has_value(); });
  return answer->titles.value_or("(no answer)");
}

// Steps run one after another on the UI thread while a dialog's modal loop
// goes on: a helper thread hands each to the UI thread every 100 ms (and
// waits for it), so that the screen is drawn between them; a step is handed
// over again until it returns true. Steps not finished after 4 minutes are
// given up: the open modal dialogs are cancelled and Finished() stays false.
class Steps {
 public:
  using Step = std::function<bool()>;
  explicit Steps(std::vector<Step> steps) : steps_(std::move(steps)) {}
  ~Steps() { Stop(); }
  void Start() {
    thread_ = std::thread([this] {
      using namespace std::chrono_literals;
      const auto until = std::chrono::steady_clock::now() + 4min;
      while (!stop_ && next_ < steps_.size() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(100ms);
        platform::ui::Loop().RunOnUiThread([this] {
          if (!stop_ && steps_[next_]()) ++next_;
        });
      }
      if (!stop_ && next_ < steps_.size()) {
        std::fprintf(stderr, "step %zu of %zu did not end within 4 minutes\n", next_ + 1,
                     steps_.size());
        CancelOpenModalDialogs();
      }
    });
  }
  // After the modal loop: no step runs any more.
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  bool Finished() const { return next_ >= steps_.size(); }

 private:
  std::vector<Step> steps_;
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The open dialog of a class, looked up on the UI thread; nullptr when none.
template <typename Dlg>
Dlg* OpenDialogOf() {
  for (platform::ui::Window* window : platform::ui::TopLevelWindows()) {
    if (auto* dialog = dynamic_cast<Dlg*>(window); dialog != nullptr && dialog->IsOpen())
      return dialog;
  }
  return nullptr;
}

// From a thread beside the UI thread: waits until `holds` is true on the UI
// thread, at most `limit`; false when it never was, and then the open modal
// dialogs are cancelled, so that the UI thread, which may wait in one, goes
// on to fail the test.
inline bool WaitOnUi(const std::function<bool()>& holds, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  bool now = false;
  while (!now && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    platform::ui::Loop().RunOnUiThread([&] { now = holds(); });
  }
  if (!now) CancelOpenModalDialogs();
  return now;
}

// From a thread beside the UI thread: waits until a dialog of the class is
// open, at most `limit`; false when none opened.
template <typename Dlg>
bool WaitForDialogOf(std::chrono::milliseconds limit) {
  return WaitOnUi([] { return OpenDialogOf<Dlg>() != nullptr; }, limit);
}

// True once `span` has passed since the first call after the last wait
// ended.
class Wait {
 public:
  bool For(std::chrono::milliseconds span) {
    if (!started_) {
      started_ = true;
      since_ = std::chrono::steady_clock::now();
    }
    if (std::chrono::steady_clock::now() - since_ < span) return false;
    started_ = false;
    return true;
  }

 private:
  bool started_ = false;
  std::chrono::steady_clock::time_point since_;
};

}  // namespace screen_test
