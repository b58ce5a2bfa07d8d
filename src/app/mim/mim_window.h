#pragma once
// The working window of multiple interval mapping (method 4), in the upper
// right pane, for the document's MIM trait. It keeps up to ten models of the
// trait (analyses/mim_workbench/mim_model_store.h), shows the current one in
// its summary boxes and its model grid (mim_model_grid.h), where the user
// edits a QTL's position, chromosome and effects cell by cell, ticks the
// epistatic effects of a pair, and appends or deletes QTL; models are saved
// to and loaded from ".mds" files, and Finish offers to save every model
// that changed.
//
// Every edit, and every model added to the list, is estimated at once: the
// estimate job runs our MIM library on the window's worker
// (analyses/mim_workbench/mim_worker.h) while the progress label blinks and
// "Cell Update" reads "Cancel". One job runs at a time: while it runs every
// control that starts a job, changes the current model or leaves the window
// is disabled, and its completion (OnMimJobDone, by the job code) takes the
// job's result into the current model. A job that failed or was cancelled
// leaves the model as it was.
//
// The other jobs of the model buttons (new models by forward search, effect
// tests, refinement, summary) start through StartJob in the same way; their
// completion adds or replaces the model, asks the questions that belong to
// the job, or opens the effect table, the summary report and the MIM graph.
// On Design III data every job runs in process on the Design III models
// (mim_window_design3.cpp).
//
// Where the models read the data set's marker distances with another map
// function than interval mapping, the window says so before its first job
// (map_reading_note.h); on one population whose map function lacks its
// parameter, New Model and Load Model are refused, since every estimate
// reads the engine's map of the data set, which then has no interval.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "analyses/mim_workbench/design3_job_record.h"
#include "analyses/mim_workbench/half_sib_mim_jobs.h"
#include "analyses/mim_workbench/mim_job_record.h"
#include "analyses/mim_workbench/mim_model_store.h"
#include "analyses/mim_workbench/mim_worker.h"
#include "app/mim/mim_model_controls.h"
#include "app/mim/mim_model_grid.h"
#include "app/mim/mim_worker_thread.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/view.h"
#include "platform/ui/worker_thread.h"

class CSourceData;
class CVeltrixpadDoc;
class EngineDrivers;
class WindowRegistry;

// The in-process searches of the worker with their keep questions asked on
// the UI thread.
MimInProcessJobs WindowInProcessJobs();

class CVeltrixpadForm4View : public platform::ui::FormView, public MimModelControls {
 public:
  // Controls of form 3021 beside those it shares with its reduced copy.
  static constexpr int kLoadModel = 1240;
  static constexpr int kSaveModel = 1241;
  static constexpr int kSummary = 1110;
  static constexpr int kQtlEffects = 1242;
  static constexpr int kRefineModel = 1237;
  static constexpr int kAppendQtl = 1254;
  static constexpr int kDeleteQtl = 1259;
  static constexpr int kFinish = 1236;
  static constexpr int kSummaryGroup = 1052;
  static constexpr int kQtlLabel = 1214;
  static constexpr int kPairLabel = 1215;
  static constexpr int kCriterionButton = 1132;
  static constexpr int kTimesLabel = 1218;
  static constexpr int kTimes = 1217;
  static constexpr int kPermutation = 1219;

  // The estimate job: the document's run state while a job runs, and the
  // timer of the job and its period.
  static constexpr int kMimRunState = 4;
  static constexpr int kEstimateTimer = 1;
  static constexpr int kEffectsTimer = 2;
  static constexpr int kNewModelTimer = 3;
  static constexpr int kSummaryTimer = 10;
  static constexpr int kJobTickMs = 500;

  // The captions of the questions that finish the refine jobs.
  static constexpr const char* kQtlAddingCaption = "QTL Adding Dialog";
  static constexpr const char* kEpistasisAddingCaption = "Epistasis Adding Dialog";
  static constexpr const char* kAcceptCaption = "Accept New Model Dialog";
  static constexpr const char* kNoQtlFound =
      "Veltrixpad could not find any QTL and the new QTL model cannot be added. ";

  static constexpr const char* kNoModel = "No MIM Model Exist";
  static constexpr const char* kTooManyModels = "There are too many MIM QTL models!!!";
  static constexpr const char* kFinishQuestion =
      "\r\n do you want to exit the MIM working window?  ";

  CVeltrixpadForm4View(CVeltrixpadDoc& doc, const EngineDrivers& drivers);
  // A window that goes while a job runs asks the library to end it first.
  ~CVeltrixpadForm4View() override;

  void OnInitialUpdate() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;
  void OnTimer(int timer_id) override;

  // --- The model list ---
  void OnSelchangeModelCombo();
  // Appends the current model as a new model and estimates it; a model whose
  // first estimate fails leaves the list again.
  void AddModel();
  // Removes the new model, the list's last, whose first estimate failed.
  void DropNewModel();
  void ResetModelList();
  // Shows the current model: sorted, written to "mimrlt.eqt", in the
  // summary boxes and the grid.
  void RefreshModelView();
  void StoreModel();
  void SelectModel(int index);

  // --- Buttons ---
  void OnNewModel();
  void OnLoadModel();
  // Reads a model file and appends its model (what Load Model does with
  // the file the user chose).
  void LoadModelFile(const std::string& path);
  void OnSaveModel();
  void OnSummary();
  void OnQtlEffects();
  void OnRefineModel();
  void OnEstimateModel();
  void OnFinish();
  void OnCriterion();
  void OnPermutation();

  // New Model's forward search with the search dialog's criterion code
  // (1 to 6: the library's search, job 3; 7 and up: the score-test search in
  // process, job 333), walk speed (cM) and X value (the level of code 10,
  // the factor of BIC-X). False when no job started.
  bool StartNewModelSearch(int criterion, double walkSpeed, double x);
  // Refine Model's job on the current model with the Refine dialog's choice.
  bool StartRefineJob(const MimRefineChoice& choice);
  // The timer of a refine job (41: 4, 51: 6, 52: 7, 61: 8, 62: 9).
  static int RefineTimer(int job);

  // --- New Model's first dialog (mim_window_model_dialogs.cpp) ---
  // Create New MIM Model: a model of the QTL the dialog proposed is added
  // and estimated. True when the user chose the MIM forward search instead,
  // whose parameters New Model asks next.
  bool ChooseFirstModel();

  // --- The grid and its editors ---
  void FillQtlGrid();
  void FillEpistasisGrid();
  void OnClickQtlGrid();
  void OnClickEpistasisGrid();
  void OnCellUpdate();
  void OnEpistasisType(int type);  // 0 AA, 1 AD, 2 DA, 3 DD
  void OnAppendQtl();
  void OnDelQtl();

  // --- The Design III path (mim_window_design3.cpp) ---
  static constexpr std::uint32_t kD3JobDoneMessage = platform::ui::kUserMessage + 31;
  static constexpr std::uint32_t kPermutationDoneMessage = platform::ui::kUserMessage + 32;
  // The refinement of the current model on the Design III path (StartRefineJob
  // there): the job gives the phase, the criterion code its penalty (codes 7
  // to 11 the permutation thresholds). False when no job started.
  bool StartD3Refine(const MimRefineChoice& choice);
  const D3JobRecord& Design3Job() const { return d3Job_; }

  // The in-process searches and half-sib jobs that the worker runs for the
  // window (mim_worker.h); a job without one fails with a message.
  void SetInProcessJobs(MimInProcessJobs jobs) { inProcess_ = std::move(jobs); }

  // What the window holds, for its tests.
  const MimModelStore& Models() const { return models_; }
  bool Running() const { return running_; }
  int Dominance() const { return dominance_; }
  const std::string& LastModelPath() const { return m_mdsPath; }

  // Fields behind the controls.
  int m_modelIndex = -1;
  int m_qtlCount = 0;
  double m_logLikelihood = 0.0;
  int m_pairCount = 0;
  double m_criterionValue = 0.0;
  std::string m_lLabel = "L(k):";
  std::string m_cellText;
  std::string m_pairValueTexts[4];
  int m_pairFlags[4] = {0, 0, 0, 0};
  std::string m_progress = " ";
  int m_times = 500;

 private:
  CVeltrixpadDoc& Doc() const { return doc_; }
  const CSourceData& Data() const { return *data_; }

  void DisableModelButtons();
  void EnableModelButtons();
  // Makes the data set's folder the working directory, where the window and
  // its jobs write their working files and the library reads them.
  void EnterDataFolder();
  // Every control that starts a job, changes the current model or leaves
  // the window, on or off.
  void EnableJobControls(bool on);
  void ShowCurrentSummary();

  // Jobs.
  // Half-sib data read without their probability grid, on which every job
  // fails: true, with the message that says why shown, before the dialogs of
  // New Model and Refine Model ask for what a job would run with.
  bool RefusedWithoutHalfSibGrid();
  // One population whose map function lacks its parameter: the map that
  // the engine makes of it, on which the library estimates every model, has
  // no marker interval. True, with the message that says so shown, before
  // New Model's dialogs or Load Model's file dialog.
  bool RefusedWithoutEngineMap();
  // Before the window's first job: where the models read the data set's
  // marker distances with another map function than interval mapping, the
  // note that says so (map_reading_note.h), once.
  void SayMapReadingOnce();
  bool StartJob(int job_code, int timer_id);
  // What every job of the window does when it starts on a worker: the map
  // reading's note before the first (SayMapReadingOnce), the job
  // controls locked, "Cell Update" reads "Cancel", the document's run state
  // set and the job's progress timer started; and when its worker has ended:
  // the timer stopped, the run state back to 0 and the progress label
  // cleared.
  void BeginJob(int job_code, int timer_id, int period_ms);
  void EndJob();
  void OnMimJobDone();
  // The job controls back and "Cell Update" restored once a job's results
  // are taken; a cancel that no library call read is dropped.
  void ReleaseJobControls();
  void CancelJob();
  std::string ProgressText();
  // Completion of the jobs that hand back a model in "NewModel.txt".
  // Reads "NewModel.txt" into the model; a model without QTL only when
  // `mayBeEmpty`. When nothing was read, shows `failure` with the reader's
  // reason (when it gave one) on a line of its own and returns false.
  bool ReadJobModel(MimModel& model, const std::string& failure, bool mayBeEmpty = false);
  void TakeNewModel();
  void TakeRefinedModel();
  void OfferBestPosition();
  void OfferBestEpistasis();
  // The summary's report and graph files (job 7).
  void WriteSummaryFiles();
  void WriteSummaryGraph(bool mimBlock);
  // Offers a result file in a save dialog under its default name, writes
  // the text and opens it: as a result graph (shown too) or as text.
  void SaveResultFile(const std::string& text, const std::string& defaultName, bool graph);
  // After an edit: the model stored, marked changed, shown, and estimated.
  void TakeEdit();
  bool WriteCurrentModelFile();

  // The Design III path: its jobs on their own worker, the progress texts
  // of its timers, and the completions of its phases and of the
  // permutation test.
  void OpenDesign3();
  void OpenHalfSib();
  bool StartD3Job(int phase, int timer_id, int period_ms);
  void OnD3NewModel();
  void OnD3QtlEffects();
  void OnD3Summary();
  void OnD3Permutation();
  void OnD3Criterion();
  void OnD3JobDone();
  void OnPermutationDone();
  std::string D3ProgressText();

  // Grid editors.
  void OnGridClick(platform::ui::FlexGrid& grid);
  void ShowCellEditor(const MimGridCell& cell);
  void HideCellEditor();
  void ShowEpistasisEditor(const MimGridCell& cell);
  void HideEpistasisEditor();
  // The epistasis kinds (AA, AD, DA, DD) whose boxes the pair editor shows:
  // those of the cross.
  std::array<bool, 4> PairKindsOffered() const;
  // Cell Update on a pair cell: the pair editor's kinds and values into the
  // model; false (the model unchanged) when a value box holds no number or
  // the model holds no more pairs.
  bool TakePairEdit(MimModel& model);
  void HideModelControls();
  void ShowModelControls();
  // Saves the current slot through the save dialog; false when cancelled or
  // not written.
  bool SaveCurrentModel();

  CVeltrixpadDoc& doc_;
  const EngineDrivers& drivers_;
  std::shared_ptr<CSourceData> data_;  // the data set the window was opened for
  std::string folder_;                 // the data set's folder
  int trait_ = 0;                      // the MIM trait (0-based)
  int dominance_ = 0;                  // 1 on F2-type crosses
  bool design3_ = false;               // Design III generation 2 or more
  MimModelStore models_;
  std::string m_mdsPath;  // the last model file
  // Job parameters kept between jobs.
  int criterion_ = 1;
  double walkSpeed_ = 1.0;
  double criterionX_ = 10.0;
  int jobCode_ = 0;
  // The current model's counts when a refine job started.
  int startQtlCount_ = 0;
  int startPairCount_ = 0;
  // Run state: the job's timer while it runs.
  bool running_ = false;
  int jobTimer_ = 0;
  bool cancelled_ = false;
  int blinkSign_ = -1;
  bool newModelEstimate_ = false;  // the job is the first estimate of a new model
  bool mapReadingSaid_ = false;    // the map reading's note was shown
  // Grid state: the pair of the pair editor (found in the model or new) and
  // the highlighted cell with its former colours (row -1 when none).
  CMimEpistasisRow selectedPair_;
  MimGridHighlight highlight_;
  // What the worker reads and writes; set only while no job runs.
  MimJobRecord job_;
  MimInProcessJobs inProcess_ = WindowInProcessJobs();
  // The Design III path: the models of the trait pair, the job record with
  // the two layouts, the copy every job restores when it is stopped,
  // the criterion index of the criterion button, and the Refine and Summary
  // choices read when a phase ends.
  D3ModelTable d3Table_;
  D3JobRecord d3Job_;
  CD3ModelSpec d3RestoreSpec_;
  int d3RestoreQtlCount_ = 1;
  int d3CriterionIndex_ = 0;
  int d3RefineGraph_ = 0;
  bool d3Failed_ = false;  // the last phase ended with an error
  // Half-sib data: the models of the trait and the searches' settings.
  HalfSibMimModels halfSibModels_;
  HalfSibJobState halfSibState_;
  // Last: a job ends before the members it uses go.
  MimWorkerThread worker_;
  platform::ui::WorkerThread d3Worker_;
};

// Registers the window for the Method command's form slot, and the trait
// dialog that the command shows first; the drivers must outlive every
// window made.
void RegisterMimWindow(WindowRegistry& registry, const EngineDrivers& drivers);
