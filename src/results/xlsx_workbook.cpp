/*
 * Writes tables into an Excel file through libxlsxwriter. WriteWorkbook creates the workbook,
 * hands each table to WriteSheet until one fails, and closes it in either case. The first error
 * met decides the return value and the cause text.
 */
#include "results/xlsx_workbook.h"

#include <xlsxwriter.h>

#include <cmath>

namespace {

lxw_error WriteSheet(lxw_workbook* workbook, const ExportTable& table) {
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, table.name.c_str());
  // A null sheet carries no error code, so the name is validated again to tell a refused name,
  // such as a duplicate, from a failed allocation.
  if (sheet == nullptr) {
    const lxw_error invalid = workbook_validate_sheet_name(workbook, table.name.c_str());
    return invalid != LXW_NO_ERROR ? invalid : LXW_ERROR_MEMORY_MALLOC_FAILED;
  }
  lxw_error error = LXW_NO_ERROR;
  for (std::size_t column = 0; column < table.columns.size() && !error; ++column)
    error = worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(column),
                                   table.columns[column].c_str(), nullptr);
  for (std::size_t row = 0; row < table.rows.size() && !error; ++row) {
    // Sheet row 0 holds the column names, so table row 0 goes to sheet row 1.
    const auto sheet_row = static_cast<lxw_row_t>(row + 1);
    for (std::size_t column = 0; column < table.rows[row].size() && !error; ++column) {
      const auto sheet_column = static_cast<lxw_col_t>(column);
      const ExportCell& cell = table.rows[row][column];
      if (const double* number = std::get_if<double>(&cell)) {
        if (std::isfinite(*number))
          error = worksheet_write_number(sheet, sheet_row, sheet_column, *number, nullptr);
      } else {
        error = worksheet_write_string(sheet, sheet_row, sheet_column,
                                       std::get<std::string>(cell).c_str(), nullptr);
      }
    }
  }
  return error;
}

}  // namespace

bool WriteWorkbook(const std::vector<ExportTable>& tables, const std::string& path,
                   std::string* cause) {
  lxw_workbook* workbook = workbook_new(path.c_str());
  if (workbook == nullptr) {
    if (cause != nullptr) *cause = lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED);
    return false;
  }
  lxw_error error = LXW_NO_ERROR;
  for (const ExportTable& table : tables) {
    error = WriteSheet(workbook, table);
    if (error) break;
  }
  // Closing writes the file (and frees the workbook whatever happens).
  const lxw_error closed = workbook_close(workbook);
  // A sheet's error wins over the closing error, which counts only when all the sheets were
  // filled.
  if (!error) error = closed;
  if (error && cause != nullptr) *cause = lxw_strerror(error);
  return !error;
}
