/*
 * Checks how result rows are written as text cells and how sorting by a text key reorders columns
 * held in parallel vectors. The row tests create a table of fixed size, fill it, then compare
 * rowcount and the cells. The sort tests pass a row range plus the columns, and the second sort
 * works on the order left by the first.
 */
#include "analyses/mim/mim_result_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Row = std::vector<std::string>;

TEST(ResultTableTest, RowsOfQtlAndPairsStopAtTheTablesSize) {
  CMimResultTable table = NewCStringTable(2, 10);
  EXPECT_TRUE(AddQtlResultRow(table, 1, 0, 3, 42.5, 12.25, 11.5, 0.004));
  EXPECT_TRUE(AddPairResultRow(table, 1, -3, 0, 2, 4.0, 3.5, 0.25));
  // Both kinds of row draw on the same two places, so a third row is refused and rowcount stays at
  // 2.
  EXPECT_FALSE(AddQtlResultRow(table, 1, 1, 0, 1.0, 1.0, 1.0, 1.0));
  EXPECT_EQ(table.rowcount, 2);
  EXPECT_EQ(table.rows[0],
            (Row{"1", "0", "3", "42.500000", "12.250000", "11.500000", "0.004000", "", "", ""}));
  EXPECT_EQ(table.rows[1],
            (Row{"1", "-3", "0", "2", "4.000000", "3.500000", "0.250000", "", "", ""}));
}

TEST(ResultTableTest, RefineRowsHoldQtlThenPairsAndKeepCellZero) {
  CMimResultTable table = NewCStringTable(3, 7);
  // Set before the fill to show that cell 0 survives it.
  table.rows[0][0] = "5";
  const int chromosomes[] = {1, 4};
  const double positions[] = {12.5, 60.0};
  // Each list of results holds the QTL values first, then the pair values: with two QTL, index 2
  // belongs to pair {0, 1} and lands in row 2, where -1 stands ahead of the pair's indices.
  FillRefineResultTable(table, 2, chromosomes, positions, {{0, 1}}, {9.0, 8.0, 7.0},
                        {6.0, 5.0, 4.0}, {0.1, 0.2, 0.3});
  EXPECT_EQ(table.rowcount, 3);
  EXPECT_EQ(table.rows[0], (Row{"5", "0", "1", "12.500000", "9.000000", "6.000000", "0.100000"}));
  EXPECT_EQ(table.rows[2], (Row{"", "-1", "0", "1", "7.000000", "4.000000", "0.300000"}));
  // A table too small for the tests takes what fits.
  CMimResultTable small = NewCStringTable(1, 10);
  FillRefineResultTable(small, 2, chromosomes, positions, {}, {1, 2}, {3, 4}, {5, 6});
  EXPECT_EQ(small.rowcount, 1);
}

TEST(ResultTableTest, KeysSortByBytesAndMoveTheirOwnColumns) {
  // Keys "AA-200-3", "AA-1000-3", "AD-0-1": byte order puts QTL 10 before
  // QTL 2 (key "1000-" before "200-").
  std::vector<int> first = {2, 10, 0};
  std::vector<int> second = {3, 3, 1};
  std::vector<std::string> types = {"AA", "AA", "AD"};
  SortRowsByNameKey(0, 3, first, second, types);
  EXPECT_EQ(first, (std::vector<int>{10, 2, 0}));
  EXPECT_EQ(second, (std::vector<int>{3, 3, 1}));
  EXPECT_EQ(types, (std::vector<std::string>{"AA", "AA", "AD"}));
  // By number keys "1000-3-AA", "200-3-AA", "0-1-AD": only the values move.
  std::vector<double> values = {1.0, 2.0, 3.0};
  // In byte order the keys come from rows 2, 0, 1, so the values become 3, 1, 2. The key columns
  // stay put, so values no longer lines up with them by row.
  SortRowsByNumberKey(0, 3, first, second, types, values);
  EXPECT_EQ(values, (std::vector<double>{3.0, 1.0, 2.0}));
  EXPECT_EQ(first, (std::vector<int>{10, 2, 0}));
  // Equal keys keep their order; a range of one row stays; rows outside the
  // range stay.
  std::vector<double> tied = {1.0, 2.0, 3.0};
  std::vector<int> same = {1, 1, 0};
  std::vector<int> other = {2, 2, 0};
  std::vector<std::string> kind = {"DD", "DD", "AA"};
  // The end of the range is exclusive: 0, 2 covers the two tied rows only.
  SortRowsByNumberKey(0, 2, same, other, kind, tied);
  EXPECT_EQ(tied, (std::vector<double>{1.0, 2.0, 3.0}));
  SortRowsByNumberKey(2, 3, same, other, kind, tied);
  EXPECT_EQ(tied, (std::vector<double>{1.0, 2.0, 3.0}));
  // Row 2's key starts with "0" and row 1's with "1", so 2.0 and 3.0 swap while row 0 keeps 1.0.
  SortRowsByNumberKey(1, 3, same, other, kind, tied);
  EXPECT_EQ(tied, (std::vector<double>{1.0, 3.0, 2.0}));
}

}  // namespace
