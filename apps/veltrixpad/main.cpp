// veltrixpad: the workbench.
//
//   veltrixpad [FILE...]                 the workbench, with the files opened
//                                         as source data
//   veltrixpad --smoke-test PNG [FILE...] starts the workbench with the files,
//                                         checks that the file tree, the title
//                                         and the text view show the last of
//                                         them, saves the screen to PNG, exits
//   veltrixpad --control-gallery PNG     opens a dialog with every kind of
//                                         control over the main window, saves
//                                         the screen to PNG and exits
//   veltrixpad --graph-smoke-test PNG FILE.qrt [FILE.mcd]
//                                         shows the result file as a graph,
//                                         its one-page graph, the graph with
//                                         overlays and QTL, its dialogs and
//                                         the chromosome graph of FILE.mcd,
//                                         saving the screen each time, and
//                                         exits
//   veltrixpad --cim-smoke-test DIR FILE  runs composite interval mapping of
//                                         FILE from its window, saves the
//                                         screen while it runs and with its
//                                         result into DIR, exits
//
// "/Embedding" or "/Automation" (also with "-") start without the splash.

#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/application.h"
#include "app/shell/main_frame.h"
#include "app/shell/workbench_windows.h"
#include "cim_smoke_test.h"
#include "graph_smoke_test.h"
#include "platform/wx/gui_session.h"
#include "resources/register_all.h"
#include "smoke_test.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: veltrixpad [FILE...]\n"
               "       veltrixpad --smoke-test PNG [FILE...]\n"
               "       veltrixpad --control-gallery PNG\n"
               "       veltrixpad --graph-smoke-test PNG FILE.qrt [FILE.mcd]\n"
               "       veltrixpad --cim-smoke-test DIR FILE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string smoke_png;
  std::string gallery_png;
  std::string graph_png;
  std::string cim_dir;
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (argument == "--smoke-test" && i + 1 < argc) smoke_png = argv[++i];
    else if (argument == "--control-gallery" && i + 1 < argc) gallery_png = argv[++i];
    else if (argument == "--graph-smoke-test" && i + 1 < argc) graph_png = argv[++i];
    else if (argument == "--cim-smoke-test" && i + 1 < argc) cim_dir = argv[++i];
    else if (argument.starts_with("--")) return Usage();
    else arguments.push_back(argument);
  }
  try {
    platform::wx::GuiSession session(argc, argv);
    resources::RegisterAll();
    RegisterWorkbenchWindows();
    StartOptions options = ParseStartOptions(arguments);
    // The checks take their screenshot of the main window, not of the splash.
    if (!smoke_png.empty() || !gallery_png.empty() || !graph_png.empty() || !cim_dir.empty())
      options.show_splash = false;
    // The graph check opens its result file itself.
    std::vector<std::string> results;
    if (!graph_png.empty()) results = std::exchange(options.files, {});
    CVeltrixpadApp app(options, platform::wx::DisplayWorkArea());
    if (!app.InitInstance()) return 1;
    if (!gallery_png.empty()) return RunControlGallery(session, *app.MainFrame(), gallery_png);
    if (!smoke_png.empty()) return RunSmokeTest(session, app, smoke_png);
    if (!graph_png.empty()) {
      if (results.empty() || results.size() > 2) return Usage();
      return RunGraphSmokeTest(session, app, results.front(), results.size() == 2 ? results[1] : "",
                               graph_png);
    }
    if (!cim_dir.empty()) return RunCimSmokeTest(session, app, cim_dir);
    return session.Run();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "veltrixpad: %s\n", error.what());
    return 1;
  }
}
