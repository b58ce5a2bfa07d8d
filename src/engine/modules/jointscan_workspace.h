#pragma once
// The working storage of one multi-trait scan (Jointscan): the multi-trait
// least-squares workspace with the vectors the mixture fits need, allocated
// once per run so that the fits at the test positions allocate nothing.
//
// Members of the least-squares record `fit` as the scan uses them
// (n individuals taking part, t traits, p design columns):
//   X [1..p][1..n]        the background design of the current interval, then its QR factors
//   Xcopy [1..p][1..n]    the base design: intercept and dummy columns
//   y [1..t][1..n]        the trait values, row k the k-th selected trait
//   rsd [1..t][1..n]      residuals r_k of the background fit
//   B [1..t][1..n]        working residuals e_k of the mixture fit
//   A [1..n]              the adjusted response of one trait
//   C, D [1..n]           priors: P(QQ) (P(qq) for class 2) and P(Qq) at the position
//   E, F [1..n]           posteriors w1, w2 of the same classes
//   covariance, covariance_inverse [1..t][1..t]
//   results [0..t][1..12] row 0 the joint analysis, row k the k-th selected trait
//   trait_vector1 [0..t]  row sums of the inverse covariance (common effects)
//   trait_vector2 [0..t]  log-likelihoods L0 of the background model

#include "engine/core/linpak_workspace.h"

namespace engine {

// A failed mixture fit: its effect entries and the statistics that use it.
inline constexpr double kFailedEffect = 666.0;
inline constexpr double kFailedStatistic = -666.0;

struct jointscan_workspace {
  linpakws_node* fit;
  int design_columns;           // columns allocated for the background design
  int base_columns;             // intercept and dummy columns (1 + D)
  int columns;                  // p, the columns of the current interval's design
  int cross_class;              // 1, 2, 3 or 5 (mixture_classes.h: fit_class)
  int background_singular;      // 1 when the current interval's background covariance is singular
  double** background_inverse;  // [1..t][1..t] inverse of the background covariance
  double* additive;             // [1..t] additive effects of the current pass
  double* dominance;            // [1..t] dominance effects of the current pass
  // The normal densities of individual i in the QTL classes, relative to the
  // largest: exp(-(m(v) - m_i)/2) with m(v) = v' S^-1 v, v the residual
  // vector e_i shifted by the class mean, and m_i the smallest of the forms.
  double* plain_density;         // [1..n] v = e_i
  double* homozygous_density;    // [1..n] v = e_i - a (class 3: e_i - 2a)
  double* heterozygous_density;  // [1..n] v = e_i - a - d (class 3)
  double* density_scale;         // [1..n] -m_i/2
  double* variance;              // [1..t] residual variance of each trait alone
  double* residual_vector;       // [1..t] scratch: the residual vector of one individual
  double* residual_squares;      // [1..t] e_k' e_k of the working residuals of the pass
  double* homozygous_sums;       // [1..t] e_k' w1 of the pass (common-effect fits) ...
  double* heterozygous_sums;     // [1..t] ... and e_k' w2 (class 3)
  double* homozygous_mean;       // [1..t] the class means of the pass (2a or a) ...
  double* heterozygous_mean;     // [1..t] ... and a + d
  double* scaled_homozygous;     // [1..t] S^-1 times the class means
  double* scaled_heterozygous;   // [1..t]
  // With fewer design columns than individuals, the passes refit the
  // adjusted responses through an orthonormal basis of the interval's
  // design (background_projection.h): column j at
  // projection_basis + (j - 1) * nn, [1..n].
  int projected;
  double* projection_basis;      // [1..nn * design columns]
  int* pivots;                   // [1..t] pivots of the covariance factorisation
  double* factor_work;           // [1..t] work of the covariance factorisation
};

// The workspace for nn individuals, p design columns and t traits; n (the
// individuals taking part) starts as nn.
jointscan_workspace* alloc_jointscan_workspace(int nn, int p, int t, int cross_class);

// Releases the workspace (nothing for nullptr).
void free_jointscan_workspace(jointscan_workspace* w);

}  // namespace engine
