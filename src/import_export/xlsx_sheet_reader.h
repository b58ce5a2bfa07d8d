#pragma once
// Reads one sheet of an ".xlsx" workbook (Office Open XML) into a grid of
// cell texts: shared and inline strings as their text, numbers as
// SheetNumberText writes them, booleans as "TRUE" or "FALSE", error values
// and formula results as stored. Formulas are not evaluated: a cell shows
// the result the workbook saved with it.

#include <string>

#include "import_export/sheet_grid.h"

SheetGrid ReadXlsxSheet(const std::string& path, const std::string& sheetName);
