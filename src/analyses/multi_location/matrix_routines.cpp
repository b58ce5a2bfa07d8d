#include "analyses/multi_location/matrix_routines.h"

#include <cmath>
#include <vector>

#include "foundation/linpack.h"
#include "foundation/matrix.h"

namespace multi_location {

namespace {

void CopyUpperTriangle(const OneBasedMatrix& from, OneBasedMatrix& to, int n) {
  for (int j = 1; j <= n; ++j) {
    for (int i = 1; i <= j; ++i) to[j][i] = from[j][i];
  }
}

// The inverse routines leave the upper triangle; the lower one mirrors it.
void MirrorUpperTriangle(OneBasedMatrix& m, int n) {
  for (int j = 1; j <= n; ++j) {
    for (int i = 1; i < j; ++i) m[i][j] = m[j][i];
  }
}

}  // namespace

// The LINPACK routines address element (i, j) as m[j][i]; for a symmetric
// matrix both layouts hold the same numbers, so the upper triangle they read
// and write (i <= j) is m[j][i] here.
double SymInverseDet(const OneBasedMatrix& a, OneBasedMatrix& inverse, int n, int job) {
  if (n == 1) {
    const double value = a[1][1];
    inverse[1][1] = value == 0.0 ? 0.0 : 1.0 / value;
    return value;
  }
  double det[3] = {0.0, 1.0, 0.0};
  CopyUpperTriangle(a, inverse, n);
  if (CholeskyFactor(inverse.data(), n, n) == 0) {
    CholeskyDetInverse(inverse.data(), n, n, det, job);
  } else {
    CopyUpperTriangle(a, inverse, n);
    std::vector<int> pivots(static_cast<size_t>(n) + 1);
    std::vector<double> work(static_cast<size_t>(n) + 1);
    double rcond = 0.0;
    SymFactorCondition(inverse.data(), n, n, pivots.data(), rcond, work.data());
    if (rcond == 0.0) return -1.0;
    int inertia[4] = {0, 0, 0, 0};
    SymDetInverse(inverse.data(), n, n, pivots.data(), det, inertia, work.data(), job + 100);
  }
  if (job % 10 != 0) MirrorUpperTriangle(inverse, n);
  return det[1] * std::pow(10.0, det[2]);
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
  CopyUpperTriangle(a, copy, n);
  if (CholeskyFactor(copy.data(), n, n) != 0) return false;
  for (int j = 1; j <= n; ++j) {
    if (!std::isfinite(copy[j][j])) return false;
  }
  return true;
}

}  // namespace multi_location
