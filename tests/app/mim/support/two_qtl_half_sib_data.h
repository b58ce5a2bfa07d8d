#pragma once
// The half-sib data set of the MIM window's tests: 120 individuals of the
// simulated map with one trait from two QTL (20 cM of chromosome 1 with
// effect 1.5, 30 cM of chromosome 2 with effect -1.2), seed 17, and the
// probability grid of half-sib data.

#include <memory>

#include "../../../analyses/multitrait_mim/mt_mim_simulation.h"
#include "dataset/source_data.h"

inline std::shared_ptr<CSourceData> TwoQtlHalfSibData() {
  SimulatedPopulation population;
  population.individuals = 120;
  population.traits = 1;
  population.qtl = {{0, 20.0, {1.5}}, {1, 30.0, {-1.2}}};
  std::shared_ptr<CSourceData> halfSib = SimulatedDataSet(SimulatedMap{}, {population}, 17);
  halfSib->m_crossType = "hs-sf2";
  AddHalfSibGrid(*halfSib);
  return halfSib;
}
