/*
 * Turns one other trait of the data set into the block that the kernel fits. CategoriesWithValue
 * drops the missing values and renumbers the rest; the texts, the refusal check and the fill build
 * on its result, so they agree on who is left out. FillCategoryTraitData runs the refusal check
 * before it writes, then copies map, categories and genotypes. SortCategoryTraitData works on a
 * filled block and needs category codes from 0 to the category count less 1.
 */
#include "analyses/category/category_trait_data.h"

#include <algorithm>
#include <cmath>

#include "analyses/category/category_genotype_code.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/random_numbers.h"

KnownCategories CategoriesWithValue(const CSourceData& data, int otherTrait) {
  const COtherTraitInfo& trait = data.m_otherTraits[otherTrait];
  KnownCategories known;
  // The data set's categories of missing values ("." and the missing symbol
  // may both occur) stay -1.
  std::vector<int> renumbered(trait.m_categoryCount, -1);
  for (int c = 0; c < trait.m_categoryCount; ++c) {
    if (data.IsMissingOtherTraitValue(trait.m_categoryLabels[c])) {
      known.leftOut += trait.m_categoryCounts[c];
      continue;
    }
    // New numbers stay consecutive across a missing label: labels a, ".", b become 0, -1, 1.
    renumbered[c] = known.count++;
    known.individuals.push_back(trait.m_categoryCounts[c]);
    known.labels.push_back(trait.m_categoryLabels[c]);
  }
  known.ofIndividual.resize(data.m_sampleSize);
  for (int i = 0; i < data.m_sampleSize; ++i) {
    known.ofIndividual[i] = renumbered[trait.m_categoryCodes[i]];
  }
  return known;
}

std::string CategoryLeftOutText(const CSourceData& data, int otherTrait) {
  // The range check comes first because CategoriesWithValue indexes the trait without one.
  if (otherTrait < 0 || otherTrait >= data.m_otherTraitCount) return {};
  const int leftOut = CategoriesWithValue(data, otherTrait).leftOut;
  if (leftOut == 0) return {};
  return FormatText(
      "The analysis uses %d of %d individuals: %d left out, with no value of other trait %d "
      "(%s). ",
      data.m_sampleSize - leftOut, data.m_sampleSize, leftOut, otherTrait + 1,
      data.m_otherTraits[otherTrait].m_name.c_str());
}

std::string CategoryTraitProblem(const CSourceData& data, int otherTrait) {
  if (otherTrait < 0 || otherTrait >= data.m_otherTraitCount) {
    return FormatText("The data set has no other trait %d.", otherTrait + 1);
  }
  const int categories = CategoriesWithValue(data, otherTrait).count;
  if (categories >= kMinCategories && categories <= kMaxCategories) return {};
  return CategoryLeftOutText(data, otherTrait) +
         FormatText(
             "Other trait %d (%s) has %d categories: a category-trait analysis needs from %d (an "
             "ordinal model has nothing to fit with fewer) to %d (the most its fits handle).",
             otherTrait + 1, data.m_otherTraits[otherTrait].m_name.c_str(), categories,
             kMinCategories, kMaxCategories);
}

std::int32_t CategoryPermutationSeed() { return SeedFromClock() + 6; }

std::vector<double> CategoryMarkerPositions(const CSourceData& data, int c) {
  std::vector<double> positions;
  positions.reserve(static_cast<std::size_t>(data.m_markerCounts[c]));
  for (int j = 0; j < data.m_markerCounts[c]; ++j)
    positions.push_back(std::trunc(data.m_markers[c][j].m_position));
  return positions;
}

bool FillCategoryTraitData(CCategoryTraitData& block, const CSourceData& data, int otherTrait,
                           int* order, std::int32_t* seed) {
  // A refusal returns before the block, the order or the seed is touched.
  if (!CategoryTraitProblem(data, otherTrait).empty()) return false;
  const KnownCategories known = CategoriesWithValue(data, otherTrait);
  // The individuals with a value, in the data set's order.
  std::vector<int> kept;
  for (int i = 0; i < data.m_sampleSize; ++i) {
    if (known.ofIndividual[i] >= 0) kept.push_back(i);
  }
  const int n = static_cast<int>(kept.size());
  if (order != nullptr && n > 0) {
    std::int32_t ownSeed = CategoryPermutationSeed();
    // The permutation covers the n kept individuals, so order holds indexes into kept, not into
    // the data set. Only a caller's seed can carry over to the next fill; ownSeed ends here.
    RandomPermutation(order, n, seed != nullptr ? seed : &ownSeed);
  }

  block.m_totalMarkers = data.GetTotalMarkerCount();
  block.m_chromosomeCount = data.m_chromosomeCount;
  block.m_markerCounts.assign(data.m_markerCounts.begin(),
                              data.m_markerCounts.begin() + data.m_chromosomeCount);
  block.m_firstMarker.assign(block.m_chromosomeCount, 0);
  block.m_markerPositions.assign(block.m_chromosomeCount, {});
  for (int c = 0, first = 0; c < block.m_chromosomeCount; ++c) {
    // A running sum: marker counts 3, 2, 4 give first markers 0, 3, 5.
    block.m_firstMarker[c] = first;
    first += block.m_markerCounts[c];
    block.m_markerPositions[c] = CategoryMarkerPositions(data, c);
  }
  block.m_sampleSize = n;
  block.m_leftOut = known.leftOut;
  block.m_crossKind = data.IsF2TypeCross() ? 2 : 1;

  block.m_categoryCount = known.count;
  block.m_categoryCounts = known.individuals;
  block.m_categories.resize(n);
  for (int f = 0; f < n; ++f) {
    // With kept = {0, 2, 3} and order = {2, 0, 1}, individual 0 of the block gets the category of
    // data set individual 3. The category counts still hold, since a permutation uses each kept
    // individual once.
    block.m_categories[f] = known.ofIndividual[kept[order != nullptr ? order[f] : f]];
  }

  const CategoryGenotypeCoder coder(data, kBlockUnknownGenotype);
  block.m_genotypes.resize(static_cast<std::size_t>(n) * block.m_totalMarkers);
  std::size_t at = 0;
  for (int i : kept) {
    for (int c = 0; c < block.m_chromosomeCount; ++c) {
      for (int j = 0; j < block.m_markerCounts[c]; ++j) {
        // Individual, then chromosome, then marker is the layout that Genotype() indexes, so the
        // nesting of these loops must not change.
        block.m_genotypes[at++] = coder.Code(data.m_markers[c][j].m_genotypes[i]);
      }
    }
  }
  block.m_effects.fill(kUnfittedCategoryEffect);
  return true;
}

void SortCategoryTraitData(CCategoryTraitData& block) {
  const int n = block.m_sampleSize;
  const std::size_t row = block.m_totalMarkers;
  std::vector<int> nextRow(block.m_categoryCount + 1, 0);
  // Counting sort: counts go one slot up so that the running sum turns nextRow[k] into the first
  // row of category k. Categories 1, 0, 1 give {0, 1, 2}, then {0, 1, 3}.
  for (int f = 0; f < n; ++f) ++nextRow[block.m_categories[f] + 1];
  for (int k = 0; k < block.m_categoryCount; ++k) nextRow[k + 1] += nextRow[k];

  std::vector<int> genotypes(block.m_genotypes.size());
  for (int f = 0; f < n; ++f) {
    // Taking individuals in ascending f keeps their order within a category.
    const int to = nextRow[block.m_categories[f]]++;
    std::copy_n(block.m_genotypes.begin() + f * row, row, genotypes.begin() + to * row);
  }
  block.m_genotypes.swap(genotypes);
  // Each nextRow[k] has now advanced to the end of category k, {1, 3, 3} in the example, so row 0
  // gets code 0 and rows 1 and 2 get code 1.
  for (int k = 0, f = 0; k < block.m_categoryCount; ++k) {
    while (f < nextRow[k]) block.m_categories[f++] = k;
  }
}
