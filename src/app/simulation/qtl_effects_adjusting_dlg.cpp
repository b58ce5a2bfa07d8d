/*
 * Edits the study record in place, one trait at a time, so changes stay in it however the page
 * ends. Opening, loading, adjusting and stepping all lead to ShowTrait, which scales the effects,
 * rebuilds the table and selects its first cell. SelectCell fills the edits from the record for
 * one cell, and OnUpdate reads them back for that same cell. Adjusting the last trait makes OK
 * available; an update or a return to the start by loading takes it away again.
 */
#include "app/simulation/qtl_effects_adjusting_dlg.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "app/shell/number_boxes.h"
#include "app/shell/user_errors.h"
#include "foundation/format_text.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/flex_grid.h"
#include "resources/simulation_ids.h"
#include "simulation/qtl_adjustment.h"
#include "simulation/qtl_placement.h"
#include "simulation/simulation_info_file.h"
#include "simulation/trait_model.h"

namespace ui = platform::ui;

namespace {

using platform::ui::kAllFiles;

}  // namespace

CSimulationAdjustDlg::CSimulationAdjustDlg(CSimulationParams& study, std::string name,
                                           ui::Window* owner)
    : Dialog(resources::kSimulationAdjustDialog, owner), m_study(study), m_name(std::move(name)) {
  OnNotification(kGrid, ui::Notify::kGridClick, [this] { OnGridClick(); });
  for (int k = 0; k < 4; ++k) {
    // Each handler keeps its own copy of k, the index that a check box shares with its edit and
    // its effect: 0 to 3 for AA, AD, DA, DD.
    OnNotification(kPairChecks[k], ui::Notify::kClicked, [this, k] { OnPairCheck(k); });
  }
  OnNotification(kUpdate, ui::Notify::kClicked, [this] { OnUpdate(); });
  OnNotification(kAdjustment, ui::Notify::kClicked, [this] { OnAdjustment(); });
  OnNotification(kNextTrait, ui::Notify::kClicked, [this] { OnNextTrait(); });
  OnNotification(kSave, ui::Notify::kClicked, [this] { OnSave(); });
  OnNotification(kLoad, ui::Notify::kClicked, [this] { OnLoad(); });
}

bool CSimulationAdjustDlg::OnInitDialog() {
  ShowFirstTrait();
  return true;
}

void CSimulationAdjustDlg::ShowFirstTrait() {
  m_shown = 0;
  // Also reached after a load, when an earlier adjustment of the last trait no longer counts.
  m_lastAdjusted = false;
  EnableItem(kNextTrait, false);
  EnableItem(platform::IDOK, false);
  SetItemText(kNextTrait, "Next Trait");
  ShowTrait();
}

void CSimulationAdjustDlg::ShowTrait() {
  SetText(FormatText("Simulation Data Parameter Adjusting Dialog (Trait %d)", m_shown + 1));
  // Scaling comes first, so that the summary and the table are both built from the scaled effects.
  ScaleTraitEffects(m_study, m_shown);
  SetItemText(kSummary, AdjustVarianceSummary(m_study, m_shown));
  // Outside an F2 only the additive effect and the AA pair effect can be edited, so the dominance
  // box and kinds 1 to 3 are switched off.
  if (!m_study.IsF2()) {
    for (int id : {kDominance, kDominanceLabel}) EnableItem(id, false);
    for (int k = 1; k < 4; ++k) {
      EnableItem(kPairChecks[k], false);
      EnableItem(kPairEdits[k], false);
    }
  }
  FillGrid();
  SelectCell(1, 1);
}

void CSimulationAdjustDlg::FillGrid() {
  const AdjustTable table = BuildAdjustTable(m_study, m_shown);
  ui::FlexGrid& grid = Grid(kGrid);
  grid.SetRows(table.rows);
  grid.SetCols(table.cols);
  grid.SetFixedRows(1);
  grid.SetFixedCols(1);
  grid.Clear();
  grid.SetColWidth(0, kTitleColumnWidth);
  for (int col = 1; col < table.cols; ++col) grid.SetColWidth(col, kQtlColumnWidth);
  for (int row = 0; row < table.rows; ++row) {
    for (int col = 0; col < table.cols; ++col) {
      grid.SetTextMatrix(row, col, table.Text(row, col));
      const AdjustCellLook look = table.Look(row, col);
      if (look == AdjustCellLook::kTitle || look == AdjustCellLook::kPlain) continue;
      // Colour and bold go to the grid's current cell, so row and column are set first; title and
      // plain cells are skipped and keep the grid's own look.
      grid.SetRow(row);
      grid.SetCol(col);
      grid.SetCellBackColour(look == AdjustCellLook::kGrey   ? kGreyCell
                             : look == AdjustCellLook::kDark ? ui::kBlack
                                                             : ui::kWhite);
      grid.SetCellFontBold(look == AdjustCellLook::kEmphasised);
    }
  }
  // The saved colours belong to the old table. With -1, SelectCell does not paint them onto the
  // new one, where that cell may not exist.
  m_selRow = -1;
  m_selCol = -1;
}

void CSimulationAdjustDlg::SelectCell(int row, int col) {
  ui::FlexGrid& grid = Grid(kGrid);
  if (col < 1 || col >= grid.Cols() || row < 1 || row >= grid.Rows()) return;
  // The old cell gets its colours back before the new cell's are read; otherwise selecting the
  // same cell twice would save the selection's own colours as the original ones.
  if (m_selRow >= 0) {
    grid.SetRow(m_selRow);
    grid.SetCol(m_selCol);
    grid.SetCellBackColour(m_savedBack);
    grid.SetCellForeColour(m_savedFore);
  }
  grid.SetRow(row);
  grid.SetCol(col);
  m_savedBack = grid.CellBackColour();
  m_savedFore = grid.CellForeColour();
  grid.SetCellBackColour(kSelectedCell);
  grid.SetCellForeColour(ui::kWhite);
  m_selRow = row;
  m_selCol = col;

  // Columns count from 1 after the title column and pair rows from kAdjustPairRow: column 3 in row
  // kAdjustPairRow + 1 gives q = 2 and p = 1, the pair of the second and third QTL.
  const int q = col - 1;
  const int p = row - kAdjustPairRow;
  const QtlMainEffects main = MainEffects(m_study, m_shown, q);
  SetItemText(kAdditive, FormatText("%.4f", main.additive));
  if (m_study.IsF2()) SetItemText(kDominance, FormatText("%.4f", main.dominance));
  SetItemText(kPosition, FormatText("%.2f", m_study.QtlPositions(m_shown)[static_cast<std::size_t>(q)]));
  // Chromosomes are stored from 0 and shown from 1; OnUpdate takes the 1 off again.
  SetItemText(kChromosome,
              FormatText("%d", m_study.QtlChromosomes(m_shown)[static_cast<std::size_t>(q)] + 1));
  // Everything is emptied and disabled first, so no value of the previous pair remains when the
  // new cell is not a pair.
  for (int k = 0; k < 4; ++k) {
    SetItemText(kPairEdits[k], "");
    EnableItem(kPairEdits[k], false);
    CheckItem(kPairChecks[k], false);
    EnableItem(kPairChecks[k], false);
  }
  // A pair is held once, with the lower index as the row: for q = 2, rows p = 0 and p = 1 are
  // pairs, while p = 2 would be the QTL with itself.
  const bool pairCell = p >= 0 && p < q;
  if (pairCell) {
    const QtlPairEffects pair = PairEffects(m_study, m_shown, p, q);
    const double values[4] = {pair.aa, pair.ad, pair.da, pair.dd};
    for (int k = 0; k < (m_study.IsF2() ? 4 : 1); ++k) {
      // An effect this small is treated as absent: its edit stays disabled, and an Update of the
      // cell then stores 0 for it.
      if (std::fabs(values[k]) <= kAdjustShownEffect) continue;
      CheckItem(kPairChecks[k], true);
      EnableItem(kPairEdits[k], true);
      SetItemText(kPairEdits[k], FormatText("%.4f", values[k]));
      Item(kPairEdits[k]).SetFocus();
    }
    // In a trait with epistasis the user may also tick kinds that this pair lacks so far.
    if (HasEpistasis(m_study, m_shown)) {
      for (int k = 0; k < (m_study.IsF2() ? 4 : 1); ++k) EnableItem(kPairChecks[k], true);
    }
  } else if (p < 0) {
    // Indexed by the grid row, from 1 for the position to 4 for the dominance; the 0 stands for
    // the title row, which the check at the top keeps out. kAdjustPairRow must therefore not
    // exceed 5.
    const int focus[] = {0, kPosition, kChromosome, kAdditive, kDominance};
    if (Item(focus[row]).IsEnabled()) Item(focus[row]).SetFocus();
  }
}

void CSimulationAdjustDlg::OnGridClick() {
  const ui::FlexGrid& grid = Grid(kGrid);
  if (grid.MouseRow() < 1 || grid.MouseCol() < 1) return;
  const AdjustSelection selection =
      ResolveAdjustSelection(m_study, m_shown, grid.MouseRow(), grid.MouseCol());
  SelectCell(selection.row, selection.col);
  if (selection.focusPosition) Item(kPosition).SetFocus();
}

// Ticking opens the edit with a starting value of 0.1, clearing closes it at 0. The study changes
// only with Update.
void CSimulationAdjustDlg::OnPairCheck(int k) {
  const bool on = IsChecked(kPairChecks[k]);
  EnableItem(kPairEdits[k], on);
  SetItemText(kPairEdits[k], on ? "0.1" : "0");
}

void CSimulationAdjustDlg::OnUpdate() {
  if (m_selRow < 0) return;
  // Copied because FillGrid below resets the selection to -1.
  const int row = m_selRow;
  const int col = m_selCol;
  const int b = col - 1;
  const int a = row - kAdjustPairRow;
  // Every box is read before anything is stored: a value that is no number,
  // a chromosome the study lacks or a negative position is refused with a
  // message that names the box, and the trait stays as it was.
  const std::optional<double> chromosome = ReadNumberBox(
      *this, kChromosome, {"Chromosome", 1, static_cast<double>(m_study.m_chromnum), true});
  if (!chromosome) return;
  const std::optional<double> position = ReadNumberBox(*this, kPosition, {"Pos (cM)", 0.0});
  if (!position) return;
  const std::optional<double> additive = ReadNumberBox(*this, kAdditive, {"Additive"});
  if (!additive) return;
  // Preset to 0, so that outside an F2 the test below passes and 0 is stored.
  std::optional<double> dominance = 0.0;
  if (m_study.IsF2()) dominance = ReadNumberBox(*this, kDominance, {"Dominant"});
  if (!dominance) return;
  const bool pairCell = a >= 0 && a < b;
  double pairValues[4] = {0.0, 0.0, 0.0, 0.0};
  static constexpr const char* kPairNames[4] = {"AA", "AD", "DA", "DD"};
  for (int k = 0; pairCell && k < (m_study.IsF2() ? 4 : 1); ++k) {
    // A cleared kind's box is disabled: its effect is 0.
    if (!Item(kPairEdits[k]).IsEnabled()) continue;
    const std::optional<double> value = ReadNumberBox(*this, kPairEdits[k], {kPairNames[k]});
    if (!value) return;
    pairValues[k] = *value;
  }
  // The effects are stored before the move, while b still names this QTL; the move can give it
  // another index.
  SetMainEffects(m_study, m_shown, b, {*additive, *dominance});
  if (pairCell) {
    SetPairEffects(m_study, m_shown, a, b,
                   {pairValues[0], pairValues[1], pairValues[2], pairValues[3]});
  }
  const int moved =
      MoveTraitQtl(m_study, m_shown, b, static_cast<int>(*chromosome) - 1, *position);
  FillGrid();
  // The selection follows a moved QTL.
  if (moved >= 0 && row < kAdjustPairRow) {
    // The index counts from 0 and columns from 1: a QTL moved to index 2 is selected in column 3.
    SelectCell(row, moved + 1);
  } else {
    SelectCell(row, col);
  }
  // Edited effects need a new Adjustment on the last trait before OK. m_lastAdjusted stays set, so
  // stepping between traits is not locked again.
  EnableItem(platform::IDOK, false);
}

void CSimulationAdjustDlg::OnAdjustment() {
  BuildQtlGenotypeMatrix(m_study, m_shown);
  ScaleTraitEffects(m_study, m_shown);
  ShowTrait();
  if (m_shown == m_study.m_traitnum - 1) {
    EnableItem(platform::IDOK, true);
    m_lastAdjusted = true;
  }
  // On the first round each trait needs its own Adjustment before the next can be shown, so the
  // last trait, and with it OK, is reached through all the others.
  if (m_study.m_traitnum > 1) EnableItem(kNextTrait, true);
}

void CSimulationAdjustDlg::OnNextTrait() {
  // With three traits the index runs 0, 1, 2, 0, which is why the button offers the first trait
  // while the last is on show.
  m_shown = (m_shown + 1) % m_study.m_traitnum;
  if (!m_lastAdjusted) EnableItem(kNextTrait, false);
  SetItemText(kNextTrait, m_shown == m_study.m_traitnum - 1 ? "First Trait" : "Next Trait");
  ShowTrait();
}

void CSimulationAdjustDlg::OnSave() {
  ui::FileDialogRequest request;
  request.save = true;
  request.default_extension = "qsi";
  request.filters = {{"QTL Simulation Information (*.qsi)", "*.qsi"}, kAllFiles};
  request.initial_name = m_name;
  request.overwrite_prompt = true;
  if (const std::optional<std::string> path = ui::ChooseSaveFile(request)) {
    ShowingUserErrors([&] { WriteQsiFile(m_study, *path); });
  }
}

void CSimulationAdjustDlg::OnLoad() {
  ui::FileDialogRequest request;
  request.default_extension = "qpe";
  request.filters = {{"QTL Pos and Eff Files (*.qpe)", "*.qpe"}, kAllFiles};
  const std::optional<std::string> path = ui::ChooseOpenFile(request);
  // Stays false when the user cancels or the load throws, and the trait on show is then left as it
  // is. A successful load goes back to the first trait, whichever trait it was for.
  bool loaded = false;
  if (path) ShowingUserErrors([&] { loaded = LoadQpeFile(m_study, m_shown, *path); });
  if (loaded) ShowFirstTrait();
}

void CSimulationAdjustDlg::OnOK() {
  // The result is not used: a failed automatic save does not keep the page open.
  ShowingUserErrors([this] { WriteQsiFile(m_study, m_name + "_AutoSave.txt"); });
  EndDialog(platform::IDOK);
}
