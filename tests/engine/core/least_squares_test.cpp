/*
 * Checks least_squares_qr against an independent solution by normal equations, on full-rank
 * designs and on designs with duplicate or zero columns, then checks vector_sum and the two
 * workspaces. The plain tests go through fit, which turns 0-based columns into the 1-based arrays
 * the solver takes and hands back 0-based results. The workspace tests write to the workspace's
 * own arrays and count live blocks, to show that a fit allocates nothing and a release leaves
 * nothing.
 */
#include "engine/core/least_squares.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/engine_state.h"
#include "engine/core/linpak_workspace.h"
#include "engine/core/offset_vector.h"
#include "engine/core/run_memory.h"
#include "engine_test_support.h"

namespace engine {
namespace {

using Columns = std::vector<std::vector<double>>;  // the design, column by column

// Solves the normal equations X'X b = X'y of the given columns by Gaussian
// elimination with partial pivoting.
std::vector<double> normal_equations(const Columns& columns, const std::vector<double>& y) {
  const std::size_t p = columns.size();
  // Columns 0 to p-1 hold X'X and column p holds X'y, so each row operation updates the right-hand
  // side too.
  std::vector<std::vector<double>> a(p, std::vector<double>(p + 1, 0.0));
  for (std::size_t j = 0; j < p; ++j) {
    for (std::size_t k = 0; k < p; ++k) {
      for (std::size_t i = 0; i < y.size(); ++i) a[j][k] += columns[j][i] * columns[k][i];
    }
    for (std::size_t i = 0; i < y.size(); ++i) a[j][p] += columns[j][i] * y[i];
  }
  for (std::size_t c = 0; c < p; ++c) {
    std::size_t best = c;
    for (std::size_t r = c + 1; r < p; ++r) {
      if (std::fabs(a[r][c]) > std::fabs(a[best][c])) best = r;
    }
    std::swap(a[c], a[best]);
    // Clears column c above the pivot as well as below it, which leaves a diagonal matrix and
    // makes back substitution unnecessary.
    for (std::size_t r = 0; r < p; ++r) {
      if (r == c) continue;
      // The pivot is zero if the columns are linearly dependent, so callers must pass a full-rank
      // design; the duplicate and zero column tests pass the reduced one.
      const double factor = a[r][c] / a[c][c];
      // Starting at c is enough because the pivot row already has zeros to its left. The factor is
      // computed beforehand because the first step overwrites a[r][c].
      for (std::size_t k = c; k <= p; ++k) a[r][k] -= factor * a[c][k];
    }
  }
  std::vector<double> b(p);
  for (std::size_t j = 0; j < p; ++j) b[j] = a[j][p] / a[j][j];
  return b;
}

// One fit through least_squares_qr on 1-based copies of the design.
struct Fit {
  // Zero means success; after a failure b and rsd still hold the value they were filled with.
  int result = 0;
  std::vector<double> b;    // [0..p-1]
  std::vector<double> rsd;  // [0..n-1]
  std::vector<int> jpvt;    // [0..p-1]
};

Fit fit(const Columns& columns, const std::vector<double>& y, double tol = 0.0,
        double previous = 0.0) {
  const int p = static_cast<int>(columns.size());
  const int n = static_cast<int>(y.size());
  // Slot 0 of every array is padding: rows[j][i] is observation i of column j, both counted from
  // 1, and rows[0] stays null.
  std::vector<std::vector<double>> storage(p + 1, std::vector<double>(n + 1));
  std::vector<double*> rows(p + 1);
  for (int j = 1; j <= p; ++j) {
    for (int i = 1; i <= n; ++i) storage[j][i] = columns[j - 1][i - 1];
    rows[j] = storage[j].data();
  }
  std::vector<double> y1(n + 1);
  for (int i = 1; i <= n; ++i) y1[i] = y[i - 1];
  const std::vector<double> y_before = y1;
  // Both outputs start at a known value, so a test can tell whether a failed fit wrote to them.
  std::vector<double> b(p + 1, previous);
  std::vector<double> rsd(n + 1, previous);
  std::vector<double> qraux(p + 1);
  std::vector<int> jpvt(p + 1, 7);
  int rank = 0;
  Fit out;
  out.result = least_squares_qr(rows.data(), n, n, p, y1.data(), tol, b.data(), rsd.data(), &rank,
                                jpvt.data(), qraux.data());
  // The solver must not change y, whether or not the fit succeeds.
  EXPECT_EQ(y1, y_before);
  out.b.assign(b.begin() + 1, b.end());
  out.rsd.assign(rsd.begin() + 1, rsd.end());
  out.jpvt.assign(jpvt.begin() + 1, jpvt.end());
  return out;
}

std::vector<double> residuals(const Columns& columns, const std::vector<double>& y,
                              const std::vector<double>& b) {
  std::vector<double> r = y;
  for (std::size_t j = 0; j < columns.size(); ++j) {
    for (std::size_t i = 0; i < y.size(); ++i) r[i] -= b[j] * columns[j][i];
  }
  return r;
}

void expect_near(const std::vector<double>& actual, const std::vector<double>& expected,
                 double tolerance) {
  // A failed ASSERT returns from this helper only, not from the calling test; it keeps the loop
  // from indexing past the shorter vector.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
  }
}

// jpvt holds 1-based column numbers at 0-based positions, so three columns left in place read {1,
// 2, 3}.
bool is_identity(const std::vector<int>& jpvt) {
  for (std::size_t j = 0; j < jpvt.size(); ++j) {
    if (jpvt[j] != static_cast<int>(j + 1)) return false;
  }
  return true;
}

// A full-rank design whose columns differ widely in size, so the pivoting
// reorders them: intercept, three covariates and a dummy.
Columns covariate_design(std::vector<double>& y) {
  const int n = 15;
  Columns columns(5, std::vector<double>(n));
  y.assign(n, 0.0);
  for (int i = 0; i < n; ++i) {
    columns[0][i] = 1.0;
    columns[1][i] = 0.01 * std::sin(1.3 * i);
    // Stays between 15 and 65, while the column before it never exceeds 0.01 in size.
    columns[2][i] = 40.0 + 25.0 * std::cos(0.7 * i + 0.2);
    columns[3][i] = (i % 3) - 1.0;
    columns[4][i] = 3.0 * std::sqrt(i + 1.0);
    // The last sine term is noise outside the design, so the residuals are not zero and the fitted
    // coefficients only approximate the factors written here.
    y[i] = 2.0 + 50.0 * columns[1][i] - 0.3 * columns[2][i] + 1.5 * columns[3][i] +
           0.8 * columns[4][i] + std::sin(5.1 * i);
  }
  return columns;
}

TEST(LeastSquaresTest, FullRankFitSolvesTheNormalEquationsInTheOriginalColumnOrder) {
  std::vector<double> y;
  const Columns columns = covariate_design(y);
  const Fit result = fit(columns, y);
  ASSERT_EQ(result.result, 0);
  // Unless columns were really swapped, the check of b below would not show that the solver
  // returns coefficients in the caller's order.
  EXPECT_FALSE(is_identity(result.jpvt));
  expect_near(result.b, normal_equations(columns, y), 1e-8);
  expect_near(result.rsd, residuals(columns, y, result.b), 1e-9);
}

TEST(LeastSquaresTest, ExactLineHasZeroIntercept) {
  const Fit result = fit({{1, 1, 1, 1}, {1, 2, 3, 4}}, {2, 4, 6, 8});
  ASSERT_EQ(result.result, 0);
  expect_near(result.b, {0.0, 2.0}, 1e-12);
  expect_near(result.rsd, {0, 0, 0, 0}, 1e-12);
}

TEST(LeastSquaresTest, DuplicateColumnIsDroppedWithCoefficientZero) {
  const std::vector<double> y = {3, 5, 4, 9};
  const Fit result = fit({{1, 1, 1, 1}, {1, 1, 1, 1}}, y);
  ASSERT_EQ(result.result, 0);
  EXPECT_EQ(result.b[1], 0.0);
  // One constant column remains, so the fit is the mean of y, 21 / 4 = 5.25, and the first
  // residual is 3 - 5.25 = -2.25.
  EXPECT_NEAR(result.b[0], 5.25, 1e-12);
  expect_near(result.rsd, {-2.25, -0.25, -1.25, 3.75}, 1e-12);
}

TEST(LeastSquaresTest, DuplicateColumnInAWiderDesignGivesTheReducedFit) {
  std::vector<double> y;
  Columns columns = covariate_design(y);
  const Columns reduced = columns;
  columns.insert(columns.begin() + 2, columns[3]);  // a copy of the dummy, now columns 2 and 4
  // A copy that is not exactly cancelled needs a small tolerance to be dropped.
  const Fit result = fit(columns, y, 1e-10);
  ASSERT_EQ(result.result, 0);
  const std::vector<double> expected = normal_equations(reduced, y);
  ASSERT_TRUE(result.b[2] == 0.0 || result.b[4] == 0.0);
  // Either copy may be the one dropped. The other then carries the whole coefficient, so the sum
  // is compared.
  EXPECT_NEAR(result.b[2] + result.b[4], expected[3], 1e-8);
  // The insertion moved later columns up by one: reduced columns 2 and 4 are now 3 and 5. Reduced
  // column 3 was covered by the sum above.
  expect_near({result.b[0], result.b[1], result.b[3], result.b[5]},
              {expected[0], expected[1], expected[2], expected[4]}, 1e-8);
  expect_near(result.rsd, residuals(reduced, y, expected), 1e-9);
}

TEST(LeastSquaresTest, ZeroColumnIsDroppedAndTheOthersFitAlone) {
  std::vector<double> y;
  Columns columns = covariate_design(y);
  const Columns reduced = columns;
  columns.insert(columns.begin() + 1, std::vector<double>(y.size(), 0.0));
  // Unlike the copied column above, a zero column is dropped even with the default tolerance of
  // 0.0.
  const Fit result = fit(columns, y);
  ASSERT_EQ(result.result, 0);
  EXPECT_EQ(result.b[1], 0.0);
  const std::vector<double> expected = normal_equations(reduced, y);
  expect_near({result.b[0], result.b[2], result.b[3], result.b[4], result.b[5]}, expected, 1e-8);
  expect_near(result.rsd, residuals(reduced, y, expected), 1e-9);
}

TEST(LeastSquaresTest, AllZeroDesignFailsAndLeavesTheOutputsAlone) {
  const Fit result = fit({{0, 0, 0}, {0, 0, 0}}, {1, 2, 3}, 0.0, 42.0);
  EXPECT_NE(result.result, 0);
  // A tolerance of 0.0 demands that the 42.0 put in before the call is still there exactly.
  expect_near(result.b, {42.0, 42.0}, 0.0);
  expect_near(result.rsd, {42.0, 42.0, 42.0}, 0.0);
}

TEST(LeastSquaresTest, VectorSumAddsTheVisitedElementsWithTheirSigns) {
  const double x[] = {0, 1, -2, 3, 10, -4};
  EXPECT_EQ(vector_sum(3, x, 1), 2.0);
  // The first argument counts the elements visited, not the last index: step 2 takes x[1], x[3]
  // and x[5], giving 0.
  EXPECT_EQ(vector_sum(3, x, 2), 1.0 + 3.0 - 4.0);
  // A length below 1 gives -1.0, not an empty sum of 0.
  EXPECT_EQ(vector_sum(0, x, 1), -1.0);
  EXPECT_EQ(vector_sum(-2, x, 1), -1.0);
}

class LinpakWorkspaceTest : public testing::EngineTest {};

TEST_F(LinpakWorkspaceTest, WorkspaceFitsWithoutAllocatingAndReleasesEverything) {
  std::vector<double> y;
  const Columns columns = covariate_design(y);
  const int n = static_cast<int>(y.size());
  const int p = static_cast<int>(columns.size());
  linpakworkspace* ws = cdlinpakws(nullptr, n, p, 1);
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(ws->n, n);
  EXPECT_EQ(ws->n_allocated, n);
  EXPECT_EQ(ws->p, p);
  EXPECT_EQ(ws->p_allocated, p);
  // results2 is a second pointer to row 2 of results, not a separate block.
  EXPECT_EQ(ws->results2, ws->results[2]);
  EXPECT_EQ(ws->A, nullptr);
  EXPECT_EQ(ws->C, nullptr);
  ws->results[1][0] = ws->results[2][18] = 1.0;
  // The test allocates C and G itself, but the workspace owns them from here on: the final count
  // of 0 requires the release to free them.
  ws->C = dvector(1, n);  // an optional member of a module
  ws->G = imatrix(1, 2, 1, p);

  // The second trial runs on arrays that still hold the first fit's output, so leftovers must not
  // affect the result.
  for (int trial = 0; trial < 2; ++trial) {
    for (int j = 1; j <= p; ++j) {
      for (int i = 1; i <= n; ++i) ws->X[j][i] = columns[j - 1][i - 1];
    }
    for (int i = 1; i <= n; ++i) ws->y[1][i] = y[i - 1];
    const std::size_t blocks = live_block_count();
    int rank = 0;
    // Passing ws->work gives the solver its scratch space, which goes with the unchanged block
    // count expected below.
    ASSERT_EQ(least_squares_qr(ws->X, n, n, p, ws->y[1], 0.0, ws->coef[1], ws->rsd[1], &rank,
                               ws->jpvt[1], ws->qraux, ws->work),
              0);
    EXPECT_EQ(live_block_count(), blocks);
    expect_near(std::vector<double>(ws->coef[1] + 1, ws->coef[1] + p + 1),
                normal_equations(columns, y), 1e-8);
  }
  // The sizes are zero here, so the release cannot depend on the caller repeating them.
  EXPECT_EQ(cdlinpakws(ws, 0, 0, 0), nullptr);
  // The vectors y and columns are still alive, so this count does not include std::vector storage.
  EXPECT_EQ(live_block_count(), 0u);
}

TEST_F(LinpakWorkspaceTest, ReleaseOfNoneAndUnknownFlagsDoNothing) {
  EXPECT_EQ(cdlinpakws(nullptr, 5, 2, 0), nullptr);
  EXPECT_EQ(cdlinpakws(nullptr, 5, 2, 7), nullptr);
  // This variant takes the number of traits as an extra argument before the flag.
  EXPECT_EQ(cdlinpakws_node(nullptr, 5, 2, 3, 0), nullptr);
  EXPECT_EQ(live_block_count(), 0u);
}

TEST_F(LinpakWorkspaceTest, MultiTraitWorkspaceHasRowsForEveryTraitAndIsLogged) {
  engine_state().debug_level = 3;
  const int n = 6;
  const int p = 3;
  // Trait subscripts run from 0 to t, so two traits need rows 0, 1 and 2.
  const int t = 2;
  linpakws_node* ws = cdlinpakws_node(nullptr, n, p, t, 1);
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(ws->t, t);
  // Every corner of the fixed members is addressable (the sanitizer checks).
  ws->y[0][1] = ws->y[t][n] = 1.0;
  ws->rsd[t][n] = ws->coef[t][p] = ws->results[t][12] = ws->results[0][1] = 1.0;
  ws->jpvt[t][p] = 1;
  ws->covariance[t][t] = ws->covariance_inverse[0][0] = 1.0;
  // m is the upper bound of both vectors allocated next, so it is set first and must stay in step
  // with them.
  ws->m = 4;
  ws->m_vector = dvector(1, ws->m);
  ws->m_int_vector = ivector(1, ws->m);
  ws->int_vector1 = ivector(0, t);
  ws->trait_vector2 = dvector(0, t);
  ws->B = dmatrix(0, t, 1, n);
  EXPECT_EQ(cdlinpakws_node(ws, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(live_block_count(), 0u);
  // Read after the release, which writes the second message. The addresses vary, so the expected
  // text stops at 0x.
  const std::string log = read_file("memacct.txt");
  EXPECT_THAT(log, ::testing::HasSubstr("In cdlinpakws(), allocated 1 linpakws node at 0x"));
  EXPECT_THAT(log, ::testing::HasSubstr("In cdlinpakws(), deallocated 1 linpakws node at 0x"));
}

}  // namespace
}  // namespace engine
