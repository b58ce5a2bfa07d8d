#pragma once
// The marker map of a simulation study: generated from each chromosome's
// spacing and variation, or set from given positions. Both write the
// positions into the study record (m_markerpos) and into the working data
// set's marker records (with the labels of m_markername, default labels
// where it has none), and make each chromosome as long as its last marker's
// position. The data set's marker records must have been prepared
// (FillSimulatedDataSet).

#include <vector>

#include "dataset/source_data.h"
#include "simulation/simulation_params.h"

// Marker 1 at 0; marker j at (j - 1) x spacing plus a normal deviate times
// the variation (percent of the spacing), cut to 0.1 cM toward zero, and at
// least 1 cM behind marker j - 1. A deviate is drawn for every marker after
// the first, also without variation. Draws advance params.m_seed.
void GenerateMarkerPositions(CSourceData& data, CSimulationParams& params);

// Marker 1 at 0; marker j (from 2) at given[c][j - 1] when `absolute`, else
// at marker j - 1's position plus given[c][j - 2]. `given` holds one list per
// chromosome with at least as many values as the chromosome has markers
// (absolute) or one fewer (distances).
void SetMarkerPositions(CSourceData& data, CSimulationParams& params,
                        const std::vector<std::vector<double>>& given, bool absolute);
