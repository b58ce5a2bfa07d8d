// The permutation tests of the interval mapping windows on a data set with
// an X chromosome, as their workers run them with the windows' default
// settings: a simulated F2 of 300 individuals, 5 chromosomes of 21 markers
// 5 cM apart, the fifth the X chromosome ("-xchrom 5 B1": its scores AA and
// Aa, as a backcross to the first parent gives them), and one trait with a
// QTL on chromosome 2. Interval mapping's test of every chromosome and of
// the X chromosome alone, 50 permutations; composite interval mapping's of
// the X chromosome alone, 5 permutations; on one thread.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "analyses/scan/analysis_chain.h"
#include "analyses/scan/bayesian_scan_library.h"
#include "analyses/scan/cim_run.h"
#include "analyses/scan/engine_drivers.h"
#include "analyses/scan/im_run.h"
#include "engine/modules/module_list.h"
#include "scratch_folder.h"
#include "simulated_f2_text.h"
#include "thread_limit.h"

namespace {

constexpr int kIndividuals = 300;
constexpr int kChromosomes = 5;
constexpr int kMarkers = 21;  // per chromosome
constexpr double kSpacingCm = 5.0;
constexpr int kXChromosome = 5;

// The ".mcd" text of the F2: genotypes drawn along each chromosome with
// Haldane's map function, the X chromosome's from one recombining gamete
// and the first parent's; the trait has a QTL at the 8th marker of
// chromosome 2 (additive effect 0.3) and normal noise.
std::string SimulatedF2WithX() {
  return SimulatedQtlF2Text("xperm", {.seed = 300,
                                      .individuals = kIndividuals,
                                      .chromosomes = kChromosomes,
                                      .markers_per_chromosome = kMarkers,
                                      .spacing_cm = kSpacingCm,
                                      .qtl_marker = kMarkers + 7,
                                      .x_chromosome = kXChromosome});
}

using PermutationTest = void (*)(const EngineDrivers&, CSourceData&, const MappingRun&,
                                 const ScanRunControl&);

// The test of the chromosome choice (0 every chromosome) with the number of
// permutations, on one thread.
void TimePermutationTest(benchmark::State& state, PermutationTest test, const char* result,
                        int chromosome, int permutations) {
  const ScratchFolder folder("bench-x-permutation");
  std::ofstream("xperm.mcd") << SimulatedF2WithX();
  std::ofstream trait_file("xperm.00t");
  const SourceFile file = ReadSourceFile("xperm.mcd", trait_file);
  if (file.result != 1 || file.data->m_xChromosome != kXChromosome - 1) {
    state.SkipWithError("the data set could not be read with its X chromosome");
    return;
  }
  engine::ModuleRegistry modules;
  engine::register_engine_modules(modules);
  BayesianIntervalMapping bayesian;
  const EngineDrivers drivers(modules, bayesian);
  MappingRun run;
  run.result_path = (std::filesystem::current_path() / result).string();
  run.chromosome = chromosome;
  run.permutations = permutations;
  const ThreadLimit limit(1);
  for (auto _ : state) test(drivers, *file.data, run, ScanRunControl{});
  state.SetLabel(FormatText("F2 of 300, 5 x 21 markers, X = 5; %d permutations", permutations));
}

void BM_ImPermutationsOfEveryChromosome(benchmark::State& state) {
  TimePermutationTest(state, RunImPermutations, "xperm-I.qrt", 0, 50);
}
void BM_ImPermutationsOfTheXChromosome(benchmark::State& state) {
  TimePermutationTest(state, RunImPermutations, "xperm-I.qrt", kXChromosome, 50);
}
void BM_CimPermutationsOfTheXChromosome(benchmark::State& state) {
  TimePermutationTest(state, RunCimPermutations, "xperm-C.qrt", kXChromosome, 5);
}
BENCHMARK(BM_ImPermutationsOfEveryChromosome)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ImPermutationsOfTheXChromosome)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_CimPermutationsOfTheXChromosome)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
