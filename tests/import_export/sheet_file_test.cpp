// CSheetFile: rows and cells by 1-based numbers over its three readers, the
// readers' handling of what real workbooks hold, and the text file's backup
// and write-back.

#include "import_export/sheet_file.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "../foundation/scratch_directory.h"
#include "import_export/sheet_grid.h"
#include "workbook_test_support.h"

namespace {

using Cells = std::vector<std::string>;

// GoogleTest builds a new fixture object for every test, so `folder` is constructed anew each time
// and the tests can reuse plain names such as book.xlsx. Files go in through `folder.Write` or
// `WriteZip`, both of which return the full path that the CSheetFile constructor takes.
class SheetFileTest : public ::testing::Test {
 protected:
  ScratchDirectory folder;

  // A zip of the given entries, written as a workbook producer would.
  std::string WriteZip(const std::string& name,
                       const std::vector<std::pair<std::string, std::string>>& entries) {
    const std::string path = folder.File(name);
    // Mode 0 creates the archive from scratch instead of appending to one, so the zip holds just
    // the entries passed in.
    zipFile zip = zipOpen64(path.c_str(), 0);
    for (const auto& [entry, bytes] : entries) {
      // The null pointers and zero lengths leave out file times, extra fields and the entry
      // comment. Minizip has one entry open at a time, so each must be opened, written and closed
      // before the next begins.
      zipOpenNewFileInZip(zip, entry.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                          Z_DEFAULT_COMPRESSION);
      zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
      zipCloseFileInZip(zip);
    }
    // The zip's central directory is written here. Until then the file has no index by which a
    // reader could find its entries, so the path is of use only after this call.
    zipClose(zip, nullptr);
    return path;
  }
};

TEST_F(SheetFileTest, RowsAndCellsOfATextFileByNumber) {
  // The four lines hold 3, 2, 4 and 1 cells. The widest line sets the column count, so
  // TotalColumns is 4 although the heading line names three columns and ColumnNames is not padded
  // to match.
  const std::string path =
      folder.Write("table.csv", "Name,Value,Note\r\n\"a\",\"b\"\r\nx,y,z,w\r\n\"only\"\r\n");
  CSheetFile sheet(path, ",", false);
  EXPECT_EQ(sheet.kind(), CSheetFile::Kind::kText);
  EXPECT_EQ(sheet.TotalRows(), 4);
  EXPECT_EQ(sheet.TotalColumns(), 4);
  EXPECT_EQ(sheet.ColumnNames(), (Cells{"Name", "Value", "Note"}));

  Cells cells;
  // Reading a row by number also moves the current row to the one after it: row 2 is read, so
  // CurrentRow is 3. Row 0 stands for the current row, which is how the calls below walk through
  // rows 3 and 4.
  ASSERT_TRUE(sheet.ReadRow(cells, 2));
  EXPECT_EQ(cells, (Cells{"a", "b"})) << "cells quoted and joined lose their quotes";
  EXPECT_EQ(sheet.CurrentRow(), 3);
  // A cell read, whatever its row, leaves the current row where it was.
  std::string text;
  // ReadCell takes the column before the row. Column 2 of row 1 is "Value"; the next call's row 0
  // means the current row, still 3, whose fourth cell is "w". ReadRow with 0 then returns that
  // same row 3, which shows that neither cell read moved it.
  EXPECT_TRUE(sheet.ReadCell(text, 2, 1));
  EXPECT_EQ(text, "Value");
  EXPECT_TRUE(sheet.ReadCell(text, 4, 0));
  EXPECT_EQ(text, "w");
  ASSERT_TRUE(sheet.ReadRow(cells, 0));
  EXPECT_EQ(cells, (Cells{"x", "y", "z", "w"}));
  ASSERT_TRUE(sheet.ReadRow(cells, 0));
  EXPECT_EQ(cells, (Cells{"only"})) << "a row without a separator is one cell";
  // The message is still empty after all the reads above, so a successful read sets none. The
  // failing read at the end of the test relies on that to show its own message alone.
  EXPECT_EQ(sheet.LastError(), "");

  struct Case {
    int column;
    int row;
    bool read;
    const char* error;
  };
  const Case cases[] = {
      {3, 2, false, ""},  // past the row's cells: empty, no message
      {0, 1, false, "Column cannot be zero\n"},
      {1, 5, false, "Error reading row\n"},
  };
  // A new object for each case keeps the message of one failed read out of the next case's
  // comparison.
  for (const Case& c : cases) {
    CSheetFile fresh(path, ",", false);
    // A value that is in none of the file's cells shows whether the call wrote to the string at
    // all.
    text = "old";
    EXPECT_EQ(fresh.ReadCell(text, c.column, c.row), c.read) << c.column << "," << c.row;
    EXPECT_EQ(fresh.LastError(), c.error) << c.column << "," << c.row;
    // Holds for the first case alone: row 2 has two cells, so reading column 3 returns false and
    // still replaces "old" with the empty text. For column 0 and for row 5 nothing is asserted
    // about the string.
    if (c.column > 0 && c.row <= 4) {
      EXPECT_EQ(text, "");
    }
  }
  // Row 4 was the last one read, so the current row is 5 of 4. ReadRow reports this in other words
  // than ReadCell, whose message for row 5 is "Error reading row".
  EXPECT_FALSE(sheet.ReadRow(cells, 0)) << "the current row is past the last";
  EXPECT_EQ(sheet.LastError(), "Desired row is greater than total number of rows in spreadsheet\n");
}

// A quoted cell reads as its text, as spreadsheets and R write text cells:
// a separator inside is part of it and a doubled mark is one mark. Lines
// may end in CR alone (older Mac text).
TEST_F(SheetFileTest, QuotedCellsOfATextFileReadAsTheirText) {
  // The second line has three cells only if the comma inside "Smith, J" does not split; otherwise
  // TotalColumns would be 4. In the last cell, "a""", the outer marks enclose the text and the
  // doubled one inside gives a single mark, hence a". The pair of marks before it is an empty
  // cell, not a literal mark.
  const std::string path = folder.Write(
      "quoted.csv", "Name,Note\r\"Smith, J\",\"say \"\"hi\"\"\",3\r\"x\",\"\",\"a\"\"\"\r");
  CSheetFile sheet(path, ",", false);
  EXPECT_EQ(sheet.TotalRows(), 3);
  EXPECT_EQ(sheet.TotalColumns(), 3);
  Cells cells;
  ASSERT_TRUE(sheet.ReadRow(cells, 2));
  EXPECT_EQ(cells, (Cells{"Smith, J", "say \"hi\"", "3"}));
  ASSERT_TRUE(sheet.ReadRow(cells, 3));
  EXPECT_EQ(cells, (Cells{"x", "", "a\""}));
}

TEST_F(SheetFileTest, TheExtensionInAnyCaseChoosesTheReader) {
  // Only the part after the last dot counts, so data.xls.txt is a text file. The second
  // constructor argument is the sheet name for a workbook but the separator for a text file, which
  // is why one value can serve for all six names here.
  const std::pair<const char*, CSheetFile::Kind> cases[] = {
      {"data.xls", CSheetFile::Kind::kXls},   {"DATA.XLS", CSheetFile::Kind::kXls},
      {"data.xlsx", CSheetFile::Kind::kXlsx}, {"Data.XlsX", CSheetFile::Kind::kXlsx},
      {"data.csv", CSheetFile::Kind::kText},  {"data.xls.txt", CSheetFile::Kind::kText}};
  for (const auto& [name, kind] : cases) {
    // None of them exists: every reader leaves the object empty, says why
    // and backs nothing up.
    CSheetFile sheet(folder.File(name), "BasDat", true);
    EXPECT_EQ(sheet.kind(), kind) << name;
    EXPECT_EQ(sheet.TotalRows(), 0) << name;
    EXPECT_EQ(sheet.TotalColumns(), 0) << name;
    EXPECT_NE(sheet.LastError(), "") << name;
    EXPECT_FALSE(std::filesystem::exists(folder.File(name) + ".bak")) << name;
  }
}

TEST_F(SheetFileTest, AWorkbookSheetIsReadByNameWithEveryRowReachingItsLastColumn) {
  const std::string path = folder.File("book.xlsx");
  WriteTextWorkbook(path, {{"Other", {{"x"}}}, {"Data", {{"Name", "Value", "Note"}, {"a", "b"}}}});
  // The sheet is found without regard to case: "DATA" matches "Data". It is the second sheet of
  // the book, and the counts of 2 rows and 3 columns would fail if the reader simply took the
  // first, which has one cell.
  CSheetFile sheet(path, "DATA", false);
  EXPECT_EQ(sheet.TotalRows(), 2);
  EXPECT_EQ(sheet.TotalColumns(), 3);
  Cells cells;
  ASSERT_TRUE(sheet.ReadRow(cells, 2));
  // Row 2 was written with two cells and is padded to the sheet's three columns. This differs from
  // a text file, where a row keeps its own length and a cell past its end is reported as not read.
  EXPECT_EQ(cells, (Cells{"a", "b", ""}));
  std::string text = "old";
  EXPECT_TRUE(sheet.ReadCell(text, 3, 2)) << "an empty cell of the sheet is a cell";
  EXPECT_EQ(text, "");
  // Column 4 lies beyond the last column of the whole sheet, so here the read does fail.
  EXPECT_FALSE(sheet.ReadCell(text, 4, 2));

  CSheetFile missing(path, "BasDat", true);
  EXPECT_EQ(missing.TotalRows(), 0);
  EXPECT_EQ(missing.TotalColumns(), 0);
  EXPECT_EQ(missing.LastError(), "The workbook has no sheet 'BasDat'\n");
}

// What other producers write: a workbook part in its own folder named by an
// absolute target, prefixed element names, relative targets with "..",
// shared strings in runs with a phonetic guide, inline strings, cells and
// rows without references, booleans, formulas with their saved results.
TEST_F(SheetFileTest, TheXlsxReaderTakesWhatOtherProducersWrite) {
  const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const std::string relationships =
      "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  // The path to the cells runs from _rels/.rels to /book/main.xml, then by the sheet's r:id
  // through book/_rels/main.xml.rels. "Data" is listed second but has rId1, so sheet order cannot
  // stand in for the id. Its target parts/../sheets/data.xml, taken from the folder book, comes to
  // book/sheets/data.xml.
  const std::string path = WriteZip(
      "other.xlsx",
      {{"_rels/.rels",
        "<Relationships><Relationship Id=\"rId1\" Type=\"" + relationships +
            "/officeDocument\" Target=\"/book/main.xml\"/></Relationships>"},
       {"book/main.xml", "<x:workbook xmlns:x=\"" + main + "\" xmlns:r=\"" + relationships +
                             "\"><x:sheets><x:sheet name=\"Other\" sheetId=\"1\" r:id=\"rId2\"/>"
                             "<x:sheet name=\"Data\" sheetId=\"2\" r:id=\"rId1\"/></x:sheets>"
                             "</x:workbook>"},
       {"book/_rels/main.xml.rels",
        "<Relationships><Relationship Id=\"rId1\" Type=\"" + relationships +
            "/worksheet\" Target=\"parts/../sheets/data.xml\"/><Relationship Id=\"rId2\" Type=\"" +
            relationships + "/worksheet\" Target=\"sheets/other.xml\"/>"
            "<Relationship Id=\"rId3\" Type=\"" + relationships +
            "/sharedStrings\" Target=\"strings.xml\"/></Relationships>"},
       {"book/strings.xml",
        "<sst xmlns=\"" + main + "\"><si><t>plain</t></si><si><r><t>ri</t></r><r><t xml:space="
            "\"preserve\">ch &amp; co</t></r><rPh><t>PHON</t></rPh></si></sst>"},
       {"book/sheets/other.xml", "<worksheet xmlns=\"" + main + "\"/>"},
       {"book/sheets/data.xml",
        "<worksheet xmlns=\"" + main + "\"><sheetData>"
            "<row><c t=\"s\"><v>0</v></c><c t=\"inlineStr\"><is><t>in</t><r><t>line</t></r></is></c>"
            "<c t=\"b\"><v>1</v></c></row>"
            "<row r=\"4\"><c r=\"C4\"><v>0.30000000000000004</v></c><c r=\"A4\" t=\"s\"><v>1</v></c>"
            "<c r=\"B4\" t=\"str\"><f>A1</f><v>plain</v></c><c r=\"D4\" t=\"e\"><v>#N/A</v></c></row>"
            "<row r=\"5\"><c r=\"A5\"><v>12</v></c><c r=\"B5\"><v>-1.0E-3</v></c><c r=\"C5\" s=\"1\"/>"
            "</row></sheetData></worksheet>"}});
  CSheetFile sheet(path, "Data", false);
  ASSERT_EQ(sheet.LastError(), "");
  ASSERT_EQ(sheet.TotalRows(), 5);
  EXPECT_EQ(sheet.TotalColumns(), 4);
  // Row 1 has no references, so its cells fill A, B and C in turn. Rows 2 and 3 are absent from
  // the part and come back empty. Row 4 lists C4 before A4, and each is placed by its reference.
  // 0.30000000000000004 reads as 0.3 and -1.0E-3 as -0.001, B4 gives its saved value rather than
  // the formula, and the phonetic text PHON is left out of "rich & co".
  const std::vector<Cells> expected{{"plain", "inline", "TRUE", ""},
                                    {"", "", "", ""},
                                    {"", "", "", ""},
                                    {"rich & co", "plain", "0.3", "#N/A"},
                                    {"12", "-0.001", "", ""}};
  for (int row = 1; row <= 5; ++row) {
    Cells cells;
    ASSERT_TRUE(sheet.ReadRow(cells, row));
    EXPECT_EQ(cells, expected[static_cast<std::size_t>(row - 1)]) << "row " << row;
  }
  // No columns together with no message: an empty sheet is a valid result, distinct from the
  // failures tested below.
  CSheetFile empty(path, "Other", false);
  EXPECT_EQ(empty.TotalColumns(), 0) << "a sheet without values holds no data";
  EXPECT_EQ(empty.LastError(), "");
}

TEST_F(SheetFileTest, ADamagedWorkbookLeavesTheObjectEmptyWithTheReason) {
  const std::string notZip = folder.Write("text.xlsx", "FileID,Type\n");
  const std::string badXml = WriteZip(
      "bad.xlsx", {{"xl/workbook.xml", "<workbook><sheets><sheet name=\"BasDat\" r:id=\"rId1\"/>"
                                       "</sheets></workbook>"},
                   {"xl/_rels/workbook.xml.rels",
                    "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/s.xml\"/>"
                    "</Relationships>"},
                   {"xl/worksheets/s.xml", "<worksheet><sheetData><row><c><v>1</v></row>"}});
  const std::string notXls = folder.Write("text.xls", "FileID,Type\n");
  // A row number or shared-string index is read whole: "2x" was row 2.
  const auto sheet = [&](const std::string& name, const std::string& rows) {
    return WriteZip(name, {{"xl/workbook.xml", "<workbook><sheets><sheet name=\"BasDat\" r:id=\"rId1\"/>"
                                               "</sheets></workbook>"},
                           {"xl/_rels/workbook.xml.rels",
                            "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/s.xml\"/>"
                            "<Relationship Id=\"rId2\" Type=\"x/sharedStrings\" Target=\"t.xml\"/>"
                            "</Relationships>"},
                           {"xl/t.xml", "<sst><si><t>a</t></si><si><t>b</t></si></sst>"},
                           {"xl/worksheets/s.xml", "<worksheet><sheetData>" + rows + "</sheetData></worksheet>"}});
  };
  const std::pair<std::string, std::string> cases[] = {
      {notZip, "is not an Excel workbook (.xlsx)"},
      {badXml, "worksheets/s.xml is not readable XML (mismatched tag, line 1)"},
      {notXls, "is not an Excel 97-2003 workbook (.xls)"},
      {sheet("row.xlsx", "<row r=\"2x\"><c><v>1</v></c></row>"), "has cells it cannot hold"},
      {sheet("index.xlsx", "<row><c t=\"s\"><v>1x</v></c></row>"), "has cells it cannot hold"}};
  for (const auto& [path, reason] : cases) {
    CSheetFile sheet(path, "BasDat", false);
    EXPECT_EQ(sheet.TotalRows(), 0) << path;
    EXPECT_NE(sheet.LastError().find(reason), std::string::npos) << sheet.LastError();
  }
}

// Workbooks beyond what a sheet is read with: each is refused when the reader
// meets the limit, before it has taken more.
TEST_F(SheetFileTest, AWorkbookBeyondTheReadersLimitsIsRefusedWithTheLimit) {
  const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const std::string relationships =
      "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  const auto workbook = [&](const std::string& name, const std::string& sheet,
                            const std::string& strings) {
    return WriteZip(
        name, {{"xl/workbook.xml", "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + relationships +
                                       "\"><sheets><sheet name=\"Data\" r:id=\"rId1\"/></sheets>"
                                       "</workbook>"},
               {"xl/_rels/workbook.xml.rels",
                "<Relationships><Relationship Id=\"rId1\" Type=\"" + relationships +
                    "/worksheet\" Target=\"s.xml\"/><Relationship Id=\"rId2\" Type=\"" +
                    relationships + "/sharedStrings\" Target=\"t.xml\"/></Relationships>"},
               {"xl/t.xml", "<sst>" + strings + "</sst>"},
               {"xl/s.xml", "<worksheet><sheetData>" + sheet + "</sheetData></worksheet>"}});
  };
  const std::string cell = "<c t=\"inlineStr\"><is><t>x</t></is></c>";
  // With kMaxSheetRows empty rows ahead of it, the one row that has a cell is row 1048577, the
  // first beyond the limit.
  std::string unnumbered;  // rows without numbers count on from the row before
  for (std::size_t r = 0; r < kMaxSheetRows; ++r) unnumbered += "<row/>";
  unnumbered += "<row>" + cell + "</row>";
  // One character over the limit of 32767. The same text is tried as a shared string and as an
  // inline one, since the two messages name different places.
  const std::string longText(kMaxCellCharacters + 1, 'a');
  const std::pair<std::string, std::string> cases[] = {
      {workbook("rows.xlsx", unnumbered, ""), "more than 1048576 rows"},
      {workbook("string.xlsx", "<row><c t=\"s\"><v>0</v></c></row>", "<si><t>" + longText + "</t></si>"),
       "shared-string table holds a text of more than 32767 characters"},
      {workbook("inline.xlsx", "<row><c t=\"inlineStr\"><is><t>" + longText + "</t></is></c></row>", ""),
       "sheet holds a text of more than 32767 characters"},
  };
  for (const auto& [path, reason] : cases) {
    CSheetFile sheet(path, "Data", false);
    // TotalRows is 0 for a sheet without data as well, so Readable is what tells a refusal from an
    // empty sheet.
    EXPECT_FALSE(sheet.Readable()) << reason;
    EXPECT_EQ(sheet.TotalRows(), 0) << reason;
    EXPECT_NE(sheet.LastError().find(reason), std::string::npos) << sheet.LastError();
  }

  // A part that unpacks to more than 1 GB is refused before it is unpacked.
  const std::string large = folder.File("large.xlsx");
  // The archive is built by hand because WriteZip deflates its entries and lets minizip record
  // their true sizes, while this test needs an entry whose recorded size is false.
  zipFile zip = zipOpen64(large.c_str(), 0);
  for (const auto& [entry, bytes] :
       std::vector<std::pair<std::string, std::string>>{
           {"xl/workbook.xml", "<workbook><sheets><sheet name=\"Data\" id=\"rId1\"/></sheets></workbook>"},
           {"xl/_rels/workbook.xml.rels",
            "<Relationships><Relationship Id=\"rId1\" Target=\"s.xml\"/></Relationships>"}}) {
    zipOpenNewFileInZip(zip, entry.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, 0, 0);
    zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
    zipCloseFileInZip(zip);
  }
  // Stored as it is, with the size it claims.
  zipOpenNewFileInZip2(zip, "xl/s.xml", nullptr, nullptr, 0, nullptr, 0, nullptr, 0, 0, 1);
  zipWriteInFileInZip(zip, "<worksheet/>", 12);
  // The entry holds 12 bytes but is recorded as 3 << 30 = 3221225472 bytes, the 3072 MB of the
  // message. The reader can know that figure only from the archive's directory, so the test needs
  // no large file.
  zipCloseFileInZipRaw64(zip, std::uint64_t{3} << 30, 0);
  zipClose(zip, nullptr);
  CSheetFile sheet(large, "Data", false);
  EXPECT_EQ(sheet.LastError(), "The workbook's part xl/s.xml is larger than the workbench reads (3072 MB unpacked)");
}

// FreeXL 1.0.6 crashes, reads past a stack buffer or leaks on these files;
// it reads them in a child process, so the workbench gets the reason (or the
// cells) and nothing of the fault.
TEST_F(SheetFileTest, ADamagedXlsWorkbookEndsWithTheReason) {
  for (const char* name : {"damaged_heap_read.xls", "damaged_stack_read.xls"}) {
    CSheetFile sheet(std::string(VELTRIX_TEST_DATA) + "/import_export/" + name, "CroDat", false);
    EXPECT_FALSE(sheet.Readable()) << name;
    EXPECT_EQ(sheet.TotalRows(), 0) << name;
    EXPECT_NE(sheet.LastError().find("damaged"), std::string::npos) << sheet.LastError();
  }
  // This workbook must still be readable, unlike the two above: damage that does not keep the
  // cells from being read is no reason to refuse the file.
  CSheetFile leaking(std::string(VELTRIX_TEST_DATA) + "/import_export/damaged_leak.xls", "CroDat", false);
  EXPECT_TRUE(leaking.Readable()) << leaking.LastError();
}

TEST_F(SheetFileTest, ATextFileIsBackedUpAndWrittenBackAsRead) {
  // The line ends go in as CR LF and come out as LF, while the quotation marks stay. What is
  // written back is therefore the lines as read, not the cells, which lose their marks.
  const std::string path = folder.Write("rows.txt", "a;b\r\n\"c\";\"d\"\r\n");
  CSheetFile sheet(path, ";", true);
  EXPECT_TRUE(sheet.Backup());
  EXPECT_EQ(folder.Read("rows.txt.bak"), "a;b\n\"c\";\"d\"\n");
  // The file changes on disk after the object has read it. Commit then puts back the rows held in
  // memory, so it also undoes whatever was written to the file in between.
  folder.Write("rows.txt", "changed\n");
  ASSERT_TRUE(sheet.Commit());
  EXPECT_EQ(folder.Read("rows.txt"), "a;b\n\"c\";\"d\"\n");

  const std::string book = folder.File("book.xlsx");
  WriteTextWorkbook(book, {{"Data", {{"a", "b"}}}});
  CSheetFile workbook(book, "Data", true);
  EXPECT_FALSE(workbook.Backup()) << "a workbook is never written";
  EXPECT_FALSE(workbook.Commit());
  EXPECT_EQ(workbook.LastError(), "An Excel workbook cannot be written back\n");

  // The folder does not exist, so both opening and writing fail. The second message replaces the
  // first; they are not joined.
  CSheetFile lost(folder.File("no/such/folder.txt"), ";", false);
  EXPECT_EQ(lost.LastError(), "Error in opening file\n");
  EXPECT_FALSE(lost.Commit());
  EXPECT_EQ(lost.LastError(), "Error writing file\n");
}

}  // namespace
