// Reading a generated ".mcd" file of 1,000 individuals, 10 traits and a
// growing number of markers (10 chromosomes); the time per marker must stay
// flat as the marker-major block grows. Then the main job's reading of a
// file of 2,000 individuals and 2,000 markers (8 MB) from disk, with the
// peaks of the heap and of the resident memory while it is read.
//
// bench/compare_builds.sh runs this program of an earlier commit and of this
// tree side by side.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <sstream>
#include <string>

#include "analyses/scan/analysis_chain.h"
#include "dataset/mcd_text.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "scratch_folder.h"

// The bytes the program holds on the heap, and their peak.
std::atomic<long> heapBytes{0};
std::atomic<long> heapPeakBytes{0};

void* Allocate(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  const long now = heapBytes += static_cast<long>(malloc_usable_size(block));
  long peak = heapPeakBytes.load();
  while (now > peak && !heapPeakBytes.compare_exchange_weak(peak, now)) {
  }
  return block;
}

void Release(void* block) {
  if (block == nullptr) return;
  heapBytes -= static_cast<long>(malloc_usable_size(block));
  std::free(block);
}

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }

namespace {

constexpr int kTraits = 10;
constexpr int kChromosomes = 10;

std::string GeneratedFile(int markers, bool byIndividual, int individuals = 1000) {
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
      individuals, kTraits);
  const char symbols[] = {'0', '1', '2', '-'};
  if (byIndividual) {
    text += "-start individuals markers\n";
    for (int i = 0; i < individuals; ++i) {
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
        for (int i = 0; i < individuals; ++i) (text += ' ') += symbols[random() % 4];
        text += '\n';
      }
    }
    text += "-stop markers\n";
  }
  text += "-start traits\n";
  for (int t = 0; t < kTraits; ++t) {
    text += FormatText("trait%d", t + 1);
    for (int i = 0; i < individuals; ++i) text += FormatText(" %.3f", (random() % 100000) / 1000.0);
    text += '\n';
  }
  return text + "-stop traits\n-quit\n-end\n";
}

// Reads the text as the document opens a file; returns the heap's peak
// above what the program held before, in MB.
double ReadText(benchmark::State& state, const std::string& text) {
  const long before = heapBytes.load();
  heapPeakBytes.store(before);
  int n = 0, c = 0, m = 0;
  if (!CheckSourceHeader(text, n, c, m).empty()) state.SkipWithError("header refused");
  CSourceData data(n, c, m);
  std::ostringstream traitFile;
  if (data.ReadMcd(traitFile, text, LoadProgress::kHidden) != 1) state.SkipWithError(data.m_errorText.c_str());
  benchmark::DoNotOptimize(data.m_totalMarkers);
  return static_cast<double>(heapPeakBytes.load() - before) / (1 << 20);
}

void ReadGeneratedFile(benchmark::State& state, bool byIndividual) {
  const int markers = static_cast<int>(state.range(0));
  const std::string text = GeneratedFile(markers, byIndividual);
  for (auto _ : state) ReadText(state, text);
  state.SetComplexityN(markers);
  state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_ReadMarkerMajor(benchmark::State& state) { ReadGeneratedFile(state, false); }
void BM_ReadIndividualMajor(benchmark::State& state) { ReadGeneratedFile(state, true); }

BENCHMARK(BM_ReadMarkerMajor)
    ->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)
    ->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ReadIndividualMajor)->Arg(2000)->Unit(benchmark::kMillisecond);

// The resident memory's peak since the last ResetResidentPeak, in MB; 0
// where the system does not tell it.
double ResidentPeakMb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::atof(line.c_str() + 6) / 1024.0;
  }
  return 0.0;
}

// Makes the resident memory's peak the memory resident now; false where the
// system does not let it.
bool ResetResidentPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  return static_cast<bool>(clear << "5" << std::flush);
}

// The main job reads a file once, in a process that has read nothing
// before: every page a read touches comes fresh from the system. So each
// read here starts with the memory that the one before freed handed back
// to the system (malloc_trim), or the reads after the first would find it
// at hand. peak_heap_MB: the most the read held on the heap at once, the
// file's text included; peak_rss_MB: the process's resident memory at its
// peak while reading, the program's own included.
void BM_Read2000Individuals2000Markers(benchmark::State& state) {
  const ScratchFolder folder("veltrix-reader-bench");
  const std::string path = "f2.mcd";
  std::ofstream(path, std::ios::binary) << GeneratedFile(2000, false, 2000);
  double heapPeak = 0.0;
  double residentPeak = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    malloc_trim(0);
    const bool residentKnown = ResetResidentPeak();
    const long before = heapBytes.load();
    heapPeakBytes.store(before);
    std::ostringstream traitFile;
    state.ResumeTiming();
    SourceFile read = ReadSourceFile(path, traitFile);
    state.PauseTiming();
    if (read.result != 1) state.SkipWithError(read.error.c_str());
    heapPeak = std::max(heapPeak, static_cast<double>(heapPeakBytes.load() - before) / (1 << 20));
    if (residentKnown) residentPeak = std::max(residentPeak, ResidentPeakMb());
    read = SourceFile();
    state.ResumeTiming();
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  state.counters["peak_heap_MB"] = heapPeak;
  state.counters["peak_rss_MB"] = residentPeak;
}
BENCHMARK(BM_Read2000Individuals2000Markers)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
