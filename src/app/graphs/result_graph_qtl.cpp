// The result-graph window's QTL information (read from a file or located
// from the result's peaks), the QTL file made from trace marks, and the
// mouse: tracing, marks and the popup menu.

#include "app/graphs/qtl_info_dlg.h"
#include "app/graphs/qtl_trait_select_dlg.h"
#include "app/graphs/result_graph_dlg.h"
#include "app/shell/user_errors.h"
#include "foundation/path_parts.h"
#include "foundation/whole_file.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/menu.h"
#include "platform/ui/resources.h"
#include "resources/result_graph_ids.h"
#include "results/qtl_info_file.h"
#include "results/qtl_locating.h"
#include "results/qtl_marks_file.h"

namespace ui = platform::ui;

// Gets QTL information from a file the user names or by locating it in the result. Locating writes
// its findings to the save file, which is then read back, so both choices end in the same
// ReadQtlInfoFile call. m_path moves along to whichever file is to be read.
void CResultGraphDlg::OnShowQtlInformation() {
  const QtlFileNames names = ProposeQtlFileNames(m_graph.m_path);
  m_graph.m_path = names.qtl_file;
  m_graph.m_autoqtlpath = names.automatic_file;
  CMappingResult& result = *m_graph.m_result;
  CQtlInfoDlg dialog(this);
  // A QTL file already recorded in the result goes before the proposed name.
  dialog.m_qtlfile = result.m_mimqpath.empty() ? names.qtl_file : result.m_mimqpath;
  dialog.m_savefile = names.automatic_file;
  if (dialog.DoModal() != platform::IDOK) return;
  m_graph.m_intervalkind = dialog.m_interval == 1 ? 1 : 0;
  m_graph.m_path = dialog.m_qtlfile;
  if (dialog.m_locate == 1) {
    // Locating stops when its file could not be written.
    if (!ShowingUserErrors([&] {
          LocateQtl(result, m_graph.m_testidx, m_graph.m_thresh, dialog.m_minlod, dialog.m_mincm,
                    dialog.m_savefile);
        }))
      return;
    m_graph.m_path = dialog.m_savefile;
  }
  m_graph.m_qtlpath = m_graph.m_path;
  m_graph.m_showqtl = 1;
  m_graph.m_showepi = 1;
  // A file it cannot use leaves the QTL information as ReadQtlInfoFile says.
  ShowingUserErrors([&] { ReadQtlInfoFile(result, m_graph.m_path); });
  // Runs whether or not the file could be read, so the graph follows whatever QTL information the
  // result now holds.
  m_graph.QtlInformationChanged();
  Invalidate(true);
}

// Writes one QTL per trace mark, each assigned to a trait. With at most one trait shown, all marks
// go to the first shown trait; with more, the user assigns them in a dialog. Cancelling either
// dialog writes nothing.
void CResultGraphDlg::OnMarksToQtlFile() {
  if (m_graph.m_nmarks <= 0) return;
  const std::string stem = GetPathPart(m_graph.m_path, 4);
  ui::FileDialogRequest request;
  request.filters = {{"QTL Position File (*.qtl)", "*.qtl"}, {"All Files (*.*)", "*.*"}};
  request.default_extension = "qtl";
  request.initial_name = (stem.empty() ? m_graph.m_path : stem) + "-QTLPos.qtl";
  request.overwrite_prompt = true;
  std::optional<std::string> path = ui::ChooseSaveFile(request);
  if (!path) return;

  // FirstShownTrait counts from 0 and the file's traits from 1. Index 2 becomes trait 3, and a
  // negative answer is raised to 0 and becomes trait 1.
  const int first = std::max(0, m_graph.FirstShownTrait()) + 1;
  std::vector<int> traits(m_graph.m_nmarks, first);
  const int shown = static_cast<int>(std::count(m_graph.m_traitsel.begin(), m_graph.m_traitsel.end(), 1));
  if (shown > 1) {
    CQtlTraitSelectDlg dialog(this);
    dialog.m_firsttrait = first;
    dialog.m_traitcount = static_cast<int>(m_graph.m_traitsel.size());
    for (int i = 0; i < m_graph.m_nmarks; ++i) {
      // A mark flagged in m_markinlod has its value divided by m_lrdiv for the dialog's list. The
      // value helps the user choose and is not passed to the file, which gets trait, chromosome
      // and position.
      const double value = m_graph.m_markinlod[i] == 1 ? m_graph.m_markval[i] / m_graph.m_lrdiv
                                                       : m_graph.m_markval[i];
      dialog.m_marks.push_back({m_graph.m_markchrom[i], m_graph.m_markpos[i], value});
    }
    if (dialog.DoModal() != platform::IDOK) return;
    // The loop below reads one trait per mark, so the dialog must hand back at least m_nmarks
    // entries.
    traits = dialog.m_traits;
  }
  std::vector<QtlMark> marks;
  for (int i = 0; i < m_graph.m_nmarks; ++i)
    marks.push_back({traits[i], m_graph.m_markchrom[i], m_graph.m_markpos[i]});
  ShowingUserErrors([&] { WriteTextFile(MarksQtlText(m_graph.Shown(), marks), *path); });
}

void CResultGraphDlg::OnInput(const ui::InputEvent& event) {
  switch (event.kind) {
    case ui::InputKind::kMouseMove:
      // The pointer position matters while tracing is on. Passing false repaints without erasing
      // the background first, which keeps rapid mouse moves from flickering.
      if (m_graph.m_trace == 1) {
        m_tracepoint = event.point;
        Invalidate(false);
      }
      break;
    case ui::InputKind::kLButtonDoubleClick:
      // AddTraceMark decides whether the point gives a mark; a double click it turns down causes
      // no repaint.
      if (m_graph.AddTraceMark(event.point.x, event.point.y)) Invalidate(true);
      break;
    case ui::InputKind::kRButtonUp:
      ShowContextMenu(event.point);
      break;
    case ui::InputKind::kContextMenu:
      // Asked from the keyboard: just inside the client area.
      ShowContextMenu(event.point.x == -1 && event.point.y == -1 ? ui::Point{5, 5} : event.point);
      break;
    default:
      break;
  }
}

void CResultGraphDlg::ShowContextMenu(ui::Point at) {
  // The resource's top level is a menu bar, so the popup itself is its first submenu.
  ui::Menu menu(ui::AppResources().Menu(resources::kResultGraphPopup));
  menu.SubMenu(0)->TrackPopup(*this, at);
}
