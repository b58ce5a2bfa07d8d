/*
 * Lists one cross's free parameters in a fixed order and maps each entry to its writable slot in
 * the cross's parameters.
 */
#include "analyses/multi_location/parameter_layout.h"

#include "analyses/multi_location/multi_location_model.h"

namespace multi_location {

ParameterLayout::ParameterLayout(int locations, int effects, const std::vector<int>& include) {
  for (int l = 1; l <= locations; ++l) parameters_.push_back({false, l, 0});
  for (int l = 1; l <= locations; ++l) {
    for (int e = 1; e <= effects; ++e) {
      if (include[static_cast<size_t>(e - 1)] != kExcluded) parameters_.push_back({false, l, e});
    }
  }
  // Two locations add (1,1), (1,2) and (2,2).
  for (int l = 1; l <= locations; ++l) {
    for (int m = l; m <= locations; ++m) parameters_.push_back({true, l, m});
  }
}

double& ParameterLayout::Value(CrossParameters& theta, const Parameter& parameter) {
  // Tested first because `a` is then a column of omega, not an effect.
  if (parameter.precision) return theta.omega[parameter.l][parameter.a];
  if (parameter.a == 0) return theta.mu[parameter.l];
  return theta.b[parameter.l][parameter.a];
}

}  // namespace multi_location
