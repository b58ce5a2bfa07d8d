#pragma once
// The determinant and the inverse of a symmetric matrix (a covariance
// matrix): a Cholesky factorisation first, the symmetric indefinite one when
// the matrix is not positive definite. The engine's multi-trait scan and the
// multi-location fit use it with their own rules for a matrix that is
// singular to working precision.

#include "foundation/linpack.h"

struct SymmetricInverseRules {
  // The matrix counts as singular when a variable keeps no more than this
  // share of its own variance (its diagonal entry) after the variables
  // before it (a Cholesky pivot squared), or when the reciprocal condition
  // of the indefinite factorisation is not above it. 0 leaves only a pivot
  // or a condition of 0.
  double singularTolerance = 0.0;
  // What the routine returns for a singular matrix (its inverse is then
  // unspecified).
  double singularResult = 0.0;
  // How the indefinite factorisation scales its determinant.
  DeterminantScaling scaling = DeterminantScaling::kMultiplyByTenth;
};

// The determinant of the symmetric n x n matrix a (rows and columns 1..n, the
// upper triangle a[j][i], i <= j, read as in foundation/linpack.h), and its
// inverse in `inverse`. job: 11 both, 10 the determinant alone (1 is returned
// for it with job 1), 1 the inverse alone; an inverse is made symmetric. n = 1
// gives a[1][1] and its reciprocal (0 for 0). pivots and work are the
// caller's vectors [1..n], so that repeated calls allocate nothing.
double SymmetricDetInverse(double* const* a, double** inverse, int n, int* pivots, double* work,
                           int job, const SymmetricInverseRules& rules);

// Copies the upper triangle of the n x n matrix `from` (from[j][i], i <= j)
// into `to`.
void CopyUpperTriangle(double* const* from, double** to, int n);
