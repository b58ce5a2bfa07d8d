#pragma once
// The least-squares workspaces of the regression and scanning modules: one
// record holds the design, response, residuals, coefficients and QR
// auxiliaries of a fit for n individuals and p model columns, so that a
// module allocates once per run and fits at every marker or test position
// without allocating. `linpakworkspace` serves the single-trait modules,
// `linpakws_node` the multi-trait scan (t traits, rows 0..t).
//
// Members marked optional are none after allocation; the modules allocate
// them with the engine's allocators and the shapes given, and the release
// frees them with those shapes when they are present.

namespace engine {

struct linpakworkspace {
  double** X;        // [1..p][1..n] design, row j = model column j; overwritten by the QR factors
  double** Xcopy;    // [1..p][1..n] the modules keep the design here
  int n;             // working number of individuals
  int n_allocated;   // n as allocated
  int p_allocated;   // p as allocated
  int p;             // working number of columns
  int count;         // for the modules; not set at allocation
  double** y;        // [1..1][1..n] response in row 1
  double* A;         // [1..n] optional
  double* qraux;     // [1..p]
  double** rsd;      // [1..1][1..n] residuals in row 1
  double** B;        // [1..1][1..n] optional
  double** coef;     // [1..1][1..p] coefficients in row 1
  int** jpvt;        // [1..1][1..p] pivot vector in row 1
  int** G;           // [1..2][1..p] optional
  double* C;         // [1..n] optional: per-individual probabilities and weights of the scans
  double* D;         // [1..n] optional
  double* E;         // [1..n] optional
  double* F;         // [1..n] optional
  double** results;  // [1..2][0..18] result rows of the modules (foundation/result_row.h)
  double* results2;  // row 2 of results
  double* work;      // [1..p] work vector of the QR decomposition (least_squares_qr)
};

struct linpakws_node {
  double** X;        // [1..p][1..n] design, row j = model column j
  double** Xcopy;    // [1..p][1..n]
  int n;
  int n_allocated;
  int p_allocated;
  int p;
  int t;             // number of traits
  double** y;        // [0..t][1..n] responses, row k = trait k (row 0 for the modules)
  double* A;         // [1..n] optional
  double* qraux;     // [1..p]
  double** rsd;      // [0..t][1..n] residuals per trait
  double** B;        // [0..t][1..n] optional
  double** coef;     // [0..t][1..p] coefficients per trait
  int** jpvt;        // [0..t][1..p] pivot vectors
  int** G;           // [1..2][1..p] optional
  double* C;         // [1..n] optional
  double* D;         // [1..n] optional
  double* E;         // [1..n] optional
  double* F;         // [1..n] optional
  double** results;  // [0..t][1..12] result rows (row 0 joint, row k trait k)
  double** covariance;          // [0..t][0..t] residual covariance matrix
  double** covariance_inverse;  // [0..t][0..t] its inverse
  int* int_vector1;             // [0..t] optional
  int* int_vector2;             // [0..t] optional
  double* trait_vector1;        // [0..t] optional
  int m;                        // length of the two [1..m] vectors
  double* m_vector;             // [1..m] optional
  double* trait_vector2;        // [0..t] optional
  int* m_int_vector;            // [1..m] optional
  double* work;                 // [1..p] work vector of the QR decomposition
};

// flag 1: a new workspace for n individuals and p columns; flag 0: releases
// the record (nothing for none) and returns none; any other flag returns none.
linpakworkspace* cdlinpakws(linpakworkspace* record, int n, int p, int flag);

// The same for the multi-trait workspace of t traits.
linpakws_node* cdlinpakws_node(linpakws_node* record, int n, int p, int t, int flag);

}  // namespace engine
