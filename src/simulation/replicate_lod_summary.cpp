#include "simulation/replicate_lod_summary.h"

#include <cstdlib>

#include "foundation/format_text.h"

namespace {

constexpr double kLodThreshold = 2.35;
constexpr int kMarkersPerChromosome = 11;
constexpr double kMarkerSpacing = 10.0;

// The numbers of a text one after another.
class LodNumberReader {
 public:
  explicit LodNumberReader(const std::string& text) : next_(text.c_str()) {}
  // False at the end of the numbers.
  bool Next(double& value) {
    char* end = nullptr;
    value = std::strtod(next_, &end);
    if (end == next_) return false;
    next_ = end;
    return true;
  }

 private:
  const char* next_;
};

}  // namespace

bool AverageReplicateLods(const std::string& text, LodSummaryAverages& averages) {
  LodNumberReader numbers(text);
  double value = 0.0;
  for (long skipped = 0; skipped < kLodSummarySkipped; ++skipped) {
    if (!numbers.Next(value)) return false;
  }
  LodSummaryAverages sums{};
  for (int r = 0; r < kLodSummaryReplicates; ++r) {
    for (int c = 0; c < kLodSummaryPositions; ++c) {
      for (int l = 0; l < kLodSummaryChromosomes; ++l) {
        if (!numbers.Next(value)) return false;
        sums[l][c] += value * (1.0 / kLodPerLikelihoodRatio);
      }
    }
  }
  for (int l = 0; l < kLodSummaryChromosomes; ++l) {
    for (int c = 0; c < kLodSummaryPositions; ++c) averages[l][c] = sums[l][c] / kLodSummaryReplicates;
  }
  return true;
}

std::string SumQtlText(const LodSummaryAverages& averages) {
  std::string text =
      "#=# Graphic Format of Mapping Result #=#\n"
      "#=# Used by Davozar AVI Veltrixian V2.5 #=#\n\n"
      "\n\n-s\n";
  for (int i = 1; i <= kLodSummaryChromosomes; ++i) {
    for (int j = 0; j < kLodSummaryPositions; ++j) {
      text += FormatText(
          "%3d  %3d  %6.2f01 %10.4f 0 0 0.1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n", i, 1 + j / 10,
          j * 0.01, averages[i - 1][j]);
    }
  }
  text += "\n\n-e\n\n-tnum 1 Trait1 1.0\n";
  text += FormatText("-cnum %d\n", kLodSummaryChromosomes);
  for (int j = 1; j <= kLodSummaryChromosomes; ++j) {
    text += FormatText("C%d %d ", j, kMarkersPerChromosome);
    for (int k = 1; k <= kMarkersPerChromosome; ++k) {
      text += FormatText("mk-%d-%d  %18.4f ", j, k, (k - 1) * kMarkerSpacing);
    }
    text += "\n";
  }
  text += FormatText("\n-threshold %6.2f\n", kLodThreshold / kLodPerLikelihoodRatio);
  text += "-otrait 0\n-cross B1\n";
  return text;
}
