/*
 * Tests the numeric helpers of the data set code on small inputs whose results can be worked out
 * by hand: a standard deviation, several sorts, marker lookup, a Cholesky factorization and array
 * swaps. Many of the helpers take tables of row pointers, so the tests build plain arrays, point
 * into them, and then read the arrays to see what changed. The two tests with random input use
 * fixed seeds and therefore repeat exactly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "dataset/array_swaps.h"
#include "dataset/bubble_sorts.h"
#include "dataset/cholesky_decompose.h"
#include "dataset/dataset_statistics.h"
#include "dataset/source_data.h"
#include "foundation/missing_value.h"

namespace {

using ::testing::ElementsAre;

// With the missing value left out, 1, 2 and 3 have mean 2 and squared deviations 1 + 0 + 1 = 2.
// Divided by n - 1 = 2 this gives exactly 1; dividing by n = 3 would give about 0.816.
TEST(TraitStdDev, LeavesOutMissingValues) {
  CSourceData d(4, 1, 2);
  d.m_sampleSize = 4;
  d.m_traits[0].m_rawValues = {1, 2, kMissingValue, 3};
  EXPECT_DOUBLE_EQ(GetTraitStdDev(d, 0), 1.0);
}

TEST(BubbleSorts, SortAsTheirCallersNeed) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> uniform(-5, 5);
  std::vector<double> values(50);
  // Rounding leaves at most 11 distinct values from -5 to 5 among the 50, so the sort is bound to
  // meet equal values.
  for (double& v : values) v = std::round(uniform(random));
  std::vector<double> expected = values;
  std::sort(expected.begin(), expected.end(), std::greater<>());
  SortDescending(values.data(), 50);
  EXPECT_EQ(values, expected);

  int ints[] = {3, -1, 7, 0, 3};
  SortIntsAscending(ints, 5);
  EXPECT_THAT(ints, ElementsAre(-1, 0, 3, 3, 7));

  double rows[3][2] = {{1, 9}, {3, 7}, {2, 8}};
  double* table[] = {rows[0], rows[1], rows[2]};
  // The sort works within a column and does not move whole rows: column 0 goes from 1, 3, 2 to 3,
  // 2, 1 while column 1 keeps 9, 7, 8 in its own order unless it is sorted too. Here both end up
  // descending.
  SortColumnsDescending(table, 3, 0, 1);
  EXPECT_THAT(rows[0], ElementsAre(3, 9));
  EXPECT_THAT(rows[1], ElementsAre(2, 8));
  EXPECT_THAT(rows[2], ElementsAre(1, 7));
  double other[2][1] = {{1}, {4}};
  double* otherTable[] = {other[0], other[1]};
  double** tables[] = {table, otherTable};
  // Column 0 is now 0, 2, 1, so the next sort has to bring the 2 to the top; in the other table 4
  // has to rise above 1.
  rows[0][0] = 0;
  SortTableColumnsDescending(tables, 2, 2, 1);
  EXPECT_EQ(rows[0][0], 2);
  EXPECT_EQ(other[0][0], 4);

  int first[] = {2, 1, 1};
  int second[] = {5, 30, 10};
  // Pairs stay together and are ordered by the first number, then by the second: (2,5), (1,30),
  // (1,10) become (1,10), (1,30), (2,5).
  SortQtlPairs(3, first, second);
  EXPECT_THAT(first, ElementsAre(1, 1, 2));
  EXPECT_THAT(second, ElementsAre(10, 30, 5));

  int chromosomes[] = {2, 1, 1};
  double positions[] = {10.0, 50.0, 20.0};
  int pairFirst[] = {0};
  int pairSecond[] = {2};
  // The pair arrays hold 0-based indices of QTLs, so they must follow the sort. QTL 0 (chromosome
  // 2, position 10) moves to index 2 and QTL 2 (chromosome 1, position 20) to index 0, which turns
  // the pair (0, 2) into (2, 0).
  SortQtlsWithEpistasis(3, chromosomes, positions, 1, pairFirst, pairSecond);
  EXPECT_THAT(chromosomes, ElementsAre(1, 1, 2));
  EXPECT_THAT(positions, ElementsAre(20.0, 50.0, 10.0));
  EXPECT_EQ(pairFirst[0], 2);
  EXPECT_EQ(pairSecond[0], 0);
}

// Builds a data set of one chromosome with its markers at the given positions, in the given order.
CSourceData MarkersAt(const std::vector<double>& positions) {
  CSourceData d(1, 1, static_cast<int>(positions.size()));
  d.m_chromosomeCount = 1;
  d.m_markerCounts[0] = static_cast<int>(positions.size());
  for (size_t k = 0; k < positions.size(); ++k) d.m_markers[0][k].m_position = positions[k];
  return d;
}

TEST(QtlPositions, FlankingMarkersAndFreePositions) {
  const CSourceData three = MarkersAt({0, 10, 20});
  // A position on an inner marker belongs to the interval on its right (10 gives 1, 2), but the
  // last marker closes the last interval (20 gives 1, 2). Past the end both indices are -1; before
  // the first marker only the left one is.
  const std::pair<double, std::pair<int, int>> flanks[] = {
      {5, {0, 1}}, {10, {1, 2}}, {20, {1, 2}}, {25, {-1, -1}}, {-1, {-1, 0}}};
  for (const auto& [x, expected] : flanks) {
    // 9 is no expected index, so a result left unwritten would show.
    int left = 9, right = 9;
    FindFlankingMarkers(0, x, left, right, three);
    EXPECT_EQ(std::make_pair(left, right), expected) << x;
  }

  const CSourceData d = MarkersAt({0, 10, 20, 30});
  const int chromosomes[] = {0};
  const double qtl[] = {12};
  EXPECT_EQ(IsQtlPositionFree(0, 25, 1, chromosomes, qtl, 3, 0, d), 1);
  // 14 lies 2 from the QTL at 12, inside the window of 3. The checks after it refuse the position
  // of the last marker, a position before the first marker, and a chromosome index that the data
  // set lacks.
  EXPECT_EQ(IsQtlPositionFree(0, 14, 1, chromosomes, qtl, 3, 0, d), 0);
  EXPECT_EQ(IsQtlPositionFree(0, 30, 1, chromosomes, qtl, 3, 0, d), 0);
  EXPECT_EQ(IsQtlPositionFree(0, -1, 1, chromosomes, qtl, 3, 0, d), 0);
  EXPECT_EQ(IsQtlPositionFree(1, 5, 1, chromosomes, qtl, 3, 0, d), 0);
  // 25 is 13 away from the QTL and so outside the window of 9; the argument after the window alone
  // decides between this refusal and the acceptance that follows.
  EXPECT_EQ(IsQtlPositionFree(0, 25, 1, chromosomes, qtl, 9, 1, d), 0);
  EXPECT_EQ(IsQtlPositionFree(0, 25, 1, chromosomes, qtl, 9, 0, d), 1);
  // A window reaching past the last marker counts up to the last marker.
  const double nearEnd[] = {28};
  // The window around 28 runs from 13 to 43, beyond the last marker at 30: 5 lies below it, 15
  // inside.
  EXPECT_EQ(IsQtlPositionFree(0, 5, 1, chromosomes, nearEnd, 15, 1, d), 1);
  EXPECT_EQ(IsQtlPositionFree(0, 15, 1, chromosomes, nearEnd, 15, 1, d), 0);
  // A QTL on another chromosome does not count.
  const int elsewhere[] = {1};
  EXPECT_EQ(IsQtlPositionFree(0, 14, 1, elsewhere, qtl, 3, 0, d), 1);
}

TEST(CholeskyDecompose, FactorsPositiveDefiniteMatrices) {
  double two[2][2] = {{4, 2}, {2, 3}};
  double* a[] = {two[0], two[1]};
  double diagonal[4] = {};
  // The factor's diagonal goes to its own array and the rest into the lower triangle: sqrt(4) = 2,
  // then 2 / 2 = 1, then sqrt(3 - 1 * 1) = sqrt(2).
  EXPECT_EQ(CholeskyDecompose(a, 2, diagonal), 1);
  EXPECT_DOUBLE_EQ(diagonal[0], 2);
  EXPECT_DOUBLE_EQ(diagonal[1], std::sqrt(2.0));
  EXPECT_DOUBLE_EQ(two[1][0], 1);
  EXPECT_DOUBLE_EQ(two[0][1], 2);  // the upper triangle stays

  double indefinite[2][2] = {{1, 2}, {2, 1}};
  double* b[] = {indefinite[0], indefinite[1]};
  // The second pivot would be 1 - 2 * 2 = -3, which has no real root, so the return value is 0.
  EXPECT_EQ(CholeskyDecompose(b, 2, diagonal), 0);

  // L L' gives back A for a random positive definite matrix A = M M' + I.
  std::mt19937 random(3);
  std::uniform_real_distribution<double> uniform(-1, 1);
  double m[4][4], full[4][4], work[4][4];
  for (auto& row : m) {
    for (double& v : row) v = uniform(random);
  }
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      full[i][j] = i == j ? 1 : 0;
      for (int k = 0; k < 4; ++k) full[i][j] += m[i][k] * m[j][k];
      // The factorization overwrites its input, so full keeps the matrix for the comparison.
      work[i][j] = full[i][j];
    }
  }
  double* w[] = {work[0], work[1], work[2], work[3]};
  ASSERT_EQ(CholeskyDecompose(w, 4, diagonal), 1);
  // Puts L together from its two places. Entries above the diagonal must be given as 0, since work
  // still holds the input there.
  const auto l = [&](int i, int j) { return i == j ? diagonal[i] : i > j ? work[i][j] : 0.0; };
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      double product = 0;
      for (int k = 0; k < 4; ++k) product += l(i, k) * l(j, k);
      EXPECT_NEAR(product, full[i][j], 1e-12);
    }
  }
}

TEST(ArraySwaps, ExchangeOneBasedRowsPlanesAndBlocks) {
  int x = 1, y = 2;
  SwapInt(&x, &y);
  EXPECT_EQ(x, 2);
  // Index 0 of every dimension is unused, as in 1-based arrays.
  int rowData[3][3] = {{0, 0, 0}, {0, 1, 2}, {0, 3, 4}};
  int* rows[] = {rowData[0], rowData[1], rowData[2]};
  SwapIntRows(rows, 1, 2, 2);
  // The check reads the storage and not the pointer table, so the elements themselves must have
  // been exchanged.
  EXPECT_THAT(rowData[1], ElementsAre(0, 3, 4));

  double planeData[3][2][3] = {};
  planeData[1][1][2] = 5;
  planeData[2][1][1] = 7;
  double* planeRows[3][2];
  double** planes[3];
  for (int p = 0; p < 3; ++p) {
    for (int r = 0; r < 2; ++r) planeRows[p][r] = planeData[p][r];
    planes[p] = planeRows[p];
  }
  // The two marked elements sit at different places, so each must arrive in the other plane at its
  // own row and column.
  SwapDoublePlanes(planes, 1, 2, 1, 2);
  EXPECT_EQ(planeData[2][1][2], 5);
  EXPECT_EQ(planeData[1][1][1], 7);

  int blockData[3][2][2][2] = {};
  blockData[1][1][1][1] = 9;
  int* blockRows[3][2][2];
  int** blockPlanes[3][2];
  int*** blocks[3];
  for (int b = 0; b < 3; ++b) {
    for (int i = 0; i < 2; ++i) {
      for (int j = 0; j < 2; ++j) blockRows[b][i][j] = blockData[b][i][j];
      blockPlanes[b][i] = blockRows[b][i];
    }
    blocks[b] = blockPlanes[b];
  }
  // The last three arguments are the upper bounds of the inner dimensions; with 1 for each and
  // index 0 unused, a block has the one element that is checked.
  SwapIntBlocks(blocks, 1, 2, 1, 1, 1);
  EXPECT_EQ(blockData[2][1][1][1], 9);
  EXPECT_EQ(blockData[1][1][1][1], 0);
}

}  // namespace
