#pragma once
// The run protocol of the working windows: how a window runs an analysis
// without ever freezing. The window's START (or permutation OK) handler
// prepares the run on the UI thread and starts it here; the work then runs
// on the window's worker thread at the lowest priority (ui::WorkerThread)
// while the document's run state says so and a one-second timer lets the
// window show its progress; when the work has ended, however it ended, the
// completion runs on the UI thread: the timer stops, the run state goes back
// to 0 and the window's completion handler runs. A run that failed ends
// with its message; a run that the user stopped ends as stopped.
//
// The worker meets the window only through the run's ScanRunControl: the
// stop request (the cancel flag holding the kind's stop value), the current
// trait it reports, and the dialog it may open on the UI thread. The window
// keeps its controls disabled while the run lasts, so the worker's shared
// values (data set, commands, trait range) stay as START left them.
//
// The window's Close button reads "Cancel" during a run: it asks the run to
// stop before its next trait and the user whether the program should end
// at once; Yes ends the program as soon as the run has stopped. A window
// destroyed during a run asks it to stop and waits for the worker first.
//
//   run_.Start({kCimRunState, kRunTimer, kStopRun},
//              [this](const ScanRunControl& control) { RunCimTraits(..., control); },
//              [this](const WorkingRunEnding& ending) { OnRunDone(ending); });

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "analyses/scan/scan_run_control.h"
#include "platform/ui/worker_thread.h"

class CVeltrixpadDoc;

// How a run ended, for the window's completion handler.
struct WorkingRunEnding {
  bool stopped = false;       // the user stopped it (the cancel flag held the stop value)
  std::string failure;        // why it ended early, or empty; shown after the handler
  bool program_ends = false;  // the user asked the program to end: it ends after the handler
  bool Failed() const { return !failure.empty(); }
};

class WorkingRun {
 public:
  // A kind of run of a window.
  struct Kind {
    int run_state = 0;   // the document's m_runstate while it runs
    int timer_id = 1;    // its one-second timer
    int stop_value = 1;  // the cancel flag's value that stops it
  };
  static constexpr int kTickMs = 1000;
  static constexpr const char* kEndProgramQuestion =
      "Do you want to exit Davozar AVI Veltrixian immediately?  ";

  using Work = std::function<void(const ScanRunControl& control)>;
  using Done = std::function<void(const WorkingRunEnding& ending)>;

  WorkingRun(platform::ui::Window& window, CVeltrixpadDoc& doc);
  ~WorkingRun();
  WorkingRun(const WorkingRun&) = delete;
  WorkingRun& operator=(const WorkingRun&) = delete;

  // Starts a run of the (created) window: the run state and the timer,
  // the document's views told, then the work on the worker. `edit_cofactors`
  // becomes the control's dialog call.
  void Start(const Kind& kind, Work work, Done done, std::function<void()> edit_cofactors = {});
  // From Start until the completion handler has run.
  bool IsActive() const { return active_; }
  const Kind& CurrentKind() const { return kind_; }

  // The window's OnTimer: true when the tick is this run's; the window
  // then refreshes its progress display (ElapsedLabel, CurrentTrait).
  bool IsTick(int timer_id) const { return active_ && timer_id == kind_.timer_id; }
  // The elapsed time in its blinking frame; the blink changes each call.
  std::string ElapsedLabel();
  // The trait the worker has started (1-based; 0 before the first).
  int CurrentTrait() const { return current_trait_.load(); }
  // The worker's last status word (empty before the first).
  std::string Status() const;

  // Asks the run to stop before its next trait (the module that runs
  // finishes its trait).
  void RequestStop();
  // Asks the user whether the program should end at once; Yes ends it as
  // soon as the run has stopped. A run that ends while the question is up
  // completes (its handler and messages) once the user has answered it.
  void AskToEndProgram();

 private:
  void Finish(const platform::ui::WorkerOutcome& outcome, const Done& done);
  // The completion handler and the failure's message, then the end of the
  // program when the user asked for it.
  void Complete(const Done& done, WorkingRunEnding ending);
  void EndProgram();

  platform::ui::Window& window_;
  CVeltrixpadDoc& doc_;
  Kind kind_;
  bool active_ = false;
  bool end_program_ = false;
  bool asking_ = false;               // the question whether the program ends is up
  std::function<void()> completion_;  // a completion that waits for its answer
  int blink_ = -1;
  std::atomic<int> current_trait_{0};
  mutable std::mutex status_mutex_;
  std::string status_;
  // Last: the thread ends before the members it uses go.
  platform::ui::WorkerThread worker_;
};
