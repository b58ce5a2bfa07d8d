#include "import_export/import_routes.h"

#include <optional>

#include "dataset/mcd_read_check.h"
#include "dataset/mcd_text.h"
#include "foundation/path_parts.h"
#include "foundation/whole_file.h"
#include "import_export/excel_workbook_import.h"
#include "import_export/import_files.h"
#include "import_export/import_layouts.h"
#include "import_export/mapmaker_conversion.h"
#include "import_export/snp_csv_import.h"
#include "import_export/suite_file_conversion.h"

namespace {

// The file's whole text, or nothing when it cannot be opened.
std::optional<std::string> ReadInput(const std::string& path) {
  try {
    return ReadWholeFile(path);
  } catch (const FileError&) {
    return std::nullopt;
  }
}

// The new file appears only once the reader has read it back (a route must
// never leave a file that does not open).
ImportRouteResult WriteTarget(const std::string& target_path, const std::string& text,
                              std::string warning = {}) {
  ImportOutcome written = WriteReadSourceFile(target_path, text + "\n");
  if (!written.ok()) return {std::move(written.message), {}};
  return {{}, std::move(warning)};
}

// A converter's text written to the target; an empty text gives its error,
// or the route's own format message.
ImportRouteResult WriteConverted(const std::string& target_path, const ConvertedText& converted,
                                 const std::string& wrong_format) {
  if (converted.text.empty())
    return {converted.error.empty() ? wrong_format : converted.error, {}};
  return WriteTarget(target_path, converted.text, converted.warning);
}

// The messages name the two files and their lines as the sources say.
ImportRouteResult ConvertSuiteFiles(const std::string& map_path, const std::string& cross_path,
                                    const std::string& target_path, const std::string& wrong_format,
                                    const SuiteTextSource& map_source, const SuiteTextSource& cross_source) {
  const std::optional<std::string> map = ReadInput(map_path);
  if (!map) return {CannotOpenFileMessage(map_path), {}};
  const std::optional<std::string> cross = ReadInput(cross_path);
  if (!cross) return {CannotOpenFileMessage(cross_path), {}};
  return WriteConverted(target_path, ConvertSuiteFilesToSource(*map, *cross, map_source, cross_source),
                        wrong_format);
}

}  // namespace

std::string CannotOpenFileMessage(const std::string& path) {
  return "Veltrixpad cannot open the file <" + path + ">. ";
}

ImportRouteResult ImportInp(const std::string& map_path, const std::string& cross_path,
                            const std::string& target_path) {
  std::optional<std::string> map = ReadInput(map_path);
  if (!map) return {CannotOpenFileMessage(map_path), {}};
  std::optional<std::string> cross = ReadInput(cross_path);
  if (!cross) return {CannotOpenFileMessage(cross_path), {}};
  std::string joined = JoinMapAndCrossSections(std::move(*map), std::move(*cross));
  // Two files that do not make the header of a source data file are not
  // the map and cross parts of one.
  int sample_size = 0, chromosomes = 0, most_markers = 0;
  const std::string header = CheckSourceHeader(joined, sample_size, chromosomes, most_markers);
  if (!header.empty()) {
    return {"Veltrixpad cannot recognize the INP files' format: " + header + kInpLayoutHint, {}};
  }
  // A text with that header may still not make a data set (two markers of
  // one name, for one): only the reader can tell.
  std::string problem = McdReadProblem(joined, GetPathPart(target_path, 0));
  if (!problem.empty()) return {std::move(problem), {}};
  return WriteTarget(target_path, joined);
}

ImportRouteResult ImportSuiteOut(const std::string& map_path, const std::string& cross_path,
                                 const std::string& target_path) {
  return ConvertSuiteFiles(map_path, cross_path, target_path,
                           std::string("map or cross information file invalid  ") + kEngineLayoutHint,
                           SuiteTextSource{map_path, {}}, SuiteTextSource{cross_path, {}});
}

ImportRouteResult ImportMapMaker(const EngineDrivers& drivers, const std::string& map_path,
                                 const std::string& raw_path, const std::string& target_path) {
  const ImportOutcome translated = ConvertMapMakerFiles(drivers, map_path, raw_path);
  if (!translated.ok()) return {translated.message, {}};
  // What the engine's translations hold is named where it stands in the
  // user's files.
  ImportRouteResult result = ConvertSuiteFiles(
      kMapMakerMapOutput, kMapMakerCrossOutput, target_path,
      std::string("Map or cross information file invalid  ") + kMapMakerLayoutHint,
      MapMakerTextSource(map_path), MapMakerTextSource(raw_path));
  if (result.ok()) result.warning = translated.warning + result.warning;
  return result;
}

ImportRouteResult ImportExcel(const std::string& workbook_path, const std::string& target_path) {
  return WriteConverted(target_path, ImportExcelWorkbook(workbook_path),
                        std::string("Veltrixpad cannot recognize the Excel file's format. ") +
                            kExcelLayoutHint);
}

ImportRouteResult ImportCsv(const std::string& csv_path, const std::string& target_path) {
  return WriteConverted(target_path, ImportSnpCsv(csv_path, target_path),
                        std::string("Veltrixpad cannot recognize the CSV file's format. ") +
                            kCsvLayoutHint);
}

ImportRouteResult RunImportRoute(ImportFormat format, const EngineDrivers& drivers,
                                 const std::string& first_path, const std::string& second_path,
                                 const std::string& target_path) {
  switch (format) {
    case ImportFormat::kInp:
      return ImportInp(first_path, second_path, target_path);
    case ImportFormat::kSuiteOut:
      return ImportSuiteOut(first_path, second_path, target_path);
    case ImportFormat::kMapMaker:
      return ImportMapMaker(drivers, first_path, second_path, target_path);
    case ImportFormat::kExcel:
      return ImportExcel(first_path, target_path);
    case ImportFormat::kCsv:
      return ImportCsv(first_path, target_path);
    case ImportFormat::kExpression:
      break;
  }
  return {"The expression tables make no source data file. ", {}};
}
