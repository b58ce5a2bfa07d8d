#pragma once
// What a spreadsheet reader hands to CSheetFile: the cells of one sheet as
// texts, row by row from the sheet's first row, each row from its first
// column. A row may be shorter than others; the workbook readers store no
// row or cell past the last value, and a cell without a value is empty.
// Numbers come as their shortest text of up to 15 significant digits ("12",
// "0.25"), not in a display format.
//
// Each reader fills one: the ".xlsx" reader (xlsx_sheet_reader.h), the ".xls"
// reader (xls_sheet_reader.h) and the delimited-text reader
// (delimited_text_reader.h).

#include <string>
#include <vector>

struct SheetGrid {
  // False when the file could not be read at all; `error` says why.
  bool readable = false;
  // False when the workbook has no sheet of the name asked for.
  bool found = false;
  std::vector<std::vector<std::string>> rows;
  std::string error;
};

// The text of a number cell: the shortest of up to 15 significant digits,
// as a spreadsheet shows a number in its general format ("12", "-1",
// "0.1", "1.5e-07").
std::string SheetNumberText(double value);

// True when the two sheet names are equal, letters compared without case (a
// workbook does not hold two sheets whose names differ only so).
bool SameSheetName(const std::string& a, const std::string& b);

// Stores the text at (row, column), both from 0, growing the grid as needed;
// an empty text stores nothing.
void SetGridCell(SheetGrid& grid, std::size_t row, std::size_t column, std::string text);
