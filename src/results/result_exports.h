#pragma once
// Exports of a mapping result shown in a result-graph window:
// - text and CSV tables of every profile point (columns by result type),
//   followed by the QTL of the window's QTL information file and the
//   window's trace marks;
// - an Excel workbook with the sheets "LR" (the points), "QTLs" and
//   "Points" (the trace marks while tracing);
// - the estimate-summary file (ESTSUM) of the result's QTL information,
//   with a model section the engine reads back.
// Each export gives the message the window shows: its success, or a result
// type it has no layout for; a file it cannot create throws FileError
// ("Veltrixpad cannot create the file <path>. ").

#include <ctime>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "results/qtl_info_record.h"

class CMappingResult;

// LR to LOD in the text and CSV exports.
inline constexpr double kExportLodFactor = 0.21715526601520085;

// A trace mark of the window: in the profile window its value is an LR, in
// the effect window an effect, as it was read off the graph.
struct ExportMark {
  int chromosome = 0;  // 0-based
  double position = 0.0;
  double value = 0.0;
  bool in_profile = true;
};

// What the exports take of the window.
struct ResultExport {
  const CMappingResult* result = nullptr;
  std::string mtraits = "-1";  // the window's result-type code
  int cross_code = 0;
  std::string qtl_path;  // the QTL information file the window read last
  std::vector<ExportMark> marks;
  bool trace = false;  // the trace switch
};

// The path an export writes: the chosen path as it is (a folder or name in
// capitals is another one on this system), with the extension (".csv")
// appended unless the name ends with it in any case.
std::string ExportPath(const std::string& chosen, const std::string& extension);

// The profile point of the trait and chromosome (0-based) that an export
// takes for a QTL.
struct ProfilePointFacts {
  int marker = 0;
  double lr = 0.0;
  double r2 = 0.0;
  double tr2 = 0.0;
  double s = 0.0;
};
// The last point within 0.2 cM of the position; the nearest point when none
// is; zeros for an empty profile.
ProfilePointFacts FindProfilePoint(const CMappingResult& result, int trait, int chromosome,
                                   double position);

// The recombination fractions (Haldane) between the position and the two
// markers flanking interval `marker` of the chromosome (markers marker - 1
// and marker of its 0-based list).
struct FlankingFractions {
  double left = 0.0;
  double right = 0.0;
};
FlankingFractions FlankingRecombination(const CMappingResult& result, int chromosome, int marker,
                                        double position);

// One QTL of the QTL information file as the exports list it, with the LR
// (to two decimals) and R2 of its profile point.
struct QtlExportRow {
  int trait = 0;       // 1-based
  int chromosome = 0;  // 1-based
  QtlInfoRecord qtl;
  double lr = 0.0;
  double r2 = 0.0;
};
// Walks the QTL information file: for each trait its "-qtls of" block (up to
// the file's "-end"), one line per chromosome.
std::vector<QtlExportRow> QtlFileRows(const CMappingResult& result, const std::string& qtl_path);

// The text export's (tab) or the CSV export's (comma) file content; nothing
// when the result-type code has no layout (the text then holds only the
// head of the first line).
struct DelimitedExport {
  std::string text;
  bool known_layout = true;
};
DelimitedExport DelimitedExportText(const ResultExport& source, char separator);

// Write the text or the CSV export to the path and give the message that
// tells the user so (or that the result-type code has no layout); a file
// that cannot be created throws FileError.
std::string ExportText(const ResultExport& source, const std::string& path);
std::string ExportCsv(const ResultExport& source, const std::string& path);

// The estimate-summary text; `program` names the program and its version,
// `when` is the time written into it.
std::string EstsumText(const CMappingResult& result, const std::string& program, std::time_t when);
// Writes EstsumText to the path; a file that cannot be created throws
// FileError.
void ExportEstsum(const CMappingResult& result, const std::string& program,
                  const std::string& path);

// A table of the Excel export: one sheet, its column names in the first row.
using ExportCell = std::variant<double, std::string>;
struct ExportTable {
  std::string name;
  std::vector<std::string> columns;
  std::vector<std::vector<ExportCell>> rows;
};
// The workbook's tables; nothing when the result type has no "LR" layout
// (multi-trait F2 results of the GxE codes).
std::optional<std::vector<ExportTable>> ExcelExportTables(const ResultExport& source);
// Writes the workbook and gives the message that tells the user so, or why
// a result of its type cannot be written; a workbook that cannot be created
// throws FileError.
std::string ExportExcel(const ResultExport& source, const std::string& path);
