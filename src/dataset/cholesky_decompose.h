#pragma once
// Cholesky decomposition A = L L' of a symmetric positive definite matrix
// held in 0-based row pointers.

// Reads the upper triangle of a (diagonal included), leaves it unchanged,
// writes L without its diagonal into the strict lower triangle and L's
// diagonal into `diagonal` (n entries). 1 when done, 0 when the matrix is not
// positive definite.
int CholeskyDecompose(double** a, int n, double* diagonal);
