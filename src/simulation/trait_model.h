#pragma once
// The genetic model of one simulated trait as a new study draws it.

#include "dataset/source_data.h"
#include "simulation/simulation_params.h"

// Places the trait's QTL on the data set's map, builds their genotype
// covariance matrix, draws their effects with the trait's settings (the SF2
// generator for an SF2 cross, the backcross generator otherwise) and scales
// them (ScaleTraitEffects). Draws advance params.m_seed. The study must have
// passed CheckSimulationStudy (at most 25 QTL).
void DrawTraitModel(const CSourceData& data, CSimulationParams& params,
                    const CSimEffectSettings& settings, int trait);

// Scales the trait's effects to its variance ratios and heritability with
// its current QTL genotype covariance matrix.
void ScaleTraitEffects(CSimulationParams& params, int trait);
