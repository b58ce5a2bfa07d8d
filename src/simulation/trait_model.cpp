/*
 * Builds one trait's model in a fixed order: positions, the covariance matrix, the effects, then
 * the scaling, which reads both matrix and effects. Positions and effects draw from one running
 * seed, so swapping steps would change the study a seed gives.
 */
#include "simulation/trait_model.h"

#include <cstddef>

#include "simulation/qtl_effects.h"
#include "simulation/qtl_placement.h"
#include "simulation/variance_components.h"

void DrawTraitModel(const CSourceData& data, CSimulationParams& params,
                    const CSimEffectSettings& settings, int trait) {
  const auto t = static_cast<std::size_t>(trait);
  DrawQtlPositions(data, params, trait);
  BuildQtlGenotypeMatrix(params, trait);
  const int n = params.m_traitqtl[t];
  if (params.IsF2()) {
    DrawF2Effects(n, settings, params.m_addmatrix[t], params.m_dommatrix[t], &params.m_seed);
  } else {
    DrawBcEffects(n, settings, params.m_bceffect[t], &params.m_seed);
  }
  ScaleTraitEffects(params, trait);
}

// Overwrites the effects in place and draws nothing; a backcross has a single effect matrix, so no
// Vd ratio enters its scaling.
void ScaleTraitEffects(CSimulationParams& params, int trait) {
  const auto t = static_cast<std::size_t>(trait);
  const int n = params.m_traitqtl[t];
  if (params.IsF2()) {
    ScaleF2Effects(params.m_qtlcorr[t], n, params.m_addmatrix[t], params.m_dommatrix[t],
                   params.m_vdratio[t], params.m_viratio[t], params.m_heritability[t]);
  } else {
    ScaleBcEffects(params.m_qtlcorr[t], params.m_bceffect[t], n, params.m_viratio[t],
                   params.m_heritability[t]);
  }
}
