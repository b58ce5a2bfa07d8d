#include "dataset/x_chromosome_cross.h"

#include <algorithm>

#include "dataset/source_data.h"
#include "foundation/cross_type.h"
#include "foundation/format_text.h"

namespace {

constexpr const char* kMappings = "interval and composite interval mapping";

bool HasXChromosome(const CSourceData& data) {
  return data.m_xChromosome >= 0 && data.m_xChromosome < data.m_chromosomeCount;
}

// The names of the classes marked, joined by "and".
std::string ClassNames(const GenotypeClasses& marked) {
  static constexpr const char* kNames[] = {"AA", "Aa", "aa"};
  std::string names;
  for (std::size_t k = 0; k < marked.size(); ++k) {
    if (marked[k]) names += (names.empty() ? "" : " and ") + std::string(kNames[k]);
  }
  return names;
}

}  // namespace

std::string XChromosomeCrossProblem(const CSourceData& data) {
  if (!HasXChromosome(data)) return {};
  return XCrossWordProblem(data.m_xChromosomeWord);
}

std::string XCrossWordProblem(const std::string& word) {
  if (word.empty()) return "the -xchrom line names no cross for it";
  const bool engine_reads = ReadCrossName(word, CrossNameRules::kEngine).form != CrossForm::kNone;
  if (CrossTypeProblem(word).empty() && engine_reads) return {};
  return FormatText(
      "its cross \"%s\" on the -xchrom line is no cross name that the analyses read (valid "
      "example: B1,SF2 etc.)",
      word.c_str());
}

GenotypeClasses XChromosomeClasses(const CSourceData& data) {
  return ProducedGenotypeClasses(ReadCrossName(data.m_xChromosomeWord, CrossNameRules::kSourceData));
}

ScoresOutsideXCross XScoresOutsideItsCross(const CSourceData& data) {
  if (!HasXChromosome(data) || !XChromosomeCrossProblem(data).empty()) return {};
  const GenotypeClasses produced = XChromosomeClasses(data);
  GenotypeClasses seen = {false, false, false};
  int count = 0;
  const int x = data.m_xChromosome;
  for (int k = 0; k < data.m_markerCounts[x]; ++k) {
    const GenotypeColumn& scores = data.m_markers[x][k].m_genotypes;
    const std::size_t individuals =
        std::min(scores.size(), static_cast<std::size_t>(std::max(data.m_sampleSize, 0)));
    for (std::size_t i = 0; i < individuals; ++i) {
      for (std::size_t c = 0; c < produced.size(); ++c) {
        if (produced[c] || scores[i] != data.m_genotypeSymbols[c]) continue;
        seen[c] = true;
        ++count;
      }
    }
  }
  return {count, ClassNames(seen)};
}

std::string XChromosomeName(const CSourceData& data) {
  return FormatText("chromosome %d (%s)", data.m_xChromosome + 1,
                    data.m_chromosomeNames[data.m_xChromosome].c_str());
}

namespace {

// "12 scores of the X chromosome, chromosome 4 (c4), lie in a class that its
// cross B1 cannot produce (aa)"; empty when there are none.
std::string ScoresOutsideItsCross(const CSourceData& data) {
  const ScoresOutsideXCross outside = XScoresOutsideItsCross(data);
  if (outside.count == 0) return {};
  return FormatText("%d score%s of the X chromosome, ", outside.count,
                    outside.count == 1 ? "" : "s") +
         XChromosomeName(data) +
         FormatText(", lie%s in a class that its cross %s cannot produce (%s)",
                    outside.count == 1 ? "s" : "", data.m_xChromosomeWord.c_str(),
                    outside.classes.c_str());
}

}  // namespace

std::string XChromosomeCrossWarning(const CSourceData& data) {
  const std::string problem = XChromosomeCrossProblem(data);
  if (problem.empty()) return {};
  return "The X chromosome, " + XChromosomeName(data) + ", has no cross to be scanned with: " +
         problem + "; " + kMappings + " leave it out";
}

std::string XScoresOutsideItsCrossWarning(const CSourceData& data) {
  const std::string scores = ScoresOutsideItsCross(data);
  if (scores.empty()) return {};
  return scores + ": " + kMappings + " take such scores as missing on it";
}

std::string XChromosomeScanNote(const CSourceData& data) {
  if (const std::string problem = XChromosomeCrossProblem(data); !problem.empty())
    return "The X chromosome, " + XChromosomeName(data) + ", is left out: " + problem + ".";
  if (const std::string scores = ScoresOutsideItsCross(data); !scores.empty())
    return scores + ": such scores are taken as missing on it.";
  return {};
}
