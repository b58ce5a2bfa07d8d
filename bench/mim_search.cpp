// One forward-search step of the MIM searches on the benchmarks' crosses
// (300 individuals, 10 chromosomes of 100 cM): the scan for a second QTL
// with one QTL in the model, over a 1 cM walk (about 1,000 candidate
// positions, each with a full fit, a fit with the new QTL's effect held at
// zero and the score test), and 1,000 resampled replicates of the maxima;
// two-genotype (backcross) and three-genotype (F2) models, on 1 and on 8
// threads.

#include <benchmark/benchmark.h>

#include "analyses/mim/mim_new_qtl_scan.h"
#include "mim_cross.h"

namespace {

template <typename Models>
void ForwardSearchStep(benchmark::State& state, bool intercross,
                       Models (*make)(int, int, CMimData*),
                       MimNewQtlScan (*scan)(MimSearchModel&, CMimData&, Models&,
                                             const MimSearchSettings&)) {
  Cross cross(intercross);
  Models models = make(3, intercross ? 2 : 1, &cross.record);
  MimSearchSettings settings;
  settings.source = cross.source.get();
  settings.step = 1.0;
  settings.window = 10.0;
  settings.threads = static_cast<int>(state.range(0));
  MimSearchModel search;
  search.qtlCount = 1;
  search.chromosomes[0] = 1;
  search.positions[0] = 33.0;
  search.additive[0] = 1;
  search.dominance[0] = intercross ? 1 : 0;
  int candidates = 0;
  for (auto _ : state) {
    const MimNewQtlScan found = scan(search, cross.record, models, settings);
    candidates = 0;
    for (double score : found.score) candidates += score != settings.blocked ? 1 : 0;
    benchmark::DoNotOptimize(found.maxima.data());
  }
  state.counters["candidates"] = candidates;
}

void BM_ForwardSearchStepTwoGenotype(benchmark::State& state) {
  ForwardSearchStep<MimTwoGenotypeModels>(state, false, MakeTwoGenotypeModels, ScanNewQtl);
}
BENCHMARK(BM_ForwardSearchStepTwoGenotype)
    ->Arg(1)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ForwardSearchStepThreeGenotype(benchmark::State& state) {
  ForwardSearchStep<MimThreeGenotypeModels>(state, true, MakeThreeGenotypeModels, ScanNewQtl3G);
}
BENCHMARK(BM_ForwardSearchStepThreeGenotype)
    ->Arg(1)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
