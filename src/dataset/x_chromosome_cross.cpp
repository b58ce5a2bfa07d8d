/*
 * Decides whether the X chromosome can be scanned with the cross named for it, and counts the
 * scores that this cross cannot produce. The scores are counted only once the word has passed as a
 * cross, so a data set gets either the message on the missing cross or the one on the scores,
 * never both. The warnings and the scan note are worded from these two results.
 */
#include "dataset/x_chromosome_cross.h"

#include "dataset/scores_outside_cross.h"
#include "dataset/source_data.h"
#include "foundation/cross_type.h"
#include "foundation/format_text.h"

namespace {

constexpr const char* kMappings = "interval and composite interval mapping";

bool HasXChromosome(const CSourceData& data) {
  return data.m_xChromosome >= 0 && data.m_xChromosome < data.m_chromosomeCount;
}

}  // namespace

std::string XChromosomeCrossProblem(const CSourceData& data) {
  if (!HasXChromosome(data)) return {};
  return XCrossWordProblem(data.m_xChromosomeWord);
}

std::string XCrossWordProblem(const std::string& word) {
  if (word.empty()) return "the -xchrom line names no cross for it";
  // Both readings must succeed: a name can pass the data set's parser and still give the engine no
  // cross form.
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
  // The classes mean something only for a word that names a cross, so without one the count stays
  // 0.
  if (!HasXChromosome(data) || !XChromosomeCrossProblem(data).empty()) return {};
  ScoresOutsideCross outside;
  CountScoresOutsideClasses(data, data.m_xChromosome, XChromosomeClasses(data), outside);
  return {outside.Total(), outside.ClassNames()};
}

// Indexes the chromosome names directly, so the data set must have an X chromosome. The callers
// here ask only after a problem or a score count has shown that it does.
std::string XChromosomeName(const CSourceData& data) {
  return FormatText("chromosome %d (%s)", data.m_xChromosome + 1,
                    data.m_chromosomeNames[data.m_xChromosome].c_str());
}

namespace {

// "12 scores of the X chromosome, chromosome 4 (c4), lie in a class that its
// cross B1 cannot produce (aa)"; empty when there are none.
std::string ScoresOutsideItsCross(const CSourceData& data) {
  // One score reads "1 score of ..., lies in", several read "12 scores of ..., lie in".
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

// The left-out case comes first and ends the note.
std::string XChromosomeScanNote(const CSourceData& data) {
  if (const std::string problem = XChromosomeCrossProblem(data); !problem.empty())
    return "The X chromosome, " + XChromosomeName(data) + ", is left out: " + problem + ".";
  if (const std::string scores = ScoresOutsideItsCross(data); !scores.empty())
    return scores + ": such scores are taken as missing on it.";
  return {};
}
