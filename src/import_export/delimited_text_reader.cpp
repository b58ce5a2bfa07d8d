/*
 * Loads a whole file as text, cuts it into lines for the caller and builds one grid row from each,
 * so that an index into the lines and the same index into the rows mean the same line.
 */
#include "import_export/delimited_text_reader.h"

#include "foundation/text_scan.h"
#include "foundation/text_table.h"
#include "foundation/whole_file.h"

std::vector<std::string> SplitSheetRow(const std::string& row, const std::string& separator) {
  if (separator.empty()) return {row};
  return SplitDelimitedCells(row, separator);
}

SheetGrid ReadDelimitedText(const std::string& path, const std::string& separator,
                            std::vector<std::string>& lines) {
  SheetGrid grid;
  // Cleared before the read, so a failed open leaves no lines of an earlier file.
  lines.clear();
  std::string text;
  try {
    text = ReadWholeFile(path);
  } catch (const FileError&) {
    grid.error = "Error in opening file\n";
    return grid;
  }
  for (std::string_view line : SplitLines(text)) lines.emplace_back(line);
  grid.readable = true;
  grid.found = true;
  grid.rows.reserve(lines.size());
  for (const std::string& line : lines) grid.rows.push_back(SplitSheetRow(line, separator));
  return grid;
}
