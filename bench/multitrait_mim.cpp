// Multi-trait MIM fits on simulated backcrosses, 10 chromosomes of 11
// markers 10 cM apart: one sparse fit of two populations (300 and 200
// individuals, two traits each) with four QTL and one epistatic pair in the
// first population and two QTL in the second, as the tasks fit a candidate;
// and one dense fit of the same first population with its four QTL.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "analyses/multitrait_mim/mt_mim_sparse_model.h"
#include "analyses/multitrait_mim/mt_mim_tasks.h"
#include "mt_mim_simulation.h"

namespace {

struct Populations {
  std::unique_ptr<CSourceData> source;
  CMtMimData data;
  std::vector<MtMimQtlList> qtl;
  std::vector<MtMimPairList> pairs;

  explicit Populations(int populations) {
    SimulatedMap map;
    map.chromosomes = 10;
    map.markers = 11;
    SimulatedPopulation first;
    first.individuals = 300;
    first.qtl = {
        {1, 25.0, {1.0, 0.5}}, {3, 62.0, {0.8, 0.0}}, {6, 41.0, {0.0, 0.7}}, {8, 15.0, {0.6, 0.6}}};
    SimulatedPopulation second;
    second.individuals = 200;
    second.qtl = {{1, 25.0, {0.9, 0.4}}, {6, 41.0, {0.0, 0.8}}};
    source = SimulatedDataSet(map, {first, second}, 4242);
    CMtMimSelection selection{populations, {0, 1}, {2, 2}, {{0, 1}, {0, 1}}};
    BuildMtMimData(*source, data, selection);
    qtl.resize(2);
    const std::pair<int, double> placed[2][4] = {{{1, 27.0}, {3, 60.0}, {6, 43.0}, {8, 14.0}},
                                                 {{1, 24.0}, {6, 40.0}}};
    for (int p = 0; p < 2; ++p) {
      qtl[p].count = p == 0 ? 4 : 2;
      for (int q = 0; q < qtl[p].count; ++q) {
        qtl[p].chrom[q] = placed[p][q].first;
        qtl[p].pos[q] = placed[p][q].second;
      }
    }
    pairs.resize(2);
    pairs[0].count = 1;
    pairs[0].qtl1[0] = 0;
    pairs[0].qtl2[0] = 3;
  }

  void Place(CMtMimModelBase& model) {
    SetEpistasisFromLists(model, pairs);
    for (int p = 0; p < model.m_popnum; ++p)
      model.SetQtlPositions(p, qtl[p].chrom.data(), qtl[p].pos.data());
  }
};

void BM_SparseFitTwoPopulations(benchmark::State& state) {
  Populations populations(2);
  const int counts[] = {4, 2};
  CMtMimSparseModel model(counts, &populations.data, "/dev/null");
  populations.Place(model);
  for (auto _ : state) {
    model.ComputeTraitMoments();
    benchmark::DoNotOptimize(model.Fit(0, ""));
  }
  state.counters["iterations"] = model.m_iterations;
}
BENCHMARK(BM_SparseFitTwoPopulations)->Unit(benchmark::kMillisecond);

void BM_DenseFitOnePopulation(benchmark::State& state) {
  Populations populations(1);
  const int counts[] = {4};
  CMtMimModel model(counts, &populations.data, "/dev/null");
  populations.Place(model);
  for (auto _ : state) {
    model.ComputeTraitMoments();
    benchmark::DoNotOptimize(model.Fit(0, ""));
  }
  state.counters["iterations"] = model.m_iterations;
}
BENCHMARK(BM_DenseFitOnePopulation)->Unit(benchmark::kMillisecond);

}  // namespace
