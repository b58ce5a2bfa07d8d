#pragma once
// Least-squares and symmetric-matrix routines after LINPACK's dqrdc, dqrsl,
// dpofa, dpodi, dsifa, dsico and dsidi, shared by the window side and the
// engine.
//
// Matrices are 1-based arrays of row pointers in which row j holds column j
// of the mathematical matrix: a[j][i] is element (i, j), so a column is one
// contiguous vector that goes straight to the kernels of
// foundation/vector_kernels.h. Vectors are 1-based. The leading-dimension
// argument ld is accepted for LINPACK compatibility and ignored.
//
// The symmetric routines read and write the upper triangle only (a[j][i]
// with i <= j); callers copy results into the lower part when they need the
// full matrix. A determinant comes back as det[1] x 10^det[2] with
// 1 <= |det[1]| < 10 or det[1] = 0. The routines report only through their
// info result (and rcond); they never stop the program.

#include "foundation/one_based_arrays.h"
#include "foundation/vector_kernels.h"

// How the symmetric inverse scales its determinant into [1, 10): the window
// side multiplies by 0.1, the engine divides by 10 (the two can differ in
// the last bit).
enum class DeterminantScaling { kMultiplyByTenth, kDivideByTen };

// Householder QR of the n x p matrix x, with column pivoting when job is not
// 0: on entry jpvt[k] > 0 makes column k an initial column, 0 a free column,
// < 0 a final column; on return jpvt[k] is the original index of the column
// now in position k. R is left in the upper triangle, the Householder
// vectors below it with their leading elements in qraux[1..p]. work is the
// caller's vector [1..p], so that repeated fits allocate nothing. Returns 0.
int QrDecompose(double** x, int ld, int n, int p, double* qraux, int* jpvt, int job,
                double* work);
// The same with a work vector of its own (the window side's form).
inline int QrDecompose(double** x, int ld, int n, int p, double* qraux, int* jpvt, int job) {
  double* work = d1mat(1, p);
  QrDecompose(x, ld, n, p, qraux, jpvt, job, work);
  free_d1mat(work, 1);
  return 0;
}

// Applies the factors of QrDecompose to y, by the decimal digits of job:
// ten-thousands qy = Q y; any lower digit qty = Q' y; hundreds b, the
// least-squares coefficients of the first k columns; tens rsd, the
// residuals; units xb, the fitted values. The outputs may coincide as in
// LINPACK (qty = rsd, qy = xb = rsd). Returns 0, or j when element j of R's
// diagonal is 0 while b is computed. p is not used.
int QrSolve(double** x, int ld, int n, int p, int k, const double* qraux, const double* y,
            double* qy, double* qty, double* b, double* rsd, double* xb, int job);

// Cholesky factor R (A = R' R) in the upper triangle; returns 0, or the order
// of the first leading minor that is not positive definite.
int CholeskyFactor(double** a, int ld, int n);

// From the factor of CholeskyFactor: the determinant when job / 10 is not 0,
// the inverse (upper triangle) when job % 10 is not 0.
void CholeskyDetInverse(double** a, int ld, int n, double* det, int job);

// Symmetric indefinite factorisation (Bunch-Kaufman diagonal pivoting) with
// the pivot vector kpvt[1..n]; returns 0, or k when the k-th pivot block is
// exactly zero.
int SymFactor(double** a, int ld, int n, int* kpvt);

// SymFactor with an estimate rcond of the reciprocal condition number; z is
// work [1..n]. rcond is 0 for a zero matrix.
void SymFactorCondition(double** a, int ld, int n, int* kpvt, double& rcond, double* z);

// From the factors of SymFactor: inertia (inert[1] positive, inert[2]
// negative, inert[3] zero eigenvalues), determinant and inverse (upper
// triangle), chosen by the digits of job (inertia, determinant, inverse);
// a job other than 1, 10, 11, 100, 101, 110 or 111 computes all three.
// work is [1..n].
void SymDetInverse(double** a, int ld, int n, const int* kpvt, double* det, int* inert,
                   double* work, int job,
                   DeterminantScaling scaling = DeterminantScaling::kMultiplyByTenth);
