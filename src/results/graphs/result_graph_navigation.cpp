// Stepping through traits and chromosomes, and the display switches that
// move the graph's margins or change its scale.

#include <algorithm>

#include "results/graphs/result_graph_display.h"

int ResultGraphDisplay::FirstShownTrait() const {
  auto found = std::find(m_traitsel.begin(), m_traitsel.end(), 1);
  return found == m_traitsel.end() ? -1 : static_cast<int>(found - m_traitsel.begin());
}

void ResultGraphDisplay::StepTrait(int direction) {
  const int shown = FirstShownTrait();
  const int next = shown + direction;
  // With no trait shown, shown is -1 and a step of +1 would make next 0, a valid index, so shown
  // is tested on its own. A step past either end changes nothing.
  if (shown < 0 || next < 0 || next >= m_ntraits) return;
  m_traitsel[shown] = 0;
  m_traitsel[next] = 1;
  RecomputeScales();
}

void ResultGraphDisplay::ShowAllTraits(bool all) {
  for (int t = 0; t < m_ntraits; ++t) m_traitsel[t] = all || t == 0 ? 1 : 0;
  // UpdateQtlBand reads this count, so it is set before that call. A result without traits gives
  // 0.
  m_nseltraits = all ? m_ntraits : std::min(1, m_ntraits);
  RecomputeScales();
  UpdateQtlBand();
}

int ResultGraphDisplay::FirstShownSlot() const {
  for (int slot = 0; slot < static_cast<int>(m_chromslot.size()); ++slot)
    if (m_chromslot[slot] > 0) return slot;
  return -1;
}

void ResultGraphDisplay::StepChromosome(int direction) {
  const int shown = FirstShownSlot();
  const int next = shown + direction;
  if (shown < 0 || next < 0 || next >= static_cast<int>(m_chromslot.size())) return;
  // A slot's sign is its visibility, so negating it keeps the chromosome's number and its place in
  // the display order.
  m_chromslot[shown] = -m_chromslot[shown];
  m_chromslot[next] = -m_chromslot[next];
  ComputeChromosomeSpans();
  RecomputeScales();
}

void ResultGraphDisplay::UpdateQtlBand() {
  // DrawQtlIntervals spaces its rows 12 thousandths apart, so three shown traits need 12 * 3 + 20
  // = 56.
  m_qtlband = Shown().m_qtlflag != 0 && m_showqtl == 1 ? 12 * m_nseltraits + 20 : 30;
}

void ResultGraphDisplay::ApplyLegendMargins() {
  const bool right = m_legend == 1 && m_legendright == 1;
  m_lodmargin.top = m_legend == 1 && m_legendright != 1 ? 80 : 30;
  m_lodmargin.right = right ? 200 : 30;
  m_effmargin.right = m_lodmargin.right;
  ComputeLayout();
}

void ResultGraphDisplay::ApplyMarkerNameMargins() {
  m_lodmargin.bottom = m_markernames == 1 ? 180 : 60;
  m_effmargin.top = 10;
  ComputeLayout();
}

void ResultGraphDisplay::ApplyChromosomeNameMargins() {
  m_effmargin.top = m_chromnames == 1 ? 20 : 10;
  ComputeLayout();
}

void ResultGraphDisplay::SwitchLrScale() {
  // The test at 4.0 lies between the two divisors, 1.0 and 4.605. The divisor changes first
  // because the axis top is wanted in the new unit.
  m_lrdiv = m_lrdiv >= 4.0 ? 1.0 : kLodDivisor;
  m_ymax = MaxProfileValue(1);
}
