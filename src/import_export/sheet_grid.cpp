/*
 * Fills a SheetGrid for the readers and keeps it within the limits on one sheet. SetGridCell tests
 * the limits before it changes the rows, and HoldGridText keeps the text total. A refusal empties
 * the grid and marks it unreadable, so a reader has to stop at the first false.
 */
#include "import_export/sheet_grid.h"

#include "foundation/format_text.h"
#include "foundation/text_case.h"

std::string SheetNumberText(double value) { return FormatText("%.15g", value); }

bool SameSheetName(const std::string& a, const std::string& b) {
  return LowerCased(a) == LowerCased(b);
}

std::size_t Utf8Length(std::string_view text) {
  std::size_t characters = 0;
  // Bytes of the form 10xxxxxx continue a character and are not counted: the two bytes C3 A9 count
  // as one character.
  for (const char byte : text) characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  return characters;
}

void RefuseLargeSheet(SheetGrid& grid, const std::string& what) {
  grid.readable = false;
  grid.found = false;
  grid.rows.clear();
  grid.error = FormatText("The workbook's sheet %s is larger than the workbench reads: %s",
                          grid.sheet.c_str(), what.c_str());
}

bool HoldGridText(SheetGrid& grid, std::size_t bytes) {
  // Subtracting from the limit cannot wrap round while text_bytes stays within it, whereas adding
  // a huge count to text_bytes could.
  if (bytes > kMaxSheetTextBytes - grid.text_bytes) {
    RefuseLargeSheet(grid, FormatText("more than %zu MB of text", kMaxSheetTextBytes >> 20));
    return false;
  }
  grid.text_bytes += bytes;
  return true;
}

bool SetGridCell(SheetGrid& grid, std::size_t row, std::size_t column, std::string text) {
  if (text.empty()) return true;
  if (row >= kMaxSheetRows) {
    RefuseLargeSheet(grid, FormatText("more than %zu rows", kMaxSheetRows));
    return false;
  }
  if (column >= kMaxSheetColumns) {
    RefuseLargeSheet(grid, FormatText("more than %zu columns", kMaxSheetColumns));
    return false;
  }
  if (Utf8Length(text) > kMaxCellCharacters) {
    RefuseLargeSheet(grid, FormatText("a cell of more than %zu characters (row %zu)",
                                      kMaxCellCharacters, row + 1));
    return false;
  }
  const std::size_t held = row < grid.rows.size() ? grid.rows[row].size() : 0;
  // With 2 cells held, column 5 adds 4 cells, three of them empty; column 1 adds none.
  const std::size_t added = column >= held ? column + 1 - held : 0;
  if (added > kMaxSheetCells - grid.cells) {
    RefuseLargeSheet(grid, FormatText("more than %zu cells", kMaxSheetCells));
    return false;
  }
  if (!HoldGridText(grid, text.size())) return false;
  grid.cells += added;
  if (grid.rows.size() <= row) grid.rows.resize(row + 1);
  std::vector<std::string>& cells = grid.rows[row];
  if (cells.size() <= column) cells.resize(column + 1);
  // The new text was counted above, so the bytes of the text it replaces are given back here; a
  // replacement needs room for both until then.
  grid.text_bytes -= cells[column].size();
  cells[column] = std::move(text);
  return true;
}
