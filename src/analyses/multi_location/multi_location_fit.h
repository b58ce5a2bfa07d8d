#pragma once
// The maximum-likelihood fit of the multi-location mixture model: Newton
// steps on the posterior-weighted complete-data log-likelihood, each
// followed by an E-step, with a step scale that grows by 1.25 (up to 1)
// and shrinks by 0.8 until the step keeps I - (scale/2) H(candidate) H^-1
// positive definite, and EM steps where a step would leave a precision
// matrix that is not positive definite.

#include <ostream>
#include <span>
#include <vector>

#include "analyses/multi_location/location_cross.h"

namespace multi_location {

struct FitOutcome {
  double logLikelihood = 0.0;  // summed over the crosses fitted
  int iterations = 0;
};

// Fits the crosses jointly (each cross has its own parameters; the
// log-likelihoods add) from their current parameters and posteriors, which
// the fit replaces with its estimates; effects whose include flag
// (include[e - 1]) is kExcluded are set to 0 and stay there. The fit stops
// when the log-likelihood changes by less than the tolerance (relative to
// it when it exceeds 1 in size) after at least 2 iterations, or when it has
// made maxIterations iterations (Newton and EM steps counted together). It
// writes a line per iteration to the report and leaves the crosses' summary
// sums.
FitOutcome FitMultiLocationModel(std::span<LocationCross> crosses, const std::vector<int>& include,
                                 double tolerance, int maxIterations, std::ostream& report);

}  // namespace multi_location
