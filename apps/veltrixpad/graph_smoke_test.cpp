#include "graph_smoke_test.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/main_frame.h"
#include "app/one_page_graph_dlg.h"
#include "app/result_graph_dlg.h"
#include "app/result_graph_windows.h"
#include "app/veltrixpad_app.h"
#include "app/veltrixpad_doc.h"

namespace {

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
  if (!shot.saved || shot.distinct_colours < kFewestColours) {
    std::fprintf(stderr, "veltrixpad: the screenshot %s is %s\n", png.c_str(),
                 shot.saved ? "blank" : "not saved");
    return false;
  }
  return true;
}

std::string PagePicture(const std::string& png) {
  const std::size_t dot = png.find_last_of('.');
  return dot == std::string::npos ? png + "-page" : png.substr(0, dot) + "-page" + png.substr(dot);
}

}  // namespace

int RunGraphSmokeTest(platform::wx::GuiSession& session, CVeltrixpadApp& app,
                      const std::string& result_path, const std::string& png) {
  Settle(session);
  app.m_pDoc->ShowResultGraph(result_path);
  Settle(session);
  const std::vector<CResultGraphDlg*> windows = ResultGraphWindows();
  if (windows.size() != 1 || !windows.front()->IsVisible()) {
    std::fprintf(stderr, "veltrixpad: no result-graph window shows %s\n", result_path.c_str());
    return 1;
  }
  CResultGraphDlg& graph = *windows.front();
  // The whole genome, as a user would look at it first.
  graph.m_graph.ToggleAllChromosomes();
  graph.Invalidate();
  Settle(session);
  bool passed = Screenshot(png);

  COnePageGraphDlg page(&graph);
  page.m_page.m_result = &graph.m_graph.Shown();
  page.m_page.m_traitsel.assign(graph.m_graph.m_ntraits, 1);
  page.m_page.m_chromslot = graph.m_graph.m_chromslot;
  page.m_page.m_colour = 1;
  page.CreateModeless();
  page.Show();
  Settle(session);
  passed = Screenshot(PagePicture(png)) && passed;
  page.Destroy();
  CloseResultGraphWindows();
  app.MainFrame()->Destroy();
  session.ProcessPendingEvents();
  return passed ? 0 : 1;
}
