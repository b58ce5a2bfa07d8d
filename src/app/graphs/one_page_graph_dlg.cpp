/*
 * Connects the page's menu to the settings of m_page and draws from them on screen and on paper.
 * The constructor binds each layout and display command to one OnePageGraph setting through Switch
 * or Step, whose handlers change the setting and then ask for a repaint. OnPaint and PrintPage
 * pass the same m_page to Paint, so a printed page follows the settings chosen on screen.
 */
#include "app/graphs/one_page_graph_dlg.h"

#include "app/graphs/print_one_page.h"
#include "platform/message_box.h"
#include "platform/ui/canvas.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/printing.h"
#include "resources/result_graph_ids.h"

namespace ui = platform::ui;
namespace page_cmd = resources::page_cmd;

COnePageGraphDlg::COnePageGraphDlg(ui::Window* owner)
    : ui::Dialog(resources::kOnePageGraphDialog, owner) {
  OnCommandId(page_cmd::kCopy, [this] { OnCopy(); });
  OnCommandId(page_cmd::kPrint, [this] { OnPrint(); });
  OnCommandId(page_cmd::kQuit, [this] { OnCancel(); });
  Switch(page_cmd::kShowFrame, &OnePageGraph::m_showframe);
  // Passing false here makes this switch repaint without erasing the background first.
  Switch(page_cmd::kSameScale, &OnePageGraph::m_samescale, false);
  Switch(page_cmd::kColour, &OnePageGraph::m_colour);
  Switch(page_cmd::kThreshold, &OnePageGraph::m_showthresh);
  Switch(page_cmd::kMarkerNumber, &OnePageGraph::m_marknum);
  // The two directions of a setting carry the same limits, so a change to a range has to be made
  // in both lines.
  Step(page_cmd::kRowsMore, &OnePageGraph::m_rows, 1, 1, 5);
  Step(page_cmd::kRowsFewer, &OnePageGraph::m_rows, -1, 1, 5);
  Step(page_cmd::kColumnsMore, &OnePageGraph::m_cols, 1, 1, 5);
  Step(page_cmd::kColumnsFewer, &OnePageGraph::m_cols, -1, 1, 5);
  Step(page_cmd::kHSpaceMore, &OnePageGraph::m_hspace, 3, 3, 50);
  Step(page_cmd::kHSpaceLess, &OnePageGraph::m_hspace, -3, 3, 50);
  Step(page_cmd::kVSpaceMore, &OnePageGraph::m_vspace, 3, 3, 50);
  Step(page_cmd::kVSpaceLess, &OnePageGraph::m_vspace, -3, 3, 50);
  Step(page_cmd::kTitleLarger, &OnePageGraph::m_titlesize, 2, 10, 32);
  Step(page_cmd::kTitleSmaller, &OnePageGraph::m_titlesize, -2, 10, 32);
  Step(page_cmd::kFontLarger, &OnePageGraph::m_fontsize, 2, 10, 32);
  Step(page_cmd::kFontSmaller, &OnePageGraph::m_fontsize, -2, 10, 32);
}

// The pointer to member lets one pair of handlers serve any int setting. They capture it by value
// because they run long after this call has returned. A setting of 1 becomes 0, and any other
// value becomes 1.
void COnePageGraphDlg::Switch(int command, int OnePageGraph::*setting, bool erase) {
  OnCommandId(command, [this, setting, erase] {
    m_page.*setting = m_page.*setting == 1 ? 0 : 1;
    Invalidate(erase);
  });
  OnUpdateCommand(command, [this, setting](ui::CommandState& state) {
    state.SetCheck(m_page.*setting == 1 ? 1 : 0);
  });
}

void COnePageGraphDlg::Step(int command, int OnePageGraph::*setting, int step, int low, int high) {
  OnCommandId(command, [this, setting, step, low, high] {
    if (StepSetting(m_page.*setting, step, low, high)) Invalidate();
  });
}

void COnePageGraphDlg::OnPaint(ui::Canvas& canvas) { m_page.Paint(canvas, ClientRect()); }

void COnePageGraphDlg::OnSize(int, int) { Invalidate(); }

// m_printing is 1 just for this Paint call; it goes back to 0 before the repaint, so that the
// screen is not drawn as paper.
void COnePageGraphDlg::PrintPage(ui::Canvas& canvas, ui::Rect page) {
  m_page.m_printing = 1;
  m_page.Paint(canvas, page);
  m_page.m_printing = 0;
  Invalidate();
}

void COnePageGraphDlg::OnCopy() {
  if (!ui::CopyWindowToClipboard(*this)) {
    platform::MessageBox("Veltrixpad cannot copy the graph to the clipboard. ");
    return;
  }
  platform::MessageBox("Graph has been copied to the Windows clipboard. ");
  Invalidate();
}

void COnePageGraphDlg::OnPrint() {
  PrintOnePage([this](ui::Canvas& page, ui::Rect area) { PrintPage(page, area); });
}
