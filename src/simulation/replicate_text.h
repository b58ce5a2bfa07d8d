#pragma once
// The working data set of a simulation study and the source-data (".mcd")
// text of one replicate.

#include <string>

#include "dataset/source_data.h"
#include "simulation/simulation_params.h"

// Prepares the data set for the study: the study's genotype codes as the
// symbols of AA, Aa, aa, A-, a-, --; its cross name; "." as missing symbol;
// no error text; map function m_mapfunc + 1, units "cM", map type
// "position"; the chromosome count and sample size; one empty name per
// individual; chromosomes "C1", "C2", ...; the marker counts, with one
// genotype per individual in each marker record; no other traits; one trait
// record per trait; one population. The map is set by GenerateMarkerPositions
// or SetMarkerPositions, the trait names by the replicate writer.
void FillSimulatedDataSet(const CSimulationParams& params, CSourceData& data);

// The replicate's complete source-data text: "#FileID" and the data set's
// file identifier, the map ("-type position", markers as "  %-12s  %8.4f"),
// the cross part with the translation table, the marker-major genotype block
// (a line break after every 35th individual and at the end of each marker)
// and the trait block ("%.4f " values, a line break after every 15th value
// and at the end of each trait), then "-quit" and "-end".
std::string FormatSimulatedDataSet(const CSourceData& data);
