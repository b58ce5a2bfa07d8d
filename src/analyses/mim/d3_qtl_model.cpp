/*
 * Operates on Design III QTL models held as plain arrays: it loads and fits one, finds how far a
 * QTL may move, looks for nearby markers and sorts the QTL. Main-effect flags are indexed by QTL
 * and epistasis flags by pair number, so a reordering has to translate the pair flags through the
 * old and new indices.
 */
#include "analyses/mim/d3_qtl_model.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "analyses/mim/mim_design3_model.h"
#include "analyses/mim/mim_parameters.h"
#include "dataset/source_data.h"

double FitDesign3Spec(const std::atomic<bool>* stop, int k, CMimDesign3Model* const* models,
                      const CD3ModelSpec& spec, int& iterations, int full) {
  CMimDesign3Model& model = *models[k];
  model.SetQtlPositions(spec.chromosome, spec.position);
  model.SetMainEffects(spec.additive, spec.dominance);
  model.SetEpistasis(spec.aadd, spec.adda);
  return model.Fit(stop, iterations, full, 1);
}

int D3QtlMoveRange(double& left, double& right, double& next, int m, int i, const CSourceData& data,
                   const CD3ModelSpec& spec) {
  const int c = spec.chromosome[i];
  const double x = spec.position[i];
  const int markers = c >= 0 && c < data.m_chromosomeCount ? data.m_markerCounts[c] : 0;
  left = 0.0;
  right = markers > 0 ? data.m_markers[c][markers - 1].m_position - 0.5 : 0.0;
  int result = 0;
  for (int j = 0; j < m; ++j) {
    if (j == i || spec.chromosome[j] != c || markers == 0) continue;
    const double xj = spec.position[j];
    int before = -1;
    int after = -1;
    data.FindFlankingMarkers(c, xj, before, after);
    // A QTL outside the markers counts as lying at the first or last one.
    if (after < 0) after = markers - 1;
    if (before < 0) before = 0;
    // A QTL at the same position as QTL i counts as lying before it. The bound can pass x itself:
    // with markers at 10 and 20, x = 15 and another QTL at 12, left becomes 20.
    if (xj <= x && xj > left) {
      left = data.m_markers[c][after].m_position;
    } else if (xj > x && xj < right) {
      // Written only in this branch, so next keeps the caller's value when the function returns 0.
      next = xj + 1.0;
      right = data.m_markers[c][before].m_position;
      result = 1;
    }
  }
  // The range begins no earlier than the chromosome's first marker, which
  // need not lie at 0 cM.
  if (markers > 0) left = std::max(left, data.m_markers[c][0].m_position);
  return result;
}

int MarkerWithinWindow(int chromosome, double x, double d, const CSourceData& data) {
  if (chromosome < 0 || chromosome >= data.m_chromosomeCount) return 0;
  for (int k = 0; k < data.m_markerCounts[chromosome]; ++k) {
    const double position = data.m_markers[chromosome][k].m_position;
    if (position > x - d && position < x + d) return 1;
  }
  return 0;
}

void SortD3QtlModel(int m, CD3ModelSpec& spec, int& tracked) {
  const int pairs = m * (m - 1) / 2;
  // The flags are copied first because the renumbering below clears and refills the same arrays.
  const std::vector<int> aadd(spec.aadd, spec.aadd + pairs);
  const std::vector<int> adda(spec.adda, spec.adda + pairs);
  std::vector<int> order(m);
  for (int j = 0; j < m; ++j) order[j] = j;
  for (int pass = m - 1; pass >= 1; --pass) {
    for (int j = 0; j < pass; ++j) {
      // The combined key puts chromosome before position as long as positions stay below 1000 cM.
      if (spec.chromosome[j] * 1000.0 + spec.position[j] >
          spec.chromosome[j + 1] * 1000.0 + spec.position[j + 1]) {
        std::swap(spec.chromosome[j], spec.chromosome[j + 1]);
        std::swap(spec.position[j], spec.position[j + 1]);
        std::swap(order[j], order[j + 1]);
      }
    }
  }
  std::vector<int> newIndex(m);
  // order maps new index to old, and newIndex is its inverse. Chromosomes 2, 0, 1 give order 1, 2,
  // 0 and newIndex 2, 0, 1.
  for (int j = 0; j < m; ++j) newIndex[order[j]] = j;
  if (m > 0 && tracked >= 0 && tracked < m) tracked = newIndex[tracked];
  for (int k = 0; k < pairs; ++k) {
    spec.aadd[k] = 0;
    spec.adda[k] = 0;
  }
  for (int k = 0; k < pairs; ++k) {
    int a = 0;
    int b = 0;
    PairNumberToQtls(k, m, a, b);
    int first = newIndex[a];
    int second = newIndex[b];
    // Sorting may reverse a pair, so the smaller index is put first before its number is looked
    // up. In the example above, old pair (0, 1) becomes (2, 0) and is stored as (0, 2).
    if (second < first) std::swap(first, second);
    const int number = QtlsToPairNumber(first, second, m);
    if (aadd[k] == 1) spec.aadd[number] = 1;
    if (adda[k] == 1) spec.adda[number] = 1;
  }
}
