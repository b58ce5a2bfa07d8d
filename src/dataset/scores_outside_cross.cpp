/*
 * Finds marker scores in genotype classes that a cross cannot produce and words them for a
 * warning. The data set's cross name is turned into one flag per class; the counting walks the
 * markers against those flags, and the warning is built from the counts. The X chromosome is left
 * out of the count, while the per-chromosome table widens its flags by those of its own cross.
 */
#include "dataset/scores_outside_cross.h"

#include <algorithm>
#include <vector>

#include "dataset/source_data.h"
#include "dataset/x_chromosome_cross.h"
#include "foundation/format_text.h"
#include "foundation/word_list.h"

namespace {

// In the index order of perClass, GenotypeClasses and the data set's genotype symbols, which are
// all read with the same index.
constexpr const char* kClassNames[] = {"AA", "Aa", "aa"};

// The classes that hold any score, each as `name` makes it.
template <typename Name>
std::string ClassList(const std::array<int, 3>& perClass, Name name) {
  std::vector<std::string> words;
  for (std::size_t k = 0; k < perClass.size(); ++k) {
    if (perClass[k] > 0) words.push_back(name(k));
  }
  return WordList(words);
}

}  // namespace

int ScoresOutsideCross::Total() const { return perClass[0] + perClass[1] + perClass[2]; }

std::string ScoresOutsideCross::ClassNames() const {
  return ClassList(perClass, [](std::size_t k) { return std::string(kClassNames[k]); });
}

std::string ScoresOutsideCross::ClassCounts() const {
  return ClassList(perClass,
                   [this](std::size_t k) { return FormatText("%d %s", perClass[k], kClassNames[k]); });
}

void CountScoresOutsideClasses(const CSourceData& data, int c, const GenotypeClasses& produced,
                               ScoresOutsideCross& counted) {
  for (int k = 0; k < data.m_markerCounts[c]; ++k) {
    const GenotypeColumn& scores = data.m_markers[c][k].m_genotypes;
    // The genotype array is sized for the individual capacity and is empty in an unfilled marker,
    // so neither its size nor the sample size alone bounds the loop.
    const std::size_t individuals =
        std::min(scores.size(), static_cast<std::size_t>(std::max(data.m_sampleSize, 0)));
    for (std::size_t i = 0; i < individuals; ++i) {
      for (std::size_t g = 0; g < produced.size(); ++g) {
        // A score equal to none of the three symbols is not counted.
        if (!produced[g] && scores[i] == data.m_genotypeSymbols[g]) ++counted.perClass[g];
      }
    }
  }
}

GenotypeClasses DataSetCrossClasses(const CSourceData& data) {
  return ProducedGenotypeClasses(ReadCrossName(data.m_crossType, CrossNameRules::kSourceData));
}

std::vector<GenotypeClasses> ChromosomeClasses(const CSourceData& data) {
  const GenotypeClasses cross = DataSetCrossClasses(data);
  std::vector<GenotypeClasses> classes(
      static_cast<std::size_t>(std::max(data.m_chromosomeCount, 0)), cross);
  if (data.m_xChromosome < 0 || data.m_xChromosome >= data.m_chromosomeCount) return classes;
  GenotypeClasses& x = classes[static_cast<std::size_t>(data.m_xChromosome)];
  // Tested before XChromosomeClasses is asked, so a word that names no usable cross opens every
  // class instead of being read as a cross.
  if (!XChromosomeCrossProblem(data).empty()) {
    x = kEveryGenotypeClass;
    return classes;
  }
  const GenotypeClasses own = XChromosomeClasses(data);
  // A class is kept if either cross produces it: {AA, Aa} joined with {Aa, aa} keeps all three.
  for (std::size_t g = 0; g < x.size(); ++g) x[g] = cross[g] || own[g];
  return classes;
}

ScoresOutsideCross ScoresOutsideTheCross(const CSourceData& data) {
  const GenotypeClasses produced = DataSetCrossClasses(data);
  ScoresOutsideCross counted;
  // With every class produced nothing can be counted, so the walk over all scores is spared.
  if (std::all_of(produced.begin(), produced.end(), [](bool p) { return p; })) return counted;
  for (int c = 0; c < data.m_chromosomeCount; ++c) {
    // Without an X chromosome the index matches no c, and every chromosome is counted.
    if (c != data.m_xChromosome) CountScoresOutsideClasses(data, c, produced, counted);
  }
  return counted;
}

std::string ScoresOutsideTheCrossWarning(const CSourceData& data) {
  const ScoresOutsideCross outside = ScoresOutsideTheCross(data);
  const int count = outside.Total();
  if (count == 0) return {};
  const bool x = data.m_xChromosome >= 0 && data.m_xChromosome < data.m_chromosomeCount;
  return FormatText("%d score%s%s lie%s in a class that the cross %s cannot produce (%s): ", count,
                    count == 1 ? "" : "s", x ? " of the autosomes" : "", count == 1 ? "s" : "",
                    data.m_crossType.c_str(), outside.ClassCounts().c_str()) +
         "every analysis reads such scores as missing";
}
