#pragma once
// A small simulation study for the replicate readers and the score-test
// study: a backcross of two chromosomes of six markers 10 cM apart and one
// trait with a strong QTL on chromosome 1 at 25 cM, written as replicate
// files by the simulation layer.

#include <memory>
#include <string>

#include "../../simulation/simulation_test_support.h"
#include "simulation/qtl_placement.h"
#include "simulation/replicate_files.h"
#include "simulation/simulated_map.h"

struct SimulatedStudy {
  CSimulationParams params;
  std::unique_ptr<CSourceData> data;

  explicit SimulatedStudy(int replicates, int individuals = 100) {
    params.m_repnum = replicates;
    params.m_samplesize = individuals;
    params.m_chromnum = 2;
    params.m_markernum[0] = 6;
    params.m_markernum[1] = 6;
    params.SizeTraitArrays();
    data = PreparedDataSet(params);
    StartSimulationDraws(params);
    const std::vector<double> map = {0, 10, 20, 30, 40, 50};
    SetMarkerPositions(*data, params, {map, map}, true);
    params.m_qtlpos[0][0] = {25.0};
    params.m_chromqtl[0][0] = 1;
    params.m_traitqtl[0] = 1;
    params.m_bceffect[0][0][0] = 1.0;
    params.m_heritability[0] = 0.5;
    BuildQtlGenotypeMatrix(params, 0);
  }

  // Writes "<name>SimuRep-1.dat" (and the study's other files) into the
  // current folder; the data set then holds the last replicate.
  bool Write(const std::string& name) { return WriteSimulationReplicates(params, *data, "", name); }
};
