#include "import_export/sheet_grid.h"

#include "foundation/format_text.h"
#include "foundation/text_case.h"

std::string SheetNumberText(double value) { return FormatText("%.15g", value); }

bool SameSheetName(const std::string& a, const std::string& b) {
  return LowerCased(a) == LowerCased(b);
}

void SetGridCell(SheetGrid& grid, std::size_t row, std::size_t column, std::string text) {
  if (text.empty()) return;
  if (grid.rows.size() <= row) grid.rows.resize(row + 1);
  std::vector<std::string>& cells = grid.rows[row];
  if (cells.size() <= column) cells.resize(column + 1);
  cells[column] = std::move(text);
}
