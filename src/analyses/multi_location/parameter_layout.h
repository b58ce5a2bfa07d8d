#pragma once
// The parameter vector of one cross in the fit: the means mu[1..L], the
// effects b[1][1..U], ..., b[L][1..U] (location by location), and the upper
// triangle of the precision matrix row by row (omega[1][1], omega[1][2], ...,
// omega[L][L]): L (U + 1) + L (L + 1) / 2 parameters. Effects held at 0
// (include flag 0) are left out of the vector.

#include <vector>

#include "analyses/multi_location/location_cross.h"

namespace multi_location {

// L (U + 1) + L (L + 1) / 2.
inline int ParameterCount(int locations, int effects) {
  return locations * (effects + 1) + locations * (locations + 1) / 2;
}

// One parameter: a mean or effect beta(l, a) (a = 0 the mean, a = e the
// effect b[l][e]), or a precision element omega[l][a] with l <= a.
struct Parameter {
  bool precision = false;
  int l = 1;
  int a = 0;
};

class ParameterLayout {
 public:
  ParameterLayout() = default;
  // The parameters of L locations and U effects, without the effects whose
  // include flag (include[e - 1]) is kExcluded.
  ParameterLayout(int locations, int effects, const std::vector<int>& include);

  int Size() const { return static_cast<int>(parameters_.size()); }
  // Parameter p, from 1.
  const Parameter& operator[](int p) const { return parameters_[static_cast<size_t>(p - 1)]; }

  // The value of parameter p in the cross's parameters.
  static double& Value(CrossParameters& theta, const Parameter& parameter);

 private:
  std::vector<Parameter> parameters_;
};

}  // namespace multi_location
