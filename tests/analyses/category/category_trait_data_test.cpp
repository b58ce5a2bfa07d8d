// Filling and sorting the category block from a small data set.

#include "analyses/category/category_trait_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../dataset/mcd_test_support.h"
#include "analyses/category/category_genotype_code.h"

namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Six individuals; the first marker holds each genotype symbol once. The
// other trait's values sort as ".", "high", "low", "mid".
const char* const kSixIndividuals = R"(#FileID 1
#bychromosome
-type position
-function 1
-Units cM
-chromosomes 2
-maximum 3
-named yes
-start
-Chromosome c1
m1 0.4
m2 12.9
m3 30.0
-Chromosome c2
m4 0.0
m5 20.0
-stop
#bycross
-SampleSize 6
-Cross B1
-traits 1
-otraits 1
-missingtrait .
-case yes
-TranslationTable
AA 2 2
Aa 1 1
aa 0 0
A- 12 12
a- 10 10
-- -1 -
-start markers
m1 2 1 0 12 10 -
m2 2 2 1 1 2 1
m3 1 1 1 2 2 2
m4 2 1 2 1 1 2
m5 - - 1 1 2 2
-stop markers
-start traits
t 1 2 3 4 5 6
-stop traits
-start otraits
grade low high . mid low high
-stop otraits
-quit
-end
)";

LoadedMcd LoadWithCross(const std::string& cross) {
  LoadedMcd loaded = LoadMcdText(Replaced(kSixIndividuals, "-Cross B1", "-Cross " + cross));
  EXPECT_EQ(loaded.result, 1) << loaded.Failure();
  return loaded;
}

// The codes of the first marker (the symbols 2 1 0 12 10 - in turn).
std::vector<int> FirstMarkerCodes(const CCategoryTraitData& block) {
  std::vector<int> codes;
  for (int f = 0; f < block.m_sampleSize; ++f) codes.push_back(block.Genotype(f, 0));
  return codes;
}

TEST(FillCategoryTraitData, TakesTheMapCategoriesAndCrossKind) {
  const LoadedMcd loaded = LoadWithCross("B1");
  CCategoryTraitData block;
  ASSERT_TRUE(FillCategoryTraitData(block, *loaded.data, 0));
  EXPECT_EQ(block.m_totalMarkers, 5);
  EXPECT_THAT(block.m_markerCounts, ElementsAre(3, 2));
  EXPECT_THAT(block.m_firstMarker, ElementsAre(0, 3));
  EXPECT_THAT(block.m_markerPositions[0], ElementsAre(0.0, 12.0, 30.0));  // truncated
  EXPECT_EQ(block.m_crossKind, 1);
  EXPECT_EQ(block.m_sampleSize, 6);
  // The missing symbol "." is a category of its own, sorted first.
  EXPECT_EQ(block.m_categoryCount, 4);
  EXPECT_THAT(block.m_categoryCounts, ElementsAre(1, 2, 2, 1));
  EXPECT_THAT(block.m_categories, ElementsAre(2, 1, 0, 3, 2, 1));
  EXPECT_THAT(block.m_effects, Each(0.1));
  EXPECT_FALSE(FillCategoryTraitData(block, *loaded.data, 1));
}

TEST(FillCategoryTraitData, RefusesTraitsOfOneCategoryOrOfMoreThanTwenty) {
  const LoadedMcd one = LoadMcdText(
      Replaced(kSixIndividuals, "grade low high . mid low high", "grade low low low low low low"));
  ASSERT_EQ(one.result, 1) << one.Failure();
  CCategoryTraitData block;
  EXPECT_EQ(CategoryTraitProblem(*one.data, 0),
            "Other trait 1 (grade) has 1 categories: a category-trait analysis needs from 2 (an "
            "ordinal model has nothing to fit with fewer) to 20 (the most its fits handle).");
  EXPECT_FALSE(FillCategoryTraitData(block, *one.data, 0));
  EXPECT_EQ(block.m_sampleSize, 0);  // left alone

  LoadedMcd many = LoadWithCross("B1");
  many.data->m_otherTraits[0].m_categoryCount = 21;
  EXPECT_NE(CategoryTraitProblem(*many.data, 0).find("has 21 categories"), std::string::npos);
  EXPECT_FALSE(FillCategoryTraitData(block, *many.data, 0));
  EXPECT_EQ(CategoryTraitProblem(*many.data, 1), "The data set has no other trait 2.");
}

TEST(FillCategoryTraitData, CodesTheObservedClassesOfEachCross) {
  struct Case {
    const char* cross;
    int crossKind;
    std::vector<int> codes;  // of AA, Aa, aa, A-, a-, --
  };
  const Case cases[] = {
      {"B1", 1, {1, 0, 9, 9, 9, 9}},     {"B2", 1, {9, 0, 1, 9, 9, 9}},
      {"RI1", 1, {1, 9, 0, 9, 9, 9}},    {"SF2", 2, {2, 1, 0, 12, 10, -1}},
      {"RF3", 2, {2, 1, 0, 12, 10, -1}}, {"T(B1)SF3", 2, {2, 1, 0, 12, 10, -1}},
  };
  for (const Case& c : cases) {
    const LoadedMcd loaded = LoadWithCross(c.cross);
    CCategoryTraitData block;
    ASSERT_TRUE(FillCategoryTraitData(block, *loaded.data, 0));
    EXPECT_EQ(block.m_crossKind, c.crossKind) << c.cross;
    EXPECT_THAT(FirstMarkerCodes(block), ElementsAreArray(c.codes)) << c.cross;
    // The category MIM engine's table differs only in the unknown code.
    const CategoryGenotypeCoder mimCoder(*loaded.data, kMimUnknownGenotype);
    EXPECT_EQ(mimCoder.Code("-"), c.crossKind == 2 ? 15 : 9) << c.cross;
    EXPECT_EQ(mimCoder.Code("x"), c.crossKind == 2 ? 15 : 9) << c.cross;
  }
}

TEST(FillCategoryTraitData, PermutedCategoriesKeepTheCountsAndDrawANewOrderEachFill) {
  const LoadedMcd loaded = LoadWithCross("SF2");
  CCategoryTraitData plain;
  ASSERT_TRUE(FillCategoryTraitData(plain, *loaded.data, 0));
  std::int32_t seed = 12345;
  std::vector<std::vector<int>> orders;
  for (int fill = 0; fill < 2; ++fill) {
    CCategoryTraitData block;
    std::vector<int> order(6);
    ASSERT_TRUE(FillCategoryTraitData(block, *loaded.data, 0, order.data(), &seed));
    EXPECT_EQ(block.m_categoryCounts, plain.m_categoryCounts);
    EXPECT_EQ(block.m_genotypes, plain.m_genotypes);  // genotypes stay in place
    for (int f = 0; f < 6; ++f) EXPECT_EQ(block.m_categories[f], plain.m_categories[order[f]]);
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_THAT(sorted, ElementsAre(0, 1, 2, 3, 4, 5));
    orders.push_back(order);
  }
  // The seed runs on from fill to fill, so two fills of one run differ,
  // while a run started from the same seed repeats its permutations.
  EXPECT_NE(orders[0], orders[1]);
  std::int32_t again = 12345;
  std::vector<int> order(6);
  CCategoryTraitData block;
  FillCategoryTraitData(block, *loaded.data, 0, order.data(), &again);
  EXPECT_EQ(order, orders[0]);
}

TEST(SortCategoryTraitData, OrdersByCategoryKeepingEachCategorysOrder) {
  const LoadedMcd loaded = LoadWithCross("SF2");
  CCategoryTraitData block;
  ASSERT_TRUE(FillCategoryTraitData(block, *loaded.data, 0));
  const CCategoryTraitData unsorted = block;
  SortCategoryTraitData(block);
  // Categories 2 1 0 3 2 1: individuals 2 | 1, 5 | 0, 4 | 3.
  EXPECT_THAT(block.m_categories, ElementsAre(0, 1, 1, 2, 2, 3));
  const int from[6] = {2, 1, 5, 0, 4, 3};
  for (int f = 0; f < 6; ++f) {
    for (int marker = 0; marker < 5; ++marker) {
      EXPECT_EQ(block.Genotype(f, marker), unsorted.Genotype(from[f], marker));
    }
  }
  EXPECT_EQ(block.m_categoryCounts, unsorted.m_categoryCounts);
}

}  // namespace
