/*
 * Writes a loaded data set in the form its job names and reports the outcome as an ExportStatus.
 * ExportSourceData passes the job to ExportInForm, which picks the writer, and turns a UserError
 * thrown on the way into a failed status with its text. The INP and engine forms make a map file
 * and a cross file, from memory when all traits are held there and otherwise from the data set's
 * file on disk. FilesReplacedByExport writes nothing and answers a separate question, which other
 * files an export would replace.
 */
#include "import_export/source_export.h"

#include <filesystem>
#include <fstream>

#include "analyses/scan/engine_temp_files.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/user_error.h"
#include "foundation/whole_file.h"
#include "import_export/import_files.h"
#include "import_export/import_outcome.h"
#include "import_export/import_routes.h"
#include "import_export/source_excel_export.h"

namespace {

ExportStatus Written() { return {true, {}, {}}; }
ExportStatus Failed(std::string message) { return {false, std::move(message), {}}; }

bool ReadableFile(const std::string& path) { return std::ifstream(path).good(); }

// An engine conversion made its output file.
bool Converted(const EngineRun& run, const std::string& output_path) {
  std::error_code ignored;
  // A code of 0 counts as failure here, unlike the usual exit code of a process, and even a good
  // code needs the output file to exist.
  return run.RanToEnd() && run.code != 0 && std::filesystem::exists(output_path, ignored);
}

// A data set of exactly kTraitWindowSize traits already takes the route through the file on disk.
bool InMemoryTraitsSuffice(const CSourceData& data) { return data.m_traitCount < kTraitWindowSize; }

// Linkgen's map of a data set starts every chromosome with its first marker;
// row 0 of the map's interval table is where that marker lies, so it is
// given the data set's first positions and the map comes back with them.
bool WriteFirstMarkerPlaces(const CSourceData& data, const std::string& map_path) {
  std::string text;
  try {
    text = ReadWholeFile(map_path);
  } catch (const FileError&) {
    // The caller reports this like a conversion that made no map.
    return false;
  }
  const std::size_t row = FindKeywordLine(text, "-l");
  if (row == std::string::npos) return false;
  // Builds the whole row anew: first markers at 0 and 12.5 give row number 0, the bar, then 0.0000
  // and 12.5000.
  std::string places = FormatText("-l %6d | ", 0);
  // A chromosome without markers still gets a 0. Row 0 has one value for each chromosome, and
  // leaving one out would give the later chromosomes their neighbour's place.
  for (int c = 0; c < data.m_chromosomeCount; ++c)
    places += FormatText(" %7.4f", data.m_markerCounts[c] > 0 ? data.m_markers[c][0].m_position : 0.0);
  // The line break stays outside the replaced stretch; a row that ends the text without one is
  // replaced up to the text's end.
  const std::size_t end = text.find('\n', row);
  text.replace(row, (end == std::string::npos ? text.size() : end) - row, places);
  return WriteImportFile(map_path, text);
}

ExportStatus ExportInp(const CSourceData& data, const ExportJob& job) {
  if (InMemoryTraitsSuffice(data)) {
    data.WriteMcd(job.first_path, McdPart::kMap, TraitValues::kRaw);
    data.WriteMcd(job.second_path, McdPart::kCross, TraitValues::kRaw);
    return Written();
  }
  // Tested before either copy, so an unreadable source gives its own message and no output is
  // begun.
  if (!ReadableFile(job.source_path)) return Failed(CannotOpenFileMessage(job.source_path));
  CopyMapSection(job.source_path, job.first_path);
  CopyCrossSection(job.source_path, job.second_path);
  return Written();
}

ExportStatus ExportSuiteOut(const EngineDrivers& drivers, const CSourceData& data,
                            const ExportJob& job) {
  const bool in_memory = InMemoryTraitsSuffice(data);
  // Returning at once is fine only here, where no conversion has run yet. Later failures are kept
  // in the status, so that control still reaches the deletions at the end.
  if (!in_memory && !ReadableFile(job.source_path))
    return Failed(CannotOpenFileMessage(job.source_path));
  ExportStatus status = Written();
  const EngineRun map = in_memory ? ConvertMapForEngine(drivers, data, TraitValues::kRaw,
                                                        kSourceFormatMap, job.first_path)
                                  : ExportMapForEngine(drivers, job.source_path, job.first_path);
  // The order matters: the first places are written into the map only once the engine has made it,
  // and the cross is converted only when both steps have succeeded.
  if (!Converted(map, job.first_path) || !WriteFirstMarkerPlaces(data, job.first_path)) {
    status = Failed(CannotCreateFileMessage(job.first_path));
  } else {
    const EngineRun cross =
        in_memory ? ConvertCrossForEngine(drivers, data, TraitValues::kRaw, kSourceFormatCross,
                                          job.second_path)
                  : ExportCrossForEngine(drivers, job.source_path, job.second_path);
    if (!Converted(cross, job.second_path)) status = Failed(CannotCreateFileMessage(job.second_path));
  }
  // The in-memory route passes these two names to its conversions. They are deleted after either
  // route, and after a failed conversion too.
  DeleteQuietly(kSourceFormatMap);
  DeleteQuietly(kSourceFormatCross);
  return status;
}

ExportStatus ExportExcel(const CSourceData& data, const ExportJob& job) {
  const ExcelExportStatus excel = ExportSourceToExcel(data, job.first_path);
  if (!excel.written) return Failed(excel.message);
  // The path comes from the workbook writer, not from the job, since a ".xls" target is written
  // under another name.
  return {true, {}, excel.path};
}

ExportStatus ExportInForm(const EngineDrivers& drivers, const CSourceData& data,
                          const ExportJob& job) {
  // The job's choice text changes its meaning with the form: an other-trait entry, a chromosome
  // list or a trait selection. The INP, engine and Excel forms do not read it.
  switch (job.form) {
    case ExportForm::kInp:
      return ExportInp(data, job);
    case ExportForm::kSuiteOut:
      return ExportSuiteOut(drivers, data, job);
    case ExportForm::kExcel:
      return ExportExcel(data, job);
    case ExportForm::kWithoutOtherTraitValue:
      data.WriteMcdWithoutOtherTraitValue(job.first_path, job.choice);
      return Written();
    case ExportForm::kReversedChromosomes:
      data.WriteMcdReversed(job.first_path, job.choice);
      return Written();
    case ExportForm::kSelectedTraits: {
      std::vector<int> flags = ParseTraitSelection(job.choice, ExportTraitNames(data));
      data.WriteMcdSelectedTraits(job.first_path, flags);
      return Written();
    }
  }
  // Reached only by a form value outside the enumeration; the status then says not written, with
  // an empty message.
  return {};
}

}  // namespace

ExportStatus ExportSourceData(const EngineDrivers& drivers, const CSourceData& data,
                              const ExportJob& job) {
  try {
    return ExportInForm(drivers, data, job);
  } catch (const UserError& error) {  // a writer could not create its file
    return Failed(error.what());
  }
}

std::vector<std::string> FilesReplacedByExport(const CSourceData& data, const ExportJob& job) {
  // Each writer named here must match the one ExportInForm calls for the same form, or the files
  // listed would not be those the export replaces. No exception is caught here, so the caller has
  // to handle it.
  switch (job.form) {
    case ExportForm::kWithoutOtherTraitValue:
      return data.FilesReplacedBeside(job.first_path, OwnedMcdWriter::kWithoutOtherTraitValue);
    case ExportForm::kReversedChromosomes:
      return data.FilesReplacedBeside(job.first_path, OwnedMcdWriter::kReversed);
    case ExportForm::kSelectedTraits:
      return data.FilesReplacedBeside(job.first_path, OwnedMcdWriter::kSelectedTraits);
    case ExportForm::kInp:
    case ExportForm::kSuiteOut:
    case ExportForm::kExcel:
      break;
  }
  return {};
}
