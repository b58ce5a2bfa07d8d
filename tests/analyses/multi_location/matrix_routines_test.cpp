/*
 * Checks the matrix inverses, determinants and the test for positive definiteness against small
 * matrices with known answers. The tables are written as zero-based rows and copied by FromRows
 * into the one-based matrices the routines take. Determinants are compared with a cofactor
 * expansion that shares no code with the routines, and inverses with values from the tables.
 */
#include "analyses/multi_location/matrix_routines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace multi_location {
namespace {

using Rows = std::vector<std::vector<double>>;

// Takes square input only, as the number of rows also serves as the number of columns.
OneBasedMatrix FromRows(const Rows& rows) {
  const int n = static_cast<int>(rows.size());
  OneBasedMatrix m(n, n);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) m[i][j] = rows[i - 1][j - 1];
  }
  return m;
}

// Determinant by cofactor expansion along the first row.
double CofactorDeterminant(const Rows& a) {
  // Each level removes the first row and column j and recurses, so the work grows like n
  // factorial; that is fine for the matrices of up to 3 x 3 used here.
  const size_t n = a.size();
  if (n == 1) return a[0][0];
  double det = 0.0;
  for (size_t j = 0; j < n; ++j) {
    Rows minor;
    for (size_t i = 1; i < n; ++i) {
      std::vector<double> row;
      for (size_t k = 0; k < n; ++k) {
        if (k != j) row.push_back(a[i][k]);
      }
      minor.push_back(row);
    }
    det += (j % 2 == 0 ? 1.0 : -1.0) * a[0][j] * CofactorDeterminant(minor);
  }
  return det;
}

// The size comes from expected, not from m. A tolerance of 0.0 asks for exactly equal elements,
// which is how the tests show that a matrix was left alone.
void ExpectMatrix(const OneBasedMatrix& m, const Rows& expected, double tolerance) {
  for (size_t i = 0; i < expected.size(); ++i) {
    for (size_t j = 0; j < expected.size(); ++j) {
      EXPECT_NEAR(m[static_cast<int>(i) + 1][static_cast<int>(j) + 1], expected[i][j], tolerance)
          << "element " << i + 1 << ", " << j + 1;
    }
  }
}

struct KnownInverse {
  const char* name;
  Rows a;
  Rows inverse;
};

// Inverses worked out by hand (adjugate over determinant).
const KnownInverse kSymmetric[] = {
    {"one by one", {{4.0}}, {{0.25}}},
    {"positive definite",
     {{4, 2, 0}, {2, 5, 1}, {0, 1, 3}},
     {{14.0 / 44, -6.0 / 44, 2.0 / 44},
      {-6.0 / 44, 12.0 / 44, -4.0 / 44},
      {2.0 / 44, -4.0 / 44, 16.0 / 44}}},
    {"indefinite", {{1, 2}, {2, 1}}, {{-1.0 / 3, 2.0 / 3}, {2.0 / 3, -1.0 / 3}}},
    {"indefinite with a zero diagonal",
     {{0, 1, 0}, {1, 0, 0}, {0, 0, 2}},
     {{0, 1, 0}, {1, 0, 0}, {0, 0, 0.5}}},
};

TEST(SymInverseDet, GivesKnownInversesAndDeterminants) {
  for (const KnownInverse& c : kSymmetric) {
    SCOPED_TRACE(c.name);
    const int n = static_cast<int>(c.a.size());
    OneBasedMatrix inverse(n, n);
    const double det = SymInverseDet(FromRows(c.a), inverse, n, 11);
    EXPECT_NEAR(det, CofactorDeterminant(c.a), 1e-12);
    ExpectMatrix(inverse, c.inverse, 1e-12);
  }
}

TEST(SymInverseDet, SingularMatricesAreMarked) {
  OneBasedMatrix inverse(2, 2);
  // The two singular cases are reported differently: -1.0 for the 2 x 2 matrix, but the plain
  // determinant 0.0 for the 1 x 1 matrix, whose inverse element is 0.
  EXPECT_EQ(SymInverseDet(FromRows({{0, 0}, {0, 0}}), inverse, 2, 11), -1.0);
  OneBasedMatrix one(1, 1);
  EXPECT_EQ(SymInverseDet(FromRows({{0.0}}), one, 1, 11), 0.0);
  EXPECT_EQ(one[1][1], 0.0);
}

const KnownInverse kGeneral[] = {
    {"upper triangular",
     {{2, 1, 0}, {0, 4, 2}, {0, 0, 5}},
     {{0.5, -0.125, 0.05}, {0, 0.25, -0.1}, {0, 0, 0.2}}},
    {"needs row exchanges",
     {{0, 1, 2}, {1, 0, 3}, {4, -3, 8}},
     {{-4.5, 7, -1.5}, {-2, 4, -1}, {1.5, -2, 0.5}}},
    {"permutation", {{0, 1}, {1, 0}}, {{0, 1}, {1, 0}}},
};

TEST(LuInverse, GivesKnownInversesAndDeterminants) {
  for (const KnownInverse& c : kGeneral) {
    SCOPED_TRACE(c.name);
    const int n = static_cast<int>(c.a.size());
    // LuInverse writes the inverse over its input, so it works on a copy of the table's matrix.
    OneBasedMatrix a = FromRows(c.a);
    double det = 0.0;
    ASSERT_TRUE(LuInverse(a, n, 11, &det));
    EXPECT_NEAR(det, CofactorDeterminant(c.a), 1e-12);
    ExpectMatrix(a, c.inverse, 1e-12);
  }
}

TEST(LuInverse, DeterminantOnlyLeavesTheMatrixAndAZeroColumnHasNoInverse) {
  OneBasedMatrix a = FromRows({{2, 1}, {1, 3}});
  double det = 0.0;
  // With 10 in place of 11 just the determinant is computed, 2 x 3 - 1 x 1 = 5, and the matrix
  // must keep its elements.
  ASSERT_TRUE(LuInverse(a, 2, 10, &det));
  EXPECT_NEAR(det, 5.0, 1e-12);
  ExpectMatrix(a, {{2, 1}, {1, 3}}, 0.0);

  OneBasedMatrix zero = FromRows({{1, 0}, {2, 0}});
  EXPECT_FALSE(LuInverse(zero, 2, 11, &det));
  EXPECT_EQ(det, 0.0);
  ExpectMatrix(zero, {{1, 0}, {2, 0}}, 0.0);
}

TEST(IsPositiveDefinite, AcceptsOnlyPositivePivots) {
  // A NaN pivot is neither above nor below 0, so the routine must accept a pivot for being
  // positive and not merely reject it for being 0 or less.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    Rows a;
    bool expected;
  } cases[] = {
      {{{4, 2, 0}, {2, 5, 1}, {0, 1, 3}}, true},
      {{{1, 2}, {2, 1}}, false},
      {{{1, 1}, {1, 1}}, false},  // singular
      {{{-1.0}}, false},
      {{{1, nan}, {nan, 1}}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsPositiveDefinite(FromRows(c.a), static_cast<int>(c.a.size())), c.expected);
  }
}

}  // namespace
}  // namespace multi_location
