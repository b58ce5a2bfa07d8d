// The multi-location MIM: the whole test run (map, genotype probabilities,
// EVALUATE's 60 fits and ESTIMATE's joint fit) on the simulated input files
// of the tests, and ten fit iterations of one cross whose individuals carry
// about 90 mixture components each.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "analyses/multi_location/multi_location_fit.h"
#include "analyses/multi_location/multi_location_test_run.h"
#include "scratch_folder.h"
#include "simulated_locations.h"
#include "test_run_fixture.h"

namespace {

using namespace multi_location;

void BM_MultiLocationTestRun(benchmark::State& state) {
  // The folder must exist before anything else here: "txt" and "." are relative paths, so both the
  // input files and the run's working directory lie inside it until the function returns. The
  // inputs are written once, outside the timed loop.
  ScratchFolder folder("bench-multi-location");
  std::filesystem::create_directory("txt");
  for (const auto& [name, text] : TestRunFiles(SimulateTestRun()))
    std::ofstream("txt/" + name) << text;
  for (auto _ : state) {
    const MultiLocationTestOutcome outcome = RunMultiLocationTest("txt", ".");
    // A run that did not complete is reported as an error, so its time is not taken for a result.
    if (!outcome.completed) state.SkipWithError(outcome.message.c_str());
  }
}
BENCHMARK(BM_MultiLocationTestRun)->Unit(benchmark::kMillisecond);

// 128 individuals, 4 locations, 8 QTL each known with probability 0.75.
CrossData UncertainCross(const std::vector<QtlLocus>& qtl) {
  LocationSimulation s;
  s.individuals = 128;
  s.qtl = qtl;
  for (int l = 0; l < 4; ++l) {
    s.mu.push_back(10.0 + l);
    s.b.emplace_back();
    // Effects differ by QTL and by location: QTL 0 has 0.5 at location 0 and -0.1 at location 3.
    for (int q = 0; q < 8; ++q) s.b.back().push_back(0.5 + 0.1 * q - 0.2 * l);
    // Row l gets its 1.0 in column l, so the four rows together form the identity matrix.
    s.noise.push_back(std::vector<double>(4, 0.0));
    s.noise.back()[static_cast<size_t>(l)] = 1.0;
  }
  s.uncertain = false;
  CrossData data = SimulateLocations(s);
  for (int i = 1; i <= s.individuals; ++i) {
    for (const QtlLocus& locus : s.qtl) {
      double* p = data.grid.At(i, locus.chromosome, locus.position);
      // Read before p[0] is overwritten, since both new values depend on it: {1, 0} becomes {0.75,
      // 0.25}, anything else {0.25, 0.75}. Both genotypes stay possible at all 8 QTL, up to 2^8 =
      // 256 combinations per individual.
      const bool first = p[0] == 1.0;
      p[0] = first ? 0.75 : 0.25;
      p[1] = first ? 0.25 : 0.75;
    }
  }
  return data;
}

void BM_MixtureFitIterations(benchmark::State& state) {
  std::vector<QtlLocus> qtl;
  for (int q = 0; q < 8; ++q) qtl.push_back({q + 1, 30});
  const std::vector<CrossData> data{UncertainCross(qtl)};
  const MultiLocationModel model = AdditiveModel(qtl);
  const std::vector<int> include(8, kPerLocation);
  std::ostringstream report;
  std::vector<LocationCross> crosses;
  SetUpCrosses(data, model, crosses, report);
  // Summed over the cross's individuals; divide by 128 for the mean per individual.
  state.counters["components"] = static_cast<double>(crosses[0].components.Total());
  for (auto _ : state) {
    state.PauseTiming();
    // Each pass fits a fresh copy, so it starts from the same state as the first; copying and
    // emptying the report are kept off the clock.
    std::vector<LocationCross> fit = crosses;
    report.str("");
    state.ResumeTiming();
    benchmark::DoNotOptimize(FitMultiLocationModel(fit, include, 0.0, 10, report));
  }
}
BENCHMARK(BM_MixtureFitIterations)->Unit(benchmark::kMillisecond);

}  // namespace
