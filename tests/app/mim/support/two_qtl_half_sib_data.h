#pragma once
// The half-sib data set of the MIM window's tests: 120 individuals of the
// simulated map with one trait from two QTL (20 cM of chromosome 1 with
// effect 1.5, 30 cM of chromosome 2 with effect -1.2), seed 17.

#include <memory>

#include "../../../analyses/support/simulated_half_sib_data.h"
#include "dataset/source_data.h"

inline std::shared_ptr<CSourceData> TwoQtlHalfSibData() {
  return SimulatedHalfSibData(SimulatedMap{}, 120, {{0, 20.0, {1.5}}, {1, 30.0, {-1.2}}}, 17);
}
