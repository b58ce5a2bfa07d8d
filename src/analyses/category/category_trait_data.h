#pragma once
// CCategoryTraitData: the self-contained analysis block of one category
// (ordinal) trait, one of the data set's other traits whose categories are
// the codes of its distinct value texts. It holds what the category kernel
// needs of the map, the cross, the categories and the marker genotypes, and
// the effect estimates that every kernel fit writes.
//
// The block is a value: a copy owns its own arrays, so a fit on a copy
// leaves the original alone, and a copy taken after a sort sees the sorted
// individuals.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CSourceData;

// Effect estimates of a block: one per QTL for cross kind 1, two (additive,
// dominance) per QTL for cross kind 2.
inline constexpr int kCategoryEffectCapacity = 100;
// The value every effect estimate holds until a fit overwrites it.
inline constexpr double kUnfittedCategoryEffect = 0.1;

struct CCategoryTraitData {
  int m_totalMarkers = 0;
  int m_chromosomeCount = 0;
  std::vector<int> m_markerCounts;  // [chromosome]
  std::vector<int> m_firstMarker;   // [chromosome]: index of its first marker among all
  // [chromosome][marker]: the position in cM truncated toward zero.
  std::vector<std::vector<double>> m_markerPositions;
  // 2 for an F2-type cross, else 1: the highest genotype code of an observed
  // marker and the number of effects per QTL.
  int m_crossKind = 1;
  int m_sampleSize = 0;
  // Individuals of the data set left out because their value of the trait
  // is missing (CSourceData::IsMissingOtherTraitValue): they are in no
  // category.
  int m_leftOut = 0;
  int m_categoryCount = 0;
  std::vector<int> m_categoryCounts;  // individuals per category
  std::vector<int> m_categories;      // [individual]: 0 .. categories - 1
  // [individual * m_totalMarkers + marker], markers in map order.
  std::vector<int> m_genotypes;
  std::array<double, kCategoryEffectCapacity> m_effects{};

  int Genotype(int individual, int marker) const {
    return m_genotypes[static_cast<std::size_t>(individual) * m_totalMarkers + marker];
  }
  bool IsObserved(int code) const { return code >= 0 && code <= m_crossKind; }
};

// The categories a category trait must have: an ordinal model needs two,
// and the kernel and the sort handle at most twenty.
inline constexpr int kMinCategories = 2;
inline constexpr int kMaxCategories = 20;

// The categories of an other trait that its analyses use. An individual
// whose value is missing (CSourceData::IsMissingOtherTraitValue) has no
// category: it is left out. The others keep the data set's order of
// categories, numbered from 0 without those of missing values.
struct KnownCategories {
  int count = 0;
  std::vector<int> individuals;     // [category]
  std::vector<std::string> labels;  // [category]: the value text
  // [individual of the data set]: its category, -1 when its value is missing.
  std::vector<int> ofIndividual;
  int leftOut = 0;  // individuals whose value is missing
};
// Other trait `otherTrait` (from 0) must exist.
KnownCategories CategoriesWithValue(const CSourceData& data, int otherTrait);

// How many individuals the analyses of other trait `otherTrait` use when
// some have no value: "The analysis uses 116 of 120 individuals: 4 left
// out, with no value of other trait 1 (survival). "; the empty text when
// every individual has a value or the trait does not exist.
std::string CategoryLeftOutText(const CSourceData& data, int otherTrait);

// Why other trait `otherTrait` (from 0) of the data set cannot be analysed as
// a category trait (it does not exist, or has fewer than 2 or more than 20
// categories among the individuals with a value; CategoryLeftOutText
// first when some have none), or the empty text.
std::string CategoryTraitProblem(const CSourceData& data, int otherTrait);

// The seed of a category permutation run: taken once when the run starts,
// and carried from fill to fill so that each fill draws a new permutation.
std::int32_t CategoryPermutationSeed();

// The positions the block holds of chromosome c's markers (from 0): each
// marker's position in cM truncated toward zero, in map order.
std::vector<double> CategoryMarkerPositions(const CSourceData& data, int c);

// Fills the block with other trait `otherTrait` (from 0) of the data set:
// the individuals with a value of the trait, in the data set's order (those
// without one are counted in m_leftOut). With `order` (at least as many ints
// as the data set has individuals) the fill first writes into it a random
// permutation of the block's individuals drawn from `seed`, then gives
// individual f the category of individual order[f] while the genotypes stay
// in place, which breaks the link between genotype and category for
// permutation tests; a run passes the seed it took from
// CategoryPermutationSeed (without one, the fill takes a fresh seed of its
// own). Returns false (and leaves the block alone) when
// CategoryTraitProblem refuses the trait.
bool FillCategoryTraitData(CCategoryTraitData& block, const CSourceData& data, int otherTrait,
                           int* order = nullptr, std::int32_t* seed = nullptr);

// Reorders the individuals into ascending category order, keeping the
// relative order of each category's individuals.
void SortCategoryTraitData(CCategoryTraitData& block);
