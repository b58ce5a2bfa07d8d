/*
 * Opens a saved result in the workbench's graph window and photographs that window, its overlays
 * and the dialogs that belong to it. The graph window is the shared state: the overlays and trace
 * marks put on it are what the later settings dialogs are filled from, so the order of the steps
 * matters. The chromosome graph comes last and only when a source file is given. A failed picture
 * is remembered while the rest are still taken.
 */
#include "graph_smoke_test.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/graphs/chrom_graph_dlg.h"
#include "app/graphs/graph_params_dlg.h"
#include "app/graphs/hypothesis_dlg.h"
#include "app/graphs/one_page_graph_dlg.h"
#include "app/graphs/qtl_info_dlg.h"
#include "app/graphs/qtl_trait_select_dlg.h"
#include "app/graphs/result_graph_dlg.h"
#include "app/graphs/result_graph_windows.h"
#include "app/graphs/select_traits_dlg.h"
#include "app/shell/application.h"
#include "app/shell/document.h"
#include "app/shell/main_frame.h"
#include "app/shell/user_errors.h"
#include "dataset/source_data.h"
#include "foundation/whole_file.h"
#include "resources/result_graph_ids.h"
#include "results/qtl_info_file.h"
#include "results/qtl_locating.h"

namespace {

// How long events are handled before a picture is taken, so that windows have time to appear and
// paint.
constexpr int kSettleMs = 1500;
// A blank or single-colour screen has a handful of colours at most.
constexpr int kFewestColours = 16;

void Settle(platform::wx::GuiSession& session) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSettleMs);
  while (std::chrono::steady_clock::now() < until) {
    session.ProcessPendingEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Saves the screen; false (with the reason) when it is missing or blank.
bool Screenshot(const std::string& png) {
  const platform::wx::ScreenshotInfo shot = platform::wx::SaveScreenshot(png);
  std::printf("screenshot %s: %dx%d, %d%s colours\n", png.c_str(), shot.width, shot.height,
              shot.distinct_colours, shot.distinct_colours >= 256 ? " or more" : "");
  // With the limit at 16, a picture of 15 colours counts as blank and one of 16 passes.
  if (!shot.saved || shot.distinct_colours < kFewestColours) {
    std::fprintf(stderr, "veltrixpad: the screenshot %s is %s\n", png.c_str(),
                 shot.saved ? "blank" : "not saved");
    return false;
  }
  return true;
}

// The picture's path with "-<what>" before its extension.
std::string Beside(const std::string& png, const std::string& what) {
  // With "out.png" and "qtl" the dot is at 3, which gives "out-qtl.png"; a path without a dot,
  // "out", becomes "out-qtl".
  const std::size_t dot = png.find_last_of('.');
  return dot == std::string::npos ? png + "-" + what
                                  : png.substr(0, dot) + "-" + what + png.substr(dot);
}

// Shows a dialog modeless over the workbench, saves the screen, closes it.
bool Shoot(platform::wx::GuiSession& session, platform::ui::Dialog& dialog, const std::string& png) {
  // Modeless, because a modal dialog would wait for the user and the picture would never be taken.
  dialog.CreateModeless();
  dialog.Show();
  Settle(session);
  const bool saved = Screenshot(png);
  // The dialog is a local object of the caller, so its window is destroyed and the resulting
  // events are handled before the caller lets it go.
  dialog.Destroy();
  session.ProcessPendingEvents();
  return saved;
}

// The graph with its overlays: the whole genome with both traits, legend,
// grids, marker and chromosome names, a title, the QTL located from the
// result's peaks with their intervals, and two trace marks.
void ShowOverlays(CResultGraphDlg& graph, const std::string& qtl_file) {
  ResultGraphDisplay& g = graph.m_graph;
  for (int command : {resources::graph_cmd::kAllTraits, resources::graph_cmd::kLegend,
                      resources::graph_cmd::kMarkerNames, resources::graph_cmd::kChromosomeNames,
                      resources::graph_cmd::kHorizontalGrids, resources::graph_cmd::kTrace})
    graph.ChooseMenuCommand(command);
  g.m_title = "Backcross interval mapping";
  // Locating comes first, since the reading step takes the same file into the result. The QTL
  // overlay is switched on only when both steps went through; otherwise the graph is shown without
  // it.
  if (ShowingUserErrors([&] {
        LocateQtl(*g.m_result, g.m_testidx, g.m_thresh, 1.0, 5.0, qtl_file);
        ReadQtlInfoFile(*g.m_result, qtl_file);
      })) {
    g.m_qtlpath = qtl_file;
    g.m_showqtl = 1;
    g.m_showepi = 1;
    // Called after the path and both flags are set, so that the graph takes them up together.
    g.QtlInformationChanged();
  }
  graph.Invalidate();
}

bool ShootSettingsDialogs(platform::wx::GuiSession& session, CResultGraphDlg& graph,
                          const std::string& png) {
  // The dialogs are shown without the menu commands that normally open them, so each one's fields
  // are filled here by hand from the graph's current state.
  ResultGraphDisplay& g = graph.m_graph;
  bool passed = true;
  CGraphParamsDlg parameters(&graph);
  parameters.m_params = g.CurrentParameters();
  parameters.m_lrdiv = g.m_lrdiv;
  parameters.m_traitnames = g.Shown().m_traitnames;
  parameters.m_traitsel = g.m_traitsel;
  // Shoot stands before "&& passed" throughout, so that an earlier failure does not short-circuit
  // the call and skip the remaining pictures.
  passed = Shoot(session, parameters, Beside(png, "params")) && passed;

  CSelectTraitsDlg traits(&graph);
  traits.m_caption = "Traits Selection Dialog";
  // Only a pointer to the graph's result is stored, so the graph must outlive the dialog.
  traits.m_result = &g.Shown();
  traits.m_traitsel = g.m_traitsel;
  passed = Shoot(session, traits, Beside(png, "traits")) && passed;
  CSelectTraitsDlg chromosomes(&graph);
  chromosomes.m_caption = "Chromosomes Selection Dialog";
  // The same dialog class lists chromosomes in this mode, and takes its selection from m_chromslot
  // instead of m_traitsel.
  chromosomes.m_mode = CSelectTraitsDlg::kChromosomeMode;
  chromosomes.m_result = &g.Shown();
  chromosomes.m_chromslot = g.m_chromslot;
  passed = Shoot(session, chromosomes, Beside(png, "chroms")) && passed;

  CHypothesisDlg hypothesis(&graph);
  passed = Shoot(session, hypothesis, Beside(png, "hypothesis")) && passed;

  CQtlInfoDlg qtl(&graph);
  const QtlFileNames names = ProposeQtlFileNames(g.m_path);
  qtl.m_qtlfile = names.qtl_file;
  qtl.m_savefile = names.automatic_file;
  passed = Shoot(session, qtl, Beside(png, "qtlinfo")) && passed;

  CQtlTraitSelectDlg marks(&graph);
  // Mark values are divided by the graph's m_lrdiv for the list: a value of 9.0 with a divisor of
  // 4.5 is listed as 2.0. Without trace marks the list stays empty.
  for (int i = 0; i < g.m_nmarks; ++i)
    marks.m_marks.push_back({g.m_markchrom[i], g.m_markpos[i], g.m_markval[i] / g.m_lrdiv});
  passed = Shoot(session, marks, Beside(png, "qtltraits")) && passed;
  return passed;
}

bool ShootChromosomeGraph(platform::wx::GuiSession& session, CVeltrixpadApp& app,
                          const std::string& source, const std::string& png) {
  // Both checks are needed before the dereference below: the file must open, and the document must
  // then hold source data.
  if (!app.m_pDoc->OpenFileOfType(source, kSourceFileKind, LoadProgress::kHidden) ||
      !app.m_pDoc->m_pSrcData) {
    std::fprintf(stderr, "veltrixpad: %s does not read\n", source.c_str());
    return false;
  }
  CChromGraphDlg chromosomes(*app.m_pDoc->m_pSrcData);
  // The count must match the entries filled in below. One has wide bounds, 30 to 52 around 40, and
  // the other narrow ones, 24.5 to 25.5 around 25, so both shapes get drawn.
  chromosomes.m_graph.m_qtlcount = 2;
  chromosomes.m_graph.m_qtls[0] = {0, 40.0, 30.0, 52.0};
  chromosomes.m_graph.m_qtls[1] = {1, 25.0, 24.5, 25.5};
  chromosomes.m_graph.m_labelqtl = 1;
  return Shoot(session, chromosomes, Beside(png, "chromgraph"));
}

}  // namespace

int RunGraphSmokeTest(platform::wx::GuiSession& session, CVeltrixpadApp& app,
                      const std::string& result_path, const std::string& source_path,
                      const std::string& png) {
  Settle(session);
  app.m_pDoc->ShowResultGraph(result_path);
  Settle(session);
  const std::vector<CResultGraphDlg*> windows = ResultGraphWindows();
  // The size is tested first, because front() on an empty list is undefined.
  if (windows.size() != 1 || !windows.front()->IsVisible()) {
    std::fprintf(stderr, "veltrixpad: no result-graph window shows %s\n", result_path.c_str());
    return 1;
  }
  CResultGraphDlg& graph = *windows.front();
  // The whole genome, as a user would look at it first.
  graph.ChooseMenuCommand(resources::graph_cmd::kAllChroms);
  Settle(session);
  bool passed = Screenshot(png);

  COnePageGraphDlg page(&graph);
  page.m_page.m_result = &graph.m_graph.Shown();
  // One entry per trait, all set to 1, selects every trait for the page.
  page.m_page.m_traitsel.assign(graph.m_graph.m_ntraits, 1);
  page.m_page.m_chromslot = graph.m_graph.m_chromslot;
  page.m_page.m_colour = 1;
  passed = Shoot(session, page, Beside(png, "page")) && passed;

  // For "out.png" the QTL file is "out-qtl.png.qtl", beside the picture "out-qtl.png" that is
  // taken below.
  ShowOverlays(graph, Beside(png, "qtl") + ".qtl");
  Settle(session);
  // Two marks where the first trait's profile peaks on the first chromosome.
  ResultGraphDisplay& g = graph.m_graph;
  // Marks are given in window coordinates, converted from a chromosome index, a position and a
  // value, so they are added after the graph has settled in its final layout. They must also
  // precede ShootSettingsDialogs, which copies them into its last dialog.
  g.AddTraceMark(g.PositionToX(0, 25.0), g.ValueToY(2.0));
  g.AddTraceMark(g.PositionToX(1, 40.0), g.ValueToY(1.0));
  graph.Invalidate();
  Settle(session);
  passed = Screenshot(Beside(png, "qtl")) && passed;
  passed = ShootSettingsDialogs(session, graph, png) && passed;
  if (!source_path.empty()) passed = ShootChromosomeGraph(session, app, source_path, png) && passed;

  // The references graph and g must not be used from here on, as their window is being closed.
  CloseResultGraphWindows();
  app.MainFrame()->Destroy();
  session.ProcessPendingEvents();
  return passed ? 0 : 1;
}
