// The result-graph window's navigation (stepping, selecting and showing all
// traits and chromosomes), its display switches and its settings dialogs.

#include "app/graphs/graph_params_dlg.h"
#include "app/graphs/hypothesis_dlg.h"
#include "app/graphs/result_graph_dlg.h"
#include "app/graphs/select_traits_dlg.h"
#include "resources/result_graph_ids.h"

namespace ui = platform::ui;
namespace graph_cmd = resources::graph_cmd;

void CResultGraphDlg::RegisterNavigation() {
  OnCommandId(graph_cmd::kNextTrait, [this] { OnStepTrait(1); });
  OnCommandId(graph_cmd::kPrevTrait, [this] { OnStepTrait(-1); });
  OnCommandId(graph_cmd::kNextChrom, [this] { OnStepChromosome(1); });
  OnCommandId(graph_cmd::kPrevChrom, [this] { OnStepChromosome(-1); });
  OnCommandId(graph_cmd::kSelectTraits, [this] { OnSelectTraits(); });
  OnCommandId(graph_cmd::kSelectChroms, [this] { OnSelectChromosomes(); });
  OnCommandId(graph_cmd::kAllTraits, [this] { OnShowAllTraits(); });
  OnCommandId(graph_cmd::kAllChroms, [this] { OnShowAllChromosomes(); });
}

// The direction is 1 for the next trait and -1 for the previous one. AnswerFromDisplay enables
// these commands while exactly one trait is shown and there is one to step to.
void CResultGraphDlg::OnStepTrait(int direction) {
  m_graph.StepTrait(direction);
  Invalidate(true);
}

void CResultGraphDlg::OnStepChromosome(int direction) {
  m_graph.StepChromosome(direction);
  Invalidate(true);
}

// The dialog works on its own copy of the selection, so cancelling leaves the graph untouched. It
// gets the result as a pointer, which it needs only while DoModal runs.
void CResultGraphDlg::OnSelectTraits() {
  CSelectTraitsDlg dialog(this);
  dialog.m_caption = "Traits Selection Dialog";
  dialog.m_mode = CSelectTraitsDlg::kTraitMode;
  dialog.m_result = &m_graph.Shown();
  dialog.m_traitsel = m_graph.m_traitsel;
  dialog.m_nseltraits = m_graph.m_nseltraits;
  if (dialog.DoModal() != platform::IDOK) return;
  m_graph.m_traitsel = dialog.m_traitsel;
  m_graph.m_nseltraits = dialog.m_nseltraits;
  // The text names what the toggle will do next. OnShowAllTraits tests the same count: with three
  // traits selected, the command leads back to one.
  SetCommandText(graph_cmd::kAllTraits,
                 m_graph.m_nseltraits == 1 ? "Show &All Traits" : "Show &One Trait");
  // The scales and the QTL band are brought up to date after the new selection is stored and
  // before the repaint.
  m_graph.RecomputeScales();
  m_graph.UpdateQtlBand();
  Invalidate(true);
}

void CResultGraphDlg::OnSelectChromosomes() {
  CSelectTraitsDlg dialog(this);
  dialog.m_caption = "Chromosomes Selection Dialog";
  dialog.m_mode = CSelectTraitsDlg::kChromosomeMode;
  dialog.m_result = &m_graph.Shown();
  dialog.m_chromslot = m_graph.m_chromslot;
  dialog.m_nselchroms = m_graph.m_nselchroms;
  if (dialog.DoModal() != platform::IDOK) return;
  m_graph.m_chromslot = dialog.m_chromslot;
  // Has to follow the assignment of m_chromslot, and comes before the scales are recomputed.
  m_graph.ComputeChromosomeSpans();
  SetCommandText(graph_cmd::kAllChroms,
                 m_graph.m_nselchroms == 1 ? "Show &All Chroms" : "Show &First Chrom");
  m_graph.RecomputeScales();
  Invalidate(true);
}

void CResultGraphDlg::OnShowAllTraits() {
  // The count is read before ShowAllTraits changes the selection. With one of four traits shown,
  // all is true, and the command then offers the way back to the first trait.
  const bool all = m_graph.m_nseltraits == 1;
  m_graph.ShowAllTraits(all);
  SetCommandText(graph_cmd::kAllTraits, all ? "Show &First Trait" : "Show &All Traits");
  Invalidate(true);
}

void CResultGraphDlg::OnShowAllChromosomes() {
  // Taken before the toggle, because afterwards the count describes the new selection and the
  // command text would come out reversed.
  const bool all = m_graph.m_nselchroms == 1;
  m_graph.ToggleAllChromosomes();
  SetCommandText(graph_cmd::kAllChroms, all ? "Show &First Chrom" : "Show &All Chroms");
  Invalidate(true);
}

// The handlers copy flip because they outlive this function. It turns 1 into 0 and any other value
// into 1.
void CResultGraphDlg::RegisterSwitches() {
  // Each flips its setting and repaints; AnswerFromDisplay shows the state.
  auto flip = [](int& flag) { flag = flag == 1 ? 0 : 1; };
  // The scale is kept as the divisor m_lrdiv and not as a 0 or 1 flag, so the display switches it
  // itself.
  OnCommandId(graph_cmd::kLrScale, [this] {
    m_graph.SwitchLrScale();
    Invalidate(true);
  });
  OnCommandId(graph_cmd::kBlackWhite, [this, flip] {
    flip(m_graph.m_bw);
    Invalidate(true);
  });
  OnCommandId(graph_cmd::kColourBackground, [this, flip] {
    flip(m_graph.m_colorbg);
    Invalidate(true);
  });
  OnCommandId(graph_cmd::kThresholdLines, [this, flip] {
    flip(m_graph.m_showthresh);
    Invalidate(true);
  });
  OnCommandId(graph_cmd::kHorizontalGrids, [this, flip] {
    flip(m_graph.m_hgrid);
    Invalidate(true);
  });
  OnCommandId(graph_cmd::kVerticalGrids, [this, flip] {
    flip(m_graph.m_vgrid);
    Invalidate(true);
  });
  OnCommandId(graph_cmd::kLegend, [this, flip] {
    flip(m_graph.m_legend);
    // The margins are applied once the setting has its new value and before the repaint, so that
    // the graph is laid out for the legend's new state. Marker names and chromosome names follow
    // the same order.
    m_graph.ApplyLegendMargins();
    Invalidate(true);
  });
  OnCommandId(graph_cmd::kMarkerNames, [this, flip] {
    flip(m_graph.m_markernames);
    m_graph.ApplyMarkerNameMargins();
    Invalidate(true);
  });
  OnCommandId(graph_cmd::kChromosomeNames, [this, flip] {
    flip(m_graph.m_chromnames);
    m_graph.ApplyChromosomeNameMargins();
    Invalidate(true);
  });
  OnCommandId(graph_cmd::kTrace, [this, flip] {
    flip(m_graph.m_trace);
    // Switching the trace either way removes every mark.
    m_graph.m_tracestate = 0;
    m_graph.m_nmarks = 0;
    // Without a point OnPaint draws no trace overlay, even when the trace has just been switched
    // on.
    m_tracepoint.reset();
    Invalidate(true);
  });
  OnCommandId(graph_cmd::kDisplayParameters, [this] { OnDisplayParameters(); });
  OnCommandId(graph_cmd::kHypothesis, [this] { OnHypothesis(); });
}

// The dialog edits a copy of the current parameters, and m_params is the one member read back
// after OK. The divisor, trait names and selection are there for the dialog's own use.
void CResultGraphDlg::OnDisplayParameters() {
  CGraphParamsDlg dialog(this);
  dialog.m_params = m_graph.CurrentParameters();
  dialog.m_lrdiv = m_graph.m_lrdiv;
  dialog.m_traitnames = m_graph.Shown().m_traitnames;
  dialog.m_traitsel = m_graph.m_traitsel;
  if (dialog.DoModal() != platform::IDOK) return;
  m_graph.ApplyParameters(dialog.m_params);
  // OnEffectCommand toggles a kind, so it is called just when none is shown; it then also sets the
  // check mark of the additive command.
  if (m_graph.m_effkind == kNoEffect) OnEffectCommand(kAdditiveEffect);
  Invalidate(true);
}

void CResultGraphDlg::OnHypothesis() {
  CHypothesisDlg dialog(this);
  dialog.m_testidx = m_graph.m_testidx;
  dialog.m_addidx = m_graph.m_addidx;
  dialog.m_domidx = m_graph.m_domidx;
  dialog.m_sidx = m_graph.m_sidx;
  dialog.m_r2idx = m_graph.m_r2idx;
  dialog.m_tr2idx = m_graph.m_tr2idx;
  if (dialog.DoModal() == platform::IDOK) {
    // A group left without a choice keeps its setting.
    auto take = [](int chosen, int& setting) {
      // A negative index means that no button was chosen: -1 for S leaves m_sidx alone, while 2
      // for R2 sets m_r2idx to 2.
      if (chosen >= 0) setting = chosen;
    };
    take(dialog.m_testidx, m_graph.m_testidx);
    take(dialog.m_addidx, m_graph.m_addidx);
    take(dialog.m_domidx, m_graph.m_domidx);
    take(dialog.m_sidx, m_graph.m_sidx);
    take(dialog.m_r2idx, m_graph.m_r2idx);
    take(dialog.m_tr2idx, m_graph.m_tr2idx);
  }
  m_graph.RecomputeScales();
  m_graph.m_tracestate = 0;
  Invalidate(true);
}
