/*
 * Carries a run from START to its completion on the UI thread. Start resets the state of the
 * previous run, marks the document as running and gives the work a control whose callbacks reach
 * back into this object. Finish takes the marking away and passes the ending to Complete, either
 * at once or, while the end-program question is up, by way of AskToEndProgram. Both threads share
 * the cancel flag, the atomic trait number and the status text under its mutex.
 */
#include "app/shell/working_run.h"

#include <utility>

#include "analyses/scan/run_progress.h"
#include "app/shell/document.h"
#include "app/shell/main_frame.h"
#include "platform/message_box.h"

WorkingRun::WorkingRun(platform::ui::Window& window, CVeltrixpadDoc& doc)
    : window_(window), doc_(doc) {}

WorkingRun::~WorkingRun() {
  // The stop value has to be set before the join, which would otherwise wait until the work ended
  // by itself.
  if (worker_.IsRunning()) worker_.SetCancel(kind_.stop_value);
  worker_.Join();
}

void WorkingRun::Start(const Kind& kind, Work work, Done done,
                       std::function<void()> edit_cofactors) {
  kind_ = kind;
  active_ = true;
  end_program_ = false;
  blink_ = -1;
  current_trait_.store(0);
  {
    std::lock_guard lock(status_mutex_);
    status_.clear();
  }
  doc_.m_runstate = kind.run_state;
  doc_.BeginRun();

  ScanRunControl control;
  // Captured by value, so the worker compares with its own copy and does not read kind_ from
  // another thread.
  const int stop_value = kind.stop_value;
  control.stop_requested = [this, stop_value] { return worker_.Cancel() == stop_value; };
  control.trait_started = [this](int trait) { current_trait_.store(trait); };
  control.status_changed = [this](const std::string& status) {
    std::lock_guard lock(status_mutex_);
    status_ = status;
  };
  control.edit_cofactors = std::move(edit_cofactors);
  worker_.Start(
      window_, [work = std::move(work), control = std::move(control)] { work(control); },
      [this, done = std::move(done)](const platform::ui::WorkerOutcome& outcome) {
        Finish(outcome, done);
      });
  // The ticks count from the worker's start; its completion comes after
  // this handler, so the timer is always there to be stopped.
  window_.SetTimer(kind.timer_id, kTickMs);
  doc_.UpdateAllViews(nullptr);
}

std::string WorkingRun::ElapsedLabel() {
  std::string label = BlinkingElapsedTime(worker_.ElapsedSeconds(), blink_);
  blink_ = -blink_;
  return label;
}

std::string WorkingRun::Status() const {
  std::lock_guard lock(status_mutex_);
  return status_;
}

void WorkingRun::RequestStop() {
  if (active_) worker_.SetCancel(kind_.stop_value);
}

void WorkingRun::AskToEndProgram() {
  asking_ = true;
  const bool yes = platform::MessageBox(kEndProgramQuestion, "Veltrixpad", platform::MB_YESNO) ==
                   platform::IDYES;
  asking_ = false;
  if (yes) end_program_ = true;
  // Finish came while the question was up and left its completion here. The answer is stored first
  // because Complete reads it, and the member is emptied before the call so that the handler finds
  // nothing waiting.
  if (completion_) {
    std::function<void()> completion = std::move(completion_);
    completion_ = nullptr;
    completion();
  } else if (yes && !active_) {
    // With no run active and no completion waiting, nothing later would act on the Yes.
    EndProgram();
  }
}

void WorkingRun::Finish(const platform::ui::WorkerOutcome& outcome, const Done& done) {
  window_.KillTimer(kind_.timer_id);
  doc_.m_runstate = 0;
  doc_.EndRun();
  active_ = false;
  WorkingRunEnding ending;
  // The flag alone decides: a stop request that came after the last trait still makes the run
  // count as stopped.
  ending.stopped = worker_.Cancel() == kind_.stop_value;
  if (outcome.Failed()) ending.failure = outcome.message;
  // Its messages would stand over the question, which they would keep from
  // its answer.
  if (asking_) {
    completion_ = [this, done, ending] { Complete(done, ending); };
    return;
  }
  Complete(done, ending);
}

void WorkingRun::Complete(const Done& done, WorkingRunEnding ending) {
  ending.program_ends = end_program_;
  done(ending);
  if (ending.Failed()) platform::MessageBox(ending.failure);
  if (end_program_) EndProgram();
}

void WorkingRun::EndProgram() {
  doc_.m_working = 0;
  if (CMainFrame* frame = doc_.MainFrame()) frame->OnClose();
}
