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
// with "The workbook <path> has no sheet '<sheet>' holding data. " and the
// layout expected (kExcelLayoutHint); the sheets are opened in the order
// BasDat, ChrDat, CroDat and the first one missing stops the import. A
// workbook that cannot be read (damaged, or beyond the readers' limits)
// fails with the reader's reason. BasDat's counts are whole numbers checked
// against the sheets that hold what they count (chromosomes against
// BasDat's marker-count rows, markers against ChrDat's rows, the sample
// size against CroDat's rows, traits and other traits against its columns)
// and against what a source-data file holds (1 to 500 chromosomes of 1 to
// 1000 markers, 1 to 3000 individuals, at most 100000 traits and 1000 other
// traits, and traits or other traits); rows of ChrDat or CroDat with data
// below those the counts take are refused (they would be lost); the cross
// is one the reader knows and the map type, units and cross are single
// words; each position and trait value is a number, and each position lies
// on a genetic map (MarkerPositionProblem): anything else fails with
// "<path>, sheet <sheet>, row <row>: ..." naming the value. A file that is
// no workbook (by its extension) gives the empty text (not in the format).
// A symbol that a source-data file cannot hold (the missing-trait symbol, a
// genotype symbol of BasDat or a genotype cell of the older layout;
// mcd_tokens.h) and a marker name that ChrDat gives twice fail with a
// message that names it and its cell.
ConvertedText ImportExcelWorkbook(const std::string& path);
