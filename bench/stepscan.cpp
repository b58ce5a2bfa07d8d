// Stepwise regression: one whole Stepscan run (reading the map and the data,
// marker values, selection, ranking file) on a simulated backcross of 500
// individuals and 200 markers (10 chromosomes of 20 markers, 5 cM apart) with
// two QTL. Forward selection runs its 100 steps (the default bound), as the
// composite-interval-mapping window's backward request does on so many
// markers; backward elimination is measured from the full model of all 200.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/core/module_run.h"
#include "engine/modules/stepscan.h"

namespace {

constexpr int kIndividuals = 500;
constexpr int kChromosomes = 10;
constexpr int kMarkers = 20;  // per chromosome
constexpr double kSpacingCm = 5.0;

// Writes map.inp and cross.inp: backcross genotypes along each chromosome and
// one trait with QTL at the 5th marker of chromosome 2 and the 12th of 7.
void write_backcross() {
  std::mt19937 random(2003);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  std::normal_distribution<double> error(0.0, 1.0);
  const double r = 0.5 * (1.0 - std::exp(-2.0 * kSpacingCm / 100.0));
  std::vector<std::string> rows(kChromosomes * kMarkers);
  std::vector<double> trait(kIndividuals, 10.0);
  for (int i = 0; i < kIndividuals; ++i) {
    for (int c = 0; c < kChromosomes; ++c) {
      bool from_first = uniform(random) < 0.5;
      for (int m = 0; m < kMarkers; ++m) {
        if (m > 0 && uniform(random) < r) from_first = !from_first;
        rows[c * kMarkers + m] += from_first ? " A" : " H";
        if ((c == 1 && m == 4) || (c == 6 && m == 11)) trait[i] += from_first ? 0.5 : 0.0;
      }
    }
    trait[i] += error(random);
  }
  std::ofstream map("map.inp");
  map << "#bychromosome\n-type intervals\n-function 1\n-Units cM\n-chromosomes " << kChromosomes
      << "\n-maximum " << kMarkers << "\n-named yes\n-start\n";
  for (int c = 1; c <= kChromosomes; ++c) {
    map << "-Chromosome " << c << "\n";
    for (int m = 1; m <= kMarkers; ++m) {
      map << "c" << c << "m" << m << " " << (m < kMarkers ? kSpacingCm : 0.0) << "\n";
    }
  }
  map << "-stop\n-end\n";
  std::ofstream cross("cross.inp");
  cross << "#bycross\n-SampleSize " << kIndividuals << "\n-Cross B1\n-traits 1\n-otraits 0\n"
        << "-case yes\n-TranslationTable\n AA 2 A\n Aa 1 H\n aa 0 B\n A- 12 D\n a- 10 C\n"
        << " -- -1 -\n-missingtrait .\n-start markers\n";
  for (int g = 0; g < kChromosomes * kMarkers; ++g) {
    cross << "c" << g / kMarkers + 1 << "m" << g % kMarkers + 1 << rows[g] << "\n";
  }
  cross << "-stop markers\n-start traits\nyield";
  for (const double value : trait) cross << " " << value;
  cross << "\n-stop traits\n-quit\n";
}

void run_stepscan(benchmark::State& state, const std::vector<std::string>& options) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "bench-stepscan-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("no temporary directory");
    return;
  }
  std::filesystem::current_path(pattern);
  write_backcross();
  std::vector<std::string> args = {"Stepscan", "-A", "-V", "-i", "cross.inp", "-o", "tmp.00r",
                                   "-m", "map.inp", "-t", "1"};
  args.insert(args.end(), options.begin(), options.end());
  for (auto _ : state) {
    std::filesystem::remove("tmp.00r");
    std::filesystem::remove("veltrix.rc");
    if (engine::call_module(engine::stepscan_main, args) != 0) state.SkipWithError("Stepscan failed");
  }
  state.SetLabel("500 backcross individuals, 200 markers");
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(pattern);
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
