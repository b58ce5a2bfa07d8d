/*
 * Checks a matrix class's LU factorisation, inverse, pseudo-inverse and raw work arrays against
 * closed forms and defining identities. Small literal matrices and seeded random ones go through
 * the solvers, and the results are multiplied back with plain loops kept apart from the class's
 * own arithmetic. Failures show up as a matrix of 0 rows and 1 column, except that a determinant
 * reports 0 and a singular value search that does not converge ends the run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "foundation/matrix.h"
#include "foundation/process_exit.h"

namespace {

// The first row sets the width, so there must be at least one row and no later row may be longer.
CMatrix FromRows(const std::vector<std::vector<double>>& rows) {
  CMatrix m(static_cast<int32_t>(rows.size()), static_cast<int32_t>(rows[0].size()), 0.0);
  for (size_t i = 0; i < rows.size(); ++i) {
    for (size_t j = 0; j < rows[i].size(); ++j) m(i, j) = rows[i][j];
  }
  return m;
}

// The same seed gives the same matrix within a build, which lets a test call this twice instead of
// keeping a copy.
CMatrix RandomMatrix(int rows, int cols, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  CMatrix m(rows, cols, 0.0);
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) m(i, j) = value(random);
  }
  return m;
}

// Plain triple loop, independent of the code under test.
CMatrix Multiply(const CMatrix& a, const CMatrix& b) {
  CMatrix c(a.Rows(), b.Cols(), 0.0);
  for (int i = 0; i < a.Rows(); ++i) {
    for (int j = 0; j < b.Cols(); ++j) {
      for (int k = 0; k < a.Cols(); ++k) c(i, j) += a(i, k) * b(k, j);
    }
  }
  return c;
}

CMatrix TransposeOf(const CMatrix& a) {
  CMatrix t(a.Cols(), a.Rows(), 0.0);
  for (int i = 0; i < a.Rows(); ++i) {
    for (int j = 0; j < a.Cols(); ++j) t(j, i) = a(i, j);
  }
  return t;
}

// A size mismatch leaves only this helper, before any element is read; the calling test goes on. A
// tolerance of 0.0 demands equal values.
void ExpectNear(const CMatrix& actual, const CMatrix& expected, double tolerance) {
  ASSERT_EQ(actual.Rows(), expected.Rows());
  ASSERT_EQ(actual.Cols(), expected.Cols());
  for (int i = 0; i < expected.Rows(); ++i) {
    for (int j = 0; j < expected.Cols(); ++j) {
      EXPECT_NEAR(actual(i, j), expected(i, j), tolerance) << "element (" << i << ", " << j << ")";
    }
  }
}

// This shape holds no elements, so test for it before reading any.
bool IsErrorMatrix(const CMatrix& m) { return m.Rows() == 0 && m.Cols() == 1; }

CMatrix Hilbert(int n) {
  CMatrix h(n, n, 0.0);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) h(i, j) = 1.0 / (i + j + 1);
  }
  return h;
}

TEST(MatrixLU, DeterminantOfSmallMatrices) {
  EXPECT_DOUBLE_EQ(FromRows({{1, 2}, {3, 4}}).Determinant(), -2.0);
  EXPECT_DOUBLE_EQ(FromRows({{2, 0}, {0, 3}}).Determinant(), 6.0);
  EXPECT_EQ(CMatrix(2, 3, 1.0).Determinant(), 0.0);
  // Equal scaled pivot candidates: the later one is taken, and the zero
  // second pivot becomes 1e-15.
  EXPECT_DOUBLE_EQ(FromRows({{1, 2}, {2, 4}}).Determinant(), -2e-15);
  // An all-zero column makes the determinant exactly 0.
  EXPECT_EQ(FromRows({{1, 0}, {3, 0}}).Determinant(), 0.0);
}

TEST(MatrixLU, DeterminantAgainstClosedForms) {
  // Vandermonde: product of (x_j - x_i) over i < j.
  const std::vector<double> x = {1.0, 2.0, 4.0, -1.0, 0.5};
  CMatrix vandermonde(5, 5, 0.0);
  double expected = 1.0;
  for (int i = 0; i < 5; ++i) {
    // Column 0 is all ones. For these x the product of differences is 3 * 9 * 17.5 * 1.5 = 708.75,
    // and the tolerance scales with it.
    for (int j = 0; j < 5; ++j) vandermonde(i, j) = std::pow(x[i], j);
    for (int j = i + 1; j < 5; ++j) expected *= x[j] - x[i];
  }
  EXPECT_NEAR(vandermonde.Determinant(), expected, 1e-12 * std::fabs(expected));
  EXPECT_NEAR(Hilbert(4).Determinant(), 1.0 / 6048000.0, 1e-18);
}

TEST(MatrixLU, DecomposeReportsPivotsAndParity) {
  CMatrix index(2, 1, 0.0);
  int parity = 0;
  // Both first-column candidates scale to 0.5 (1 / 2 and 2 / 4). The later row wins, so step 0
  // swaps with row 1 and parity turns to -1; step 1 keeps row 1. Indices count from 0. The pivots
  // 2 and 1e-15 with this parity give the determinant -2e-15 expected above.
  const CMatrix factors = FromRows({{1, 2}, {2, 4}}).LUDecompose(index, parity);
  EXPECT_EQ(parity, -1);
  EXPECT_EQ(index(0, 0), 1.0);
  EXPECT_EQ(index(1, 0), 1.0);
  ASSERT_EQ(factors.Rows(), 2);

  CMatrix unsized;  // the index vector is sized as needed
  EXPECT_TRUE(IsErrorMatrix(CMatrix(2, 3, 1.0).LUDecompose(unsized, parity)));
  // The all-zero first column has no reciprocal maximum to scale by, so a square matrix fails here
  // too.
  EXPECT_TRUE(IsErrorMatrix(FromRows({{0, 1}, {0, 2}}).LUDecompose(unsized, parity)));
}

TEST(MatrixLU, BackSubstitutionSolvesTheTransposedSystem) {
  const CMatrix a = RandomMatrix(5, 5, 3);
  const CMatrix b = RandomMatrix(5, 1, 4);
  CMatrix index(5, 1, 0.0);
  int parity = 0;
  const CMatrix factors = a.LUDecompose(index, parity);
  CMatrix x(5, 1, 0.0);
  // The substitution overwrites its right-hand side with the solution, so b is copied to keep it
  // for the comparison.
  CMatrix::CopyValues(b, x);
  factors.LUBackSubstitute(index, x);
  ExpectNear(Multiply(TransposeOf(a), x), b, 1e-12);

  // Four rows against factors of order 5: the call must leave the vector untouched.
  CMatrix wrongSize(4, 1, 1.0);
  factors.LUBackSubstitute(index, wrongSize);
  EXPECT_TRUE(wrongSize.AllEqual(1.0));
}

TEST(MatrixLU, ScaleVectorHoldsReciprocalColumnMaxima) {
  // Maxima are taken of absolute values down each column: 2 gives 0.5 and |-4| gives 0.25, both
  // exact in binary.
  ExpectNear(FromRows({{1, -4}, {2, 0.5}}).ScaleVector(), FromRows({{0.5}, {0.25}}), 0.0);
  EXPECT_TRUE(IsErrorMatrix(FromRows({{1, 0}, {2, 0}}).ScaleVector()));
  EXPECT_TRUE(IsErrorMatrix(CMatrix(2, 3, 1.0).ScaleVector()));
}

TEST(MatrixInverse, ClosedFormsAndErrors) {
  ExpectNear(FromRows({{2, 0}, {0, 4}}).Inverse(), FromRows({{0.5, 0}, {0, 0.25}}), 0.0);
  EXPECT_TRUE(IsErrorMatrix(CMatrix(2, 3, 1.0).Inverse()));
  // No inverse exists with an all-zero column: the error matrix, not the
  // identity.
  EXPECT_TRUE(IsErrorMatrix(FromRows({{1, 0}, {2, 0}}).Inverse()));
  const CMatrix hilbertInverse = FromRows({{16, -120, 240, -140},
                                           {-120, 1200, -2700, 1680},
                                           {240, -2700, 6480, -4200},
                                           {-140, 1680, -4200, 2800}});
  ExpectNear(Hilbert(4).Inverse(), hilbertInverse, 1e-8);
}

TEST(MatrixInverse, SingularAndNearSingularMatrices) {
  // Exactly singular: the zero pivot becomes 1e-15 and the entries blow up.
  const CMatrix singular = FromRows({{1, 2}, {2, 4}}).Inverse();
  ASSERT_EQ(singular.Rows(), 2);
  // With the second pivot at 1e-15 the determinant is -2e-15, so this entry is about 4 / -2e-15 =
  // -2e15.
  EXPECT_GT(std::fabs(singular(0, 0)), 1e14);
  // Near-singular: [[1 1] [1 1+e]]^-1 = [[1+e -1] [-1 1]] / e.
  const double e = 1e-8;
  const CMatrix inverse = FromRows({{1, 1}, {1, 1 + e}}).Inverse();
  const double expected[2][2] = {{(1 + e) / e, -1 / e}, {-1 / e, 1 / e}};
  for (int i = 0; i < 2; ++i) {
    // Rounding 1 + e can shift e by about 1e-8 of itself, and the entries near 1e8 shift in
    // proportion. The tolerance is therefore relative: 1e-7 / e is 10.
    for (int j = 0; j < 2; ++j) EXPECT_NEAR(inverse(i, j), expected[i][j], 1e-7 / e);
  }
}

TEST(MatrixInverse, TimesTheMatrixGivesTheIdentity) {
  for (int n : {1, 3, 8, 20}) {
    const CMatrix a = RandomMatrix(n, n, 100 + n);
    const CMatrix inverse = a.Inverse();
    ExpectNear(Multiply(a, inverse), CMatrix("I", n), 1e-10);
    ExpectNear(Multiply(inverse, a), CMatrix("I", n), 1e-10);
  }
}

TEST(MatrixPseudoInverse, SmallExamples) {
  ExpectNear(FromRows({{1}, {1}}).PseudoInverse(), FromRows({{0.5, 0.5}}), 1e-15);
  ExpectNear(FromRows({{1, 1}}).PseudoInverse(), FromRows({{0.5}, {0.5}}), 1e-15);
  ExpectNear(FromRows({{1, 0}, {0, 0}}).PseudoInverse(), FromRows({{1, 0}, {0, 0}}), 1e-15);
  // A singular value of 1e-11 beside 1 counts as zero; inverted, it would put 1e11 in the corner.
  ExpectNear(FromRows({{1, 0}, {0, 1e-11}}).PseudoInverse(), FromRows({{1, 0}, {0, 0}}), 1e-15);
}

// The four Penrose conditions that define the pseudo-inverse P of A.
void ExpectPenroseConditions(const CMatrix& a, const CMatrix& p) {
  ASSERT_EQ(p.Rows(), a.Cols());
  ASSERT_EQ(p.Cols(), a.Rows());
  const CMatrix ap = Multiply(a, p);
  const CMatrix pa = Multiply(p, a);
  // The first two identities give back A and P; the last two require A P and P A to be symmetric.
  ExpectNear(Multiply(ap, a), a, 1e-11);
  ExpectNear(Multiply(pa, p), p, 1e-9);
  ExpectNear(ap, TransposeOf(ap), 1e-11);
  ExpectNear(pa, TransposeOf(pa), 1e-11);
}

TEST(MatrixPseudoInverse, SatisfiesTheDefiningIdentities) {
  ExpectPenroseConditions(RandomMatrix(7, 4, 21), RandomMatrix(7, 4, 21).PseudoInverse());
  ExpectPenroseConditions(RandomMatrix(3, 6, 22), RandomMatrix(3, 6, 22).PseudoInverse());
  // Rank 3 of 6 x 5: a product of 6 x 3 and 3 x 5 factors.
  const CMatrix lowRank = Multiply(RandomMatrix(6, 3, 23), RandomMatrix(3, 5, 24));
  // Two of the five singular values are zero but for rounding. They must be dropped, as their huge
  // reciprocals would break the identities.
  ExpectPenroseConditions(lowRank, lowRank.PseudoInverse());
  // Full column rank: P = (A'A)^-1 A', here checked on P A = I.
  ExpectNear(Multiply(RandomMatrix(9, 3, 25).PseudoInverse(), RandomMatrix(9, 3, 25)),
             CMatrix("I", 3), 1e-12);
}

// Mode 0 yields a matrix S with S S = A rather than an inverse. B B' is positive definite as long
// as B is nonsingular.
TEST(MatrixPseudoInverse, SquareRootModeOfAPositiveDefiniteMatrix) {
  const CMatrix b = RandomMatrix(4, 4, 31);
  const CMatrix a = Multiply(b, TransposeOf(b));
  std::vector<const double*> rows;
  std::vector<std::vector<double>> storage(4, std::vector<double>(4));
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) storage[i][j] = a(i, j);
    // These pointers stay valid because storage has its full size from the start and outlives the
    // call.
    rows.push_back(storage[i].data());
  }
  double** root = CMatrix::SvdInverse(rows.data(), 4, 4, 0);
  const CMatrix s(4, 4, root, 1);
  // The array counts from 1 in both directions and is the caller's to free. Since s is read
  // afterwards, it must hold its own copy of the values.
  CMatrix::free_matrix(root, 1, 4, 1);
  ExpectNear(Multiply(s, s), a, 1e-12);
}

TEST(MatrixPseudoInverse, NonConvergenceEndsTheRun) {
  CMatrix a = FromRows({{1, 2}, {3, 4}});
  // Comparisons with NaN are false, so the iteration's convergence test cannot be met.
  a(0, 0) = std::numeric_limits<double>::quiet_NaN();
  // Capture starts before the call so that the message is caught; the exit arrives as an
  // exception, which lets the test go on to read it.
  testing::internal::CaptureStdout();
  try {
    a.PseudoInverse();
    ADD_FAILURE() << "expected the run to end";
  } catch (const ProcessExit& exit) {
    EXPECT_EQ(exit.code(), 1);
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "No convergence in 300 SVDCMP iteratiors\n");
}

TEST(MatrixWorkArrays, OneBasedVectorAndMatrix) {
  double* v = CMatrix::vector(1, 3);
  for (int i = 1; i <= 3; ++i) v[i] = i;
  EXPECT_EQ(v[1] + v[2] + v[3], 6.0);
  CMatrix::free_vector(v, 1);
  // Bounds are inclusive: rows 0 to 2, columns 1 to 3. The lower bounds go back to the free
  // function, and m[2][3] = 10 * 2 + 3 is the last element.
  double** m = CMatrix::matrix(0, 2, 1, 3);
  for (int i = 0; i <= 2; ++i) {
    for (int j = 1; j <= 3; ++j) m[i][j] = 10 * i + j;
  }
  EXPECT_EQ(m[2][3], 23.0);
  CMatrix::free_matrix(m, 0, 2, 1);
}

}  // namespace
