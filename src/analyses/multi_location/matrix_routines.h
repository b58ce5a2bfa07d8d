#pragma once
// Inverses, determinants and the positive-definiteness test of the
// multi-location fit, on matrices of OneBasedMatrix (element (i, j) at
// m[i][j]; the symmetric routines read the upper triangle, i <= j).

#include "analyses/multi_location/one_based_matrix.h"

namespace multi_location {

// The determinant of the symmetric n x n matrix a, and its inverse, made
// symmetric, in `inverse` (n x n). For n = 1 the determinant is a[1][1] and
// the inverse its reciprocal (0 stays 0). Otherwise a Cholesky factorisation
// is tried first; a matrix that is not positive definite is factorised
// symmetric-indefinite with a condition estimate, and a reciprocal condition
// of 0 gives -1 with the inverse undefined. job: 11 both, 10 the
// determinant, 1 the inverse.
double SymInverseDet(const OneBasedMatrix& a, OneBasedMatrix& inverse, int n, int job);

// LU decomposition of the n x n matrix a with implicitly scaled partial
// pivoting (Crout; a zero pivot counts as 1e-15). job's tens digit asks for
// the determinant (into *determinant), its units digit for the inverse,
// written back into a. False, with a left as it was and a determinant of 0,
// when a column of a is all zeros (the matrix has no inverse).
bool LuInverse(OneBasedMatrix& a, int n, int job, double* determinant);

// True when the Cholesky factorisation of (a copy of) the symmetric n x n
// matrix a finds every pivot positive and finite.
bool IsPositiveDefinite(const OneBasedMatrix& a, int n);

}  // namespace multi_location
