/*
 * Checks the least-squares report on small data sets whose answers are known or are worked out
 * here by another route. Most tests write a data file into the scratch folder, call WriteOlsReport
 * and compare parts of the report's text; the call returns an empty string on success and a
 * message otherwise. The PRESS statistic and the correlations are instead computed directly on
 * matrices and compared with the hat-matrix formula and Pearson's sums.
 */
#include "analyses/scan/ols_report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "../../foundation/in_scratch_folder.h"

namespace {

using ::testing::HasSubstr;

// Rows of q dependent and p independent values as a data file's text.
std::string DataText(int q, int p, const std::vector<std::vector<double>>& rows) {
  // The first line gives the observations, the dependent and the independent variables, in that
  // order. Each row must hold its q dependent values before its p independent ones. Values are
  // written with six decimals.
  std::string text =
      std::to_string(rows.size()) + " " + std::to_string(q) + " " + std::to_string(p) + "\n";
  for (const std::vector<double>& row : rows) {
    for (double value : row) text += std::to_string(value) + " ";
    text += "\n";
  }
  return text;
}

// The leave-one-out error of the least-squares fit of y on [1 x] through
// the hat matrix: the sum of (e_i / (1 - h_ii))^2, with the normal
// equations solved by Gauss-Jordan elimination.
double PressByHatMatrix(const std::vector<std::vector<double>>& x, const std::vector<double>& y) {
  const std::size_t n = y.size();
  // One column more than x has, for the intercept that row() puts first.
  const std::size_t k = x[0].size() + 1;
  auto row = [&x](std::size_t i) {
    std::vector<double> r{1.0};
    r.insert(r.end(), x[i].begin(), x[i].end());
    return r;
  };
  // [X'X | I] reduced to [I | (X'X)^-1].
  std::vector<std::vector<double>> a(k, std::vector<double>(2 * k, 0.0));
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t r = 0; r < k; ++r)
      for (std::size_t c = 0; c < k; ++c) a[r][c] += row(i)[r] * row(i)[c];
  for (std::size_t r = 0; r < k; ++r) a[r][k + r] = 1.0;
  for (std::size_t p = 0; p < k; ++p) {
    // The pivot is copied because the division changes a[p][p] itself. No rows are exchanged, so
    // the columns of [1 x] must be linearly independent, or a pivot becomes zero.
    const double pivot = a[p][p];
    for (double& v : a[p]) v /= pivot;
    for (std::size_t r = 0; r < k; ++r) {
      if (r == p) continue;
      // Copied before the loop, which sets a[r][p] to zero when c reaches p. Without the copy, the
      // later columns would stay unreduced.
      const double f = a[r][p];
      for (std::size_t c = 0; c < 2 * k; ++c) a[r][c] -= f * a[p][c];
    }
  }
  std::vector<double> beta(k, 0.0);
  // The right half of a is now the inverse, so this is beta = (X'X)^-1 X'y.
  for (std::size_t r = 0; r < k; ++r)
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t c = 0; c < k; ++c) beta[r] += a[r][k + c] * row(i)[c] * y[i];
  double press = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::vector<double> xi = row(i);
    double fitted = 0.0;
    double h = 0.0;
    for (std::size_t r = 0; r < k; ++r) {
      fitted += beta[r] * xi[r];
      for (std::size_t c = 0; c < k; ++c) h += xi[r] * a[r][k + c] * xi[c];
    }
    // Dividing by 1 - h gives the error of a fit without observation i, so no fit has to be
    // repeated. An observation with h = 1 would divide by zero.
    press += std::pow((y[i] - fitted) / (1.0 - h), 2);
  }
  return press;
}

class OlsReportTest : public InScratchFolder {};

TEST_F(OlsReportTest, AnExactLinearRelationFitsWithR2OfOne) {
  // y = 1 + 2 x1 - x2.
  std::vector<std::vector<double>> rows;
  // Each x1 meets each x2, which gives eight rows and no correlation between the two. The row of
  // x1 = 3 and x2 = 4 has y = 1 + 6 - 4 = 3.
  for (double x1 : {0.0, 1.0, 2.0, 3.0})
    for (double x2 : {1.0, 4.0}) rows.push_back({1 + 2 * x1 - x2, x1, x2});
  folder().Write("exact.dat", DataText(1, 2, rows));
  ASSERT_EQ(WriteOlsReport(folder().File("exact.dat"), "fuel-rlt.txt"), "");
  const std::string report = folder().Read("fuel-rlt.txt");
  EXPECT_THAT(report,
              HasSubstr("B Matrix: (3 x 1)\n    1.000000 \n    2.000000 \n   -1.000000 \n"));
  EXPECT_THAT(report, HasSubstr("R2 Matrix: (1 x 1)\n    1.000000 \n"));
  EXPECT_THAT(report, HasSubstr("PRESS: (1 x 1)\n    0.000000 \n"));
  // x1 and x2 are uncorrelated by construction.
  EXPECT_THAT(report, HasSubstr("X correlation: (2 x 2)\n    1.000000     0.000000 \n"));
}

TEST_F(OlsReportTest, PressMatchesTheHatMatrixAndTheCriteriaTheResidualSum) {
  const std::vector<std::vector<double>> x = {{1, 3}, {2, 1}, {3, 4}, {4, 1},
                                              {5, 5}, {6, 9}, {7, 2}, {8, 6}};
  const std::vector<double> y1 = {2.1, 3.9, 6.2, 7.8, 10.3, 11.7, 14.2, 15.9};
  const std::vector<double> y2 = {1.0, 0.2, 1.9, -0.4, 2.2, 4.1, 0.3, 2.8};
  CMatrix xm(8, 2, 0.0);
  CMatrix ym(8, 2, 0.0);
  for (int i = 0; i < 8; ++i) {
    xm(i, 0) = x[i][0];
    xm(i, 1) = x[i][1];
    ym(i, 0) = y1[i];
    ym(i, 1) = y2[i];
  }
  const CMatrix press = PressStatistic(xm, ym);
  // The result has one row with a column for each dependent variable, and each column must equal
  // the error of its own separate fit.
  EXPECT_NEAR(press(0, 0), PressByHatMatrix(x, y1), 1e-9);
  EXPECT_NEAR(press(0, 1), PressByHatMatrix(x, y2), 1e-9);

  const CMatrix c = CorrelationMatrix(xm);
  // Pearson's r of the two columns, from the sums.
  double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
  for (const std::vector<double>& r : x) {
    sx += r[0];
    sy += r[1];
    sxx += r[0] * r[0];
    syy += r[1] * r[1];
    sxy += r[0] * r[1];
  }
  const double r = (8 * sxy - sx * sy) / std::sqrt((8 * sxx - sx * sx) * (8 * syy - sy * sy));
  EXPECT_NEAR(c(0, 1), r, 1e-12);
  EXPECT_NEAR(c(1, 0), r, 1e-12);
  EXPECT_NEAR(c(0, 0), 1.0, 1e-12);
}

TEST_F(OlsReportTest, ForwardSelectionKeepsTheBestVariablesOfEachSize) {
  // y1 follows x3, then x1; y2 follows x2, then x3.
  std::vector<std::vector<double>> rows;
  // The same noise serves both variables, forwards for the first and backwards for the second.
  const double noise[] = {0.3, -0.2, 0.1, -0.4, 0.2, 0.0, -0.1, 0.35, -0.3, 0.15};
  for (int i = 0; i < 10; ++i) {
    const double x1 = i % 3;
    const double x2 = (i * 7) % 5;
    const double x3 = i;
    rows.push_back({3 * x3 + 0.8 * x1 + noise[i], 2 * x2 + 0.3 * x3 + noise[9 - i], x1, x2, x3});
  }
  folder().Write("select.dat", DataText(2, 3, rows));
  ASSERT_EQ(WriteOlsReport(folder().File("select.dat"), "fuel-rlt.txt"), "");
  const std::string report = folder().Read("fuel-rlt.txt");
  // The flags kept after each model size.
  std::vector<std::string> kept;
  // The line of dashes is part of the search text, so flags printed elsewhere without it are not
  // taken for those kept.
  const std::string marker = "------------------\nxflag: (2 x 3)\n";
  for (std::size_t at = report.find(marker); at != std::string::npos;
       at = report.find(marker, at + 1)) {
    const std::size_t rows_start = at + marker.size();
    kept.push_back(
        report.substr(rows_start, report.find("------------------", rows_start) - rows_start));
  }
  ASSERT_EQ(kept.size(), 3u);
  // Each row is a dependent variable and each column an independent one. The first row picks x3,
  // the second x2.
  EXPECT_EQ(kept[0], "       0        0        1 \n       0        1        0 \n");
  // A variable that was kept stays in: y1 adds x1 to x3, and y2 adds x3 to x2.
  EXPECT_EQ(kept[1], "       1        0        1 \n       0        1        1 \n");
  EXPECT_EQ(kept[2], "       1        1        1 \n       1        1        1 \n");
  // Sizes 1, 2 and 3 try 3, 2 and 1 positions for both variables.
  int fits = 0;
  for (std::size_t at = report.find("mknum = "); at != std::string::npos;
       at = report.find("mknum = ", at + 1))
    ++fits;
  EXPECT_EQ(fits, 12);
  EXPECT_THAT(report, HasSubstr("mknum = 2, p = 3, t = 2\n"));
}

TEST_F(OlsReportTest, ADataFileThatCannotServeSaysWhy) {
  struct Case {
    const char* text;  // nullptr: no file
    const char* message;
  };
  const std::string path = folder().File("bad.dat");
  // The third file promises 5 * 2 = 10 values and holds six. In the last, the intercept and two
  // slopes would use up all three observations.
  const Case cases[] = {
      {nullptr, "Veltrixpad cannot open the file <%s>. "},
      {"3 1\n",
       "The file <%s> does not begin with the numbers of observations, dependent and "
       "independent variables. "},
      {"5 1 1\n1 2\n3 4\n5 6\n",
       "The file <%s> holds fewer values than its 5 observations of 2 "
       "variables need. "},
      {"3 1 2\n1 2 3\n4 5 6\n7 8 9\n",
       "The regression of 3 observations on 2 independent variables needs at least 4 "
       "observations. "},
  };
  for (const Case& c : cases) {
    // Without this, a case with no file would find one left by an earlier case.
    std::filesystem::remove(path);
    if (c.text != nullptr) folder().Write("bad.dat", c.text);
    std::string expected = c.message;
    // The last message names no file, so there is nothing to replace in it.
    if (const std::size_t at = expected.find("%s"); at != std::string::npos)
      expected.replace(at, 2, path);
    EXPECT_EQ(WriteOlsReport(path, "fuel-rlt.txt"), expected);
  }
  EXPECT_FALSE(Exists("fuel-rlt.txt"));
}

}  // namespace
