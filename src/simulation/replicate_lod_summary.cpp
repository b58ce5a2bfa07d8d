#include "simulation/replicate_lod_summary.h"

#include <optional>
#include <string_view>
#include <vector>

#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/text_scan.h"

namespace {

constexpr double kLodThreshold = 2.35;
constexpr int kMarkersPerChromosome = 11;
constexpr double kMarkerSpacing = 10.0;

}  // namespace

std::string AverageReplicateLods(const std::string& text, const std::string& file,
                                 LodSummaryAverages& averages) {
  const std::vector<std::string_view> words = SplitWords(text);
  constexpr long kPerReplicate = kLodSummaryPositions * kLodSummaryChromosomes;
  constexpr long kNeeded = kLodSummarySkipped + kLodSummaryReplicates * kPerReplicate;
  LodSummaryAverages sums{};
  for (long k = 0; k < kNeeded && k < static_cast<long>(words.size()); ++k) {
    const std::string_view word = words[static_cast<std::size_t>(k)];
    const std::optional<double> lod = FiniteNumber(word);
    if (!lod) {
      return InputProblem(
          file, LineNumberAt(text, static_cast<std::size_t>(word.data() - text.data())),
          FormatText("the LOD score \"%s\" is not a number", std::string(word).c_str()));
    }
    // Replicate by replicate, position by position, chromosome by chromosome.
    if (const long read = k - kLodSummarySkipped; read >= 0) {
      sums[read % kLodSummaryChromosomes][read / kLodSummaryChromosomes % kLodSummaryPositions] +=
          *lod * (1.0 / kLodPerLikelihoodRatio);
    }
  }
  if (static_cast<long>(words.size()) < kNeeded) return kLodSummaryShortFile;
  for (int l = 0; l < kLodSummaryChromosomes; ++l) {
    for (int c = 0; c < kLodSummaryPositions; ++c) averages[l][c] = sums[l][c] / kLodSummaryReplicates;
  }
  return {};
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
