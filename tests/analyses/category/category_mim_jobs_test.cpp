// The category MIM window's jobs on their record, and the engine's entry
// with its report.

#include "analyses/category/category_mim_jobs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../../foundation/scratch_directory.h"
#include "analyses/category/category_kernel.h"
#include "analyses/category/category_mim_entry.h"
#include "analyses/category/category_mim_search.h"
#include "foundation/whole_file.h"
#include "mim_engine.h"

namespace {

using ::testing::StartsWith;

// Checks the criterion thresholds, the jobs run on a CategoryJobRecord, the marker search and the
// report of a model without QTL. The job tests share a simulated block: Prepare loads a model into
// a record and fits its reference value, RunCategoryJob then changes that record in place, and
// FitOf refits models on a separate copy to give the expected values. Fit values are negative
// log-likelihoods, so a lower value is a better model.
TEST(CategoryCriterionThreshold, FollowsTheCriterionTable) {
  const int n = 100;
  const double ln = std::log(100.0);
  struct Case {
    int index;
    int crossKind;
    double expected;
  };
  // Index 1 is run for both cross kinds and doubles from 2 to 4. With n = 100, ln n is about
  // 4.605, so index 2 expects 4 * ln(4.605), about 6.11, and index 5 expects 3 * 2 * 4.605, about
  // 27.63. Index 7 returns the last argument, 9.5, unchanged.
  for (const Case& c : {Case{0, 1, ln}, Case{1, 1, 2.0}, Case{1, 2, 4.0},
                        Case{2, 2, 4.0 * std::log(ln)}, Case{3, 1, 2.0 * ln}, Case{4, 2, 6.0 * ln},
                        Case{5, 2, 0.1 * 30.0 * 2.0 * ln}, Case{7, 1, 9.5}}) {
    EXPECT_NEAR(CategoryCriterionThreshold(c.index, 30.0, c.crossKind, n, 9.5), c.expected, 1e-12)
        << c.index << " kind " << c.crossKind;
  }
}

// A backcross of two chromosomes with one strong QTL at 30 cM of the first.
class CategoryJobs : public ::testing::Test {
 protected:
  // Runs before each job test. The QTL at 30 cM lies midway between the markers at 20 and 40 cM,
  // and the second chromosome has none, so a model QTL at (1, 50) stands for a false one.
  void SetUp() override {
    OrdinalCrossSpec spec;
    spec.individuals = 200;
    spec.chromosomes = 2;
    spec.markers = 6;
    spec.spacing = 20.0;
    spec.qtl = {{0, 30.0, 2.5}};
    block_ = OrdinalCrossBlock(SimulateOrdinalCross(spec));
    SortCategoryTraitData(block_);
  }

  // The record of a model with QTL at (chromosome, position) pairs.
  void Prepare(CategoryJobRecord& record, int job, std::vector<std::pair<int, int>> qtl) {
    record.job = job;
    record.block = block_;
    record.qtlCount = static_cast<int>(qtl.size());
    for (std::size_t i = 0; i < qtl.size(); ++i) {
      // Written by index without resizing, so the record's arrays must already have room for the
      // model.
      record.chromosomes[i] = qtl[i].first;
      record.positions[i] = qtl[i].second;
    }
    // Comes last because the fit reads the count, positions and block set above. It also leaves
    // the fitted effects in record.block, which the search test reads before running its job.
    record.reference = FitCategoryQtlModel(record.qtlCount, record.positions.data(),
                                           record.chromosomes.data(), record.block, record.work)
                           .value;
  }

  // Fitting writes effects into the block it is given, so this works on a copy with its own work
  // arrays and leaves both block_ and the record under test untouched.
  double FitOf(std::vector<std::pair<int, int>> qtl) {
    std::vector<int> positions, chromosomes;
    for (auto [c, p] : qtl) {
      chromosomes.push_back(c);
      positions.push_back(p);
    }
    CCategoryTraitData copy = block_;
    CategoryWorkArrays work;
    return FitCategoryQtlModel(static_cast<int>(qtl.size()), positions.data(), chromosomes.data(),
                               copy, work)
        .value;
  }

  CCategoryTraitData block_;
};

// Even with deleteAtLeastOne set, the last QTL is not removed. Nothing is refitted, so the value
// equals the reference exactly and no tolerance is needed.
TEST_F(CategoryJobs, TestingAOneQtlModelOnlyEnds) {
  CategoryJobRecord record;
  Prepare(record, kCategoryJobTestQtl, {{0, 30}});
  record.deleteAtLeastOne = true;
  const double before = record.reference;
  RunCategoryJob(record);
  EXPECT_FALSE(record.fitted);
  EXPECT_EQ(record.qtlCount, 1);
  EXPECT_EQ(record.positions[0], 30);
  EXPECT_EQ(record.value, before);
}

TEST_F(CategoryJobs, QtlEffectsWritesOneLrPerQtlAndKeepsTheModel) {
  CategoryJobRecord record;
  Prepare(record, kCategoryJobQtlEffects, {{0, 30}, {1, 50}});
  RunCategoryJob(record);
  ASSERT_TRUE(record.fitted);
  EXPECT_EQ(record.qtlCount, 2);
  EXPECT_EQ(record.positions[0], 30);
  EXPECT_EQ(record.positions[1], 50);
  const double full = FitOf({{0, 30}, {1, 50}});
  EXPECT_NEAR(record.value, full, 1e-9);
  // Each LR is twice the loss in log-likelihood when that QTL is left out, so the first QTL's LR
  // comes from the model holding only the second.
  const double lr1 = 2.0 * std::fabs(full - FitOf({{1, 50}}));
  const double lr2 = 2.0 * std::fabs(full - FitOf({{0, 30}}));
  EXPECT_GT(lr1, 20.0);  // the real QTL
  EXPECT_LT(lr2, lr1);
  char expected[200];
  // The comparison is on text, so the LRs need to agree only to the two printed decimals. QTL are
  // numbered from 1 in the table.
  std::snprintf(expected, sizeof expected, "QTL        LR        \n--------------\n %d     %7.2f\n %d     %7.2f\n", 1, lr1, 2, lr2);
  EXPECT_EQ(CategoryQtlTestText(record), expected);
}

// Starts from the false QTL alone, so the real one is there to be found. A threshold of 1e9 is
// beyond any gain here, while 2.0 is easily paid.
TEST_F(CategoryJobs, SearchKeepsANewQtlOnlyWhenItPaysTheThreshold) {
  for (const bool pays : {false, true}) {
    CategoryJobRecord record;
    Prepare(record, kCategoryJobSearchNew, {{1, 50}});
    record.threshold = pays ? 2.0 : 1e9;
    const double before = record.reference;
    // Saved before the run because trial fits overwrite the block's effects; a rejected search has
    // to leave the old ones in place, checked below by exact equality.
    const double effect = record.block.m_effects[0];
    RunCategoryJob(record);
    if (pays) {
      ASSERT_EQ(record.qtlCount, 2);
      // The new QTL comes first although it was added second: the model is kept in chromosome
      // order, ahead of the one at (1, 50).
      EXPECT_EQ(record.chromosomes[0], 0);
      EXPECT_NEAR(record.positions[0], 30, 5);
      EXPECT_LT(record.value, before);
    } else {
      EXPECT_EQ(record.qtlCount, 1);
      EXPECT_EQ(record.positions[0], 50);
      EXPECT_EQ(record.value, before);
      EXPECT_EQ(record.block.m_effects[0], effect);
    }
  }
}

// The real QTL has an LR above 20 in the effects test on this same model, far over 4.0, so only
// the one on the second chromosome goes. The final value must be that of the reduced model, not
// the one fitted before the drop.
TEST_F(CategoryJobs, TestingDropsWhatCostsLessThanTheThreshold) {
  CategoryJobRecord record;
  Prepare(record, kCategoryJobTestQtl, {{0, 30}, {1, 50}});
  record.threshold = 4.0;
  RunCategoryJob(record);
  ASSERT_TRUE(record.fitted);
  ASSERT_EQ(record.qtlCount, 1);
  EXPECT_EQ(record.chromosomes[0], 0);
  EXPECT_NEAR(record.value, FitOf({{0, 30}}), 1e-9);
}

// Starts 25 cM from the simulated position. The value is checked at wherever the QTL ended, and
// the reference must follow it so that it describes the moved model.
TEST_F(CategoryJobs, OptimizingMovesTheQtlToItsPeak) {
  CategoryJobRecord record;
  Prepare(record, kCategoryJobOptimize, {{0, 5}});
  RunCategoryJob(record);
  EXPECT_NEAR(record.positions[0], 30, 5);
  EXPECT_NEAR(record.value, FitOf({{0, record.positions[0]}}), 1e-9);
  EXPECT_EQ(record.reference, record.value);
}

TEST(CategoryMimSearch, SelectsTheMarkersNearTheQtl) {
  OrdinalCrossSpec spec;
  spec.individuals = 200;
  spec.markers = 11;
  spec.qtl = {{0, 40.0, 2.5}};
  const LoadedMcd loaded = LoadMcdText(OrdinalCrossText(SimulateOrdinalCross(spec)));
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  int selected[kMaxSelectedMarkers] = {};
  CategoryMimSearchArgs args;
  args.maxQtl = 50;
  args.selected = selected;
  const int count = CategoryMimSearch(*loaded.data, args);
  ASSERT_GE(count, 1);
  EXPECT_NEAR(selected[0], 4, 1);  // the marker at 40 cM
  // Without an output array the search still returns the same count.
  args.selected = nullptr;
  EXPECT_EQ(CategoryMimSearch(*loaded.data, args), count);
  args.mode = 7;
  EXPECT_EQ(CategoryMimSearch(*loaded.data, args), 1);
}

TEST(WriteCategoryMimReport, ANullModelExplainsNothing) {
  OrdinalCrossSpec spec;
  spec.individuals = 90;
  spec.qtl = {{0, 40.0, 1.0}};
  MimEngine engine;
  BuildMimEngine(SimulateOrdinalCross(spec), engine);
  ASSERT_TRUE(engine.error.empty()) << engine.error;
  InitCategoryModel(engine.design, engine.model);
  engine.model.m_qtlCount = 0;
  // Without QTL the parameters are the thresholds alone, one fewer than the categories. The vector
  // gets this size before ResetCategoryThresholds is called on the model.
  engine.model.m_parameters.assign(engine.design.m_categoryCount - 1, 0.0);
  ResetCategoryThresholds(engine.design, engine.model);
  ScratchDirectory folder;
  ASSERT_TRUE(WriteCategoryMimReport(engine.data, engine.design, engine.model, engine.work,
                                     folder.File("")));
  // The log-likelihood of the category proportions alone: three categories of 30 each, for
  // example, would give 90 * ln(1/3), about -98.9. A model without QTL must reproduce it, which
  // makes r2 zero.
  double log0 = 0.0;
  for (int count : engine.design.m_categoryCounts) log0 += count * std::log(count / 90.0);
  const std::string text = ReadWholeFile(folder.File(kCategoryMimSummaryFile));
  EXPECT_THAT(text, StartsWith("0 LogM "));
  const CategoryMimSummary summary =
      SummarizeCategoryModel(engine.data, engine.design, engine.model, engine.work);
  EXPECT_NEAR(summary.logM, log0, 1e-9);
  EXPECT_NEAR(summary.r2, 0.0, 1e-12);
  // With no QTL to list, the effects file holds its heading line and no rows.
  EXPECT_EQ(ReadWholeFile(folder.File(kCategoryMimEffectsFile)), "QTL #    QTLPosition    Effect \n");
}

}  // namespace
