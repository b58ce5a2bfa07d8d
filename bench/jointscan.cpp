// A two-trait Jointscan run over a whole genome: 300 individuals, 5
// chromosomes of 20 markers 5 cM apart, 2 cM walking speed, written as the
// engine's map and cross files. Interval mapping of an F2 under the full
// model (hypothesis 30) and with the common-effect test (34), of a backcross
// (hypothesis 10), and composite interval mapping of the F2 with cofactors.

#include "engine/modules/jointscan.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "joint_cross_fixture.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::JointCrossSpec;

// Runs in a directory of its own, with the map and cross files of the cross.
class ScanFiles {
 public:
  explicit ScanFiles(const std::string& cross) : folder_("bench-jointscan-" + cross) {
    JointCrossSpec spec;
    spec.cross = cross;
    spec.individuals = 300;
    spec.chromosomes = 5;
    spec.markers = 20;
    spec.spacing_cm = 5.0;
    spec.qtl_cm = 42.0;
    engine::testing::write_joint_cross(spec, "map.inp", "cross.dat");
    // Cofactors of the composite scan: two markers per chromosome.
    FILE* ranks = std::fopen("ranks.txt", "w");
    std::fprintf(ranks,
                 "#   1 -filetype Stepscan.out\n-FB Stepwise regression for -trait 1\n-start");
    for (int c = 1, rank = 1; c <= 5; ++c) {
      for (int m : {5, 15}) std::fprintf(ranks, "\n%10d%10d%10d%15.5f%10d", c, m, rank++, 9.0, 280);
    }
    std::fprintf(ranks, "\n-end\n");
    std::fclose(ranks);
  }
  int run(const std::vector<std::string>& options) {
    std::vector<std::string> args = {"Jointscan", "-A",      "-V", "-i",  "cross.dat",
                                     "-m",        "map.inp", "-o", "out", "-t",
                                     "9",         "-c",      "0",  "-d",  "2"};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int result = engine::jointscan_main(static_cast<int>(args.size()), argv.data());
    for (const char* name : {"out0", "out1", "out2"}) fs::remove(name);
    return result;
  }

 private:
  ScratchFolder folder_;
};

void run_scan(benchmark::State& state, const std::string& cross,
              const std::vector<std::string>& options) {
  ScanFiles files(cross);
  for (auto _ : state) benchmark::DoNotOptimize(files.run(options));
}

void BM_JointscanF2FullModel(benchmark::State& state) {
  run_scan(state, "SF2", {"-M", "3", "-I", "30"});
}
void BM_JointscanF2CommonEffects(benchmark::State& state) {
  run_scan(state, "SF2", {"-M", "3", "-I", "34"});
}
void BM_JointscanBackcross(benchmark::State& state) {
  run_scan(state, "B1", {"-M", "3", "-I", "10"});
}
void BM_JointscanF2Cofactors(benchmark::State& state) {
  run_scan(state, "SF2", {"-S", "ranks.txt", "-M", "6", "-n", "10", "-I", "30"});
}

BENCHMARK(BM_JointscanF2FullModel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JointscanF2CommonEffects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JointscanBackcross)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JointscanF2Cofactors)->Unit(benchmark::kMillisecond);

}  // namespace
