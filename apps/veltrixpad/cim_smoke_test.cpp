/*
 * Drives one composite interval mapping run through the real window and judges it by the
 * document's state and saved screenshots. Everything happens on the calling thread: the helpers
 * handle pending events between short sleeps, so the windows only progress while one of them is
 * pumping. A step that later steps depend on ends the test at once, while a bad picture or a wrong
 * current file is counted and the test goes on.
 */
#include "cim_smoke_test.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>

#include "app/scan/composite_interval_mapping_window.h"
#include "app/shell/application.h"
#include "app/shell/document.h"
#include "app/shell/main_frame.h"
#include "app/shell/window_registry.h"
#include "app/shell/window_requests.h"
#include "foundation/whole_file.h"
#include "platform/ui/frame.h"
#include "resources/resource_ids.h"

namespace {

using Clock = std::chrono::steady_clock;

// Handles the screen's events until `done` holds; false when `limit` passed.
bool PumpUntil(platform::wx::GuiSession& session, const std::function<bool()>& done,
               std::chrono::milliseconds limit) {
  const auto until = Clock::now() + limit;
  while (!done()) {
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // limit of zero.
    if (Clock::now() > until) return false;
    session.ProcessPendingEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

void PumpFor(platform::wx::GuiSession& session, std::chrono::milliseconds span) {
  // The condition never holds, so this pumps for the whole span and the false it returns means
  // nothing.
  PumpUntil(session, [] { return false; }, span);
}

// Returns 1 so that a caller can either return it as the exit code or add it to its failure count.
int Fail(const std::string& what) {
  std::fprintf(stderr, "veltrixpad: %s\n", what.c_str());
  return 1;
}

// Saves the screen; false when the picture is missing or blank.
bool Shot(const std::string& png) {
  constexpr int kFewestColours = 16;
  const platform::wx::ScreenshotInfo shot = platform::wx::SaveScreenshot(png);
  std::printf("screenshot %s: %dx%d, %d colours\n", png.c_str(), shot.width, shot.height,
              shot.distinct_colours);
  return shot.saved && shot.distinct_colours >= kFewestColours;
}

}  // namespace

int RunCimSmokeTest(platform::wx::GuiSession& session, CVeltrixpadApp& app, const std::string& dir) {
  using namespace std::chrono_literals;
  // Without it the finished run would tell so in a message box and wait.
  if (!ShellWindows().HasWindow<ResultGraphRequest>())
    return Fail("the result graph window is not registered");
  CMainFrame& frame = *app.MainFrame();
  CVeltrixpadDoc& doc = *app.m_pDoc;
  PumpFor(session, 1500ms);  // the main window appears, the tree lists the file
  if (!frame.RouteCommand(resources::cmd::kMethodCim)) return Fail("Method > CIM is not enabled");
  PumpFor(session, 500ms);
  // The cast gives null both for an empty pane and for a pane that holds some other view.
  auto* form = dynamic_cast<CVeltrixpadForm3View*>(frame.InnerSplitter().Pane(0, 0));
  if (form == nullptr) return Fail("the composite interval mapping window did not open");
  int failures = 0;
  if (!Shot(dir + "/cim-window.png")) ++failures;
  const std::string result = form->m_resultFile;
  // Clears the result of an earlier run. A file that does not exist is no error here, but one that
  // cannot be removed throws.
  std::filesystem::remove(result);
  form->Press(CVeltrixpadForm3View::kStart);
  if (doc.m_runstate != CVeltrixpadForm3View::kMappingRun.run_state)
    return Fail("START did not start the run");
  // The first tick shows the progress; the run goes on meanwhile.
  PumpUntil(session, [&] { return !form->ItemText(CVeltrixpadForm3View::kElapsed).empty(); }, 5s);
  PumpFor(session, 300ms);
  // A short run may be over by now; its picture is then skipped without counting as a failure.
  if (doc.m_runstate != 0 && !Shot(dir + "/cim-running.png")) ++failures;
  if (!PumpUntil(session, [&] { return doc.m_runstate == 0; }, 5min))
    return Fail("the run did not end");
  PumpFor(session, 2000ms);  // the result opens
  if (doc.m_filepath != result) failures += Fail("the document did not open " + result);
  if (!Shot(dir + "/cim-result.png")) failures += Fail("the result's picture is blank");
  frame.Destroy();
  session.ProcessPendingEvents();
  return failures == 0 ? 0 : 1;
}
