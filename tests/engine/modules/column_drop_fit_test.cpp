#include "engine/modules/column_drop_fit.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "regression_fixtures.h"

namespace engine::testing {
namespace {

// A design of random columns (column 1 the intercept) and a response, with
// the rise of the residual sum of squares when a group of columns leaves
// computed by a fit of the reduced design.
class ColumnDropFitTest : public ::testing::Test {
 protected:
  static constexpr int kRows = 30;

  std::vector<double> random_column() {
    std::vector<double> column(kRows);
    for (double& value : column) value = normal(random);
    return column;
  }

  void fit() {
    const int c = static_cast<int>(columns.size());
    storage.assign(static_cast<std::size_t>(c) + 1, std::vector<double>(kRows + 1, 0.0));
    rows.assign(static_cast<std::size_t>(c) + 1, nullptr);
    norms.assign(static_cast<std::size_t>(c) + 1, 0.0);
    for (int j = 1; j <= c; ++j) {
      for (int i = 1; i <= kRows; ++i) {
        storage[j][i] = columns[j - 1][i - 1];
        norms[j] += storage[j][i] * storage[j][i];
      }
      rows[j] = storage[j].data();
    }
    std::vector<double> y1(kRows + 1, 0.0);
    for (int i = 1; i <= kRows; ++i) y1[i] = y[i - 1];
    residual.assign(kRows + 1, 0.0);
    drop_fit.factorise(rows.data(), norms.data(), c, kRows, y1.data(), residual.data());
  }

  // The rise when columns first..first+count-1 (1-based) leave, refitted.
  double refitted_rise(int first, int count) const {
    std::vector<std::vector<double>> reduced;
    for (int j = 1; j <= static_cast<int>(columns.size()); ++j) {
      if (j < first || j >= first + count) reduced.push_back(columns[j - 1]);
    }
    return least_squares_rss(reduced, y) - least_squares_rss(columns, y);
  }

  void expect_rise(int first, int count) {
    double rise = -1.0;
    ASSERT_TRUE(drop_fit.rise_without(first, count, &rise)) << first;
    const double expected = refitted_rise(first, count);
    EXPECT_NEAR(rise, expected, 1e-9 * (1.0 + expected)) << first;
  }

  std::mt19937 random{31};
  std::normal_distribution<double> normal{0.0, 1.0};
  std::vector<std::vector<double>> columns;
  std::vector<double> y;
  std::vector<std::vector<double>> storage;
  std::vector<double*> rows;
  std::vector<double> norms;
  std::vector<double> residual;
  ColumnDropFit drop_fit;
};

TEST_F(ColumnDropFitTest, IndependentColumnsRiseAsTheirReducedFits) {
  columns.assign(1, std::vector<double>(kRows, 1.0));
  for (int j = 0; j < 5; ++j) columns.push_back(random_column());
  y = random_column();
  fit();
  EXPECT_EQ(drop_fit.rank(), 6);
  EXPECT_NEAR(drop_fit.rss(), least_squares_rss(columns, y), 1e-10);
  for (int j = 2; j <= 6; ++j) expect_rise(j, 1);
  for (int j = 2; j <= 5; ++j) expect_rise(j, 2);
}

TEST_F(ColumnDropFitTest, DependentColumnsGiveBackTheDirectionsTheyInvolve) {
  columns.assign(1, std::vector<double>(kRows, 1.0));
  for (int j = 0; j < 5; ++j) columns.push_back(random_column());
  std::vector<double> combination(kRows);
  for (int i = 0; i < kRows; ++i) combination[i] = columns[2][i] - 2.0 * columns[4][i];
  columns.push_back(combination);  // column 7 = column 3 - 2 column 5
  columns.push_back(columns[1]);   // column 8 = column 2
  y = random_column();
  fit();
  EXPECT_EQ(drop_fit.rank(), 6);
  for (int j = 2; j <= 8; ++j) expect_rise(j, 1);
  double rise = -1.0;
  ASSERT_TRUE(drop_fit.rise_without(3, 1, &rise));
  EXPECT_EQ(rise, 0.0);
  ASSERT_TRUE(drop_fit.rise_without(4, 1, &rise));
  EXPECT_GT(rise, 0.0);
}

TEST_F(ColumnDropFitTest, PairsOfColumnsAndTheCaseThatNeedsARefit) {
  // Groups (2,3), (4,5), (6,7) after the intercept; column 7 repeats column 4.
  columns.assign(1, std::vector<double>(kRows, 1.0));
  for (int j = 0; j < 5; ++j) columns.push_back(random_column());
  columns.push_back(columns[3]);
  y = random_column();
  fit();
  EXPECT_EQ(drop_fit.rank(), 6);
  expect_rise(2, 2);
  expect_rise(6, 2);
  // Column 7 gives back the direction of column 4 but not that of column 5.
  double rise = -1.0;
  EXPECT_FALSE(drop_fit.rise_without(4, 2, &rise));
}

TEST_F(ColumnDropFitTest, DroppedColumnsLeaveTheFitOfTheSmallerModel) {
  columns.assign(1, std::vector<double>(kRows, 1.0));
  for (int j = 0; j < 7; ++j) columns.push_back(random_column());
  y = random_column();
  fit();
  // Drop column 3, then the pair that were columns 5 and 6, as backward
  // elimination does; the factor must answer as a fit of what is left.
  drop_fit.drop_columns(3, 1);
  columns.erase(columns.begin() + 2);
  EXPECT_NEAR(drop_fit.rss(), least_squares_rss(columns, y), 1e-10);
  drop_fit.drop_columns(4, 2);
  columns.erase(columns.begin() + 3, columns.begin() + 5);
  EXPECT_NEAR(drop_fit.rss(), least_squares_rss(columns, y), 1e-10);
  EXPECT_EQ(drop_fit.rank(), 5);
  for (int j = 2; j <= 5; ++j) expect_rise(j, 1);
  expect_rise(2, 2);
}

}  // namespace
}  // namespace engine::testing
