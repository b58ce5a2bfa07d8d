// The category kernel against independent computations: closed-form
// inverses and thresholds, flanking-marker probabilities from enumerated
// gametes, and the mixture likelihood maximised by a golden-section search.

#include "analyses/category/category_kernel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../../foundation/scratch_directory.h"
#include "analyses/category/category_model_criteria.h"
#include "analyses/category/cholesky_lower_inverse.h"
#include "mixture_likelihood.h"
#include "ordinal_cross.h"

namespace {

TEST(CholeskyLowerInverse, SolvesAgainstTheClosedFormInverse) {
  // A = [[4, 2, 2], [2, 5, 3], [2, 3, 6]]; its inverse by cofactors over det 64.
  double a[3][3] = {{4, 2, 2}, {-1, 5, 3}, {-1, -1, 6}};  // lower triangle ignored
  double* rows[3] = {a[0], a[1], a[2]};
  double diagonal[3];
  ASSERT_EQ(CholeskyLowerInverse(rows, 3, diagonal), 1);
  EXPECT_DOUBLE_EQ(diagonal[0], 2.0);  // L(0,0) = sqrt(4)
  EXPECT_EQ(a[0][1], 2.0);             // the strict upper triangle is kept
  EXPECT_EQ(a[1][2], 3.0);
  const double inverse[3][3] = {{21.0 / 64, -6.0 / 64, -4.0 / 64},
                                {-6.0 / 64, 20.0 / 64, -8.0 / 64},
                                {-4.0 / 64, -8.0 / 64, 16.0 / 64}};
  for (int column = 0; column < 3; ++column) {
    const double unit[3] = {column == 0 ? 1.0 : 0.0, column == 1 ? 1.0 : 0.0,
                            column == 2 ? 1.0 : 0.0};
    double x[3];
    double work[3];
    SolveWithLowerInverse(rows, 3, unit, x, work);
    for (int row = 0; row < 3; ++row) EXPECT_NEAR(x[row], inverse[row][column], 1e-14);
  }
}

TEST(CholeskyLowerInverse, RefusesAMatrixThatIsNotPositiveDefinite) {
  double a[2][2] = {{1, 2}, {0, 1}};  // eigenvalues 3 and -1
  double* rows[2] = {a[0], a[1]};
  double diagonal[2];
  EXPECT_EQ(CholeskyLowerInverse(rows, 2, diagonal), 0);
}

TEST(CategoryThresholds, AreTheLogitsOfTheCumulativeProportions) {
  const int counts[3] = {10, 20, 30};
  double thresholds[2];
  ASSERT_TRUE(CategoryThresholds(counts, 3, thresholds));
  EXPECT_NEAR(thresholds[0], std::log(0.2), 1e-15);  // F = 1/6: odds 1/5
  EXPECT_NEAR(thresholds[1], 0.0, 1e-15);            // F = 1/2
  const int emptied[3] = {10, 0, 30};
  EXPECT_FALSE(CategoryThresholds(emptied, 3, thresholds));
}

// A chromosome of three markers at 0, 10 and 20 cM, each individual with
// the given codes.
CCategoryTraitData SmallBlock(int crossKind, const std::vector<std::vector<int>>& codes,
                              const std::vector<int>& categories, int categoryCount) {
  CCategoryTraitData block;
  block.m_chromosomeCount = 1;
  block.m_totalMarkers = 3;
  block.m_markerCounts = {3};
  block.m_firstMarker = {0};
  block.m_markerPositions = {{0.0, 10.0, 20.0}};
  block.m_crossKind = crossKind;
  block.m_sampleSize = static_cast<int>(codes.size());
  block.m_categoryCount = categoryCount;
  block.m_categoryCounts.assign(categoryCount, 0);
  for (int category : categories) ++block.m_categoryCounts[category];
  block.m_categories = categories;
  for (const auto& row : codes)
    block.m_genotypes.insert(block.m_genotypes.end(), row.begin(), row.end());
  return block;
}

TEST(CalcQtlGenotypeProbs, AnIndividualWithoutMarkersGetsThePrior) {
  struct Case {
    int crossKind;
    int missingCode;
    std::vector<double> expected;
  };
  for (const Case& c : {Case{1, 9, {0.5, 0.5}}, Case{2, -1, {0.25, 0.5, 0.25}}}) {
    CCategoryTraitData block =
        SmallBlock(c.crossKind, {{c.missingCode, c.missingCode, 12}}, {0}, 1);
    CategoryWorkArrays work;
    const int position = 14;
    const int chromosome = 0;
    ASSERT_TRUE(CalcQtlGenotypeProbs(1, &position, &chromosome, block, work));
    for (int g = 0; g <= c.crossKind; ++g) {
      EXPECT_NEAR(work.genotypeProbabilities[g], c.expected[g], 1e-15) << c.crossKind;
    }
  }
}

TEST(CalcQtlGenotypeProbs, MatchFlankingMarkerProbabilitiesFromGametes) {
  // Markers at 0, 10, 20 cM; the middle one unscored, so the QTL at 4 cM is
  // flanked by the observed markers at 0 and 20 cM.
  for (bool intercross : {false, true}) {
    const int kind = intercross ? 2 : 1;
    const int missing = intercross ? -1 : 9;
    std::vector<std::vector<int>> codes;
    std::vector<std::pair<int, int>> flanks;
    for (int left = 0; left <= kind; ++left) {
      for (int right = 0; right <= kind; ++right) {
        codes.push_back({left, missing, right});
        flanks.push_back({left, right});
      }
    }
    CCategoryTraitData block = SmallBlock(kind, codes, std::vector<int>(codes.size(), 0), 1);
    CategoryWorkArrays work;
    const int position = 4;
    const int chromosome = 0;
    ASSERT_TRUE(CalcQtlGenotypeProbs(1, &position, &chromosome, block, work));
    for (std::size_t i = 0; i < codes.size(); ++i) {
      const int allelesLeft = flanks[i].first + (intercross ? 0 : 1);
      const int allelesRight = flanks[i].second + (intercross ? 0 : 1);
      const std::vector<double> expected = FlankingProbabilities(
          intercross, allelesLeft, allelesRight, HaldaneRecombination(4), HaldaneRecombination(16));
      for (int g = 0; g <= kind; ++g) {
        EXPECT_NEAR(work.genotypeProbabilities[i * 3 + g], expected[g], 1e-12)
            << "kind " << kind << " flanks " << flanks[i].first << "," << flanks[i].second;
      }
    }
  }
}

TEST(CalcQtlGenotypeProbs, ASideWithoutTypedMarkersCarriesNoInformation) {
  // Each individual has one typed marker (markers at 0, 10, 20 cM); the
  // expected probabilities sum over every genotype of the untyped side, so
  // they are the prior times the typed side's likelihood.
  struct Case {
    std::vector<bool> typed;
    int position;
    int leftMarker;   // cM of the typed marker left of the position, -1 none
    int rightMarker;  // cM of the typed marker right of it, -1 none
  };
  const Case cases[] = {
      {{false, true, false}, 0, -1, 10},  // the chromosome's start, its first marker untyped
      {{false, false, true}, 4, -1, 20},
      {{true, false, false}, 20, 0, -1},  // the chromosome's end, its last marker untyped
      {{false, true, false}, 17, 10, -1},
  };
  for (bool intercross : {false, true}) {
    const int kind = intercross ? 2 : 1;
    const int missing = intercross ? -1 : 9;
    for (const Case& c : cases) {
      std::vector<std::vector<int>> codes;
      for (int code = 0; code <= kind; ++code) {
        codes.emplace_back();
        for (bool typed : c.typed) codes.back().push_back(typed ? code : missing);
      }
      CCategoryTraitData block = SmallBlock(kind, codes, std::vector<int>(codes.size(), 0), 1);
      CategoryWorkArrays work;
      const int chromosome = 0;
      ASSERT_TRUE(CalcQtlGenotypeProbs(1, &c.position, &chromosome, block, work));
      for (int code = 0; code <= kind; ++code) {
        const int alleles = code + (intercross ? 0 : 1);
        const std::vector<double> expected = FlankingProbabilities(
            intercross, c.leftMarker < 0 ? -1 : alleles, c.rightMarker < 0 ? -1 : alleles,
            HaldaneRecombination(c.position - std::max(c.leftMarker, 0)),
            HaldaneRecombination(std::max(c.rightMarker - c.position, 0)));
        for (int g = 0; g <= kind; ++g) {
          EXPECT_NEAR(work.genotypeProbabilities[code * 3 + g], expected[g], 1e-12)
              << "kind " << kind << " at " << c.position << " cM, code " << code;
        }
      }
    }
  }
}

TEST(CalcQtlGenotypeProbs, RefusesAQtlOffItsChromosome) {
  CCategoryTraitData block = SmallBlock(1, {{1, 1, 1}}, {0}, 1);
  CategoryWorkArrays work;
  for (auto [chromosome, position] : {std::pair{0, 21}, {0, -1}, {1, 5}, {-1, 5}}) {
    EXPECT_FALSE(CalcQtlGenotypeProbs(1, &position, &chromosome, block, work));
    EXPECT_EQ(FitCategoryQtlModel(1, &position, &chromosome, block, work).status,
              CategoryFitStatus::kInvalidModel);
  }
}

TEST(FitCategoryQtlModel, WithoutQtlGivesTheNullValue) {
  OrdinalCrossSpec spec;
  spec.individuals = 120;
  spec.qtl = {{0, 40.0, 1.0}};
  CCategoryTraitData block = OrdinalCrossBlock(SimulateOrdinalCross(spec));
  CategoryWorkArrays work;
  const CategoryFitResult fit = FitCategoryQtlModel(0, nullptr, nullptr, block, work);
  double v0 = 0.0;
  for (int count : block.m_categoryCounts) v0 -= count * std::log(count / 120.0);
  EXPECT_TRUE(fit.ok());
  EXPECT_NEAR(fit.value, v0, 1e-9);
  EXPECT_NEAR(NullCategoryValue(block), v0, 1e-12);
}

TEST(FitCategoryQtlModel, QtlWithoutMarkerInformationAndBalancedCategoriesGivesTheNullValue) {
  for (int kind : {1, 2}) {
    // Six individuals, two per category, no observed marker on the chromosome.
    const int missing = kind == 1 ? 9 : 10;
    const std::vector<std::vector<int>> codes(6, {missing, missing, missing});
    CCategoryTraitData block = SmallBlock(kind, codes, {0, 1, 2, 0, 1, 2}, 3);
    CategoryWorkArrays work;
    const int position = 7;
    const int chromosome = 0;
    const CategoryFitResult fit = FitCategoryQtlModel(1, &position, &chromosome, block, work);
    EXPECT_TRUE(fit.ok()) << kind;
    EXPECT_NEAR(fit.value, 6.0 * std::log(3.0), 1e-12) << kind;
    for (int e = 0; e < kind; ++e) EXPECT_NEAR(block.m_effects[e], 0.0, 1e-12) << kind;
  }
}

TEST(MaximizeCategoryLikelihood, AnEmptiedCategoryIsReportedInsteadOfFitted) {
  CCategoryTraitData block = SmallBlock(1, {{1, 0, 1}, {0, 0, 1}}, {0, 2}, 3);
  CategoryWorkArrays work;
  const int position = 5;
  const int chromosome = 0;
  const CategoryFitResult fit = FitCategoryQtlModel(1, &position, &chromosome, block, work);
  EXPECT_EQ(fit.status, CategoryFitStatus::kEmptyCategory);
  EXPECT_TRUE(std::isfinite(fit.value));
  EXPECT_EQ(work.failedFits, 1);
}

// Reads a profile file: the position (cM from the range start) of the
// largest LR.
double PeakPosition(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  double bestLr = -1.0;
  double bestPosition = -1.0;
  while (std::getline(in, line)) {
    int chromosome = 0;
    int marker = 0;
    double morgans = 0.0;
    double lr = 0.0;
    if (std::sscanf(line.c_str(), "%d %d %lf %lf", &chromosome, &marker, &morgans, &lr) == 4 &&
        lr > bestLr) {
      bestLr = lr;
      bestPosition = morgans * 100.0;
    }
  }
  return bestPosition;
}

struct SimulatedScanCase {
  bool intercross;
  std::vector<double> cutPoints;
  double qtlPosition;
};

class CategoryProfile : public ::testing::TestWithParam<SimulatedScanCase> {};

TEST_P(CategoryProfile, PeaksAtTheQtlAndFitsTheMaximumLikelihood) {
  const SimulatedScanCase& c = GetParam();
  OrdinalCrossSpec spec;
  spec.intercross = c.intercross;
  spec.individuals = 300;
  spec.cutPoints = c.cutPoints;
  spec.qtl = {{0, c.qtlPosition, 1.6}};
  const OrdinalCross cross = SimulateOrdinalCross(spec);
  CCategoryTraitData block = OrdinalCrossBlock(cross);
  SortCategoryTraitData(block);  // the kernel reads sorted and unsorted blocks alike

  ScratchDirectory folder;
  const std::string path = folder.File("profile.qrt");
  CategoryWorkArrays work;
  CategoryScanProgress progress;
  const CategoryScanResult scan = ScanOneQtl(block, path, 0, work, progress);
  ASSERT_TRUE(scan.error.empty()) << scan.error;
  EXPECT_GT(scan.largestLr, 20.0);
  EXPECT_NEAR(PeakPosition(path), c.qtlPosition, 5.0);
  EXPECT_EQ(work.failedFits, 0);

  // At the QTL's position the fitted effects maximise the likelihood.
  const int position = static_cast<int>(c.qtlPosition);
  const int chromosome = 0;
  CCategoryTraitData unsorted = OrdinalCrossBlock(cross);
  ASSERT_TRUE(FitCategoryQtlModel(1, &position, &chromosome, unsorted, work).ok());
  const MixtureLikelihood likelihood(cross, position);
  double a = 0.0;
  double d = 0.0;
  const double best = MaximumMixtureLikelihood(likelihood, c.intercross, &a, &d);
  const double fitted =
      likelihood(unsorted.m_effects[0], c.intercross ? unsorted.m_effects[1] : 0.0);
  EXPECT_NEAR(fitted, best, 1e-4);

  // The window's criteria of the fitted model: its log-likelihood and BIC
  // (two thresholds or three, and one effect or two); without QTL, the
  // categories' own log-likelihood.
  CCategoryTraitData again = OrdinalCrossBlock(cross);
  const CategoryModelCriteria criteria =
      FitCategoryModelWithCriteria(1, &position, &chromosome, again, work);
  EXPECT_NEAR(criteria.logLikelihood, fitted, 1e-9);
  EXPECT_LT(criteria.logLikelihood, 0.0);
  const int parameters = static_cast<int>(c.cutPoints.size()) + (c.intercross ? 2 : 1);
  EXPECT_NEAR(criteria.bic, -2.0 * fitted + parameters * std::log(spec.individuals), 1e-9);
  std::vector<int> counts(c.cutPoints.size() + 1, 0);
  for (int category : cross.categories) ++counts[category];
  double categoriesAlone = 0.0;
  for (int n : counts) categoriesAlone += n * std::log(static_cast<double>(n) / spec.individuals);
  const CategoryModelCriteria none = FitCategoryModelWithCriteria(0, nullptr, nullptr, again, work);
  EXPECT_NEAR(none.logLikelihood, categoriesAlone, 1e-9);
  EXPECT_NEAR(none.fit.value, -categoriesAlone, 1e-9);
  EXPECT_NEAR(unsorted.m_effects[0], a, 0.01);
  if (c.intercross) {
    EXPECT_NEAR(unsorted.m_effects[1], d, 0.02);
  }
}

INSTANTIATE_TEST_SUITE_P(BackcrossAndIntercross, CategoryProfile,
                         ::testing::Values(SimulatedScanCase{false, {-0.6, 0.6}, 43.0},
                                           SimulatedScanCase{true, {-1.5, 0.0, 1.5}, 67.0}));

// Reads a profile file: the LR of every row, in file order.
std::vector<double> ProfileLrs(const std::string& path) {
  std::vector<double> lr;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    int chromosome = 0;
    int marker = 0;
    double morgans = 0.0;
    double value = 0.0;
    if (std::sscanf(line.c_str(), "%d %d %lf %lf", &chromosome, &marker, &morgans, &value) == 4)
      lr.push_back(value);
  }
  return lr;
}

// The LR of one QTL is twice the gain of the observed (mixture)
// log-likelihood over the categories alone, at every position of the
// profile. A map of 30 cM intervals leaves the genotypes between markers
// least known; the QTL sits on the marker at 60 cM, and in this sample the
// likelihood says so: the profile must peak there, not between markers.
class CategoryLikelihoodRatio : public ::testing::TestWithParam<bool> {};

TEST_P(CategoryLikelihoodRatio, IsTwiceTheMixtureLogLikelihoodGainAndPeaksAtTheQtlMarker) {
  const bool intercross = GetParam();
  OrdinalCrossSpec spec;
  spec.intercross = intercross;
  spec.individuals = 200;
  spec.markers = 5;
  spec.spacing = 30.0;
  spec.cutPoints = {0.0};  // two categories, as a survival trait has
  spec.qtl = {{0, 60.0, 2.5}};
  spec.seed = 11;
  const OrdinalCross cross = SimulateOrdinalCross(spec);
  const CCategoryTraitData block = OrdinalCrossBlock(cross);

  ScratchDirectory folder;
  const std::string path = folder.File("profile.qrt");
  CategoryWorkArrays work;
  CategoryScanProgress progress;
  ASSERT_TRUE(ScanOneQtl(block, path, 0, work, progress).error.empty());
  const std::vector<double> lr = ProfileLrs(path);  // [cM]
  ASSERT_EQ(lr.size(), 121u);  // 0 .. 120 cM, the last marker included

  const MixtureLikelihood atMarker(cross, 0);
  const double categoriesAlone = atMarker(0.0, 0.0);
  double largest = 0.0;
  int largestAt = -1;
  for (int position :
       {0, 10, 15, 20, 45, 50, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 75, 90, 105}) {
    const MixtureLikelihood likelihood(cross, position);
    double a = 0.0;
    double d = 0.0;
    const double expected =
        2.0 * (MaximumMixtureLikelihood(likelihood, intercross, &a, &d) - categoriesAlone);
    EXPECT_NEAR(lr[position], expected, 2e-3) << position << " cM";
    if (expected > largest) {
      largest = expected;
      largestAt = position;
    }
  }
  ASSERT_EQ(largestAt, 60);
  EXPECT_EQ(PeakPosition(path), 60.0);
}

// With a third of the genotypes unscored, many individuals have no scored
// marker on one side of a position near the chromosome's ends: their
// probabilities rest on the other side alone, and the LR stays twice the
// mixture log-likelihood gain there as in the middle.
TEST_P(CategoryLikelihoodRatio, WithUnscoredMarkersIsTwiceTheMixtureLogLikelihoodGainUpToTheEnds) {
  const bool intercross = GetParam();
  OrdinalCrossSpec spec;
  spec.intercross = intercross;
  spec.individuals = 200;
  spec.markers = 6;
  spec.spacing = 20.0;
  spec.cutPoints = {-0.8, 0.8};
  spec.qtl = {{0, 4.0, 1.5}};
  spec.missingShare = 0.35;
  spec.seed = 23;
  const OrdinalCross cross = SimulateOrdinalCross(spec);
  const CCategoryTraitData block = OrdinalCrossBlock(cross);

  ScratchDirectory folder;
  const std::string path = folder.File("profile.qrt");
  CategoryWorkArrays work;
  CategoryScanProgress progress;
  ASSERT_TRUE(ScanOneQtl(block, path, 0, work, progress).error.empty());
  const std::vector<double> lr = ProfileLrs(path);
  ASSERT_EQ(lr.size(), 101u);

  const double categoriesAlone = MixtureLikelihood(cross, 0)(0.0, 0.0);
  for (int position : {0, 1, 2, 4, 7, 12, 20, 50, 88, 93, 96, 98, 100}) {
    const MixtureLikelihood likelihood(cross, position);
    double a = 0.0;
    double d = 0.0;
    const double expected =
        2.0 * (MaximumMixtureLikelihood(likelihood, intercross, &a, &d) - categoriesAlone);
    EXPECT_NEAR(lr[position], expected, 2e-3) << position << " cM";
  }
}

INSTANTIATE_TEST_SUITE_P(BackcrossAndIntercross, CategoryLikelihoodRatio, ::testing::Bool());

}  // namespace
