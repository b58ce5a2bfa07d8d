// One category-trait profile scan (one QTL, every chromosome, 1 cM steps)
// of a simulated backcross and F2 of 500 individuals, 10 chromosomes of 20
// markers 5 cM apart, with a three-category trait driven by two QTL: 950
// positions, each one kernel fit.

#include <benchmark/benchmark.h>

#include "ordinal_cross.h"

namespace {

CCategoryTraitData SimulatedBlock(bool intercross) {
  OrdinalCrossSpec spec;
  spec.intercross = intercross;
  spec.individuals = 500;
  spec.chromosomes = 10;
  spec.markers = 20;
  spec.spacing = 5.0;
  spec.qtl = {{1, 32.0, 1.0}, {6, 71.0, -0.8}};
  spec.missingShare = 0.05;
  CCategoryTraitData block = OrdinalCrossBlock(SimulateOrdinalCross(spec));
  SortCategoryTraitData(block);
  return block;
}

void BM_CategoryProfileScan(benchmark::State& state) {
  const CCategoryTraitData block = SimulatedBlock(state.range(0) == 1);
  CategoryWorkArrays work;
  CategoryScanProgress progress;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ScanOneQtl(block, "/dev/null", 0, work, progress).largestLr);
  }
  state.counters["positions"] = 950;
  state.counters["failed fits"] = work.failedFits;
}
BENCHMARK(BM_CategoryProfileScan)->ArgName("F2")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
