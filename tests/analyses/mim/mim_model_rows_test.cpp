#include "analyses/mim/mim_model_rows.h"

#include <gtest/gtest.h>

#include "analyses/mim/genotype_code.h"

namespace {

CMimQtlRow Qtl(int chromosome, double position, double additive) {
  CMimQtlRow row;
  row.chromosome = chromosome;
  row.position = position;
  row.additive = additive;
  row.dominance = -additive;
  return row;
}

CMimEpistasisRow Pair(int qtl1, int qtl2, int flagAD) {
  CMimEpistasisRow pair;
  pair.qtl1 = qtl1;
  pair.qtl2 = qtl2;
  pair.flagAD = flagAD;
  pair.valueAD = 0.5;
  pair.statistics[2] = 7.0;
  return pair;
}

TEST(SortQtlModelTest, SortsByChromosomeThenPositionAndRenumbersPairs) {
  CMimQtlRow qtl[] = {Qtl(1, 30.0, 1.0), Qtl(0, 80.0, 2.0), Qtl(1, 5.0, 3.0), Qtl(0, 80.0, 4.0)};
  CMimEpistasisRow pairs[] = {Pair(0, 1, 1), Pair(2, 0, 0), Pair(3, 2, 1)};
  SortQtlModel(4, qtl, 3, pairs);
  // Map order: (0, 80) twice in their old order, then (1, 5), (1, 30).
  const double additive[] = {2.0, 4.0, 3.0, 1.0};
  for (int q = 0; q < 4; ++q) {
    EXPECT_EQ(qtl[q].additive, additive[q]) << q;
    EXPECT_EQ(qtl[q].dominance, -additive[q]) << q;
  }
  EXPECT_EQ(qtl[2].chromosome, 1);
  EXPECT_EQ(qtl[2].position, 5.0);
  // Old QTL 0 is now 3, 1 is 0, 2 is 2, 3 is 1.
  EXPECT_EQ(pairs[0].qtl1, 0);
  EXPECT_EQ(pairs[0].qtl2, 3);
  EXPECT_EQ(pairs[1].qtl1, 2);  // (2, 0) became (2, 3)
  EXPECT_EQ(pairs[1].qtl2, 3);
  EXPECT_EQ(pairs[2].qtl1, 1);  // (3, 2) became (1, 2)
  EXPECT_EQ(pairs[2].qtl2, 2);
  EXPECT_EQ(pairs[2].flagAD, 1);  // an AD effect stays AD
  EXPECT_EQ(pairs[2].valueAD, 0.5);
  EXPECT_EQ(pairs[2].statistics[2], 7.0);
}

TEST(SortQtlModelTest, APairWhoseIndexesCrossIsTurnedRound) {
  CMimQtlRow qtl[] = {Qtl(0, 50.0, 1.0), Qtl(0, 10.0, 2.0), Qtl(0, 30.0, 3.0)};
  CMimEpistasisRow pairs[] = {Pair(2, 0, 1)};
  SortQtlModel(3, qtl, 1, pairs);
  // Old 0 -> 2, old 2 -> 1: (2, 0) -> (1, 2).
  EXPECT_EQ(pairs[0].qtl1, 1);
  EXPECT_EQ(pairs[0].qtl2, 2);
}

TEST(SortQtlModelTest, FewerThanTwoQtlChangeNothing) {
  CMimQtlRow qtl[] = {Qtl(3, 1.0, 1.0)};
  CMimEpistasisRow pairs[] = {Pair(1, 0, 1)};
  SortQtlModel(1, qtl, 1, pairs);
  EXPECT_EQ(pairs[0].qtl1, 1);
  EXPECT_EQ(pairs[0].qtl2, 0);
}

TEST(GenotypeCodeTest, CodesSymbolsByTheirPlaceInTheTable) {
  const std::string table[] = {"A", "H", "B", "D", "C", "-"};
  const struct {
    const char* symbol;
    int mode;
    int code;
    int informative;
  } cases[] = {
      {"A", 1, 0, 1}, {"H", 1, 1, 1}, {"B", 1, 2, 0}, {"a", 1, 2, 0},  // exact case
      {"A", 3, 0, 1}, {"H", 3, 1, 1}, {"B", 3, 2, 1}, {"D", 3, 3, 0},
      {"C", 3, 4, 0}, {"-", 3, 5, 0}, {"X", 3, 5, 0},
  };
  for (const auto& c : cases) {
    int informative = -1;
    EXPECT_EQ(GenotypeCode(informative, c.symbol, table, c.mode), c.code) << c.symbol;
    EXPECT_EQ(informative, c.informative) << c.symbol << " " << c.mode;
  }
  const std::string twice[] = {"A", "A", "B", "D", "C"};
  int informative = 0;
  EXPECT_EQ(GenotypeCode(informative, "A", twice, 3), 0);
}

}  // namespace
