/*
 * Checks the readers that turn a delimited text file into a table of strings, from cutting single
 * fields up to whole files. The readers return a raw table and fill the row and column counts
 * through references; TakeTable copies that table into vectors and frees it, so that tests compare
 * plain values. Two readers are set against each other on the same fixtures: ReadTextTable drops
 * blank lines, while ReadTextTableFile keeps those before the last data as empty rows.
 */
#include "foundation/text_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/one_based_arrays.h"
#include "foundation/whole_file.h"
#include "platform/current_directory.h"
#include "platform/headless_services.h"
#include "headless_test.h"
#include "scratch_directory.h"

namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;
using Rows = std::vector<std::vector<std::string>>;

// Ends in a slash, so it serves both as a folder argument and as a prefix for a file name.
const std::string kFixtures = VELTRIX_TEST_DATA "/foundation/";

// The table as rows of fields; frees it. The counts are read after the
// reader that fills them has run.
Rows TakeTable(std::string** table, const int& rows, const int& columns) {
  // The counts are references because the order in which arguments are evaluated is unspecified:
  // taken by value, they could be copied as -1 before the reader had set them.
  Rows result;
  for (int r = 0; r < rows; ++r) result.emplace_back(table[r], table[r] + columns);
  FreeCStringTable(table, rows);
  return result;
}

using TextTableTest = HeadlessTest;

TEST_F(TextTableTest, SplitNextFieldCutsAtTheSeparator) {
  int position = -1;
  EXPECT_EQ(SplitNextField("x,y,", position, ','), "x");
  // The position moves to the start of the next field, here "y" at index 2, and to the length of
  // the line once the line is used up. A further call there returns an empty field and stays put.
  EXPECT_EQ(position, 2);
  EXPECT_EQ(SplitNextField("x,y,", position, ','), "y");
  EXPECT_EQ(position, 4);
  EXPECT_EQ(SplitNextField("x,y,", position, ','), "");
  EXPECT_EQ(position, 4);

  position = -1;
  EXPECT_EQ(SplitNextField("a,,b", position, ','), "a");
  // Two separators side by side hold an empty field between them, so later fields keep their
  // column.
  EXPECT_EQ(SplitNextField("a,,b", position, ','), "");
  EXPECT_EQ(SplitNextField("a,,b", position, ','), "b");
  EXPECT_EQ(position, 4);
  position = -1;
  EXPECT_EQ(SplitNextField("", position, ','), "");
  EXPECT_EQ(position, 0);  // the end of the empty line
}

// A cell that begins with a double quotation mark closed on its line reads
// as its text; anything else reads as it stands, as before.
TEST_F(TextTableTest, QuotedCellsReadAsTheirText) {
  struct Case {
    const char* line;
    std::vector<std::string> cells;
  };
  const Case cases[] = {
      {R"(a,b,)", {"a", "b", ""}},
      {R"("a","b")", {"a", "b"}},
      {R"("D1Mit296",12.5,"H")", {"D1Mit296", "12.5", "H"}},
      {R"("a,b",c)", {"a,b", "c"}},
      {R"("say ""hi""",x)", {R"(say "hi")", "x"}},
      {R"("",,"""")", {"", "", R"(")"}},
      {R"("ab"c,d)", {"abc", "d"}},  // text behind the closing mark stays
      {R"(5",x"y")", {R"(5")", R"(x"y")"}},  // marks inside a cell stay
      {R"("open,x)", {R"("open)", "x"}},  // never closed: as it stands
      {R"( "a",b)", {R"( "a")", "b"}},  // a blank before the mark
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitDelimitedCells(c.line, ","), c.cells) << c.line;
    // The table's fields: the same, but a separator that ends the line
    // begins no field.
    std::vector<std::string> fields;
    const std::string line = c.line;
    // The cast matters: compared with an unsigned size, -1 would turn into a huge number and the
    // loop would never start. For "a,b," the position reaches 4, the length, after "b", so the
    // third, empty cell gets no turn.
    for (int position = -1; position < static_cast<int>(line.size());) {
      fields.push_back(SplitNextField(line, position, ','));
    }
    std::vector<std::string> cells = c.cells;
    if (line.ends_with(',')) cells.pop_back();
    EXPECT_EQ(fields, cells) << c.line;
  }
  // The four characters act together as one separator. If each of them cut on its own, empty cells
  // would appear between "a" and "b".
  EXPECT_EQ(SplitDelimitedCells(R"("a",;.?"b",;.?c)", ",;.?"), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(TextTableTest, ReadTextTableSkipsBlankLinesAndTrims) {
  int rows = -1;
  int columns = -1;
  auto table =
      TakeTable(ReadTextTable(kFixtures, "blank_line.txt", rows, columns, '\0', 0), rows, columns);
  EXPECT_EQ(table, (Rows{{"1", "2", "3"}, {"4", "5", "6"}}));

  // One header line, Windows line ends, lines of 2 to 4 fields.
  table = TakeTable(ReadTextTable(kFixtures, "peaks.txt", rows, columns, '\0', 1), rows, columns);
  // The longest line sets the width, 4, and shorter rows are filled up with empty strings.
  EXPECT_EQ(table,
            (Rows{{"1", "12.5", "3.2", ""}, {"2", "40.0", "2.1", "extra"}, {"3", "7.0", "", ""}}));
  EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(TextTableTest, EmptyFieldsKeepTheirColumns) {
  int rows = -1;
  int columns = -1;
  auto table =
      TakeTable(ReadTextTable(kFixtures, "sheet.csv", rows, columns, ',', 2), rows, columns);
  EXPECT_EQ(columns, 4);
  EXPECT_EQ(table, (Rows{{"ind1", "A", "", "H"}, {"ind2", "", "B", ""}, {"ind3", "A", "B", "H"}}));
}

TEST_F(TextTableTest, ReadTextTableFileTakesEveryLineThroughTheLastData) {
  int rows = -1;
  int columns = -1;
  auto table = TakeTable(
      ReadTextTableFile(kFixtures + "blank_line.txt", rows, columns, -1, '\0', 0), rows, columns);
  // The blank line that ReadTextTable skipped in this same file is a row of empty strings here.
  // With -1 as the wanted number of columns the table gets the three that the file has.
  EXPECT_EQ(table, (Rows{{"1", "2", "3"}, {"", "", ""}, {"4", "5", "6"}}));

  table = TakeTable(ReadTextTableFile(kFixtures + "permutations.txt", rows, columns, 2, '\0', 1),
                    rows, columns);
  EXPECT_EQ(table, (Rows{{"1", "3.5"}, {"", ""}, {"2", "4.25"}, {"3", "1.0"}}));

  table = TakeTable(ReadTextTableFile(kFixtures + "peaks.txt", rows, columns, 1, '\0', 1), rows,
                    columns);
  // A wanted number of columns of 1 cuts the rows of a file that is four columns wide down to
  // their first field.
  EXPECT_EQ(table, (Rows{{"1"}, {"2"}, {""}, {"3"}}));
}

TEST_F(TextTableTest, ColumnsAreCountedOverEveryLine) {
  ScratchDirectory dir;
  std::string body = "header\n";
  for (int line = 1; line <= 10; ++line) {
    // The widest line stands in the middle: going by the first line would give 4 columns, and
    // going by the last would give 2.
    body += line == 5 ? "1 2 3 4 5 6\n" : line == 1 ? "1 2 3 4\n" : "1 2\n";
  }
  TextLineFile file;
  ASSERT_TRUE(file.Open(dir.Write("t.txt", body)));
  EXPECT_EQ(CountTableColumns(file, '\0', 1), 6);
  // The file has already been read for the columns, so a right count shows that counting begins at
  // the first line again. Skipping one header line leaves 10 of the 11 lines.
  EXPECT_EQ(CountTableRows(file, 1), 10);
  EXPECT_EQ(CountTableRows(file, 0), 11);

  ASSERT_TRUE(file.Open(dir.Write("c.txt", "a,,b\n\n,\nc\n")));
  EXPECT_EQ(CountTableColumns(file, ',', 0), 3);
  // A separator inside a quoted field makes no column.
  ASSERT_TRUE(file.Open(dir.Write("q.txt", "\"a,,,b\",c\n")));
  EXPECT_EQ(CountTableColumns(file, ',', 0), 2);
  ASSERT_TRUE(file.Open(dir.Write("c.txt", "a,,b\n\n,\nc\n")));
  std::string first;
  EXPECT_TRUE(file.ReadLine(first));  // back at the start
  EXPECT_EQ(first, "a,,b");
}

TEST_F(TextTableTest, MissingFilesAndFilesWithoutData) {
  int rows = -1;
  int columns = -1;
  const std::string message = "The input file '" + kFixtures + "none.txt' was not opened\n";
  // The call is wrapped in a lambda because ThrowsMessage has to run it itself to catch what it
  // throws.
  EXPECT_THAT([&] { ReadTextTable(kFixtures, "none.txt", rows, columns, '\0', 0); },
              ThrowsMessage<FileError>(StrEq(message)));
  EXPECT_THAT([&] { ReadTextTableFile(kFixtures + "none.txt", rows, columns, -1, '\0', 0); },
              ThrowsMessage<FileError>(StrEq(message)));
  // The failed open leaves both counts untouched, so a caller must not read them after the
  // exception.
  EXPECT_EQ(rows, -1);
  EXPECT_EQ(columns, -1);
  EXPECT_TRUE(MessageTexts().empty());

  ScratchDirectory dir;
  // Behind the header stand only lines of whitespace, which are no data. File("") gives the folder
  // itself with a trailing slash.
  dir.Write("h.txt", "header\n \n\t\n");
  EXPECT_EQ(ReadTextTable(dir.File(""), "h.txt", rows, columns, '\0', 1), nullptr);
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(columns, 0);
  // Set back to -1 so that the zeros below come from the second reader. It reports 0 columns even
  // though 2 were asked for.
  rows = columns = -1;
  EXPECT_EQ(ReadTextTableFile(dir.File("h.txt"), rows, columns, 2, '\0', 1), nullptr);
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(columns, 0);
}

TEST_F(TextTableTest, TheDirectoryNullMeansTheCurrentDirectory) {
  const std::string previous = platform::CurrentDirectory();
  ASSERT_TRUE(platform::ChangeCurrentDirectory(kFixtures));
  int rows = 0;
  int columns = 0;
  std::string** table = ReadTextTable("NULL", "blank_line.txt", rows, columns, '\0', 0);
  // The current directory belongs to the whole process, so it is put back before the comparison.
  // That is why the table is read in a statement of its own and not inside TakeTable.
  platform::ChangeCurrentDirectory(previous);
  EXPECT_EQ(TakeTable(table, rows, columns), (Rows{{"1", "2", "3"}, {"4", "5", "6"}}));
}

}  // namespace
