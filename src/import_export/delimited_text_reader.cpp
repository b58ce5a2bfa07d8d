#include "import_export/delimited_text_reader.h"

#include "foundation/text_scan.h"
#include "foundation/whole_file.h"

namespace {

std::vector<std::string> SplitAt(const std::string& row, const std::string& joint) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  for (std::size_t at = row.find(joint); at != std::string::npos; at = row.find(joint, start)) {
    cells.push_back(row.substr(start, at - start));
    start = at + joint.size();
  }
  cells.push_back(row.substr(start));
  return cells;
}

}  // namespace

std::vector<std::string> SplitSheetRow(const std::string& row, const std::string& separator) {
  if (separator.empty()) return {row};
  const std::string joint = "\"" + separator + "\"";
  if (row.find(joint) == std::string::npos) return SplitAt(row, separator);
  std::vector<std::string> cells = SplitAt(row, joint);
  if (!cells.front().empty()) cells.front().erase(0, 1);
  if (!cells.back().empty()) cells.back().pop_back();
  return cells;
}

SheetGrid ReadDelimitedText(const std::string& path, const std::string& separator,
                            std::vector<std::string>& lines) {
  SheetGrid grid;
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
