#pragma once
// The gradient and the information matrix (minus the Hessian) of the
// posterior-weighted complete-data log-likelihood of one cross,
//   sum over i, k of pi[k] (ln det(omega) / 2 - Q[k] / 2),
// with respect to its parameter vector (parameter_layout.h), the posteriors
// held fixed.

#include <vector>

#include "analyses/multi_location/location_cross.h"
#include "analyses/multi_location/one_based_matrix.h"
#include "analyses/multi_location/parameter_layout.h"

namespace multi_location {

enum class InformationMode {
  kScoreAndInformation = 0,  // at the current parameters
  kInformationOnly = 1,      // at candidate parameters, same posteriors
};

// What the Newton steps of one cross keep between calls.
struct NewtonWork {
  ParameterLayout layout;
  std::vector<double> codeProducts;  // sum of pi z z' (WeightedCodeProducts)
  std::vector<double> residualCodes;  // sum of pi r[l] z[a] at [(l - 1) (U + 1) + a]
  OneBasedMatrix residualProducts;    // sum of pi r r'
  OneBasedMatrix sigma;               // the inverse of the omega in use
  std::vector<double> gradient;       // [1..P]
};

// Fills `information` (P x P) at the parameters `at` and, in the first
// mode, work.gradient and work.codeProducts (which the second mode then
// reuses: call it first). False, with nothing computed, when det(omega) of
// `at` is not positive.
bool ScoreAndInformation(const LocationCross& cross, const CrossParameters& at, InformationMode mode,
                         NewtonWork& work, OneBasedMatrix& information);

}  // namespace multi_location
