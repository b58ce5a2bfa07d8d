/*
 * Connects menu commands to a ChromosomeGraph member that holds the display settings and does the
 * drawing. Handlers change a setting or the page and then call Invalidate, so that OnPaint redraws
 * the graph in the client area. Printing goes through the same Paint call with another canvas and
 * rectangle. The graph keeps a pointer to the data set given to the constructor, so that data must
 * outlive the window.
 */
#include "app/graphs/chrom_graph_dlg.h"

#include "app/graphs/add_qtl_pos_dlg.h"
#include "app/graphs/print_one_page.h"
#include "app/graphs/select_chrom_dlg.h"
#include "app/shell/window_registry.h"
#include "app/shell/window_requests.h"
#include "dataset/source_data.h"
#include "platform/message_box.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/printing.h"
#include "resources/result_graph_ids.h"
#include "results/graphs/one_page_graph.h"

namespace ui = platform::ui;
namespace chrom_cmd = resources::chrom_cmd;

CChromGraphDlg::CChromGraphDlg(const CSourceData& data, ui::Window* owner)
    : Dialog(resources::kChromGraphDialog, owner), m_graph(&data) {
  OnCommandId(chrom_cmd::kCopy, [this] { OnCopy(); });
  OnCommandId(chrom_cmd::kPrint, [this] { OnPrint(); });
  OnCommandId(chrom_cmd::kExit, [this] { OnOK(); });
  OnCommandId(chrom_cmd::kProportional, [this] { OnProportional(); });
  OnCommandId(chrom_cmd::kNextPage, [this] {
    if (m_graph.NextPage()) Invalidate();
  });
  OnCommandId(chrom_cmd::kFirstPage, [this] {
    m_graph.FirstPage();
    Invalidate();
  });
  OnCommandId(chrom_cmd::kAddQtl, [this] { OnAddQtl(); });
  OnCommandId(chrom_cmd::kSelectChroms, [this] { OnSelectChromosomes(); });
  OnCommandId(chrom_cmd::kNumberLabels, [this] {
    m_graph.m_numberlabels = m_graph.m_numberlabels == 1 ? 0 : 1;
    Invalidate();
  });
  // The numbers are the step, the lowest and the highest value. The marker font's 24 is replaced
  // by MarkerFontLimit when the command runs.
  Step(chrom_cmd::kFontLarger, &ChromosomeGraph::m_markfont, 2, 10, 24, false);
  Step(chrom_cmd::kFontSmaller, &ChromosomeGraph::m_markfont, -2, 10, 24, false);
  Step(chrom_cmd::kSpaceMore, &ChromosomeGraph::m_space, 5, 20, 50, false);
  Step(chrom_cmd::kSpaceLess, &ChromosomeGraph::m_space, -5, 20, 50, false);
  Step(chrom_cmd::kNameLarger, &ChromosomeGraph::m_namefont, 1, 12, 24, true);
  Step(chrom_cmd::kNameSmaller, &ChromosomeGraph::m_namefont, -1, 12, 24, true);
  Step(chrom_cmd::kColumnsMore, &ChromosomeGraph::m_columns, 1, 1, 5, true);
  Step(chrom_cmd::kColumnsFewer, &ChromosomeGraph::m_columns, -1, 1, 5, true);
}

int CChromGraphDlg::MarkerFontLimit() const { return m_graph.m_proportional == 1 ? 20 : 24; }

// The pointer to member lets one handler serve the larger and smaller commands of four different
// integer settings; a new one needs only another Step call in the constructor.
void CChromGraphDlg::Step(int command, int ChromosomeGraph::*setting, int step, int low, int high,
                          bool moved_only) {
  OnCommandId(command, [this, setting, step, low, high, moved_only] {
    if (m_graph.m_page != 0) return;
    // The limit is looked up at each command, not at registration, because proportional labels can
    // be switched while the window is open and change it between 24 and 20.
    const int limit = setting == &ChromosomeGraph::m_markfont ? MarkerFontLimit() : high;
    const bool moved = StepSetting(m_graph.*setting, step, low, limit);
    if (moved || !moved_only) Invalidate();
  });
}

bool CChromGraphDlg::OnUpdateCommandUI(ui::CommandState& state) {
  if (state.Id() == chrom_cmd::kNumberLabels) {
    // The item is checked while the flag is 0, so the check mark shows the opposite of
    // m_numberlabels.
    state.SetCheck(m_graph.m_numberlabels == 0 ? 1 : 0);
    return true;
  }
  if (state.Id() == chrom_cmd::kProportional) {
    // The item's text depends on the current mode, so it is set again at each update request.
    state.SetText(m_graph.m_proportional == 1 ? "Proportion of Marker Number"
                                              : "Proportion on Chromosome Len");
    return true;
  }
  return Dialog::OnUpdateCommandUI(state);
}

void CChromGraphDlg::OnPaint(ui::Canvas& canvas) { m_graph.Paint(canvas, ClientRect()); }

void CChromGraphDlg::OnSize(int, int) { Invalidate(); }

void CChromGraphDlg::PrintPage(ui::Canvas& canvas, ui::Rect page) {
  // The flag is set only around this Paint call; left at 1, it would also apply to the next
  // repaint of the window.
  m_graph.m_printing = 1;
  m_graph.Paint(canvas, page);
  m_graph.m_printing = 0;
  // Paint shares its page state between paper and screen, so the window is put back to the first
  // page and redrawn.
  m_graph.FirstPage();
  Invalidate();
}

void CChromGraphDlg::OnCopy() {
  if (!ui::CopyWindowToClipboard(*this)) {
    platform::MessageBox("Veltrixpad cannot copy the graph to the clipboard. ");
    return;
  }
  platform::MessageBox("Graph has been copied to the Windows clipboard!!");
  Invalidate();
}

void CChromGraphDlg::OnPrint() {
  PrintOnePage([this](ui::Canvas& page, ui::Rect area) { PrintPage(page, area); });
}

void CChromGraphDlg::OnProportional() {
  if (m_graph.ToggleProportional()) Invalidate();
}

void CChromGraphDlg::OnAddQtl() {
  // The dialog edits the records in m_qtls through a reference. Only the count and the label flag
  // are copies, and these are taken over after OK.
  CAddQtlPosDlg dialog(m_graph.m_qtls, m_graph.m_chromnum, this);
  dialog.m_total = m_graph.m_qtlcount;
  dialog.m_labels = m_graph.m_labelqtl;
  if (dialog.DoModal() != platform::IDOK) return;
  m_graph.m_qtlcount = dialog.m_total;
  m_graph.m_labelqtl = dialog.m_labels;
  Invalidate();
}

void CChromGraphDlg::OnSelectChromosomes() {
  CSelectChromDlg dialog(this);
  const CSourceData& data = *m_graph.m_data;
  // Takes at most m_chromnum names, and fewer if the data set holds fewer, so the end iterator
  // cannot pass the end of the list.
  dialog.m_names.assign(data.m_chromosomeNames.begin(),
                        data.m_chromosomeNames.begin() +
                            std::min<std::size_t>(m_graph.m_chromnum, data.m_chromosomeNames.size()));
  dialog.m_rank = m_graph.m_rank;
  if (dialog.DoModal() == platform::IDOK) {
    // The new order has to be in the graph before ApplySelection is called to put it into effect.
    m_graph.m_rank = dialog.m_rank;
    m_graph.ApplySelection();
  }
  // This runs after Cancel as well, so closing the selection dialog always returns to the first
  // page.
  m_graph.FirstPage();
  Invalidate();
}

void RegisterChromosomeGraphWindow() {
  ShellWindows().RegisterWindow<ChromosomeGraphRequest>([](ChromosomeGraphRequest& request) {
    // A request without data opens no window, since the constructor needs a reference to a data
    // set.
    if (request.data == nullptr) return;
    CChromGraphDlg window(*request.data);
    // The handler returns only when the window is closed, so the request's data must stay alive
    // until then.
    window.DoModal();
  });
}
