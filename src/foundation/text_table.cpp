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

std::string SplitNextField(const std::string& line, int& position, char separator) {
  const int length = static_cast<int>(line.size());
  const int start = std::max(position, 0);
  if (start >= length) {
    position = length;
    return {};
  }
  const auto found = line.find(separator, start);
  if (found == std::string::npos) {
    position = length;
    return line.substr(start);
  }
  position = static_cast<int>(found) + 1;
  return line.substr(start, found - start);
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
