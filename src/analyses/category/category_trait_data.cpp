#include "analyses/category/category_trait_data.h"

#include <algorithm>
#include <cmath>

#include "analyses/category/category_genotype_code.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/random_numbers.h"

std::string CategoryTraitProblem(const CSourceData& data, int otherTrait) {
  if (otherTrait < 0 || otherTrait >= data.m_otherTraitCount) {
    return FormatText("The data set has no other trait %d.", otherTrait + 1);
  }
  const COtherTraitInfo& trait = data.m_otherTraits[otherTrait];
  if (trait.m_categoryCount >= kMinCategories && trait.m_categoryCount <= kMaxCategories) return {};
  return FormatText(
      "Other trait %d (%s) has %d categories: a category-trait analysis needs from %d (an ordinal "
      "model has nothing to fit with fewer) to %d (the most its fits handle).",
      otherTrait + 1, trait.m_name.c_str(), trait.m_categoryCount, kMinCategories, kMaxCategories);
}

std::int32_t CategoryPermutationSeed() { return SeedFromClock() + 6; }

bool FillCategoryTraitData(CCategoryTraitData& block, const CSourceData& data, int otherTrait,
                           int* order, std::int32_t* seed) {
  if (!CategoryTraitProblem(data, otherTrait).empty()) return false;
  const int n = data.m_sampleSize;
  if (order != nullptr && n > 0) {
    std::int32_t ownSeed = CategoryPermutationSeed();
    RandomPermutation(order, n, seed != nullptr ? seed : &ownSeed);
  }

  block.m_totalMarkers = data.GetTotalMarkerCount();
  block.m_chromosomeCount = data.m_chromosomeCount;
  block.m_markerCounts.assign(data.m_markerCounts.begin(),
                              data.m_markerCounts.begin() + data.m_chromosomeCount);
  block.m_firstMarker.assign(block.m_chromosomeCount, 0);
  block.m_markerPositions.assign(block.m_chromosomeCount, {});
  for (int c = 0, first = 0; c < block.m_chromosomeCount; ++c) {
    block.m_firstMarker[c] = first;
    first += block.m_markerCounts[c];
    for (int j = 0; j < block.m_markerCounts[c]; ++j) {
      block.m_markerPositions[c].push_back(std::trunc(data.m_markers[c][j].m_position));
    }
  }
  block.m_sampleSize = n;
  block.m_crossKind = data.IsF2TypeCross() ? 2 : 1;

  const COtherTraitInfo& trait = data.m_otherTraits[otherTrait];
  block.m_categoryCount = trait.m_categoryCount;
  block.m_categoryCounts.assign(trait.m_categoryCounts.begin(),
                                trait.m_categoryCounts.begin() + trait.m_categoryCount);
  block.m_categories.resize(n);
  for (int f = 0; f < n; ++f) {
    block.m_categories[f] = trait.m_categoryCodes[order != nullptr ? order[f] : f];
  }

  const CategoryGenotypeCoder coder(data, kBlockUnknownGenotype);
  block.m_genotypes.resize(static_cast<std::size_t>(n) * block.m_totalMarkers);
  std::size_t at = 0;
  for (int f = 0; f < n; ++f) {
    for (int c = 0; c < block.m_chromosomeCount; ++c) {
      for (int j = 0; j < block.m_markerCounts[c]; ++j) {
        block.m_genotypes[at++] = coder.Code(data.m_markers[c][j].m_genotypes[f]);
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
  for (int f = 0; f < n; ++f) ++nextRow[block.m_categories[f] + 1];
  for (int k = 0; k < block.m_categoryCount; ++k) nextRow[k + 1] += nextRow[k];

  std::vector<int> genotypes(block.m_genotypes.size());
  for (int f = 0; f < n; ++f) {
    const int to = nextRow[block.m_categories[f]]++;
    std::copy_n(block.m_genotypes.begin() + f * row, row, genotypes.begin() + to * row);
  }
  block.m_genotypes.swap(genotypes);
  for (int k = 0, f = 0; k < block.m_categoryCount; ++k) {
    while (f < nextRow[k]) block.m_categories[f++] = k;
  }
}
