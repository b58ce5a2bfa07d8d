// The MIM window's model grid and its editors: filling the grid from the
// current model, the clicks that choose a cell, the cell editor of a QTL's
// values, the pair editor of an epistatic pair, and the edits that Cell
// Update, Append QTL and Delete QTL make.

#include <array>
#include <cmath>
#include <cstdlib>

#include "analyses/mim_workbench/design3_model_transfer.h"
#include "app/mim/mim_window.h"
#include "app/shell/number_boxes.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "platform/message_box.h"
#include "platform/ui/controls.h"

namespace ui = platform::ui;

namespace {

// The controls that the enlarged grid covers (besides both editors).
constexpr int kCoveredControls[] = {
    CVeltrixpadForm4View::kModelList,     CVeltrixpadForm4View::kNewModel,
    CVeltrixpadForm4View::kLoadModel,     CVeltrixpadForm4View::kSaveModel,
    CVeltrixpadForm4View::kSummary,       CVeltrixpadForm4View::kQtlEffects,
    CVeltrixpadForm4View::kRefineModel,   CVeltrixpadForm4View::kAppendQtl,
    CVeltrixpadForm4View::kDeleteQtl,     CVeltrixpadForm4View::kFinish,
    CVeltrixpadForm4View::kSummaryGroup,  CVeltrixpadForm4View::kQtlLabel,
    CVeltrixpadForm4View::kQtlCount,      CVeltrixpadForm4View::kLogLikelihoodLabel,
    CVeltrixpadForm4View::kLogLikelihood, CVeltrixpadForm4View::kPairLabel,
    CVeltrixpadForm4View::kPairCount,     CVeltrixpadForm4View::kCriterionButton,
    CVeltrixpadForm4View::kCriterionValue, CVeltrixpadForm4View::kQtlGrid,
    CVeltrixpadForm4View::kProgress,
};

// A value edit's text: the value when its type is in the model, else a blank.
std::string PairValueText(bool flagged, double value) {
  return flagged ? FormatText("%.4f", value) : " ";
}

}  // namespace

void CVeltrixpadForm4View::FillQtlGrid() {
  highlight_.row = -1;
  ui::FlexGrid& grid = Grid(kQtlGrid);
  FillModelGrid(grid, models_.Current(), dominance_, "<< QTL");
  if (models_.Current().QtlCount() == 0) {
    HideCellEditor();
    HideEpistasisEditor();
    return;
  }
  grid.SetRow(1);
  grid.SetCol(1);
  OnGridClick(grid);
}

void CVeltrixpadForm4View::FillEpistasisGrid() {
  FillModelGrid(Grid(kEnlargedGrid), models_.Current(), dominance_, "QTL >>");
}

void CVeltrixpadForm4View::OnClickQtlGrid() {
  ui::FlexGrid& grid = Grid(kQtlGrid);
  if (grid.Row() == 0 && grid.Col() == 0 && models_.HasCurrent()) {
    HideModelControls();
    ShowItem(kEnlargedGrid, true);
    FillEpistasisGrid();
    return;
  }
  if (!models_.HasCurrent() || models_.Current().QtlCount() == 0) return;
  OnGridClick(grid);
}

void CVeltrixpadForm4View::OnClickEpistasisGrid() {
  const ui::FlexGrid& grid = Grid(kEnlargedGrid);
  if (grid.Row() != 0 || grid.Col() != 0) return;
  ShowModelControls();
  ShowItem(kEnlargedGrid, false);
  FillQtlGrid();
}

void CVeltrixpadForm4View::OnGridClick(ui::FlexGrid& grid) {
  const MimGridPos selected = GridSelectionFor(grid.Row(), grid.Col(), dominance_);
  highlight_.MoveTo(grid, selected.row, selected.col);
  const MimGridCell cell = ClassifyGridCell(selected.row, selected.col, dominance_);
  if (cell.kind == MimGridCell::kPair) {
    HideCellEditor();
    ShowEpistasisEditor(cell);
  } else if (cell.kind != MimGridCell::kNone) {
    HideEpistasisEditor();
    ShowCellEditor(cell);
  }
}

void CVeltrixpadForm4View::ShowCellEditor(const MimGridCell& cell) {
  const CMimQtlRow& row = models_.Current().qtl.at(cell.qtl);
  switch (cell.kind) {
    case MimGridCell::kPosition:
      m_cellText = FormatText("%.1f", row.position);
      break;
    case MimGridCell::kChromosome:
      m_cellText = FormatText("%d", row.chromosome + 1);
      break;
    case MimGridCell::kAdditive:
      m_cellText = FormatText("%.4f", row.additive);
      break;
    default:
      m_cellText = FormatText("%.4f", row.dominance);
      break;
  }
  SetItemText(kCellEdit, m_cellText);
  for (int id : {kCellLabel, kCellEdit, kCellUpdate}) ShowItem(id, true);
}

void CVeltrixpadForm4View::HideCellEditor() {
  ShowItem(kCellLabel, false);
  ShowItem(kCellEdit, false);
  // During a job the button is its Cancel.
  if (!running_) ShowItem(kCellUpdate, false);
}

void CVeltrixpadForm4View::ShowEpistasisEditor(const MimGridCell& cell) {
  const MimModel& model = models_.Current();
  const int found = FindPair(model, cell.qtl, cell.second);
  selectedPair_ = found >= 0 ? model.pairs[found] : NewPair(cell.qtl, cell.second);
  const std::array<bool, 4> shown = PairKindsOffered();
  for (int type = 0; type < 4; ++type) {
    const bool flagged = PairFlag(selectedPair_, type) == 1;
    m_pairFlags[type] = flagged ? 1 : 0;
    m_pairValueTexts[type] = PairValueText(flagged, PairValue(selectedPair_, type));
    CheckItem(kPairChecks[type], flagged);
    SetItemText(kPairValues[type], m_pairValueTexts[type]);
    ShowItem(kPairChecks[type], shown[type]);
    ShowItem(kPairValues[type], shown[type]);
  }
  ShowItem(kCellUpdate, true);
}

std::array<bool, 4> CVeltrixpadForm4View::PairKindsOffered() const {
  // AA always; the kinds with a dominance effect only on crosses with
  // dominance; on the Design III path the boxes AA+DD and AD+DA.
  const bool dominance = dominance_ == 1;
  return {true, dominance && !design3_, dominance, dominance && !design3_};
}

void CVeltrixpadForm4View::HideEpistasisEditor() {
  for (int type = 0; type < 4; ++type) {
    ShowItem(kPairChecks[type], false);
    ShowItem(kPairValues[type], false);
  }
  if (!running_) ShowItem(kCellUpdate, false);
}

void CVeltrixpadForm4View::HideModelControls() {
  for (int id : kCoveredControls) ShowItem(id, false);
  HideCellEditor();
  HideEpistasisEditor();
}

void CVeltrixpadForm4View::ShowModelControls() {
  for (int id : kCoveredControls) ShowItem(id, true);
}

void CVeltrixpadForm4View::OnEpistasisType(int type) {
  const bool ticked = Button(kPairChecks[type]).IsChecked();
  m_pairFlags[type] = ticked ? 1 : 0;
  const double value = PairValue(selectedPair_, type);
  m_pairValueTexts[type] =
      !ticked ? " " : std::fabs(value) <= 1e-6 ? "0.100" : FormatText("%.4f", value);
  SetItemText(kPairValues[type], m_pairValueTexts[type]);
}

void CVeltrixpadForm4View::OnCellUpdate() {
  if (running_) {
    CancelJob();
    return;
  }
  if (!models_.HasCurrent()) return;
  const ui::FlexGrid& grid = Grid(kQtlGrid);
  const MimGridCell cell = ClassifyGridCell(grid.Row(), grid.Col(), dominance_);
  MimModel& model = models_.Current();
  if (cell.kind == MimGridCell::kNone || cell.qtl >= model.QtlCount()) return;
  if (cell.kind == MimGridCell::kPair) {
    if (!TakePairEdit(model)) return;
  } else {
    // The cell is named by its row (the kinds kPosition to kDominance in
    // order) and its QTL; the map's bounds are checked below, where the QTL
    // is placed.
    static constexpr const char* kRows[] = {"Position(cM)", "Chromosome", "Additive", "Dominant"};
    const std::string box =
        FormatText("%s of QTL-%d", kRows[cell.kind - MimGridCell::kPosition], cell.qtl + 1);
    const std::optional<double> value = ReadNumberBox(
        *this, kCellEdit, {box.c_str(), -kNoLimit, kNoLimit, cell.kind == MimGridCell::kChromosome});
    if (!value) return;
    switch (cell.kind) {
      case MimGridCell::kPosition:
      case MimGridCell::kChromosome: {
        // A QTL is placed only on the map; a refused value leaves the model
        // as it was, and there is nothing new to estimate.
        const bool position = cell.kind == MimGridCell::kPosition;
        const std::string refused =
            position ? SetQtlPosition(model, cell.qtl, *value, Data())
                     : SetQtlChromosome(model, cell.qtl, static_cast<int>(*value), Data());
        if (!refused.empty()) {
          platform::MessageBox(FormatText("The %s cell of QTL-%d cannot take \"%s\": %s. ",
                                          position ? "Position(cM)" : "Chromosome", cell.qtl + 1,
                                          ItemText(kCellEdit).c_str(), refused.c_str()));
          return;
        }
        SortModel(model);
        break;
      }
      case MimGridCell::kAdditive:
        model.qtl[cell.qtl].additive = *value;
        break;
      default:
        model.qtl[cell.qtl].dominance = *value;
        break;
    }
  }
  TakeEdit();
}

bool CVeltrixpadForm4View::TakePairEdit(MimModel& model) {
  // Only the kinds the editor offers are taken, each with the number in its
  // value box.
  CMimEpistasisRow edited = selectedPair_;
  const std::array<bool, 4> offered = PairKindsOffered();
  for (int type = 0; type < 4; ++type) {
    const bool ticked = offered[type] && Button(kPairChecks[type]).IsChecked();
    PairFlag(edited, type) = ticked ? 1 : 0;
    PairValue(edited, type) = 0.0;
    if (!ticked) continue;
    const std::string box = FormatText("%s of QTL-%d and QTL-%d", ItemText(kPairChecks[type]).c_str(),
                                       edited.qtl1 + 1, edited.qtl2 + 1);
    const std::optional<double> value = ReadNumberBox(*this, kPairValues[type], {box.c_str()});
    if (!value) return false;
    PairValue(edited, type) = *value;
  }
  if (design3_) {
    // One box each for AA+DD and AD+DA.
    edited.flagDD = edited.flagAA;
    edited.valueDD = edited.valueAA;
    edited.flagAD = edited.flagDA;
    edited.valueAD = edited.valueDA;
  }
  if (ApplyPairEdit(model, edited) == MimPairEdit::kFull) {
    platform::MessageBox(PairCapacityText());
    return false;
  }
  return true;
}

void CVeltrixpadForm4View::OnAppendQtl() {
  if (running_ || !models_.HasCurrent()) return;
  MimModel& model = models_.Current();
  // The Design III models are estimated for up to 20 QTL.
  const int capacity = design3_ ? kD3MaxModelQtl : kMimMaxQtlRows;
  if (model.QtlCount() >= capacity) {
    platform::MessageBox(QtlCapacityText(capacity));
    return;
  }
  platform::MessageBox(FormatText("QTL-%d has been append in current model. ", model.QtlCount() + 1));
  AppendQtl(model, Data());
  TakeEdit();
}

void CVeltrixpadForm4View::OnDelQtl() {
  if (running_ || !models_.HasCurrent()) return;
  const int qtl = Grid(kQtlGrid).Col();
  if (qtl < 1 || qtl > models_.Current().QtlCount()) return;
  if (platform::MessageBox(FormatText("Do you want to delete QTL-%d from current model? ", qtl),
                           "Veltrixpad", platform::MB_YESNO) != platform::IDYES) {
    return;
  }
  DeleteQtl(models_.Current(), qtl - 1);
  TakeEdit();
}

void CVeltrixpadForm4View::TakeEdit() {
  MimModel& model = models_.Current();
  // A model without QTL has nothing to estimate.
  if (model.QtlCount() == 0) model.logLikelihood = model.criterion = 0.0;
  models_.SetChanged(models_.CurrentIndex(), true);
  RefreshModelView();
  if (model.QtlCount() > 0) OnEstimateModel();
}
