/*
 * Turns the commands of a mapping-result window into changes of m_graph, which does the drawing.
 * Initialisation builds the toolbar and then resets the display and command states from the
 * result's codes and counts. After that, a handler changes m_graph, updates its check marks where
 * it has them and invalidates, so the next OnPaint shows the change. Menu and toolbar looks come
 * from m_commands together with m_handled when OnUpdateCommandUI is asked for a command.
 */
#include "app/result_graph_dlg.h"

#include <algorithm>
#include <stdexcept>

#include "app/one_page_graph_dlg.h"
#include "platform/ui/bars.h"
#include "platform/ui/canvas.h"
#include "platform/ui/resources.h"
#include "resources/result_graph_ids.h"

namespace ui = platform::ui;
using namespace resources::graph_cmd;

namespace {

// Ordered by effect kind: OnEffectCommand takes entry kind - 1 as the command to check, so a
// reordering here would check the wrong item.
constexpr int kEffectCommands[] = {kAdditive, kDominance, kR2, kTR2, kS};

}  // namespace

CResultGraphDlg::CResultGraphDlg() : ui::Dialog(resources::kResultGraphDialog) {
  HandleCommand(kAdditive, [this] { OnEffectCommand(kAdditiveEffect); });
  HandleCommand(kDominance, [this] { OnEffectCommand(kDominanceEffect); });
  HandleCommand(kR2, [this] { OnEffectCommand(kR2Effect); });
  HandleCommand(kTR2, [this] { OnEffectCommand(kTR2Effect); });
  HandleCommand(kS, [this] { OnEffectCommand(kSEffect); });
  HandleCommand(kOneSd, [this] { OnOneStandardDeviation(); });
  HandleCommand(kOnePage, [this] { OnOnePage(); });
  HandleCommand(kExit, [this] { OnClose(); });
}

// Registering through OnCommandId alone would leave the command gray, because IsCommandEnabled
// looks in m_handled.
void CResultGraphDlg::HandleCommand(int id, std::function<void()> handler) {
  m_handled.insert(id);
  OnCommandId(id, std::move(handler));
}

bool CResultGraphDlg::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  try {
    CreateToolbar(resources::kResultGraphToolbar);
  } catch (const std::out_of_range&) {
    return false;
  }
  LabelToolbar();
  m_graph.m_yminset = 0.0;
  m_graph.m_ymaxcap = 5000.0;
  // Must precede ResetForResult, which chooses the command states from this code.
  if (m_graph.m_result) m_graph.m_mtraits = m_graph.m_result->m_mtraits;
  ResetForResult();
  return true;
}

void CResultGraphDlg::LabelToolbar() {
  ui::Toolbar* toolbar = GetToolbar();
  for (int i = 0; toolbar != nullptr && i < toolbar->ButtonCount(); ++i) {
    const int command = toolbar->ButtonAt(i).command;
    if (command == 0) continue;
    const std::string text = ui::AppResources().String(command);
    const std::size_t line = text.find('\n');
    // The label is what follows the newline: "Long text\nShort" gives "Short". A string without a
    // newline leaves the button's text as it was.
    if (line != std::string::npos) toolbar->SetButtonText(i, text.substr(line + 1));
  }
}

void CResultGraphDlg::ResetForResult() {
  m_graph.InitDisplayState();
  // Drops the checks, disabled states and texts of the previous result, so the exceptions below
  // must be applied after it. Handlers in m_handled stay.
  m_commands.clear();
  if (ui::Menu* menu = MenuBar())
    for (int id : menu->Commands()) m_commands[id] = CommandLook{};
  CheckCommand(kColourBackground);
  if (m_graph.m_crosscode == 2 && m_graph.m_mtraits != "14" && m_graph.m_mtraits != "420")
    EnableCommand(kHypothesis, false);
  ApplyEffectCommandStates();
  ApplyNavigationStates();
  SetText(ResultGraphTitle(m_graph.m_path));
  Invalidate();
}

void CResultGraphDlg::ApplyEffectCommandStates() {
  CheckCommand(kAdditive);
  EnableCommand(kAdditive);
  const std::string& code = m_graph.m_mtraits;
  const bool two_genotypes = m_graph.m_crosscode == 2;
  EnableCommand(kDominance, !two_genotypes && code != "120");
  // The three statistics need code "210" when the cross code is 2 and "220" otherwise; cross code
  // 2 with "220" leaves them disabled.
  const bool statistics = code == (two_genotypes ? "210" : "220");
  for (int id : {kR2, kTR2, kS}) EnableCommand(id, statistics);
}

void CResultGraphDlg::ApplyNavigationStates() {
  EnableCommand(kPrevChrom, false);
  EnableCommand(kPrevTrait, false);
  const bool chromosomes = m_graph.m_nchroms > 1;
  for (int id : {kNextChrom, kSelectChroms, kAllChroms}) EnableCommand(id, chromosomes);
  const bool traits = m_graph.m_ntraits > 1;
  for (int id : {kNextTrait, kSelectTraits, kAllTraits}) EnableCommand(id, traits);
}

void CResultGraphDlg::EnableCommand(int id, bool on) { m_commands[id].enabled = on; }

void CResultGraphDlg::CheckCommand(int id, bool on) { m_commands[id].checked = on; }

void CResultGraphDlg::SetCommandText(int id, const std::string& text) { m_commands[id].text = text; }

bool CResultGraphDlg::IsCommandEnabled(int id) const {
  auto found = m_commands.find(id);
  // A handled command with no entry in m_commands counts as enabled.
  return m_handled.contains(id) && (found == m_commands.end() || found->second.enabled);
}

bool CResultGraphDlg::IsCommandChecked(int id) const {
  auto found = m_commands.find(id);
  return found != m_commands.end() && found->second.checked;
}

bool CResultGraphDlg::OnUpdateCommandUI(ui::CommandState& state) {
  auto found = m_commands.find(state.Id());
  if (found == m_commands.end() && !m_handled.contains(state.Id())) return false;
  state.Enable(IsCommandEnabled(state.Id()));
  state.SetCheck(IsCommandChecked(state.Id()) ? 1 : 0);
  if (found != m_commands.end() && found->second.text) state.SetText(*found->second.text);
  return true;
}

void CResultGraphDlg::OnPaint(ui::Canvas& canvas) { m_graph.Paint(canvas, ClientRect()); }

void CResultGraphDlg::OnSize(int, int) { Invalidate(true); }

void CResultGraphDlg::OnClose() { Show(false); }

void CResultGraphDlg::PrintPage(ui::Canvas& canvas, ui::Rect page) {
  m_graph.m_printing = 1;
  m_graph.Paint(canvas, page);
  m_graph.m_printing = 0;
  Invalidate(true);
}

void CResultGraphDlg::OnEffectCommand(int kind) {
  for (int id : kEffectCommands) CheckCommand(id, false);
  m_graph.ToggleEffectKind(kind);
  // When the toggle leaves another kind in m_effkind, no effect command stays checked.
  if (m_graph.m_effkind == kind) CheckCommand(kEffectCommands[kind - 1]);
  Invalidate(true);
}

void CResultGraphDlg::OnOneStandardDeviation() {
  m_graph.m_sdunits = m_graph.m_sdunits == 1 ? 0 : 1;
  CheckCommand(kOneSd, m_graph.m_sdunits == 1);
  const CMappingResult& result = m_graph.Shown();
  for (int t = 0; t < static_cast<int>(m_graph.m_sdiv.size()); ++t) {
    const double sd = t < static_cast<int>(result.m_traitsd.size()) ? result.m_traitsd[t] : -1.0;
    // With the units on, a deviation of 2.5 becomes the divisor 2.5; a missing, zero or negative
    // one gives 1.0, which also avoids dividing by zero.
    m_graph.m_sdiv[t] = m_graph.m_sdunits == 1 && sd > 0.0 ? sd : 1.0;
  }
  // Taken once all divisors are set, so that the maximum matches the new units.
  m_graph.m_effmax = m_graph.MaxAbsEffect();
  Invalidate(true);
}

void CResultGraphDlg::OnOnePage() {
  COnePageGraphDlg page(this);
  // A borrowed pointer: the page is modal and local, so it is gone before this window's result can
  // be replaced by a later command.
  page.m_page.m_result = &m_graph.Shown();
  page.m_page.m_traitsel = m_graph.m_traitsel;
  page.m_page.m_chromslot = m_graph.m_chromslot;
  page.m_page.m_panelmode = 1;
  // A divisor of 1.0 gives 1, one of 4.6 gives 0.
  page.m_page.m_lrunits = m_graph.m_lrdiv <= 2.0 ? 1 : 0;
  page.m_page.m_testidx = m_graph.m_testidx;
  page.DoModal();
}
