// Reading a generated ".mcd" file of 1,000 individuals, 10 traits and a
// growing number of markers (10 chromosomes); the time per marker must stay
// flat as the marker-major block grows.

#include <benchmark/benchmark.h>

#include <random>
#include <sstream>
#include <string>

#include "dataset/mcd_text.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"

namespace {

constexpr int kIndividuals = 1000;
constexpr int kTraits = 10;
constexpr int kChromosomes = 10;

std::string GeneratedFile(int markers, bool byIndividual) {
  std::mt19937 random(1);
  const int perChromosome = markers / kChromosomes;
  std::string text = FormatText(
      "#FileID bench\n#bychromosome\n-type position\n-function 1\n-Units cM\n-chromosomes %d\n"
      "-maximum %d\n-named yes\n-start\n",
      kChromosomes, perChromosome);
  for (int c = 0; c < kChromosomes; ++c) {
    text += FormatText("-Chromosome c%d\n", c + 1);
    for (int k = 0; k < perChromosome; ++k) text += FormatText("c%dm%d %.5f\n", c + 1, k + 1, k * 0.5);
  }
  text += FormatText(
      "-stop\n#bycross\n-SampleSize %d\n-Cross SF2\n-traits %d\n-otraits 0\n-missingtrait .\n"
      "-case yes\n-TranslationTable\nAA 2 2\nAa 1 1\naa 0 0\nA- 12 12\na- 10 10\n-- -1 -\n",
      kIndividuals, kTraits);
  const char symbols[] = {'0', '1', '2', '-'};
  if (byIndividual) {
    text += "-start individuals markers\n";
    for (int i = 0; i < kIndividuals; ++i) {
      text += FormatText("I%d", i + 1);
      for (int g = 0; g < markers; ++g) (text += ' ') += symbols[random() % 4];
      text += '\n';
    }
    text += "-stop individuals markers\n";
  } else {
    text += "-start markers\n";
    for (int c = 0; c < kChromosomes; ++c) {
      for (int k = 0; k < perChromosome; ++k) {
        text += FormatText("c%dm%d", c + 1, k + 1);
        for (int i = 0; i < kIndividuals; ++i) (text += ' ') += symbols[random() % 4];
        text += '\n';
      }
    }
    text += "-stop markers\n";
  }
  text += "-start traits\n";
  for (int t = 0; t < kTraits; ++t) {
    text += FormatText("trait%d", t + 1);
    for (int i = 0; i < kIndividuals; ++i) text += FormatText(" %.3f", (random() % 100000) / 1000.0);
    text += '\n';
  }
  return text + "-stop traits\n-quit\n-end\n";
}

void ReadGeneratedFile(benchmark::State& state, bool byIndividual) {
  const int markers = static_cast<int>(state.range(0));
  const std::string text = GeneratedFile(markers, byIndividual);
  for (auto _ : state) {
    int n = 0, c = 0, m = 0;
    if (!CheckSourceHeader(text, n, c, m).empty()) state.SkipWithError("header refused");
    CSourceData data(n, c, m);
    std::ostringstream traitFile;
    if (data.ReadMcd(traitFile, text, LoadProgress::kHidden) != 1) state.SkipWithError(data.m_errorText.c_str());
    benchmark::DoNotOptimize(data.m_totalMarkers);
  }
  state.SetComplexityN(markers);
  state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_ReadMarkerMajor(benchmark::State& state) { ReadGeneratedFile(state, false); }
void BM_ReadIndividualMajor(benchmark::State& state) { ReadGeneratedFile(state, true); }

BENCHMARK(BM_ReadMarkerMajor)
    ->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)
    ->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ReadIndividualMajor)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
