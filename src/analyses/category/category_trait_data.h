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

// Why other trait `otherTrait` (from 0) of the data set cannot be analysed as
// a category trait (it does not exist, or has fewer than 2 or more than 20
// categories), or the empty text.
std::string CategoryTraitProblem(const CSourceData& data, int otherTrait);

// The seed of a category permutation run: taken once when the run starts,
// and carried from fill to fill so that each fill draws a new permutation.
std::int32_t CategoryPermutationSeed();

// Fills the block with other trait `otherTrait` (from 0) of the data set.
// With `order` (n ints) the fill first writes into it a random permutation of
// the individuals drawn from `seed`, then gives individual f the category of
// individual order[f] while the genotypes stay in place, which breaks the
// link between genotype and category for permutation tests; a run passes
// the seed it took from CategoryPermutationSeed (without one, the fill takes
// a fresh seed of its own). Returns false (and leaves the block alone) when
// CategoryTraitProblem refuses the trait.
bool FillCategoryTraitData(CCategoryTraitData& block, const CSourceData& data, int otherTrait,
                           int* order = nullptr, std::int32_t* seed = nullptr);

// Reorders the individuals into ascending category order, keeping the
// relative order of each category's individuals.
void SortCategoryTraitData(CCategoryTraitData& block);
