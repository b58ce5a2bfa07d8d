/*
 * Keeps the list of MIM models, the form's controls and the model file on disk in step. A model
 * read from a file or made by a job is placed in the store's current model and handed to AddModel,
 * which appends it, shows it and starts its estimate. RefreshModelView is the common route to the
 * screen: it sorts and stores the model, writes the library's file and fills the boxes and the
 * grid. OnInitialUpdate must run first, since it sets the data set, folder and trait that the
 * other methods use. Combo box rows and store slots share their numbering.
 */
#include "app/mim/mim_window.h"

#include "analyses/mim/mim_model_text.h"
#include "analyses/mim_workbench/mim_model_file.h"
#include "app/mim/select_trait_for_mim_dlg.h"
#include "app/shell/document.h"
#include "app/shell/number_boxes.h"
#include "app/shell/window_registry.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/path_parts.h"
#include "foundation/whole_file.h"
#include "platform/message_box.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "resources/resource_ids.h"

namespace ui = platform::ui;

namespace {

// The buttons that act on the current model.
constexpr int kModelButtons[] = {
    CVeltrixpadForm4View::kSaveModel,  CVeltrixpadForm4View::kSummary,
    CVeltrixpadForm4View::kQtlEffects, CVeltrixpadForm4View::kRefineModel,
    CVeltrixpadForm4View::kDeleteQtl,  CVeltrixpadForm4View::kAppendQtl,
    CVeltrixpadForm4View::kCriterionButton,
};

const std::vector<ui::FileFilter>& ModelFileFilters() {
  static const std::vector<ui::FileFilter> filters = {
      {"MIM Model Parameters File (*.mds)", "*.mds"}, {"All Files (*.*)", "*.*"}};
  return filters;
}

}  // namespace

CVeltrixpadForm4View::CVeltrixpadForm4View(CVeltrixpadDoc& doc, const EngineDrivers& drivers)
    : FormView(resources::kMimForm), doc_(doc), drivers_(drivers) {
  using ui::Notify;
  const std::pair<int, void (CVeltrixpadForm4View::*)()> buttons[] = {
      {kNewModel, &CVeltrixpadForm4View::OnNewModel},
      {kLoadModel, &CVeltrixpadForm4View::OnLoadModel},
      {kSaveModel, &CVeltrixpadForm4View::OnSaveModel},
      {kSummary, &CVeltrixpadForm4View::OnSummary},
      {kQtlEffects, &CVeltrixpadForm4View::OnQtlEffects},
      {kRefineModel, &CVeltrixpadForm4View::OnRefineModel},
      {kAppendQtl, &CVeltrixpadForm4View::OnAppendQtl},
      {kDeleteQtl, &CVeltrixpadForm4View::OnDelQtl},
      {kFinish, &CVeltrixpadForm4View::OnFinish},
      {kEstimateModel, &CVeltrixpadForm4View::OnEstimateModel},
      {kCellUpdate, &CVeltrixpadForm4View::OnCellUpdate},
      {kCriterionButton, &CVeltrixpadForm4View::OnCriterion},
      {kPermutation, &CVeltrixpadForm4View::OnPermutation},
  };
  for (const auto& [id, handler] : buttons) {
    // The capture copies the member pointer, because the button table is a local array that is
    // gone by the time a click arrives.
    OnNotification(id, Notify::kClicked, [this, handler = handler] { (this->*handler)(); });
  }
  for (int type = 0; type < 4; ++type) {
    OnNotification(kPairChecks[type], Notify::kClicked, [this, type] { OnEpistasisType(type); });
  }
  OnNotification(kModelList, Notify::kSelChange, [this] { OnSelchangeModelCombo(); });
  OnNotification(kQtlGrid, Notify::kGridClick, [this] { OnClickQtlGrid(); });
  OnNotification(kEnlargedGrid, Notify::kGridClick, [this] { OnClickEpistasisGrid(); });
  OnMessage(MimWorkerThread::kJobDoneMessage, [this](std::intptr_t, std::intptr_t) { OnMimJobDone(); });
  OnMessage(kD3JobDoneMessage, [this](std::intptr_t, std::intptr_t) { OnD3JobDone(); });
  OnMessage(kPermutationDoneMessage, [this](std::intptr_t, std::intptr_t) { OnPermutationDone(); });
}

CVeltrixpadForm4View::~CVeltrixpadForm4View() {
  if (running_) CancelJob();
}

void CVeltrixpadForm4View::DoDataExchange(ui::DataExchange& exchange) {
  // Serves both directions: UpdateData(false) shows the fields and UpdateData(true) reads the
  // controls back into them. Code that changes a field must therefore call the former before the
  // user can see the change.
  exchange.ComboIndex(kModelList, m_modelIndex);
  exchange.Int(kQtlCount, m_qtlCount);
  exchange.Double(kLogLikelihood, m_logLikelihood);
  exchange.Int(kPairCount, m_pairCount);
  exchange.Double(kCriterionValue, m_criterionValue);
  exchange.Text(kLogLikelihoodLabel, m_lLabel);
  exchange.Text(kCellEdit, m_cellText);
  for (int type = 0; type < 4; ++type) {
    exchange.Text(kPairValues[type], m_pairValueTexts[type]);
    exchange.Check(kPairChecks[type], m_pairFlags[type]);
  }
  exchange.Text(kProgress, m_progress);
  // The Design III permutation count: a test makes at least one.
  ExchangeNumberBox(exchange, kTimes, {"Times", 1, kNoLimit, true}, m_times);
}

void CVeltrixpadForm4View::OnInitialUpdate() {
  // The window works on the data set and the trait it was opened for.
  data_ = Doc().m_pSrcData;
  // Must be set before EnterDataFolder, which does nothing while the folder is empty.
  folder_ = GetPathPart(Doc().m_srcpath, 0);
  EnterDataFolder();
  trait_ = Doc().m_mimtrait;
  running_ = cancelled_ = false;
  mapReadingSaid_ = false;
  dominance_ = Data().IsF2TypeCross() != 0 ? 1 : 0;
  int generation = 0;
  // The call fills in the generation before it is compared. Design III data of generation 1 fails
  // the second test and takes the ordinary path.
  design3_ = Data().GetDesignIIIInfo(generation) != 0 && generation >= 2;
  models_.Clear();
  m_mdsPath.clear();
  criterion_ = 1;
  walkSpeed_ = 1.0;
  if (design3_) {
    SetItemText(kPairChecks[0], "AA+DD");
    SetItemText(kPairChecks[2], "AD+DA");
    for (int id : {kTimesLabel, kTimes, kPermutation}) ShowItem(id, true);
    OpenDesign3();
  }
  if (Data().m_halfSib == 1) OpenHalfSib();
  // Comes after the set-up, so that the window opens with the placeholder row and with the model
  // buttons off.
  ResetModelList();
}

// --- The model list ---

void CVeltrixpadForm4View::DisableModelButtons() {
  for (int id : kModelButtons) EnableItem(id, false);
}

void CVeltrixpadForm4View::EnableModelButtons() {
  // The criterion button steps through the Design III criteria; one
  // population has no use for it.
  for (int id : kModelButtons) EnableItem(id, id != kCriterionButton || design3_);
}

void CVeltrixpadForm4View::EnterDataFolder() {
  // The file tree chooses a data set without moving the working directory,
  // and a result file opened on the way moves it to the result's folder.
  if (!folder_.empty()) Doc().SetWorkingDirectory(folder_);
}

void CVeltrixpadForm4View::EnableJobControls(bool on) {
  // Switching on with an empty list leaves the model buttons disabled, as there is no model for
  // them to act on; switching off disables them whatever the count.
  if (!on || models_.Count() > 0) {
    if (on) EnableModelButtons();
    else DisableModelButtons();
  }
  for (int id : {kNewModel, kLoadModel, kModelList, kFinish}) EnableItem(id, on);
}

void CVeltrixpadForm4View::ResetModelList() {
  ui::ComboBox& list = Combo(kModelList);
  list.ResetContent();
  list.AddString(kNoModel);
  m_modelIndex = 0;
  SetItemText(kNewModel, "New Model...");
  SetItemText(kFinish, "Close");
  m_qtlCount = m_pairCount = 0;
  m_logLikelihood = m_criterionValue = 0.0;
  m_lLabel = "L(k):";
  DisableModelButtons();
  UpdateData(false);
}

void CVeltrixpadForm4View::OnSelchangeModelCombo() {
  const int index = Combo(kModelList).GetCurSel();
  // The placeholder row has index 0 while Count() is 0, so the upper bound refuses it; the lower
  // bound refuses an empty selection.
  if (running_ || index < 0 || index >= models_.Count()) return;
  SelectModel(index);
  RefreshModelView();
}

void CVeltrixpadForm4View::StoreModel() { models_.StoreCurrent(); }

void CVeltrixpadForm4View::SelectModel(int index) {
  models_.SelectSlot(index);
  // Row and slot agree because models are appended at the end of both lists and dropped from the
  // end of both.
  m_modelIndex = index;
}

void CVeltrixpadForm4View::AddModel() {
  if (models_.Full()) {
    platform::MessageBox(kTooManyModels);
    return;
  }
  // Numbers shown to the user count from 1: with two models in the list and trait_ 0, the new name
  // is "MIM Model - 3 of Trait 1".
  const int number = models_.Count() + 1;
  const std::string name =
      design3_ ? FormatText("MIM Model - %d of Trait %d & %d", number, trait_ + 1,
                            Doc().m_mimtrait2 + 1)
               : FormatText("MIM Model - %d of Trait %d", number, trait_ + 1);
  ui::ComboBox& list = Combo(kModelList);
  if (models_.Count() == 0) {
    SetItemText(kNewModel, "Add Model...");
    // Removes the placeholder before the first name is added; otherwise slot 0 would sit in row 1
    // and each selection would be off by one.
    list.ResetContent();
    EnableModelButtons();
  }
  list.AddString(name);
  SortModel(models_.Current());
  models_.AddCurrent();
  // Marked even when the model was just loaded from a file, so Finish offers to save it along with
  // its new estimate.
  models_.SetChanged(models_.CurrentIndex(), true);
  m_modelIndex = models_.CurrentIndex();
  // Shown and stored before the estimate starts, since RefreshModelView does not write the model
  // file while a job runs.
  RefreshModelView();
  OnEstimateModel();
  // The job's end drops the model when this first estimate fails.
  newModelEstimate_ = running_;
}

void CVeltrixpadForm4View::DropNewModel() {
  models_.DropLast();
  // DropLast has already lowered the count, so Count() is now the row of the dropped model: with
  // three models it falls to 2, and row 2 goes.
  Combo(kModelList).DeleteString(models_.Count());
  if (models_.Count() == 0) {
    ResetModelList();
    // The grid shows no QTL, and no cell editor.
    FillQtlGrid();
    return;
  }
  // Selects the last model left, which need not be the one shown before the new model was added.
  SelectModel(models_.Count() - 1);
  RefreshModelView();
}

void CVeltrixpadForm4View::ShowCurrentSummary() {
  const MimModel& model = models_.Current();
  // Sets the fields without touching the controls; the caller follows with UpdateData(false). A
  // model of three QTL reads "L(3):".
  m_lLabel = FormatText("L(%d):", model.QtlCount());
  m_qtlCount = model.QtlCount();
  m_logLikelihood = model.logLikelihood;
  m_pairCount = model.PairCount();
  m_criterionValue = model.criterion;
}

void CVeltrixpadForm4View::RefreshModelView() {
  if (!models_.HasCurrent()) return;
  // Sorting comes before storing, so that the slot, the model file and the grid rows hold the QTL
  // in the same order.
  SortModel(models_.Current());
  StoreModel();
  // The library's model file follows the current model (a job writes its
  // own before it starts; none is rewritten while one reads it).
  if (!running_) WriteCurrentModelFile();
  ShowCurrentSummary();
  UpdateData(false);
  FillQtlGrid();
}

bool CVeltrixpadForm4View::WriteCurrentModelFile() {
  // The writer is given no path, so the file lands in the working directory, which must be the
  // data folder at this moment.
  EnterDataFolder();
  const MimModel& model = models_.Current();
  return WriteMimModelFile(trait_, model.QtlCount(), model.qtl.data(), model.PairCount(),
                           model.pairs.data(), Data(), model.logLikelihood, model.criterion);
}

// --- The Design III path's permutation test ---

void CVeltrixpadForm4View::OnPermutation() {
  if (design3_) OnD3Permutation();
}

// --- Model files ---

bool CVeltrixpadForm4View::SaveCurrentModel() {
  // The slot is what gets written below, so an edit of the current model reaches the file only
  // after StoreModel has run.
  const int index = models_.CurrentIndex();
  m_mdsPath = DefaultMdsFileName(Doc().m_srcpath, trait_, index);
  ui::FileDialogRequest request;
  request.save = true;
  request.filters = ModelFileFilters();
  request.default_extension = "mds";
  request.initial_name = m_mdsPath;
  request.initial_folder = folder_;
  request.overwrite_prompt = true;
  const std::optional<std::string> path = ui::ChooseSaveFile(request);
  if (!path) return false;
  m_mdsPath = *path;
  // The model counts as saved only once its file is written.
  if (!WriteMdsFile(m_mdsPath, models_.Slot(index), Doc().m_srcpath)) {
    platform::MessageBox(CannotCreateFileMessage(m_mdsPath));
    return false;
  }
  models_.SetChanged(index, false);
  return true;
}

void CVeltrixpadForm4View::OnSaveModel() {
  if (models_.HasCurrent() && !running_) SaveCurrentModel();
}

void CVeltrixpadForm4View::OnLoadModel() {
  // Both refusals come before the file dialog, so the user is not asked for a file that could not
  // be used.
  if (running_ || RefusedWithoutEngineMap()) return;
  ui::FileDialogRequest request;
  request.filters = ModelFileFilters();
  request.default_extension = "mds";
  if (const std::optional<std::string> path = ui::ChooseOpenFile(request)) LoadModelFile(*path);
}

void CVeltrixpadForm4View::LoadModelFile(const std::string& path) {
  if (running_) return;
  m_mdsPath = path;
  MdsReadResult read = ReadMdsFile(m_mdsPath, Doc().m_srcpath, Data());
  // On a failed read the reader's own message is shown, and the model list and the current model
  // stay as they were.
  if (read.status != MdsReadResult::Status::kRead) {
    platform::MessageBox(read.Message(m_mdsPath), "");
    return;
  }
  // A full list refuses the model before it replaces the current one.
  if (models_.Full()) {
    platform::MessageBox(kTooManyModels);
    return;
  }
  // Overwrites the current model, whose slot keeps its stored copy; AddModel then gives the loaded
  // one a slot of its own.
  models_.Current() = std::move(read.model);
  AddModel();
  if (!design3_) {
    for (int id : {kTimesLabel, kTimes, kPermutation}) ShowItem(id, false);
  }
}

void CVeltrixpadForm4View::OnFinish() {
  if (running_) return;
  if (platform::MessageBox(kFinishQuestion, "Veltrixpad", platform::MB_YESNO) != platform::IDYES)
    return;
  // Goes through the slots marked as changed and makes each current and visible first, so the user
  // can see which model the save dialog is about.
  for (int index : models_.ChangedSlots()) {
    Combo(kModelList).SetCurSel(index);
    SelectModel(index);
    RefreshModelView();
    // The result is not looked at: cancelling one dialog leaves that model unsaved, and the loop
    // goes on to the next and then to the home view.
    SaveCurrentModel();
  }
  Doc().ReturnToHomeView();
}

void RegisterMimWindow(WindowRegistry& registry, const EngineDrivers& drivers) {
  registry.RegisterForm(FormSlot::kMim, [&drivers](CVeltrixpadDoc& doc) {
    return std::make_unique<CVeltrixpadForm4View>(doc, drivers);
  });
  RegisterMimTraitSelectDialog(registry);
}
