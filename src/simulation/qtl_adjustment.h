#pragma once
// The QTL of one simulated trait as the parameter-adjusting dialog shows and
// edits them: the QTL table (a column per QTL with its position, chromosome
// and main effects, and below them a block whose cell in row i + 4 and
// column j, i < j, belongs to the pair of QTL i and j, both from 1), the
// cell a click selects, the effects of one QTL or pair, moving a QTL, and
// the summary of the trait's variance components.

#include <string>
#include <vector>

#include "simulation/simulation_params.h"

// Effects of at most this size count as absent.
inline constexpr double kAdjustShownEffect = 1e-6;
// The rows above the pair block.
inline constexpr int kAdjustPairRow = 5;

enum class AdjustCellLook {
  kTitle,       // a title row or column
  kPlain,       // a value of a QTL
  kGrey,        // on or below the diagonal of the pair block: empty
  kDark,        // a backcross pair without an epistatic effect: empty
  kEmphasised,  // a pair's effects, bold on white
};

struct AdjustTable {
  int rows = 0;
  int cols = 0;
  std::vector<std::string> texts;  // row by row
  std::vector<AdjustCellLook> looks;
  const std::string& Text(int row, int col) const { return texts[Index(row, col)]; }
  AdjustCellLook Look(int row, int col) const { return looks[Index(row, col)]; }

 private:
  std::size_t Index(int row, int col) const { return static_cast<std::size_t>(row * cols + col); }
};

// The table of a trait with n QTL: n + 1 columns and n + 5 rows. Column 0
// holds the titles "QTLs", "Position(cM)", "Chromosome", "Additive",
// "Dominant" and "QTL - i"; column j holds QTL j's title, position, chromosome,
// additive and dominance effect ("--" in a backcross). A backcross pair with
// an epistatic effect shows its value; an SF2 pair shows which of its
// additive-by-additive (1), additive-by-dominance (2), dominance-by-additive
// (3) and dominance-by-dominance (4) effects it has, joined with "-".
AdjustTable BuildAdjustTable(const CSimulationParams& params, int trait);

// The codes of an SF2 pair's effects ("1-3", "4", or empty).
std::string F2PairCodes(const CSimulationParams& params, int trait, int a, int b);

// The cell that a click on (row, col) selects: a click below the pair
// block's diagonal selects its mirror cell above it, one on the diagonal the
// first QTL's position; in a trait without epistasis any pair cell, and in a
// backcross the dominance row, select the first QTL's position and ask for
// the focus on the position edit.
struct AdjustSelection {
  int row = 1;
  int col = 1;
  bool focusPosition = false;
};
AdjustSelection ResolveAdjustSelection(const CSimulationParams& params, int trait, int row,
                                       int col);

// True when the trait simulates epistatic effects (its Vi/Va ratio is not
// 0), so that its pairs can be edited.
bool HasEpistasis(const CSimulationParams& params, int trait);

// The main effects of QTL q (from 0) and the epistatic effects of the pair
// a < b. A backcross has no dominance effects and only the
// additive-by-additive effect of a pair.
struct QtlMainEffects {
  double additive = 0.0;
  double dominance = 0.0;
};
struct QtlPairEffects {
  double aa = 0.0;
  double ad = 0.0;
  double da = 0.0;
  double dd = 0.0;
};
QtlMainEffects MainEffects(const CSimulationParams& params, int trait, int q);
void SetMainEffects(CSimulationParams& params, int trait, int q, const QtlMainEffects& effects);
QtlPairEffects PairEffects(const CSimulationParams& params, int trait, int a, int b);
void SetPairEffects(CSimulationParams& params, int trait, int a, int b,
                    const QtlPairEffects& effects);

// Moves QTL q (from 0) of the trait to chromosome c (from 0) at x cM and
// puts it in its place in the order of the trait's QTL (by chromosome, then
// position). Its effects, its pairs' effects and its rows of the genotype
// covariance matrix move with it; a pair whose QTL change order keeps each
// effect's meaning. Returns the QTL's new number, or -1, changing nothing,
// when c is not a chromosome of the study or x is negative.
int MoveTraitQtl(CSimulationParams& params, int trait, int q, int c, double x);

// " QTL Positions and Effects (Va=..., Vi=..., Ve=..., Vi/Va=..., h^2=...)"
// for a backcross, with Vd and Vd/Va for an SF2 cross, from the trait's
// effects and genotype covariance matrix as they are.
std::string AdjustVarianceSummary(const CSimulationParams& params, int trait);
