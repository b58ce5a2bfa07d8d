// veltrixpad: the workbench. Opens the main window and runs until it closes.
//
//   veltrixpad                      the workbench
//   veltrixpad --smoke-test FILE    opens the main window and a sample dialog,
//                                   saves the screen to FILE (PNG) and exits

#include <clocale>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "app/main_frame.h"
#include "platform/wx/gui_session.h"
#include "resources/register_all.h"
#include "smoke_test.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: veltrixpad [--smoke-test FILE.png]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string screenshot;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (argument == "--smoke-test" && i + 1 < argc) screenshot = argv[++i];
    else if (argument == "--help" || argument == "-h" || argument.starts_with("--")) return Usage();
  }
  try {
    platform::wx::GuiSession session(argc, argv);
    // Dates and names follow the user's locale; numbers keep the "C" format
    // that files and engine runs rely on.
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    resources::RegisterAll();
    CMainFrame frame;
    platform::ui::Size area = platform::wx::DisplayWorkArea();
    if (!frame.CreateMainWindow(area)) {
      std::fprintf(stderr, "veltrixpad: cannot create the main window\n");
      return 1;
    }
    frame.ShowMaximised();
    if (!screenshot.empty()) return RunSmokeTest(session, frame, screenshot);
    return session.Run();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "veltrixpad: %s\n", error.what());
    return 1;
  }
}
