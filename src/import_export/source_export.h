#pragma once
// A loaded data set written in one of the export's forms (export_choices.h).
// A file that cannot be written, by the ".mcd" writers, the section copies,
// the engine's conversions or the workbook writer, comes back as the message
// to show.

#include <string>
#include <vector>

#include "import_export/export_choices.h"

class CSourceData;
class EngineDrivers;

struct ExportJob {
  ExportForm form = ExportForm::kInp;
  std::string first_path;   // the map file, or the one file of the form
  std::string second_path;  // the cross file of the INP and engine forms
  // The choice of the form: the other-trait entry whose individuals are
  // left out, the chromosome list, or the trait selection.
  std::string choice;
  // The data set's file on disk. A data set of kTraitWindowSize traits or
  // more keeps only that many in memory; its INP and engine files are made
  // from this file's sections.
  std::string source_path;
};

struct ExportStatus {
  bool written = false;   // every file of the form was written
  std::string message;    // what to show when not
  std::string written_path;  // the workbook written (a ".xls" name becomes ".xlsx")
};

ExportStatus ExportSourceData(const EngineDrivers& drivers, const CSourceData& data,
                              const ExportJob& job);

// The files the export would replace beside its file: for the three ".mcd"
// forms, CSourceData::FilesReplacedBeside of their writer (a population file
// that cannot be read throws FileError as it does); none for the others.
std::vector<std::string> FilesReplacedByExport(const CSourceData& data, const ExportJob& job);
