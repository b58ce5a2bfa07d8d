#pragma once
// Reads a delimited text file as a sheet: one row per line, split into cells
// at a separator.

#include <string>
#include <vector>

#include "import_export/sheet_grid.h"

// The cells of a row string. A row holding the separator between double
// quotation marks (cells written "a","b") is split at each such joint and
// loses the first character of its first cell and the last of its last
// (the outer quotes); any other row is split at every separator. A row
// without the separator, and any row when the separator is empty, is one
// cell.
std::vector<std::string> SplitSheetRow(const std::string& row, const std::string& separator);

// The file's lines, without their line ends, in `lines`, and their cells in
// the grid. A file that cannot be opened gives an unreadable grid.
SheetGrid ReadDelimitedText(const std::string& path, const std::string& separator,
                            std::vector<std::string>& lines);
