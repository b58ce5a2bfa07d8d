#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "analyses/mim/mim_backward_refinement.h"
#include "analyses/mim/mim_effect_tests.h"
#include "analyses/mim/mim_pair_flags.h"
#include "analyses/mim/mim_position_optimisation.h"
#include "analyses/mim/mim_search_steps.h"
#include "../../dataset/mcd_test_support.h"
#include "half_sib_grid_reference.h"
#include "mixture_reference.h"
#include "search_fixture.h"

namespace {

// QTL on chromosome 1 at 20 cM and chromosome 3 at 30 cM.
const std::vector<SimulatedQtl> kRefinedTwoQtl = {{0, 2, 1.2, 0.4}, {2, 3, -1.2, 0.0}};

TEST(PositionOptimisationTest, QtlPlacedOffMoveBackToTheSimulatedPositions) {
  for (bool threeGenotype : {false, true}) {
    SearchCross cross(threeGenotype, kRefinedTwoQtl, 200);
    MimSearchModel model = ModelWithQtl({{0, 25.0}, {2, 35.0}}, threeGenotype);
    const std::vector<int> modes = {kMimMoveMainAndPairs, kMimMoveMainAndPairs};
    const bool finished =
        threeGenotype
            ? OptimizeQtlPositions3G(model, cross.data, cross.threeGenotype, cross.settings, modes)
            : OptimizeQtlPositionsByLR(model, cross.data, cross.twoGenotype, cross.settings, modes);
    EXPECT_TRUE(finished);
    // Within the 1 cM walk of the simulated positions.
    EXPECT_NEAR(model.positions[0], 20.0, 1.0) << threeGenotype;
    EXPECT_NEAR(model.positions[1], 30.0, 1.0) << threeGenotype;
    EXPECT_EQ(model.chromosomes[1], 2);
  }
  SearchCross cross(false, kRefinedTwoQtl, 200);
  cross.settings.threads = 4;
  MimSearchModel model = ModelWithQtl({{0, 15.0}, {2, 25.0}});
  EXPECT_TRUE(OptimizeQtlPositionsByScore(model, cross.data, cross.twoGenotype, cross.settings));
  EXPECT_NEAR(model.positions[0], 20.0, 1.0);
  EXPECT_NEAR(model.positions[1], 30.0, 1.0);
}

TEST(PositionOptimisationTest, EveryOptimisationReachesTheLastMarkerOfAChromosomeBeginningAbove0) {
  // Chromosome 3 begins at 30 cM: markers 30 .. 80 cM, the simulated QTL at
  // 60 cM, beyond the chromosome's length (50 cM).
  const auto shifted = [](bool threeGenotype) {
    auto cross = std::make_unique<SearchCross>(threeGenotype, kRefinedTwoQtl, 200);
    for (int k = 0; k < cross->source->m_markerCounts[2]; ++k) {
      cross->source->m_markers[2][k].m_position += 30.0;
    }
    BuildMimData(0, *cross->source, cross->data);
    return cross;
  };
  const std::vector<int> modes = {kMimMoveMainAndPairs, kMimMoveMainAndPairs};
  for (bool threeGenotype : {false, true}) {
    SCOPED_TRACE(threeGenotype ? "three genotypes" : "two genotypes");
    const auto cross = shifted(threeGenotype);
    MimSearchModel model = ModelWithQtl({{0, 25.0}, {2, 75.0}}, threeGenotype);
    EXPECT_TRUE(threeGenotype ? OptimizeQtlPositions3G(model, cross->data, cross->threeGenotype,
                                                       cross->settings, modes)
                              : OptimizeQtlPositionsByLR(model, cross->data, cross->twoGenotype,
                                                         cross->settings, modes));
    EXPECT_NEAR(model.positions[1], 60.0, 1.0);
  }
  const auto cross = shifted(false);
  MimSearchModel model = ModelWithQtl({{0, 25.0}, {2, 75.0}});
  EXPECT_TRUE(OptimizeQtlPositionsByScore(model, cross->data, cross->twoGenotype, cross->settings));
  EXPECT_NEAR(model.positions[1], 60.0, 1.0);
}

// The log-likelihood of the search model as the searches fit it.
template <typename Models>
double FullFit(Models& models, CMimData& data, const MimSearchModel& search) {
  auto& model = *models[search.qtlCount];
  model.SetData(&data);
  ApplySearchModel(model, search);
  return SearchFullFit(model);
}

TEST(PositionOptimisationTest, AQtlWhoseGridPositionsAreWorseKeepsItsPosition) {
  // A QTL on the simulated QTL's typed marker at 20 cM, where its
  // likelihood is greater than at every candidate 0.1 + k cM of the
  // chromosome (markers at 0 to 50 cM).
  for (const auto& [threeGenotype, individuals] : {std::pair{false, 100}, std::pair{true, 200}}) {
    SCOPED_TRACE(threeGenotype ? "three genotypes" : "two genotypes");
    SearchCross cross(threeGenotype, kRefinedTwoQtl, individuals);
    const auto fit = [&](const MimSearchModel& search) {
      return threeGenotype ? FullFit(cross.threeGenotype, cross.data, search)
                           : FullFit(cross.twoGenotype, cross.data, search);
    };
    const MimSearchModel start = ModelWithQtl({{0, 20.0}}, threeGenotype);
    const double before = fit(start);
    for (double position = 0.1; position < 50.0; position += 1.0) {
      EXPECT_LT(fit(ModelWithQtl({{0, position}}, threeGenotype)), before) << position;
    }
    MimSearchModel model = start;
    const std::vector<int> modes = {kMimMoveMainAndPairs};
    ASSERT_TRUE(threeGenotype ? OptimizeQtlPositions3G(model, cross.data, cross.threeGenotype,
                                                       cross.settings, modes)
                              : OptimizeQtlPositionsByLR(model, cross.data, cross.twoGenotype,
                                                         cross.settings, modes));
    EXPECT_EQ(model.positions[0], 20.0);
    EXPECT_EQ(fit(model), before);
  }
}

TEST(PositionOptimisationTest, CloseNeighboursLeaveAQtlWithoutCandidates) {
  SearchCross cross(false, kRefinedTwoQtl, 60);
  // QTL 0 moves below 2 cM (10 cM short of QTL 1); QTL 1 would range from
  // 10 cM right of QTL 0 to 10 cM left of QTL 2, which leaves nothing.
  MimSearchModel model = ModelWithQtl({{0, 1.0}, {0, 12.0}, {0, 20.0}});
  const std::vector<int> modes(3, kMimMoveMainAlone);
  OptimizeQtlPositionsByLR(model, cross.data, cross.twoGenotype, cross.settings, modes);
  EXPECT_LT(model.positions[0], 2.0);
  EXPECT_EQ(model.positions[1], 12.0);
  EXPECT_GE(model.positions[2], 22.0);
  // Moving a QTL by its pairs alone when it has none leaves it in place.
  MimSearchModel alone = ModelWithQtl({{0, 25.0}});
  OptimizeQtlPositionsByLR(alone, cross.data, cross.twoGenotype, cross.settings,
                           {kMimMovePairsAlone});
  EXPECT_EQ(alone.positions[0], 25.0);
}

// The log-likelihood of a two-genotype model of the given QTL, all main
// effects, fitted as the searches fit.
double FitWithout(SearchCross& cross, const std::vector<std::pair<int, double>>& qtl) {
  CMimTwoGenotypeModel model(static_cast<int>(qtl.size()), 1, &cross.data);
  const MimSearchModel search = ModelWithQtl(qtl);
  ApplySearchModel(model, search);
  return model.Fit(1, 30, -1, -1);
}

TEST(EffectTestsTest, MainEffectRatiosAndSharedMaxima) {
  SearchCross cross(false, kRefinedTwoQtl, 200);
  // A true QTL and a null QTL on chromosome 2.
  MimSearchModel model = ModelWithQtl({{0, 20.0}, {1, 25.0}});
  const MimEffectTests tests =
      TestModelEffects(model, cross.data, cross.twoGenotype, cross.settings);
  ASSERT_EQ(tests.lr.size(), 2u);
  const double full = FitWithout(cross, {{0, 20.0}, {1, 25.0}});
  // Holding a main effect at zero is the model without that QTL.
  EXPECT_NEAR(tests.lr[0], 2.0 * (full - FitWithout(cross, {{1, 25.0}})), 1e-4);
  EXPECT_NEAR(tests.lr[1], 2.0 * (full - FitWithout(cross, {{0, 20.0}})), 1e-4);
  EXPECT_EQ(tests.pvalue[0], 0.0);
  EXPECT_GT(tests.pvalue[1], 0.05);
  for (double w : tests.score) EXPECT_GE(w, 0.0);
}

// On half-sib data every fit of the effect tests, the full one and each
// with an effect held at zero, reads the QTL probabilities of the data
// set's grid, so that each likelihood ratio compares two models on the same
// probabilities. Weight's QTL lie at 25 cM of chromosome 1 and 30 cM of
// chromosome 3; chromosome 2 has none, and its QTL's ratio stays small.
TEST(EffectTestsTest, OnHalfSibDataEveryFitReadsTheGridOfTheFullFit) {
  const LoadedMcd example = LoadHalfSibExample();
  ASSERT_EQ(example.result, 1) << example.Failure();
  const CSourceData& source = *example.data;
  CMimData data;
  BuildMimData(0, source, data);  // weight
  ASSERT_EQ(data.hsflag, 1);
  const HalfSibGridFile grid;
  const GridModel models[] = {{{{0, 25.0}, {2, 30.0}, {1, 20.0}}, {}},
                              {{{0, 25.0}, {2, 30.0}}, {{0, 1}}}};
  for (const GridModel& reference : models) {
    MimSearchModel search = ModelWithQtl(reference.qtl);
    for (const auto& [a, b] : reference.pairs) {
      search.PairFlags()[MimPairNumber(a, b, search.qtlCount)] = 1;
    }
    MimTwoGenotypeModels fitted = MakeTwoGenotypeModels(4, 1, &data);
    MimSearchSettings settings;
    settings.source = &source;
    settings.replicates = 100;
    settings.threads = 1;
    const MimEffectTests tests = TestModelEffects(search, data, fitted, settings);
    ASSERT_EQ(static_cast<int>(tests.lr.size()), reference.Effects());
    const double full = FitOnHalfSibGrid(grid, data.traitval, reference).loglik;
    for (int held = 0; held < reference.Effects(); ++held) {
      const double restricted = FitOnHalfSibGrid(grid, data.traitval, reference, held).loglik;
      EXPECT_NEAR(tests.lr[held], 2.0 * (full - restricted), 1e-3)
          << reference.Effects() << " effects, held " << held;
    }
  }
}

TEST(EffectTestsTest, ThreeGenotypeTestsAreThreePerQtlAndPointwise) {
  SearchCross cross(true, kRefinedTwoQtl, 150);
  MimSearchModel model = ModelWithQtl({{0, 20.0}, {1, 25.0}}, true);
  model.PairFlags(kMimEpistasisDD)[0] = 1;
  const MimEffectTests tests =
      TestModelEffects3G(model, cross.data, cross.threeGenotype, cross.settings);
  ASSERT_EQ(tests.lr.size(), 7u);
  EXPECT_EQ(tests.pvalue[0], 0.0);
  EXPECT_EQ(tests.pvalue[2], 0.0);
  EXPECT_GT(tests.lr[2], tests.lr[0] - 1e-6);
  for (int t = 3; t < 7; ++t) EXPECT_GT(tests.pvalue[t], 0.01) << t;
  // Rerun: the same stream gives the same p-values.
  const MimEffectTests again =
      TestModelEffects3G(model, cross.data, cross.threeGenotype, cross.settings);
  EXPECT_EQ(again.pvalue, tests.pvalue);
}

TEST(BackwardRefinementTest, RemovalsRenumberThePairs) {
  MimSearchModel model = ModelWithQtl({{0, 10.0}, {0, 40.0}, {1, 5.0}});
  std::vector<MimQtlPair> pairs = {{0, 2}, {1, 2}};
  PairListToFlags(pairs, model.PairFlags(), 3);
  RemoveMainQtl(1, model, pairs);
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].first, 0);
  EXPECT_EQ(pairs[0].second, 1);
  EXPECT_EQ(model.qtlCount, 2);
  EXPECT_EQ(model.chromosomes[1], 1);
  EXPECT_EQ(model.positions[1], 5.0);
  EXPECT_EQ(model.PairFlags()[0], 1);
  EXPECT_TRUE(QtlHasEpistasis(1, pairs));
  RemoveMainQtl(1, model, pairs);
  EXPECT_TRUE(pairs.empty());
  EXPECT_EQ(model.qtlCount, 1);
  EXPECT_FALSE(QtlHasEpistasis(0, pairs));
}

TEST(BackwardRefinementTest, NullQtlAddedToATrueModelIsRemoved) {
  SearchCross cross(false, kRefinedTwoQtl, 200);
  MimSearchModel model = ModelWithQtl({{0, 20.0}, {1, 25.0}, {2, 30.0}});
  std::vector<MimQtlPair> pairs;
  CMimResultTable table = NewCStringTable(100, 10);
  EXPECT_EQ(RefineModelBackward(model, pairs, table, cross.data, cross.twoGenotype, cross.settings,
                                0.05, kMimRefineMainQtl),
            MimSearchStatus::kDone);
  ASSERT_EQ(model.qtlCount, 2);
  EXPECT_EQ(model.chromosomes[0], 0);
  EXPECT_EQ(model.chromosomes[1], 2);
  EXPECT_NEAR(model.positions[0], 20.0, 2.0);
  EXPECT_NEAR(model.positions[1], 30.0, 2.0);
  EXPECT_EQ(table.rowcount, 2);
}

TEST(BackwardRefinementTest, TestOnlyAndModesThatKeepPairedQtl) {
  SearchCross cross(false, kRefinedTwoQtl, 150);
  const MimSearchModel start = ModelWithQtl({{0, 20.0}, {1, 25.0}, {2, 30.0}});
  const std::vector<MimQtlPair> startPairs = {{1, 2}};
  struct Case {
    double threshold;
    MimRefineMode mode;
    int qtl;
    int pairs;
  };
  // Threshold -1 only tests; mode 3 keeps the null QTL 1 as it is paired;
  // mode 2 removes the null pair.
  const Case cases[] = {{-1.0, kMimRefineMainQtl, 3, 1},
                        {0.05, kMimRefineMainQtlWithoutPairs, 3, 1},
                        {0.05, kMimRefineEpistasis, 3, 0}};
  for (const Case& c : cases) {
    MimSearchModel model = start;
    std::vector<MimQtlPair> pairs = startPairs;
    CMimResultTable table = NewCStringTable(100, 10);
    RefineModelBackward(model, pairs, table, cross.data, cross.twoGenotype, cross.settings,
                        c.threshold, c.mode);
    EXPECT_EQ(model.qtlCount, c.qtl) << c.mode;
    EXPECT_EQ(static_cast<int>(pairs.size()), c.pairs) << c.mode;
    EXPECT_EQ(table.rowcount, c.qtl + c.pairs) << c.mode;
    EXPECT_EQ(model.positions, start.positions) << c.mode;
  }
}

}  // namespace
