#pragma once
// ImportExcelWorkbook: the source-data (".mcd") text of a workbook (".xlsx"
// or ".xls") in the layout ExportSourceToExcel writes, the sheets BasDat,
// ChrDat and CroDat read with CSheetFile, or in the older layout whose
// CroDat holds one column per marker (BasDat's New_Format cell not "Yes"):
// there a cell of three to six characters holding "." is cut before it (a
// number cell read as "12.0" gives 12), and a cell longer than six
// characters holds all of the individual's remaining codes.
//
// Positions and trait values are written with four decimals and the file
// identifier as an integer. A progress bar shows in the status bar while
// the workbook is read.

#include <string>

#include "import_export/import_outcome.h"

// A workbook without one of the sheets (or whose sheet holds nothing) fails
// with "Please change the Excel's sheet name to '<sheet>' "; the sheets are
// opened in the order BasDat, ChrDat, CroDat and the first one missing
// stops the import. A file that is no workbook gives the empty text (not in
// the format).
ConvertedText ImportExcelWorkbook(const std::string& path);
