/*
 * Keeps the window's commands in step with the result and the display. The constructor connects
 * the commands to their handlers; OnInitDialog then builds the toolbar and calls ResetForResult,
 * which resets m_graph and rebuilds m_commands. Handlers change m_graph and then call Invalidate,
 * so that the next OnPaint draws the new state. When a menu item or button is updated,
 * OnUpdateCommandUI joins the state stored in m_commands with what AnswerFromDisplay reads from
 * m_graph.
 */
#include "app/graphs/result_graph_dlg.h"

#include <algorithm>
#include <stdexcept>

#include "app/graphs/one_page_graph_dlg.h"
#include "platform/ui/bars.h"
#include "platform/ui/canvas.h"
#include "platform/ui/resources.h"
#include "resources/result_graph_ids.h"

namespace ui = platform::ui;
namespace graph_cmd = resources::graph_cmd;

namespace {

// OnEffectCommand indexes this array with the effect kind minus one, so the order has to follow
// the numbering of the effect kinds.
constexpr int kEffectCommands[] = {graph_cmd::kAdditive, graph_cmd::kDominance, graph_cmd::kR2,
                                   graph_cmd::kTR2, graph_cmd::kS};

}  // namespace

CResultGraphDlg::CResultGraphDlg() : ui::Dialog(resources::kResultGraphDialog) {
  OnCommandId(graph_cmd::kAdditive, [this] { OnEffectCommand(kAdditiveEffect); });
  OnCommandId(graph_cmd::kDominance, [this] { OnEffectCommand(kDominanceEffect); });
  OnCommandId(graph_cmd::kR2, [this] { OnEffectCommand(kR2Effect); });
  OnCommandId(graph_cmd::kTR2, [this] { OnEffectCommand(kTR2Effect); });
  OnCommandId(graph_cmd::kS, [this] { OnEffectCommand(kSEffect); });
  OnCommandId(graph_cmd::kOneSd, [this] { OnOneStandardDeviation(); });
  OnCommandId(graph_cmd::kOnePage, [this] { OnOnePage(); });
  OnCommandId(graph_cmd::kExit, [this] { OnClose(); });
  RegisterNavigation();
  RegisterSwitches();
  RegisterFileCommands();
  OnCommandId(graph_cmd::kQtlInformation, [this] { OnShowQtlInformation(); });
  OnCommandId(graph_cmd::kMarksToQtlFile, [this] { OnMarksToQtlFile(); });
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
  // The code is copied before ResetForResult, which compares it to decide which commands are
  // enabled.
  if (m_graph.m_result) m_graph.m_mtraits = m_graph.m_result->m_mtraits;
  ResetForResult();
  return true;
}

// A command's string resource holds two parts separated by a newline, and the button takes the
// second. Buttons with command 0 are passed over, and a string without a newline leaves the
// button's text alone.
void CResultGraphDlg::LabelToolbar() {
  ui::Toolbar* toolbar = GetToolbar();
  for (int i = 0; toolbar != nullptr && i < toolbar->ButtonCount(); ++i) {
    const int command = toolbar->ButtonAt(i).command;
    if (command == 0) continue;
    const std::string text = ui::AppResources().String(command);
    const std::size_t line = text.find('\n');
    if (line != std::string::npos) toolbar->SetButtonText(i, text.substr(line + 1));
  }
}

void CResultGraphDlg::ResetForResult() {
  m_graph.InitDisplayState();
  // The texts of the two "show all" toggles stay as they are.
  std::map<int, CommandLook> kept;
  for (int id : {graph_cmd::kAllTraits, graph_cmd::kAllChroms})
    if (m_commands.contains(id) && m_commands[id].text) kept[id].text = m_commands[id].text;
  m_commands = std::move(kept);
  // Every menu command gets an entry with the defaults, enabled and unchecked. try_emplace leaves
  // the entries with kept texts as they are.
  if (ui::Menu* menu = MenuBar())
    for (int id : menu->Commands()) m_commands.try_emplace(id);
  m_tracepoint.reset();
  // Must come after the rebuild above, which would enable the command again.
  if (m_graph.m_crosscode == 2 && m_graph.m_mtraits != "14" && m_graph.m_mtraits != "420")
    EnableCommand(graph_cmd::kHypothesis, false);
  ApplyEffectCommandStates();
  ApplyNavigationStates();
  SetText(ResultGraphTitle(m_graph.m_path));
  Invalidate();
}

// Additive is the checked kind after a reset and is enabled for any result. With m_crosscode 2 and
// code "210", R2, TR2 and S are enabled too but dominance is not; other crosses need "220" for
// those three.
void CResultGraphDlg::ApplyEffectCommandStates() {
  for (int id : kEffectCommands) CheckCommand(id, false);
  CheckCommand(graph_cmd::kAdditive);
  EnableCommand(graph_cmd::kAdditive);
  const std::string& code = m_graph.m_mtraits;
  const bool two_genotypes = m_graph.m_crosscode == 2;
  EnableCommand(graph_cmd::kDominance, !two_genotypes && code != "120");
  const bool statistics = code == (two_genotypes ? "210" : "220");
  for (int id : {graph_cmd::kR2, graph_cmd::kTR2, graph_cmd::kS}) EnableCommand(id, statistics);
}

// Selecting and showing all make sense from two chromosomes or two traits upwards.
void CResultGraphDlg::ApplyNavigationStates() {
  const bool chromosomes = m_graph.m_nchroms > 1;
  for (int id : {graph_cmd::kSelectChroms, graph_cmd::kAllChroms}) EnableCommand(id, chromosomes);
  const bool traits = m_graph.m_ntraits > 1;
  for (int id : {graph_cmd::kSelectTraits, graph_cmd::kAllTraits}) EnableCommand(id, traits);
}

// These setters create the entry when it is absent, with the defaults for its other fields. From
// then on OnUpdateCommandUI answers for that command itself.
void CResultGraphDlg::EnableCommand(int id, bool on) { m_commands[id].enabled = on; }

void CResultGraphDlg::CheckCommand(int id, bool on) { m_commands[id].checked = on; }

void CResultGraphDlg::SetCommandText(int id, const std::string& text) { m_commands[id].text = text; }

// Both sources have to agree: the display must allow the command and no stored state may disable
// it.
bool CResultGraphDlg::IsCommandEnabled(int id) const {
  ui::CommandState state(id);
  AnswerFromDisplay(state);
  auto found = m_commands.find(id);
  return state.IsEnabled() && (found == m_commands.end() || found->second.enabled);
}

bool CResultGraphDlg::IsCommandChecked(int id) const {
  ui::CommandState state(id);
  auto found = m_commands.find(id);
  state.SetCheck(found != m_commands.end() && found->second.checked ? 1 : 0);
  // Runs after the stored check is set, so for a display switch the setting in m_graph decides.
  AnswerFromDisplay(state);
  return state.Checked() == 1;
}

// Commands without an entry go to the base class. For the others the stored state is set first and
// the display may then override it.
bool CResultGraphDlg::OnUpdateCommandUI(ui::CommandState& state) {
  auto found = m_commands.find(state.Id());
  if (found == m_commands.end()) return ui::Dialog::OnUpdateCommandUI(state);
  state.Enable(found->second.enabled);
  state.SetCheck(found->second.checked ? 1 : 0);
  if (found->second.text) state.SetText(*found->second.text);
  AnswerFromDisplay(state);
  // Repeated because AnswerFromDisplay may have enabled a step command again; a stored disable
  // wins.
  if (!found->second.enabled) state.Enable(false);
  return true;
}

void CResultGraphDlg::AnswerFromDisplay(ui::CommandState& state) const {
  const ResultGraphDisplay& g = m_graph;
  auto check = [&state](int flag) { state.SetCheck(flag == 1 ? 1 : 0); };
  switch (state.Id()) {
    case graph_cmd::kNextTrait:
      // A 1 in m_traitsel marks a shown trait. With {0, 1, 0} both steps are possible; with {0, 0,
      // 1} there is no next trait.
      state.Enable(g.m_nseltraits == 1 && !g.m_traitsel.empty() && g.m_traitsel.back() != 1);
      break;
    case graph_cmd::kPrevTrait:
      state.Enable(g.m_nseltraits == 1 && !g.m_traitsel.empty() && g.m_traitsel.front() != 1);
      break;
    case graph_cmd::kNextChrom:
      // A negative slot marks a chromosome that is not shown, so a last slot below 0 means that
      // there is one further on.
      state.Enable(g.m_nselchroms == 1 && !g.m_chromslot.empty() && g.m_chromslot.back() < 0);
      break;
    case graph_cmd::kPrevChrom:
      state.Enable(g.m_nselchroms == 1 && !g.m_chromslot.empty() && g.m_chromslot.front() < 0);
      break;
    case graph_cmd::kLrScale:
      // A divisor of 4.0 or more means that the graph is in LOD now, so the text offers LR.
      state.SetText(g.m_lrdiv >= 4.0 ? "Show Graph in &LR Scale" : "Show Graph in &LOD Scale");
      break;
    case graph_cmd::kBlackWhite:
      state.SetText(g.m_bw == 1 ? "&Show Colorful Graph" : "&Show Black and White Graph");
      break;
    case graph_cmd::kThresholdLines:
      state.SetText(g.m_showthresh == 1 ? "Hide Threshold Lines" : "Show Threshold Lines");
      check(g.m_showthresh);
      break;
    case graph_cmd::kColourBackground:
      check(g.m_colorbg);
      break;
    case graph_cmd::kHorizontalGrids:
      check(g.m_hgrid);
      break;
    case graph_cmd::kVerticalGrids:
      check(g.m_vgrid);
      break;
    case graph_cmd::kLegend:
      check(g.m_legend);
      break;
    case graph_cmd::kMarkerNames:
      check(g.m_markernames);
      break;
    case graph_cmd::kChromosomeNames:
      check(g.m_chromnames);
      break;
    case graph_cmd::kTrace:
      check(g.m_trace);
      break;
    default:
      break;
  }
}

void CResultGraphDlg::OnPaint(ui::Canvas& canvas) {
  m_graph.Paint(canvas, ClientRect());
  // The overlay goes on top of the finished graph, and needs both the switch and a known pointer
  // position.
  if (m_graph.m_trace == 1 && m_tracepoint)
    m_graph.DrawTraceOverlay(canvas, *m_tracepoint, ClientSize());
}

void CResultGraphDlg::OnSize(int, int) { Invalidate(true); }

void CResultGraphDlg::OnClose() { Show(false); }

// m_printing is set for this one Paint call and cleared before the screen is drawn again.
void CResultGraphDlg::PrintPage(ui::Canvas& canvas, ui::Rect page) {
  m_graph.m_printing = 1;
  m_graph.Paint(canvas, page);
  m_graph.m_printing = 0;
  Invalidate(true);
}

void CResultGraphDlg::OnEffectCommand(int kind) {
  for (int id : kEffectCommands) CheckCommand(id, false);
  m_graph.ToggleEffectKind(kind);
  // The toggle may have switched the kind off; the check is set only if the kind is shown now.
  if (m_graph.m_effkind == kind) CheckCommand(kEffectCommands[kind - 1]);
  Invalidate(true);
}

void CResultGraphDlg::OnOneStandardDeviation() {
  m_graph.m_sdunits = m_graph.m_sdunits == 1 ? 0 : 1;
  CheckCommand(graph_cmd::kOneSd, m_graph.m_sdunits == 1);
  const CMappingResult& result = m_graph.Shown();
  for (int t = 0; t < static_cast<int>(m_graph.m_sdiv.size()); ++t) {
    // A trait without a stored deviation, or with one that is not above 0, keeps the divisor 1.0,
    // which avoids dividing by zero. A deviation of 2.5 gives 2.5 while the units are on.
    const double sd = t < static_cast<int>(result.m_traitsd.size()) ? result.m_traitsd[t] : -1.0;
    m_graph.m_sdiv[t] = m_graph.m_sdunits == 1 && sd > 0.0 ? sd : 1.0;
  }
  // The divisors change the size of the effects, so their maximum is taken again after the loop.
  m_graph.m_effmax = m_graph.MaxAbsEffect();
  Invalidate(true);
}

// The page window gets copies of the selections but only a pointer to the result. DoModal returns
// before the window is destroyed, so the pointer is used just during this call.
void CResultGraphDlg::OnOnePage() {
  COnePageGraphDlg page(this);
  page.m_page.m_result = &m_graph.Shown();
  page.m_page.m_traitsel = m_graph.m_traitsel;
  page.m_page.m_chromslot = m_graph.m_chromslot;
  page.m_page.m_panelmode = 1;
  // A divisor of 1 gives LR units here, and one above 2.0 gives LOD.
  page.m_page.m_lrunits = m_graph.m_lrdiv <= 2.0 ? 1 : 0;
  page.m_page.m_testidx = m_graph.m_testidx;
  page.DoModal();
}
