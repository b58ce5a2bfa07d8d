#include "results/xlsx_workbook.h"

#include <xlsxwriter.h>

#include <cmath>

namespace {

bool WriteSheet(lxw_workbook* workbook, const ExportTable& table) {
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, table.name.c_str());
  if (sheet == nullptr) return false;
  bool written = true;
  for (std::size_t column = 0; column < table.columns.size(); ++column)
    written &= worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(column),
                                      table.columns[column].c_str(), nullptr) == LXW_NO_ERROR;
  for (std::size_t row = 0; row < table.rows.size() && written; ++row) {
    const auto sheet_row = static_cast<lxw_row_t>(row + 1);
    for (std::size_t column = 0; column < table.rows[row].size(); ++column) {
      const auto sheet_column = static_cast<lxw_col_t>(column);
      const ExportCell& cell = table.rows[row][column];
      if (const double* number = std::get_if<double>(&cell)) {
        if (!std::isfinite(*number)) continue;
        written &=
            worksheet_write_number(sheet, sheet_row, sheet_column, *number, nullptr) == LXW_NO_ERROR;
      } else {
        written &= worksheet_write_string(sheet, sheet_row, sheet_column,
                                          std::get<std::string>(cell).c_str(),
                                          nullptr) == LXW_NO_ERROR;
      }
    }
  }
  return written;
}

}  // namespace

bool WriteWorkbook(const std::vector<ExportTable>& tables, const std::string& path) {
  lxw_workbook* workbook = workbook_new(path.c_str());
  if (workbook == nullptr) return false;
  bool written = true;
  for (const ExportTable& table : tables) written = written && WriteSheet(workbook, table);
  // Closing writes the file (and frees the workbook whatever happens).
  const bool closed = workbook_close(workbook) == LXW_NO_ERROR;
  return written && closed;
}
