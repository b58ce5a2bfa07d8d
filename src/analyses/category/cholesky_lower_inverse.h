#pragma once
// Cholesky factorisation of a symmetric positive definite matrix that leaves
// the inverse of its lower factor in place, for solving A x = g as
// x = L^-T (L^-1 g) in the Newton steps of the category-trait fits.

// `a` is an n x n matrix of row pointers, counted from 0, whose upper
// triangle with its diagonal holds A. Returns 0 when A is not positive
// definite (the factorisation stops at the failing pivot). Otherwise
// returns 1 with L^-1 (A = L L') in the lower triangle and diagonal of `a`
// and L's diagonal in `diagonal`; the strict upper triangle is unchanged.
int CholeskyLowerInverse(double** a, int n, double* diagonal);

// x = A^-1 g from the result of CholeskyLowerInverse; `work` holds n doubles.
void SolveWithLowerInverse(double* const* a, int n, const double* g, double* x, double* work);
