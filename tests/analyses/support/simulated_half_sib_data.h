#pragma once
// Half-sib data sets simulated in the tests: one population with one trait
// (or `traits` traits, each QTL giving an effect per trait) moved by the
// given QTL, drawn on the map with the seed, marked as half-sib
// data ("hs-sf2") and given the probability grid that such data carries.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "../multitrait_mim/mt_mim_simulation.h"
#include "dataset/source_data.h"

// `beforeGrid`, where given, changes the data set (its map, say) before the
// grid is laid on it.
inline std::unique_ptr<CSourceData> SimulatedHalfSibData(
    const SimulatedMap& map, int individuals, const std::vector<SimulatedQtl>& qtl,
    std::uint32_t seed, const std::function<void(CSourceData&)>& beforeGrid = nullptr,
    int traits = 1) {
  SimulatedPopulation population;
  population.individuals = individuals;
  population.traits = traits;
  population.qtl = qtl;
  std::unique_ptr<CSourceData> source = SimulatedDataSet(map, {population}, seed);
  source->m_crossType = "hs-sf2";
  if (beforeGrid) beforeGrid(*source);
  AddHalfSibGrid(*source);
  return source;
}
