// Stepwise regression: one whole Stepscan run (reading the map and the data,
// marker values, selection, ranking file) on a simulated backcross of 500
// individuals and 200 markers (10 chromosomes of 20 markers, 5 cM apart) with
// two QTL. Forward selection runs its 100 steps (the default bound), as the
// composite-interval-mapping window's backward request does on so many
// markers; backward elimination is measured from the full model of all 200.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "cross_files.h"
#include "engine/core/module_run.h"
#include "engine/modules/stepscan.h"
#include "foundation/format_text.h"
#include "haldane.h"
#include "scratch_folder.h"

namespace {

constexpr int kIndividuals = 500;
constexpr int kChromosomes = 10;
constexpr int kMarkers = 20;  // per chromosome
constexpr double kSpacingCm = 5.0;

// Writes map.inp and cross.inp: backcross genotypes along each chromosome and
// one trait with QTL at the 5th marker of chromosome 2 and the 12th of 7.
void write_backcross() {
  using namespace engine::testing;
  std::mt19937 random(2003);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  std::normal_distribution<double> error(0.0, 1.0);
  const double r = haldane_fraction(kSpacingCm);
  std::vector<std::string> scores(kChromosomes * kMarkers);
  std::vector<double> trait(kIndividuals, 10.0);
  for (int i = 0; i < kIndividuals; ++i) {
    for (int c = 0; c < kChromosomes; ++c) {
      const std::vector<int> from_first =
          f1_gamete(kMarkers, [r](int) { return r; }, [&] { return uniform(random); });
      for (int m = 0; m < kMarkers; ++m) {
        scores[c * kMarkers + m] += from_first[m] != 0 ? 'A' : 'H';
        if ((c == 1 && m == 4) || (c == 6 && m == 11)) trait[i] += from_first[m] != 0 ? 0.5 : 0.0;
      }
    }
    trait[i] += error(random);
  }
  std::vector<IntervalMapChromosome> map(kChromosomes);
  StandardCross cross;
  cross.cross = "B1";
  cross.individuals = kIndividuals;
  for (int g = 0; g < kChromosomes * kMarkers; ++g) {
    const int c = g / kMarkers + 1;
    const int m = g % kMarkers + 1;
    const std::string name = FormatText("c%dm%d", c, m);
    map[c - 1].markers.emplace_back(name, m < kMarkers ? kSpacingCm : 0.0);
    cross.markers.emplace_back(name, scores[g]);
  }
  cross.traits.emplace_back("yield", trait);
  write_interval_map("map.inp", map);
  write_standard_cross("cross.inp", cross);
}

void run_stepscan(benchmark::State& state, const std::vector<std::string>& options) {
  const ScratchFolder folder("bench-stepscan");
  write_backcross();
  std::vector<std::string> args = {"Stepscan", "-A", "-V", "-i", "cross.inp", "-o", "tmp.00r",
                                   "-m", "map.inp", "-t", "1"};
  args.insert(args.end(), options.begin(), options.end());
  for (auto _ : state) {
    std::filesystem::remove("tmp.00r");
    std::filesystem::remove("veltrix.rc");
    if (engine::call_module(engine::stepscan_main, args).code != 0) state.SkipWithError("Stepscan failed");
  }
  state.SetLabel("500 backcross individuals, 200 markers");
}

void BM_StepscanForward100Steps(benchmark::State& state) { run_stepscan(state, {"-M", "0"}); }
BENCHMARK(BM_StepscanForward100Steps)->Unit(benchmark::kMillisecond);

void BM_StepscanBackwardFrom200Markers(benchmark::State& state) {
  run_stepscan(state, {"-M", "1", "-u", "200"});
}
BENCHMARK(BM_StepscanBackwardFrom200Markers)->Unit(benchmark::kMillisecond);

void BM_StepscanForwardBackward(benchmark::State& state) { run_stepscan(state, {"-M", "2"}); }
BENCHMARK(BM_StepscanForwardBackward)->Unit(benchmark::kMillisecond);

}  // namespace
