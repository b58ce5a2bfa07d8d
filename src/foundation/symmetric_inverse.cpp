/*
 * Computes the determinant and inverse of a symmetric matrix on a copy held in the output array.
 * The Cholesky route runs first, and only when it reports failure is the copy renewed and factored
 * as an indefinite matrix. Both routes test for singularity before inverting and leave a mantissa
 * and a power of ten in det.
 */
#include "foundation/symmetric_inverse.h"

#include <cmath>

namespace {

// The factorisations leave the upper triangle; the lower one mirrors it.
void MirrorUpperTriangle(double** a, int n) {
  for (int j = 1; j <= n; ++j) {
    for (int i = 1; i < j; ++i) a[i][j] = a[j][i];
  }
}

// True when a Cholesky pivot shows that a variable's variance is (almost)
// all explained by the variables before it.
bool CollinearPivot(double* const* a, double* const* factor, int n, double tolerance) {
  for (int j = 1; j <= n; ++j) {
    // With tolerance 0.1 and a diagonal of 4, a factor entry of 0.5 counts as collinear, since
    // 0.25 <= 0.4.
    if (factor[j][j] * factor[j][j] <= tolerance * a[j][j]) return true;
  }
  return false;
}

}  // namespace

void CopyUpperTriangle(double* const* from, double** to, int n) {
  for (int j = 1; j <= n; ++j) {
    for (int i = 1; i <= j; ++i) to[j][i] = from[j][i];
  }
}

double SymmetricDetInverse(double* const* a, double** inverse, int n, int* pivots, double* work,
                           int job, const SymmetricInverseRules& rules) {
  // The 1 x 1 case ignores job and rules, so a zero yields 0 and not singularResult.
  if (n == 1) {
    const double value = a[1][1];
    inverse[1][1] = value == 0.0 ? 0.0 : 1.0 / value;
    return value;
  }
  // These starting values make the return 1 * 10^0 = 1 when job asks for no determinant.
  double det[3] = {0.0, 1.0, 0.0};
  CopyUpperTriangle(a, inverse, n);
  if (CholeskyFactor(inverse, n, n) == 0) {
    if (CollinearPivot(a, inverse, n, rules.singularTolerance)) return rules.singularResult;
    CholeskyDetInverse(inverse, n, n, det, job);
  } else {
    // The failed Cholesky attempt worked in place, so the triangle must be copied afresh from a,
    // which therefore must not share storage with inverse.
    CopyUpperTriangle(a, inverse, n);
    double rcond = 0.0;
    SymFactorCondition(inverse, n, n, pivots, rcond, work);
    // The negated test also treats a NaN condition as singular.
    if (!(rcond > rules.singularTolerance)) return rules.singularResult;
    int inertia[4] = {0, 0, 0, 0};
    SymDetInverse(inverse, n, n, pivots, det, inertia, work, job + 100, rules.scaling);
  }
  if (job % 10 != 0) MirrorUpperTriangle(inverse, n);
  return det[1] * std::pow(10.0, det[2]);
}
