#pragma once
// Dialog 162 "Create New MIM Model": proposes the QTL of a first MIM model
// for one trait before it is fitted. The user picks a method, sets its
// criterion (dialogs 163 and 165), runs it, edits the proposed QTL
// (chromosome and position) in a grid with one column per QTL, and
// confirms with OK; the opener then builds its model from the list.
//   0, 1, 2  stepwise marker selection (forward, backward, forward then
//            backward; analyses/mim_workbench/stepwise_marker_selection.h) on
//            the dialog's worker, with a progress bar in the status bar;
//   3        the peaks of a mapping result file (its peak report);
//   4        the MIM forward search, which the opener runs after OK: the
//            dialog only returns the choice.
// In category mode (an ordinal trait) only forward and backward selection
// are offered: Start writes "controlfile.txt" into the source folder and
// runs the category-trait MIM engine's marker selection on the worker.
// Backward selection needs at least 1.2 individuals per marker. A Cancel
// while the selection runs closes the dialog; the selection stops after its
// current pass.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analyses/category/category_mim_entry.h"
#include "analyses/mim/mim_model_rows.h"
#include "analyses/mim_workbench/stepwise_marker_selection.h"
#include "app/mim/mim_model_grid.h"
#include "foundation/status_progress.h"
#include "platform/ui/dialog.h"
#include "platform/ui/worker_thread.h"
#include "platform/wait_cursor.h"

class CSourceData;
class CMappingResult;

// The QTL number a new model is proposed up to: trunc(2 sqrt(n)), half of
// it on F2-type crosses.
int DefaultMaxQtlCount(const CSourceData& data);

class CNewMimModelDlg : public platform::ui::Dialog {
 public:
  // Controls of dialog 162.
  static constexpr int kMethodRadios[5] = {1099, 1001, 1002, 1003, 1004};
  static constexpr int kCriterion = 1100;
  static constexpr int kControl = 1213;
  static constexpr int kStart = 1101;
  static constexpr int kOpenResultFile = 1214;
  static constexpr int kAddQtl = 1254;
  static constexpr int kDelQtl = 1259;
  static constexpr int kCellUpdate = 1264;
  static constexpr int kGrid = 1102;
  static constexpr int kCellEdit = 1078;
  static constexpr int kPrompt = 1168;

  // Methods.
  static constexpr int kForward = 0;
  static constexpr int kBackward = 1;
  static constexpr int kForwardBackward = 2;
  static constexpr int kResultFile = 3;
  static constexpr int kMimForwardSearch = 4;

  // The selection's completion, posted by its worker.
  static constexpr std::uint32_t kSearchDoneMessage = platform::ui::kUserMessage + 36;
  static constexpr int kProgressTimer = 1;
  static constexpr int kProgressTickMs = 500;

  static constexpr const char* kCriterionPrompt = "Click 'Criterion' to start model creation";
  static constexpr const char* kOkPrompt = "Click 'OK' to start model creation";

  explicit CNewMimModelDlg(platform::ui::Window* owner = nullptr);
  ~CNewMimModelDlg() override;

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;
  void OnTimer(int timer_id) override;
  void OnCancel() override;

  void OnMethodChanged();
  void OnCriterion();
  void OnStart();
  void OnOpenQtlResultFile();
  // Takes the QTL of the result file at `path` (what "Open QTL Result
  // File..." does with the file chosen).
  void TakeResultFile(const std::string& path);
  void OnAddQtl();
  void OnDelQtl();
  void OnCellUpdate();
  void OnGridClick();
  void FillQtlGrid();
  bool Running() const { return worker_.IsRunning() || selecting_; }

  // Set by the opener.
  int m_categoryMode = 0;
  int m_trait = 0;
  const CSourceData* m_pData = nullptr;
  int m_maxQtlCount = 15;
  // Category mode: the folder of the data file, without a trailing separator.
  std::string m_sourceFolder;
  // Set by the dialog; read by the opener after OK.
  int m_method = kMimForwardSearch;
  int m_criterionKind = 1;
  int m_from = 1;
  int m_to = 15;
  double m_level = 0.01;
  int m_penalty = 1;
  double m_lodThreshold = 2.0;
  double m_minDrop = 1.0;
  int m_minDistance = 5;
  int m_hypothesis = 0;
  std::string m_resultPath;
  std::vector<CMimQtlRow> m_qtl;
  std::vector<CMimEpistasisRow> m_pairs;  // always empty here
  // Category mode: how many individuals the last search used
  // (CategoryIndividualsText).
  std::string m_searchIndividuals;
  std::string m_cellText = " ";
  std::string m_prompt;

 private:
  void ApplyMethodLayout();
  void StartCategorySearch();
  // Runs `body` on the worker; a failure ends the selection with its message.
  void RunSelection(std::function<void()> body);
  void OnSearchDone();
  void EndSelection();
  // Enables "Del QTL" when more than one QTL is listed, "Add QTL",
  // "Criterion..." and OK, disables Start, and shows the list.
  void ShowFoundQtl();
  bool OutOfMapOrder(int col) const;

  MimGridHighlight highlight_;
  std::unique_ptr<CMappingResult> result_;
  // The selection: design, trace and progress shared with the worker.
  SelectionDesign design_;
  StepTrace trace_;
  SelectionProgress progress_;
  CategoryMarkerSelection categoryFound_;
  int shownPasses_ = 0;
  bool selecting_ = false;
  std::optional<StatusProgress> bar_;
  std::optional<platform::WaitCursor> waitCursor_;
  // Last: the selection ends before the members it uses go.
  platform::ui::WorkerThread worker_;
};
