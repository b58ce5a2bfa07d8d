// Reading a generated F2 interval-mapping result (".qrt", 18 values per
// point line) of 10 chromosomes and a growing number of traits, with its five
// peak reports; the time per point line must stay flat as the file grows.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/format_text.h"
#include "results/mapping_result.h"

namespace {

constexpr int kChromosomes = 10;
constexpr int kPointsPerChromosome = 150;

std::string GeneratedResult(int traits) {
  std::string text =
      "#=# Graphic Format of Mapping Result #=#\n#=# Used by Davozar AVI Veltrixian V2.5 #=#\n\n";
  text += FormatText("-tnum %d\n-cnum %d\n\n", traits, kChromosomes);
  for (int c = 0; c < kChromosomes; ++c) {
    text += FormatText("C%d 11 ", c + 1);
    for (int m = 0; m <= 10; ++m) text += FormatText("m%d_%d %.4f ", c + 1, m + 1, m * 15.0);
    text += "\n";
  }
  text += "-threshold\n-mtraits 220\n-cross SF2\n";
  for (int t = 0; t < traits; ++t) {
    text += "-s\n";
    for (int c = 0; c < kChromosomes; ++c) {
      for (int i = 0; i < kPointsPerChromosome; ++i) {
        // Two peaks per chromosome.
        const double lr = 12.0 * std::fabs(std::sin(i * 0.04 + t + c)) + 0.5;
        text += FormatText("%2d %2d %7.4f ", c + 1, i / 15 + 1, i * 0.01);
        for (int v = 0; v < 18; ++v) text += FormatText("%14.7f ", v < 5 ? lr / (v + 1) : 0.01 * v);
        text += "\n";
      }
    }
    text += "-e\n-q\n";
  }
  return text;
}

void ReadResult(benchmark::State& state) {
  const int traits = static_cast<int>(state.range(0));
  std::string pattern = (std::filesystem::temp_directory_path() / "veltrix-bench-XXXXXX").string();
  const std::filesystem::path folder = ::mkdtemp(pattern.data());
  const std::string path = (folder / "bench.qrt").string();
  std::ofstream(path, std::ios::binary) << GeneratedResult(traits);
  for (auto _ : state) {
    CMappingResult result(path);
    benchmark::DoNotOptimize(result.m_points);
  }
  state.SetItemsProcessed(state.iterations() * traits * kChromosomes * kPointsPerChromosome);
  std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(ReadResult)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
