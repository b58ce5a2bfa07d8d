// The category MIM engine's records, probabilities, configurations and fits
// against independent computations.

#include "analyses/category/category_mim_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "analyses/category/category_mim_entry.h"
#include "analyses/category/category_mim_fit.h"
#include "foundation/format_text.h"
#include "foundation/user_error.h"
#include "mim_engine.h"
#include "mixture_likelihood.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

OrdinalCross SmallCross(bool intercross, int individuals, int markers) {
  OrdinalCrossSpec spec;
  spec.intercross = intercross;
  spec.individuals = individuals;
  spec.markers = markers;
  spec.chromosomes = 2;
  spec.qtl = {{0, 30.0, 1.5}};
  return SimulateOrdinalCross(spec);
}

TEST(BuildCategoryData, LeavesOutIndividualsWithMoreThan20UnknownMarkers) {
  OrdinalCross cross = SmallCross(false, 30, 11);                      // 22 markers
  for (int m = 0; m < 21; ++m) cross.alleles[m / 11][0][m % 11] = -1;  // 21 unknown
  for (int m = 0; m < 20; ++m) cross.alleles[m / 11][1][m % 11] = -1;  // 20 unknown
  std::vector<int> counts(3, 0);
  for (int c : cross.categories) ++counts[c];
  --counts[cross.categories[0]];
  MimEngine engine;
  BuildMimEngine(cross, engine);
  ASSERT_EQ(engine.error, "");
  EXPECT_EQ(engine.design.m_individuals, 29);
  EXPECT_EQ(engine.design.m_leftOut, 1);
  EXPECT_EQ(CategoryIndividualsText(engine.design),
            "The search used 29 of 30 individuals: 1 left out, with more than 20 marker "
            "genotypes not fully known. ");
  EXPECT_EQ(engine.design.m_categoryCounts, counts);
  EXPECT_EQ(engine.design.m_markerCount, 22);
  EXPECT_THAT(engine.design.m_gridOffset, ElementsAre(0, 101));
  EXPECT_EQ(engine.design.GridPointCount(), 202);
  // Individuals in category order.
  EXPECT_TRUE(std::is_sorted(engine.data.m_categories.begin(), engine.data.m_categories.end()));

  // A category whose only individual is left out is reported.
  cross.spec.cutPoints.push_back(100.0);
  cross.categories[0] = 3;
  MimEngine emptied;
  BuildMimEngine(cross, emptied);
  EXPECT_THAT(emptied.error,
              HasSubstr("Category \"4\" of other trait grade has no individual with at most 20"));

  // One individual of each category left: no more than a model of one QTL
  // has parameters. The search is refused with the reason.
  OrdinalCross few = SmallCross(false, 30, 11);
  std::vector<bool> kept(3, false);
  for (int i = 0; i < 30; ++i) {
    if (!kept[few.categories[i]]) {
      kept[few.categories[i]] = true;
      continue;
    }
    for (int m = 0; m < 22; ++m) few.alleles[m / 11][i][m % 11] = -1;
  }
  const std::string refusal =
      "The search used 3 of 30 individuals: 27 left out, with more than 20 marker genotypes not "
      "fully known. 3 individuals are too few to fit a model of one QTL (3 parameters). ";
  MimEngine three;
  BuildMimEngine(few, three);
  EXPECT_EQ(three.error, refusal);
  const LoadedMcd loaded = LoadMcdText(OrdinalCrossText(few));
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  try {
    SelectCategoryQtlMarkers(*loaded.data, CategoryMimSearchArgs{});
    ADD_FAILURE() << "the search ran";
  } catch (const UserError& refused) {
    EXPECT_EQ(refused.what(), refusal);
  }
}

// The probabilities of an unknown marker or grid point between two known
// markers are the flanking-marker probabilities of enumerated gametes.
TEST(CategoryGenotypeProbabilities, MatchFlankingMarkerProbabilities) {
  for (bool intercross : {false, true}) {
    OrdinalCross cross = SmallCross(intercross, 40, 5);  // markers at 0 .. 40 cM
    for (auto& row : cross.alleles[0]) row[2] = -1;      // 20 cM unknown
    MimEngine engine;
    BuildMimEngine(cross, engine);
    ASSERT_EQ(engine.error, "");
    ComputeGridGenotypeProbs(engine.data, engine.design);
    const CCategoryDesign& design = engine.design;
    const int classes = design.Classes();
    const int shift = intercross ? 0 : 1;  // B1 genotype codes are A alleles - 1
    for (int i = 0; i < design.m_individuals; ++i) {
      const int left = engine.data.m_codes[i * 10 + 1] + shift;
      const int right = engine.data.m_codes[i * 10 + 3] + shift;
      const std::vector<double> atMarker = FlankingProbabilities(
          intercross, left, right, HaldaneRecombination(10), HaldaneRecombination(10));
      const std::vector<double> atPoint = FlankingProbabilities(
          intercross, left, right, HaldaneRecombination(17), HaldaneRecombination(3));
      for (int g = 0; g < classes; ++g) {
        EXPECT_NEAR(engine.data.m_markerProbabilities[(i * 10 + 2) * classes + g], atMarker[g],
                    1e-12);
        EXPECT_NEAR(engine.data.m_gridProbabilities[(i * 82 + 27) * classes + g], atPoint[g],
                    1e-12);
      }
      // A known marker is certain.
      const int code = engine.data.m_codes[i * 10 + 1];
      EXPECT_EQ(engine.data.m_markerProbabilities[(i * 10 + 1) * classes + code], 1.0);
    }
  }
}

// By the Markov property the genotype at x given all markers of its
// chromosome is the genotype given the nearest scored marker on each side;
// a side without one tells nothing (-1: summed over). Unscored first and
// last markers, runs of them and a chromosome without any scored marker
// are checked at every marker and every whole cM; the backcross, whose
// prior is uniform, is the control.
TEST(CategoryGenotypeProbabilities, UseOnlyTheScoredMarkersOnEachSide) {
  constexpr int kMarkers = 5;  // per chromosome, at 0, 10, .., 40 cM
  constexpr int kPoints = 82;
  for (bool intercross : {false, true}) {
    SCOPED_TRACE(intercross ? "F2" : "backcross");
    // Which markers stay scored, by individual in turn, on one chromosome.
    constexpr bool kScored[4][kMarkers] = {
        {false, true, true, true, false},
        {false, false, true, false, false},
        {false, false, false, false, false},
        {true, true, true, true, true},
    };
    OrdinalCross cross = SmallCross(intercross, 40, kMarkers);
    for (int i = 0; i < 40; ++i) {
      for (int m = 0; m < kMarkers; ++m) {
        if (!kScored[i % 4][m]) cross.alleles[i % 2][i][m] = -1;
      }
    }
    MimEngine engine;
    BuildMimEngine(cross, engine);
    ASSERT_EQ(engine.error, "");
    ComputeGridGenotypeProbs(engine.data, engine.design);
    const int classes = engine.design.Classes();
    const int shift = intercross ? 0 : 1;  // B1 genotype codes are A alleles - 1
    for (int i = 0; i < engine.design.m_individuals; ++i) {
      for (int c = 0; c < 2; ++c) {
        // The A alleles of the chromosome's markers, -1 when unscored.
        std::vector<int> alleles(kMarkers);
        for (int m = 0; m < kMarkers; ++m) {
          const int code = engine.data.m_codes[i * 2 * kMarkers + c * kMarkers + m];
          alleles[m] = code >= 0 && code <= classes - 1 ? code + shift : -1;
        }
        const auto expected = [&](int x) {
          int left = -1, right = -1;
          double dLeft = 0.0, dRight = 0.0;
          for (int m = 0; m < kMarkers; ++m) {
            const int at = 10 * m;
            if (alleles[m] < 0) continue;
            if (at <= x) {
              left = alleles[m];
              dLeft = x - at;
            }
            if (at >= x && right < 0) {
              right = alleles[m];
              dRight = at - x;
            }
          }
          return FlankingProbabilities(intercross, left, right, HaldaneRecombination(dLeft),
                                       HaldaneRecombination(dRight));
        };
        for (int x = 0; x <= 40; ++x) {
          const std::vector<double> p = expected(x);
          const std::size_t point = static_cast<std::size_t>(i) * kPoints + c * 41 + x;
          for (int g = 0; g < classes; ++g) {
            EXPECT_NEAR(engine.data.m_gridProbabilities[point * classes + g], p[g], 1e-12)
                << "individual " << i << ", chromosome " << c << ", " << x << " cM";
          }
          if (x % 10 != 0) continue;
          const std::size_t marker =
              static_cast<std::size_t>(i) * 2 * kMarkers + c * kMarkers + x / 10;
          for (int g = 0; g < classes; ++g) {
            EXPECT_NEAR(engine.data.m_markerProbabilities[marker * classes + g], p[g], 1e-12)
                << "individual " << i << ", marker " << c * kMarkers + x / 10;
          }
        }
      }
    }
  }
}

TEST(CategoryGenotypeProbabilities, EachChromosomeStartsFromThePrior) {
  // Two individuals alike on chromosome 2 (all unknown) but not on
  // chromosome 1: chromosome 2 gets the same probabilities for both.
  OrdinalCross cross = SmallCross(true, 20, 6);
  for (int i = 0; i < 2; ++i) {
    for (int m = 0; m < 6; ++m) {
      cross.alleles[0][i][m] = 2 * i;
      cross.alleles[1][i][m] = -1;
    }
  }
  cross.categories[0] = cross.categories[1] = 0;
  MimEngine engine;
  BuildMimEngine(cross, engine);
  const std::vector<double>& p = engine.data.m_markerProbabilities;
  for (int m = 6; m < 12; ++m) {
    for (int g = 0; g < 3; ++g) EXPECT_EQ(p[(0 * 12 + m) * 3 + g], p[(1 * 12 + m) * 3 + g]);
  }
  // Without a scored marker on the chromosome every marker keeps the prior,
  // at the ends as in between.
  for (int m = 6; m < 12; ++m) {
    EXPECT_NEAR(p[m * 3 + 0], 0.25, 1e-15);
    EXPECT_NEAR(p[m * 3 + 1], 0.5, 1e-15);
    EXPECT_NEAR(p[m * 3 + 2], 0.25, 1e-15);
  }
}

TEST(BuildQtlConfigurations, KeepsEveryCombinationUpTo256AndCodesThePairs) {
  // An F2 individual without markers on chromosome 2 keeps all three
  // genotypes at each QTL: 3^5 = 243 combinations stay, 3^6 = 729 are cut
  // to 256.
  OrdinalCross cross = SmallCross(true, 10, 11);
  for (int m = 0; m < 11; ++m) cross.alleles[1][0][m] = -1;
  cross.categories[0] = 0;
  MimEngine engine;
  BuildMimEngine(cross, engine);
  ComputeGridGenotypeProbs(engine.data, engine.design);
  CategoryMimWork work;
  for (int q : {5, 6}) {
    CCategoryModel model;
    model.m_qtlCount = q;
    for (int a = 0; a < q; ++a) {
      model.m_qtlChromosome.push_back(1);
      model.m_qtlPosition.push_back(10 + 15 * a);
    }
    model.m_pairCount = 1;
    model.m_pairs[0] = {0, 2};
    BuildQtlConfigurations(engine.data, engine.design, model, work);
    const CategoryConfigurations& configurations = work.configurations;
    EXPECT_EQ(configurations.Count(0), q == 5 ? 243 : 256);
    double sum = 0.0;
    for (int l = configurations.First(0); l < configurations.First(1); ++l) {
      sum += configurations.Weight(l);
      const int* g = configurations.Genotypes(l);
      const double* x = configurations.Covariates(l);
      EXPECT_EQ(x[0], g[0] - 1.0);
      EXPECT_EQ(x[1], 0.5 - std::abs(g[0] - 1));
      EXPECT_EQ(x[2 * q], g[0] == g[2] ? 0.5 : -0.5);
    }
    EXPECT_NEAR(sum, 1.0, 1e-12);
  }
}

// The marker model with one fully known marker is an ordinal logistic
// regression; its maximum by cyclic golden-section searches.
TEST(FitMarkerModel, ReachesTheMaximumOfTheOrdinalRegression) {
  const OrdinalCross cross = SmallCross(false, 200, 5);
  MimEngine engine;
  BuildMimEngine(cross, engine);
  CCategoryModel model;
  model.m_qtlCount = 1;
  model.m_markers = {3};  // 30 cM, the QTL
  model.m_parameters = {0.0, 0.0, 0.0};
  ResetCategoryThresholds(engine.design, model);
  CategoryMimWork work;
  const MarkerFitResult fit = FitMarkerModel(engine.data, engine.design, model, work);
  EXPECT_EQ(fit.status, CategoryFitStatus::kConverged);

  const auto logLikelihood = [&](const std::vector<double>& p) {
    double sum = 0.0;
    for (int i = 0; i < engine.design.m_individuals; ++i) {
      const double x = engine.data.m_codes[i * 10 + 3] - 0.5;
      const int c = engine.data.m_categories[i];
      const auto f = [&](int j) {
        return j < 0 ? 0.0 : j > 1 ? 1.0 : 1.0 / (1.0 + std::exp(-(p[j] + x * p[2])));
      };
      sum += std::log(f(c) - f(c - 1));
    }
    return sum;
  };
  std::vector<double> p = {-1.0, 1.0, 0.0};
  for (int sweep = 0; sweep < 60; ++sweep) {
    for (int j = 0; j < 3; ++j) {
      double lo = j == 0 ? -6.0 : j == 1 ? p[0] + 1e-6 : -6.0;
      double hi = j == 0 ? p[1] - 1e-6 : 6.0;
      const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
      while (hi - lo > 1e-10) {
        std::vector<double> a = p, b = p;
        a[j] = hi - ratio * (hi - lo);
        b[j] = lo + ratio * (hi - lo);
        if (logLikelihood(a) < logLikelihood(b)) {
          lo = a[j];
        } else {
          hi = b[j];
        }
      }
      p[j] = 0.5 * (lo + hi);
    }
  }
  EXPECT_NEAR(model.m_value, logLikelihood(p), 1e-6);
  for (int j = 0; j < 3; ++j) EXPECT_NEAR(model.m_parameters[j], p[j], 2e-3) << j;
  // Larger liability in higher categories: the marker model's predictor
  // enters with a plus sign, so the effect of AA comes out negative.
  EXPECT_LT(model.m_parameters[2], -0.5);
}

TEST(FitMarkerModel, TheNullModelEndsAfterOneIterationAtTheLogits) {
  MimEngine engine;
  BuildMimEngine(SmallCross(true, 50, 5), engine);
  CCategoryModel model;
  model.m_parameters.assign(2, 0.0);
  ResetCategoryThresholds(engine.design, model);
  const std::vector<double> logits = model.m_parameters;
  CategoryMimWork work;
  const MarkerFitResult fit = FitMarkerModel(engine.data, engine.design, model, work);
  EXPECT_EQ(fit.iterations, 1);
  EXPECT_NEAR(model.m_parameters[0], logits[0], 1e-12);
  EXPECT_NEAR(model.m_parameters[1], logits[1], 1e-12);
  double expected = 0.0;
  for (int count : engine.design.m_categoryCounts) expected += count * std::log(count / 50.0);
  EXPECT_NEAR(model.m_value, expected, 1e-9);
}

// The Newton fit and the coordinate search are two algorithms for one
// optimum, the largest mixture log-likelihood over the effects (computed
// here independently), on a marker (one configuration per individual) and
// between markers 30 cM apart; both keep the thresholds at the logits.
TEST(FitQtlModel, NewtonAndFallbackReachTheMaximumMixtureLogLikelihood) {
  struct Case {
    double spacing;
    int position;
  };
  for (const Case& c : {Case{10.0, 30}, Case{30.0, 45}}) {
    for (bool intercross : {false, true}) {
      OrdinalCrossSpec spec;
      spec.intercross = intercross;
      spec.individuals = 200;
      spec.markers = 6;
      spec.spacing = c.spacing;
      spec.chromosomes = 2;
      spec.qtl = {{0, static_cast<double>(c.position), 1.5}};
      const OrdinalCross cross = SimulateOrdinalCross(spec);
      MimEngine engine;
      BuildMimEngine(cross, engine);
      ASSERT_EQ(engine.error, "");
      ComputeGridGenotypeProbs(engine.data, engine.design);
      CCategoryDesign& design = engine.design;
      design.m_effectBound = 25.0;
      design.m_fallbackPasses = 25;
      CCategoryModel model;
      model.m_qtlCount = 1;
      model.m_qtlChromosome = {0};
      model.m_qtlPosition = {c.position};
      model.m_parameters.assign(2 + design.m_effectsPerQtl, 0.7);  // thresholds off the logits
      CategoryMimWork work;
      BuildQtlConfigurations(engine.data, design, model, work);
      const MixtureLikelihood likelihood(cross, c.position);
      double a = 0.0;
      double d = 0.0;
      const double best = MaximumMixtureLikelihood(likelihood, intercross, &a, &d);
      const std::string name = FormatText("%s at %d cM", intercross ? "F2" : "B1", c.position);

      const CategoryFitResult newton = FitQtlModel(engine.data, design, model, work);
      EXPECT_NEAR(newton.value, -best, 1e-3) << name;
      std::vector<double> logits(2);
      CategoryThresholds(design.m_categoryCounts.data(), 3, logits.data());
      EXPECT_EQ(model.m_parameters[0], logits[0]);
      EXPECT_EQ(model.m_parameters[1], logits[1]);
      const std::vector<double> newtonEffects(model.m_parameters.begin() + 2,
                                              model.m_parameters.end());

      std::fill(model.m_parameters.begin() + 2, model.m_parameters.end(), 0.0);
      design.m_fitMethod = 1;
      EXPECT_NEAR(FitQtlModelByMethod(engine.data, design, model, work), -best, 2e-3) << name;
      for (int e = 0; e < design.m_effectsPerQtl; ++e) {
        EXPECT_NEAR(model.m_parameters[2 + e], newtonEffects[e], 0.05) << name;
      }
      EXPECT_GT(newtonEffects[0], 0.5) << name;
    }
  }
}

// A coordinate search whose last move makes V worse at every halving gives
// that move up and keeps the moves before it.
TEST(FitQtlModelFallback, KeepsTheMovesBeforeOneItGivesUp) {
  MimEngine engine;
  BuildMimEngine(SmallCross(true, 200, 6), engine);
  ComputeGridGenotypeProbs(engine.data, engine.design);
  engine.design.m_effectBound = 25.0;
  CCategoryModel model;
  model.m_qtlCount = 1;
  model.m_qtlChromosome = {0};
  model.m_qtlPosition = {33};  // between markers
  model.m_parameters.assign(4, 0.0);
  CategoryMimWork work;
  BuildQtlConfigurations(engine.data, engine.design, model, work);
  const double value = FitQtlModelFallback(engine.data, engine.design, model, work);
  // Without the dominance effect the negative log-likelihood is clearly
  // higher.
  std::vector<double> effects = {model.m_parameters[2], 0.0};
  const CategoryMixture mixture{3, engine.data.m_categories.data(), model.m_parameters.data(),
                                &work.configurations};
  EXPECT_GT(-MixtureLogLikelihood(mixture, effects.data(), {1e-50, 1e-50}), value + 0.1);
}

}  // namespace
