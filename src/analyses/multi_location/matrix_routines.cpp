#include "analyses/multi_location/matrix_routines.h"

#include <cmath>
#include <vector>

#include "foundation/linpack.h"
#include "foundation/matrix.h"
#include "foundation/symmetric_inverse.h"

namespace multi_location {

namespace {

// A matrix whose indefinite factorisation has a reciprocal condition of 0
// is singular; its determinant is then -1.
constexpr SymmetricInverseRules kSymmetricRules = {0.0, -1.0, DeterminantScaling::kMultiplyByTenth};

}  // namespace

// The LINPACK routines address element (i, j) as m[j][i]; for a symmetric
// matrix both layouts hold the same numbers, so the upper triangle they read
// and write (i <= j) is m[j][i] here.
double SymInverseDet(const OneBasedMatrix& a, OneBasedMatrix& inverse, int n, int job) {
  std::vector<int> pivots(static_cast<size_t>(n) + 1);
  std::vector<double> work(static_cast<size_t>(n) + 1);
  return SymmetricDetInverse(a.data(), inverse.data(), n, pivots.data(), work.data(), job,
                             kSymmetricRules);
}

bool LuInverse(OneBasedMatrix& a, int n, int job, double* determinant) {
  const CMatrix matrix(n, n, a.data(), 1);
  CMatrix index(n, 1, 0.0);
  int parity = 1;
  const CMatrix factors = matrix.LUDecompose(index, parity);
  if (determinant != nullptr) *determinant = 0.0;
  if (factors.Rows() == 0) return false;
  if (job / 10 % 10 != 0 && determinant != nullptr) {
    // The factors are those of the transpose, which has the same determinant.
    double product = parity;
    for (int i = 0; i < n; ++i) product *= factors(i, i);
    *determinant = product;
  }
  if (job % 10 != 0) {
    // Solving A' x = e_i gives row i of the inverse of A.
    CMatrix unit(n, 1, 0.0);
    for (int i = 1; i <= n; ++i) {
      unit.Fill(0.0);
      unit(i - 1, 0) = 1.0;
      factors.LUBackSubstitute(index, unit);
      for (int j = 1; j <= n; ++j) a[i][j] = unit(j - 1, 0);
    }
  }
  return true;
}

bool IsPositiveDefinite(const OneBasedMatrix& a, int n) {
  OneBasedMatrix copy(n, n);
  CopyUpperTriangle(a.data(), copy.data(), n);
  if (CholeskyFactor(copy.data(), n, n) != 0) return false;
  for (int j = 1; j <= n; ++j) {
    if (!std::isfinite(copy[j][j])) return false;
  }
  return true;
}

}  // namespace multi_location
