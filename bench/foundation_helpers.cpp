// The token scanner over a whole genotype block, as the source-data reader
// scans it, and random permutations of individuals, as permutation tests draw
// them.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "foundation/random_numbers.h"
#include "foundation/text_scan.h"

namespace {

// A marker-major genotype block: `markers` lines of `individuals` symbols.
std::string GenotypeBlock(int markers, int individuals) {
  std::string text;
  for (int m = 0; m < markers; ++m) {
    text += 'M';
    text += std::to_string(m);
    for (int i = 0; i < individuals; ++i) text += (i % 3 == 0) ? " 2" : (i % 3 == 1) ? " 1" : " 0";
    text += "\r\n";
  }
  return text;
}

void BM_GetNextTokenOverBlock(benchmark::State& state) {
  const std::string text = GenotypeBlock(static_cast<int>(state.range(0)), 500);
  for (auto _ : state) {
    int position = -1;
    int tokens = 0;
    while (!GetNextToken(position, text).empty()) ++tokens;
    benchmark::DoNotOptimize(tokens);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_GetNextTokenOverBlock)->Arg(100)->Arg(1000);

void BM_RandomPermutation(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<int> out(n);
  std::int32_t seed = 12345;
  for (auto _ : state) {
    RandomPermutation(out.data(), n, &seed);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RandomPermutation)->Arg(100)->Arg(1000)->Arg(100000);

}  // namespace
