/*
 * Drives a model form whose small grid and enlarged grid take turns on the same area, with a click
 * on the corner cell switching between them. The store in models_ supplies both grids and the list
 * of changed models that Finish writes to disk. Estimating runs through a worker thread, a timer
 * and a posted message, and the message handler in the constructor ends the cycle. While the
 * worker runs, both Estimate and Finish are ignored.
 */
#include "app/mim/reduced_mim_form.h"

#include "analyses/mim_workbench/mim_model_file.h"
#include "app/mim/mim_model_grid.h"
#include "app/shell/document.h"
#include "app/shell/window_registry.h"
#include "dataset/source_data.h"
#include "foundation/whole_file.h"
#include "platform/message_box.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_loop.h"
#include "resources/resource_ids.h"

namespace ui = platform::ui;

namespace {

// The controls that the enlarged grid covers.
constexpr int kCoveredControls[] = {
    CVeltrixpadFormAView::kModelList,      CVeltrixpadFormAView::kNewModel,
    CVeltrixpadFormAView::kEstimateModel,  CVeltrixpadFormAView::kFinish,
    CVeltrixpadFormAView::kQtlCount,       CVeltrixpadFormAView::kLogLikelihood,
    CVeltrixpadFormAView::kPairCount,      CVeltrixpadFormAView::kCriterionValue,
    CVeltrixpadFormAView::kLogLikelihoodLabel, CVeltrixpadFormAView::kQtlGrid,
    CVeltrixpadFormAView::kProgress,
};

// The buttons that act on a current model, which the empty list disables.
constexpr int kModelButtons[] = {1241, 1110, 1242, 1237, 1259, 1254, 1132};

}  // namespace

CVeltrixpadFormAView::CVeltrixpadFormAView(CVeltrixpadDoc& doc)
    : FormView(resources::kMimReducedForm), doc_(doc) {
  OnNotification(kEstimateModel, ui::Notify::kClicked, [this] { OnEstimateModel(); });
  OnNotification(kFinish, ui::Notify::kClicked, [this] { OnFinish(); });
  OnNotification(kQtlGrid, ui::Notify::kGridClick, [this] { OnClickQtlGrid(); });
  OnNotification(kEnlargedGrid, ui::Notify::kGridClick, [this] { OnClickEpistasisGrid(); });
  // Ends what OnEstimateModel began: the timer stops here, and the members are written back to the
  // controls.
  OnMessage(kEstimateDoneMessage, [this](std::intptr_t, std::intptr_t) {
    KillTimer(kEstimateTimer);
    UpdateData(false);
  });
}

void CVeltrixpadFormAView::DoDataExchange(ui::DataExchange& exchange) {
  exchange.ComboIndex(kModelList, m_modelIndex);
  exchange.Int(kQtlCount, m_qtlCount);
  exchange.Double(kLogLikelihood, m_logLikelihood);
  exchange.Int(kPairCount, m_pairCount);
  exchange.Double(kCriterionValue, m_criterionValue);
  exchange.Text(kLogLikelihoodLabel, m_lLabel);
  exchange.Text(kProgress, m_progress);
}

void CVeltrixpadFormAView::OnInitialUpdate() {
  models_.Clear();
  const CSourceData* data = doc_.m_pSrcData.get();
  // The flag stays 0 without a data set; both grids are filled with it.
  dominance_ = data != nullptr && data->IsF2TypeCross() != 0 ? 1 : 0;
  int generation = 0;
  // The call fills in the generation, which starts at 0, so the two pair checks are relabelled
  // only for Design III data of generation 2 or later.
  if (data != nullptr && data->GetDesignIIIInfo(generation) != 0 && generation >= 2) {
    SetItemText(kPairChecks[0], "AA+DD");
    SetItemText(kPairChecks[2], "AD+DA");
  }
  FillQtlGrid();
  ResetModelList();
}

// Resets the list, the button captions and the summary members but leaves models_ alone;
// OnInitialUpdate clears the store before calling it.
void CVeltrixpadFormAView::ResetModelList() {
  ui::ComboBox& list = Combo(kModelList);
  list.ResetContent();
  // The placeholder gives index 0 an entry to select when UpdateData writes m_modelIndex to the
  // list.
  list.AddString("No MIM Model Exist");
  m_modelIndex = 0;
  SetItemText(kNewModel, "New Model...");
  SetItemText(kFinish, "Close");
  m_qtlCount = m_pairCount = 0;
  m_logLikelihood = m_criterionValue = 0.0;
  for (int id : kModelButtons) EnableItem(id, false);
  UpdateData(false);
}

void CVeltrixpadFormAView::FillQtlGrid() {
  FillModelGrid(Grid(kQtlGrid), models_.Current(), dominance_, "<< QTL");
}

void CVeltrixpadFormAView::ShowModelControls(bool on) {
  for (int id : kCoveredControls) ShowItem(id, on);
}

void CVeltrixpadFormAView::OnClickQtlGrid() {
  // The corner opens the enlarged grid of the current model.
  const ui::FlexGrid& grid = Grid(kQtlGrid);
  // Only the cell at row 0, column 0 acts, and only with a current model, so the enlarged grid is
  // not opened over an empty store.
  if (grid.Row() != 0 || grid.Col() != 0 || !models_.HasCurrent()) return;
  ShowModelControls(false);
  ShowItem(kEnlargedGrid, true);
  FillModelGrid(Grid(kEnlargedGrid), models_.Current(), dominance_, "QTL >>");
}

void CVeltrixpadFormAView::OnClickEpistasisGrid() {
  const ui::FlexGrid& grid = Grid(kEnlargedGrid);
  if (grid.Row() != 0 || grid.Col() != 0) return;
  ShowItem(kEnlargedGrid, false);
  ShowModelControls(true);
  // The small grid is filled again from the store when it comes back into view.
  FillQtlGrid();
}

void CVeltrixpadFormAView::OnEstimateModel() {
  if (worker_.IsRunning()) return;
  ShowItem(kCellLabel, false);
  ShowItem(kCellEdit, false);
  SetItemText(kCellUpdate, "Cancel");
  // The timer is set before the worker starts, so the done handler cannot try to kill it before it
  // exists.
  SetTimer(kEstimateTimer, kEstimateTickMs);
  // The job itself is empty. Its completion posts a message instead of touching the controls,
  // which leaves the refresh to the window's own message handling.
  worker_.Start(*this, [] {}, [this](const ui::WorkerOutcome&) {
    ui::PostToWindow(worker_.OwnerHandle(), kEstimateDoneMessage, 10, 20);
  });
}

void CVeltrixpadFormAView::OnFinish() {
  if (worker_.IsRunning()) return;
  for (int index : models_.ChangedSlots()) {
    const std::string path = DefaultMdsFileName(doc_.m_srcpath, doc_.m_mimtrait, index);
    if (!WriteMdsFile(path, models_.Slot(index), doc_.m_srcpath)) {
      platform::MessageBox(CannotCreateFileMessage(path));
      // A failed write keeps the form open with this model still marked. If slots 0, 2 and 5 are
      // changed and 2 fails, slot 0 is already saved and unmarked, while 2 and 5 wait for the next
      // Finish.
      return;
    }
    // The mark is cleared only after the file has been written, so unsaved changes are not
    // forgotten.
    models_.SetChanged(index, false);
  }
  doc_.ReturnToHomeView();
}

void RegisterReducedMimForm(WindowRegistry& registry) {
  registry.RegisterForm(FormSlot::kReducedMim, [](CVeltrixpadDoc& doc) {
    return std::make_unique<CVeltrixpadFormAView>(doc);
  });
}
