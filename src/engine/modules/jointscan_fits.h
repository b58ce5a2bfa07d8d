#pragma once
// The mixture fits of the multi-trait scan at one test position.
//
// Every trait k has its own QTL effects (additive a_k, dominance d_k) and all
// traits share one residual covariance matrix S. Given the priors of the QTL
// genotype classes per individual (C and D of the workspace) and the QR
// factors and residuals of the background fit of the interval, an ECM
// algorithm fits the model under one of four effect structures and leaves
// log-likelihoods and effects in the result rows: row 0 the joint model, row k
// trait k alone (with the posteriors of the joint model).
//
// Result entries per fit type:
//   type 1 additive only:              log-likelihood 1, additive 4, dominance 7
//   type 2 dominance only:             log-likelihood 2, additive 5, dominance 6
//   type 3 additive and dominance:     log-likelihood 3, additive 5, dominance 7
//   type 4 one common a and d:         log-likelihood 2, additive 5, dominance 7
// The entry of the effect a fit leaves out is written only when the fit fails.
// Entries 8 and 9 receive likelihood-ratio statistics (test_joint_hypothesis).

namespace engine {

struct jointscan_workspace;
struct params;

enum JointFitType : int {
  kAdditiveFit = 1,
  kDominanceFit = 2,
  kFullFit = 3,
  kCommonFit = 4,
};

// Determinant and inverse of the symmetric t x t matrix S (rows and columns
// 1..t): the Cholesky factorisation, or the symmetric indefinite one when S is
// not positive definite. job 11 computes both (the determinant alone for 10).
// Returns 0, with the inverse unspecified, when S is singular to working
// precision: a trait's variance left after the others (a Cholesky pivot)
// below 1e-10 of its own variance, or a reciprocal condition below 1e-10 on
// the indefinite path. t = 1 gives S[1][1] and its reciprocal (0 for 0).
double covariance_det_inverse(double** S, double** inverse, int t, int* pivots, double* work,
                              int job);

// One ECM fit of the given type on the n individuals taking part and the p
// background columns of the workspace. Returns 0 on success (a class-2 cross
// reports its additive effects negated, a class-5 cross halved) and 1 when the
// fit failed (666.0 in the type's additive and dominance entries of rows 0..t).
int ecm_multi_trait(jointscan_workspace& w, int n, int p, int type, const params* P);

// The log-likelihoods of the background model (no QTL) in trait_vector2, from
// the determinant of the background covariance S0 of the interval:
// L0[0] = -n/2 (ln|det| + t), L0[k] = -n/2 (ln S0[k][k] + 1); zeros when the
// background covariance is singular (every fit then fails).
void set_null_likelihoods(jointscan_workspace& w, double det);

// The fits that the hypothesis code asks for at one test position and the
// likelihood-ratio statistics they give, in entries 8 and 9 of rows 0..t (and
// entry 2 for hypothesis 31, entry 1 for 32). L0 of each row is in
// trait_vector2. When the interval's background covariance is singular, every
// fit counts as failed.
void test_joint_hypothesis(jointscan_workspace& w, int hypothesis, const params* P);

}  // namespace engine
