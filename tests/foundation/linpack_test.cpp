/*
 * Checks QR, Cholesky and symmetric indefinite factorizations against plain reference arithmetic
 * written here: Gaussian elimination, matrix products and normal equations. Test matrices start as
 * 0-based Dense rows and are turned into a 1-based ColumnMatrix, whose pointers are handed to the
 * routines. Factoring overwrites that matrix, so expected values come from the Dense original. The
 * solve and inverse routines read the factors and the qraux or kpvt vector left by the factoring
 * call, which must therefore come first on the same matrix.
 */
#include "foundation/linpack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace {

// A 1-based n x p matrix held as p row pointers, row j holding column j.
class ColumnMatrix {
 public:
  // One extra entry in each direction lets indexes run from 1; row 0 and element 0 are allocated
  // but carry no data.
  ColumnMatrix(int n, int p)
      : n_(n), p_(p), columns_(p + 1, std::vector<double>(n + 1)), pointers_(p + 1) {
    for (int j = 0; j <= p; ++j) pointers_[j] = columns_[j].data();
  }
  // Element (i, j), both from 1.
  double& operator()(int i, int j) { return columns_[j][i]; }
  double operator()(int i, int j) const { return columns_[j][i]; }
  double** get() { return pointers_.data(); }
  int rows() const { return n_; }
  int cols() const { return p_; }

 private:
  int n_;
  int p_;
  std::vector<std::vector<double>> columns_;
  // Points into the buffers of columns_, so those vectors must not be resized after construction.
  // A move keeps the pointers valid, because a moved vector hands over its buffer; the helpers
  // here only move a matrix or pass it by reference.
  std::vector<double*> pointers_;
};

using Dense = std::vector<std::vector<double>>;  // 0-based rows

// Needs at least one row, since the width is taken from a[0], and rows of equal length.
ColumnMatrix ToColumns(const Dense& a) {
  ColumnMatrix m(static_cast<int>(a.size()), static_cast<int>(a[0].size()));
  for (size_t i = 0; i < a.size(); ++i) {
    for (size_t j = 0; j < a[0].size(); ++j) m(i + 1, j + 1) = a[i][j];
  }
  return m;
}

Dense RandomDense(int rows, int cols, unsigned seed) {
  // A fixed seed per call makes a failing matrix reproducible; values are drawn row by row, so
  // changing the shape changes which element gets which value.
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  Dense a(rows, std::vector<double>(cols));
  for (auto& row : a) {
    for (double& x : row) x = value(random);
  }
  return a;
}

Dense Product(const Dense& a, const Dense& b) {
  Dense c(a.size(), std::vector<double>(b[0].size(), 0.0));
  for (size_t i = 0; i < a.size(); ++i) {
    for (size_t j = 0; j < b[0].size(); ++j) {
      for (size_t k = 0; k < b.size(); ++k) c[i][j] += a[i][k] * b[k][j];
    }
  }
  return c;
}

Dense Transposed(const Dense& a) {
  Dense t(a[0].size(), std::vector<double>(a.size()));
  for (size_t i = 0; i < a.size(); ++i) {
    for (size_t j = 0; j < a[0].size(); ++j) t[j][i] = a[i][j];
  }
  return t;
}

// Gaussian elimination with partial pivoting: solves a x = b and returns
// the determinant of a.
double GaussSolve(Dense a, std::vector<double>& b) {
  // The matrix is taken by value as scratch space, while b is overwritten with the solution. The
  // matrix must be nonsingular, as each pivot is used as a divisor.
  const size_t n = a.size();
  double det = 1.0;
  for (size_t c = 0; c < n; ++c) {
    size_t pivot = c;
    for (size_t r = c + 1; r < n; ++r) {
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    }
    if (pivot != c) {
      std::swap(a[pivot], a[c]);
      std::swap(b[pivot], b[c]);
      // Exchanging two rows flips the sign of the determinant.
      det = -det;
    }
    // Elimination leaves a triangular matrix, whose determinant is the product of its pivots.
    det *= a[c][c];
    for (size_t r = c + 1; r < n; ++r) {
      const double f = a[r][c] / a[c][c];
      for (size_t k = c; k < n; ++k) a[r][k] -= f * a[c][k];
      b[r] -= f * b[c];
    }
  }
  // The index is unsigned, so it is tested before it is decremented: the body sees n - 1 down to 0
  // and the loop ends without going below zero.
  for (size_t c = n; c-- > 0;) {
    for (size_t k = c + 1; k < n; ++k) b[c] -= a[c][k] * b[k];
    b[c] /= a[c][c];
  }
  return det;
}

double GaussDeterminant(const Dense& a) {
  // A zero right-hand side stays zero throughout, so only the returned determinant matters.
  std::vector<double> unused(a.size(), 0.0);
  return GaussSolve(a, unused);
}

// The full symmetric matrix from the upper triangle of a column matrix.
Dense SymmetricFromUpper(const ColumnMatrix& m) {
  // The symmetric routines write their inverse to the upper triangle only, so the lower elements
  // are mirrored from it rather than read. The matrix must be square.
  const int n = m.rows();
  Dense a(n, std::vector<double>(n));
  for (int i = 1; i <= n; ++i) {
    for (int j = i; j <= n; ++j) a[i - 1][j - 1] = a[j - 1][i - 1] = m(i, j);
  }
  return a;
}

void ExpectIdentity(const Dense& a, double tolerance) {
  for (size_t i = 0; i < a.size(); ++i) {
    for (size_t j = 0; j < a.size(); ++j) {
      EXPECT_NEAR(a[i][j], i == j ? 1.0 : 0.0, tolerance) << "element (" << i << ", " << j << ")";
    }
  }
}

// The determinant arrives as a mantissa in det[1] and a power of ten in det[2], which keeps large
// products within range: 1.0 and 2 stand for 100. Element 0 is unused.
double DeterminantValue(const double* det) { return det[1] * std::pow(10.0, det[2]); }

// ---------------------------------------------------------------- QR

// Least squares through the normal equations X'X b = X'y.
std::vector<double> NormalEquations(const Dense& x, const std::vector<double>& y) {
  // This route shares no code with the QR routines, so agreement is real evidence. Forming X'X
  // squares the condition number, which is harmless for the small random matrices used here.
  const Dense xt = Transposed(x);
  std::vector<double> xty(xt.size(), 0.0);
  for (size_t j = 0; j < xt.size(); ++j) {
    for (size_t i = 0; i < y.size(); ++i) xty[j] += xt[j][i] * y[i];
  }
  GaussSolve(Product(xt, x), xty);
  return xty;
}

struct QrFit {
  std::vector<double> coefficients;  // in the column order of X as passed
  std::vector<double> residuals;
  int info;
};

// Factors X, solves for the coefficients and residuals, and returns them 0-based in the caller's
// column order, with or without pivoting.
QrFit FitByQr(const Dense& x, const std::vector<double>& y, int pivoting) {
  const int n = static_cast<int>(x.size());
  const int p = static_cast<int>(x[0].size());
  ColumnMatrix m = ToColumns(x);
  std::vector<double> qraux(p + 1), b(p + 1), rsd(n + 1), y1(n + 1);
  // Zero marks a column as free to move when pivoting is on; on return the entries tell which
  // original column stands at each place.
  std::vector<int> jpvt(p + 1, 0);
  for (int i = 0; i < n; ++i) y1[i + 1] = y[i];
  EXPECT_EQ(QrDecompose(m.get(), n, n, p, qraux.data(), jpvt.data(), pivoting), 0);
  QrFit fit;
  // qty shares the residual vector, as the least-squares driver does.
  fit.info = QrSolve(m.get(), n, n, p, p, qraux.data(), y1.data(), rsd.data(), rsd.data(),
                     b.data(), rsd.data(), rsd.data(), 110);
  fit.coefficients.assign(p, 0.0);
  // After pivoting, b[k] belongs to original column jpvt[k]: with jpvt[1] = 3, b[1] goes to
  // coefficients[2]. Without pivoting k is already the right column.
  for (int k = 1; k <= p; ++k) fit.coefficients[(pivoting ? jpvt[k] : k) - 1] = b[k];
  fit.residuals.assign(rsd.begin() + 1, rsd.end());
  return fit;
}

TEST(QrLeastSquares, AgreesWithTheNormalEquations) {
  // Both modes must give the same coefficients, which also tests the reordering in FitByQr.
  for (int pivoting : {0, 1}) {
    const Dense x = RandomDense(12, 4, 41);
    const Dense yColumn = RandomDense(12, 1, 42);
    std::vector<double> y;
    for (const auto& row : yColumn) y.push_back(row[0]);
    const QrFit fit = FitByQr(x, y, pivoting);
    EXPECT_EQ(fit.info, 0);
    const std::vector<double> expected = NormalEquations(x, y);
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(fit.coefficients[j], expected[j], 1e-12);
    for (int i = 0; i < 12; ++i) {
      double fitted = 0.0;
      for (int j = 0; j < 4; ++j) fitted += x[i][j] * expected[j];
      EXPECT_NEAR(fit.residuals[i], y[i] - fitted, 1e-12);
    }
  }
}

TEST(QrLeastSquares, ExactLineFitHasZeroResiduals) {
  // The second column is 1 to 4 and y is twice that, so the intercept is 0 and the slope 2.
  const Dense x = {{1, 1}, {1, 2}, {1, 3}, {1, 4}};
  const QrFit fit = FitByQr(x, {2, 4, 6, 8}, 1);
  EXPECT_NEAR(fit.coefficients[0], 0.0, 1e-14);
  EXPECT_NEAR(fit.coefficients[1], 2.0, 1e-14);
  for (double r : fit.residuals) EXPECT_NEAR(r, 0.0, 1e-14);
}

TEST(QrLeastSquares, PivotingBringsTheLargestColumnFirstAndKeepsFixedColumns) {
  // Column 3 has the largest norm.
  ColumnMatrix m = ToColumns({{1, 0, 5, 1}, {0, 1, 5, 2}, {1, 1, 5, 0}, {2, 0, 5, 1}});
  std::vector<double> qraux(5);
  std::vector<int> jpvt = {0, 0, 0, 0, 0};
  QrDecompose(m.get(), 4, 4, 4, qraux.data(), jpvt.data(), 1);
  EXPECT_EQ(jpvt[1], 3);
  // Column 3 holds four fives, so its norm is sqrt(4 * 25) = 10; the sign of the diagonal is left
  // open.
  EXPECT_NEAR(std::fabs(m(1, 1)), 10.0, 1e-14);  // |R(1,1)| = norm of that column

  // Column 2 initial, column 3 final: they stay first and last.
  ColumnMatrix fixed = ToColumns({{1, 0, 5, 1}, {0, 1, 5, 2}, {1, 1, 5, 0}, {2, 0, 5, 1}});
  // A positive entry marks an initial column and a negative one a final column. Column 3 would win
  // by its norm, yet its -1 sends it to the last place.
  jpvt = {0, 0, 1, -1, 0};
  QrDecompose(fixed.get(), 4, 4, 4, qraux.data(), jpvt.data(), 1);
  EXPECT_EQ(jpvt[1], 2);
  EXPECT_EQ(jpvt[4], 3);
}

TEST(QrSolveJobs, FittedValuesAndTheOrthogonalFactor) {
  const int n = 6, p = 3;
  const Dense x = RandomDense(n, p, 51);
  ColumnMatrix m = ToColumns(x);
  std::vector<double> qraux(p + 1);
  std::vector<int> jpvt(p + 1, 0);
  QrDecompose(m.get(), n, n, p, qraux.data(), jpvt.data(), 0);
  // The leading 0 only fills the unused element 0.
  std::vector<double> y = {0, 1.0, -2.0, 0.5, 3.0, -1.0, 2.0};
  // The digits of the job select the outputs: 111 asks for coefficients, residuals and fitted
  // values, 10000 for Q times a vector. Outputs not asked for may be passed as null, and qty is
  // needed as an intermediate result for the first three.
  std::vector<double> qty(n + 1), qy(n + 1), b(p + 1), rsd(n + 1), xb(n + 1);
  EXPECT_EQ(QrSolve(m.get(), n, n, p, p, qraux.data(), y.data(), nullptr, qty.data(), b.data(),
                    rsd.data(), xb.data(), 111),
            0);
  // Q' keeps the length; Q undoes Q'.
  EXPECT_NEAR(DotProduct(n, qty.data(), 1, qty.data(), 1), DotProduct(n, y.data(), 1, y.data(), 1),
              1e-12);
  // Feeding Q'y back through Q must return y, which holds only if both products apply the same
  // reflections in opposite order.
  QrSolve(m.get(), n, n, p, p, qraux.data(), qty.data(), qy.data(), nullptr, nullptr, nullptr,
          nullptr, 10000);
  for (int i = 1; i <= n; ++i) {
    EXPECT_NEAR(qy[i], y[i], 1e-12);
    EXPECT_NEAR(xb[i] + rsd[i], y[i], 1e-12);
    double fitted = 0.0;
    for (int j = 1; j <= p; ++j) fitted += x[i - 1][j - 1] * b[j];
    EXPECT_NEAR(xb[i], fitted, 1e-12);
  }
  // The residuals are orthogonal to every column of X.
  for (int j = 0; j < p; ++j) {
    double dot = 0.0;
    for (int i = 0; i < n; ++i) dot += x[i][j] * rsd[i + 1];
    EXPECT_NEAR(dot, 0.0, 1e-12);
  }
}

TEST(QrSolveJobs, ZeroDiagonalOfRIsReported) {
  // Without pivoting the zero second column gives R(2,2) = 0.
  ColumnMatrix m = ToColumns({{1, 0, 1}, {2, 0, 1}, {3, 0, 2}, {4, 0, 5}});
  std::vector<double> qraux(4), b(4, 7.0), qty(5);
  std::vector<int> jpvt(4, 0);
  QrDecompose(m.get(), 4, 4, 3, qraux.data(), jpvt.data(), 0);
  std::vector<double> y = {0, 1, 2, 3, 4};
  // The return value is the 1-based place of the first zero on the diagonal of R, here 2, instead
  // of 0 for success.
  EXPECT_EQ(QrSolve(m.get(), 4, 4, 3, 3, qraux.data(), y.data(), nullptr, qty.data(), b.data(),
                    nullptr, nullptr, 100),
            2);
}

// The smallest system, 2b = 6, leaves nothing to eliminate below the diagonal; the solution is 3
// and the residual exactly zero.
TEST(QrSolveJobs, SingleRow) {
  ColumnMatrix m = ToColumns({{2}});
  std::vector<double> qraux(2), b(2), rsd(2);
  std::vector<int> jpvt(2, 0);
  QrDecompose(m.get(), 1, 1, 1, qraux.data(), jpvt.data(), 0);
  std::vector<double> y = {0, 6};
  EXPECT_EQ(QrSolve(m.get(), 1, 1, 1, 1, qraux.data(), y.data(), nullptr, rsd.data(), b.data(),
                    rsd.data(), nullptr, 110),
            0);
  EXPECT_DOUBLE_EQ(b[1], 3.0);
  EXPECT_EQ(rsd[1], 0.0);
}

TEST(QrDecompose, CallerWorkVectorGivesTheSameFactors) {
  const Dense x = RandomDense(8, 5, 61);
  ColumnMatrix a = ToColumns(x);
  ColumnMatrix b = ToColumns(x);
  std::vector<double> qrauxA(6), qrauxB(6), work(6);
  std::vector<int> jpvtA(6, 0), jpvtB(6, 0);
  QrDecompose(a.get(), 8, 8, 5, qrauxA.data(), jpvtA.data(), 1);
  QrDecompose(b.get(), 8, 8, 5, qrauxB.data(), jpvtB.data(), 1, work.data());
  EXPECT_EQ(jpvtA, jpvtB);
  // Exact equality is intended: the work vector may change where intermediate values are kept, but
  // not the arithmetic.
  EXPECT_EQ(qrauxA, qrauxB);
  for (int j = 1; j <= 5; ++j) {
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(a(i, j), b(i, j));
  }
}

// ---------------------------------------------------------------- Cholesky

TEST(Cholesky, SmallExamples) {
  // By hand, R(1,1) = sqrt(4) = 2, R(1,2) = 2 / 2 = 1 and R(2,2) = sqrt(3 - 1 * 1) = sqrt(2).
  ColumnMatrix a = ToColumns({{4, 2}, {2, 3}});
  EXPECT_EQ(CholeskyFactor(a.get(), 2, 2), 0);
  EXPECT_DOUBLE_EQ(a(1, 1), 2.0);
  EXPECT_DOUBLE_EQ(a(1, 2), 1.0);
  EXPECT_DOUBLE_EQ(a(2, 2), std::sqrt(2.0));
  EXPECT_EQ(a(2, 1), 2.0);  // the lower part is not written

  // The second pivot would be the root of 1 - 2 * 2 = -3, so the factoring stops there and returns
  // 2, the order of the leading block that is not positive definite.
  ColumnMatrix indefinite = ToColumns({{1, 2}, {2, 1}});
  EXPECT_EQ(CholeskyFactor(indefinite.get(), 2, 2), 2);
}

TEST(Cholesky, FactorDeterminantAndInverseOfAPositiveDefiniteMatrix) {
  const int n = 7;
  const Dense b = RandomDense(n, n, 71);
  Dense a = Product(b, Transposed(b));
  // B B' has no negative eigenvalue, and adding 1 to the diagonal lifts each to at least 1. The
  // factoring therefore must succeed, and the determinant is positive, as the tolerance below
  // relies on.
  for (int i = 0; i < n; ++i) a[i][i] += 1.0;
  ColumnMatrix m = ToColumns(a);
  ASSERT_EQ(CholeskyFactor(m.get(), n, n), 0);
  // R'R = A with R upper triangular.
  for (int i = 1; i <= n; ++i) {
    for (int j = i; j <= n; ++j) {
      double sum = 0.0;
      for (int k = 1; k <= i; ++k) sum += m(k, i) * m(k, j);
      EXPECT_NEAR(sum, a[i - 1][j - 1], 1e-12);
    }
  }
  double det[3];
  // Job 11 asks for determinant and inverse. The inverse replaces the factor in m, so the check of
  // R'R has to come before this call.
  CholeskyDetInverse(m.get(), n, n, det, 11);
  const double expected = GaussDeterminant(a);
  EXPECT_NEAR(DeterminantValue(det), expected, 1e-10 * expected);
  // The mantissa is kept from 1 up to, but not including, 10, so a determinant has one
  // representation.
  EXPECT_GE(std::fabs(det[1]), 1.0);
  EXPECT_LT(std::fabs(det[1]), 10.0);
  ExpectIdentity(Product(SymmetricFromUpper(m), a), 1e-10);
}

TEST(Cholesky, DeterminantOnlyKeepsTheFactor) {
  ColumnMatrix m = ToColumns({{400, 0}, {0, 0.25}});
  ASSERT_EQ(CholeskyFactor(m.get(), 2, 2), 0);
  double det[3];
  // Job 10 leaves out the inverse. The determinant 400 * 0.25 = 100 is held as 1.0 and 2, and m(1,
  // 1) must still be the factor sqrt(400) = 20.
  CholeskyDetInverse(m.get(), 2, 2, det, 10);
  EXPECT_DOUBLE_EQ(det[1], 1.0);
  EXPECT_EQ(det[2], 2.0);
  EXPECT_DOUBLE_EQ(m(1, 1), 20.0);
}

// ---------------------------------------------------------------- symmetric indefinite

TEST(SymmetricIndefinite, TwoByTwoPivotBlock) {
  // With zeros on the diagonal no single element can serve as a pivot, so the whole matrix becomes
  // one 2 x 2 block, marked by a negative kpvt. Its eigenvalues are 1 and -1, its determinant is
  // -1, and it is its own inverse.
  ColumnMatrix a = ToColumns({{0, 1}, {1, 0}});
  std::vector<int> kpvt(3);
  EXPECT_EQ(SymFactor(a.get(), 2, 2, kpvt.data()), 0);
  EXPECT_LT(kpvt[1], 0);
  double det[3];
  int inert[4];
  std::vector<double> work(3);
  SymDetInverse(a.get(), 2, 2, kpvt.data(), det, inert, work.data(), 111);
  EXPECT_EQ(det[1], -1.0);
  EXPECT_EQ(det[2], 0.0);
  // The inertia counts are, in order, the positive, negative and zero eigenvalues.
  EXPECT_EQ(inert[1], 1);
  EXPECT_EQ(inert[2], 1);
  EXPECT_EQ(inert[3], 0);
  EXPECT_EQ(a(1, 1), 0.0);
  EXPECT_EQ(a(1, 2), 1.0);
  EXPECT_EQ(a(2, 2), 0.0);
}

TEST(SymmetricIndefinite, OneByOneZeroMatrix) {
  ColumnMatrix a = ToColumns({{0}});
  std::vector<int> kpvt(2, 0);
  // The return value is the place of the zero pivot; the factoring still completes and records a 1
  // x 1 block.
  EXPECT_EQ(SymFactor(a.get(), 1, 1, kpvt.data()), 1);
  EXPECT_EQ(kpvt[1], 1);
}

TEST(SymmetricIndefinite, InertiaAndDeterminantBySylvestersLaw) {
  // A = S D S' has the inertia of D and the determinant det(S)^2 prod(D).
  const int n = 7;
  // Four entries are positive and three negative, which gives the inertia expected below. Their
  // product is -6, so the determinant is -6 * det(S)^2.
  const std::vector<double> d = {2, -1, 0.5, -3, 1, -0.5, 4};
  const Dense s = RandomDense(n, n, 81);
  Dense sd = s;
  for (int i = 0; i < n; ++i) {
    // Multiplying column j by d[j] forms S D without building D as a matrix.
    for (int j = 0; j < n; ++j) sd[i][j] *= d[j];
  }
  const Dense a = Product(sd, Transposed(s));
  const double detS = GaussDeterminant(s);
  double expectedDet = detS * detS;
  for (double x : d) expectedDet *= x;

  for (DeterminantScaling scaling :
       {DeterminantScaling::kMultiplyByTenth, DeterminantScaling::kDivideByTen}) {
    // Built anew for each scaling, because factoring and inversion overwrite it; both scalings
    // must meet the same tolerances.
    ColumnMatrix m = ToColumns(a);
    std::vector<int> kpvt(n + 1);
    ASSERT_EQ(SymFactor(m.get(), n, n, kpvt.data()), 0);
    double det[3];
    int inert[4];
    std::vector<double> work(n + 1);
    SymDetInverse(m.get(), n, n, kpvt.data(), det, inert, work.data(), 111, scaling);
    EXPECT_EQ(inert[1], 4);
    EXPECT_EQ(inert[2], 3);
    EXPECT_EQ(inert[3], 0);
    EXPECT_NEAR(DeterminantValue(det), expectedDet, 1e-9 * std::fabs(expectedDet));
    ExpectIdentity(Product(SymmetricFromUpper(m), a), 1e-9);
  }
}

TEST(SymmetricIndefinite, ZeroDiagonalForcesExchangedTwoByTwoBlocks) {
  const int n = 6;
  Dense a = RandomDense(n, n, 91);
  for (int i = 0; i < n; ++i) {
    a[i][i] = 0.0;
    // Copies the upper triangle to the lower, so the Dense reference is as symmetric as the matrix
    // the routines assume.
    for (int j = 0; j < i; ++j) a[i][j] = a[j][i];
  }
  ColumnMatrix m = ToColumns(a);
  std::vector<int> kpvt(n + 1);
  ASSERT_EQ(SymFactor(m.get(), n, n, kpvt.data()), 0);
  bool exchangedBlock = false;
  for (int k = 2; k <= n; ++k) exchangedBlock |= kpvt[k] < 0 && kpvt[k] != 1 - k;
  EXPECT_TRUE(exchangedBlock);
  double det[3];
  int inert[4];
  std::vector<double> work(n + 1);
  SymDetInverse(m.get(), n, n, kpvt.data(), det, inert, work.data(), 111);
  const double expected = GaussDeterminant(a);
  EXPECT_NEAR(DeterminantValue(det), expected, 1e-10 * std::fabs(expected));
  // The matrix is nonsingular, so no eigenvalue may be counted as zero and the other two counts
  // add up to n.
  EXPECT_EQ(inert[1] + inert[2], n);
  ExpectIdentity(Product(SymmetricFromUpper(m), a), 1e-9);
}

TEST(SymmetricIndefinite, SingularMatrixCountsAZeroEigenvalue) {
  ColumnMatrix m = ToColumns({{1, 0, 0}, {0, 0, 0}, {0, 0, -1}});
  std::vector<int> kpvt(4);
  EXPECT_EQ(SymFactor(m.get(), 3, 3, kpvt.data()), 2);
  double det[3];
  // Preset to 9 so that a count the routine failed to write would show.
  int inert[4] = {0, 9, 9, 9};
  std::vector<double> work(4);
  // Job 110 asks for inertia and determinant but no inverse, which a matrix with a zero eigenvalue
  // does not have.
  SymDetInverse(m.get(), 3, 3, kpvt.data(), det, inert, work.data(), 110);
  EXPECT_EQ(inert[1], 1);
  EXPECT_EQ(inert[2], 1);
  EXPECT_EQ(inert[3], 1);
  EXPECT_EQ(det[1], 0.0);
}

TEST(SymmetricIndefinite, JobDigitsSelectTheResults) {
  struct Case {
    int job;
    bool inertia, determinant, inverse;
  };
  // The hundreds digit selects the inertia, the tens the determinant and the ones the inverse.
  // Jobs 0 and 7 are expected to deliver all three.
  for (const Case& c : {Case{1, false, false, true}, Case{10, false, true, false},
                        Case{100, true, false, false}, Case{101, true, false, true},
                        Case{0, true, true, true}, Case{7, true, true, true}}) {
    ColumnMatrix m = ToColumns({{2, 1}, {1, 3}});
    std::vector<int> kpvt(3);
    SymFactor(m.get(), 2, 2, kpvt.data());
    double det[3] = {0, -7, -7};
    int inert[4] = {0, -7, -7, -7};
    std::vector<double> work(3);
    SymDetInverse(m.get(), 2, 2, kpvt.data(), det, inert, work.data(), c.job);
    // Each result is recognized by its value for this matrix: both eigenvalues are positive, so
    // the first count is 2; the determinant 2 * 3 - 1 * 1 = 5 has exponent 0; and element (1, 1)
    // of the inverse is 3 / 5 = 0.6. The presets of -7 match none of these.
    EXPECT_EQ(inert[1] == 2, c.inertia) << "job " << c.job;
    EXPECT_EQ(det[2] == 0.0, c.determinant) << "job " << c.job;
    if (c.determinant) {
      EXPECT_DOUBLE_EQ(det[1], 5.0);
    }
    EXPECT_EQ(std::fabs(m(1, 1) - 0.6) < 1e-15, c.inverse) << "job " << c.job;
  }
}

TEST(SymmetricIndefinite, ConditionEstimate) {
  // The estimate is the reciprocal of the condition number: 1 is best and 0 means singular. The
  // preset -1 lies outside that range, so the first check fails if nothing is written.
  double rcond = -1.0;
  std::vector<int> kpvt(4);
  std::vector<double> z(4);

  ColumnMatrix identity = ToColumns({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  SymFactorCondition(identity.get(), 3, 3, kpvt.data(), rcond, z.data());
  EXPECT_DOUBLE_EQ(rcond, 1.0);

  ColumnMatrix zero = ToColumns({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  SymFactorCondition(zero.get(), 3, 3, kpvt.data(), rcond, z.data());
  EXPECT_EQ(rcond, 0.0);

  // diag(1, 1e-12, 1) has condition number 1e12.
  ColumnMatrix illConditioned = ToColumns({{1, 0, 0}, {0, 1e-12, 0}, {0, 0, 1}});
  SymFactorCondition(illConditioned.get(), 3, 3, kpvt.data(), rcond, z.data());
  // The tolerance is one percent of the expected value.
  EXPECT_NEAR(rcond, 1e-12, 1e-14);

  // The factors left behind are those of SymFactor.
  const Dense a = {{0, 2, 1}, {2, 1, 0}, {1, 0, 3}};
  ColumnMatrix m = ToColumns(a);
  SymFactorCondition(m.get(), 3, 3, kpvt.data(), rcond, z.data());
  EXPECT_GT(rcond, 0.0);
  double det[3];
  int inert[4];
  // Inverting from these factors and this kpvt shows they are usable as they stand. Job 1 asks for
  // the inverse alone, so det and inert need no preset, and z, finished with as an estimate
  // vector, serves as work space.
  SymDetInverse(m.get(), 3, 3, kpvt.data(), det, inert, z.data(), 1);
  ExpectIdentity(Product(SymmetricFromUpper(m), a), 1e-12);
}

}  // namespace
