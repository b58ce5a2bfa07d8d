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

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What a workbook reader takes of one sheet. A workbook beyond any of these
// is refused as soon as the reader meets it, so that a damaged or hostile
// file can neither exhaust the memory nor keep the reader busy for long.
//
// The rows and columns of an ".xlsx" sheet (a ".xls" sheet has fewer).
inline constexpr std::size_t kMaxSheetRows = 1048576;
inline constexpr std::size_t kMaxSheetColumns = 16384;
// Cells held for one sheet, counting the empty cells before a row's last
// value: as many as a full ".xls" sheet has.
inline constexpr std::size_t kMaxSheetCells = 16777216;
// The characters of one cell's text (UTF-8): the longest text a spreadsheet
// cell holds.
inline constexpr std::size_t kMaxCellCharacters = 32767;
// The bytes of text held for one sheet: its cells and, in an ".xlsx"
// workbook, the shared strings together.
inline constexpr std::size_t kMaxSheetTextBytes = std::size_t{256} << 20;
// The unpacked size of one part of an ".xlsx" package.
inline constexpr std::uint64_t kMaxWorkbookPartBytes = std::uint64_t{1} << 30;

struct SheetGrid {
  // The sheet asked for; the readers' messages name it.
  std::string sheet;
  // False when the file could not be read at all; `error` says why.
  bool readable = false;
  // False when the workbook has no sheet of the name asked for.
  bool found = false;
  std::vector<std::vector<std::string>> rows;
  std::string error;
  // What the grid holds, against the limits above: cells (also the empty
  // ones before a row's last value) and bytes of text (shared strings
  // included).
  std::size_t cells = 0;
  std::size_t text_bytes = 0;
};

// The text of a number cell: the shortest of up to 15 significant digits,
// as a spreadsheet shows a number in its general format ("12", "-1",
// "0.1", "1.5e-07").
std::string SheetNumberText(double value);

// True when the two sheet names are equal, letters compared without case (a
// workbook does not hold two sheets whose names differ only so).
bool SameSheetName(const std::string& a, const std::string& b);

// The number of characters of a UTF-8 text (bytes that do not continue a
// character).
std::size_t Utf8Length(std::string_view text);

// Stores the text at (row, column), both from 0, growing the grid as needed;
// an empty text stores nothing. False, with the grid made unreadable and the
// reason in its error, when the cell lies beyond the sheet's rows or
// columns, its text is longer than a cell holds, or the grid would hold
// more cells or text than a sheet is read with; nothing is stored then.
bool SetGridCell(SheetGrid& grid, std::size_t row, std::size_t column, std::string text);

// Counts text held beside the grid (the shared strings of an ".xlsx"
// workbook) against the sheet's text limit; false as SetGridCell.
bool HoldGridText(SheetGrid& grid, std::size_t bytes);

// Makes the grid unreadable with "The workbook's sheet <sheet> is larger
// than the workbench reads: <what>".
void RefuseLargeSheet(SheetGrid& grid, const std::string& what);
