// The MIM window's edits of a model: appending and deleting QTL, cell
// values that are taken or refused, and pair edits, on a data set of three
// chromosomes with markers at 0, 10, ..., 50 cM.

#include "analyses/mim_workbench/mim_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "dataset/source_data.h"
#include "../../dataset/mcd_test_support.h"
#include "../mim_library/library_cross.h"

namespace {

LibraryCross SmallCross() {
  LibraryCross cross;
  cross.individuals = 20;
  return cross;
}

class MimModelEditsTest : public ::testing::Test {
 protected:
  MimModelEditsTest() : loaded_(LoadMcdText(SmallCross().McdText())) {}

  const CSourceData& Data() const { return *loaded_.data; }

  static MimModel ModelOf(int qtlCount, const std::vector<std::pair<int, int>>& pairs) {
    MimModel model;
    for (int q = 0; q < qtlCount; ++q) {
      CMimQtlRow row;
      row.chromosome = q / 2;
      row.position = 10.0 * q;
      row.additive = q + 1.0;
      model.qtl.push_back(row);
    }
    for (const auto& [a, b] : pairs) {
      CMimEpistasisRow pair = NewPair(a, b);
      pair.flagAA = 1;
      pair.valueAA = 10.0 * a + b;
      model.pairs.push_back(pair);
    }
    return model;
  }
  static std::vector<std::pair<int, int>> PairsOf(const MimModel& model) {
    std::vector<std::pair<int, int>> pairs;
    for (const CMimEpistasisRow& pair : model.pairs) pairs.emplace_back(pair.qtl1, pair.qtl2);
    return pairs;
  }

  LoadedMcd loaded_;
};

TEST_F(MimModelEditsTest, DeletingAQtlDropsItsPairsAndRenumbersTheRest) {
  // QTL 2 of 4 with pairs (1,2), (1,3), (3,4), counted from 1.
  MimModel model = ModelOf(4, {{0, 1}, {0, 2}, {2, 3}});
  DeleteQtl(model, 1);
  ASSERT_EQ(model.QtlCount(), 3);
  EXPECT_EQ(model.qtl[1].additive, 3.0);
  EXPECT_EQ(PairsOf(model), (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}}));
  // Each remaining pair keeps its own effects.
  EXPECT_EQ(model.pairs[0].valueAA, 2.0);
  EXPECT_EQ(model.pairs[1].valueAA, 23.0);
}

TEST_F(MimModelEditsTest, AppendedQtlFollowTheLastOneOrStartTheFirstChromosome) {
  // Chromosome 3 ends at 50 cM, and the estimate places a QTL no further
  // than 49.9 cM: a QTL appended after one near the end stands before it,
  // and before 49.9 cM.
  const struct {
    double last;
    double appended;
  } places[] = {{40.0, 40.1}, {49.75, 49.85}, {49.85, 49.75}, {49.95, 49.8}, {50.0, 49.8}, {50.0005, 49.8}};
  for (const auto& c : places) {
    MimModel model = ModelOf(2, {});
    model.qtl[1] = {.chromosome = 2, .position = c.last};
    ASSERT_TRUE(AppendQtl(model, Data()));
    EXPECT_EQ(model.qtl[2].chromosome, 2);
    EXPECT_NEAR(model.qtl[2].position, c.appended, 1e-9) << "after " << c.last;
    EXPECT_EQ(SetQtlPosition(model, 2, model.qtl[2].position, Data()), "") << "after " << c.last;
    EXPECT_EQ(model.qtl[2].additive, kMimStartEffect);
    EXPECT_EQ(model.qtl[2].dominance, kMimStartEffect);
  }

  MimModel empty;
  ASSERT_TRUE(AppendQtl(empty, Data()));
  EXPECT_EQ(empty.qtl[0].chromosome, 0);
  EXPECT_EQ(empty.qtl[0].position, 0.0);

  MimModel full = ModelOf(kMimMaxQtlRows, {});
  EXPECT_FALSE(AppendQtl(full, Data()));
  EXPECT_EQ(full.QtlCount(), kMimMaxQtlRows);
}

TEST_F(MimModelEditsTest, CellValuesOffTheMapAreRefusedWithTheirValue) {
  MimModel model = ModelOf(1, {});
  EXPECT_EQ(SetQtlPosition(model, 0, 49.9, Data()), "");
  EXPECT_EQ(SetQtlPosition(model, 0, 0.0, Data()), "");  // the first marker
  const struct {
    double position;
    const char* problem;
  } refused[] = {
      {50.0, "the position 50.0 cM is the end of chromosome 1; a QTL lies below it"},
      {-5.0, "the position -5.0 cM lies off chromosome 1, which runs from 0.0 to 50.0 cM"},
      {398.0, "the position 398.0 cM lies off chromosome 1, which runs from 0.0 to 50.0 cM"},
      {std::nan(""), "the position nan cM is not a finite number"},
      {-HUGE_VAL, "the position -inf cM is not a finite number"},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(SetQtlPosition(model, 0, c.position, Data()), c.problem);
    EXPECT_EQ(model.qtl[0].position, 0.0);
  }
  EXPECT_EQ(SetQtlChromosome(model, 0, 3, Data()), "");
  EXPECT_EQ(model.qtl[0].chromosome, 2);
  EXPECT_EQ(SetQtlChromosome(model, 0, 0, Data()),
            "chromosome 0 is not one of the 3 chromosomes of the map");
  EXPECT_NE(SetQtlChromosome(model, 0, 4, Data()), "");
  EXPECT_EQ(model.qtl[0].chromosome, 2);
}

TEST_F(MimModelEditsTest, PairEditsSetAddRemoveOrRefuse) {
  MimModel model = ModelOf(3, {{0, 1}});
  CMimEpistasisRow edited = NewPair(2, 0);
  // A new pair without effects is dropped; with one it is added, smaller QTL first.
  EXPECT_EQ(ApplyPairEdit(model, edited), MimPairEdit::kUnchanged);
  edited.flagDD = 1;
  EXPECT_EQ(ApplyPairEdit(model, edited), MimPairEdit::kAdded);
  EXPECT_EQ(PairsOf(model), (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}}));
  // Editing an existing pair replaces its flags; clearing them removes it.
  CMimEpistasisRow existing = model.pairs[0];
  existing.flagAD = 1;
  EXPECT_EQ(ApplyPairEdit(model, existing), MimPairEdit::kSet);
  EXPECT_EQ(model.pairs[0].flagAD, 1);
  existing.flagAA = existing.flagAD = 0;
  EXPECT_EQ(ApplyPairEdit(model, existing), MimPairEdit::kRemoved);
  EXPECT_EQ(PairsOf(model), (std::vector<std::pair<int, int>>{{0, 2}}));
  EXPECT_EQ(model.pairs[0].flagDD, 1);

  MimModel full = ModelOf(kMimMaxQtlRows, {});
  for (int b = 1; full.PairCount() < kMimMaxPairRows; ++b) {
    for (int a = 0; a < b && full.PairCount() < kMimMaxPairRows; ++a) full.pairs.push_back(NewPair(a, b));
  }
  CMimEpistasisRow extra = NewPair(28, 29);
  extra.flagAA = 1;
  EXPECT_EQ(ApplyPairEdit(full, extra), MimPairEdit::kFull);
  EXPECT_EQ(full.PairCount(), kMimMaxPairRows);
}

}  // namespace
