#pragma once
// The import wizard's routes: each reads the chosen files, converts them into
// source-data text and writes the text, with a line break, to the new file,
// which appears only once the source-data reader has read it back
// (WriteReadSourceFile; a text it refuses gives the reader's message).
// A route that cannot finish hands back the one message the wizard shows;
// nothing here shows it.
//
// The INP route with its map estimated runs a dialog first and lives on the
// window side (app/import/inp_map_estimation.h); the expression format makes
// no source file (expression_tables.h).

#include <string>

#include "import_export/import_wizard_rules.h"

class EngineDrivers;

struct ImportRouteResult {
  std::string message;  // why the new file was not written; empty when it was
  std::string warning;  // what the user should know about a file written

  bool ok() const { return message.empty(); }
};

// "Veltrixpad cannot open the file <path>. "
std::string CannotOpenFileMessage(const std::string& path);

// Each message that refuses a file not in the route's layout ends with the
// layout expected and where the user's guide shows it (import_layouts.h).
//
// The map and cross sections joined (JoinMapAndCrossSections); "Veltrixpad
// cannot recognize the INP files' format: " and the reason when the joined
// text lacks a source data file's header (CheckSourceHeader); a text with
// the header that does not read as a data set is refused with the reader's
// message (as McdReadProblem gives it).
ImportRouteResult ImportInp(const std::string& map_path, const std::string& cross_path,
                            const std::string& target_path);
// Linkgen's map and Popugen's cross files (ConvertSuiteFilesToSource);
// "map or cross information file invalid  " when they do not convert.
ImportRouteResult ImportSuiteOut(const std::string& map_path, const std::string& cross_path,
                                 const std::string& target_path);
// MapMaker files through the engine's modules into "te6mp.map" and
// "te6mp.cro" (current directory), then as the route above; "Map or cross
// information file invalid  " when those do not convert.
ImportRouteResult ImportMapMaker(const EngineDrivers& drivers, const std::string& map_path,
                                 const std::string& raw_path, const std::string& target_path);
// A workbook (ImportExcelWorkbook); "Veltrixpad cannot recognize the Excel
// file's format. " when it is not in a layout the import reads.
ImportRouteResult ImportExcel(const std::string& workbook_path, const std::string& target_path);
// A CSV file (ImportSnpCsv, which writes its population files beside the
// target); "Veltrixpad cannot recognize the CSV file's format. " when it is
// not in the layout.
ImportRouteResult ImportCsv(const std::string& csv_path, const std::string& target_path);

// The route of a format that makes a source file in one step (every format
// but the expression tables and the INP cross file with its map inferred).
ImportRouteResult RunImportRoute(ImportFormat format, const EngineDrivers& drivers,
                                 const std::string& first_path, const std::string& second_path,
                                 const std::string& target_path);
