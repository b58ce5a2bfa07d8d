// Map estimation: the grid search of one two-point estimate of a selfed
// generation, and whole Orderer runs (pairwise estimates of every marker pair,
// grouping, order improvement with all three steps) on a simulated F2 whose
// marker rows are shuffled.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "cross_files.h"
#include "engine/core/module_run.h"
#include "engine/core/params.h"
#include "engine/modules/orderer.h"
#include "engine/modules/orderer_two_point.h"
#include "foundation/format_text.h"
#include "scratch_folder.h"

namespace {

using namespace engine;

void BM_SelfedTwoPointEstimate(benchmark::State& state) {
  params P;
  P.cross = kSelfed;
  P.crossgen = static_cast<int>(state.range(0));
  const PairCounts N = {200, 40, 12, 2, 14, 60, 10, 3, 15, 44};
  for (auto _ : state) {
    double loglik = 0.0;
    benchmark::DoNotOptimize(two_point_fraction(&P, N, 0, 0, &loglik));
  }
}
BENCHMARK(BM_SelfedTwoPointEstimate)->Arg(2)->Arg(6);

// Writes an F2 of n individuals with `chromosomes` chromosomes of m markers
// (r = 0.08 between neighbours), marker rows shuffled.
void write_f2(const std::string& path, int n, int chromosomes, int m) {
  std::mt19937 random(17);
  const auto uniform = [&random] { return random() / 4294967296.0; };
  testing::StandardCross cross;
  cross.cross = "SF2";
  cross.individuals = n;
  for (int c = 0; c < chromosomes; ++c) {
    std::vector<std::string> scores(static_cast<std::size_t>(m));
    for (int i = 0; i < n; ++i) {
      bool first = uniform() < 0.5;
      bool second = uniform() < 0.5;
      for (int k = 0; k < m; ++k) {
        if (k > 0 && uniform() < 0.08) first = !first;
        if (k > 0 && uniform() < 0.08) second = !second;
        scores[static_cast<std::size_t>(k)] += "BHA"[first + second];
      }
    }
    for (int k = 0; k < m; ++k) {
      cross.markers.emplace_back(FormatText("c%dm%d", c + 1, k + 1),
                                 scores[static_cast<std::size_t>(k)]);
    }
  }
  std::shuffle(cross.markers.begin(), cross.markers.end(), random);
  testing::write_standard_cross(path, cross);
}

void BM_OrdererRun(benchmark::State& state) {
  const ScratchFolder folder("bench-orderer");
  const int markers = static_cast<int>(state.range(0));
  write_f2("tmp.inp", 300, 2, markers);
  for (auto _ : state) {
    std::filesystem::remove("veltrix.rc");
    std::filesystem::remove("veltrix.log");
    const int result = call_module(orderer_main, {"Orderer", "-A", "-V", "-i", "tmp.inp", "-o", "veltrix.cro",
                                                  "-l", "target.map", "-M", "13", "-s", "1"}).code;
    if (result != 1) state.SkipWithError("Orderer made no map");
  }
  state.SetLabel(std::to_string(2 * markers) + " markers, 300 F2 individuals");
}
BENCHMARK(BM_OrdererRun)->Arg(20)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace
