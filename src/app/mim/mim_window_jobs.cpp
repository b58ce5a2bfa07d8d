// The MIM window's jobs: starting one on the worker with the controls it
// locks, the blinking progress label of each job, Cancel, and the
// completion that takes the job's result into the window: the estimate into
// the current model, a new model into the list, a refined model (with the
// questions that belong to its job) into the current slot, the effect table
// and the summary's files opened.

#include <filesystem>
#include <sstream>
#include <utility>
#include <vector>

#include "analyses/mim/mim_model_text.h"
#include "analyses/mim/mim_progress_page.h"
#include "analyses/mim_workbench/mim_command_line.h"
#include "analyses/mim_workbench/mim_effect_reports.h"
#include "analyses/mim_workbench/mim_in_process_searches.h"
#include "analyses/mim_workbench/mim_model.h"
#include "analyses/mim_workbench/mim_progress_lines.h"
#include "analyses/mim_workbench/mim_result_words.h"
#include "analyses/scan/map_reading_note.h"
#include "analyses/scan/scan_run_control.h"
#include "app/mim/mim_window.h"
#include "app/shell/document.h"
#include "dataset/half_sib_grid_reader.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/path_parts.h"
#include "foundation/whole_file.h"
#include "platform/message_box.h"
#include "platform/shared_page.h"
#include "platform/ui/message_loop.h"

namespace {

// The number of set effect flags over the pairs.
int SetPairFlags(const MimModel& model) {
  // Counts effects, not pairs: a pair row with AA and DD set and another with only AD set gives 3.
  // StartRefineJob passes the sum to RefineWorkCode along with the QTL count.
  int count = 0;
  for (const CMimEpistasisRow& pair : model.pairs)
    count += (pair.flagAA == 1) + (pair.flagAD == 1) + (pair.flagDA == 1) + (pair.flagDD == 1);
  return count;
}

// The effect tests of a job see the model's QTL and pairs.
void SetEffectTestModel(MimJobRecord& job, const MimModel& model) {
  // The record is reused from job to job, so the pairs are cleared before they are filled;
  // otherwise the pairs of an earlier model would be tested as well. The pair indexes are passed
  // on as the model holds them, counted from 0.
  job.mimEffectsQtlCount = model.QtlCount();
  job.mimEffectsPairs.clear();
  for (const CMimEpistasisRow& pair : model.pairs)
    job.mimEffectsPairs.push_back({pair.qtl1, pair.qtl2});
}

// The sign picks one of two frames around the same text, so flipping it between calls makes the
// label blink. With the text TestQTL, a negative sign gives " + TestQTL *" and a positive one " *
// TestQTL +".
std::string Framed(int sign, const std::string& minus, const std::string& text,
                   const std::string& close, const std::string& plusOpen,
                   const std::string& plusClose) {
  return sign < 0 ? minus + text + close : plusOpen + text + plusClose;
}

// Whether the model text says that its model has no QTL ("-k 0"): what a
// backward test that found no QTL significant hands back.
bool HoldsModelWithoutQtl(const std::string& path) {
  // The first "-k" decides: "-k 0" gives true, "-k 3" gives false, and so does a "-k" with nothing
  // after it. The count is compared as a word, so only a plain "0" matches. A text without "-k"
  // ends the loop and gives false.
  std::istringstream words(ReadTextFileChars(path));
  std::string word;
  while (words >> word) {
    if (word == "-k") return words >> word && word == "0";
  }
  return false;
}

}  // namespace

MimInProcessJobs WindowInProcessJobs() {
  // A search asks its question from the job's side, so the message box is handed to the UI thread
  // and the answer is waited for. That wait is also what lets the inner lambda hold the text by
  // reference.
  return MakeInProcessSearches([](const std::string& text) {
    return platform::ui::RunOnUiThread([&text] {
             return platform::MessageBox(text, "Veltrixpad", platform::MB_YESNO);
           }) == platform::IDYES;
  });
}

// The caller fills in the job's own inputs first, such as mimCommandLine; this method resets only
// the fields common to all jobs. False means that no job began, while true says only that the
// worker was started. The result arrives later through OnMimJobDone.
bool CVeltrixpadForm4View::StartJob(int job_code, int timer_id) {
  if (running_) return false;
  // Half-sib jobs fit the probability grid: a grid that leaves markers
  // uncovered is named again as each starts.
  if (const std::string note = HalfSibGridCoverageNote(Data()); !note.empty())
    platform::MessageBox(note);
  EnterDataFolder();
  // The library reads the engine's map and cross files of the data set; it
  // takes half-sib data from memory, and the score-test search runs in
  // process.
  if (Data().m_halfSib != 1 && job_code != kMimScoreSearch) {
    // A failed conversion returns before BeginJob, so no timer runs, no control is locked and
    // nothing has to be undone.
    try {
      ConvertDataSetForEngine(drivers_, Data());
    } catch (const ScanRunError& error) {
      platform::MessageBox(error.what());
      return false;
    }
  }
  // Nothing of an earlier job is taken for this one's result.
  std::error_code ignored;
  // The error code overload keeps a file that cannot be removed from throwing.
  std::filesystem::remove(kNewModelFileName, ignored);
  job_.mimJobCode = job_code;
  job_.mimSourceData = data_.get();
  job_.mimTraitIndex = trait_;
  job_.mimEffectsDominance = dominance_;
  job_.mimResultWords.clear();
  job_.mimProgressLabel.Set("");
  job_.mimSummaryStep = 0;
  // OnMimJobDone and the progress label read this after the start: 0 stands for a job done by the
  // library, so a value left from an earlier job would suppress the offers of TakeRefinedModel.
  job_.mimDoneInProcess = 0;
  job_.mimCancel = false;
  // BeginJob must come before the worker starts, since it sets the jobCode_ and jobTimer_ that the
  // completion relies on and clears cancelled_.
  BeginJob(job_code, timer_id, kJobTickMs);
  worker_.Start(*this, job_, inProcess_);
  Doc().UpdateAllViews(nullptr);
  return true;
}

// --- The buttons' jobs ---

void CVeltrixpadForm4View::OnEstimateModel() {
  // Edits and refined models end by calling this method, so the guards here also cover those
  // paths: a model left without QTL is simply not estimated.
  if (running_ || !models_.HasCurrent() || models_.Current().QtlCount() == 0) return;
  if (design3_) {
    StartD3Job(kD3Estimate, kEstimateTimer, kJobTickMs);
    return;
  }
  if (!WriteCurrentModelFile()) return;
  // Half-sib data are estimated in process, without the library's command.
  job_.mimCommandLine = Data().m_halfSib != 1
                            ? BuildMimCommandLine(kMimEstimateCode, kMimEstimate, 1, 1.0, trait_)
                            : "";
  StartJob(kMimEstimate, kEstimateTimer);
}

void CVeltrixpadForm4View::OnQtlEffects() {
  if (running_ || !models_.HasCurrent() || models_.Current().QtlCount() == 0) return;
  if (design3_) {
    OnD3QtlEffects();
    return;
  }
  if (!WriteCurrentModelFile()) return;
  // The tests get the QTL count and pairs from the record as well as the model file, so both are
  // taken from the same current model just before the start.
  SetEffectTestModel(job_, models_.Current());
  job_.mimCommandLine = Data().m_halfSib != 1
                            ? BuildMimCommandLine(kMimEffectTestCode, kMimEffects, 1, 1.0, trait_)
                            : "";
  StartJob(kMimEffects, kEffectsTimer);
}

// Criteria below 7 run the library's forward search, the others the score-test search. The result
// tells whether a job is now running; for Design III it is read from running_ after the call.
bool CVeltrixpadForm4View::StartNewModelSearch(int criterion, double walkSpeed, double x) {
  if (running_) return false;
  if (design3_) {
    criterion_ = criterion;
    walkSpeed_ = walkSpeed;
    OnD3NewModel();
    return running_;
  }
  // The half-sib searches take the criterion's penalty as their LR threshold.
  halfSibState_.mimMtPenalty = CriterionPenalty(criterion, Data().m_sampleSize, 10.0);
  halfSibState_.mimMtWalkSpeed = walkSpeed;
  criterion_ = criterion;
  walkSpeed_ = walkSpeed;
  criterionX_ = x;
  job_.mimWalkSpeed = walkSpeed;
  // The two scales of X differ by a factor of 100, hence the product below: an X of 0.5 is passed
  // as 50, and 0.1 * 50 equals 10 * 0.5.
  if (criterion < 7) {
    // The search dialog's BIC-X is 10 X ln(n), the library's X 0.1 X ln(n).
    job_.mimCommandLine =
        BuildMimCommandLine(kMimForwardSearchCode, kMimNewModel, criterion, walkSpeed, trait_,
                            x * 100.0);
    return StartJob(kMimNewModel, kNewModelTimer);
  }
  job_.mimSignificance = ScoreSignificance(criterion, x);
  job_.mimScoreFolder = GetPathPart(Doc().m_srcpath, 0);
  // The slash is added only to a folder that is there; on an empty one it would turn the path into
  // the root folder.
  if (!job_.mimScoreFolder.empty()) job_.mimScoreFolder += "/";
  return StartJob(kMimScoreSearch, kNewModelTimer);
}

// The id becomes jobTimer_, by which OnTimer recognises its own ticks and ProgressText chooses the
// label. Any job not named here shares 9.
int CVeltrixpadForm4View::RefineTimer(int job) {
  switch (job) {
    case kMimOptimize:
      return 4;
    case kMimAddQtl:
      return 6;
    case kMimAddEpistasis:
      return 7;
    case kMimTestQtl:
      return 8;
    default:
      return 9;
  }
}

// The checks and the work code come before the choice is stored in the job record, and the model
// file is written last before the command is built. False means that no job was started, whether
// the choice had no work code, the file could not be written or StartJob refused.
bool CVeltrixpadForm4View::StartRefineJob(const MimRefineChoice& choice) {
  if (running_ || !models_.HasCurrent() || models_.Current().QtlCount() == 0) return false;
  if (design3_) return StartD3Refine(choice);
  halfSibState_.mimMtPenalty = CriterionPenalty(choice.criterion, Data().m_sampleSize, choice.x);
  halfSibState_.mimMtWalkSpeed = choice.walkSpeed;
  const MimModel& model = models_.Current();
  const std::string code = RefineWorkCode(choice.job, dominance_ == 1, model.QtlCount(),
                                          SetPairFlags(model), Data().m_sampleSize);
  if (code.empty()) return false;
  criterion_ = choice.criterion;
  walkSpeed_ = choice.walkSpeed;
  criterionX_ = choice.x;
  job_.mimCriterion = choice.criterion;
  job_.mimWalkSpeed = choice.walkSpeed;
  job_.mimExclusionWindow = choice.exclusionWindow;
  job_.mimOptimizeInProcess = choice.optimizeInProcess;
  job_.mimEpistasisSearchKind = choice.epistasisSearchKind;
  job_.mimBackwardMode = choice.backwardMode;
  // Here X is on a scale 100 times that of StartNewModelSearch: an X of 5 reaches
  // ScoreSignificance as 0.05, while the command line below takes the 5 as it stands.
  job_.mimSignificance = ScoreSignificance(choice.criterion, choice.x * 0.01);
  job_.mimWorkQtlRows = model.qtl;
  job_.mimWorkPairs = model.pairs;
  // TakeRefinedModel compares these counts with those of the job's result to see whether the job
  // added or removed anything, so they are taken before the job can change the model.
  startQtlCount_ = model.QtlCount();
  startPairCount_ = model.PairCount();
  if (!WriteCurrentModelFile()) return false;
  job_.mimCommandLine = BuildMimCommandLine(code, choice.job, choice.criterion, choice.walkSpeed,
                                            trait_, choice.x);
  return StartJob(choice.job, RefineTimer(choice.job));
}

void CVeltrixpadForm4View::OnSummary() {
  if (running_ || !models_.HasCurrent() || models_.Current().QtlCount() == 0) return;
  if (design3_) {
    OnD3Summary();
    return;
  }
  if (!WriteCurrentModelFile()) return;
  SetEffectTestModel(job_, models_.Current());
  std::error_code ignored;
  // Both files are removed first, so that a summary whose step writes no file does not pick up the
  // one of an earlier summary.
  std::filesystem::remove(kMimSummaryFileName, ignored);
  std::filesystem::remove(kMimGraphFileName, ignored);
  // A summary is a list of three commands, effect tests, estimate and graph, in place of the
  // single mimCommandLine of the other jobs.
  job_.mimSummaryCommands = {
      BuildMimCommandLine(kMimEffectTestCode, kMimEffects, 1, 1.0, trait_),
      BuildSummaryEstimateCommand(trait_),
      BuildMimCommandLine(kMimGraphCode, kMimEffects, 1, 1.0, trait_)};
  StartJob(kMimSummary, kSummaryTimer);
}

// --- Progress ---

std::string CVeltrixpadForm4View::ProgressText() {
  if (design3_) return D3ProgressText();
  // Each call flips the sign, so the text should be asked for once per tick. BeginJob sets it to
  // -1, which makes the first label of a job the one with the leading plus.
  const int sign = blinkSign_;
  blinkSign_ = -blinkSign_;
  switch (jobTimer_) {
    case kEstimateTimer: {
      const std::string text = cancelled_ ? " cancel " : "Estimate\r\n  QTL Model";
      return Framed(sign, "  + ", text, " *", "  * ", " +");
    }
    case kEffectsTimer: {
      // The effect being tested, as the worker names it.
      std::string text = job_.mimProgressLabel.Get();
      // StartJob empties the label, so this text stands in until the worker names its first
      // effect.
      if (text.empty()) text = "TestQTL";
      return Framed(sign, " + ", text, " *", " * ", " +");
    }
    case kNewModelTimer: {
      const std::string page = MimProgressPage().Read();
      const std::string text = jobCode_ == kMimScoreSearch ? page : SplitAtColon(page);
      return Framed(sign, " +", text, "*", " *", "+");
    }
    case kSummaryTimer:
      // At step 0 the label comes from the worker's own record; at later steps it comes from the
      // shared progress page.
      if (job_.mimSummaryStep != 0) {
        return Framed(sign, "  +", BreakAfterDash(MimProgressPage().Read()), "*", "  *", "+");
      }
      return Framed(sign, " + ", job_.mimProgressLabel.Get(), " *", " * ", " +");
    default: {
      const std::string page = MimProgressPage().Read();
      // A page written by an in-process search is shown as it is; only the library's line is
      // broken after its dash.
      const std::string text = job_.mimDoneInProcess == 1 ? page : BreakAfterDash(page);
      return Framed(sign, "  +", text, " *", "  *", " +");
    }
  }
}

void CVeltrixpadForm4View::OnTimer(int timer_id) {
  // A tick that arrives after the job has ended, or from another timer, must not write over the
  // blanked label.
  if (!running_ || timer_id != jobTimer_) return;
  m_progress = ProgressText();
  SetItemText(kProgress, m_progress);
}

// This only asks for the end. The window stays in its running state, with the controls locked,
// until the completion arrives, and cancelled_ then tells OnMimJobDone to take no result.
void CVeltrixpadForm4View::CancelJob() {
  if (!running_) return;
  cancelled_ = true;
  // The library ends its job at its next look at the page, the in-process
  // searches at their next candidate, a Design III fit at its next
  // iteration.
  job_.mimCancel = true;
  worker_.Cancel();
  d3Job_.d3StopFlag = true;
}

// --- Completion ---

bool CVeltrixpadForm4View::ReadJobModel(MimModel& model, const std::string& failure,
                                        bool mayBeEmpty) {
  // The reader gets bare pointers without sizes, so both buffers have room for the largest model;
  // only the rows it counted are copied out below.
  std::vector<CMimQtlRow> qtl(kMimMaxQtlRows);
  std::vector<CMimEpistasisRow> pairs(kMimMaxPairRows);
  int qtlCount = 0;
  int pairCount = 0;
  double criteria[2] = {0.0, 0.0};
  std::string problem;
  if (ReadNewModelFile(qtlCount, qtl.data(), pairCount, pairs.data(), Data(), criteria,
                       &problem) != 1) {
    // An empty model passes only when the caller allows it, the reader named no problem and the
    // file itself says "-k 0". Anything else is reported, and the caller's model is left
    // untouched.
    if (!mayBeEmpty || !problem.empty() || !HoldsModelWithoutQtl(kNewModelFileName)) {
      platform::MessageBox(problem.empty() ? failure : failure + "\n" + problem);
      return false;
    }
    model = MimModel();
    return true;
  }
  model.qtl.assign(qtl.begin(), qtl.begin() + qtlCount);
  model.pairs.assign(pairs.begin(), pairs.begin() + pairCount);
  model.logLikelihood = criteria[0];
  model.criterion = criteria[1];
  return true;
}

void CVeltrixpadForm4View::SayMapReadingOnce() {
  // The exchange sets the flag before the note is looked up, so a data set without a note is not
  // checked again at the next job either.
  if (std::exchange(mapReadingSaid_, true)) return;
  const std::string note = MapReadingNote(Data(), ModelMapReading::kMim);
  if (!note.empty()) platform::MessageBox(note);
}

void CVeltrixpadForm4View::BeginJob(int job_code, int timer_id, int period_ms) {
  // The note comes first, while the window is not yet marked as running and the timer has not been
  // set.
  SayMapReadingOnce();
  running_ = true;
  cancelled_ = false;
  blinkSign_ = -1;
  jobCode_ = job_code;
  jobTimer_ = timer_id;
  EnableJobControls(false);
  // Cell Update doubles as Cancel. It may be hidden when no cell editor is open, so it is shown
  // here, and HideCellEditor and HideEpistasisEditor leave it alone while running_ is set.
  ShowItem(kCellUpdate, true);
  SetItemText(kCellUpdate, "Cancel");
  Doc().m_runstate = kMimRunState;
  Doc().BeginRun();
  SetTimer(timer_id, period_ms);
}

// Undoes the timer, the run state and the label of BeginJob. The controls and the Cancel button's
// text are given back separately by ReleaseJobControls.
void CVeltrixpadForm4View::EndJob() {
  KillTimer(jobTimer_);
  running_ = false;
  Doc().m_runstate = 0;
  Doc().EndRun();
  // The job's files are read where it wrote them.
  EnterDataFolder();
  m_progress = " ";
  SetItemText(kProgress, m_progress);
}

void CVeltrixpadForm4View::OnMimJobDone() {
  // The worker has ended: its files and the job record are the window's.
  EndJob();
  const MimJobOutcome outcome = worker_.Outcome();
  // Nothing is read from a job that did not finish.
  const bool finished = !cancelled_ && outcome.Done();
  const bool failed = outcome.ending == MimJobOutcome::Ending::kFailed;
  // The flag is taken and cleared in one step, so it counts for this completion only and not for a
  // later estimate of the same model.
  const bool newModel = std::exchange(newModelEstimate_, false);
  // This has to follow the reading of cancelled_, which it clears, and to precede the switch:
  // TakeRefinedModel may start a new estimate, and a release after that would clear running_ and
  // the Cancel text of the new job.
  ReleaseJobControls();
  if (failed || (finished && !outcome.message.empty())) platform::MessageBox(outcome.message);
  // A new model whose first estimate failed is not kept.
  if (newModel && failed) DropNewModel();
  // A new model whose first estimate was cancelled, without failing, is kept: the drop above needs
  // a failure.
  if (!finished) return;
  switch (jobCode_) {
    case kMimEstimate:
      if (ReadJobModel(models_.Current(),
                       FormatText("The estimate of the model cannot be read from <%s>. ",
                                  kNewModelFileName))) {
        models_.SetChanged(models_.CurrentIndex(), true);
        RefreshModelView();
      } else if (newModel) {
        // An estimate that ran but cannot be read counts as failed too, so the new model goes the
        // same way.
        DropNewModel();
      }
      break;
    case kMimEffects:
      Doc().OpenFileOfType(kEffectReportFileName, kOtherFileKind, LoadProgress::kShown);
      break;
    case kMimNewModel:
    case kMimScoreSearch:
      TakeNewModel();
      break;
    case kMimSummary:
      WriteSummaryFiles();
      break;
    default:
      TakeRefinedModel();
      break;
  }
}

void CVeltrixpadForm4View::TakeNewModel() {
  // The result is read into a model of its own, so that an unreadable file or a full list leaves
  // the current model as it was.
  MimModel found;
  if (!ReadJobModel(found, kNoQtlFound)) return;
  if (models_.Full()) {
    platform::MessageBox(kTooManyModels);
    return;
  }
  models_.Current() = std::move(found);
  AddModel();
}

void CVeltrixpadForm4View::TakeRefinedModel() {
  MimModel refined;
  // The backward tests may find no QTL significant.
  if (!ReadJobModel(refined,
                    FormatText("The refined model cannot be read from <%s>. ", kNewModelFileName),
                    jobCode_ == kMimTestQtl)) {
    return;
  }
  // Current() is a working model apart from the stored one in Slot(), which still holds the state
  // before the job. The offers below change the same working model, so the refresh at the end
  // shows what they added.
  MimModel& model = models_.Current();
  model = std::move(refined);
  // The offers are made from the result words only when the library did the work, not after an
  // in-process search.
  const bool library = job_.mimDoneInProcess == 0;
  switch (jobCode_) {
    case kMimAddQtl:
      if (library && model.QtlCount() <= startQtlCount_) OfferBestPosition();
      break;
    case kMimAddEpistasis:
      if (library && model.PairCount() <= startPairCount_) OfferBestEpistasis();
      break;
    case kMimTestQtl:
    case kMimTestEpistasis: {
      const bool qtl = jobCode_ == kMimTestQtl;
      // Starting with 5 QTL and ending with 3 gives 2 removed. For epistasis the difference is in
      // pair rows, so it does not count an effect dropped from a pair that stays.
      const int removed =
          qtl ? startQtlCount_ - model.QtlCount() : startPairCount_ - model.PairCount();
      if (removed > 0) {
        const std::string question =
            qtl ? FormatText("The Existed QTLs in Current Model have been Tested \t\r\n     and "
                             "There are %d QTL(s) that are not significant and been Deleted "
                             "\t\r\n\r\n      Click YES to Accept the New Model and Click NO to "
                             "Restore Old Model ",
                             removed)
                : FormatText("The Existed Epistasis in Current Model have been Tested \r\n     "
                             "and There are %d epistatic effect(s) that are not significant and "
                             "been Deleted \r\n\r\n      Click YES to Accept the New Model and "
                             "Click NO to Restore Old Model ",
                             removed);
        if (platform::MessageBox(question, kAcceptCaption, platform::MB_YESNO) != platform::IDYES)
          model = models_.Slot(models_.CurrentIndex());
      } else if (qtl) {
        platform::MessageBox(
            " Now, The Existed QTLs in Current Model have been Tested \r\n \t\r\n          and All "
            "QTLs are Significant According to the Criterion \r\n\r\n");
      }
      break;
    }
    default:
      break;
  }
  models_.SetChanged(models_.CurrentIndex(), true);
  RefreshModelView();
  // Whatever was accepted, added or restored is estimated again. The job has already been
  // released, so the running_ guard lets this start, and a model emptied by the backward test
  // returns at once.
  OnEstimateModel();
}

void CVeltrixpadForm4View::OfferBestPosition() {
  std::string problem;
  const std::optional<MimBestPosition> best =
      ReadBestPosition(job_.mimResultWords, Data(), &problem);
  // A problem is shown whether or not a position was read; without a position there is nothing to
  // offer.
  if (!problem.empty()) platform::MessageBox(problem);
  if (!best) return;
  const std::string text =
      FormatText(" Veltrixpad cannot find new QTL based on the selected criterion.  \r\n\r\n The "
                 "best possible QTL position is at:\r\n\r\n   Chromosome: %d\r\n   Marker: "
                 "%d\r\n   position: %.2f\r\n",
                 best->chromosome, best->marker, best->distance) +
      "\r\n Do you want to add this QTL to the model? \r\n\r\n";
  if (platform::MessageBox(text, kQtlAddingCaption, platform::MB_YESNO) != platform::IDYES) return;
  MimModel& model = models_.Current();
  // The QTL is added to the stored model from before the job, not to the job's result. The
  // capacity check therefore comes after this line, where it sees the restored count.
  model = models_.Slot(models_.CurrentIndex());
  if (model.QtlCount() >= kMimMaxQtlRows) {
    platform::MessageBox(QtlCapacityText());
    return;
  }
  CMimQtlRow row;
  // The result counts chromosomes and markers from 1, the model and the map from 0. For chromosome
  // 2, marker 3 at 40.0 and a distance of 2.5, the row gets chromosome 1 and position 42.5.
  row.chromosome = best->chromosome - 1;
  row.position =
      Data().m_markers[best->chromosome - 1][best->marker - 1].m_position + best->distance;
  row.additive = kMimStartEffect;
  row.dominance = kMimStartEffect;
  model.qtl.push_back(row);
}

void CVeltrixpadForm4View::OfferBestEpistasis() {
  MimModel& model = models_.Current();
  const std::optional<MimBestEpistasis> best =
      ReadBestEpistasis(job_.mimResultWords, model.QtlCount());
  if (!best) return;
  static constexpr const char* kTypeNames[] = {"AA", "AD", "DA", "DD"};
  // Codes 3, 4 and 5 become 0, 1 and 2 (AA, AD, DA), and any other code is taken as DD. The same
  // index serves PairFlag and PairValue below, so the order of kTypeNames must match theirs.
  const int kind = best->typeCode >= 3 && best->typeCode <= 5 ? best->typeCode - 3 : 3;
  const std::string text =
      FormatText(" Veltrixpad cannot find new epistatic effect based on the selected criterion  "
                 "\r\n\r\n \tThe best possible epistatic effect is located between:\r\n\r\n     "
                 "QTL: %d and QTL: %d, the interaction type is: %s",
                 best->first, best->second, kTypeNames[kind]) +
      "\r\n\r\n Do you want to add this epistatic effect into the model? \r\n\r\n";
  if (platform::MessageBox(text, kEpistasisAddingCaption, platform::MB_YESNO) != platform::IDYES)
    return;
  // The effect joins the pair's row when the model has one.
  int found = FindPair(model, best->first - 1, best->second - 1);
  // The limit matters only when a new row is needed; a model with all its rows in use can still
  // take another effect in a pair it already has.
  if (found < 0) {
    if (model.PairCount() >= kMimMaxPairRows) {
      platform::MessageBox(PairCapacityText());
      return;
    }
    CMimEpistasisRow pair = NewPair(best->first - 1, best->second - 1);
    // All four values start at zero, so that the new row carries a value only for the kind set
    // below.
    pair.valueAA = pair.valueAD = pair.valueDA = pair.valueDD = 0.0;
    model.pairs.push_back(pair);
    found = model.PairCount() - 1;
  }
  PairFlag(model.pairs[found], kind) = 1;
  PairValue(model.pairs[found], kind) = kMimStartEffect;
}

void CVeltrixpadForm4View::ReleaseJobControls() {
  running_ = false;
  cancelled_ = false;
  EnableJobControls(true);
  SetItemText(kCellUpdate, "Cell Update");
  // A cancel that no library call read is not left for the next job.
  MimProgressPage page;
  // Only the cancel text is cleared; any other text on the page stays.
  if (page.Read() == platform::kProgressPageCancelText) page.Write("");
}
