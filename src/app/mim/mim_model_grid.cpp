/*
 * Lays out a MIM model as a grid and translates between grid cells and model values. Rows from the
 * top hold the headings, position, chromosome, additive effect and, if dominance is 1, the
 * dominant effect; a QTL by QTL matrix of pairs follows. The filling, classifying and selecting
 * functions share FirstPairRow, so a change to the rows above the matrix must be made there too.
 * The highlight keeps one cell's own colours while that cell is marked.
 */
#include "app/mim/mim_model_grid.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "foundation/format_text.h"
#include "platform/ui/flex_grid.h"

namespace ui = platform::ui;

namespace {

// The first row of the pair matrix.
int FirstPairRow(int dominance) { return 4 + dominance; }

// Colours apply to the grid's current cell, so row and column are set before them. The current
// cell is left on the last cell written.
void SetCell(ui::FlexGrid& grid, int row, int col, const std::string& text, ui::Colour back,
             ui::Colour fore = ui::kBlack) {
  grid.SetTextMatrix(row, col, text);
  grid.SetRow(row);
  grid.SetCol(col);
  grid.SetCellBackColour(back);
  grid.SetCellForeColour(fore);
}

}  // namespace

std::string PairCellText(const CMimEpistasisRow& pair) {
  std::string text;
  if (pair.flagAA == 1) text += "AA,";
  if (pair.flagAD == 1) text += "AD,";
  if (pair.flagDA == 1) text += "DA,";
  if (pair.flagDD == 1) text += "DD";
  if (!text.empty() && text.back() == ',') text.pop_back();
  if (text.empty()) return " ";
  // Shifts short texts towards the middle: "AA" gets 10 * 2 / 3 = 6 blanks, "AA,DD" gets 4, and
  // the full "AA,AD,DA,DD" gets none.
  const int blanks = (12 - static_cast<int>(text.size())) * 2 / 3;
  return std::string(blanks > 0 ? blanks : 0, ' ') + text;
}

void FillModelGrid(ui::FlexGrid& grid, const MimModel& model, int dominance,
                   const std::string& corner) {
  const int n = model.QtlCount();
  const int d = dominance;
  grid.Clear();
  grid.SetFixedRows(0);
  grid.SetFixedCols(0);
  // For 3 QTL with dominance 1 this makes 8 rows, with the pairs in rows 5 to 7.
  grid.SetRows(n + 4 + d);
  grid.SetCols(n + 1);
  grid.SetColWidth(0, kGridLabelWidth);
  SetCell(grid, 0, 0, corner, ui::kWhite, kGridCornerText);
  grid.SetTextMatrix(1, 0, "Position(cM)");
  grid.SetTextMatrix(2, 0, "Chromosome");
  grid.SetTextMatrix(3, 0, "Additive");
  if (d == 1) grid.SetTextMatrix(4, 0, "Dominant");
  for (int i = 1; i <= n; ++i) {
    const CMimQtlRow& row = model.qtl[i - 1];
    grid.SetColWidth(i, kGridQtlWidth);
    grid.SetTextMatrix(0, i, FormatText("   QTL - %d", i));
    grid.SetTextMatrix(i + 3 + d, 0, FormatText("QTL - %d", i));
    SetCell(grid, 1, i, FormatText("%9.1f", row.position), kGridValueBack);
    // Chromosomes are stored from 0 and shown from 1.
    SetCell(grid, 2, i, FormatText("%8d", row.chromosome + 1), kGridValueBack);
    SetCell(grid, 3, i, FormatText("%.4f  ", row.additive), kGridValueBack);
    if (d == 1) SetCell(grid, 4, i, FormatText("%.4f  ", row.dominance), kGridValueBack);
  }
  // Blanks the whole matrix and shades the diagonal and the half below it. It must come before the
  // pairs, whose texts it would wipe.
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      SetCell(grid, i + FirstPairRow(d), j + 1, "", j <= i ? kGridDiagonalBack : ui::kWhite);
    }
  }
  for (const CMimEpistasisRow& pair : model.pairs) {
    // With dominance 0, the pair of QTL 0 and 2 goes to row 4, column 3, above the diagonal.
    SetCell(grid, pair.qtl1 + FirstPairRow(d), pair.qtl2 + 1, PairCellText(pair), ui::kWhite);
  }
}

MimGridCell ClassifyGridCell(int row, int col, int dominance) {
  MimGridCell cell;
  if (col < 1 || row < 1) return cell;
  if (row < FirstPairRow(dominance)) {
    // The row number itself becomes the kind, so the values of Kind must follow the order of the
    // rows.
    cell.kind = static_cast<MimGridCell::Kind>(row);
    cell.qtl = col - 1;
    return cell;
  }
  cell.kind = MimGridCell::kPair;
  // Either half of the matrix gives the same pair, smaller index first: with dominance 1, row 7,
  // column 1 gives 0 and 2. The result is unpacked in this statement because minmax returns
  // references to temporaries.
  std::tie(cell.qtl, cell.second) = std::minmax(row - FirstPairRow(dominance), col - 1);
  return cell;
}

// Label cells go to the first position cell, and headings and the diagonal to the position of
// their QTL. A cell below the diagonal goes to its mirror: with dominance 0, row 6, column 1
// becomes row 4, column 3.
MimGridPos GridSelectionFor(int row, int col, int dominance) {
  const int r = row - FirstPairRow(dominance);
  const int c = col - 1;
  if (col == 0) return {1, 1};
  if (row == 0 || r == c) return {1, col};
  if (r > c) return {c + FirstPairRow(dominance), r + 1};
  return {row, col};
}

void MimGridHighlight::MoveTo(ui::FlexGrid& grid, int newRow, int newCol) {
  // The grid may have been refilled with fewer QTL since the last move, so the old cell is
  // restored only if it still lies inside.
  if (row >= 0 && row < grid.Rows() && col < grid.Cols()) {
    grid.SetRow(row);
    grid.SetCol(col);
    grid.SetCellBackColour(back);
    grid.SetCellForeColour(fore);
  }
  // The new cell's colours are read after the old cell is restored; otherwise moving to the same
  // cell would save the highlight as its own colours.
  grid.SetRow(newRow);
  grid.SetCol(newCol);
  *this = {newRow, newCol, grid.CellBackColour(), grid.CellForeColour()};
  grid.SetCellBackColour(kGridHighlightBack);
  grid.SetCellForeColour(ui::kWhite);
}
