// The MIM window's jobs: starting one on the worker with the controls it
// locks, the blinking progress label, Cancel, and the completion that takes
// the job's result into the current model.

#include <vector>

#include "analyses/mim/mim_model_text.h"
#include "analyses/mim/mim_progress_page.h"
#include "analyses/mim_workbench/mim_command_line.h"
#include "analyses/scan/scan_run_control.h"
#include "app/mim/mim_window.h"
#include "app/shell/document.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "platform/message_box.h"
#include "platform/shared_page.h"

bool CVeltrixpadForm4View::StartJob(int job_code, int timer_id, bool convert) {
  if (running_) return false;
  if (convert) {
    // The library reads the engine's map and cross files of the data set.
    try {
      ConvertDataSetForEngine(drivers_, Data());
    } catch (const ScanRunError& error) {
      platform::MessageBox(error.what());
      return false;
    }
  }
  running_ = true;
  cancelled_ = false;
  blinkSign_ = -1;
  jobCode_ = job_code;
  jobTimer_ = timer_id;
  EnableJobControls(false);
  ShowItem(kCellUpdate, true);
  SetItemText(kCellUpdate, "Cancel");
  job_.mimJobCode = job_code;
  job_.mimSourceData = data_.get();
  job_.mimTraitIndex = trait_;
  job_.mimEffectsDominance = dominance_;
  Doc().m_runstate = kMimRunState;
  Doc().BeginRun();
  SetTimer(timer_id, kJobTickMs);
  worker_.Start(*this, job_, inProcess_);
  Doc().UpdateAllViews(nullptr);
  return true;
}

void CVeltrixpadForm4View::OnEstimateModel() {
  if (running_ || !models_.HasCurrent() || models_.Current().QtlCount() == 0) return;
  if (design3_) {
    platform::MessageBox(
        "The Design III path of the MIM window is not available in this version of Veltrixpad.");
    return;
  }
  if (!WriteCurrentModelFile()) return;
  // Half-sib data are estimated in process, without the library's command.
  const bool library = Data().m_halfSib != 1;
  job_.mimCommandLine =
      library ? BuildMimCommandLine(kMimEstimateCode, kMimEstimate, 1, 1.0, trait_) : "";
  StartJob(kMimEstimate, kEstimateTimer, library);
}

std::string CVeltrixpadForm4View::ProgressText() {
  const std::string text = cancelled_ ? " cancel " : "Estimate\r\n  QTL Model";
  const std::string framed = blinkSign_ < 0 ? "  + " + text + " *" : "  * " + text + " +";
  blinkSign_ = -blinkSign_;
  return framed;
}

void CVeltrixpadForm4View::OnTimer(int timer_id) {
  if (!running_ || timer_id != jobTimer_) return;
  m_progress = ProgressText();
  SetItemText(kProgress, m_progress);
}

void CVeltrixpadForm4View::CancelJob() {
  if (!running_) return;
  cancelled_ = true;
  // The library ends its job at its next look at the page.
  worker_.Cancel();
}

void CVeltrixpadForm4View::OnMimJobDone() {
  // The worker has ended: its files and the job record are the window's.
  KillTimer(jobTimer_);
  running_ = false;
  Doc().m_runstate = 0;
  Doc().EndRun();
  const MimJobOutcome& outcome = worker_.Outcome();
  const bool finished = !cancelled_ && outcome.Done();
  m_progress = " ";
  SetItemText(kProgress, m_progress);
  if (jobCode_ == kMimEstimate && finished) {
    MimModel& model = models_.Current();
    std::vector<CMimQtlRow> qtl(kMimMaxQtlRows);
    std::vector<CMimEpistasisRow> pairs(kMimMaxPairRows);
    int qtlCount = 0;
    int pairCount = 0;
    double criteria[2] = {0.0, 0.0};
    if (ReadNewModelFile(qtlCount, qtl.data(), pairCount, pairs.data(), Data(), criteria) == 1) {
      model.qtl.assign(qtl.begin(), qtl.begin() + qtlCount);
      model.pairs.assign(pairs.begin(), pairs.begin() + pairCount);
      model.logLikelihood = criteria[0];
      model.criterion = criteria[1];
      models_.SetChanged(models_.CurrentIndex(), true);
      RefreshModelView();
    } else {
      platform::MessageBox(
          FormatText("The estimate of the model cannot be read from <%s>. ", kNewModelFileName));
    }
  }
  EndJob();
  if (outcome.ending == MimJobOutcome::Ending::kFailed || (finished && !outcome.message.empty()))
    platform::MessageBox(outcome.message);
}

void CVeltrixpadForm4View::EndJob() {
  running_ = false;
  cancelled_ = false;
  EnableJobControls(true);
  SetItemText(kCellUpdate, "Cell Update");
  // A cancel that no library call read is not left for the next job.
  MimProgressPage page;
  if (page.Read() == platform::kProgressPageCancelText) page.Write("");
}
