#pragma once
// ExportSourceToExcel: a data set written as an Excel workbook (".xlsx") of
// three sheets, every cell a text cell, each sheet's column names in its
// first row; ImportExcelWorkbook reads it back.
//
// BasDat: FileID, Type, Function, Units, ChrNum, SampleSize, Cross,
// TraitNum, OTraitNum, MissingTrait, Genotype, New_Format, and in compact
// mode Marker_Space. Its first data row holds the data set's settings, the
// symbol of AA and "Yes" (and "No" in compact mode); data rows 2 to 6 hold
// the marker counts of chromosomes 1 to 5 under ChrNum and the symbols of
// Aa, aa, A-, a- and -- under Genotype; further rows hold the marker counts
// of chromosomes 6 on. Every other cell is a blank (" ").
// ChrDat: ChrLab, MkLab, MkPos: one row per marker in map order (name,
// position "%f"*); ChrLab lists the chromosome names down the column from
// the first row, not beside their markers.
// CroDat: Individual, one column per chromosome, trait and other trait,
// named by their names; per individual its name, the genotype codes of each
// chromosome each followed by a blank (in compact mode without blanks), the
// trait values ("%f"*, the missing-trait symbol when missing) and the other
// traits' value texts.
// (*) A value whose six decimals do not hold its first six significant
// digits is written with those digits ("%.6g"; KeptDigits::kFirstSix).
//
// Compact mode is used when a chromosome has more than 128 markers and every
// genotype code is one character (longer codes could not be told apart
// without their blanks); a chromosome of more than 256 markers is refused.

#include <string>

class CSourceData;

struct ExcelExportStatus {
  bool written = false;
  std::string path;     // the workbook written, or that could not be written
  std::string message;  // why it was not written
};

// The workbook a target name gives: a legacy ".xls" name (in any letter
// case) becomes ".xlsx", which is what is written; other names stay.
std::string ExcelWorkbookPath(const std::string& target);

// Writes the workbook for the target (ExcelWorkbookPath), replacing a file
// of that name only once the new one is complete. Refused with "Too many
// markers (%d) in one chromosome, operation abort..." when a chromosome has
// more than 256 markers; a workbook that cannot be written gives "Excel file
// <path> cannot be built: <reason>".
ExcelExportStatus ExportSourceToExcel(const CSourceData& data, const std::string& target);
