#pragma once
// Reads one sheet of a legacy ".xls" workbook (Excel 97 to 2003, and the
// older BIFF versions FreeXL knows) into a grid of cell texts: texts as
// they are, numbers as SheetNumberText writes them, dates and times as
// "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" and "HH:MM:SS".

#include <string>

#include "import_export/sheet_grid.h"

SheetGrid ReadXlsSheet(const std::string& path, const std::string& sheetName);
