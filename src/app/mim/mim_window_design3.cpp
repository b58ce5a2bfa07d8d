// The MIM window on Design III data: every job runs in process on the
// Design III models of the trait pair (analyses/mim_workbench/
// design3_mim_search.h) on the window's Design III worker, which posts
// WM_USER + 31 when a phase ends and WM_USER + 32 when the permutation test
// ends. Every job sets the working layout up from the current model
// first, and a stopped job restores what it found. Also the set-up of the
// half-sib models, whose jobs the MIM worker runs through its half-sib hook.

#include <fstream>
#include <utility>

#include "analyses/mim_workbench/design3_mim_search.h"
#include "analyses/mim_workbench/design3_model_transfer.h"
#include "analyses/mim_workbench/design3_reports.h"
#include "analyses/mim_workbench/design3_thresholds.h"
#include "app/mim/mim_window.h"
#include "app/shell/document.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/whole_file.h"
#include "platform/message_box.h"
#include "platform/ui/message_loop.h"

namespace ui = platform::ui;

namespace {

// The timers of the Design III phases and their periods.
struct D3Timer {
  int id;
  int periodMs;
};
// Indexed by phase code, with entry 0 as a filler: phase 1 runs timer 3 once a second, phase 9
// timer 10 twice a second. The timer id also chooses the text in D3ProgressText, so a changed id
// needs a matching case there.
constexpr D3Timer kPhaseTimers[10] = {{0, 0},    {3, 1000}, {1, 500}, {2, 1000}, {4, 500},
                                      {6, 500},  {7, 500},  {8, 500}, {9, 500},  {10, 500}};
// Kept apart from the table because the permutation test has no phase code.
constexpr D3Timer kPermutationTimer = {11, 1000};

// The position is the criterion index passed to D3ModelCriterion; the count must match the modulus
// in OnD3Criterion.
constexpr const char* kCriterionNames[6] = {"BIC-M0", "AIC", "BIC-M1", "BIC-M2", "BIC-M3", "EMPTY"};

std::string FileStem(const std::string& path) {
  // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
  // taken as the name.
  const std::string name = path.substr(path.find_last_of("/\\") + 1);
  const size_t dot = name.rfind('.');
  // Cuts at the last dot alone: "data/corn.v2.txt" gives "corn.v2".
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

void CVeltrixpadForm4View::OpenDesign3() {
  int generation = 0;
  Data().GetDesignIIIInfo(generation);
  BuildD3ModelTable(Data(), trait_, Doc().m_mimtrait2, generation, Doc().m_emprec, Doc().m_d3adjw,
                    d3Table_);
  // The record keeps plain pointers to the data set and to the window's own table, so both must
  // stay in place until the worker has ended.
  d3Job_.source = data_.get();
  d3Job_.table = &d3Table_;
  d3Job_.d3WorkSpec = d3Job_.d3SavedSpec = InitialD3Spec();
  d3Job_.d3QtlCount = 1;
  d3Job_.d3WalkSpeed = 1.0;
  d3Job_.d3Generation = generation;
  d3CriterionIndex_ = 0;
  SetItemText(kCriterionButton, kCriterionNames[0]);
}

void CVeltrixpadForm4View::OpenHalfSib() {
  // When the models cannot be built, the half-sib hook is left as it was.
  if (!BuildHalfSibMimModels(Data(), trait_, halfSibModels_)) return;
  // Criterion code 1 is also what OnInitialUpdate puts into criterion_, so the penalty and the
  // window start out alike.
  halfSibState_.mimMtPenalty = CriterionPenalty(1, Data().m_sampleSize, 10.0);
  // Works on the window's own models and settings, which keep their state from one job to the next
  // and must not be changed while a job runs.
  inProcess_.halfSib = [this](MimJobRecord& job) {
    return RunHalfSibMimJob(job, halfSibModels_, halfSibState_);
  };
}

bool CVeltrixpadForm4View::StartD3Job(int phase, int timer_id, int period_ms) {
  if (running_) return false;
  EnterDataFolder();
  // A search for a new model begins with the initial layout of one QTL and needs no current model.
  // The other phases need one that fits the layout, and the same message answers a missing model
  // and one that does not fit.
  if (phase == kD3NewModel) {
    d3Job_.d3WorkSpec = InitialD3Spec();
    d3Job_.d3QtlCount = 1;
  } else if (!models_.HasCurrent() || !SetD3SpecFromModel(models_.Current(), d3Job_)) {
    platform::MessageBox(FormatText("A Design III MIM model holds 1 to %d QTL.", kD3MaxModelQtl));
    return false;
  }
  // Copied after the layout is set up and before the worker can change it, so a stopped phase goes
  // back to its own starting point and not to that of an earlier job.
  d3RestoreSpec_ = d3Job_.d3WorkSpec;
  d3RestoreQtlCount_ = d3Job_.d3QtlCount;
  d3Job_.d3Phase = phase;
  // A flag left set would make OnD3JobDone treat the new phase as stopped and discard its result.
  d3Job_.d3StopFlag = false;
  d3Failed_ = false;
  BeginJob(phase, timer_id, period_ms);
  EnableItem(kPermutation, false);
  d3Worker_.Start(
      *this, [this] { RunD3Phase(d3Job_); },
      [this](const ui::WorkerOutcome& outcome) {
        d3Failed_ = outcome.Failed();
        if (d3Failed_) platform::MessageBox(outcome.message);
        // Posted after a failure too, because OnD3JobDone is what joins the worker and unlocks the
        // controls. The numbers 10 and 20 carry nothing: the handler ignores both arguments.
        ui::PostToWindow(d3Worker_.OwnerHandle(), kD3JobDoneMessage, 10, 20);
      });
  Doc().UpdateAllViews(nullptr);
  return true;
}

void CVeltrixpadForm4View::OnD3NewModel() {
  if (running_) return;
  d3Job_.d3WalkSpeed = walkSpeed_;
  const D3Timer timer = kPhaseTimers[kD3NewModel];
  StartD3Job(kD3NewModel, timer.id, timer.periodMs);
}

void CVeltrixpadForm4View::OnD3QtlEffects() {
  const D3Timer timer = kPhaseTimers[kD3Effects];
  StartD3Job(kD3Effects, timer.id, timer.periodMs);
}

void CVeltrixpadForm4View::OnD3Summary() {
  // Tested before the question, so the user is not asked about the graph of a summary that cannot
  // start.
  if (running_ || !models_.HasCurrent()) return;
  d3Job_.d3ProduceGraph =
      platform::MessageBox("Do you want to produce graph result file? ", "Veltrixpad",
                           platform::MB_YESNO) == platform::IDYES
          ? 1
          : 0;
  const D3Timer timer = kPhaseTimers[kD3Summary];
  StartD3Job(kD3Summary, timer.id, timer.periodMs);
}

bool CVeltrixpadForm4View::StartD3Refine(const MimRefineChoice& choice) {
  if (running_ || !models_.HasCurrent()) return false;
  int phase = 0;
  switch (choice.job) {
    case kMimOptimize:
      phase = kD3Optimize;
      break;
    case kMimAddQtl:
      phase = kD3AddQtl;
      break;
    case kMimAddEpistasis:
      phase = kD3AddEpistasis;
      break;
    case kMimTestQtl:
      phase = kD3TestQtl;
      break;
    case kMimTestEpistasis:
      phase = kD3TestEpistasis;
      break;
    default:
      // An unknown job leaves before any setting or record field has been changed.
      return false;
  }
  criterion_ = choice.criterion;
  walkSpeed_ = choice.walkSpeed;
  d3Job_.mimCriterion = choice.criterion;
  d3Job_.d3WalkSpeed = choice.walkSpeed;
  d3Job_.d3Thresholds = choice.d3Thresholds;
  // The dialog's codes start at 1 and the penalty's at 0, so code 1 is passed as 0.
  d3Job_.d3Penalty = D3CriterionPenalty(choice.criterion - 1, Data().m_sampleSize);
  // Kept in the window until the phase ends; OnD3JobDone heeds it for the optimizing phase alone.
  d3RefineGraph_ = choice.produceGraph;
  const D3Timer timer = kPhaseTimers[phase];
  return StartD3Job(phase, timer.id, timer.periodMs);
}

void CVeltrixpadForm4View::OnD3Criterion() {
  // Steps through 0 to 5 and then back to 0. The value is worked out at once from the model table,
  // without a job.
  d3CriterionIndex_ = (d3CriterionIndex_ + 1) % 6;
  SetItemText(kCriterionButton, kCriterionNames[d3CriterionIndex_]);
  const int m = d3Job_.d3QtlCount;
  // The table must have an entry for this QTL count; an empty table fails the size test, and then
  // just the caption changes.
  if (m >= 0 && m <= kD3MaxQtl && d3Table_.pointers.size() > static_cast<size_t>(m)) {
    m_criterionValue = D3ModelCriterion(d3Table_.Model(m), d3CriterionIndex_);
    if (models_.HasCurrent()) models_.Current().criterion = m_criterionValue;
    UpdateData(false);
  }
}

void CVeltrixpadForm4View::OnD3Permutation() {
  if (running_) return;
  EnterDataFolder();
  // Reads the permutation count from its box into m_times; when the exchange fails, the test does
  // not start.
  if (!UpdateData(true)) return;
  // Opening the file shows whether it exists. The bare name is looked up in the working directory,
  // hence EnterDataFolder above.
  if (std::ifstream(kD3ThresholdFileName).good() &&
      platform::MessageBox(FormatText("The file <%s> exist, do you want to overwriter it?  ",
                                      kD3ThresholdFileName),
                           "Veltrixpad", platform::MB_YESNO) != platform::IDYES) {
    return;
  }
  d3Job_.d3PermutationTimes = m_times;
  d3Job_.d3WalkSpeed = walkSpeed_;
  d3Job_.d3StopFlag = false;
  d3Job_.d3ProgressCount = 0;
  BeginJob(0, kPermutationTimer.id, kPermutationTimer.periodMs);
  for (int id : {kPermutation, kTimesLabel, kTimes}) EnableItem(id, false);
  d3Worker_.Start(
      *this, [this] { RunD3Permutation(d3Job_); },
      [this](const ui::WorkerOutcome& outcome) {
        if (outcome.Failed()) platform::MessageBox(outcome.message);
        ui::PostToWindow(d3Worker_.OwnerHandle(), kPermutationDoneMessage, 10, 20);
      });
  Doc().UpdateAllViews(nullptr);
}

std::string CVeltrixpadForm4View::D3ProgressText() {
  const D3JobRecord& r = d3Job_;
  // The worker goes on counting while this text is made, so the progress figures are loaded from
  // the record one by one and may belong to slightly different moments.
  const int em = r.EmRound();
  const bool first = blinkSign_ < 0;
  // The sign flips at each call, so the plus and the star swap places and the label seems to
  // blink.
  blinkSign_ = -blinkSign_;
  std::string text;
  switch (jobTimer_) {
    case 1:
      text = cancelled_ ? " cancel " : FormatText("Estimate(%d)\r\n  DIII Model", em);
      return first ? "  + " + text + " *" : "  * " + text + " +";
    case 2:
      text = FormatText("%d / %d\n", r.d3TestLine.load(), r.d3TestCount.load()) +
             FormatText("   EM - %d ", em);
      return first ? " + " + text + " *" : " * " + text + " +";
    case 3:
      // Chromosomes are stored from 0 and shown from 1: two QTL, chromosome 0 and position 35 give
      // "(2,1) - 35".
      text = FormatText("(%d,%d) - %.0f\n", r.d3QtlCount.load(), r.d3ScanChromosome.load() + 1,
                        r.d3ScanPosition.load()) +
             FormatText("   EM - %d ", em);
      return first ? " +" + text + "*" : " *" + text + "+";
    case 10:
      text = FormatText(r.d3SummaryKind == 11 ? "  %d --- %6.1f\n  T: EM - %d"
                                              : "  %d --- %6.1f\n  G: EM - %d",
                        r.d3ProgressCount.load() + 1, r.d3ScanPosition.load(), em);
      break;
    case 11:
      text = FormatText("  %d / %d", r.d3ProgressCount.load() + 1, r.d3PermutationTimes);
      break;
    default:
      // Serves the refinement timers 4, 6, 7, 8 and 9.
      text = FormatText("  %d --- %6.1f\n  EM - %d", r.d3ScanChromosome.load() + 1,
                        r.d3ScanPosition.load(), em);
      break;
  }
  return first ? "  +" + text + " *" : "  *" + text + " +";
}

void CVeltrixpadForm4View::OnD3JobDone() {
  // The worker must have ended before its record and layout are read or restored below.
  d3Worker_.Join();
  EndJob();
  const int phase = d3Job_.d3Phase;
  // Cleared whatever the outcome, so that the next job is not taken for a first estimate.
  const bool newModel = std::exchange(newModelEstimate_, false);
  // Nothing is read from a phase that was stopped or failed.
  const bool stopped = cancelled_ || d3Job_.d3StopFlag.load() || d3Failed_;
  if (stopped) {
    // A stopped phase leaves the model and the layout as it found them.
    d3Job_.d3QtlCount = d3RestoreQtlCount_;
    d3Job_.d3WorkSpec = d3RestoreSpec_;
  }
  const std::string stem = FileStem(Doc().m_srcpath);
  const int modelNumber = models_.CurrentIndex() + 1;
  bool addModel = false;
  if (!stopped) {
    switch (phase) {
      case kD3Effects:
        Doc().OpenFileOfType(kD3EffectFileName, kOtherFileKind, LoadProgress::kShown);
        break;
      case kD3NewModel:
        // With a full list the search result is dropped, and the current model is not overwritten.
        if (models_.Full()) {
          platform::MessageBox(kTooManyModels);
          break;
        }
        models_.Current() = ReadD3Model(d3Job_, d3CriterionIndex_);
        // Only noted here, since AddModel starts the next job and this one is still being wound
        // up.
        addModel = true;
        break;
      case kD3Summary: {
        const std::string text =
            FormatText("\n  -------- Result of DIII MIM analysis for Model %d of Trait %d --------\n\n",
                       modelNumber, trait_ + 1) +
            ReadTextFileChars(kD3SummaryFileName);
        SaveResultFile(text,
                       FormatText("%s-D3-sum-t%d-md%d.txt", stem.c_str(), trait_ + 1, modelNumber),
                       false);
        break;
      }
      default:
        // Estimate and refinement phases end here: the layout is read back into the current model,
        // which RefreshModelView stores further down.
        if (models_.HasCurrent()) {
          models_.Current() = ReadD3Model(d3Job_, d3CriterionIndex_);
          SortModel(models_.Current());
          models_.SetChanged(models_.CurrentIndex(), true);
        }
        break;
    }
    // A summary with a graph thus leads to two save dialogs, the text first and the graph second.
    const bool graph = (phase == kD3Optimize && d3RefineGraph_ == 1) ||
                       (phase == kD3Summary && d3Job_.d3ProduceGraph == 1);
    if (graph) {
      SaveResultFile(ReadTextFileChars(kD3GraphFileName),
                     FormatText("%s-D3-t%d-md%d.qrt", stem.c_str(), trait_ + 1, modelNumber),
                     true);
    }
  }
  // A new model whose first estimate failed is not kept.
  if (newModel && d3Failed_) DropNewModel();
  // A first estimate that was cancelled, not failed, keeps its model in the list. A found model
  // skips this refresh, as AddModel does its own.
  if (models_.HasCurrent() && !addModel) RefreshModelView();
  ReleaseJobControls();
  EnableItem(kPermutation, true);
  d3Job_.d3StopFlag = false;
  // Must stay last: it starts the estimate of the found model, and the lines above would otherwise
  // unlock the controls and clear the stop flag while that job runs.
  if (addModel) AddModel();
}

void CVeltrixpadForm4View::OnPermutationDone() {
  d3Worker_.Join();
  EndJob();
  ReleaseJobControls();
  for (int id : {kPermutation, kTimesLabel, kTimes}) EnableItem(id, true);
  d3Job_.d3StopFlag = false;
  // The file is announced and opened only when the record says the test was completed.
  if (d3Job_.d3PermutationDone == 1) {
    platform::MessageBox(FormatText(
        "The permutation result is in file <%s> \n\n  and the information will be a model "
        "selection criteria",
        kD3ThresholdFileName));
    Doc().OpenFileOfType(kD3ThresholdFileName, kOtherFileKind, LoadProgress::kShown);
  }
  UpdateData(false);
}
