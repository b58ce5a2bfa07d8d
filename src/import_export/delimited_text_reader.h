#pragma once
// Reads a delimited text file as a sheet: one row per line, split into cells
// at a separator.

#include <string>
#include <vector>

#include "import_export/sheet_grid.h"

// The cells of a row string, split at every separator outside quoted cells
// (SplitDelimitedCells: a quoted cell, "a,b" or "say ""hi""", reads as its
// text). A row without the separator, and any row when the separator is
// empty, is one cell.
std::vector<std::string> SplitSheetRow(const std::string& row, const std::string& separator);

// The file's lines, without their line ends, in `lines`, and their cells in
// the grid. A file that cannot be opened gives an unreadable grid.
SheetGrid ReadDelimitedText(const std::string& path, const std::string& separator,
                            std::vector<std::string>& lines);
