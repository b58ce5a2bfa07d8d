// Importing workbooks made elsewhere: legacy ".xls" files written by another
// program in the export's layout and in the older one, and workbooks that
// lack a sheet.

#include "import_export/excel_workbook_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "../foundation/headless_test.h"
#include "../foundation/scratch_directory.h"
#include "import_export/import_layouts.h"
#include "import_export/import_routes.h"
#include "platform/headless_services.h"
#include "workbook_test_support.h"

namespace {

// Builds the path of a stored workbook from the test data folder that the build passes in.
std::string Fixture(const std::string& name) {
  return std::string(VELTRIX_TEST_DATA) + "/import_export/" + name;
}

class ExcelWorkbookImportTest : public HeadlessTest {
 protected:
  ScratchDirectory folder;
};

TEST_F(ExcelWorkbookImportTest, ALegacyWorkbookInTheExportLayoutGivesTheSourceText) {
  const ConvertedText imported = ImportExcelWorkbook(Fixture("export_layout.xls"));
  EXPECT_EQ(imported.error, "");
  // The whole text is pinned, blanks and tabs included. The maximum of 3 is the larger of the
  // marker counts 3 and 2, and three blanks end the codes of a chromosome.
  EXPECT_EQ(imported.text,
            "#FileID\t 2024\n#bychromosome\n-type\t position\n-function\t 1\n-Units\t cM\n"
            "-chromosomes\t 2\n-maximum 3\n-named yes\n-start\n"
            "-Chromosome\t C1\t 3\nM1\t 0.0000\nM2\t 12.5000\nM3\t 30.2500\n"
            "-Chromosome\t C2\t 2\nM4\t 0.0000\nM5\t 8.1250\n"
            "-stop\n#endchromosome\n---------------------------------------\n"
            "#bycross\n-Samplesize\t 4\n-Cross\t B1\n-traits\t 2\n-otraits\t 1\n"
            "-missingtrait\t .\n-case yes\n-TranslationTable\n"
            "AA  2  2\nAa  1  1\naa  0  0\nA-  12 12\na-  10 10\n--  -1 -1\n"
            "-start individuals markers\n"
            "I1  2 1 1   1 2   \nI2  1 1 2   2 2   \nI3  2 -1 1   1 1   \nI4  1 2 2   -1 2   \n"
            "-stop individuals markers\n-start traits\n"
            "Height\t 10.5000   .  11.2500 9.0000 \nWeight\t 1.0000 2.0000 3.1250   .  \n"
            "-stop traits\n-start otraits\nSex\t M F M F \n-stop otraits\n"
            "#endcross\n-quit\n-end\n");
  // Loading the text shows that the reader accepts what the importer wrote, which the comparison
  // above cannot show.
  const LoadedMcd loaded = LoadMcdText(imported.text);
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  // The indexes are chromosome, marker and individual, from 0: the second code of I3 on C1, which
  // is -1 in the text above.
  EXPECT_EQ(loaded.data->m_markers[0][1].m_genotypes[2], "-1");
  EXPECT_EQ(loaded.data->m_individualNames[3], "I4");
  // The progress bar of the status bar is gone when the import ends.
  EXPECT_EQ(platform::HeadlessDesktop().StatusProgress().range, 0);
}

// The older layout, one column per marker (chromosomes of 3 and 5 markers),
// with codes typed as text ("12.0", "-1.0", "2.0") and as numbers, and the
// same data with each individual's codes in one cell.
TEST_F(ExcelWorkbookImportTest, ALegacyWorkbookInTheOlderLayoutReadsCodesAsIntegers) {
  const ConvertedText columns = ImportExcelWorkbook(Fixture("older_layout.xls"));
  ASSERT_EQ(columns.error, "");
  // Parts are compared here, not the whole text. Codes typed as 12.0 or -1.0 must come out as 12
  // and -1, since the translation table lists them without decimals.
  const char* expected[] = {
      "-chromosomes\t 2\n-maximum 5\n",
      "-Chromosome\t II\t 5\nB1\t 0.0000\nB2\t 5.5000\nB3\t 11.0000\n",
      "A-  12 12\n",  // the empty symbol cell stands for the code
      "-start individuals markers\nP1 12 -1 2 12 -1 2 1 0 \nP2 2 1 0 2 1 0 12 10 \n"
      "P3 0 1 2 10 12 -1 1 1 \n-stop individuals markers\n",
      "-start traits\nYield\t 4.5000   -  5.2500 \n-stop traits\n#endcross\n",
  };
  for (const char* part : expected) EXPECT_NE(columns.text.find(part), std::string::npos) << part;
  const LoadedMcd fromColumns = LoadMcdText(columns.text);
  ASSERT_EQ(fromColumns.result, 1) << fromColumns.Failure();
  // The first chromosome takes three codes, so the fourth code of P1, 12, belongs to the first
  // marker of the second.
  EXPECT_EQ(fromColumns.data->m_markers[1][0].m_genotypes[0], "12");

  const ConvertedText oneCell = ImportExcelWorkbook(Fixture("older_layout_one_cell.xls"));
  ASSERT_EQ(oneCell.error, "");
  // The codes of one long cell are split into the same line as the codes of separate columns.
  EXPECT_NE(oneCell.text.find("\nP1 12 -1 2 12 -1 2 1 0 \n"), std::string::npos) << oneCell.text;
  const LoadedMcd fromOneCell = LoadMcdText(oneCell.text);
  ASSERT_EQ(fromOneCell.result, 1) << fromOneCell.Failure();
  ExpectSameDataSet(*fromColumns.data, *fromOneCell.data);
}

// Every count of BasDat is a whole number that the sheets after it hold, and
// every position and trait value a number: anything else stops the import
// with the sheet, the row and the value, before the count is used.
TEST_F(ExcelWorkbookImportTest, CountsAndNumbersAreCheckedAgainstTheSheets) {
  // A sound workbook from which each case departs by one cell. Below the row with the number of
  // chromosomes, the ChrNum column lists 2 and 1 markers, which match the three rows of the map.
  const SheetRows basic{
      {"FileID", "Type", "Function", "Units", "ChrNum", "SampleSize", "Cross", "TraitNum",
       "OTraitNum", "MissingTrait", "Genotype", "New_Format"},
      {"9", "position", "1", "cM", "2", "2", "B1", "1", "1", ".", "2", "Yes"},
      {" ", " ", " ", " ", "2", " ", " ", " ", " ", " ", "1", " "},
      {" ", " ", " ", " ", "1", " ", " ", " ", " ", " ", "0", " "}};
  const SheetRows map{{"ChrLab", "MkLab", "MkPos"},
                      {"C1", "M1", "0"},
                      {"C2", "M2", "12.5"},
                      {" ", "M3", "0"}};
  // Five columns: the name, one for each of two chromosomes, one trait and one other trait. The
  // blank-separated codes in a cell match that chromosome's marker count.
  const SheetRows cross{{"Individual", "C1", "C2", "Height", "Sex"},
                        {"I1", "2 1 ", "1 ", "10.5", "M"},
                        {"I2", "1 1 ", "2 ", ".", "F"}};
  struct Case {
    const char* sheet;
    std::size_t row;  // from 0: row 1 holds the column names
    std::size_t column;
    const char* value;
    const char* problem;
  };
  // The order of the checks shows in the messages. 500 chromosomes are within the limit and fail
  // against the sheet, which lists two counts, while 2147483647 fails at the limit before any sum
  // is made with it. Counts of 2 and 2 need 4 markers where 3 are listed. 100000 traits need 1 + 2
  // + 100000 + 1 = 100004 columns. 1e400 is refused because it is too large for a double.
  const Case cases[] = {
      {"BasDat", 1, 4, "",
       "sheet BasDat, row 2: the number of chromosomes (ChrNum) '' is not a whole number of at least 1"},
      {"BasDat", 1, 4, "500",
       "sheet BasDat, row 2: the number of chromosomes 500 is more than the sheet lists "
       "marker counts of (2, in the rows below)"},
      {"BasDat", 1, 4, "2147483647",
       "sheet BasDat, row 2: the number of chromosomes (ChrNum) 2147483647 is more than the 500 "
       "chromosomes a data set holds"},
      {"BasDat", 2, 4, "two",
       "sheet BasDat, row 3: the marker count of chromosome 1 'two' is not a whole number of at least 1"},
      {"BasDat", 2, 4, " ",
       "sheet BasDat, row 3: the marker count of chromosome 1 '' is not a whole number of at least 1"},
      {"BasDat", 3, 4, "2",
       "sheet BasDat, row 4: the marker counts of chromosomes 1 to 2 add up to more markers than the "
       "sheet ChrDat lists (3)"},
      {"BasDat", 1, 5, "3000",
       "sheet BasDat, row 2: the sample size 3000 is more than the sheet CroDat lists "
       "individuals (2)"},
      {"BasDat", 1, 5, "1e3",
       "sheet BasDat, row 2: the sample size (SampleSize) '1e3' is not a whole number of at least 1"},
      {"BasDat", 1, 7, "100000",
       "sheet BasDat, row 2: 100000 traits and 1 other traits need 100004 columns of the "
       "sheet CroDat, which has 5"},
      {"BasDat", 1, 7, "2147483647",
       "sheet BasDat, row 2: the number of traits (TraitNum) 2147483647 is more than the 100000 "
       "traits a data set holds"},
      {"BasDat", 1, 8, "-1",
       "sheet BasDat, row 2: the number of other traits (OTraitNum) '-1' is not a whole number of at "
       "least 0"},
      // "1.5" was read as 1 and "2x" as 2.
      {"BasDat", 1, 2, "1.5", "sheet BasDat, row 2: the map function (Function) '1.5' is not a whole number"},
      {"BasDat", 1, 2, "2x", "sheet BasDat, row 2: the map function (Function) '2x' is not a whole number"},
      {"ChrDat", 2, 2, "nan",
       "sheet ChrDat, row 3: the position of marker M2 'nan' (column 3) is not a number"},
      {"ChrDat", 3, 2, "",
       "sheet ChrDat, row 4: the position of marker M3 '' (column 3) is not a number"},
      {"CroDat", 1, 3, "1e400",
       "sheet CroDat, row 2: the value of trait Height '1e400' (column 4) is not a number"},
  };
  const std::string path = folder.File("counts.xlsx");
  WriteTextWorkbook(path, {{"BasDat", basic}, {"ChrDat", map}, {"CroDat", cross}});
  // The unchanged workbook has to import without an error, or the cases below could fail for a
  // reason other than their changed cell.
  ASSERT_EQ(ImportExcelWorkbook(path).error, "");
  for (const Case& c : cases) {
    // Fresh copies for each case, so that a changed cell does not carry over into the next one.
    SheetRows sheets[] = {basic, map, cross};
    const int which = std::string(c.sheet) == "BasDat" ? 0 : std::string(c.sheet) == "ChrDat" ? 1 : 2;
    // Indexes run from 0 here, while the messages count from 1: index 1, 4 is reported as row 2.
    sheets[which][c.row][c.column] = c.value;
    WriteTextWorkbook(path, {{"BasDat", sheets[0]}, {"ChrDat", sheets[1]}, {"CroDat", sheets[2]}});
    const ConvertedText imported = ImportExcelWorkbook(path);
    // A failed import gives no partial text beside its error.
    EXPECT_EQ(imported.text, "") << c.problem;
    EXPECT_EQ(imported.error, path + ", " + c.problem);
  }
  // The file identifier is a word of the data set, kept whole ("run7" was 0).
  SheetRows named = basic;
  // The FileID cell of the first data row.
  named[1][0] = "run7";
  WriteTextWorkbook(path, {{"BasDat", named}, {"ChrDat", map}, {"CroDat", cross}});
  EXPECT_TRUE(ImportExcelWorkbook(path).text.starts_with("#FileID\t run7\n#bychromosome\n"));
}

TEST_F(ExcelWorkbookImportTest, AMissingSheetStopsTheImportWithTheLayoutExpected) {
  // The content of these sheets would not import either. That the missing sheet is still the error
  // reported shows that the sheets are looked for before their cells are checked.
  const SheetRows some{{"a", "b"}, {"1", "2"}};
  const std::string onlyBasic = folder.File("basic.xlsx");
  WriteTextWorkbook(onlyBasic, {{"BasDat", some}, {"CroDat", some}});
  const std::string noCross = folder.File("nocross.xlsx");
  WriteTextWorkbook(noCross, {{"BasDat", some}, {"ChrDat", some}, {"Sheet3", some}});
  // A sheet that exists but has no rows is reported in the same words as one that is absent.
  const std::string emptyBasic = folder.File("empty.xlsx");
  WriteTextWorkbook(emptyBasic, {{"BasDat", {}}, {"ChrDat", some}, {"CroDat", some}});
  // Where the sheets ChrDat or CroDat are lacking, BasDat is present, so the message must name the
  // sheet that is really absent and not the first one of the layout.
  const std::pair<std::string, const char*> cases[] = {
      {Fixture("renamed_sheet.xls"), "BasDat"},
      {onlyBasic, "ChrDat"},
      {noCross, "CroDat"},
      {emptyBasic, "BasDat"},
  };
  for (const auto& [path, sheet] : cases) {
    const ConvertedText imported = ImportExcelWorkbook(path);
    EXPECT_EQ(imported.text, "") << path;
    EXPECT_EQ(imported.error, "The workbook " + path + " has no sheet '" + sheet +
                                  "' holding data. " + kExcelLayoutHint)
        << path;
  }
  // A workbook that cannot be read at all gives the reader's reason.
  const std::string none = folder.File("none.xlsx");
  EXPECT_EQ(ImportExcelWorkbook(none).error,
            "The file " + none + " is not an Excel workbook (.xlsx) or cannot be opened");
  // The reader's failure on a damaged file comes back as an ordinary error text, and the test
  // process goes on.
  EXPECT_EQ(ImportExcelWorkbook(Fixture("damaged_heap_read.xls")).error,
            "The workbook " + Fixture("damaged_heap_read.xls") +
                " is damaged: the Excel 97-2003 (.xls) reader failed on it");
  // The progress bar must be gone after failed imports as well as after a completed one.
  EXPECT_EQ(platform::HeadlessDesktop().StatusProgress().range, 0);
}

// One cell of a small workbook (rows and columns from 1) and its new text.
struct Cell {
  // Has to match a sheet name of the small workbook, or the change is passed over.
  std::string sheet;
  // Counted from 1 as in the messages, so a case and its expected text show the same numbers.
  std::size_t row;
  std::size_t column;
  std::string text;
};

// A small workbook (one chromosome of two markers, two individuals, one
// trait, one other trait) with the cells changed; a row below a sheet's
// last one is added.
std::vector<std::pair<std::string, SheetRows>> SmallWorkbook(const std::vector<Cell>& changes) {
  // The cells agree with each other: one chromosome, a marker count of 2, two map rows and two
  // codes per individual. A case that changes a count therefore breaks just the rule it is meant
  // for. The six symbols run down the Genotype column in rows 2 to 7.
  std::vector<std::pair<std::string, SheetRows>> sheets = {
      {"BasDat",
       {{"FileID", "Type", "Function", "Units", "ChrNum", "SampleSize", "Cross", "TraitNum",
         "OTraitNum", "MissingTrait", "Genotype", "New_Format"},
        {"1", "position", "1", "cM", "1", "2", "B1", "1", "1", ".", "A", "Yes"},
        {"", "", "", "", "2", "", "", "", "", "", "H", ""},
        {"", "", "", "", "", "", "", "", "", "", "B", ""},
        {"", "", "", "", "", "", "", "", "", "", "C", ""},
        {"", "", "", "", "", "", "", "", "", "", "D", ""},
        {"", "", "", "", "", "", "", "", "", "", "-", ""}}},
      {"ChrDat", {{"ChrLab", "MkLab", "MkPos"}, {"c1", "m1", "0"}, {"", "m2", "10"}}},
      {"CroDat",
       {{"Individual", "c1", "t1", "sex"}, {"I1", "A H ", "1.5", "M"}, {"I2", "H A ", "2.5", "F"}}},
  };
  // Changes are applied in order, so of two changes to one cell the later one stays.
  for (const Cell& change : changes) {
    for (auto& [name, rows] : sheets) {
      if (name != change.sheet) continue;
      // New rows are filled with empty cells and are as wide as the header. Rows grow but columns
      // do not, so a change must keep to the header's width: 12 columns in BasDat, 3 in ChrDat and
      // 4 in CroDat.
      if (rows.size() < change.row) rows.resize(change.row, std::vector<std::string>(rows.front().size()));
      // Row and column count from 1, the vectors from 0.
      rows[change.row - 1][change.column - 1] = change.text;
    }
  }
  return sheets;
}

// What a source-data file cannot hold is refused with the cell it stands in.
TEST_F(ExcelWorkbookImportTest, RefusesSymbolsAndNamesThatTheSourceFileCannotHold) {
  const auto workbook = SmallWorkbook;
  // The older layout: one column per marker.
  const std::vector<Cell> older = {{"BasDat", 2, 12, "No"},
                                   {"CroDat", 1, 2, "m1"}, {"CroDat", 1, 3, "m2"},
                                   {"CroDat", 2, 2, "A"}, {"CroDat", 2, 3, "H B"},
                                   {"CroDat", 3, 2, "H"}, {"CroDat", 3, 3, "A"}};
  // The older layout with each individual's codes in one long cell.
  std::vector<Cell> oneCell = {{"BasDat", 2, 12, "No"}, {"CroDat", 1, 2, "m1"}, {"CroDat", 1, 3, "t1"},
                               {"CroDat", 1, 4, "sex"}, {"CroDat", 2, 2, "A H B A"}, {"CroDat", 2, 3, "1.5"},
                               {"CroDat", 2, 4, "M"}, {"CroDat", 3, 2, "H A "}};
  // An empty error means that the workbook must import.
  struct Case {
    std::vector<Cell> changes;
    const char* error;
  };
  // The first case changes nothing and shows that the small workbook itself is sound. The others
  // expect the full message with the name of the sheet and the row and column of the changed cell.
  const Case cases[] = {
      {{}, ""},
      // Blanks around a name are not part of it.
      {{{"ChrDat", 2, 1, " c1"}, {"ChrDat", 3, 2, "m2 "}, {"CroDat", 1, 3, " t1 "}}, ""},
      {{{"BasDat", 3, 11, "not CC"}},
       "The genotype symbol 'not CC' of Aa (sheet BasDat, row 3, column 11) cannot be written to a "
       "source data file: it holds a blank. "},
      {{{"BasDat", 2, 10, "n a"}},
       "The missing-trait symbol 'n a' (sheet BasDat, row 2, column 10) cannot be written to a "
       "source data file: it holds a blank. "},
      {{{"ChrDat", 3, 2, "m1"}}, "Marker name 'm1' is given twice: row 2 and row 3 of the sheet ChrDat. "},
      {older,
       "The genotype symbol 'H B' of individual I1, marker 2 (sheet CroDat, row 2, column 3) cannot "
       "be written to a source data file: it holds a blank. "},
      // Two classes of one symbol, also through a default of an empty cell.
      {{{"BasDat", 3, 11, "A"}},
       "The genotype symbol 'A' of Aa (sheet BasDat, row 3, column 11) is the symbol of AA too: a "
       "source data file would read every Aa as AA. Give each class a symbol of its own. "},
      {{{"BasDat", 2, 11, "-1"}, {"BasDat", 7, 11, ""}},
       "The genotype symbol '-1' of -- (sheet BasDat, row 7, column 11) is the symbol of AA too: a "
       "source data file would read every -- as AA. Give each class a symbol of its own. "},
      // Names are single words that do not begin with '-'.
      {{{"ChrDat", 2, 1, "chr 1"}},
       "The chromosome name 'chr 1' (sheet ChrDat, row 2, column 1) cannot be written to a source "
       "data file: it holds a blank. "},
      {{{"ChrDat", 2, 1, ""}},
       "The chromosome name '' (sheet ChrDat, row 2, column 1) cannot be written to a source data "
       "file: it is empty. "},
      {{{"ChrDat", 3, 2, "-m2"}},
       "The marker name '-m2' (sheet ChrDat, row 3, column 2) cannot be written to a source data "
       "file: it begins with '-', which the file reads as the mark of a keyword. "},
      {{{"CroDat", 3, 1, "I 2"}},
       "The individual name 'I 2' (sheet CroDat, row 3, column 1) cannot be written to a source data "
       "file: it holds a blank. "},
      {{{"CroDat", 1, 3, "body weight"}},
       "The trait name 'body weight' (sheet CroDat, row 1, column 3) cannot be written to a source "
       "data file: it holds a blank. "},
      {{{"CroDat", 1, 4, "sex,M/F"}},
       "The other-trait name 'sex,M/F' (sheet CroDat, row 1, column 4) cannot be written to a source "
       "data file: it holds a comma, which the file reads as a point. "},
      {{{"CroDat", 3, 4, "not M"}},
       "The value 'not M' of other trait sex (sheet CroDat, row 3, column 4) cannot be written to a "
       "source data file: it holds a blank. "},
      // Each chromosome's cell holds one code per marker: an empty cell or
      // one code too many would shift every later genotype.
      {{{"CroDat", 2, 2, ""}}, "sheet CroDat, row 2: the genotypes of chromosome 1 (column 2) are 0, not 2"},
      {{{"CroDat", 3, 2, "H A A"}}, "sheet CroDat, row 3: the genotypes of chromosome 1 (column 2) are 3, not 2"},
      {oneCell, "sheet CroDat, row 2: the genotypes of the markers from 1 on (column 2) are 4, not 2"},
  };
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const std::string path = folder.File("case" + std::to_string(k) + ".xlsx");
    WriteTextWorkbook(path, workbook(cases[k].changes));
    const ConvertedText imported = ImportExcelWorkbook(path);
    // A count's message begins with the workbook.
    const std::string error = cases[k].error;
    // Messages about counts and numbers are prefixed with the workbook's path, while those about
    // symbols and names stand alone. The table leaves the path out, because it is not known until
    // the case runs.
    EXPECT_EQ(imported.error, error.starts_with("sheet ") ? path + ", " + error : error) << "case " << k;
    // Text and error exclude each other: a refused workbook gives no text, and an accepted one
    // gives some.
    EXPECT_EQ(imported.text.empty(), !error.empty()) << "case " << k;
  }
  // An empty other-trait value is missing, as an empty trait value is.
  const std::string path = folder.File("empty_other.xlsx");
  // Empties the sex of I1. The missing-trait symbol takes its place, so the line keeps one value
  // per individual and F still belongs to I2.
  WriteTextWorkbook(path, workbook({{"CroDat", 2, 4, ""}}));
  const ConvertedText imported = ImportExcelWorkbook(path);
  EXPECT_NE(imported.text.find("\nsex\t . F \n"), std::string::npos) << imported.text;
}

// What the source-data reader would refuse, or what the file would lose, is
// refused with its cell, and the route writes nothing.
TEST_F(ExcelWorkbookImportTest, RefusesWhatTheReaderWouldRefuseOrTheFileLose) {
  struct Case {
    std::vector<Cell> changes;
    const char* error;
  };
  // Limits are tried just beyond their edge: 3001 individuals where 3000 are allowed, and a
  // position of 100000.00001 cM where 100000 is the farthest. Such a position is quoted as it was
  // typed, since rounding would make it look allowed. With one chromosome of two markers, BasDat
  // accounts for rows 2 to 3 of ChrDat, so a marker in row 4 is one too many.
  const Case cases[] = {
      {{{"BasDat", 2, 6, "3001"}},
       "sheet BasDat, row 2: the sample size (SampleSize) 3001 is more than the 3000 individuals a data "
       "set holds"},
      {{{"BasDat", 2, 5, "0"}},
       "sheet BasDat, row 2: the number of chromosomes (ChrNum) '0' is not a whole number of at least 1"},
      {{{"BasDat", 3, 5, "0"}},  // a chromosome without markers
       "sheet BasDat, row 3: the marker count of chromosome 1 '0' is not a whole number of at least 1"},
      {{{"BasDat", 2, 7, "B5"}}, "sheet BasDat, row 2: Cross type <B5> is not valid (valid example: B1,SF2 etc.)"},
      {{{"BasDat", 2, 8, "0"}, {"BasDat", 2, 9, "0"}},
       "sheet BasDat, row 2: the workbook has neither traits (TraitNum) nor other traits (OTraitNum): a data "
       "set needs one or the other"},
      {{{"BasDat", 2, 4, "cM/*"}},
       "sheet BasDat, row 2: the map units (Units) 'cM/*' (column 4) cannot be written to a source data "
       "file: it holds '/*', which begins a comment in the file"},
      {{{"ChrDat", 2, 1, "c1//x"}},
       "The chromosome name 'c1//x' (sheet ChrDat, row 2, column 1) cannot be written to a source data "
       "file: it holds '//', which begins a comment in the file. "},
      {{{"CroDat", 2, 3, "abc"}}, "sheet CroDat, row 2: the value of trait t1 'abc' (column 3) is not a number"},
      {{{"ChrDat", 3, 3, "1e20"}},
       "sheet ChrDat, row 3: the position 1e20 cM of marker m2 (column 3) lies more than 100000 cM from 0, "
       "farther than any genetic map reaches"},
      {{{"ChrDat", 3, 3, "100000.00001"}},
       "sheet ChrDat, row 3: the position 100000.00001 cM of marker m2 (column 3) lies more than 100000 cM "
       "from 0, farther than any genetic map reaches"},
      // Rows that BasDat's counts leave out would be lost.
      {{{"ChrDat", 4, 2, "m3"}, {"ChrDat", 4, 3, "20"}},
       "sheet ChrDat, row 4: the cell 'm3' (column 2) lies below the 2 markers that BasDat counts (rows 2 "
       "to 3)"},
      {{{"CroDat", 4, 1, "I3"}, {"CroDat", 4, 2, "A A"}},
       "sheet CroDat, row 4: the cell 'I3' (column 1) lies below the 2 individuals that BasDat counts "
       "(rows 2 to 3)"},
  };
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const std::string path = folder.File("case" + std::to_string(k) + ".xlsx");
    WriteTextWorkbook(path, SmallWorkbook(cases[k].changes));
    // The route writes to a file, unlike the import above, which hands back its text. A target of
    // its own for each case keeps a file left by one case from being blamed on another.
    const std::string target = folder.File("case" + std::to_string(k) + "_xls_In.mcd");
    const ImportRouteResult result = ImportExcel(path, target);
    const std::string error = cases[k].error;
    // The route passes on the importer's message unchanged, with or without the path in front.
    EXPECT_EQ(result.message, error.starts_with("sheet ") ? path + ", " + error : error) << "case " << k;
    // A refusal must leave neither the target nor a file of that name with a tilde added.
    EXPECT_FALSE(std::filesystem::exists(target)) << "case " << k;
    EXPECT_FALSE(std::filesystem::exists(target + "~")) << "case " << k;
  }
  // Rows of empty cells below the sheets are no data; the route's file reads.
  const std::string path = folder.File("sound.xlsx");
  // Both sheets end at row 3, so changing row 5 adds rows 4 and 5. Neither a blank nor an empty
  // cell counts as data below the counted rows.
  WriteTextWorkbook(path, SmallWorkbook({{"ChrDat", 5, 2, " "}, {"CroDat", 5, 1, ""}}));
  const ImportRouteResult sound = ImportExcel(path, folder.File("sound_xls_In.mcd"));
  ASSERT_EQ(sound.message, "");
  // An empty failure text means that the reader took the file the route wrote.
  EXPECT_EQ(LoadMcdText(ReadWholeFile(folder.File("sound_xls_In.mcd"))).Failure(), "");
}

// Workbooks with cells changed at random: the route may refuse them, but what
// it writes always reads, and a refusal leaves no file behind.
TEST_F(ExcelWorkbookImportTest, TheRouteNeverLeavesAFileTheReaderRefuses) {
  // The seed is fixed and the generator's sequence is set by the C++ standard, so a case that
  // fails can be run again with the same cells.
  std::mt19937 random(20261216);
  // A mix of texts that suit some cells and break others: blanks, numbers beyond a limit, comment
  // signs, a cross type that is not valid and two codes in one text.
  const char* texts[] = {"", " ", "0", "-1", "3", "1e20", "abc", "B5", "c//", "/*", "3001", "2 1", "A", "-"};
  // The numbers are the sheets' column counts. They keep the random column inside the header's
  // width, which the helper needs.
  const std::vector<std::pair<std::string, std::size_t>> sheets = {{"BasDat", 12}, {"ChrDat", 3}, {"CroDat", 4}};
  int written = 0;
  for (int k = 0; k < 60; ++k) {
    std::vector<Cell> changes;
    for (int change = 0; change < 2; ++change) {
      const auto& [sheet, columns] = sheets[random() % sheets.size()];
      // Rows 2 to 4 are drawn, so the header stays as it is. Row 4 lies below the last row of
      // ChrDat and CroDat and tries the check for leftover rows. The braces make the draws run
      // from left to right, which keeps the cases repeatable.
      changes.push_back({sheet, 2 + random() % 3, 1 + random() % columns, texts[random() % std::size(texts)]});
    }
    const std::string path = folder.File("fz" + std::to_string(k) + ".xlsx");
    WriteTextWorkbook(path, SmallWorkbook(changes));
    const std::string target = folder.File("fz" + std::to_string(k) + "_In.mcd");
    const ImportRouteResult result = ImportExcel(path, target);
    // Tests both directions: a success has a file and a refusal has none. The message is shown if
    // they disagree.
    EXPECT_EQ(std::filesystem::exists(target), result.ok()) << result.message;
    EXPECT_FALSE(std::filesystem::exists(target + "~"));
    if (result.ok()) {
      // The written file has to load without a failure, whatever cells were changed.
      EXPECT_EQ(LoadMcdText(ReadWholeFile(target), target).Failure(), "");
    }
    written += result.ok() ? 1 : 0;
  }
  // If all the workbooks were refused, the loading check above would not run once and the test
  // would pass without showing anything.
  EXPECT_GT(written, 0);
}

}  // namespace
