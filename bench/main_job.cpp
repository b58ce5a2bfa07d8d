// The main job of the headless analysis chain (veltrix-chain) on a simulated
// F2 of 1,000 individuals, 20 chromosomes of 50 markers 2 cM apart and 10
// traits: reading the source file, the conversions and basic statistics,
// then interval mapping and composite interval mapping of every trait with
// the windows' default settings, each result read back with its peak
// listing and the pictures of its graphs. And Stepscan alone, run as
// composite interval mapping runs it for one trait (backward elimination
// asked for, forward selection of 100 steps run), on the engine files of the
// same data set. Each on one thread and on all of the machine's (threads:0).

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "analyses/scan/analysis_chain.h"
#include "analyses/scan/bayesian_scan_library.h"
#include "analyses/scan/engine_drivers.h"
#include "analyses/scan/mapping_runs.h"
#include "analyses/scan/peak_listing.h"
#include "engine/core/module_run.h"
#include "engine/modules/module_list.h"
#include "engine/modules/stepscan.h"
#include "fit_counters.h"
#include "results/graphs/result_pictures.h"
#include "scratch_folder.h"
#include "simulated_f2_text.h"
#include "thread_limit.h"

namespace {

constexpr int kIndividuals = 1000;
constexpr int kChromosomes = 20;
constexpr int kMarkers = 50;  // per chromosome
constexpr double kSpacingCm = 2.0;
constexpr int kTraits = 10;
constexpr double kMissingGenotypes = 0.02;

// The ".mcd" text of the F2: genotypes drawn along each chromosome with
// Haldane's map function, 2 % of them missing; trait t carries QTL at three
// markers with additive effect 0.4 and dominance 0.1.
std::string SimulatedF2() {
  std::mt19937 random(56);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  std::normal_distribution<double> noise(0.0, 1.0);
  const double r = 0.5 * (1.0 - std::exp(-2.0 * kSpacingCm / 100.0));
  const int markers = kChromosomes * kMarkers;
  std::vector<std::string> genotypes(markers);  // one symbol per individual
  std::vector<std::vector<double>> traits(kTraits, std::vector<double>(kIndividuals));
  std::vector<int> alleles(markers);
  for (int i = 0; i < kIndividuals; ++i) {
    for (int c = 0; c < kChromosomes; ++c) {
      int first = uniform(random) < 0.5 ? 1 : 0;
      int second = uniform(random) < 0.5 ? 1 : 0;
      for (int m = 0; m < kMarkers; ++m) {
        if (m > 0 && uniform(random) < r) first = 1 - first;
        if (m > 0 && uniform(random) < r) second = 1 - second;
        const int g = c * kMarkers + m;
        alleles[g] = first + second;
        genotypes[g] += uniform(random) < kMissingGenotypes ? '-' : static_cast<char>('0' + alleles[g]);
      }
    }
    for (int t = 0; t < kTraits; ++t) {
      double value = 10.0 + noise(random);
      for (int q = 0; q < 3; ++q) {
        const int g = (t * 7 + q * 331 + 17) % markers;
        value += 0.4 * (alleles[g] - 1) + (alleles[g] == 1 ? 0.1 : 0.0);
      }
      traits[t][i] = value;
    }
  }
  return SimulatedF2Text("mainjob", kChromosomes, kMarkers, kSpacingCm, genotypes, traits);
}

// The engine modules and drivers of the chain.
struct Chain {
  Chain() { engine::register_engine_modules(modules); }
  engine::ModuleRegistry modules;
  BayesianIntervalMapping bayesian;
  EngineDrivers drivers{modules, bayesian};
};

// What veltrix-chain does after choosing its folder; false when a step failed.
bool RunMainJob(const Chain& chain, const std::string& source) {
  std::ofstream traitFile("mainjob.00t");
  const SourceFile file = ReadSourceFile(source, traitFile);
  if (file.result != 1) return false;
  CSourceData& data = *file.data;
  if (!RunBasicStatisticsChain(chain.drivers, data, BasicStatisticsReportName(source)).ok) {
    return false;
  }
  const std::vector<std::string> obstacles = TraitMappingObstacles(data);
  const std::pair<MappingMethod, const char*> mappings[] = {
      {MappingMethod::kInterval, "Interval mapping"},
      {MappingMethod::kComposite, "Composite interval mapping"}};
  for (const auto& [method, title] : mappings) {
    const std::string path =
        (std::filesystem::current_path() / MappingResultName(source, method)).string();
    MappingChainResult result = RunMappingChain(chain.drivers, data, method, path);
    if (!result.ok) return false;
    benchmark::DoNotOptimize(FormatPeakListing(*result.result, obstacles));
    if (!WriteResultPictures(std::move(result.result), path, title).error.empty()) return false;
  }
  return true;
}

void BM_MainJob(benchmark::State& state) {
  const ScratchFolder folder("bench-main-job");
  std::ofstream("mainjob.mcd") << SimulatedF2();
  const std::string source = std::filesystem::absolute("mainjob.mcd").string();
  const ThreadLimit limit(state.range(0));
  const Chain chain;
  const engine::EcmCounts before = engine::ecm_counts();
  for (auto _ : state) {
    if (!RunMainJob(chain, source)) state.SkipWithError("the main job failed");
  }
  count_fits(state, before);
  state.SetLabel("F2: 1000 individuals, 20 x 50 markers, 10 traits; IM and CIM");
}
BENCHMARK(BM_MainJob)
    ->Arg(1)->Arg(0)->ArgName("threads")
    ->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

void BM_StepscanAlone(benchmark::State& state) {
  const ScratchFolder folder("bench-main-job-stepscan");
  std::ofstream("mainjob.mcd") << SimulatedF2();
  const std::string source = std::filesystem::absolute("mainjob.mcd").string();
  const Chain chain;
  {
    std::ofstream traitFile("mainjob.00t");
    const SourceFile file = ReadSourceFile(source, traitFile);
    if (file.result != 1 || !RunBasicStatisticsChain(chain.drivers, *file.data, "tally.txt").ok) {
      state.SkipWithError("the conversions failed");
      return;
    }
  }
  // Each run starts from the settings the conversions left.
  std::filesystem::copy_file("veltrix.rc", "converted.rc");
  const ThreadLimit limit(state.range(0));
  const std::vector<std::string> args = {"Stepscan", "-V", "-A", "-i", "tmp.00c", "-o", "tmp.00r",
                                         "-m", "tmp.00m", "-M", "1", "-t", "1", "-F", "0.1",
                                         "-B", "0.1"};
  for (auto _ : state) {
    std::filesystem::remove("tmp.00r");
    std::filesystem::copy_file("converted.rc", "veltrix.rc",
                               std::filesystem::copy_options::overwrite_existing);
    if (engine::call_module(engine::stepscan_main, args).code != 0) {
      state.SkipWithError("Stepscan failed");
    }
  }
  state.SetLabel("F2: 1000 individuals, 1000 markers; forward selection of 100 steps");
}
BENCHMARK(BM_StepscanAlone)
    ->Arg(1)->Arg(0)->ArgName("threads")
    ->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
