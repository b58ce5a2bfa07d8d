#pragma once
// The working window of multiple interval mapping for a category trait
// (method 8), in the upper right pane. It keeps up to ten models of the
// document's category trait: each a list of QTL rows and epistatic pairs,
// refitted by the category kernel (main effects only; pairs are kept and
// shown) whenever it changes: a cell of the QTL grid opens its editor and
// Cell Update takes it, the corner cell switches to the epistasis grid and
// back. The summary shows the current model's QTL count, its log-likelihood
// ("L(k):", never positive), its pair count and its BIC. New Model opens
// Create New MIM Model in its category mode, whose marker selection by the
// category MIM engine proposes the QTL (the status line then says how many
// individuals the selection used; until then, and after every job, it says
// how many individuals the analyses leave out for a missing value of the
// trait); "Refine
// Model..." (through Refine MIM Model in its category mode), "QTL Effects",
// "Add a QTL" and "Result..." run as jobs on the window's worker; Save Model and
// Load Model write and read ".mds" files (category_model_file.h).
//
// While a job runs, "Cell Update" reads "Cancel" and stops the job at its
// next fit; Close asks whether to stop the job and closes the window once
// it has stopped, and a window destroyed during a job stops it too. A
// stopped job leaves the model as it was.

#include <memory>
#include <string>
#include <vector>

#include "analyses/category/category_kernel.h"
#include "analyses/category/category_model_file.h"
#include "platform/ui/view.h"
#include "platform/ui/worker_thread.h"

class CVeltrixpadDoc;
class CSourceData;
class WindowRegistry;
struct CategoryJobRecord;

// What a refine job reads besides the model: the criterion's threshold and
// the dialog's "Add at least one QTL" / "Delete at least one QTL" choices.
struct CategoryRefineSettings {
  double threshold = 0.0;
  bool addAtLeastOne = false;
  bool deleteAtLeastOne = false;
};

class CVeltrixpadForm8View : public platform::ui::FormView {
 public:
  static constexpr int kModelList = 1238;
  static constexpr int kNewModel = 1239;
  static constexpr int kLoadModel = 1240;
  static constexpr int kSaveModel = 1241;
  static constexpr int kQtlEffects = 1242;
  static constexpr int kRefineModel = 1237;
  static constexpr int kResult = 1110;
  static constexpr int kAddQtl = 1254;
  static constexpr int kDeleteQtl = 1259;
  static constexpr int kFinish = 1055;
  static constexpr int kQtlGrid = 1268;
  static constexpr int kEpistasisGrid = 1096;
  static constexpr int kCellEdit = 1078;
  static constexpr int kCellUpdate = 1264;
  static constexpr int kPairChecks = 1255;  // AA, AD, DA, DD: 1255 .. 1258
  static constexpr int kPairValues = 1260;  // their values: 1260 .. 1263
  static constexpr int kQtlCount = 1245;
  static constexpr int kValueLabel = 1246;
  static constexpr int kValue = 1247;
  static constexpr int kPairCount = 1249;
  static constexpr int kBic = 1251;
  static constexpr int kStatus = 1267;
  static constexpr int kModels = 10;
  static constexpr int kJobTimer = 1;
  static constexpr int kJobTickMs = 500;

  explicit CVeltrixpadForm8View(CVeltrixpadDoc& doc);
  ~CVeltrixpadForm8View() override;

  void OnInitialUpdate() override;
  void OnTimer(int timer_id) override;

  // The handlers, as the buttons call them.
  void OnNewModel();
  void OnLoadModel();
  void OnDeleteQtl();
  void OnRefineModel();
  void OnGridClick(int grid, int row, int col);
  void OnCellUpdate();
  void OnFinish();
  void StartJob(int job, const CategoryRefineSettings& refine = {});

  int ModelCount() const { return static_cast<int>(models_.size()); }
  const CategoryMimModel& CurrentModel() const { return current_; }
  bool JobRunning() const { return worker_.IsRunning() || job_active_; }
  // Adds a model (new or loaded): refitted, stored, made current.
  bool AddModel(CategoryMimModel model);

 private:
  const CSourceData& Data() const;
  int TraitNumber() const;
  // Refits the current model on the document's block.
  void Refit();
  void StoreCurrent();
  void SelectModel(int index);
  void ShowModel();
  // The status line says how many individuals the window's analyses leave
  // out for a missing value of the trait (nothing when none).
  void ShowLeftOut();
  void FillGrid(int grid_id, const char* corner);
  void ShowEpistasisGrid(bool on);
  void HideCellEditors();
  int FirstPairColumn() const { return f2_ ? 5 : 4; }
  void EnableModelButtons(bool on);
  // The ".mds" default name and text of the current model.
  std::string DefaultModelName() const;
  bool SaveCurrent();
  // Stops the running job at its next fit; nothing of it is taken.
  void CancelJob();
  void OnJobEnded(const platform::ui::WorkerOutcome& outcome);
  void OnJobDone();
  void WriteQtlTestReport();
  void SaveScanGraph();

  CVeltrixpadDoc& doc_;
  bool f2_ = false;
  std::vector<CategoryMimModel> models_;
  int current_index_ = -1;
  CategoryMimModel current_;
  CategoryWorkArrays work_;
  std::shared_ptr<CategoryJobRecord> job_;
  bool job_active_ = false;
  bool cancelled_ = false;        // the running job was asked to stop
  bool close_after_job_ = false;  // Close waits for the stopped job
  // The cell whose editor shows: its row and column in the QTL grid.
  int edit_row_ = -1;
  int edit_col_ = -1;
  int blink_ = 0;
  // The refine dialog's last choices; the criterion is the last one that
  // defines a threshold (the score tests keep the one before).
  int refine_criterion_ = 1;
  int refine_x_ = 10;
  int refine_walk_speed_ = 1;
  // Last: a job ends before the members it uses go.
  platform::ui::WorkerThread worker_;
};

// Registers the window for its form slot.
void RegisterCategoryMimWindow(WindowRegistry& registry);
