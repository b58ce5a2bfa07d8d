#pragma once
// The MIM window's model grid: one column per QTL with its position,
// chromosome and effects, and below them a QTL-by-QTL matrix in which each
// epistatic pair shows its effect types. Rows, for a model of n QTL with
// d = 1 when the cross has dominance effects (else 0):
//
//   row 0            the corner "<< QTL" (enlarged grid: "QTL >>"), then
//                    "   QTL - %d" over each QTL's column
//   rows 1, 2, 3     "Position(cM)" "%9.1f", "Chromosome" "%8d" (from 1),
//                    "Additive" "%.4f  "
//   row 4 (d = 1)    "Dominant" "%.4f  "
//   rows 4 + d + j   "QTL - %d" for QTL j + 1, then the pair cells of QTL
//                    j with QTL i (column i + 1): grey on and below the
//                    diagonal, the pair's types above it

#include <string>

#include "analyses/mim_workbench/mim_model.h"
#include "platform/ui/drawing.h"

namespace platform::ui {
class FlexGrid;
}

// Colours of the grid.
inline constexpr platform::ui::Colour kGridCornerText = platform::ui::Rgb(0, 0, 255);
inline constexpr platform::ui::Colour kGridValueBack = platform::ui::Rgb(217, 217, 217);
inline constexpr platform::ui::Colour kGridDiagonalBack = platform::ui::Rgb(191, 191, 191);
inline constexpr platform::ui::Colour kGridHighlightBack = platform::ui::Rgb(0, 0, 156);

// Column widths in twips. The label column is wide enough for
// "Position(cM)" and "Chromosome" at the toolkit's default font.
inline constexpr int kGridLabelWidth = 1500;
inline constexpr int kGridQtlWidth = 1150;

// The text of a pair's cell: its flagged types from "AA,", "AD,", "DA,",
// "DD" with a trailing comma removed, centred by (12 - length) x 2 / 3
// leading blanks; " " when it has none.
std::string PairCellText(const CMimEpistasisRow& pair);

// Fills the grid with the model (the corner cell reads `corner`). A model
// without QTL leaves only the row labels.
void FillModelGrid(platform::ui::FlexGrid& grid, const MimModel& model, int dominance,
                   const std::string& corner);

// What a cell of the grid holds.
struct MimGridCell {
  enum Kind { kNone = 0, kPosition = 1, kChromosome = 2, kAdditive = 3, kDominance = 4, kPair = 5 };
  Kind kind = kNone;
  int qtl = -1;     // kinds 1-4: the QTL (0-based); kind 5: the smaller QTL
  int second = -1;  // kind 5: the larger QTL
};
MimGridCell ClassifyGridCell(int row, int col, int dominance);

// The cell a click selects: column 0 the first QTL's position, row 0 and
// the diagonal the position of that column's QTL, a cell below the
// diagonal its mirror above it; any other cell itself.
struct MimGridPos {
  int row = 1;
  int col = 1;
  friend bool operator==(const MimGridPos&, const MimGridPos&) = default;
};
MimGridPos GridSelectionFor(int row, int col, int dominance);

// The highlighted cell of a QTL grid and its former colours (row -1 when
// none). MoveTo gives the former cell its colours back, when the grid still
// has it, and highlights the new one, which becomes the grid's current cell.
struct MimGridHighlight {
  int row = -1;
  int col = 0;
  platform::ui::Colour back;
  platform::ui::Colour fore;

  void MoveTo(platform::ui::FlexGrid& grid, int newRow, int newCol);
};
