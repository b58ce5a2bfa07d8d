/*
 * Covers the table in which a trait's QTL effects are viewed and edited: its texts and cell looks,
 * the cell a click selects, moving a QTL to another place, and the variance summary line. QTL are
 * numbered from 0 across the chromosomes in map order, while the table has title cells in row 0
 * and column 0. Effects and the genotype matrix live in the simulation parameters, so positions
 * and counts must be in place before the matrix is built and effects are set.
 */
#include "simulation/qtl_adjustment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulation/qtl_placement.h"

namespace {

// A trait of three QTL: two on chromosome 1 (at 10 and 40 cM), one on
// chromosome 2 (at 25 cM).
CSimulationParams ThreeQtl(int cross, double viRatio) {
  CSimulationParams params;
  params.m_cross = cross;
  params.m_chromnum = 2;
  // The arrays are sized after the chromosome count is known and before the entries of trait 0 are
  // filled. The QTL total, the counts per chromosome and the position lists must agree: 3 = 2 + 1.
  params.SizeTraitArrays();
  params.m_traitqtl[0] = 3;
  params.m_chromqtl[0] = {2, 1};
  params.m_qtlpos[0] = {{10.0, 40.0}, {25.0}};
  params.m_viratio[0] = viRatio;
  params.m_heritability[0] = 0.5;
  // Comes last because the matrix is computed from the cross and the positions set above.
  BuildQtlGenotypeMatrix(params, 0);
  return params;
}

TEST(QtlAdjustmentTest, ABackcrossTableShowsEachQtlAndItsEpistaticPairs) {
  CSimulationParams params = ThreeQtl(kSimCrossB1, 0.5);
  SetMainEffects(params, 0, 0, {0.5, 0.0});
  SetMainEffects(params, 0, 1, {-1.25, 0.0});
  // The four values are aa, ad, da and dd in that order; a backcross pair shows just the first.
  SetPairEffects(params, 0, 0, 2, {0.3, 0, 0, 0});
  SetPairEffects(params, 0, 1, 2, {5e-7, 0, 0, 0});  // too small to show
  const AdjustTable table = BuildAdjustTable(params, 0);
  // Five rows for title, position, chromosome, additive and dominance, then one per QTL: 5 + 3 =
  // 8. One title column plus three QTL gives 4. Pair (i, j), counted from 0, is therefore found at
  // row 5 + i, column 1 + j.
  ASSERT_EQ(table.rows, 8);
  ASSERT_EQ(table.cols, 4);
  const std::vector<std::vector<std::string>> expected = {
      {"QTLs", "   QTL - 1", "   QTL - 2", "   QTL - 3"},
      {"Position(cM)", "     10.0", "     40.0", "     25.0"},
      {"Chromosome", "1", "1", "2"},
      {"Additive", "0.5000      ", "-1.2500      ", "0.0000      "},
      {"Dominant", "        --  ", "        --  ", "        --  "},
      {"QTL - 1", "", "", "    0.3000"},
      {"QTL - 2", "", "", ""},
      {"QTL - 3", "", "", ""},
  };
  for (int row = 0; row < table.rows; ++row) {
    for (int col = 0; col < table.cols; ++col) {
      EXPECT_EQ(table.Text(row, col), expected[row][col]) << row << "," << col;
    }
  }
  using L = AdjustCellLook;
  EXPECT_EQ(table.Look(0, 2), L::kTitle);
  EXPECT_EQ(table.Look(6, 0), L::kTitle);
  EXPECT_EQ(table.Look(2, 3), L::kPlain);
  EXPECT_EQ(table.Look(5, 1), L::kGrey);  // the diagonal
  EXPECT_EQ(table.Look(7, 2), L::kGrey);  // below it
  EXPECT_EQ(table.Look(5, 2), L::kDark);  // no epistatic effect
  EXPECT_EQ(table.Look(5, 3), L::kEmphasised);
  // The effect of 5e-7 gets the same look as the pair (0, 1), which was never set.
  EXPECT_EQ(table.Look(6, 3), L::kDark);
}

TEST(QtlAdjustmentTest, AnF2PairShowsTheCodesOfItsEffects) {
  CSimulationParams params = ThreeQtl(kSimCrossSF2, 0.5);
  // The code lists the 1-based places of the nonzero effects: 0.2 and -0.4 sit first and third,
  // giving "1-3". A single dd effect gives "4".
  SetPairEffects(params, 0, 0, 1, {0.2, 0.0, -0.4, 0.0});
  SetPairEffects(params, 0, 0, 2, {0.0, 0.0, 0.0, 0.7});
  // Four different values, so that a swapped slot shows up below. Above the diagonal the two
  // matrices hold aa and ad, below it dd and da.
  SetPairEffects(params, 0, 1, 2, {0.1, 0.2, 0.3, 0.4});
  SetMainEffects(params, 0, 2, {1.0, -0.25});
  const AdjustTable table = BuildAdjustTable(params, 0);
  EXPECT_EQ(table.Text(5, 2), "1-3");
  EXPECT_EQ(table.Text(5, 3), "4");
  EXPECT_EQ(table.Text(6, 3), "1-2-3-4");
  EXPECT_EQ(table.Text(4, 3), "-0.2500      ");
  for (int col : {2, 3}) EXPECT_EQ(table.Look(5, col), AdjustCellLook::kEmphasised);
  EXPECT_EQ(F2PairCodes(params, 0, 0, 1), "1-3");
  // Each effect is stored where the generator reads it.
  EXPECT_EQ(params.m_addmatrix[0][1][2], 0.1);  // aa
  EXPECT_EQ(params.m_addmatrix[0][2][1], 0.4);  // dd
  EXPECT_EQ(params.m_dommatrix[0][1][2], 0.2);  // ad
  EXPECT_EQ(params.m_dommatrix[0][2][1], 0.3);  // da
}

TEST(QtlAdjustmentTest, AClickSelectsItsCellItsMirrorOrTheFirstPosition) {
  struct Case {
    int cross;
    double viRatio;
    int row, col;
    AdjustSelection selected;
  };
  // Below the diagonal the mirror swaps the two QTL: row 7, column 1 means QTL 3 and 1, which
  // becomes row 4 + 1 = 5, column 7 - 4 = 3. Cells that cannot be edited for this cross or without
  // epistasis fall back to (1, 1) and ask for focus on the position; the diagonal falls back there
  // without that request.
  const Case cases[] = {
      {kSimCrossB1, 0.5, 5, 3, {5, 3, false}},   // a pair cell
      {kSimCrossB1, 0.5, 7, 1, {5, 3, false}},   // below the diagonal: its mirror
      {kSimCrossSF2, 0.5, 6, 2, {1, 1, false}},  // on the diagonal
      {kSimCrossB1, 0.5, 2, 3, {2, 3, false}},   // a QTL's value
      {kSimCrossB1, 0.0, 5, 3, {1, 1, true}},    // no epistasis: no pair to edit
      {kSimCrossB1, 0.0, 7, 1, {1, 1, true}},
      {kSimCrossB1, 0.5, 4, 2, {1, 1, true}},    // a backcross has no dominance
      {kSimCrossSF2, 0.0, 4, 2, {4, 2, false}},
  };
  for (const Case& c : cases) {
    const AdjustSelection s =
        ResolveAdjustSelection(ThreeQtl(c.cross, c.viRatio), 0, c.row, c.col);
    EXPECT_EQ(s.row, c.selected.row) << c.row << "," << c.col;
    EXPECT_EQ(s.col, c.selected.col) << c.row << "," << c.col;
    EXPECT_EQ(s.focusPosition, c.selected.focusPosition) << c.row << "," << c.col;
  }
}

TEST(QtlAdjustmentTest, AMovedQtlTakesItsEffectsAndPairsToItsNewPlace) {
  // QTL 1 (chromosome 1, 10 cM) moves behind QTL 3 onto chromosome 2.
  for (int cross : {kSimCrossB1, kSimCrossSF2}) {
    SCOPED_TRACE(cross);
    CSimulationParams params = ThreeQtl(cross, 0.5);
    // A copy, not a reference, because the move rearranges the matrix and the old entry is
    // compared afterwards.
    const QtlMatrix r = params.m_qtlcorr[0];
    // The cross code serves as a truth value here: a nonzero one gets a dominance of minus the
    // additive effect, zero gets none.
    for (int q = 0; q < 3; ++q) SetMainEffects(params, 0, q, {q + 1.0, cross ? -(q + 1.0) : 0.0});
    // The digits identify each value: the first is the pair, the second the slot, 2 to 5 for aa,
    // ad, da, dd. So 0.24 is da of QTL 1 and 3.
    SetPairEffects(params, 0, 0, 1, {0.12, 0.13, 0.14, 0.15});
    SetPairEffects(params, 0, 0, 2, {0.22, 0.23, 0.24, 0.25});
    SetPairEffects(params, 0, 1, 2, {0.32, 0.33, 0.34, 0.35});

    // The result is the new index. By chromosome and then position the order is now 40 | 25, 30,
    // which puts the moved QTL at index 2.
    EXPECT_EQ(MoveTraitQtl(params, 0, 0, 1, 30.0), 2);
    EXPECT_EQ(params.m_chromqtl[0], (std::vector<int>{1, 2}));
    EXPECT_EQ(params.m_qtlpos[0][0], (std::vector<double>{40.0}));
    EXPECT_EQ(params.m_qtlpos[0][1], (std::vector<double>{25.0, 30.0}));
    // Old QTL 2, 3, 1 are now 1, 2, 3.
    EXPECT_EQ(MainEffects(params, 0, 0).additive, 2.0);
    EXPECT_EQ(MainEffects(params, 0, 1).additive, 3.0);
    EXPECT_EQ(MainEffects(params, 0, 2).additive, 1.0);
    EXPECT_EQ(MainEffects(params, 0, 2).dominance, cross ? -1.0 : 0.0);
    const QtlPairEffects kept = PairEffects(params, 0, 0, 1);  // old (2, 3): same order
    EXPECT_EQ(kept.aa, 0.32);
    const QtlPairEffects flipped = PairEffects(params, 0, 0, 2);  // old (1, 2): order turned
    EXPECT_EQ(flipped.aa, 0.12);
    if (cross == kSimCrossSF2) {
      // Additive of old 1 with dominance of old 2 is now dominance of the
      // first with additive of the second.
      EXPECT_EQ(flipped.da, 0.13);
      EXPECT_EQ(flipped.ad, 0.14);
      EXPECT_EQ(flipped.dd, 0.15);
    }
    // Matrix entries travel with their QTL: old QTL 1 and 2 now have indexes 2 and 0, so the old
    // entry (0, 1) is found at (2, 0).
    EXPECT_EQ(params.m_qtlcorr[0][2][0], r[0][1]);

    // Nowhere to go: nothing changes.
    EXPECT_EQ(MoveTraitQtl(params, 0, 1, 2, 5.0), -1);
    // The valid chromosome indexes are 0 and 1, so both 2 and -1 are refused with -1, as is a
    // position below 0 cM.
    EXPECT_EQ(MoveTraitQtl(params, 0, 1, -1, 5.0), -1);
    EXPECT_EQ(MoveTraitQtl(params, 0, 1, 0, -0.5), -1);
    EXPECT_EQ(params.QtlPositions(0), (std::vector<double>{40.0, 25.0, 30.0}));
  }
}

TEST(QtlAdjustmentTest, TheSummaryGivesTheVarianceComponentsAndTheirRatios) {
  CSimulationParams backcross = ThreeQtl(kSimCrossB1, 0.0);
  // Reduces the trait to one QTL; counts, positions and total change together before the matrix is
  // rebuilt.
  backcross.m_chromqtl[0] = {0, 1};
  backcross.m_qtlpos[0] = {{}, {25.0}};
  backcross.m_traitqtl[0] = 1;
  BuildQtlGenotypeMatrix(backcross, 0);
  SetMainEffects(backcross, 0, 0, {2.0, 0.0});  // Va = 1
  EXPECT_EQ(AdjustVarianceSummary(backcross, 0),
            " QTL Positions and Effects (Va=1.000, Vi=0.000, Ve=1.000, Vi/Va=0.000, h^2=0.500)");

  CSimulationParams f2 = backcross;
  f2.m_cross = kSimCrossSF2;
  // The matrix depends on the cross, its diagonal being 1 for a backcross and 0.25 for an F2, so
  // the one copied along cannot be kept.
  BuildQtlGenotypeMatrix(f2, 0);
  // With a = 1 and d = 2 this gives Va = 0.5 and Vd = 1. A heritability of 0.5 makes Ve equal the
  // genetic variance, 1.5. The Vd parts appear in the F2 text and not in the backcross one.
  SetMainEffects(f2, 0, 0, {1.0, 2.0});  // Va = a^2 / 2, Vd = d^2 / 4
  EXPECT_EQ(AdjustVarianceSummary(f2, 0),
            " QTL Positions and Effects (Va=0.500, Vd=1.000, Vi=0.000, Ve=1.500, Vd/Va=2.000, "
            "Vi/Va=0.000, h^2=0.500)");
}

}  // namespace
