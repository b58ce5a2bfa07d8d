/*
 * Edits a symmetric trait matrix through a grid with one title row and one title column. A click
 * loads the selected cell into the value box, and the update button writes the box to the grid and
 * to the caller's matrix, in the cell and its mirror.
 */
#include "app/simulation/trait_correlation_dlg.h"

#include <cstdlib>

#include "app/shell/number_boxes.h"
#include "foundation/format_text.h"
#include "platform/ui/flex_grid.h"
#include "resources/simulation_ids.h"

namespace ui = platform::ui;

CTraitCovarianceDlg::CTraitCovarianceDlg(std::vector<std::vector<double>>& matrix,
                                         ui::Window* owner)
    : Dialog(resources::kTraitCovarianceDialog, owner), m_matrix(matrix) {
  OnNotification(kGrid, ui::Notify::kGridClick, [this] { OnGridClick(); });
  OnNotification(kUpdateCell, ui::Notify::kClicked, [this] { OnUpdateCell(); });
}

void CTraitCovarianceDlg::DoDataExchange(ui::DataExchange& exchange) {
  ExchangeNumberBox(exchange, kValue, {"Edit selected cell value", -1.0, 1.0}, m_value);
}

bool CTraitCovarianceDlg::OnInitDialog() {
  const int n = static_cast<int>(m_matrix.size());
  ui::FlexGrid& grid = Grid(kGrid);
  grid.SetRows(n + 1);
  grid.SetCols(n + 1);
  grid.SetFixedRows(1);
  grid.SetFixedCols(1);
  grid.SetColWidth(0, kTitleColumnWidth);
  for (int k = 1; k <= n; ++k) grid.SetColWidth(k, kTraitColumnWidth);
  grid.SetTextMatrix(0, 0, "Co-Variance");
  for (int k = 1; k <= n; ++k) {
    grid.SetTextMatrix(0, k, FormatText("Trait-%d", k));
    grid.SetTextMatrix(k, 0, FormatText("Trait-%d", k));
  }
  for (int row = 1; row <= n; ++row) {
    for (int col = 1; col <= n; ++col) {
      grid.SetTextMatrix(row, col, row == col ? "1.00" : "0.00");
      // Cells above the diagonal keep the normal colour as the editable ones; the diagonal and the
      // cells below it are greyed.
      if (row < col) continue;
      grid.SetRow(row);
      grid.SetCol(col);
      grid.SetCellBackColour(kFixedCell);
    }
  }
  grid.SetRow(1);
  grid.SetCol(n > 1 ? 2 : 1);
  m_value = 0.0;
  UpdateData(false);
  return true;
}

void CTraitCovarianceDlg::OnGridClick() {
  ui::FlexGrid& grid = Grid(kGrid);
  // A click on a greyed cell moves to row 1, column 2, the first editable one. With a single trait
  // the grid has two rows and no such cell, so the selection stays.
  if (grid.Rows() > 2 && grid.Row() >= grid.Col()) {
    grid.SetRow(1);
    grid.SetCol(2);
  }
  m_value = std::atof(grid.CellText().c_str());
  UpdateData(false);
}

void CTraitCovarianceDlg::OnUpdateCell() {
  if (!UpdateData(true)) return;
  ui::FlexGrid& grid = Grid(kGrid);
  const int row = grid.Row();
  const int col = grid.Col();
  if (row >= col) return;
  // The grid shows two decimals while the matrix keeps the full value: 0.456 appears as 0.46.
  const std::string text = FormatText("%.2f", m_value);
  grid.SetTextMatrix(row, col, text);
  grid.SetTextMatrix(col, row, text);
  // The titles shift the grid by one, so grid cell (1, 2) is m_matrix[0][1].
  m_matrix[row - 1][col - 1] = m_value;
  m_matrix[col - 1][row - 1] = m_value;
}
