// Filling and sorting the category block from a small data set.

#include "analyses/category/category_trait_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../dataset/mcd_test_support.h"
#include "../../foundation/scratch_directory.h"
#include "analyses/category/category_genotype_code.h"
#include "analyses/category/category_mim_fit.h"
#include "analyses/category/category_mim_model.h"
#include "foundation/missing_value.h"
#include "foundation/whole_file.h"
#include "ordinal_cross.h"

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

// The data set with the cross given and, when given, other values of the
// other trait.
LoadedMcd LoadWithCross(const std::string& cross, const std::string& grades = "") {
  std::string text = Replaced(kSixIndividuals, "-Cross B1", "-Cross " + cross);
  if (!grades.empty()) text = Replaced(text, "grade low high . mid low high", "grade " + grades);
  LoadedMcd loaded = LoadMcdText(text);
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
  // The third individual's value is the missing symbol ".": it is left out,
  // in no category, and the others keep their order (high 0, low 1, mid 2).
  EXPECT_EQ(block.m_sampleSize, 5);
  EXPECT_EQ(block.m_leftOut, 1);
  EXPECT_EQ(block.m_categoryCount, 3);
  EXPECT_THAT(block.m_categoryCounts, ElementsAre(2, 2, 1));
  EXPECT_THAT(block.m_categories, ElementsAre(1, 0, 2, 1, 0));
  EXPECT_THAT(FirstMarkerCodes(block), ElementsAre(1, 0, 9, 9, 9));  // 2 1 12 10 -
  EXPECT_EQ(block.m_genotypes.size(), 5u * 5u);
  EXPECT_THAT(block.m_effects, Each(0.1));
  EXPECT_EQ(CategoryLeftOutText(*loaded.data, 0),
            "The analysis uses 5 of 6 individuals: 1 left out, with no value of other trait 1 "
            "(grade). ");
  EXPECT_FALSE(FillCategoryTraitData(block, *loaded.data, 1));

  // Without a missing value every individual stays.
  const LoadedMcd whole = LoadWithCross("B1", "low high mid mid low high");
  ASSERT_TRUE(FillCategoryTraitData(block, *whole.data, 0));
  EXPECT_EQ(block.m_sampleSize, 6);
  EXPECT_EQ(block.m_leftOut, 0);
  EXPECT_EQ(CategoryLeftOutText(*whole.data, 0), "");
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
  COtherTraitInfo& trait = many.data->m_otherTraits[0];
  trait.m_categoryCount = 22;  // 18 more, without individuals; "." is none
  for (int c = 4; c < 22; ++c) trait.m_categoryLabels.push_back("extra" + std::to_string(c));
  trait.m_categoryCounts.resize(22, 0);
  EXPECT_NE(CategoryTraitProblem(*many.data, 0).find("has 21 categories"), std::string::npos);
  EXPECT_FALSE(FillCategoryTraitData(block, *many.data, 0));
  EXPECT_EQ(CategoryTraitProblem(*many.data, 1), "The data set has no other trait 2.");

  // The missing symbol is no category: two values and four missing ones are
  // a binary trait, one value and five missing ones a trait of one category.
  const LoadedMcd missing = LoadWithCross("B1", "low . high . . .");
  EXPECT_TRUE(CategoryTraitProblem(*missing.data, 0).empty());
  // Under the missing symbol "NA", "." (what a saved data set writes for
  // every missing value) is no category either.
  const LoadedMcd both = LoadMcdText(Replaced(
      Replaced(kSixIndividuals, "-missingtrait .", "-missingtrait NA"),
      "grade low high . mid low high", "grade low NA . high . low"));
  ASSERT_EQ(both.result, 1) << both.Failure();
  EXPECT_EQ(CategoriesWithValue(*both.data, 0).leftOut, 3);
  EXPECT_THAT(CategoriesWithValue(*both.data, 0).labels, ElementsAre("high", "low"));
  const LoadedMcd oneKnown = LoadWithCross("B1", "low . . . . .");
  EXPECT_EQ(CategoryTraitProblem(*oneKnown.data, 0),
            "The analysis uses 1 of 6 individuals: 5 left out, with no value of other trait 1 "
            "(grade). Other trait 1 (grade) has 1 categories: a category-trait analysis needs "
            "from 2 (an ordinal model has nothing to fit with fewer) to 20 (the most its fits "
            "handle).");
  EXPECT_FALSE(FillCategoryTraitData(block, *oneKnown.data, 0));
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
      {"RF3", 2, {2, 1, 0, 12, 10, -1}},
      // Test crosses to a parent take the class they cannot produce as
      // missing; the others produce all three.
      {"T(B1)SF3", 2, {2, 1, -1, 12, 10, -1}}, {"t(b2)rf3", 2, {-1, 1, 0, 12, 10, -1}},
      {"T(D3)SF3", 2, {2, 1, 0, 12, 10, -1}},  {"T(SF2)SF3", 2, {2, 1, 0, 12, 10, -1}},
  };
  for (const Case& c : cases) {
    const LoadedMcd loaded = LoadWithCross(c.cross, "low high mid mid low high");
    CCategoryTraitData block;
    ASSERT_TRUE(FillCategoryTraitData(block, *loaded.data, 0));
    EXPECT_EQ(block.m_crossKind, c.crossKind) << c.cross;
    EXPECT_THAT(FirstMarkerCodes(block), ElementsAreArray(c.codes)) << c.cross;
    // The category MIM engine's table differs only in the unknown code.
    const CategoryGenotypeCoder mimCoder(*loaded.data, kMimUnknownGenotype);
    EXPECT_EQ(mimCoder.Code("-"), c.crossKind == 2 ? 15 : 9) << c.cross;
    EXPECT_EQ(mimCoder.Code("x"), c.crossKind == 2 ? 15 : 9) << c.cross;
    for (int s = 0; s < 3; ++s) {
      if (c.codes[s] == -1) {
        EXPECT_EQ(mimCoder.Code(loaded.data->m_genotypeSymbols[s]), 15) << c.cross;
      }
    }
  }
  // Half-sib data (symbols AA, AB, BB) keep the codes of the two classes.
  const LoadedMcd halfSib = LoadMcdText(kHalfSibText);
  ASSERT_EQ(halfSib.result, 1) << halfSib.Failure();
  const CategoryGenotypeCoder halfSibCoder(*halfSib.data, kBlockUnknownGenotype);
  EXPECT_EQ(halfSibCoder.Code("AA"), 1);
  EXPECT_EQ(halfSibCoder.Code("AB"), 0);
  EXPECT_EQ(halfSibCoder.Code("BB"), 9);
}

// The individual without a value stays out of the permutations: they
// reorder the five others.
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
    for (int f = 0; f < 5; ++f) EXPECT_EQ(block.m_categories[f], plain.m_categories[order[f]]);
    std::vector<int> sorted(order.begin(), order.begin() + 5);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_THAT(sorted, ElementsAre(0, 1, 2, 3, 4));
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
  // Categories 1 0 2 1 0: individuals 1, 4 | 0, 3 | 2.
  EXPECT_THAT(block.m_categories, ElementsAre(0, 0, 1, 1, 2));
  const int from[5] = {1, 4, 0, 3, 2};
  for (int f = 0; f < 5; ++f) {
    for (int marker = 0; marker < 5; ++marker) {
      EXPECT_EQ(block.Genotype(f, marker), unsorted.Genotype(from[f], marker));
    }
  }
  EXPECT_EQ(block.m_categoryCounts, unsorted.m_categoryCounts);
}

// Individuals whose value of the trait is missing are left out of every
// category analysis: the interval-mapping scan and the MIM engine's records
// are those of the data set without them, and the search says how many it
// left out for either reason.
TEST(CategoryMissingValues, LeaveTheIndividualsOutOfTheScanAndTheMimRecords) {
  OrdinalCrossSpec spec;
  spec.individuals = 150;
  spec.chromosomes = 4;
  spec.markers = 6;
  spec.spacing = 20.0;
  spec.cutPoints = {0.0};
  spec.qtl = {{0, 40.0, 2.0}};
  OrdinalCross cross = SimulateOrdinalCross(spec);
  for (int c = 0; c < 4; ++c) {  // 24 unknown markers: the MIM engine leaves it out
    std::fill(cross.alleles[c][5].begin(), cross.alleles[c][5].end(), -1);
  }
  const std::vector<int> missing = {3, 17, 60, 121};
  // The data set with "." for their values, and the data set without them.
  OrdinalCross reduced = cross;
  reduced.spec.individuals -= static_cast<int>(missing.size());
  for (auto at = missing.rbegin(); at != missing.rend(); ++at) {
    reduced.categories.erase(reduced.categories.begin() + *at);
    for (auto& chromosome : reduced.alleles) chromosome.erase(chromosome.begin() + *at);
  }
  cross.spec.withoutGrade = missing;
  const std::string text = OrdinalCrossText(cross);
  const LoadedMcd withMissing = LoadMcdText(text);
  const LoadedMcd without = LoadMcdText(OrdinalCrossText(reduced));
  ASSERT_EQ(withMissing.result, 1) << withMissing.Failure();
  ASSERT_EQ(without.result, 1) << without.Failure();

  CCategoryTraitData block;
  CCategoryTraitData expected;
  ASSERT_TRUE(FillCategoryTraitData(block, *withMissing.data, 0));
  ASSERT_TRUE(FillCategoryTraitData(expected, *without.data, 0));
  EXPECT_EQ(block.m_categoryCount, 2);
  EXPECT_EQ(block.m_sampleSize, 146);
  EXPECT_EQ(block.m_leftOut, 4);
  EXPECT_EQ(block.m_categoryCounts, expected.m_categoryCounts);
  EXPECT_EQ(block.m_categories, expected.m_categories);
  EXPECT_EQ(block.m_genotypes, expected.m_genotypes);
  ScratchDirectory folder;
  CategoryWorkArrays work;
  CategoryScanProgress progress;
  ASSERT_TRUE(ScanOneQtl(block, folder.File("with.qrt"), 1, work, progress).error.empty());
  ASSERT_TRUE(ScanOneQtl(expected, folder.File("without.qrt"), 1, work, progress).error.empty());
  EXPECT_EQ(ReadWholeFile(folder.File("with.qrt")), ReadWholeFile(folder.File("without.qrt")));

  CCategoryData data;
  CCategoryDesign design;
  CCategoryData expectedData;
  CCategoryDesign expectedDesign;
  ASSERT_EQ(BuildCategoryData(*withMissing.data, 0, data, design), "");
  ASSERT_EQ(BuildCategoryData(*without.data, 0, expectedData, expectedDesign), "");
  EXPECT_EQ(design.m_categoryCount, 2);
  EXPECT_EQ(design.m_categoryCounts, expectedDesign.m_categoryCounts);
  EXPECT_EQ(data.m_categories, expectedData.m_categories);
  EXPECT_EQ(data.m_codes, expectedData.m_codes);
  EXPECT_EQ(CategoryIndividualsText(design),
            "The search used 145 of 150 individuals: 4 left out, with no value of the trait, and "
            "1 left out, with more than 20 marker genotypes not fully known. ");
  design.m_leftOut = 0;
  EXPECT_EQ(CategoryIndividualsText(design),
            "The search used 145 of 149 individuals: 4 left out, with no value of the trait. ");
}

// A test cross to a parent keeps the three-class fit, and every category
// analysis reads a score in the class it cannot produce (aa with the first
// parent, AA with the second) as missing: the scan's profile and the MIM
// engine's two-QTL fit are those of the same data with those scores
// unscored.
TEST(CategoryTestCrosses, ReadScoresTheirCrossCannotProduceAsMissing) {
  struct Case {
    const char* cross;
    int shift;       // added to the simulated backcross's A alleles (1, 2)
    int impossible;  // the A alleles of the class the cross cannot produce
  };
  for (const Case& c : {Case{"T(B1)RF2", 0, 0}, Case{"T(B2)SF4", -1, 2}}) {
    SCOPED_TRACE(c.cross);
    OrdinalCrossSpec spec;
    spec.individuals = 400;
    spec.chromosomes = 2;
    spec.qtl = {{0, 30.0, 1.5}, {1, 60.0, -1.2}};
    OrdinalCross cross = SimulateOrdinalCross(spec);
    OrdinalCross unscored = cross;
    TestRandom random(11);
    for (std::size_t k = 0; k < cross.alleles.size(); ++k) {
      for (std::size_t i = 0; i < cross.alleles[k].size(); ++i) {
        for (std::size_t m = 0; m < cross.alleles[k][i].size(); ++m) {
          int& allele = cross.alleles[k][i][m];
          allele += c.shift;
          unscored.alleles[k][i][m] = allele;
          if (random.Uniform() < 0.08) {
            allele = c.impossible;
            unscored.alleles[k][i][m] = -1;
          }
        }
      }
    }
    const std::string testCross = std::string("-Cross ") + c.cross;
    const LoadedMcd read = LoadMcdText(Replaced(OrdinalCrossText(cross), "-Cross B1", testCross));
    const LoadedMcd expected =
        LoadMcdText(Replaced(OrdinalCrossText(unscored), "-Cross B1", testCross));
    ASSERT_EQ(read.result, 1) << read.Failure();
    ASSERT_EQ(expected.result, 1) << expected.Failure();

    ScratchDirectory folder;
    CategoryWorkArrays work;
    CategoryScanProgress progress;
    for (const LoadedMcd* loaded : {&read, &expected}) {
      CCategoryTraitData block;
      ASSERT_TRUE(FillCategoryTraitData(block, *loaded->data, 0));
      EXPECT_EQ(block.m_crossKind, 2);
      const std::string path = folder.File(loaded == &read ? "read.qrt" : "expected.qrt");
      ASSERT_TRUE(ScanOneQtl(block, path, 0, work, progress).error.empty());
    }
    EXPECT_EQ(ReadWholeFile(folder.File("read.qrt")), ReadWholeFile(folder.File("expected.qrt")));

    double value[2] = {0.0, 0.0};
    for (const LoadedMcd* loaded : {&read, &expected}) {
      CCategoryData data;
      CCategoryDesign design;
      ASSERT_EQ(BuildCategoryData(*loaded->data, 0, data, design), "");
      CodeCategoryGenotypes(data, design);
      ComputeGridGenotypeProbs(data, design);
      CCategoryModel model;
      model.m_qtlCount = 2;
      model.m_qtlChromosome = {0, 1};
      model.m_qtlPosition = {30, 60};
      model.m_parameters.assign(design.m_categoryCount - 1 + 2 * design.m_effectsPerQtl, 0.0);
      CategoryMimWork mimWork;
      BuildQtlConfigurations(data, design, model, mimWork);
      value[loaded == &read ? 0 : 1] = FitQtlModel(data, design, model, mimWork).value;
    }
    EXPECT_EQ(value[0], value[1]);
  }
}

// A data set whose missing symbol is "-": copies between its traits and other
// traits keep each missing value missing, in memory and in a saved file (which
// writes "." for it), so those individuals stay out of the category data.
TEST(CategoryMissingValues, StayMissingInCopiesBetweenTraitsAndOtherTraits) {
  std::string text = Replaced(kSixIndividuals, "-missingtrait .", "-missingtrait -");
  text = Replaced(text, "t 1 2 3 4 5 6", "t 1 - 2 1 - 2");
  text = Replaced(text, "grade low high . mid low high", "grade low high - mid - high");
  const LoadedMcd loaded = LoadMcdText(text);
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  CSourceData& data = *loaded.data;
  data.CopyTraitToOtherTrait(0);
  data.CopyOtherTraitToTrait(0);
  ASSERT_EQ(data.m_otherTraitCount, 2);
  ASSERT_EQ(data.m_traitCount, 2);
  EXPECT_EQ(data.m_otherTraits[1].m_valueStrings[1], "-");

  ScratchDirectory folder;
  data.WriteMcd(folder.File("new.mcd"), McdPart::kWhole, TraitValues::kRaw);
  const LoadedMcd saved = LoadMcdText(ReadWholeFile(folder.File("new.mcd")));
  ASSERT_EQ(saved.result, 1) << saved.Failure();
  for (const CSourceData* d : {&data, saved.data.get()}) {
    SCOPED_TRACE(d == &data ? "in memory" : "read back");
    const KnownCategories grade = CategoriesWithValue(*d, 0);
    EXPECT_EQ(grade.leftOut, 2);
    EXPECT_THAT(grade.labels, ElementsAre("high", "low", "mid"));
    const KnownCategories copy = CategoriesWithValue(*d, 1);
    EXPECT_EQ(copy.leftOut, 2);
    EXPECT_THAT(copy.labels, ElementsAre("1", "2"));
    EXPECT_THAT(copy.ofIndividual, ElementsAre(0, -1, 1, 0, -1, 1));
    // The trait made from the grades: the category codes of "-" (0), high,
    // low and mid, with the missing grades missing.
    std::vector<bool> missing;
    std::vector<double> known;
    for (int i = 0; i < 6; ++i) {
      const double value = d->m_traits[1].m_rawValues[i];
      missing.push_back(IsMissingValue(value));
      if (!IsMissingValue(value)) known.push_back(value);
    }
    EXPECT_THAT(missing, ElementsAre(false, false, true, false, true, false));
    EXPECT_THAT(known, ElementsAre(2.0, 1.0, 3.0, 1.0));
  }
}

}  // namespace
