/*
 * Turns a loaded data set into three tables of text cells and saves them as one workbook.
 * ExportSourceToExcel settles the marker limit, the compact choice and the trait list once, then
 * hands them to the three sheet builders, which only read the data. The same compact flag must
 * reach BasicSheet and CrossSheet, because one announces the form of the genotype cells that the
 * other writes. The workbook is built under a partial name and takes its final name in a last
 * step.
 */
#include "import_export/source_excel_export.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "dataset/mcd_writer.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/missing_value.h"
#include "foundation/text_case.h"
#include "foundation/whole_file.h"
#include "results/xlsx_workbook.h"

namespace {

constexpr int kMarkerLimit = 256;
// Both limits are exclusive: 128 markers still give spaced codes and 129 may give compact ones;
// 256 are accepted and 257 refused.
constexpr int kCompactAbove = 128;
const std::string kBlank = " ";

using Row = std::vector<ExportCell>;

std::string Count(int n) { return FormatText("%d", n); }

// True when every genotype code of the data set is one character.
bool CodesAreSingleCharacters(const CSourceData& d) {
  // An empty code also fails this test, since in a run without blanks it would shift the codes
  // behind it.
  for (int c = 0; c < d.m_chromosomeCount; ++c)
    for (int k = 0; k < d.m_markerCounts[c]; ++k)
      for (int i = 0; i < d.m_sampleSize; ++i)
        if (d.m_markers[c][k].m_genotypes[i].size() != 1) return false;
  return true;
}

// The cell indexes below (4 for ChrNum, 10 for Genotype) count from 0 in this column list, so a
// column inserted before them moves both.
ExportTable BasicSheet(const CSourceData& d, int traitCount, bool compact) {
  ExportTable table{"BasDat",
                    {"FileID", "Type", "Function", "Units", "ChrNum", "SampleSize", "Cross",
                     "TraitNum", "OTraitNum", "MissingTrait", "Genotype", "New_Format"},
                    {}};
  if (compact) table.columns.push_back("Marker_Space");
  // Taken after the optional column is added, so that the later rows are as wide as the heading in
  // both modes.
  const std::size_t width = table.columns.size();
  Row first{d.m_fileId,        d.m_mapType,          d.m_mapFunction,  d.m_mapUnits,
            Count(d.m_chromosomeCount), Count(d.m_sampleSize), d.m_crossType, Count(traitCount),
            Count(d.m_otherTraitCount), d.m_missingSymbol, d.m_genotypeSymbols[0], "Yes"};
  if (compact) first.push_back("No");
  table.rows.push_back(std::move(first));
  // Data row r (from 2) holds chromosome r - 1's marker count, and in rows 2
  // to 6 the symbol of genotype class r - 1.
  const int rows = std::max(6, d.m_chromosomeCount + 1);
  // With 2 chromosomes this runs to row 6, and rows 4 to 6 carry symbols only; with 8 it runs to
  // row 9, where index 7 gives the eighth count.
  for (int r = 2; r <= rows; ++r) {
    Row row(width, kBlank);
    const int chromosome = r - 2;
    if (chromosome < d.m_chromosomeCount) row[4] = Count(d.m_markerCounts[chromosome]);
    if (r <= 6) row[10] = d.m_genotypeSymbols[static_cast<std::size_t>(r - 1)];
    table.rows.push_back(std::move(row));
  }
  return table;
}

ExportTable MapSheet(const CSourceData& d) {
  ExportTable table{"ChrDat", {"ChrLab", "MkLab", "MkPos"}, {}};
  for (int c = 0; c < d.m_chromosomeCount; ++c) {
    for (int k = 0; k < d.m_markerCounts[c]; ++k) {
      // Counts the markers of all chromosomes so far. With 3 chromosomes, the first three marker
      // rows carry their names, even when all three markers lie on the first one.
      const std::size_t row = table.rows.size();
      const std::string label =
          row < static_cast<std::size_t>(d.m_chromosomeCount) ? d.m_chromosomeNames[row] : kBlank;
      const CMarkerInfo& marker = d.m_markers[c][k];
      table.rows.push_back({label, marker.m_name,
                            FormatFixedNumber(marker.m_position, 0, 6, KeptDigits::kFirstSix)});
    }
  }
  return table;
}

// The cells of a row follow the order in which the columns are named: individual, chromosomes,
// traits, other traits. A change to one order needs the same change to the other.
ExportTable CrossSheet(const CSourceData& d, const std::vector<McdTraitColumn>& traits,
                       bool compact) {
  ExportTable table{"CroDat", {"Individual"}, {}};
  for (int c = 0; c < d.m_chromosomeCount; ++c) table.columns.push_back(d.m_chromosomeNames[c]);
  for (const McdTraitColumn& trait : traits) table.columns.push_back(*trait.name);
  for (int o = 0; o < d.m_otherTraitCount; ++o) table.columns.push_back(d.m_otherTraits[o].m_name);
  const std::string separator = compact ? "" : " ";
  for (int i = 0; i < d.m_sampleSize; ++i) {
    Row row{d.m_individualNames[i]};
    for (int c = 0; c < d.m_chromosomeCount; ++c) {
      std::string codes;
      // The separator follows the last code too: codes 2, 1, 0 give "2 1 0 ", or "210" in compact
      // mode.
      for (int k = 0; k < d.m_markerCounts[c]; ++k)
        codes += d.m_markers[c][k].m_genotypes[i] + separator;
      row.push_back(std::move(codes));
    }
    for (const McdTraitColumn& trait : traits) {
      const double value = (*trait.values)[static_cast<std::size_t>(i)];
      row.push_back(IsMissingValue(value) ? d.m_missingSymbol
                                          : FormatFixedNumber(value, 0, 6, KeptDigits::kFirstSix));
    }
    for (int o = 0; o < d.m_otherTraitCount; ++o)
      row.push_back(d.m_otherTraits[o].m_valueStrings[i]);
    table.rows.push_back(std::move(row));
  }
  return table;
}

}  // namespace

std::string ExcelWorkbookPath(const std::string& target) {
  // The "x" is added to the name as given, so "Data.XLS" becomes "Data.XLSx".
  return LowerCased(target).ends_with(".xls") ? target + "x" : target;
}

ExcelExportStatus ExportSourceToExcel(const CSourceData& data, const std::string& target) {
  ExcelExportStatus status;
  // Set before anything can fail, so a refused export also tells which workbook was meant.
  status.path = ExcelWorkbookPath(target);
  const int most = data.GetMaxMarkerCount();
  if (most > kMarkerLimit) {
    status.message = FormatText("Too many markers (%d) in one chromosome, operation abort...", most);
    return status;
  }
  const bool compact = most > kCompactAbove && CodesAreSingleCharacters(data);
  const std::vector<McdTraitColumn> traits = EveryTrait(data, false);
  const std::vector<ExportTable> tables{
      BasicSheet(data, static_cast<int>(traits.size()), compact), MapSheet(data),
      CrossSheet(data, traits, compact)};

  const std::string partial = PartialFileName(status.path);
  std::string cause;
  std::error_code error;
  if (WriteWorkbook(tables, partial, &cause)) {
    std::filesystem::rename(partial, status.path, error);
    if (!error) {
      status.written = true;
      return status;
    }
    // Copied now because the removal below reuses the same error variable.
    cause = error.message();
  }
  std::filesystem::remove(partial, error);
  status.message =
      FormatText("Excel file %s cannot be built: %s", status.path.c_str(), cause.c_str());
  return status;
}
