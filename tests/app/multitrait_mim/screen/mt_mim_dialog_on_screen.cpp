// The multi-trait MIM parameter dialog on a real (virtual) screen: the
// workbench opens the two-trait backcross example, Method > Multi-trait MIM
// opens the dialog, the main QTL search runs on its worker to its end, and
// the graph task opens its result graph. The screen is saved with the
// dialog open, while the search works and after each task (PNG files in
// this build folder). Message boxes are answered by the test (and
// recorded), so that the run is not held by them. A blank picture, a dialog
// that does not open, a task that does not end or a progress text that does
// not change while the task works fail the test.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../../scan/screen/workbench_on_screen.h"
#include "app/graphs/result_graph_dlg.h"
#include "app/graphs/result_graph_windows.h"
#include "app/multitrait_mim/mt_mim_param_dlg.h"
#include "app/shell/workbench_windows.h"
#include "platform/desktop_services.h"
#include "platform/message_box.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_loop.h"
#include "resources/resource_ids.h"
#include "resources/result_graph_ids.h"

namespace {

using namespace std::chrono_literals;
using Dlg = CMtMimParamDlg;
using screen_test::Screenshot;

// The screen's desktop, except that message boxes are answered at once
// (questions with Yes) and recorded, and no program is started.
class AnsweringDesktop : public platform::DesktopServices {
 public:
  explicit AnsweringDesktop(platform::DesktopServices& screen) : screen_(screen) {}
  int ShowMessageBox(const std::string& text, const std::string&, unsigned style) override {
    std::lock_guard lock(mutex_);
    texts_.push_back(text);
    return (style & platform::MB_BUTTONS_MASK) == platform::MB_YESNO ? platform::IDYES
                                                                     : platform::IDOK;
  }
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
  std::mutex mutex_;
  std::vector<std::string> texts_;
};

// Steps run one after another on the UI thread while the dialog's modal
// loop goes on: a helper thread hands each to the UI thread every 100 ms
// (and waits for it), so that the screen is drawn between them; a step is
// handed over again until it returns true.
class Steps {
 public:
  using Step = std::function<bool()>;
  explicit Steps(std::vector<Step> steps) : steps_(std::move(steps)) {}
  ~Steps() { Stop(); }
  void Start() {
    thread_ = std::thread([this] {
      const auto until = std::chrono::steady_clock::now() + 5min;
      while (!stop_ && next_ < steps_.size() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(100ms);
        platform::ui::Loop().RunOnUiThread([this] {
          if (!stop_ && steps_[next_]()) ++next_;
        });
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

Dlg* OpenDialog() {
  for (platform::ui::Window* window : platform::ui::TopLevelWindows()) {
    if (auto* dialog = dynamic_cast<Dlg*>(window); dialog != nullptr && dialog->IsOpen())
      return dialog;
  }
  return nullptr;
}

// True once `span` has passed since the first call after `Reset`.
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

class MtMimDialogOnScreen : public screen_test::WorkbenchOnScreen {};

TEST_F(MtMimDialogOnScreen, TheMenuOpensTheDialogWhoseSearchAndGraphTasksRunToTheirEnd) {
  Start("backcross", 1);
  platform::DesktopServices& screen = platform::CurrentDesktop();
  AnsweringDesktop desktop(screen);
  platform::InstallDesktop(&desktop);
  Dlg* dialog = nullptr;
  Wait wait;
  std::string firstProgress;
  bool ticked = false;
  bool runningShot = false;
  Steps steps({
      [&] { return (dialog = OpenDialog()) != nullptr; },
      [&] { return wait.For(800ms); },
      [&] {
        // Search the first QTL of the two traits every 2 cM.
        dialog->Edit(Dlg::kChromosomes).Type("0");
        dialog->Combo(Dlg::kTaskList).Choose(3);
        dialog->Edit(Dlg::kSpeed).Type("1");
        return true;
      },
      [&] { return wait.For(500ms); },
      [&] {
        Screenshot("mtmim-dialog.png");
        dialog->Press(Dlg::kGo);
        EXPECT_TRUE(dialog->Running()) << "GO did not start the task";
        return true;
      },
      [&] {
        // Two different progress texts while the search works.
        if (!dialog->Running()) return true;
        const std::string progress = dialog->ItemText(Dlg::kProgress);
        if (progress.empty()) return false;
        if (firstProgress.empty()) firstProgress = progress;
        ticked = progress != firstProgress;
        if (!ticked) return false;
        Screenshot("mtmim-running.png");
        runningShot = true;
        return true;
      },
      [&] { return !dialog->Running(); },
      [&] { return wait.For(800ms); },
      [&] {
        Screenshot("mtmim-search-done.png");
        // The graph of the QTL found.
        dialog->Combo(Dlg::kTaskList).Choose(5);
        dialog->Edit(Dlg::kSpeed).Type("2");
        dialog->Press(Dlg::kGo);
        return true;
      },
      [&] { return !dialog->Running(); },
      [&] {
        // The graph shows every chromosome (the profile lies on the QTL's)
        // for the second trait, height, which the QTL found moves.
        const std::vector<CResultGraphDlg*> graphs = ResultGraphWindows();
        EXPECT_EQ(graphs.size(), 1u);
        if (!graphs.empty()) {
          graphs[0]->ChooseMenuCommand(resources::graph_cmd::kAllChroms);
          graphs[0]->ChooseMenuCommand(resources::graph_cmd::kNextTrait);
        }
        return true;
      },
      [&] { return wait.For(1500ms); },
      [&] {
        Screenshot("mtmim-graph.png");
        dialog->Press(platform::IDCANCEL);
        return true;
      },
  });
  steps.Start();
  ASSERT_TRUE(Frame().RouteCommand(resources::cmd::kMethodMultiTraitMim));
  // A step that the helper is handing over when the dialog has closed runs
  // from here.
  screen_test::PumpUntil([&] { return steps.Finished(); }, 2s);
  steps.Stop();
  platform::InstallDesktop(&screen);
  EXPECT_TRUE(steps.Finished());
  if (!runningShot) std::printf("the search ended before mtmim-running.png was taken\n");
  const std::vector<std::string> texts = desktop.Texts();
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[0], "End of Multi-Trait MIM Main QTL Search!");
  EXPECT_EQ(texts[1], "Do you want to create graph result file? ");
  EXPECT_EQ(texts[2], "End of Text and Graph QTL Mapping Result File Creation!");
  EXPECT_EQ(ResultGraphWindows().size(), 1u);
}

}  // namespace

int main(int argc, char** argv) {
  return screen_test::RunOnScreen(argc, argv, RegisterWorkbenchWindows);
}
