// The permutation test of the composite interval mapping window, as its
// worker runs it with the window's default settings, on a simulated F2 of
// 600 individuals, 5 chromosomes of 21 markers 5 cM apart and one trait with
// a QTL: 20 permutations of the trait, on one thread and on all of the
// machine's (threads:0).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "analyses/scan/analysis_chain.h"
#include "analyses/scan/bayesian_scan_library.h"
#include "analyses/scan/cim_run.h"
#include "analyses/scan/engine_drivers.h"
#include "engine/modules/module_list.h"
#include "scratch_folder.h"
#include "simulated_f2_text.h"
#include "thread_limit.h"

namespace {

constexpr int kIndividuals = 600;
constexpr int kChromosomes = 5;
constexpr int kMarkers = 21;  // per chromosome
constexpr double kSpacingCm = 5.0;
constexpr int kPermutations = 20;

// The ".mcd" text of the F2: genotypes drawn along each chromosome with
// Haldane's map function; the trait has a QTL at the 8th marker of
// chromosome 2 (additive effect 0.3) and normal noise.
std::string SimulatedF2() {
  return SimulatedQtlF2Text("cimperm", {.seed = 600,
                                      .individuals = kIndividuals,
                                      .chromosomes = kChromosomes,
                                      .markers_per_chromosome = kMarkers,
                                      .spacing_cm = kSpacingCm,
                                      .qtl_marker = kMarkers + 7});
}

void BM_CimPermutationTest(benchmark::State& state) {
  const ScratchFolder folder("bench-cim-permutation");
  std::ofstream("cimperm.mcd") << SimulatedF2();
  std::ofstream trait_file("cimperm.00t");
  const SourceFile file = ReadSourceFile("cimperm.mcd", trait_file);
  if (file.result != 1) {
    state.SkipWithError("the data set could not be read");
    return;
  }
  engine::ModuleRegistry modules;
  engine::register_engine_modules(modules);
  BayesianIntervalMapping bayesian;
  const EngineDrivers drivers(modules, bayesian);
  MappingRun run;
  run.result_path = (std::filesystem::current_path() / "cimperm-C.qrt").string();
  run.permutations = kPermutations;
  const ThreadLimit limit(state.range(0));
  for (auto _ : state) RunCimPermutations(drivers, *file.data, run, ScanRunControl{});
  state.SetLabel("F2: 600 individuals, 5 x 21 markers, 1 trait; 20 permutations");
}
BENCHMARK(BM_CimPermutationTest)
    ->Arg(1)->Arg(0)->ArgName("threads")
    ->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
