// A data set exported to an Excel workbook and imported back: the sheets the
// export lays out, what it refuses, and the data set read back.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "../foundation/scratch_directory.h"
#include "import_export/excel_workbook_import.h"
#include "import_export/sheet_file.h"
#include "import_export/source_excel_export.h"
#include "workbook_test_support.h"

namespace {

using Cells = std::vector<std::string>;

class ExcelRoundTripTest : public ::testing::Test {
 protected:
  ScratchDirectory folder;

  // Goes through the same text reader as an imported file. The check is an EXPECT because an
  // ASSERT cannot be used in a function that returns a value.
  static LoadedMcd Load(const DataSetSpec& spec) {
    LoadedMcd loaded = LoadMcdText(DataSetText(spec));
    EXPECT_EQ(loaded.result, 1) << loaded.Failure();
    return loaded;
  }

  // Returns the path the export reports, since that can differ from the one asked for when the
  // name ends in .xls.
  std::string Export(const CSourceData& data, const std::string& name = "set.xlsx") {
    const ExcelExportStatus status = ExportSourceToExcel(data, folder.File(name));
    EXPECT_TRUE(status.written) << status.message;
    EXPECT_EQ(status.message, "");
    return status.path;
  }

  // Reads a sheet up to its end with the header as row 0, so index r here is row r + 1 of the
  // sheet.
  static std::vector<Cells> SheetRowsOf(const std::string& path, const std::string& name) {
    CSheetFile sheet(path, name, false);
    std::vector<Cells> rows;
    Cells cells;
    while (sheet.ReadRow(cells, 0)) rows.push_back(cells);
    return rows;
  }
};

struct RoundTrip {
  const char* name;
  std::vector<int> markers;
  bool numberSymbols;  // "2", "1", "0", "12", "10", "-1" in place of letters
  bool compact;        // the codes written without blanks
};

TEST_F(ExcelRoundTripTest, ADataSetReadsBackAsItWasExported) {
  // The form of the codes turns on 128 markers. One longer chromosome is enough to drop the
  // blanks, but not with number symbols, where 12 without a blank could be one code or a 1 and a
  // 2.
  const RoundTrip cases[] = {
      {"three chromosomes", {5, 4, 6}, false, false},
      {"eight chromosomes", {3, 4, 2, 5, 3, 2, 4, 3}, true, false},
      {"128 markers", {128, 2}, false, false},
      {"129 markers", {3, 129}, false, true},
      {"129 markers, codes of two characters", {129}, true, false},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.name);
    DataSetSpec spec{c.markers};
    if (c.numberSymbols) spec.symbols = kNumberSymbols;
    const LoadedMcd original = Load(spec);
    const std::string path = Export(*original.data);

    const std::vector<Cells> basic = SheetRowsOf(path, "BasDat");
    ASSERT_FALSE(basic.empty());
    // The compact form adds a thirteenth column to BasDat, which holds No in the first data row.
    EXPECT_EQ(basic[0].size(), c.compact ? 13u : 12u);
    if (c.compact) {
      EXPECT_EQ(basic[1][12], "No");
    }
    const std::vector<Cells> cross = SheetRowsOf(path, "CroDat");
    // This is the cell of the first individual on the first chromosome. In the case of 3 and 129
    // markers that chromosome is the short one, so the test also shows that the compact form holds
    // for the whole sheet.
    const std::string& codes = cross.at(1).at(1);
    EXPECT_EQ(codes.find(' ') == std::string::npos, c.compact) << codes;

    const ConvertedText imported = ImportExcelWorkbook(path);
    ASSERT_EQ(imported.error, "");
    const LoadedMcd back = LoadMcdText(imported.text);
    ASSERT_EQ(back.result, 1) << back.Failure();
    // Compares the loaded data sets, not the texts, because the spacing of the source text may
    // change on the way.
    ExpectSameDataSet(*original.data, *back.data);
  }
}

TEST_F(ExcelRoundTripTest, BasDatListsTheMarkerCountsAndSymbolsDownItsRows) {
  const std::string blank = " ";
  for (const std::vector<int>& markers : {std::vector<int>{5, 4, 6},
                                          std::vector<int>{3, 4, 2, 5, 3, 2, 4, 3}}) {
    SCOPED_TRACE(markers.size());
    const LoadedMcd loaded = Load(DataSetSpec{markers});
    const std::vector<Cells> basic = SheetRowsOf(Export(*loaded.data), "BasDat");
    // Below the header, the symbols need six rows and the counts need one row for the number of
    // chromosomes plus one per chromosome. Three chromosomes give 1 + 6 = 7 rows, eight give 1 + 9
    // = 10.
    ASSERT_EQ(basic.size(), 1 + std::max<std::size_t>(6, markers.size() + 1));
    EXPECT_EQ(basic[0], (Cells{"FileID", "Type", "Function", "Units", "ChrNum", "SampleSize",
                               "Cross", "TraitNum", "OTraitNum", "MissingTrait", "Genotype",
                               "New_Format"}));
    EXPECT_EQ(basic[1], (Cells{"4711", "position", "2", "cM", std::to_string(markers.size()), "7",
                               "SF2", "2", "1", ".", "A", "Yes"}));
    // The first symbol, A, stands in row 1 beside the number of chromosomes, so five symbols are
    // left for rows 2 to 6.
    const char* symbols[] = {"H", "B", "D", "C", "-"};
    for (std::size_t r = 2; r < basic.size(); ++r) {
      // Unused cells hold a single blank and are not empty. With three chromosomes the counts end
      // at row 4 while the symbols go on to row 6; with eight, the counts go on to row 9.
      Cells expected(12, blank);
      const std::size_t chromosome = r - 2;
      if (chromosome < markers.size()) expected[4] = std::to_string(markers[chromosome]);
      if (r <= 6) expected[10] = symbols[r - 2];
      EXPECT_EQ(basic[r], expected) << "sheet row " << r + 1;
    }
  }
}

TEST_F(ExcelRoundTripTest, ChrDatListsTheChromosomeNamesDownItsFirstColumn) {
  const LoadedMcd loaded = Load(DataSetSpec{{4, 4}});
  const std::vector<Cells> map = SheetRowsOf(Export(*loaded.data), "ChrDat");
  // One header and 4 + 4 markers make nine rows.
  ASSERT_EQ(map.size(), 9u);
  EXPECT_EQ(map[1], (Cells{"Chr1", "M1_1", "0.000000"}));
  EXPECT_EQ(map[2], (Cells{"Chr2", "M1_2", "1.234560"}));
  // The names fill the first rows one below another and do not stand beside their own markers:
  // Chr2 is in row 2, while its first marker M2_1 is in row 5. Readers must take the marker counts
  // from BasDat.
  for (std::size_t r = 3; r < map.size(); ++r) EXPECT_EQ(map[r][0], " ") << "sheet row " << r + 1;
  EXPECT_EQ(map[5], (Cells{" ", "M2_1", "0.000040"}));
}

TEST_F(ExcelRoundTripTest, CroDatHoldsCodesTraitsAndOtherTraitsPerIndividual) {
  const LoadedMcd loaded = Load(DataSetSpec{{2, 3}});
  const std::vector<Cells> cross = SheetRowsOf(Export(*loaded.data), "CroDat");
  // One header and the seven individuals of the sample.
  ASSERT_EQ(cross.size(), 8u);
  EXPECT_EQ(cross[0], (Cells{"Individual", "Chr1", "Chr2", "Trait_1", "Trait_2", "Sex"}));
  // Trait 1 of individual 4 is missing: the missing-trait symbol stands for it.
  EXPECT_EQ(cross[4], (Cells{"Ind-4", "D A ", "B - B ", ".", "18.146912", "M"}));
}

TEST_F(ExcelRoundTripTest, WhatCannotBeExportedIsRefusedWithItsReason) {
  // The second chromosome is the one too large, so the check has to look past the first.
  const LoadedMcd large = Load(DataSetSpec{{4, 257}});
  const ExcelExportStatus refused = ExportSourceToExcel(*large.data, folder.File("large.xlsx"));
  EXPECT_FALSE(refused.written);
  EXPECT_EQ(refused.message, "Too many markers (257) in one chromosome, operation abort...");
  // The refusal must come before anything is created at the target.
  EXPECT_FALSE(std::filesystem::exists(folder.File("large.xlsx")));

  const LoadedMcd small = Load(DataSetSpec{{3}});
  // The folders in this path do not exist, so the failure comes from writing and not from the
  // data.
  const std::string lost = folder.File("no/such/set.xlsx");
  const ExcelExportStatus failed = ExportSourceToExcel(*small.data, lost);
  EXPECT_FALSE(failed.written);
  EXPECT_EQ(failed.path, lost);
  // A match at position 0 means that the message begins with these words; the reason after them is
  // left open.
  EXPECT_EQ(failed.message.rfind("Excel file " + lost + " cannot be built: ", 0), 0u)
      << failed.message;
  // Some reason must follow the fixed words.
  EXPECT_GT(failed.message.size(), ("Excel file " + lost + " cannot be built: ").size());
}

TEST_F(ExcelRoundTripTest, ALegacyXlsTargetIsWrittenAsXlsxReplacingAnOldWorkbook) {
  // One lower-case x is added to the old ending, whose own case is kept.
  EXPECT_EQ(ExcelWorkbookPath("/d/set.XLS"), "/d/set.XLSx");
  EXPECT_EQ(ExcelWorkbookPath("/d/set.xlsx"), "/d/set.xlsx");
  // The old file stands where the export ends up, not at the .xls path it is given.
  folder.Write("set.xlsx", "an old file");
  const LoadedMcd loaded = Load(DataSetSpec{{3}});
  const ExcelExportStatus status = ExportSourceToExcel(*loaded.data, folder.File("set.xls"));
  ASSERT_TRUE(status.written) << status.message;
  EXPECT_EQ(status.path, folder.File("set.xlsx"));
  EXPECT_FALSE(std::filesystem::exists(folder.File("set.xls")));
  // No file with a tilde at its end may stay beside the finished workbook.
  EXPECT_FALSE(std::filesystem::exists(folder.File("set.xlsx~")));
  // The old text was no workbook, so reading the file identifier shows that it was replaced.
  EXPECT_EQ(SheetRowsOf(status.path, "BasDat").at(1).at(0), "4711");
}

// The workbook as an independent reader sees it: the same cells as ours.
TEST_F(ExcelRoundTripTest, AnotherReaderSeesTheSameCells) {
  if (std::string(VELTRIX_PYTHON).empty()) GTEST_SKIP() << "no Python interpreter";
  DataSetSpec spec{{5, 4, 6}};
  spec.symbols = kNumberSymbols;
  const LoadedMcd loaded = Load(spec);
  const std::string path = Export(*loaded.data);
  const std::pair<const char*, const char*> sheets[] = {
      {"BasDat", "4711\tposition\t2\tcM\t3\t7\tSF2\t2\t1\t.\t2\tYes\n"},
      {"ChrDat", "Chr1\tM1_1\t0.000000\n"},
      {"CroDat", "Individual\tChr1\tChr2\tChr3\tTrait_1\tTrait_2\tSex\n"}};
  for (const auto& [name, line] : sheets) {
    SCOPED_TRACE(name);
    const std::string command = std::string(VELTRIX_PYTHON) + " " + VELTRIX_XLSX_CELLS + " '" +
                                path + "' " + name;
    // The pipe is closed by its owner, also when an assertion leaves the test early.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_NE(pipe, nullptr);
    std::string printed;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) printed.append(buffer, n);
    std::string ours;
    // Takes a copy of the row so that empty cells at its end can be cut off before the comparison.
    // Cells holding a blank are not empty and stay.
    for (Cells cells : SheetRowsOf(path, name)) {
      while (!cells.empty() && cells.back().empty()) cells.pop_back();
      for (std::size_t c = 0; c < cells.size(); ++c) ours += (c ? "\t" : "") + cells[c];
      ours += "\n";
    }
    EXPECT_EQ(printed, ours);
    // Equal texts alone would also pass if both were empty, so a known line has to be there too.
    EXPECT_NE(printed.find(line), std::string::npos) << printed;
  }
}

}  // namespace
