#pragma once
// CSheetFile: one sheet of a workbook, or one delimited text file, held in
// memory as rows of cell texts and handed out by 1-based row and column
// numbers. Row 1 is the sheet's first row (a data sheet's column names).
//
// The path's extension, in any letter case, chooses the reader: ".xlsx" an
// Excel workbook, ".xls" a legacy Excel 97-2003 workbook (the second
// constructor argument names the sheet, compared without letter case), any
// other a delimited text file (the second argument is the separator). A
// workbook row has a cell for every column of its sheet, empty where the
// sheet has no value; a text row has the cells its line splits into.
//
// Nothing is shown to the user: a failed operation returns false and leaves
// its message in LastError(). An object that could not be read (a file that
// does not open, a damaged workbook or one beyond the readers' limits, a
// workbook without the sheet, an empty sheet) holds no rows and no columns;
// Readable() tells a file that could not be read at all from a workbook
// without the sheet or with an empty one.

#include <string>
#include <vector>

class CSheetFile {
 public:
  enum class Kind { kText, kXlsx, kXls };

  // The reader a path's extension (in any letter case) chooses.
  static Kind KindOfPath(const std::string& path);

  // Opens and reads the file. With `backup`, a file that holds data is first
  // copied: a text file to the path + ".bak"; workbooks are never written,
  // so their backup flag is cleared.
  CSheetFile(const std::string& path, const std::string& sheetOrSeparator, bool backup);

  // The cell at (column, row); row 0 is the current row, which the call does
  // not move. False with "Column cannot be zero\n" for column 0, with "Error
  // reading row\n" for a row beyond the rows held, and false without a
  // message (the text emptied) for a column beyond the row's cells.
  bool ReadCell(std::string& text, int column, int row);

  // The cells of a row; row 0 is the current row. The row after it becomes
  // the current row. False with "Desired row is greater than total number of
  // rows in spreadsheet\n" beyond the rows held.
  bool ReadRow(std::vector<std::string>& cells, int row);

  // Writes the rows back to a text file as they were read, one line each;
  // false with "Error writing file\n" when it cannot be written. A workbook
  // is not written back: false.
  bool Commit();

  Kind kind() const { return m_kind; }
  bool Readable() const { return m_readable; }
  // True when the file held at least one column.
  bool HasData() const { return m_totalColumns > 0; }
  bool Backup() const { return m_backup; }
  int CurrentRow() const { return m_currentRow; }
  int TotalRows() const { return static_cast<int>(m_rows.size()); }
  int TotalColumns() const { return m_totalColumns; }
  const std::vector<std::string>& ColumnNames() const { return m_columnNames; }
  const std::string& LastError() const { return m_lastError; }

 private:
  // The row's cells, or null (with the message) beyond the rows held.
  const std::vector<std::string>* Row(int row);
  int CellCount(const std::vector<std::string>& cells) const;
  bool WriteLines(const std::string& path) const;

  Kind m_kind = Kind::kText;
  bool m_readable = false;
  bool m_backup = false;
  int m_currentRow = 1;
  int m_totalColumns = 0;
  std::string m_path;
  std::string m_sheetName;  // workbooks
  std::string m_separator;  // text files
  std::string m_lastError;
  std::vector<std::string> m_columnNames;
  std::vector<std::vector<std::string>> m_rows;
  std::vector<std::string> m_lines;  // text files: the rows as read
};
