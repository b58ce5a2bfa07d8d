#pragma once
// A small simulation study for the replicate readers and the score-test
// study: a backcross of two chromosomes of six markers 10 cM apart and one
// trait with a strong QTL on chromosome 1 at 25 cM, written as replicate
// files by the simulation layer.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "../../dataset/mcd_test_support.h"
#include "../../simulation/simulation_test_support.h"
#include "analyses/mim/mim_score_study.h"
#include "foundation/whole_file.h"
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

// The score-test search of replicate `replicate` of `file` taken out and
// opened on its own as a data set ("own.mcd"), reported as replicate
// `number`: its "=== Replication <number> ===" section is added to `result`
// and its detail to `detail`. Returns the replicate's data set; null when
// it could not be taken out or opened.
inline std::unique_ptr<CSourceData> SearchReplicateAlone(const std::string& file, int replicate,
                                                         int number,
                                                         const MimScoreStudySettings& settings,
                                                         std::string& result,
                                                         std::string& detail) {
  if (!ExtractReplicate(file, "own.mcd", replicate)) {
    ADD_FAILURE() << "replicate " << replicate << " of " << file << " cannot be taken out";
    return nullptr;
  }
  LoadedMcd own = LoadMcdText(ReadWholeFile("own.mcd"));
  if (own.result != 1) {
    ADD_FAILURE() << own.Failure();
    return nullptr;
  }
  MimScoreStudy search(*own.data);
  std::ostringstream section;
  std::ostringstream details;
  RunScoreReplicate(section, number, search, settings, details, 0);
  result += "\n=== Replication " + std::to_string(number) + " ===\n" + section.str();
  detail += details.str();
  return std::move(own.data);
}
