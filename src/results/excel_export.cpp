// The Excel export ("Save as Excel File..."): the sheets "LR", "QTLs" and
// "Points" of a workbook, their columns by cross and result type.

#include <functional>

#include "foundation/format_text.h"
#include "foundation/status_progress.h"
#include "foundation/whole_file.h"
#include "results/mapping_result.h"
#include "results/result_exports.h"
#include "results/xlsx_workbook.h"

namespace {

// Centimorgans to Morgans.
constexpr double kMorgans = 0.01;

// The "LR" sheet of a result: its value columns after the leading ones, the
// slots they take, and whether the rows name their marker (multi-trait
// results, whose last trait, the joint test, has LRs but no effects).
struct LrLayout {
  // Runs parallel to slots: values[i] heads the column filled from point.slot[slots[i]], so an
  // entry added to one list needs its partner at the same place in the other.
  std::vector<std::string> values;
  std::vector<int> slots;
  bool labelled = false;
  int joint_lr_columns = 0;  // value columns the joint trait fills; the rest are 0
};

// With m_mtflag other than 1 the cross alone decides. Otherwise cross 3 also needs one of the
// listed mtraits codes, and an unlisted one gives no layout, which stops the whole export.
std::optional<LrLayout> LrLayoutOf(const ResultExport& source) {
  const std::string& code = source.mtraits;
  const bool f2 = source.cross_code == 3;
  if (source.result->m_mtflag != 1) {
    if (f2)
      return LrLayout{{"LR0", "LR1", "LR2", "a0", "a1", "d0", "d1", "LR4", "LR5", "R0", "R1",
                       "R2", "TR0", "TR1", "TR2", "S0", "S1", "S2"},
                      {2, 3, 4, 10, 11, 12, 13, 8, 9, 14, 15, 16, 17, 18, 19, 20, 21, 22}};
    return LrLayout{{"LR0", "R0", "TR0", "a0", "S0"}, {2, 14, 17, 10, 20}};
  }
  if (!f2) return LrLayout{{"LR0", "a0"}, {2, 10}, true, 1};
  if (code == "30" || code == "430") return LrLayout{{"LR0", "a0", "d0"}, {2, 11, 13}, true, 1};
  if (code == "31" || code == "440")
    return LrLayout{{"LR0", "LR1", "LR2", "a1", "d1", "a0"}, {2, 3, 8, 11, 13, 10}, true, 3};
  if (code == "32" || code == "450")
    return LrLayout{{"LR0", "LR1", "LR2", "a1", "d1", "d0"}, {2, 4, 9, 11, 13, 12}, true, 3};
  return std::nullopt;
}

// The name of marker `number` (from 1) of the chromosome, or "Mk-c-m" when
// it has none of two characters at least.
std::string MarkerLabel(const CMappingResult& result, int chromosome, int number) {
  const auto& markers = result.m_markers[chromosome];
  // Numbers outside 1 to the marker count also end in the made-up name: number 0 of the first
  // chromosome gives "Mk-1-0".
  if (number >= 1 && number <= static_cast<int>(markers.size()) &&
      markers[number - 1].name.size() >= 2)
    return markers[number - 1].name;
  return FormatText("Mk-%d-%d", chromosome + 1, number);
}

// Writes one row per point, trait by trait, then chromosome by chromosome. The cells are pushed in
// the order of the headings, so a column added here needs its cell at the same place in the row
// below.
ExportTable LrTable(const ResultExport& source, const LrLayout& layout,
                    const std::function<void()>& trait_started) {
  const CMappingResult& result = *source.result;
  ExportTable table{"LR", {"Trait", "Chromosome", "Marker"}, {}};
  if (layout.labelled) table.columns.push_back("Marker_Label");
  table.columns.push_back("Position");
  table.columns.insert(table.columns.end(), layout.values.begin(), layout.values.end());
  for (int t = 0; t < result.m_tnum; ++t) {
    trait_started();
    const bool joint = layout.labelled && t == result.m_tnum - 1;
    for (int c = 0; c < result.m_cnum; ++c) {
      // A chromosome may hold fewer profiles than the result has traits; it then adds no rows for
      // this trait.
      if (t >= static_cast<int>(result.m_points[c].size())) continue;
      for (const QrtPoint& point : result.m_points[c][t]) {
        std::vector<ExportCell> row{double(t + 1), double(c + 1), double(point.Marker())};
        if (layout.labelled) row.push_back(MarkerLabel(result, c, point.Marker()));
        row.push_back(point.Position() * kMorgans);
        for (std::size_t i = 0; i < layout.slots.size(); ++i) {
          // With code "31" the joint trait keeps columns 0 to 2 (LR0, LR1, LR2) and gets 0 in
          // columns 3 to 5 (a1, d1, a0), whatever its slots hold.
          const bool zero = joint && static_cast<int>(i) >= layout.joint_lr_columns;
          row.push_back(zero ? 0.0 : point.slot[layout.slots[i]]);
        }
        table.rows.push_back(std::move(row));
      }
    }
  }
  return table;
}

// Trait and chromosome go in as QtlFileRows numbers them, with no 1 added here; the peak position
// and the four LOD bounds are turned into Morgans.
ExportTable QtlTable(const ResultExport& source) {
  ExportTable table{"QTLs",
                    {"Trait", "Chromosome", "Position", "LR", "Additive", "Dominant", "R2", "LOD1_L",
                     "LOD1_R", "LOD2_L", "LOD2_R"},
                    {}};
  for (const QtlExportRow& r : QtlFileRows(*source.result, source.qtl_path))
    table.rows.push_back({double(r.trait), double(r.chromosome), r.qtl.position * kMorgans, r.lr,
                          r.qtl.additive, r.qtl.dominance, r.r2, r.qtl.lod1_left * kMorgans,
                          r.qtl.lod1_right * kMorgans, r.qtl.lod2_left * kMorgans,
                          r.qtl.lod2_right * kMorgans});
  return table;
}

ExportTable PointsTable(const ResultExport& source) {
  ExportTable table{"Points", {"Chromosome", "Position", "LR"}, {}};
  for (const ExportMark& mark : source.marks)
    table.rows.push_back({double(mark.chromosome + 1), mark.position, mark.value});
  return table;
}

// The layout is settled first, so a result that has none returns before trait_started is called.
std::optional<std::vector<ExportTable>> Tables(const ResultExport& source,
                                               const std::function<void()>& trait_started) {
  const std::optional<LrLayout> layout = LrLayoutOf(source);
  if (!layout) return std::nullopt;
  std::vector<ExportTable> tables{LrTable(source, *layout, trait_started)};
  if (source.result->m_qtlflag == 1) tables.push_back(QtlTable(source));
  if (source.trace) tables.push_back(PointsTable(source));
  return tables;
}

}  // namespace

std::optional<std::vector<ExportTable>> ExcelExportTables(const ResultExport& source) {
  return Tables(source, [] {});
}

std::string ExportExcel(const ResultExport& source, const std::string& path) {
  std::optional<std::vector<ExportTable>> tables;
  {
    // The scope ends the progress display before a message is made or the workbook is written;
    // LrTable steps it once for each of the m_tnum traits.
    StatusProgress progress(source.result->m_tnum);
    tables = Tables(source, [&progress] { progress.Step(); });
  }
  // An unsupported type comes back as message text with no file written, while a workbook that
  // cannot be written throws FileError, so a caller has to handle both.
  if (!tables) {
    return FormatText("Veltrixpad cannot write a result of the type %s to Excel. ",
                      source.mtraits.c_str());
  }
  if (!WriteWorkbook(*tables, path)) throw FileError(path, CannotCreateFileMessage(path));
  return "The Excel file has been created. ";
}
