/*
 * Loads a sheet or text file whole in the constructor and answers later reads from memory. Cells
 * come from m_rows, while the backup and Commit write m_lines, the text as it was read. ReadRow
 * alone moves the current row, which row number 0 stands for in both read calls. A later success
 * does not clear LastError, so its message belongs to the last failure that set one.
 */
#include "import_export/sheet_file.h"

#include <algorithm>
#include <fstream>

#include "foundation/format_text.h"
#include "foundation/text_case.h"
#include "import_export/delimited_text_reader.h"
#include "import_export/xls_sheet_reader.h"
#include "import_export/xlsx_sheet_reader.h"

CSheetFile::Kind CSheetFile::KindOfPath(const std::string& path) {
  const std::string lower = LowerCased(path);
  if (lower.ends_with(".xlsx")) return Kind::kXlsx;
  if (lower.ends_with(".xls")) return Kind::kXls;
  return Kind::kText;
}

CSheetFile::CSheetFile(const std::string& path, const std::string& sheetOrSeparator, bool backup)
    : m_kind(KindOfPath(path)), m_backup(backup), m_path(path) {
  SheetGrid grid;
  switch (m_kind) {
    case Kind::kText:
      m_separator = sheetOrSeparator;
      grid = ReadDelimitedText(path, m_separator, m_lines);
      break;
    case Kind::kXlsx:
      m_sheetName = sheetOrSeparator;
      grid = ReadXlsxSheet(path, m_sheetName);
      break;
    case Kind::kXls:
      m_sheetName = sheetOrSeparator;
      grid = ReadXlsSheet(path, m_sheetName);
      break;
  }
  m_readable = grid.readable;
  if (!grid.readable) {
    m_lastError = grid.error;
  } else if (!grid.found) {
    m_lastError = FormatText("The workbook has no sheet '%s'\n", m_sheetName.c_str());
  } else {
    m_rows = std::move(grid.rows);
  }
  for (const std::vector<std::string>& cells : m_rows)
    m_totalColumns = std::max(m_totalColumns, static_cast<int>(cells.size()));
  // Rows without a single cell count as no data, so rows and lines are dropped together and
  // TotalRows gives 0.
  if (m_totalColumns == 0) {
    m_rows.clear();
    m_lines.clear();
  }
  if (!m_rows.empty()) m_columnNames = m_rows.front();
  // A workbook with three headings and five columns gets two empty names here; a text file keeps
  // just the cells of its first row.
  if (m_kind != Kind::kText) m_columnNames.resize(static_cast<std::size_t>(m_totalColumns));

  // HasData looks at m_totalColumns, so the backup has to wait for the count above. The flag stays
  // true only if the copy was written.
  if (m_backup && HasData()) {
    // Only a text file can be copied: a workbook is never written.
    m_backup = m_kind == Kind::kText && WriteLines(path + ".bak");
  }
}

const std::vector<std::string>* CSheetFile::Row(int row) {
  // Once ReadRow has taken the last row, the current row is TotalRows() + 1, so a further call
  // with row 0 fails below and can end a reading loop.
  const int wanted = row == 0 ? m_currentRow : row;
  if (wanted < 1 || wanted > TotalRows()) {
    m_lastError = "Desired row is greater than total number of rows in spreadsheet\n";
    return nullptr;
  }
  return &m_rows[static_cast<std::size_t>(wanted - 1)];
}

int CSheetFile::CellCount(const std::vector<std::string>& cells) const {
  // A workbook row reaches to the sheet's last column.
  return m_kind == Kind::kText ? static_cast<int>(cells.size()) : m_totalColumns;
}

bool CSheetFile::ReadRow(std::vector<std::string>& cells, int row) {
  const std::vector<std::string>* held = Row(row);
  if (held == nullptr) return false;
  cells = *held;
  cells.resize(static_cast<std::size_t>(CellCount(*held)));
  m_currentRow = (row == 0 ? m_currentRow : row) + 1;
  return true;
}

bool CSheetFile::ReadCell(std::string& text, int column, int row) {
  if (column == 0) {
    m_lastError = "Column cannot be zero\n";
    return false;
  }
  const std::vector<std::string>* held = Row(row);
  if (held == nullptr) {
    m_lastError = "Error reading row\n";
    return false;
  }
  text.clear();
  if (column < 0 || column > CellCount(*held)) return false;
  // In a workbook of five columns, a row stored with three cells gives an empty text and true for
  // column 4; column 6 has already failed.
  if (static_cast<std::size_t>(column) <= held->size()) text = (*held)[static_cast<std::size_t>(column - 1)];
  return true;
}

bool CSheetFile::Commit() {
  if (m_kind != Kind::kText) {
    m_lastError = "An Excel workbook cannot be written back\n";
    return false;
  }
  if (!WriteLines(m_path)) {
    m_lastError = "Error writing file\n";
    return false;
  }
  return true;
}

bool CSheetFile::WriteLines(const std::string& path) const {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  for (const std::string& line : m_lines) file << line << '\n';
  // Closing flushes the buffer, so a failure in the last write still shows in the state returned.
  file.close();
  return static_cast<bool>(file);
}
