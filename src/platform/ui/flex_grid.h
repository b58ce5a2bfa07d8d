#pragma once
// The flex grid: a table of text cells with fixed (header) rows and columns,
// column widths in twips, a current cell, and per-cell text, background
// and foreground colours and bold type. Clicks and typed characters reach the parent as
// kGridClick and kGridKeyPress notifications.

#include <string>
#include <vector>

#include "platform/ui/controls.h"

namespace platform::ui {

class FlexGrid : public Control {
 public:
  explicit FlexGrid(int id = 0);

  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  // Resizing keeps the cells that remain.
  void SetRows(int rows);
  void SetCols(int cols);
  int FixedRows() const { return fixed_rows_; }
  int FixedCols() const { return fixed_cols_; }
  void SetFixedRows(int rows);
  void SetFixedCols(int cols);
  int ColWidth(int col) const;
  void SetColWidth(int col, int twips);

  // The current cell.
  int Row() const { return row_; }
  int Col() const { return col_; }
  void SetRow(int row);
  void SetCol(int col);
  // The cell of the last click.
  int MouseRow() const { return mouse_row_; }
  int MouseCol() const { return mouse_col_; }

  std::string TextMatrix(int row, int col) const;
  void SetTextMatrix(int row, int col, const std::string& text);
  // The current cell's text and colours.
  std::string CellText() const { return TextMatrix(row_, col_); }
  void SetCellText(const std::string& text) { SetTextMatrix(row_, col_, text); }
  Colour CellBackColour() const { return BackColourAt(row_, col_); }
  Colour CellForeColour() const { return ForeColourAt(row_, col_); }
  void SetCellBackColour(Colour colour);
  void SetCellForeColour(Colour colour);
  Colour BackColourAt(int row, int col) const;
  Colour ForeColourAt(int row, int col) const;
  // The current cell's text in bold type, or in the grid's own.
  void SetCellFontBold(bool bold);
  bool BoldAt(int row, int col) const;
  // Empties every cell and resets the colours.
  void Clear();

  // The user's actions. A click on a movable cell makes it current.
  bool ClickCell(int row, int col);
  bool DoubleClickCell(int row, int col);
  bool KeyPress(int character);

 private:
  struct Cell {
    std::string text;
    Colour back = kWhite;
    Colour fore = kBlack;
    bool bold = false;
  };
  bool Valid(int row, int col) const;
  // The cell at a valid row and column.
  Cell& CellAt(int row, int col);
  const Cell& CellAt(int row, int col) const;
  void Reshape(int rows, int cols);

  int rows_ = 2;
  int cols_ = 2;
  int fixed_rows_ = 1;
  int fixed_cols_ = 1;
  int row_ = 1;
  int col_ = 1;
  int mouse_row_ = -1;
  int mouse_col_ = -1;
  std::vector<Cell> cells_;  // row-major
  std::vector<int> widths_;
};

}  // namespace platform::ui
