// Bayesian interval mapping of a generated backcross (and F2) of 300
// individuals on one chromosome of 11 markers 10 cM apart (101 grid
// positions) with QTL on the markers at 20 and 70 cM: one whole call of the
// library with a chain of exactly 100,000 iterations (no burn-in, every 100th
// recorded), reading the data and writing the results included.

#include "analyses/bayesian/bayscan.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "cross_files.h"
#include "foundation/format_text.h"
#include "haldane.h"
#include "scratch_folder.h"

namespace {

constexpr int kIndividuals = 300;
constexpr int kMarkers = 11;
constexpr double kSpacingCm = 10.0;

// Writes the map, the data set and the parameter file into a fresh folder,
// the current directory while the object lives.
class Workspace {
 public:
  explicit Workspace(bool intercross)
      : folder_(intercross ? "bench-bayscan-f2" : "bench-bayscan-bc") {
    std::vector<engine::testing::IntervalMapChromosome> map(1);
    for (int m = 1; m <= kMarkers; ++m) {
      map[0].markers.emplace_back(FormatText("m%d", m), m < kMarkers ? kSpacingCm : 0.0);
    }
    engine::testing::write_interval_map("tmp.00m", map);
    write_data(intercross);
    std::FILE* parameters = std::fopen("nval.dat", "w");
    std::fputs("1\n0  0.1\n100000  100\n0\n0.5  -1\n1  -1\n3  -1\n0  0\n0  0\n3\n", parameters);
    std::fclose(parameters);
  }

 private:
  static void write_data(bool intercross) {
    std::mt19937 random(2024);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::normal_distribution<double> error(0.0, 1.0);
    const double r = engine::testing::haldane_fraction(kSpacingCm);
    std::vector<std::string> scores(kMarkers);
    std::vector<double> trait(kIndividuals);
    const auto fraction = [r](int) { return r; };
    const auto coin = [&] { return uniform(random); };
    for (int i = 0; i < kIndividuals; ++i) {
      trait[i] = 10.0 + error(random);
      const std::vector<int> first = engine::testing::f1_gamete(kMarkers, fraction, coin);
      const std::vector<int> second = intercross
                                          ? engine::testing::f1_gamete(kMarkers, fraction, coin)
                                          : std::vector<int>(kMarkers, 1);
      for (int m = 0; m < kMarkers; ++m) {
        const int g = first[m] + second[m];
        scores[m] += engine::testing::score_of_allele_count(g);
        if (m == 2 || m == 7) trait[i] += 0.5 * (g - 1);
      }
    }
    engine::testing::StandardCross cross;
    cross.cross = intercross ? "SF2" : "B1";
    cross.individuals = kIndividuals;
    for (int m = 0; m < kMarkers; ++m)
      cross.markers.emplace_back(FormatText("m%d", m + 1), scores[m]);
    cross.traits.emplace_back("weight", trait);
    engine::testing::write_standard_cross("tmp.00c", cross);
  }

  ScratchFolder folder_;
};

void BM_OneChain(benchmark::State& state) {
  Workspace workspace(state.range(0) != 0);
  std::vector<std::string> words = {"Bayscan",    "-V",         "-A", "-i",      "tmp.00c",
                                    "-o",         "tmpr-1.txt", "-m", "tmp.00m", "-s",
                                    "1058995109", "-t",         "1",  "-c",      "1"};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  for (auto _ : state) {
    if (bayesian::Bayscan(static_cast<int>(words.size()), argv.data()) != 1) {
      state.SkipWithError("Bayscan failed");
    }
  }
}
BENCHMARK(BM_OneChain)->Arg(0)->Arg(1)->ArgName("F2")->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
