/*
 * Prepares the input files for Linkgen and Popugen and removes the engine's leftovers from disk.
 * Both kinds of preparation first write a source-format file and then run the converter on it: the
 * Convert functions write it from the data set in memory, the Export functions copy a section out
 * of a file on disk. DeleteEngineTempFiles also removes the working inputs and the cofactor table,
 * so it belongs after the last run that reads them.
 */
#include "analyses/scan/engine_temp_files.h"

#include <string_view>

#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/text_scan.h"
#include "foundation/whole_file.h"
#include "results/mapping_result.h"

namespace {

// The numbered files name(1), name(2), ... up to the first that cannot be
// deleted.
template <typename NameOf>
void DeleteNumberedFiles(int last, NameOf name_of) {
  for (int number = 1; number <= last; ++number) {
    // One failed deletion ends the series: if number 3 fails, number 4 and later stay even if they
    // exist.
    if (!DeleteQuietly(name_of(number))) return;
  }
}

}  // namespace

EngineRun ConvertMapForEngine(const EngineDrivers& drivers, const CSourceData& data,
                              TraitValues values, const std::string& source_path,
                              const std::string& engine_path) {
  DeleteQuietly("veltrix.rc");
  data.WriteEngineMcd(source_path, McdPart::kMap, values);
  return drivers.RunLinkgen(source_path, engine_path);
}

EngineRun ConvertCrossForEngine(const EngineDrivers& drivers, const CSourceData& data,
                                TraitValues values, const std::string& source_path,
                                const std::string& engine_path) {
  data.WriteMcd(source_path, McdPart::kCross, values, KeptDigits::kAll);
  return drivers.RunPopugen(source_path, engine_path);
}

EngineRun ExportMapForEngine(const EngineDrivers& drivers, const std::string& mcd_path,
                             const std::string& output_path) {
  // The copy has one fixed name in the current directory, so each export overwrites the copy made
  // before.
  CopyMapSection(mcd_path, kSourceFormatMap);
  return drivers.RunLinkgen(kSourceFormatMap, output_path);
}

EngineRun ExportCrossForEngine(const EngineDrivers& drivers, const std::string& mcd_path,
                               const std::string& output_path) {
  CopyCrossSection(mcd_path, kSourceFormatCross);
  return drivers.RunPopugen(kSourceFormatCross, output_path);
}

void CopyMapSection(const std::string& source_path, const std::string& target_path) {
  const std::string source = ReadTextFileChars(source_path);
  std::string copy;
  for (std::string_view line : SplitLines(source)) {
    copy.append(line).push_back('\n');
    // Tested after the append, so that the "-stop" line itself is copied.
    if (line == "-stop") break;
  }
  WriteTextFile(copy, target_path);
}

void CopyCrossSection(const std::string& source_path, const std::string& target_path) {
  const std::string source = ReadTextFileChars(source_path);
  std::string copy;
  bool copying = false;
  for (std::string_view line : SplitLines(source)) {
    if (!copying) {
      // Lines ahead of "#bycross", even an "-end" among them, are passed over; the "#bycross" line
      // itself falls through to the append.
      copying = line == "#bycross";
      if (!copying) continue;
    }
    copy.append(line).push_back('\n');
    if (line == "-end" || line == "-quit") break;
  }
  WriteTextFile(copy, target_path);
}

void DeleteEngineTempFiles(const std::string& result_path) {
  // The engine's own spellings: this file system tells letter cases apart.
  static constexpr const char* kFiles[] = {
      "veltrix.z3c", "veltrix.z3e", "NULL",        "veltrix.log", "tmp.00r",
      "tmp.01r",     "temp.00m",    "temp.00c",    "tmp.00m",     "tmp.00c",
      "tmp.00q",     "Swq.t~t",     "Iscan.t~t",   "MIscan.t~t",  "veltrix.z6e",
      "veltrix.z6c", "veltrix.rc",  "veltrix.e1m", "veltrix.e1c"};
  for (const char* name : kFiles) DeleteQuietly(name);
  // Only the peak reports follow the result file's folder; the other names are relative to the
  // current directory.
  const std::string folder = ResultFolder(result_path);
  DeleteNumberedFiles(5, [&folder](int g) { return PeakReportPath(folder, g); });
  DeleteNumberedFiles(50, [](int t) { return FormatText("single-t%d.txt", t); });
}
