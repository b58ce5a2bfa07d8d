// Simulation studies: the default study (a 300-individual backcross with
// three chromosomes of 12 markers 10 cM apart, one trait with six QTL and
// the step-2 default effects) written as 1,000 replicates with their
// replicate file and data-set file; one replicate's generation and its
// source-data text apart; and the SF2 epistatic variance components of a
// trait with the most QTL a trait can hold, which the parameter-adjusting
// dialog computes again whenever it shows a trait. The replicate reader
// reads replicate n of the study's 1,000-replicate file; its counters say
// how the memory it holds grows with n: the most bytes of replicate text
// held at once, against one block's bytes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "analyses/mim/mim_replicate_reader.h"
#include "scratch_folder.h"
#include "simulation/replicate_files.h"
#include "simulation/replicate_generator.h"
#include "simulation/qtl_placement.h"
#include "simulation/replicate_text.h"
#include "simulation/simulated_map.h"
#include "simulation/simulation_params.h"
#include "simulation/trait_model.h"
#include "simulation/variance_components.h"

namespace {

struct Study {
  CSimulationParams params;
  std::unique_ptr<CSourceData> data;
};

// The default study with the step-2 defaults: heritability 0.8, V(d) and
// V(i) 0.1, six QTL, gamma effects of shape 3.0, 1.2 and 0.3.
std::unique_ptr<Study> DefaultBackcrossStudy(int replicates) {
  auto study = std::make_unique<Study>();
  CSimulationParams& params = study->params;
  params.m_repnum = replicates;
  params.m_traitqtl[0] = 6;
  params.m_heritability[0] = 0.8;
  params.m_viratio[0] = 0.1;
  params.m_vdratio[0] = 0.1;
  params.SizeTraitArrays();
  CSimEffectSettings settings;
  settings.m_on = {1, 1, 1};
  settings.m_distribution = {kSimGammaEffects, kSimGammaEffects, kSimGammaEffects};
  settings.m_parameter = {3.0, 1.2, 0.3};
  settings.m_signratio = {2, 2, 2};
  ApplyVarianceSettings(params, {settings});
  study->data = std::make_unique<CSourceData>(params.m_samplesize, params.m_chromnum, 12);
  FillSimulatedDataSet(params, *study->data);
  StartSimulationDraws(params);
  GenerateMarkerPositions(*study->data, params);
  DrawTraitModel(*study->data, params, settings, 0);
  return study;
}

void BM_BackcrossStudyFiles(benchmark::State& state) {
  const int replicates = static_cast<int>(state.range(0));
  ScratchFolder folder("veltrix-simulation-bench");
  for (auto _ : state) {
    auto study = DefaultBackcrossStudy(replicates);
    if (!WriteSimulationReplicates(study->params, *study->data, "", "NSimu-01")) {
      state.SkipWithError("the replicate files were not written");
    }
  }
  state.SetItemsProcessed(state.iterations() * replicates);
}
BENCHMARK(BM_BackcrossStudyFiles)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_BackcrossReplicate(benchmark::State& state) {
  auto study = DefaultBackcrossStudy(1);
  const double vg = TraitVarianceComponents(study->params, 0).vg;
  ReplicateGenerator generator(*study->data, study->params, {ResidualVariance(vg, 0.8)});
  for (auto _ : state) generator.SimulateReplicate(&study->params.m_seed);
}
BENCHMARK(BM_BackcrossReplicate)->Unit(benchmark::kMicrosecond);

void BM_ReplicateText(benchmark::State& state) {
  auto study = DefaultBackcrossStudy(1);
  const double vg = TraitVarianceComponents(study->params, 0).vg;
  ReplicateGenerator generator(*study->data, study->params, {ResidualVariance(vg, 0.8)});
  generator.SimulateReplicate(&study->params.m_seed);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = FormatSimulatedDataSet(*study->data);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReplicateText)->Unit(benchmark::kMicrosecond);

// Replicate n of the default study's replicate file of 1,000 replicates:
// the blocks before it are read past.
void BM_ReadReplicate(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  ScratchFolder folder("veltrix-replicate-reader-bench");
  auto study = DefaultBackcrossStudy(1000);
  if (!WriteSimulationReplicates(study->params, *study->data, "", "NSimu-01")) {
    state.SkipWithError("the replicate file was not written");
    return;
  }
  std::size_t held = 0;
  std::size_t blockBytes = 0;
  for (auto _ : state) {
    std::ifstream file("NSimu-01SimuRep-1.dat", std::ios::binary);
    ReplicateBlocks blocks(file, "NSimu-01SimuRep-1.dat");
    MimReplicateBlock block;
    if (!blocks.Read(n, block).empty()) {
      state.SkipWithError("the replicate was not read");
      break;
    }
    held = blocks.PeakHeldBytes();
    blockBytes = block.text.size();
    benchmark::DoNotOptimize(block.text.data());
  }
  state.counters["held_bytes"] = static_cast<double>(held);
  state.counters["block_bytes"] = static_cast<double>(blockBytes);
}
BENCHMARK(BM_ReadReplicate)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// Every effect of an SF2 trait with 25 QTL on 5 chromosomes.
void BM_F2VarianceComponents(benchmark::State& state) {
  CSimulationParams params;
  params.m_cross = kSimCrossSF2;
  params.m_chromnum = 5;
  params.SizeTraitArrays();
  const int n = kSimMaxQtl;
  params.m_traitqtl[0] = n;
  for (int q = 0; q < n; ++q) params.m_qtlpos[0][q / 5].push_back(10.0 + 20.0 * (q % 5));
  for (int c = 0; c < 5; ++c) params.m_chromqtl[0][c] = 5;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      params.m_addmatrix[0][i][j] = std::sin(i + 2.0 * j);
      params.m_dommatrix[0][i][j] = std::cos(2.0 * i - j);
    }
  }
  BuildQtlGenotypeMatrix(params, 0);
  for (auto _ : state) benchmark::DoNotOptimize(TraitVarianceComponents(params, 0));
}
BENCHMARK(BM_F2VarianceComponents)->Unit(benchmark::kMillisecond);

}  // namespace
