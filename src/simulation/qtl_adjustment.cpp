/*
 * Shows and edits the QTL of one simulated trait, whose effects lie in square matrices: main
 * effects on the diagonal, pair effects off it. The main-effect and pair-effect accessors hide the
 * difference between a backcross, with one matrix, and an SF2 cross, with two. BuildAdjustTable
 * reads through them to fill the grid, and ResolveAdjustSelection turns a click on that grid into
 * the cell to select. MoveTraitQtl keeps the QTL in map order and renumbers the matrices to match,
 * so QTL numbers held from before a move may no longer fit.
 */
#include "simulation/qtl_adjustment.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <utility>

#include "foundation/format_text.h"
#include "simulation/variance_components.h"

namespace {

// Indexed by table row, so there must be an entry for each row above the pair block, in the order
// BuildAdjustTable fills them.
constexpr const char* kRowTitles[] = {"QTLs", "Position(cM)", "Chromosome", "Additive",
                                      "Dominant"};

bool IsShown(double effect) { return std::fabs(effect) > kAdjustShownEffect; }

// A trait without additive variance gives 0 instead of a division by zero.
double Ratio(double part, double va) { return va != 0.0 ? part / va : 0.0; }

// The trait's QTL count as its position lists hold it.
int QtlCount(const CSimulationParams& params, int trait) {
  return std::min(static_cast<int>(params.QtlPositions(trait).size()), kSimMaxQtl);
}

// The matrix with its rows and columns renumbered: entry [i][j] goes to
// [to[i]][to[j]].
QtlMatrix Renumbered(const QtlMatrix& matrix, const std::vector<int>& to) {
  // Starts from an empty matrix, so entries outside the first n rows and columns are not carried
  // over.
  QtlMatrix moved{};
  const std::size_t n = to.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) moved[to[i]][to[j]] = matrix[i][j];
  }
  return moved;
}

// The SF2 additive matrix renumbered: its upper triangle holds each pair's
// additive-by-additive effect and its lower triangle the
// dominance-by-dominance effect, whichever QTL of the pair comes first.
QtlMatrix RenumberedF2Additive(const QtlMatrix& matrix, const std::vector<int>& to) {
  QtlMatrix moved{};
  const std::size_t n = to.size();
  for (std::size_t i = 0; i < n; ++i) {
    moved[to[i]][to[i]] = matrix[i][i];
    for (std::size_t j = i + 1; j < n; ++j) {
      // If QTL 0 and 1 become 2 and 1, the additive-by-additive effect goes from [0][1] to [1][2]
      // and the dominance-by-dominance effect from [1][0] to [2][1]. Plain renumbering would put
      // each in the other's triangle.
      const int first = std::min(to[i], to[j]);
      const int second = std::max(to[i], to[j]);
      moved[first][second] = matrix[i][j];
      moved[second][first] = matrix[j][i];
    }
  }
  return moved;
}

}  // namespace

bool HasEpistasis(const CSimulationParams& params, int trait) {
  // Goes by the trait's ratio setting, not by the matrices: pair effects may be stored while this
  // is false.
  return std::fabs(params.m_viratio[static_cast<std::size_t>(trait)]) >= kAdjustShownEffect;
}

std::string F2PairCodes(const CSimulationParams& params, int trait, int a, int b) {
  const QtlPairEffects pair = PairEffects(params, trait, a, b);
  std::string codes;
  const std::pair<double, const char*> effects[] = {
      {pair.aa, "1"}, {pair.ad, "2"}, {pair.da, "3"}, {pair.dd, "4"}};
  // The order of the list is the order of the codes: aa = 0.5 and da = -0.2 with the others 0 give
  // "1-3".
  for (const auto& [effect, code] : effects) {
    if (!IsShown(effect)) continue;
    if (!codes.empty()) codes += "-";
    codes += code;
  }
  return codes;
}

AdjustTable BuildAdjustTable(const CSimulationParams& params, int trait) {
  const int n = QtlCount(params, trait);
  const std::vector<double> positions = params.QtlPositions(trait);
  const std::vector<int> chromosomes = params.QtlChromosomes(trait);
  AdjustTable table;
  // Three QTL give 8 rows and 4 columns, so 32 cells; texts and looks share one row-by-row index
  // and must have the same size.
  table.rows = n + kAdjustPairRow;
  table.cols = n + 1;
  table.texts.assign(static_cast<std::size_t>(table.rows * table.cols), std::string());
  table.looks.assign(table.texts.size(), AdjustCellLook::kPlain);
  auto set = [&](int row, int col, std::string text, AdjustCellLook look) {
    const auto index = static_cast<std::size_t>(row * table.cols + col);
    table.texts[index] = std::move(text);
    table.looks[index] = look;
  };
  for (int row = 0; row < kAdjustPairRow; ++row) set(row, 0, kRowTitles[row], AdjustCellLook::kTitle);
  for (int j = 1; j <= n; ++j) {
    // The table counts QTL and chromosomes from 1, the parameters from 0, hence the j - 1 here and
    // the + 1 on the chromosome.
    const QtlMainEffects effects = MainEffects(params, trait, j - 1);
    set(0, j, FormatText("   QTL - %d", j), AdjustCellLook::kTitle);
    set(1, j, FormatText("%9.1f", positions[static_cast<std::size_t>(j - 1)]), AdjustCellLook::kPlain);
    set(2, j, FormatText("%d", chromosomes[static_cast<std::size_t>(j - 1)] + 1),
        AdjustCellLook::kPlain);
    set(3, j, FormatText("%.4f      ", effects.additive), AdjustCellLook::kPlain);
    set(4, j, params.IsF2() ? FormatText("%.4f      ", effects.dominance) : "        --  ",
        AdjustCellLook::kPlain);
  }
  for (int i = 1; i <= n; ++i) {
    // QTL 1 gets row 5, the first row of the pair block.
    const int row = i + kAdjustPairRow - 1;
    set(row, 0, FormatText("QTL - %d", i), AdjustCellLook::kTitle);
    for (int j = 1; j <= n; ++j) {
      // Each pair is shown once, above the diagonal; the row of the last QTL is therefore grey
      // throughout.
      if (i >= j) {
        set(row, j, "", AdjustCellLook::kGrey);
      } else if (params.IsF2()) {
        set(row, j, F2PairCodes(params, trait, i - 1, j - 1), AdjustCellLook::kEmphasised);
      } else if (const double aa = PairEffects(params, trait, i - 1, j - 1).aa; IsShown(aa)) {
        set(row, j, FormatText("    %.4f", aa), AdjustCellLook::kEmphasised);
      } else {
        set(row, j, "", AdjustCellLook::kDark);
      }
    }
  }
  return table;
}

AdjustSelection ResolveAdjustSelection(const CSimulationParams& params, int trait, int row,
                                       int col) {
  const int p = row - kAdjustPairRow;
  const int q = col - 1;
  const bool dominanceRow = row == kAdjustPairRow - 1;
  if (!params.IsF2() && dominanceRow) return {1, 1, true};
  // Comes before the mirror and diagonal cases, so that without epistasis no pair cell can be
  // selected.
  if (p >= 0 && !HasEpistasis(params, trait)) return {1, 1, true};
  // A click on row 7, column 1 has p = 2 and q = 0 and selects row 5, column 3: the same pair,
  // with the lower QTL as the row.
  if (p >= 0 && p > q) return {q + kAdjustPairRow, p + 1, false};
  if (p >= 0 && p == q) return {1, 1, false};
  return {row, col, false};
}

QtlMainEffects MainEffects(const CSimulationParams& params, int trait, int q) {
  const auto t = static_cast<std::size_t>(trait);
  if (params.IsF2()) return {params.m_addmatrix[t][q][q], params.m_dommatrix[t][q][q]};
  return {params.m_bceffect[t][q][q], 0.0};
}

void SetMainEffects(CSimulationParams& params, int trait, int q, const QtlMainEffects& effects) {
  const auto t = static_cast<std::size_t>(trait);
  if (params.IsF2()) {
    params.m_addmatrix[t][q][q] = effects.additive;
    params.m_dommatrix[t][q][q] = effects.dominance;
  } else {
    params.m_bceffect[t][q][q] = effects.additive;
  }
}

// Expects a < b. In an SF2 cross the upper triangles hold aa and ad and the lower ones dd and da,
// so swapped arguments would exchange aa with dd and ad with da.
QtlPairEffects PairEffects(const CSimulationParams& params, int trait, int a, int b) {
  const auto t = static_cast<std::size_t>(trait);
  if (!params.IsF2()) return {params.m_bceffect[t][a][b], 0.0, 0.0, 0.0};
  const QtlMatrix& additive = params.m_addmatrix[t];
  const QtlMatrix& dominance = params.m_dommatrix[t];
  return {additive[a][b], dominance[a][b], dominance[b][a], additive[b][a]};
}

void SetPairEffects(CSimulationParams& params, int trait, int a, int b,
                    const QtlPairEffects& effects) {
  const auto t = static_cast<std::size_t>(trait);
  // The backcross matrix is kept symmetric, so both halves are written; ad, da and dd are dropped.
  if (!params.IsF2()) {
    params.m_bceffect[t][a][b] = effects.aa;
    params.m_bceffect[t][b][a] = effects.aa;
    return;
  }
  params.m_addmatrix[t][a][b] = effects.aa;
  params.m_addmatrix[t][b][a] = effects.dd;
  params.m_dommatrix[t][a][b] = effects.ad;
  params.m_dommatrix[t][b][a] = effects.da;
}

int MoveTraitQtl(CSimulationParams& params, int trait, int q, int c, double x) {
  // Written as a negated comparison so that a NaN position is refused too.
  if (c < 0 || c >= params.m_chromnum || !(x >= 0.0)) return -1;
  const auto t = static_cast<std::size_t>(trait);
  // The work is done on copies, and the parameters are written only after the last check, so a
  // return of -1 leaves them untouched.
  std::vector<int> chromosomes = params.QtlChromosomes(trait);
  std::vector<double> positions = params.QtlPositions(trait);
  const int n = static_cast<int>(positions.size());
  if (q < 0 || q >= n) return -1;
  chromosomes[static_cast<std::size_t>(q)] = c;
  positions[static_cast<std::size_t>(q)] = x;
  // The others keep their order; the moved QTL goes behind those at or
  // before its place.
  std::vector<int> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  order.erase(order.begin() + q);
  auto before = [&](int other) {
    const auto o = static_cast<std::size_t>(other);
    return chromosomes[o] < c || (chromosomes[o] == c && positions[o] <= x);
  };
  // The binary search relies on the remaining QTL being sorted by chromosome and position already.
  const auto place = std::partition_point(order.begin(), order.end(), before);
  const int moved = static_cast<int>(place - order.begin());
  order.insert(place, q);
  std::vector<int> to(static_cast<std::size_t>(n));
  // Inverts the order, from place-to-old-number into old-number-to-place. When QTL 0 of three
  // moves to the end, order is {1, 2, 0} and to is {2, 0, 1}.
  for (int k = 0; k < n; ++k) to[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])] = k;

  // Filling the lists in the new order keeps each chromosome's positions ascending.
  std::vector<std::vector<double>> perChromosome(static_cast<std::size_t>(params.m_chromnum));
  for (int k : order) {
    perChromosome[static_cast<std::size_t>(chromosomes[static_cast<std::size_t>(k)])].push_back(
        positions[static_cast<std::size_t>(k)]);
  }
  for (int chromosome = 0; chromosome < params.m_chromnum; ++chromosome) {
    const auto index = static_cast<std::size_t>(chromosome);
    // The counts must be taken before the lists are moved into the parameters below.
    params.m_chromqtl[t][index] = static_cast<int>(perChromosome[index].size());
  }
  params.m_qtlpos[t] = std::move(perChromosome);
  params.m_qtlcorr[t] = Renumbered(params.m_qtlcorr[t], to);
  if (params.IsF2()) {
    params.m_addmatrix[t] = RenumberedF2Additive(params.m_addmatrix[t], to);
    // Plain renumbering is right here: when a pair changes order, its ad entry lands in the da
    // triangle, which fits because the QTL with the additive part is now the second.
    params.m_dommatrix[t] = Renumbered(params.m_dommatrix[t], to);
  } else {
    params.m_bceffect[t] = Renumbered(params.m_bceffect[t], to);
  }
  return moved;
}

std::string AdjustVarianceSummary(const CSimulationParams& params, int trait) {
  const SimVarianceComponents v = TraitVarianceComponents(params, trait);
  const double h2 = params.m_heritability[static_cast<std::size_t>(trait)];
  // Ve is derived anew from vg and the heritability, so an edited effect can change it while h^2
  // stays as set.
  const double ve = ResidualVariance(v.vg, h2);
  if (params.IsF2()) {
    return FormatText(
        " QTL Positions and Effects (Va=%.3f, Vd=%.3f, Vi=%.3f, Ve=%.3f, Vd/Va=%.3f, "
        "Vi/Va=%.3f, h^2=%.3f)",
        v.va, v.vd, v.vi, ve, Ratio(v.vd, v.va), Ratio(v.vi, v.va), h2);
  }
  return FormatText(" QTL Positions and Effects (Va=%.3f, Vi=%.3f, Ve=%.3f, Vi/Va=%.3f, h^2=%.3f)",
                    v.va, v.vi, ve, Ratio(v.vi, v.va), h2);
}
