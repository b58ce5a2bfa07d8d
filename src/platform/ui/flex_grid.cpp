/*
 * Stores a table as one row-major vector of cells and keeps the column widths, fixed counts and
 * current cell consistent with its size. Changes of size go through Reshape, the only place that
 * replaces the vector. Cell reads outside the table return defaults, and writes there are ignored.
 * Setters report through Changed; user actions also notify the parent, after the grid's own state
 * is up to date.
 */
#include "platform/ui/flex_grid.h"

#include <algorithm>

namespace platform::ui {

namespace {
constexpr int kDefaultColumnTwips = 960;
}  // namespace

// The vectors are sized from rows_ and cols_, which are declared earlier in the class and so
// already hold 2 and 2: four cells, two widths.
FlexGrid::FlexGrid(int id)
    : Control(ControlKind::kGrid, id),
      cells_(static_cast<std::size_t>(rows_) * cols_),
      widths_(cols_, kDefaultColumnTwips) {}

bool FlexGrid::Valid(int row, int col) const {
  return row >= 0 && row < rows_ && col >= 0 && col < cols_;
}

FlexGrid::Cell& FlexGrid::CellAt(int row, int col) {
  return cells_[static_cast<std::size_t>(row) * cols_ + col];
}

const FlexGrid::Cell& FlexGrid::CellAt(int row, int col) const {
  return cells_[static_cast<std::size_t>(row) * cols_ + col];
}

void FlexGrid::Reshape(int rows, int cols) {
  rows = std::max(rows, 0);
  cols = std::max(cols, 0);
  std::vector<Cell> cells(static_cast<std::size_t>(rows) * cols);
  // CellAt still indexes with the old cols_, so rows_ and cols_ may change only after this loop.
  // Going from 2 to 3 columns moves cell (1,0) from index 2 to index 3.
  for (int r = 0; r < std::min(rows, rows_); ++r)
    for (int c = 0; c < std::min(cols, cols_); ++c)
      cells[static_cast<std::size_t>(r) * cols + c] = std::move(CellAt(r, c));
  cells_ = std::move(cells);
  widths_.resize(cols, kDefaultColumnTwips);
  rows_ = rows;
  cols_ = cols;
  // At least one row stays movable while there are rows. Shrinking to no rows sets the fixed count
  // to 0, and growing again does not restore it.
  fixed_rows_ = std::min(fixed_rows_, std::max(rows_ - 1, 0));
  fixed_cols_ = std::min(fixed_cols_, std::max(cols_ - 1, 0));
  // Cutting 5 rows to 3 with one fixed row brings a current row of 4 back to 2. With no rows it
  // becomes 0, which Valid rejects.
  row_ = std::clamp(row_, std::min(fixed_rows_, rows_ - 1), std::max(rows_ - 1, 0));
  col_ = std::clamp(col_, std::min(fixed_cols_, cols_ - 1), std::max(cols_ - 1, 0));
  Changed({ChangeKind::kContent});
}

void FlexGrid::SetRows(int rows) { Reshape(rows, cols_); }
void FlexGrid::SetCols(int cols) { Reshape(rows_, cols); }

void FlexGrid::SetFixedRows(int rows) {
  // Asking for 5 fixed rows in a grid of 2 gives 1; a current row inside the fixed area then moves
  // to the first movable one.
  fixed_rows_ = std::clamp(rows, 0, std::max(rows_ - 1, 0));
  row_ = std::max(row_, fixed_rows_);
  Changed({ChangeKind::kContent});
}

void FlexGrid::SetFixedCols(int cols) {
  fixed_cols_ = std::clamp(cols, 0, std::max(cols_ - 1, 0));
  col_ = std::max(col_, fixed_cols_);
  Changed({ChangeKind::kContent});
}

int FlexGrid::ColWidth(int col) const {
  return col >= 0 && col < cols_ ? widths_[col] : 0;
}

void FlexGrid::SetColWidth(int col, int twips) {
  if (col < 0 || col >= cols_) return;
  widths_[col] = twips;
  Changed({ChangeKind::kContent});
}

// Unlike a click, this accepts a fixed row, so code can make a header cell current and colour it.
void FlexGrid::SetRow(int row) {
  if (row < 0 || row >= rows_) return;
  row_ = row;
  Changed({ChangeKind::kSelection});
}

void FlexGrid::SetCol(int col) {
  if (col < 0 || col >= cols_) return;
  col_ = col;
  Changed({ChangeKind::kSelection});
}

std::string FlexGrid::TextMatrix(int row, int col) const {
  return Valid(row, col) ? CellAt(row, col).text : "";
}

void FlexGrid::SetTextMatrix(int row, int col, const std::string& text) {
  if (!Valid(row, col)) return;
  CellAt(row, col).text = text;
  Changed({ChangeKind::kCell, row, col});
}

void FlexGrid::SetCellBackColour(Colour colour) {
  if (!Valid(row_, col_)) return;
  CellAt(row_, col_).back = colour;
  Changed({ChangeKind::kCell, row_, col_});
}

void FlexGrid::SetCellForeColour(Colour colour) {
  if (!Valid(row_, col_)) return;
  CellAt(row_, col_).fore = colour;
  Changed({ChangeKind::kCell, row_, col_});
}

void FlexGrid::SetCellFontBold(bool bold) {
  if (!Valid(row_, col_)) return;
  CellAt(row_, col_).bold = bold;
  Changed({ChangeKind::kCell, row_, col_});
}

bool FlexGrid::BoldAt(int row, int col) const { return Valid(row, col) && CellAt(row, col).bold; }

Colour FlexGrid::BackColourAt(int row, int col) const {
  return Valid(row, col) ? CellAt(row, col).back : kWhite;
}

Colour FlexGrid::ForeColourAt(int row, int col) const {
  return Valid(row, col) ? CellAt(row, col).fore : kBlack;
}

void FlexGrid::Clear() {
  // Bold type is reset too, while the grid's size, widths and current cell stay.
  std::fill(cells_.begin(), cells_.end(), Cell{});
  Changed({ChangeKind::kContent});
}

bool FlexGrid::ClickCell(int row, int col) {
  if (!Usable() || !Valid(row, col)) return false;
  // Recorded for header cells as well: a click on a fixed cell leaves the current cell alone but
  // still reaches the parent, which can tell the two apart by MouseRow() and MouseCol().
  mouse_row_ = row;
  mouse_col_ = col;
  if (row >= fixed_rows_ && col >= fixed_cols_) {
    row_ = row;
    col_ = col;
    Changed({ChangeKind::kSelection});
  }
  NotifyParent(Notify::kGridClick, 0, row, col);
  return true;
}

bool FlexGrid::DoubleClickCell(int row, int col) {
  // A double click is a full click first, so the parent gets kGridClick and then kGridDoubleClick.
  if (!ClickCell(row, col)) return false;
  NotifyParent(Notify::kGridDoubleClick, 0, row, col);
  return true;
}

bool FlexGrid::KeyPress(int character) {
  if (!Usable()) return false;
  // The grid does not change the cell's text itself; the parent gets the character with the
  // current cell and decides.
  NotifyParent(Notify::kGridKeyPress, character, row_, col_);
  return true;
}

}  // namespace platform::ui
