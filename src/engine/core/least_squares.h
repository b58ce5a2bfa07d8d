#pragma once
// The engine's least-squares fit and vector sum, on top of the LINPACK
// routines and level-1 kernels shared with the window side
// (foundation/linpack.h). Matrices are 1-based row-pointer arrays in which row
// j holds column j of the design (X[j][i] is individual i's value of column
// j); vectors are 1-based.

#include "foundation/linpack.h"

namespace engine {

// Least squares of y[1..n] on the p columns of X by QR with column pivoting.
// The rank k is the number of leading pivoted columns whose diagonal element
// of R exceeds tol x |R(1,1)| in magnitude (counting stops at the first that
// does not; tol = 0 keeps every column with a non-zero diagonal). The
// coefficients of the first k pivoted columns go to b[1..p] in the column
// order of X as passed, the dropped columns' coefficients are 0, and
// rsd[1..n] receives the residuals. X, qraux[1..p] and jpvt[1..p] are
// overwritten (jpvt[k] names the column in pivot position k); y is not
// changed; rank is working storage. ld is ignored.
//
// Returns 0, or a non-zero value when no column can be used (k = 0): then b
// and rsd are NOT written and still hold what they held before, so a caller
// must test the result and mark the fit as failed.
[[nodiscard]] int least_squares_qr(double** X, int ld, int n, int p, const double* y, double tol,
                                   double* b, double* rsd, int* rank, int* jpvt, double* qraux);

// The same with the caller's work vector work[1..p] (the workspace's `work`),
// which spares the allocation of one vector per fit.
[[nodiscard]] int least_squares_qr(double** X, int ld, int n, int p, const double* y, double tol,
                                   double* b, double* rsd, int* rank, int* jpvt, double* qraux,
                                   double* work);

// The plain sum x_1 + x_(1+inc) + ... of n elements (no magnitudes); -1 when
// n <= 0.
double vector_sum(int n, const double* x, int inc);

}  // namespace engine
