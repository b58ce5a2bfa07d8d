// Intscan on a generated backcross and F2 of 500 individuals, 10 chromosomes
// of 20 markers 5 cM apart, walked at 1 cM: one genome scan (interval
// mapping), and 100 permutations of that scan; each on one thread and on
// all of the machine's (threads:0).

#include "engine/modules/intscan.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "cross_files.h"
#include "engine/core/module_run.h"
#include "fit_counters.h"
#include "foundation/format_text.h"
#include "haldane.h"
#include "scratch_folder.h"
#include "thread_limit.h"

namespace {

constexpr int kIndividuals = 500;
constexpr int kChromosomes = 10;
constexpr int kMarkers = 20;
constexpr double kSpacing = 0.05;  // Morgans

// Writes the map and a data set with QTL on chromosomes 2 and 7 into a fresh
// folder, the current directory while the object lives.
class Workspace {
 public:
  // The folder member is initialised before this body runs, so the relative file names written
  // here land in the scratch folder.
  explicit Workspace(bool intercross)
      : folder_(intercross ? "bench-intscan-f2" : "bench-intscan-bc") {
    write_map();
    write_data(intercross);
  }

 private:
  static void write_map() {
    std::vector<engine::testing::IntervalMapChromosome> map(kChromosomes);
    for (int c = 1; c <= kChromosomes; ++c) {
      for (int m = 1; m <= kMarkers; ++m) {
        // Each marker carries the distance in cM to the next one, 0.05 * 100 = 5; the last has no
        // successor and gets 0.
        map[c - 1].markers.emplace_back(FormatText("c%dm%d", c, m),
                                        m < kMarkers ? kSpacing * 100.0 : 0.0);
      }
    }
    engine::testing::write_interval_map("map.inp", map);
  }

  // Simulates individual by individual, adding QTL effects to the trait while walking the markers,
  // then turns the genotypes round into one score string per marker for the cross file.
  static void write_data(bool intercross) {
    std::mt19937 random(2024);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::normal_distribution<double> error(0.0, 1.0);
    const double r = engine::testing::haldane_fraction_of_morgans(kSpacing);
    // genotypes[c][m][i]: QTL alleles of the individual at the marker.
    std::vector<std::vector<std::vector<int>>> genotypes(
        kChromosomes, std::vector<std::vector<int>>(kMarkers, std::vector<int>(kIndividuals)));
    std::vector<double> trait(kIndividuals);
    for (int i = 0; i < kIndividuals; ++i) {
      trait[i] = 10.0 + error(random);
      for (int c = 0; c < kChromosomes; ++c) {
        int first = uniform(random) < 0.5 ? 1 : 0;
        int second = uniform(random) < 0.5 ? 1 : 0;
        for (int m = 0; m < kMarkers; ++m) {
          // An allele switches between neighbouring markers with probability r. The first marker
          // has no left neighbour, and the m > 0 test skips the draw there. Both strands are drawn
          // for a backcross as well, so the two crosses use up the random numbers alike and share
          // noise and first strand.
          if (m > 0 && uniform(random) < r) first = 1 - first;
          if (m > 0 && uniform(random) < r) second = 1 - second;
          // An F2 gives 0, 1 or 2 alleles. In a backcross the second strand is fixed at 1, which
          // leaves 1 or 2.
          const int g = first + (intercross ? second : 1);
          genotypes[c][m][i] = g;
          // Indices are 0-based: the QTL sit exactly on markers c2m9 and c7m15. Each shifts the
          // trait by -0.4, 0 or 0.4 in the F2, and by 0 or 0.4 in the backcross.
          if ((c == 1 && m == 8) || (c == 6 && m == 14)) trait[i] += 0.4 * (g - 1);
        }
      }
    }
    engine::testing::StandardCross cross;
    cross.cross = intercross ? "SF2" : "B1";
    cross.individuals = kIndividuals;
    for (int c = 0; c < kChromosomes; ++c) {
      for (int m = 0; m < kMarkers; ++m) {
        std::string scores;
        for (int i = 0; i < kIndividuals; ++i) {
          scores += engine::testing::score_of_allele_count(genotypes[c][m][i]);
        }
        cross.markers.emplace_back(FormatText("c%dm%d", c + 1, m + 1), scores);
      }
    }
    cross.traits.emplace_back("weight", trait);
    engine::testing::write_standard_cross("cross.inp", cross);
  }

  ScratchFolder folder_;
};

// Runs the module on the workspace's files, with the caller's options placed after the fixed ones,
// and returns its code; callers take anything but 0 as failure. It relies on the current
// directory, so a Workspace must be alive.
int run_intscan(std::vector<std::string> options) {
  std::vector<std::string> args = {"Intscan", "-A", "-V",      "-i", "cross.inp", "-m",
                                   "map.inp", "-o", "out.qrt", "-M", "3",         "-t",
                                   "1",       "-d", "1",       "-s", "7"};
  args.insert(args.end(), options.begin(), options.end());
  std::FILE* sink = std::fopen("/dev/null", "w");
  const int result = engine::call_module(engine::intscan_main, args, {nullptr, sink, sink}).code;
  std::fclose(sink);
  return result;
}

void BM_GenomeScan(benchmark::State& state) {
  Workspace workspace(state.range(0) != 0);
  const ThreadLimit limit(state.range(1));
  // Taken after the setup, so that only fits run in the loop are counted.
  const engine::EcmCounts before = engine::ecm_counts();
  for (auto _ : state) {
    // Each scan starts without the previous result file. On the first pass there is nothing to
    // delete, which remove() accepts without an error.
    std::filesystem::remove("out.qrt");
    if (run_intscan({}) != 0) state.SkipWithError("Intscan failed");
  }
  count_fits(state, before);
}
BENCHMARK(BM_GenomeScan)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->ArgNames({"F2", "threads"})
    ->Unit(benchmark::kMillisecond);

void BM_HundredPermutations(benchmark::State& state) {
  Workspace workspace(state.range(0) != 0);
  const ThreadLimit limit(state.range(1));
  // Runs the plain scan once before the timing, so the permutation runs find its out.qrt in place;
  // the loop therefore leaves that file alone. The counters are read afterwards and exclude these
  // fits.
  run_intscan({});
  const engine::EcmCounts before = engine::ecm_counts();
  for (auto _ : state) {
    std::filesystem::remove("veltrix.z3c");
    std::filesystem::remove("veltrix.z3e");
    std::filesystem::remove("LRvals.txt");
    if (run_intscan({"-r", "100"}) != 0) state.SkipWithError("Intscan failed");
  }
  count_fits(state, before);
}
// One iteration is already 100 permutations, so the count is fixed instead of being left to the
// library to choose.
BENCHMARK(BM_HundredPermutations)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->ArgNames({"F2", "threads"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
