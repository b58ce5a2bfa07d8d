#pragma once
// A study's working data set, made and prepared as a simulation run makes it.

#include <memory>

#include "dataset/source_data.h"
#include "simulation/replicate_text.h"
#include "simulation/simulation_params.h"

inline std::unique_ptr<CSourceData> PreparedDataSet(const CSimulationParams& params) {
  int largest = 0;
  for (int c = 0; c < params.m_chromnum; ++c) largest = std::max(largest, params.m_markernum[c]);
  auto data = std::make_unique<CSourceData>(params.m_samplesize, params.m_chromnum, largest);
  FillSimulatedDataSet(params, *data);
  return data;
}
