#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "dataset/source_data.h"
#include "foundation/missing_value.h"
#include "foundation/random_numbers.h"
#include "mcd_test_support.h"

namespace {

using ::testing::ElementsAre;

// A data set of one chromosome with markers at the given positions and
// `traits` trait records of n individuals.
CSourceData MakeDataSet(const std::vector<double>& positions, int n, int traits) {
  CSourceData d(n, 1, static_cast<int>(positions.size()));
  d.m_chromosomeCount = 1;
  d.m_markerCounts[0] = static_cast<int>(positions.size());
  for (size_t k = 0; k < positions.size(); ++k) {
    d.m_markers[0][k].m_position = positions[k];
    d.PrepareMarker(d.m_markers[0][k]);
  }
  d.m_sampleSize = n;
  d.m_traitCount = traits;
  return d;
}

TEST(TraitSelection, CountsFindsAndMarksSelectedTraits) {
  CSourceData d = MakeDataSet({0}, 2, 6);
  EXPECT_EQ(d.GetSelectedTrait(0), 0);
  EXPECT_EQ(d.CountSelectedTraits(), 0);
  d.m_traits[2].m_selected = 1;
  d.m_traits[5].m_selected = 1;
  d.m_traits[3].m_selected = 2;  // anything but 1 is not selected
  EXPECT_EQ(d.CountSelectedTraits(), 2);
  EXPECT_EQ(d.GetSelectedTrait(0), 2);
  EXPECT_EQ(d.GetSelectedTrait(1), 5);
  EXPECT_EQ(d.GetSelectedTrait(2), 0);

  d.m_traits[2].m_name = "+wt";
  d.m_traits[4].m_name = "+wt";
  d.m_traits[5].m_name = "len";
  d.MarkSelectedTraitNames();
  EXPECT_EQ(d.m_traits[2].m_name, "+wt");
  EXPECT_EQ(d.m_traits[4].m_name, "wt");
  EXPECT_EQ(d.m_traits[5].m_name, "+len");
  d.ClearTraitSelection();
  EXPECT_EQ(d.CountSelectedTraits(), 0);
}

TEST(TraitSelection, PermutationsComeFromOneStream) {
  constexpr int n = 12;
  CSourceData d = MakeDataSet({0}, n, 3);
  for (int t = 0; t < 3; ++t) {
    for (int i = 0; i < n; ++i) d.m_traits[t].m_rawValues[i] = 100 * t + i;
  }
  d.m_traits[0].m_selected = 1;
  d.m_traits[2].m_selected = 1;

  // One permutation shared by the selected traits; the others get zeros.
  SeedTraitPermutations(7);
  d.PermuteTraitValues(0, 0);
  int32_t seed = 7;
  std::vector<int> expected(n);
  RandomPermutation(expected.data(), n, &seed);
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(d.m_traits[0].m_workingValues[i], expected[i]);
    EXPECT_EQ(d.m_traits[2].m_workingValues[i], 200 + expected[i]);
    EXPECT_EQ(d.m_traits[1].m_workingValues[i], 0.0);
  }

  // Per trait, every trait draws the next permutation of the same stream:
  // calls within one second no longer repeat each other.
  d.PermuteTraitValues(1, 1);
  const std::vector<double> first(d.m_traits[0].m_workingValues.begin(),
                                  d.m_traits[0].m_workingValues.begin() + n);
  RandomPermutation(expected.data(), n, &seed);
  for (int i = 0; i < n; ++i) EXPECT_EQ(first[i], expected[i]);
  RandomPermutation(expected.data(), n, &seed);
  for (int i = 0; i < n; ++i) EXPECT_EQ(d.m_traits[1].m_workingValues[i], 100 + expected[i]);
  d.PermuteTraitValues(1, 1);
  EXPECT_FALSE(std::equal(first.begin(), first.end(), d.m_traits[0].m_workingValues.begin()));
  std::vector<double> sorted(d.m_traits[0].m_workingValues.begin(),
                             d.m_traits[0].m_workingValues.begin() + n);
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < n; ++i) EXPECT_EQ(sorted[i], i);
}

TEST(OtherTraits, CategoriesAreTheSortedDistinctValues) {
  std::vector<int> codes;
  std::vector<std::string> labels;
  std::vector<int> counts;
  EXPECT_EQ(CSourceData::CountCategories(5, {"b", "a", "b", "10", "9"}, codes, labels, counts), 4);
  EXPECT_THAT(labels, ElementsAre("10", "9", "a", "b"));
  EXPECT_THAT(codes, ElementsAre(3, 2, 3, 0, 1));
  EXPECT_THAT(counts, ElementsAre(1, 1, 1, 2));

  CSourceData d = MakeDataSet({0}, 3, 0);
  d.m_otherTraitCount = 3;
  d.m_otherTraits[0].m_valueStrings = {"1.5", "2", "."};
  d.m_otherTraits[1].m_valueStrings = {"-1", "2", "2"};
  // Digits and points that are no one number: categories ("1.2.3" was the
  // number 1.2).
  d.m_otherTraits[2].m_valueStrings = {"1.2.3", "2", "4"};
  EXPECT_EQ(d.IsOtherTraitNumeric(0), 1);
  EXPECT_EQ(d.IsOtherTraitNumeric(1), 0);
  EXPECT_EQ(d.IsOtherTraitNumeric(2), 0);
  for (int o = 0; o < 3; ++o) d.CodeOtherTrait(o);
  EXPECT_DOUBLE_EQ(d.GetOtherTraitValue(0, 0), 1.5);
  EXPECT_DOUBLE_EQ(d.GetOtherTraitValue(0, 1), 0.0);  // "-1" sorts first
  EXPECT_DOUBLE_EQ(d.GetOtherTraitValue(2, 1), 1.0);
  EXPECT_DOUBLE_EQ(d.GetOtherTraitValue(0, 2), 0.0);
  EXPECT_DOUBLE_EQ(d.GetOtherTraitValue(2, 2), 2.0);
}

TEST(CrossQueries, TellF2LikeAndDesignIIICrosses) {
  CSourceData d = MakeDataSet({0}, 1, 0);
  for (const char* cross : {"sf2", "RF3", "T(B1)"}) {
    d.m_crossType = cross;
    EXPECT_EQ(d.IsF2TypeCross(), 1) << cross;
  }
  for (const char* cross : {"B1", "RI1", ""}) {
    d.m_crossType = cross;
    EXPECT_EQ(d.IsF2TypeCross(), 0) << cross;
  }
  struct Case {
    const char* cross;
    int result;
    int generation;
  };
  for (const Case& c : {Case{"T(D3)SF3", 1, 3}, Case{"T(B1)SF10", 0, 10}, Case{"T(D3)", 0, 0},
                        Case{"SF2", 0, 0}}) {
    d.m_crossType = c.cross;
    int generation = -1;
    EXPECT_EQ(d.GetDesignIIIInfo(generation), c.result) << c.cross;
    EXPECT_EQ(generation, c.generation) << c.cross;
  }
}

TEST(CrossQueries, GenotypeCodesFollowTheCrossGroup) {
  CSourceData d = MakeDataSet({0}, 1, 0);
  d.m_genotypeSymbols = {"AA", "Aa", "aa", "A-", "a-", "--", "o-", "oo", "Ao", "ao"};
  struct Case {
    const char* cross;
    int dominantA;
    int dominantLowerA;
    int missing;
  };
  const Case cases[] = {{"B1", 4, 3, 4},     {"t(b1)sf3", 4, 3, 4}, {"B2", 3, 2, 2},
                        {"T(B2)RF2", 3, 2, 2}, {"SF2", 4, 2, 3},    {"RI0", 5, 1, 3},
                        {"RI1", 4, 2, 3},    {"b12", 4, 2, 3}};
  for (const Case& c : cases) {
    d.m_crossType = c.cross;
    EXPECT_EQ(d.GetGenotypeCode("AA"), 5) << c.cross;
    EXPECT_EQ(d.GetGenotypeCode("Aa"), 3) << c.cross;
    EXPECT_EQ(d.GetGenotypeCode("aa"), 1) << c.cross;
    EXPECT_EQ(d.GetGenotypeCode("A-"), c.dominantA) << c.cross;
    EXPECT_EQ(d.GetGenotypeCode("a-"), c.dominantLowerA) << c.cross;
    EXPECT_EQ(d.GetGenotypeCode("--"), c.missing) << c.cross;
    EXPECT_EQ(d.GetGenotypeCode("zz"), -1) << c.cross;
    EXPECT_EQ(d.GetGenotypeCode("ao"), -1) << c.cross;
  }
  d.m_halfSib = 1;
  EXPECT_EQ(d.GetGenotypeCode("o-"), 7);
  EXPECT_EQ(d.GetGenotypeCode("oo"), -3);
  EXPECT_EQ(d.GetGenotypeCode("Ao"), 8);
  EXPECT_EQ(d.GetGenotypeCode("ao"), 6);
}

TEST(DataQueries, TraitMomentsFlankingMarkersAndMissingIndividuals) {
  CSourceData d = MakeDataSet({0, 10, 20}, 4, 1);
  d.m_traits[0].m_rawValues = {1, 2, kMissingValue, 3};
  double mean = 0, sd = 0;
  d.GetTraitMeanSd(0, mean, sd);
  EXPECT_DOUBLE_EQ(mean, 2.0);
  EXPECT_DOUBLE_EQ(sd, 1.0);
  d.m_traits[0].m_rawValues[2] = -0.0678985;  // near the missing value
  d.GetTraitMeanSd(0, mean, sd);
  EXPECT_DOUBLE_EQ(mean, 2.0);

  int count = 0;
  std::vector<int> flags, list;
  EXPECT_EQ(d.GetMissingIndividuals(0, count, flags, list), 0);  // near is not missing here
  d.m_traits[0].m_rawValues[2] = kMissingValue;
  EXPECT_EQ(d.GetMissingIndividuals(0, count, flags, list), 1);
  EXPECT_EQ(count, 1);
  EXPECT_THAT(flags, ElementsAre(0, 0, 1, 0));
  EXPECT_THAT(list, ElementsAre(2));

  const std::pair<double, std::pair<int, int>> flanks[] = {
      {5, {0, 1}}, {10, {1, 2}}, {20, {1, 2}}, {25, {-1, -1}}, {-1, {-1, -1}}, {NAN, {-1, -1}}};
  for (const auto& [x, expected] : flanks) {
    int left = 9, right = 9;
    d.FindFlankingMarkers(0, x, left, right);
    EXPECT_EQ(std::make_pair(left, right), expected) << x;
  }
  int left = 9, right = 9;
  d.FindFlankingMarkers(1, 5, left, right);
  EXPECT_EQ(left, -1);
  EXPECT_EQ(d.GetMarkerBefore(0, 5), 0);
  EXPECT_EQ(d.GetMarkerBefore(0, 25), 0);
  EXPECT_EQ(d.GetMarkerBefore(0, -1), -1);
  EXPECT_EQ(d.GetMarkerBefore(0, 15), 1);
}

// R2 = 1 - SSE / SST of the least-squares fit of y on the columns of the
// rows (the first column all ones), by the normal equations solved with
// Gauss-Jordan elimination.
double NormalEquationsRSquared(const std::vector<std::vector<double>>& rows,
                               const std::vector<double>& y) {
  const size_t p = rows.front().size();
  std::vector<std::vector<double>> a(p, std::vector<double>(p + 1, 0.0));
  double sum = 0, squares = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    for (size_t r = 0; r < p; ++r) {
      for (size_t c = 0; c < p; ++c) a[r][c] += rows[i][r] * rows[i][c];
      a[r][p] += rows[i][r] * y[i];
    }
    sum += y[i];
    squares += y[i] * y[i];
  }
  for (size_t q = 0; q < p; ++q) {
    for (size_t r = 0; r < p; ++r) {
      if (r == q) continue;
      const double f = a[r][q] / a[q][q];
      for (size_t c = 0; c <= p; ++c) a[r][c] -= f * a[q][c];
    }
  }
  double sse = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    double fit = 0;
    for (size_t q = 0; q < p; ++q) fit += a[q][p] / a[q][q] * rows[i][q];
    sse += (y[i] - fit) * (y[i] - fit);
  }
  const double n = static_cast<double>(rows.size());
  return 1 - sse / (squares - sum * sum / n);
}

TEST(MarkerTests, StoreTheCoefficientOfDeterminationOfMarkerAndCovariates) {
  // Individual 5's genotype at m2 (12.5 cM, between m1 at 0 and m3 at 30.1,
  // both AA for it) is missing, or a symbol outside the translation table:
  // like the engine's regression, the R2 takes its expected code 3 + 2
  // P(AA | flanks) (backcross, Haldane), not a fixed code.
  const auto haldane = [](double cm) { return 0.5 * (1.0 - std::exp(-0.02 * cm)); };
  const double r1 = haldane(12.5);
  const double r2 = haldane(30.1 - 12.5);
  const double pAA = (1 - r1) * (1 - r2) / ((1 - r1) * (1 - r2) + r1 * r2);
  for (const char* unknown : {"-", "zz"}) {
    const LoadedMcd loaded = LoadMcdText(McdFixture("backcross.mcd"));
    ASSERT_EQ(loaded.result, 1);
    CSourceData& d = *loaded.data;
    d.m_markers[0][1].m_genotypes.Set(4, unknown);
    d.ComputeMarkerTestsWithCovariates({1});
    const auto code = [&](int k, int i) {
      return k == 1 && i == 4
                 ? 3.0 + 2.0 * pAA
                 : static_cast<double>(d.GetGenotypeCode(d.m_markers[0][k].m_genotypes[i]));
    };

    // Independent: R2 of weight on (1, marker code, sex code) over the nine
    // individuals with a weight.
    for (int k = 0; k < 3; ++k) {
      std::vector<std::vector<double>> rows;
      std::vector<double> y;
      for (int i = 0; i < 10; ++i) {
        const double value = d.m_traits[0].m_rawValues[i];
        if (IsMissingValue(value)) continue;
        rows.push_back({1, code(k, i), static_cast<double>(d.m_otherTraits[0].m_categoryCodes[i])});
        y.push_back(value);
      }
      EXPECT_NEAR(d.m_markers[0][k].m_traitValues[0], NormalEquationsRSquared(rows, y), 1e-9)
          << k << unknown;
    }
  }
}

// A covariate's missing value ("." or the data set's missing symbol) is no
// number: the individual leaves the regressions, as one without a trait
// value does, instead of entering with the covariate 0 (or, under a missing
// symbol that is no number, turning the numeric covariate into category
// codes).
TEST(MarkerTests, LeaveOutIndividualsWithAMissingCovariate) {
  // Weight (individual 2 missing) on the marker, the numeric "age" (missing
  // for individuals 1 and 4) and "sex" (missing for individual 7). Every
  // marker genotype of the individuals kept is fully known.
  const std::vector<double> weight = {3.1, 2.7, NAN, 4.0, 3.6, 2.9, 3.3, 3.8, 2.5, 3.0};
  const std::vector<double> age = {12, NAN, 15, 11, NAN, 14, 13, 16, 10, 12.5};
  const std::vector<int> male = {1, 0, 0, 1, 1, 0, 1, -1, 0, 1};
  struct Case {
    const char* symbol;    // the data set's missing symbol
    const char* ages;      // as written
    std::vector<int> flags;  // covariates chosen
  };
  const Case cases[] = {
      {".", "12 . 15 11 . 14 13 16 10 12.5", {0, 1}},
      {".", "12 . 15 11 . 14 13 16 10 12.5", {1, 1}},
      {"NA", "12 NA 15 11 . 14 13 16 10 12.5", {0, 1}},
      {"NA", "12 NA 15 11 NA 14 13 16 10 12.5", {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.symbol) + " " + c.ages + (c.flags[0] ? " with sex" : ""));
    const std::string missing = std::string(" ") + c.symbol + " ";
    std::string text = McdFixture("backcross.mcd");
    text = Replaced(text, "-otraits 1", "-otraits 2");
    text = Replaced(text, "-missingtrait  .", std::string("-missingtrait ") + c.symbol);
    text = Replaced(text, " . 4.0", missing + "4.0");
    text = Replaced(text, " . 9.9", missing + "9.9");
    text = Replaced(text, "M F F M M F M F F M", std::string("M F F M M F M ") + c.symbol + " F M");
    text = Replaced(text, "-stop otraits", std::string("age ") + c.ages + "\n-stop otraits");
    const LoadedMcd loaded = LoadMcdText(text);
    ASSERT_EQ(loaded.result, 1);
    CSourceData& d = *loaded.data;
    ASSERT_EQ(d.m_otherTraitCount, 2);
    EXPECT_EQ(d.IsOtherTraitNumeric(1), 1);
    EXPECT_TRUE(IsMissingValue(d.GetOtherTraitValue(4, 1)));
    EXPECT_DOUBLE_EQ(d.GetOtherTraitValue(9, 1), 12.5);
    d.ComputeMarkerTestsWithCovariates(c.flags);

    for (int k = 0; k < 3; ++k) {
      std::vector<std::vector<double>> rows;
      std::vector<double> y;
      for (int i = 0; i < 10; ++i) {
        if (std::isnan(weight[i]) || std::isnan(age[i]) || (c.flags[0] && male[i] < 0)) continue;
        std::vector<double> row = {1, static_cast<double>(d.GetGenotypeCode(
                                          d.m_markers[0][k].m_genotypes[i])),
                                   age[i]};
        if (c.flags[0]) row.push_back(male[i]);
        rows.push_back(row);
        y.push_back(weight[i]);
      }
      EXPECT_NEAR(d.m_markers[0][k].m_traitValues[0], NormalEquationsRSquared(rows, y), 1e-9)
          << "marker " << k;
    }
  }
}

}  // namespace
