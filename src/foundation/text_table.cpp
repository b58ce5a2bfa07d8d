#include "foundation/text_table.h"

#include <algorithm>

#include "foundation/format_text.h"
#include "foundation/text_scan.h"
#include "foundation/whole_file.h"

namespace {

void SkipLines(TextLineFile& file, int count) {
  std::string ignored;
  for (int i = 0; i < count; ++i) file.ReadLine(ignored);
}

// The next field of the line by the separator rule: white-space tokens for
// '\0', else the fields between separators.
std::string NextField(const std::string& line, int& position, char separator) {
  return separator == '\0' ? GetNextToken(position, line)
                           : SplitNextField(line, position, separator);
}

int CountFields(const std::string& line, char separator) {
  int count = 0;
  int position = -1;
  if (separator == '\0') {
    while (!GetNextToken(position, line).empty()) ++count;
  } else {
    // Every call that starts inside the line takes one field, empty or not.
    for (position = 0; position < static_cast<int>(line.size()); ++count) {
      SplitNextField(line, position, separator);
    }
  }
  return count;
}

// The number of lines behind the header up to the last one that is not
// blank; the file is then back at its start.
int CountLinesThroughLastData(TextLineFile& file, int header_lines) {
  SkipLines(file, header_lines);
  int lines = 0;
  int through_last_data = 0;
  for (std::string line; file.ReadLine(line);) {
    ++lines;
    if (!IsBlankLine(line)) through_last_data = lines;
  }
  file.Rewind();
  return through_last_data;
}

// `rows` rows of `columns` empty strings.
std::string** NewTable(int rows, int columns) {
  auto** table = new std::string*[rows];
  for (int r = 0; r < rows; ++r) table[r] = new std::string[columns];
  return table;
}

// The index of the double quotation mark that closes the quoted cell opened
// at `open` (a doubled mark closes nothing), or npos.
std::size_t ClosingQuote(std::string_view line, std::size_t open) {
  for (std::size_t at = line.find('"', open + 1); at != std::string_view::npos;
       at = line.find('"', at + 2)) {
    if (at + 1 == line.size() || line[at + 1] != '"') return at;
  }
  return std::string_view::npos;
}

// The cell of the line that begins at `start` (SplitDelimitedCells); `end`
// becomes the index of the separator behind it, or the line's length.
std::string ReadDelimitedCell(std::string_view line, std::size_t start,
                              std::string_view separator, std::size_t& end) {
  std::string cell;
  std::size_t as_it_stands = start;
  if (start < line.size() && line[start] == '"') {
    if (const std::size_t close = ClosingQuote(line, start); close != std::string_view::npos) {
      for (std::size_t at = start + 1; at < close; ++at) {
        cell.push_back(line[at]);
        if (line[at] == '"') ++at;  // the second mark of a doubled one
      }
      as_it_stands = close + 1;
    }
  }
  end = std::min(line.find(separator, as_it_stands), line.size());
  cell.append(line.substr(as_it_stands, end - as_it_stands));
  return cell;
}

void SplitIntoRow(const std::string& line, char separator, int columns, std::string* row) {
  int position = -1;
  for (int c = 0; c < columns; ++c) row[c] = NextField(line, position, separator);
}

}  // namespace

void OpenTableFile(const std::string& path, TextLineFile& file) {
  if (!file.Open(path))
    throw FileError(path, FormatText("The input file '%s' was not opened\n", path.c_str()));
}

void OpenTableFileInDirectory(const std::string& directory, const std::string& name,
                              TextLineFile& file) {
  OpenTableFile(directory == "NULL" ? name : directory + name, file);
}

int CountTableRows(TextLineFile& file, int header_lines) {
  SkipLines(file, header_lines);
  int rows = 0;
  for (std::string line; file.ReadLine(line);) {
    if (!IsBlankLine(line)) ++rows;
  }
  file.Rewind();
  return rows;
}

int CountTableColumns(TextLineFile& file, char separator, int header_lines) {
  SkipLines(file, header_lines);
  int columns = 0;
  for (std::string line; file.ReadLine(line);) {
    columns = std::max(columns, CountFields(TrimWhitespace(line), separator));
  }
  file.Rewind();
  return columns;
}

std::vector<std::string> SplitDelimitedCells(std::string_view line, std::string_view separator) {
  std::vector<std::string> cells;
  std::size_t end = 0;
  for (std::size_t start = 0;; start = end + separator.size()) {
    cells.push_back(ReadDelimitedCell(line, start, separator, end));
    if (end == line.size()) return cells;
  }
}

std::string SplitNextField(const std::string& line, int& position, char separator) {
  const int length = static_cast<int>(line.size());
  const int start = std::max(position, 0);
  if (start >= length) {
    position = length;
    return {};
  }
  std::size_t end = 0;
  std::string field =
      ReadDelimitedCell(line, static_cast<std::size_t>(start), std::string_view(&separator, 1), end);
  position = end == line.size() ? length : static_cast<int>(end) + 1;
  return field;
}

std::string** ReadTextTable(const std::string& directory, const std::string& name, int& rows,
                            int& columns, char separator, int header_lines) {
  TextLineFile file;
  OpenTableFileInDirectory(directory, name, file);
  rows = CountTableRows(file, header_lines);
  if (rows == 0) {
    columns = 0;
    return nullptr;
  }
  columns = CountTableColumns(file, separator, header_lines);
  std::string** table = NewTable(rows, columns);
  SkipLines(file, header_lines);
  std::string line;
  for (int r = 0; r < rows; ++r) {
    while (file.ReadLine(line) && IsBlankLine(line)) {
    }
    SplitIntoRow(TrimWhitespace(line), separator, columns, table[r]);
  }
  return table;
}

std::string** ReadTextTableFile(const std::string& path, int& rows, int& columns, int column_count,
                                char separator, int header_lines) {
  TextLineFile file;
  OpenTableFile(path, file);
  rows = CountLinesThroughLastData(file, header_lines);
  if (rows == 0) {
    columns = 0;
    return nullptr;
  }
  columns = column_count >= 0 ? column_count : CountTableColumns(file, separator, header_lines);
  std::string** table = NewTable(rows, columns);
  SkipLines(file, header_lines);
  std::string line;
  for (int r = 0; r < rows; ++r) {
    file.ReadLine(line);
    SplitIntoRow(line, separator, columns, table[r]);
  }
  return table;
}
