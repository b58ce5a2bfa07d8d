/*
 * Checks the multi-trait MIM model on tiny in-memory data sets: which effects it lays out for a
 * cross, how the epistasis and main-effect switches change the included set, and what happens
 * without a QTL, on design III data and with positions off the map. Each test builds a data block
 * and gives the model its address, so the block is declared first and outlives the model. QTL
 * positions are set before a fit.
 */
#include "analyses/multitrait_mim/mt_mim_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "analyses/multitrait_mim/mt_mim_sparse_model.h"
#include "analyses/multitrait_mim/mt_mim_tasks.h"
#include "mt_mim_fixture.h"

namespace {

MtMimTestData CrossData(const char* cross, int classes, int designIII) {
  MimFixture fixture = TypedFixture({0.0, 10.0}, {{0, 1, 0}, {1, 1, 0}}, classes == 3);
  fixture.cross = cross;
  fixture.traits = {{1.0, 2.0, 4.0}};
  MtMimTestData test = MakeMtMimData(fixture, {0});
  // Written on the finished data block, before a model is built from it; for SF2 it moves
  // m_croflag from 2 to 3.
  test.data.d3flag = designIII;
  return test;
}

// "Additive 1" for a main effect, "AA(1,2)" for a pair effect.
std::vector<std::string> EffectLabels(const CMtMimModelBase& model, int p) {
  std::vector<std::string> labels;
  for (const MtMimEffectDescriptor& d : model.Pop(p).descriptors) {
    const std::string kind = model.KindName(d.kind);
    // A negative qtl2 marks a main effect; QTL indices count from 0, so 0 and 1 print as (1,2).
    labels.push_back(d.qtl2 < 0 ? kind + " " + std::to_string(d.qtl1 + 1)
                                : kind + "(" + std::to_string(d.qtl1 + 1) + "," +
                                      std::to_string(d.qtl2 + 1) + ")");
  }
  return labels;
}

TEST(MtMimModelTest, LaysOutTheEffectsOfEachCrossKind) {
  // Configurations are the classes to the power of the QTL count: 2^3 = 8 for B1, 3^2 = 9 for SF2.
  // Two SF2 QTL give 4 main and 4 pair effects; design III joins the pair effects into 2, so 6
  // remain.
  const struct {
    const char* cross;
    int classes;
    int designIII;
    int qtl;
    int croflag;
    int64_t configurations;
    std::vector<std::string> effects;
  } cases[] = {
      {"B1", 2, 0, 1, 1, 2, {"Additive 1"}},
      {"B1",
       2,
       0,
       3,
       1,
       8,
       {"Additive 1", "Additive 2", "Additive 3", "AA(1,2)", "AA(1,3)", "AA(2,3)"}},
      {"SF2",
       3,
       0,
       2,
       2,
       9,
       {"Additive 1", "Additive 2", "Dominant 1", "Dominant 2", "AA(1,2)", "AD(1,2)", "DA(1,2)",
        "DD(1,2)"}},
      {"SF2",
       3,
       1,
       2,
       3,
       9,
       {"Additive 1", "Additive 2", "Dominant 1", "Dominant 2", "AA+DD(1,2)", "AD+DA(1,2)"}},
  };
  for (const auto& c : cases) {
    MtMimTestData test = CrossData(c.cross, c.classes, c.designIII);
    const int counts[] = {c.qtl};
    const CMtMimModel model(counts, &test.data, "unused.txt");
    const CMtMimPopulation& pop = model.Pop(0);
    EXPECT_EQ(model.m_croflag, c.croflag) << c.cross << c.qtl;
    EXPECT_EQ(pop.m_qtlcomb, c.configurations) << c.cross << c.qtl;
    EXPECT_EQ(pop.m_teffnum, static_cast<int>(c.effects.size())) << c.cross << c.qtl;
    EXPECT_EQ(EffectLabels(model, 0), c.effects) << c.cross << c.qtl;
    // Main effects start in the model, epistatic ones out of it.
    EXPECT_EQ(pop.included, c.qtl * (c.classes - 1)) << c.cross << c.qtl;
    EXPECT_EQ(model.m_noQtl, 0);
  }
}

TEST(MtMimModelTest, SetsEffectFlagsAndKeepsFlagsOfOtherValues) {
  MtMimTestData test = CrossData("B1", 2, 0);
  const int counts[] = {3};
  CMtMimModel model(counts, &test.data, "unused.txt");
  model.SetAllEpistasis(1);
  EXPECT_EQ(model.Pop(0).included, 6);
  model.SetEpistasis({{{0, 2, 1}}});  // pair (1,2) out, (1,3) left alone, (2,3) in
  const CMtMimPopulation& pop = model.Pop(0);
  // Slots 0 to 2 are the main effects, 3 to 5 the pairs (1,2), (1,3) and (2,3). Slot 4 is still 1
  // because SetAllEpistasis(1) set it and the value 2 did not touch it.
  EXPECT_EQ(pop.flatFlags, (std::vector<int>{1, 1, 1, 0, 1, 1}));
  EXPECT_EQ(pop.includedEffects, (std::vector<int>{0, 1, 2, 4, 5}));
  ASSERT_EQ(pop.includedPairs[0].size(), 2u);
  EXPECT_EQ(pop.includedPairs[0][1].first, 1);
  EXPECT_EQ(pop.includedPairs[0][1].second, 2);
  // Only the pairs (1,3) and (2,3) remain, and effect[0] shrinks to the same two entries.
  model.SetAllMainEffects(0);
  EXPECT_EQ(model.Pop(0).included, 2);
  EXPECT_EQ(model.Pop(0).effect[0].size(), 2u);
}

TEST(MtMimModelTest, APopulationWithoutQtlHoldsOneAndFitsOnce) {
  MtMimTestData test = CrossData("B1", 2, 0);
  const int counts[] = {0};
  CMtMimModel model(counts, &test.data, "unused.txt");
  EXPECT_EQ(model.Pop(0).m_qtlnum, 1);
  EXPECT_EQ(model.m_noQtl, 1);
  model.m_lr = -5.0;
  const int chromosome = 0;
  const double position = 5.0;
  model.SetQtlPositions(0, &chromosome, &position);
  const double logL = model.Fit(1, "");
  // One E-step at the start values (effects 0): the normal log-likelihood of
  // the values 1, 2, 4 with their mean and sample variance.
  const double mean = 7.0 / 3.0;
  // The squared deviations sum to 42/9, so dividing by n - 1 = 2 gives 7/3; the expected
  // log-likelihood is about -5.028.
  const double variance =
      ((1 - mean) * (1 - mean) + (2 - mean) * (2 - mean) + (4 - mean) * (4 - mean)) / 2;
  double expected = 0.0;
  for (double y : {1.0, 2.0, 4.0}) {
    expected += -0.5 * std::log(6.283185307 * variance) - (y - mean) * (y - mean) / (2 * variance);
  }
  EXPECT_NEAR(logL, expected, 1e-9);
  EXPECT_EQ(model.m_lr, -5.0);
  EXPECT_EQ(model.m_iterations, 0);
}

TEST(MtMimModelTest, DesignIIIDataAreRefusedInsteadOfFittedWithZeroEffects) {
  MtMimTestData test = CrossData("SF2", 3, 1);
  const int counts[] = {1};
  CMtMimSparseModel model(counts, &test.data, "unused.txt");
  const int chromosome = 0;
  const double position = 5.0;
  model.SetQtlPositions(0, &chromosome, &position);
  EXPECT_TRUE(std::isnan(model.Fit(0, "")));
  EXPECT_TRUE(model.FitFailed());
  EXPECT_EQ(model.FitMessage(), std::string("Fit failed: ") + kMtMimDesignIIIRefused);

  // Every task refuses the data before it writes anything.
  MtMimSettings settings;
  settings.resultFile = "never-written.txt";
  MtMimTaskBlock block;
  block.model = &model;
  block.settings = &settings;
  // The block is reused, so each refusal must leave running false, or the next task would be
  // turned away as busy. Here failure holds the bare reason, without the prefix seen in
  // FitMessage.
  for (int task : {0, 1, 5, 6, 7}) {
    block.task = task;
    EXPECT_EQ(RunMtMimTask(block), MtMimTaskStatus::kFailed) << task;
    EXPECT_EQ(block.failure, kMtMimDesignIIIRefused);
    EXPECT_FALSE(block.running);
  }
  EXPECT_FALSE(std::filesystem::exists("never-written.txt"));
}

TEST(MtMimModelTest, SparseModelClampsPositionsToTheMap) {
  MimFixture fixture = TypedFixture({0.0, 60.0, 120.0}, {{0}, {0}, {0}}, false);
  fixture.traits = {{1.0}};
  MtMimTestData test = MakeMtMimData(fixture, {0});
  const int counts[] = {5};
  CMtMimSparseModel model(counts, &test.data, "unused.txt");
  const int chromosomes[] = {0, 0, 0, 0, 0};
  const double positions[] = {-3.0, 120.0, 130.0, 60.0, std::nan("")};
  model.SetQtlPositions(0, chromosomes, positions);
  // Positions off the map land 1 cM inside the nearer end (-3 becomes 1, 130 becomes 119), while
  // the end itself, 120, is kept; NaN becomes 1.
  EXPECT_EQ(model.Pop(0).qtlpos, (std::vector<double>{1.0, 120.0, 119.0, 60.0, 1.0}));
  EXPECT_EQ(model.Pop(0).m_qtlcomb, 100);
}

}  // namespace
