#pragma once
// Least-squares fit of m responses on the same k predictors with an
// intercept, with a t test of every coefficient.

#include "foundation/matrix.h"

// X: n x k predictors; Y: n x m responses (rows are observations; every
// value enters the fit). The caller creates the outputs in these sizes:
//   B      (k + 1) x m  row 0 the intercepts, row r the coefficients of predictor r
//   R2     m x m        (SST - SSE) / SST element-wise; the diagonal holds each
//                       response's coefficient of determination
//   LogRss 1 x m        n ln(SSE / n) of each response
//   P      k x m        two-sided p-value of each coefficient
// The fit uses the pseudo-inverse of the centred cross products, so
// collinear predictors give the minimum-norm solution.
void MultipleRegressionTTest(const CMatrix& X, const CMatrix& Y, CMatrix& B, CMatrix& R2,
                             CMatrix& LogRss, CMatrix& P);
