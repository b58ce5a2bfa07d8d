#pragma once
// The gradient and the information matrix (minus the Hessian) of the
// posterior-weighted complete-data log-likelihood of one cross,
//   sum over i, k of pi[k] (ln det(omega) / 2 - Q[k] / 2),
// the posteriors held fixed. The parameters are the means mu[1..L], the
// effects b[1][1..U], ..., b[L][1..U] and the upper triangle of the
// precision matrix row by row (omega[1][1], omega[1][2], ..., omega[L][L]);
// effects held at 0 are left out.
//
// The information matrix is block diagonal and is kept by its blocks:
// - means and effects: omega (x) Z, Z = sum of pi z z' over the mean's
//   column z[0] = 1 and the effects' codes; the Newton direction of this
//   block, (omega (x) Z)^-1 (omega M) with M = sum of pi r z', is M Z^-1;
// - precision elements omega[a][b], omega[c][d]: n c (sigma E sigma)[a][b],
//   with E the unit symmetric matrix of (c, d) and c = 1/2 on the diagonal,
//   1 off it; their gradient is c (n sigma[a][b] - sum of pi r[a] r[b]);
// - between the two: minus the Hessian is (E M)[l][a], which vanishes at
//   the maximum; it is taken at its expected value, 0. With the observed
//   values the information is indefinite away from the maximum and the
//   steps descend when the effects are large.

#include <vector>

#include "analyses/multi_location/location_cross.h"
#include "analyses/multi_location/one_based_matrix.h"

namespace multi_location {

enum class InformationMode {
  kScoreAndInformation = 0,  // at the current parameters
  kInformationOnly = 1,      // at candidate parameters, same posteriors
};

// What the Newton steps of one cross keep between calls.
struct NewtonWork {
  // The mean and effect columns in the fit: column j = 1..A holds a =
  // column[j] (0 the mean, e an effect whose include flag is not 0).
  std::vector<int> column;
  // The precision elements (l, m), l <= m, p = 1..L (L + 1) / 2.
  std::vector<int> precisionRow, precisionColumn;

  OneBasedMatrix sigma;                   // the inverse of the current omega
  OneBasedMatrix codeProducts;            // Z over the columns (A x A)
  OneBasedMatrix residualCodes;           // M[l][j]: sum of pi r[l] z[column[j]]
  std::vector<double> precisionGradient;  // [1..P]
  OneBasedMatrix precisionInformation;    // P x P

  OneBasedMatrix candidateSigma;
  OneBasedMatrix candidatePrecisionInformation;
};

// The columns and precision elements of L locations and U effects, given
// the include flags (include[e - 1]).
NewtonWork NewtonLayout(int locations, int effects, const std::vector<int>& include);

// First mode: the gradient and information at the cross's parameters
// `at`, into sigma, codeProducts, residualCodes, precisionGradient and
// precisionInformation. Second mode (after the first, with the same
// posteriors): the information at candidate parameters, into
// candidateSigma and candidatePrecisionInformation. False, with nothing
// computed, when omega of `at` is not positive definite: a positive
// determinant alone would let two negative eigenvalues through, and with
// them a log-likelihood that grows without bound.
bool ScoreAndInformation(const LocationCross& cross, const CrossParameters& at,
                         InformationMode mode, NewtonWork& work);

}  // namespace multi_location
