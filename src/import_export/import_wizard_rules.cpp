/*
 * Turns the wizard's choices and typed text into a yes or no, a word, a message or a path.
 * ImportNameWord gives the word that ProposedImportName builds into a name, and ImportTargetPath
 * makes the new file's path from a name. The functions keep no state and show nothing.
 */
#include "import_export/import_wizard_rules.h"

#include "foundation/path_parts.h"
#include "foundation/text_scan.h"

bool ImportFinishEnabled(ImportFormat format, bool has_first_file, bool has_second_file,
                         bool infer_map) {
  const bool one_file = format == ImportFormat::kExcel || format == ImportFormat::kCsv;
  // With infer_map the second file alone is enough, whatever the format.
  return (has_first_file && (has_second_file || one_file)) || (has_second_file && infer_map);
}

std::string ImportNameWord(ImportFormat format, ImportFileButton button) {
  // The button decides first; only kFirst leaves this switch, and its word then depends on the
  // format alone.
  switch (button) {
    case ImportFileButton::kExpress:
      return "gene";
    case ImportFileButton::kSecond:
      return format == ImportFormat::kInp || format == ImportFormat::kExcel ||
                     format == ImportFormat::kCsv
                 ? "inp"
                 : "";
    case ImportFileButton::kFirst:
      break;
  }
  switch (format) {
    case ImportFormat::kInp:
      return "inp";
    case ImportFormat::kSuiteOut:
      return "out";
    case ImportFormat::kMapMaker:
      return "mps";
    case ImportFormat::kExcel:
      return "xls";
    case ImportFormat::kExpression:
      return "mcd";
    case ImportFormat::kCsv:
      return "csv";
  }
  return "";
}

std::string ProposedImportName(const std::string& chosen_path, const std::string& word) {
  std::string title = GetPathPart(chosen_path, 2);
  if (title.empty()) title = GetPathPart(chosen_path, 1);  // a name without extension
  return title + "_" + word + "_In";
}

std::string ImportNameProblem(const std::string& name) {
  return TrimWhitespace(name).empty() ? "Please type a name for the new file. " : "";
}

std::string ImportTargetPath(const std::string& directory, const std::string& name) {
  return PathInFolder(directory, name + ".mcd");
}
