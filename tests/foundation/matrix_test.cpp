/*
 * Checks a matrix class whose handles share one storage record, in a dense and a sparse form. Two
 * helpers carry the dense cases: one builds a matrix from nested lists, the other compares size
 * and elements against such a list. Products are compared with a brute-force reference that
 * applies the same rule for missing values. Random inputs come from fixed seeds, so a failing case
 * repeats. Dense element access counts from 0, while the sparse accessors count rows and columns
 * from 1, so the tests shift by one when they fill both forms.
 */
#include "foundation/matrix.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "foundation/missing_value.h"

namespace {

// The list needs at least one row, since the first one sets the column count. Rows must be equally
// long: an index out of range refers to element (0, 0), so a longer row would overwrite that
// element instead of failing.
CMatrix MatrixOf(const std::vector<std::vector<double>>& rows) {
  CMatrix m(static_cast<int32_t>(rows.size()), static_cast<int32_t>(rows[0].size()), 0.0);
  for (size_t i = 0; i < rows.size(); ++i) {
    for (size_t j = 0; j < rows[i].size(); ++j) m(i, j) = rows[i][j];
  }
  return m;
}

// The size is asserted first because an element read outside the matrix would quietly give element
// (0, 0). A failed assertion leaves only this helper, and the calling test goes on.
void ExpectElements(const CMatrix& m, const std::vector<std::vector<double>>& expected) {
  ASSERT_EQ(m.Rows(), static_cast<int32_t>(expected.size()));
  ASSERT_EQ(m.Cols(), static_cast<int32_t>(expected[0].size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    for (size_t j = 0; j < expected[i].size(); ++j) {
      EXPECT_DOUBLE_EQ(m(i, j), expected[i][j]) << "element (" << i << ", " << j << ")";
    }
  }
}

// No rows but one column is the mark of a failed operation. A default-constructed matrix is 1 x 1
// and so is not mistaken for it.
bool IsTheErrorMatrix(const CMatrix& m) { return m.Rows() == 0 && m.Cols() == 1; }

std::string PrintToString(const CMatrix& m, const std::string& title, int precision) {
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  m.Print(out, title, precision);
  // The stream sets buffer and size to their final values when it is flushed or closed, so the
  // close must come before the text is read. The buffer then belongs to the caller and is freed
  // once it has been copied.
  std::fclose(out);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

TEST(MatrixSharing, CopiesAndAssignmentsShareOneStorage) {
  CMatrix a(2, 2, 1.0);
  CMatrix copy(a);
  CMatrix assigned;
  assigned = a;
  // A write through one handle is read back through the others, which shows that neither the copy
  // constructor nor the assignment clones the elements.
  copy(0, 0) = 5.0;
  EXPECT_EQ(a(0, 0), 5.0);
  EXPECT_EQ(assigned(0, 0), 5.0);
  assigned.Fill(3.0);
  EXPECT_EQ(a(1, 1), 3.0);
  assigned = assigned;  // self-assignment keeps the storage alive
  a = copy;             // already shared
  EXPECT_EQ(assigned(0, 1), 3.0);
}

TEST(MatrixSharing, DestroyingOneHandleLeavesTheOthersIntact) {
  // The handle lives on the heap so that it can be destroyed in mid-test while the other one still
  // needs the storage.
  auto* a = new CMatrix(3, 3, 2.0);
  CMatrix b = *a;
  delete a;
  EXPECT_EQ(b(2, 2), 2.0);
  b(2, 2) = 4.0;
  EXPECT_EQ(b(2, 2), 4.0);
}

TEST(MatrixSharing, CreateAndSelectColumnsRebuildTheSharedRecord) {
  CMatrix a(2, 2, 1.0);
  CMatrix b = a;
  // The new size and fill value show through the other handle too, because the shared record is
  // rebuilt in place rather than replaced for one handle.
  b.Create(3, 4, 7.0);
  EXPECT_EQ(a.Rows(), 3);
  EXPECT_EQ(a.Cols(), 4);
  EXPECT_EQ(a(2, 3), 7.0);

  CMatrix c = MatrixOf({{1, 2, 3}, {4, 5, 6}});
  const int mask[] = {1, 0, 1};
  c.SelectColumns(c, mask);  // source and target share the record
  ExpectElements(c, {{1, 3}, {4, 6}});
}

TEST(MatrixConstruction, KindsOfConstructor) {
  ExpectElements(CMatrix(), {{0}});
  ExpectElements(CMatrix("I", 3), {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  double row1[] = {0, 1, 2, 3};
  double row2[] = {0, 4, 5, 6};
  // The last constructor argument, 1, is the lower bound of both indexes: rows[0] may be null and
  // the leading 0 of each row is skipped.
  double* rows[] = {nullptr, row1, row2};
  ExpectElements(CMatrix(2, 3, rows, 1), {{1, 2, 3}, {4, 5, 6}});
}

TEST(MatrixAccess, IndexOutOfRangeRefersToTheFirstElement) {
  CMatrix m = MatrixOf({{1, 2}, {3, 4}});
  // Comparing addresses proves that the reference is the first element itself and not another one
  // of equal value. Too large, negative and one-past-the-end indexes are covered.
  EXPECT_EQ(&m(5, 5), &m(0, 0));
  EXPECT_EQ(&m(-1, 0), &m(0, 0));
  EXPECT_EQ(&m(1, 2), &m(0, 0));
  const CMatrix& constant = m;
  EXPECT_EQ(constant(7, -3), 1.0);

  CMatrix error(0, 1, 0.0);
  error(0, 0) = 9.0;  // the error matrix has a spare element, not a crash
  EXPECT_EQ(error.Rows(), 0);
}

TEST(MatrixAccess, SetRowsAndSetColsUseTheLeadingPart) {
  CMatrix m = MatrixOf({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  // Shrinking only narrows the visible part. The hidden elements stay in place, so restoring the
  // sizes below brings back 3, 6 and the last row.
  m.SetRows(2);
  m.SetCols(2);
  ExpectElements(m, {{1, 2}, {4, 5}});
  m.SetCols(3);
  m.SetRows(3);
  ExpectElements(m, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  m.SetCols(4);  // beyond the allocation: grows, new elements are 0
  EXPECT_EQ(m(2, 3), 0.0);
  EXPECT_EQ(m(2, 2), 9.0);
}

// In a column mask a nonzero entry keeps the column and 0 drops it. Copies and swaps that do not
// fit leave the target unchanged, which is why the same expectation follows them again.
TEST(MatrixColumns, CopySwapDeleteAndSelect) {
  CMatrix m = MatrixOf({{1, 2, 3}, {4, 5, 6}});
  m.SwapColumns(0, 2);
  ExpectElements(m, {{3, 2, 1}, {6, 5, 4}});
  m.SwapColumns(0, 3);  // out of range: nothing
  ExpectElements(m, {{3, 2, 1}, {6, 5, 4}});

  CMatrix source = MatrixOf({{10, 20}, {30, 40}});
  m.CopyColumn(source, 1, 0);
  ExpectElements(m, {{20, 2, 1}, {40, 5, 4}});
  m.CopyColumn(source, 2, 0);             // no such source column: nothing
  m.CopyColumn(CMatrix(3, 2, 0.0), 0, 0);  // other row count: nothing
  ExpectElements(m, {{20, 2, 1}, {40, 5, 4}});

  const int dropMiddle[] = {1, 0, 1};
  m.DeleteColumns(dropMiddle);
  ExpectElements(m, {{20, 1}, {40, 4}});

  CMatrix all = MatrixOf({{1, 2, 3}, {4, 5, 6}});
  const int none[] = {0, 0, 0};
  // With nothing to keep, deletion still leaves the first column, whereas the selection below
  // yields a single column of zeros. Neither gives a matrix without columns.
  all.DeleteColumns(none);
  ExpectElements(all, {{1}, {4}});

  CMatrix selected(1, 1, 0.0);
  selected.SelectColumns(MatrixOf({{1, 2, 3}, {4, 5, 6}}), none);
  ExpectElements(selected, {{0}, {0}});
}

TEST(MatrixColumns, CopyValuesNeedsEqualSizes) {
  CMatrix to(2, 2, 0.0);
  CMatrix::CopyValues(MatrixOf({{1, 2}, {3, 4}}), to);
  ExpectElements(to, {{1, 2}, {3, 4}});
  // The 2 x 3 source does not fit the 2 x 2 target, so not even the overlapping part is copied.
  CMatrix::CopyValues(CMatrix(2, 3, 9.0), to);
  ExpectElements(to, {{1, 2}, {3, 4}});
  EXPECT_EQ(CMatrix(2, 2, 3.0).AllEqual(3.0), 1);
  EXPECT_EQ(to.AllEqual(1.0), 0);
}

// Differences, quotients and element products need equal sizes, the matrix product needs matching
// inner sizes (3 against 2 here), and the direct product needs equal row counts.
TEST(MatrixArithmetic, SizeMismatchGivesTheErrorMatrix) {
  const CMatrix a(2, 3, 1.0);
  EXPECT_TRUE(IsTheErrorMatrix(a - CMatrix(3, 2, 1.0)));
  EXPECT_TRUE(IsTheErrorMatrix(a * CMatrix(2, 3, 1.0)));
  EXPECT_TRUE(IsTheErrorMatrix(a.ElementProduct(CMatrix(3, 2, 1.0))));
  EXPECT_TRUE(IsTheErrorMatrix(a / CMatrix(2, 2, 1.0)));
  // The direct product also prints a message on a mismatch, so the output is captured around that
  // one call.
  testing::internal::CaptureStdout();
  const CMatrix direct = a ^ CMatrix(3, 2, 1.0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "(operator^) Must have equal rows for D-carer product!\n");
  EXPECT_TRUE(IsTheErrorMatrix(direct));
}

// A missing left element makes a difference 0, but a quotient by a scalar does not treat it
// specially, hence the nonzero second element.
TEST(MatrixArithmetic, MissingElementsInDifferencesAndQuotients) {
  const CMatrix a = MatrixOf({{2, kMissingValue}});
  ExpectElements(a - MatrixOf({{1, 1}}), {{1, 0}});
  ExpectElements(a - 1.0, {{1, 0}});
  ExpectElements(a / 2.0, {{1, -0.03394938}});
  ExpectElements(MatrixOf({{6, 8}}) / MatrixOf({{3, 4}}), {{2, 2}});
  ExpectElements(MatrixOf({{2, 3}}).ElementProduct(MatrixOf({{4, 5}})), {{8, 15}});
}

// The exponent is not always a plain power: 0 leaves the elements as they are and -1 takes square
// roots, so 4 becomes 2. Missing elements pass through each of these.
TEST(MatrixArithmetic, PowerKeepsMissingElements) {
  const CMatrix a = MatrixOf({{2, 4, kMissingValue}});
  ExpectElements(a.Power(0), {{2, 4, kMissingValue}});
  ExpectElements(a.Power(1), {{2, 4, kMissingValue}});
  ExpectElements(a.Power(3), {{8, 64, kMissingValue}});
  ExpectElements(a.Power(-1), {{std::sqrt(2.0), 2, kMissingValue}});
  CMatrix p = a.Power(1);
  p(0, 0) = 100.0;  // a new matrix, not a handle on a
  EXPECT_EQ(a(0, 0), 2.0);
}

TEST(MatrixArithmetic, CrossProductsSkipMissingFactors) {
  const double m = kMissingValue;
  const CMatrix a = MatrixOf({{1, m}, {1, 2}});
  // A A' leaves out k where A(r, k) is missing: not symmetric.
  ExpectElements(a.TimesTranspose(), {{1, 1}, {1 + 2 * m, 5}});
  // A'A leaves out k where A(k, c) is missing.
  EXPECT_DOUBLE_EQ(a.TransposeTimes()(0, 1), 1 * 2);
  // Only the factor from column c is tested. For (1, 0) both elements of column 0 are present, so
  // the missing code is multiplied in as a number; for (0, 1) the first term is dropped and 1 * 2
  // remains.
  EXPECT_DOUBLE_EQ(a.TransposeTimes()(1, 0), m * 1 + 2 * 1);
  EXPECT_DOUBLE_EQ(a.TransposeTimes()(1, 1), 4);
  ExpectElements(a.Transpose(), {{1, 1}, {m, 2}});
}

// Brute-force product with the missing rule of the dense product.
CMatrix NaiveProduct(const CMatrix& a, const CMatrix& b) {
  CMatrix c(a.Rows(), b.Cols(), 0.0);
  for (int i = 0; i < a.Rows(); ++i) {
    for (int j = 0; j < b.Cols(); ++j) {
      double sum = 0.0;
      for (int k = 0; k < a.Cols(); ++k) {
        // Only the left factor is tested for missing; a missing element of b would enter the sum
        // as an ordinary number.
        if (!IsMissingValue(a(i, k))) sum += a(i, k) * b(k, j);
      }
      c(i, j) = sum;
    }
  }
  return c;
}

TEST(MatrixProduct, DenseProductMatchesTheDefinition) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> value(-2.0, 2.0);
  for (const auto& [rows, inner, cols] : std::vector<std::array<int, 3>>{
           {1, 1, 1}, {3, 5, 2}, {7, 9, 11}, {4, 13, 6}}) {
    CMatrix a(rows, inner, 0.0);
    CMatrix b(inner, cols, 0.0);
    for (int i = 0; i < rows; ++i) {
      // Missing elements fall on a fixed diagonal pattern: in row 0 they are columns 1, 5 and 9.
      // The 1 x 1 case has none.
      for (int k = 0; k < inner; ++k) a(i, k) = (i + k) % 4 == 1 ? kMissingValue : value(random);
    }
    for (int k = 0; k < inner; ++k) {
      for (int j = 0; j < cols; ++j) b(k, j) = value(random);
    }
    const CMatrix c = a * b;
    const CMatrix expected = NaiveProduct(a, b);
    ASSERT_EQ(c.Rows(), rows);
    ASSERT_EQ(c.Cols(), cols);
    for (int i = 0; i < rows; ++i) {
      for (int j = 0; j < cols; ++j) EXPECT_DOUBLE_EQ(c(i, j), expected(i, j));
    }
  }
}

TEST(MatrixSummaries, SumsMeansAndVarianceSkipMissing) {
  const double m = kMissingValue;
  const CMatrix a = MatrixOf({{1, 2, m}, {3, m, 6}});
  EXPECT_DOUBLE_EQ(a.Sum(), 12);
  EXPECT_DOUBLE_EQ(a.Mean(), 3);
  // The present values 1, 2, 3 and 6 have mean 3. Their squared deviations add up to 14 and are
  // divided by one less than their count.
  EXPECT_DOUBLE_EQ(a.Variance(), (4 + 1 + 0 + 9) / 3.0);
  EXPECT_DOUBLE_EQ(a.ColumnMean(0), 2);
  EXPECT_DOUBLE_EQ(a.ColumnMean(2), 6);
  // A column without any present value has mean 0, while the mean of a whole matrix without one is
  // NaN.
  EXPECT_EQ(MatrixOf({{m}, {m}}).ColumnMean(0), 0.0);
  EXPECT_TRUE(std::isnan(MatrixOf({{m, m}}).Mean()));
}

// A positive precision is the number of decimals. Zero pads six decimals to 12 places, -1 prints
// the number as short as it is, -2 rounds to an integer in 8 places and -3 rounds without padding.
// An empty title drops the heading line.
TEST(MatrixPrint, FormatsByPrecisionCode) {
  const CMatrix a = MatrixOf({{1.5, kMissingValue}});
  EXPECT_EQ(PrintToString(a, "A", 2), "A: (1 x 2)\n1.50   .  \n");
  EXPECT_EQ(PrintToString(a, "", 2), "1.50   .  \n");
  EXPECT_EQ(PrintToString(MatrixOf({{2.25}}), "", 0), "    2.250000 \n");
  EXPECT_EQ(PrintToString(MatrixOf({{2.25}}), "", -1), "2.25 \n");
  EXPECT_EQ(PrintToString(MatrixOf({{2.25}}), "", -2), "       2 \n");
  EXPECT_EQ(PrintToString(MatrixOf({{2.75}}), "", -3), "3 \n");
  EXPECT_EQ(PrintToString(MatrixOf({{2.25}}), "", 3), "2.250 \n");
}

TEST(MatrixDirectProduct, DenseRowsMultiplyOut) {
  // Each left element multiplies the whole right row in turn: 1 gives 3, 4, 5 and 2 gives 6, 8,
  // 10.
  ExpectElements(MatrixOf({{1, 2}}) ^ MatrixOf({{3, 4, 5}}), {{3, 4, 5, 6, 8, 10}});
}

TEST(MatrixSparse, ItemsAreMadeOnReferenceAndListedLatestFirst) {
  CMatrix s(CMatrix::kSparse, 2, 3, 4);
  EXPECT_EQ(s.SparseGet(1, 2), 0.0);
  s.SparseRef(1, 2) = 0.5;
  s.SparseRef(1, 3) = 0.25;
  // Element access counts from 0 here as well, so this is the item that SparseGet(2, 1) reads
  // below.
  s(1, 0) = 2.0;  // element access on the sparse form
  EXPECT_EQ(s.SparseGet(1, 2), 0.5);
  EXPECT_EQ(s.SparseGet(2, 1), 2.0);
  EXPECT_EQ(s.SparseGet(2, 2), 0.0);
  int columns[3];
  // The row argument counts from 0, but the columns returned count from 1. Column 3 was inserted
  // last and therefore comes first.
  ASSERT_EQ(s.GetRowColumns(0, columns), 2);
  EXPECT_EQ(columns[0], 3);
  EXPECT_EQ(columns[1], 2);
  CMatrix shared = s;
  shared.SparseRef(1, 2) = 0.75;
  EXPECT_EQ(s.SparseGet(1, 2), 0.75);

  // The first row already sums to 0.75 + 0.25 = 1, so its items keep their values. The second row
  // sums to 2 + 6 = 8 and becomes 0.25 and 0.75.
  EXPECT_DOUBLE_EQ(s.NormalizeRow(0), 1.0);
  EXPECT_DOUBLE_EQ(s.SparseGet(1, 2), 0.75);
  s.SparseRef(2, 3) = 6.0;
  s.NormalizeRows();
  EXPECT_DOUBLE_EQ(s.SparseGet(2, 1), 0.25);
  EXPECT_DOUBLE_EQ(s.SparseGet(2, 3), 0.75);
}

TEST(MatrixSparse, InsertionsBeyondTheCapacityStillWork) {
  // The last argument is the item capacity, 1 here, and nine items go in. Each value encodes its
  // position, so 23 must come back from (2, 3).
  CMatrix s(CMatrix::kSparse, 3, 3, 1);
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) s.SparseRef(i, j) = 10 * i + j;
  }
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(s.SparseGet(i, j), 10 * i + j);
  }
}

TEST(MatrixSparse, AssignCopiesBetweenForms) {
  const CMatrix dense = MatrixOf({{1, 0}, {0, 2}, {3, 0}});
  CMatrix sparse(CMatrix::kSparse, 3, 2, 6);
  sparse.Assign(dense);
  int columns[2];
  for (int i = 0; i < 3; ++i) EXPECT_EQ(sparse.GetRowColumns(i, columns), 2);  // zeros stored

  // The fill of 9 would show up wherever the assignment failed to write a zero.
  CMatrix back(3, 2, 9.0);
  back.Assign(sparse);
  ExpectElements(back, {{1, 0}, {0, 2}, {3, 0}});

  CMatrix other(CMatrix::kSparse, 3, 2, 6);
  other.Assign(sparse);
  EXPECT_EQ(other.SparseGet(3, 1), 3.0);
  EXPECT_EQ(other.GetRowColumns(1, columns), 2);
}

TEST(MatrixSparse, DirectProductDropsSmallProducts) {
  CMatrix a(CMatrix::kSparse, 1, 2, 2);
  a.SparseRef(1, 1) = 0.5;
  a.SparseRef(1, 2) = 0.5;
  // The four products are 0.00005, 0.5, 0.00005 and 0.5. Only those in columns 2 and 4 are stored,
  // and the others read as 0.
  const CMatrix c = a ^ MatrixOf({{0.0001, 1}});
  ASSERT_TRUE(c.IsSparse());
  ASSERT_EQ(c.Cols(), 4);
  int columns[4];
  ASSERT_EQ(c.GetRowColumns(0, columns), 2);
  EXPECT_EQ(c.SparseGet(1, 2), 0.5);
  EXPECT_EQ(c.SparseGet(1, 4), 0.5);
  EXPECT_EQ(c.SparseGet(1, 1), 0.0);
  EXPECT_EQ(a.SparseGet(1, 1), 0.5);  // the operand is unchanged

  ExpectElements(MatrixOf({{1, 2}}) ^ a, {{0}});  // dense ^ sparse is not defined
}

TEST(MatrixSparse, SparseAndDenseProductsAgree) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  std::bernoulli_distribution present(0.4);
  // Assigning fresh matrices gives each pair its own storage. About 40 percent of the positions
  // are filled, with the same value in both forms.
  auto makePair = [&](int rows, int cols, CMatrix& dense, CMatrix& sparse) {
    dense = CMatrix(rows, cols, 0.0);
    sparse = CMatrix(CMatrix::kSparse, rows, cols, rows * cols);
    for (int i = 0; i < rows; ++i) {
      for (int j = 0; j < cols; ++j) {
        if (!present(random)) continue;
        dense(i, j) = value(random);
        sparse.SparseRef(i + 1, j + 1) = dense(i, j);
      }
    }
  };
  auto expectProduct = [](const CMatrix& product, const CMatrix& expected) {
    ASSERT_FALSE(product.IsSparse());
    ASSERT_EQ(product.Rows(), expected.Rows());
    ASSERT_EQ(product.Cols(), expected.Cols());
    for (int i = 0; i < expected.Rows(); ++i) {
      for (int j = 0; j < expected.Cols(); ++j) {
        // The forms may add the terms in a different order, so the rounding can differ and a small
        // tolerance is needed.
        EXPECT_NEAR(product(i, j), expected(i, j), 1e-14);
      }
    }
  };
  CMatrix aDense, aSparse, bDense, bSparse;
  makePair(5, 7, aDense, aSparse);
  makePair(7, 4, bDense, bSparse);
  const CMatrix expected = NaiveProduct(aDense, bDense);
  expectProduct(aDense * bSparse, expected);
  expectProduct(aSparse * bDense, expected);
  expectProduct(aSparse * bSparse, expected);
  // Every element stored: the sparse-sparse product walks the operand with
  // more items (the right one, then the left one).
  CMatrix bFull(CMatrix::kSparse, 7, 4, 28);
  bFull.Assign(bDense);
  expectProduct(aSparse * bFull, expected);
  CMatrix aFull(CMatrix::kSparse, 5, 7, 35);
  aFull.Assign(aDense);
  expectProduct(aFull * bSparse, expected);
}

TEST(MatrixSparse, DenseOnlyOperationsSeeTheErrorMatrix) {
  CMatrix s(CMatrix::kSparse, 2, 2, 4);
  s.SparseRef(1, 1) = 1.0;
  EXPECT_TRUE(IsTheErrorMatrix(s.Power(2)));
  EXPECT_TRUE(IsTheErrorMatrix(s - 1.0));
  // The sum ignores the stored 1.0, yet printing does read the sparse items.
  EXPECT_EQ(s.Sum(), 0.0);
  EXPECT_EQ(PrintToString(s, "S", 1), "S: (2 x 2)\n1.0 0.0 \n0.0 0.0 \n");
}

}  // namespace
