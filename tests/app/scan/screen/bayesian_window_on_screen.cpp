// The Bayesian interval mapping window on a real (virtual) screen with the
// real engine and Bayesian library: the workbench opens the backcross
// example, the window opens from its Method command, its parameter dialog
// is shown, and both traits are mapped with short chains while the screen
// is saved (PNG files in this build folder). A blank picture, a window that
// does not open and a run that does not end fail the test.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "../../screen_test_support.h"
#include "workbench_on_screen.h"
#include "app/scan/bayesian_interval_mapping_window.h"
#include "app/scan/bim_params_dlg.h"
#include "app/shell/document.h"
#include "app/shell/main_frame.h"
#include "app/shell/workbench_windows.h"
#include "foundation/whole_file.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"

namespace {

using namespace std::chrono_literals;
using Form = CVeltrixpadForm2View;

using screen_test::PumpFor;
using screen_test::PumpUntil;
using screen_test::Screenshot;

// Short chains: a trait takes seconds under the sanitizers, a few ticks.
constexpr const char* kShortChains =
    "1\n0.1  0.1\n20000  100\n0\n\n\n0.5  -1\n1  -1\n3  -1\n0  0\n0  0\n3\n";

using BayesianWindowOnScreen = screen_test::WorkbenchOnScreen;

TEST_F(BayesianWindowOnScreen, MapsTheExamplesTraitsAndOpensTheJoinedResult) {
  const std::string path = folder_.Write(
      "backcross.mcd", ReadWholeFile(std::string(VELTRIX_SOURCE_DIR) + "/examples/backcross.mcd"));
  ASSERT_TRUE(StartOn(path));
  CMainFrame& frame = Frame();
  CVeltrixpadDoc& doc = Doc();

  ASSERT_TRUE(frame.RouteCommand(resources::cmd::kMethodBayesian));
  PumpFor(500ms);
  auto* form = dynamic_cast<Form*>(frame.InnerSplitter().Pane(0, 0));
  ASSERT_NE(form, nullptr);
  Screenshot("bayesian-window.png");

  {
    CBimParamsDlg dialog(form);
    dialog.CreateModeless();
    dialog.Show();
    dialog.Spin(CBimParamsDlg::kRevjumpSpin).Step(32);
    PumpFor(700ms);
    Screenshot("bayesian-parameters.png");
    dialog.Destroy();
    PumpFor(300ms);
  }

  {
    std::ofstream parameters(doc.m_workdir + "/nval.dat");
    parameters << kShortChains;
  }
  form->m_paramsset = 1;
  const std::string result = form->m_rltfile;
  form->Press(Form::kStart);
  ASSERT_EQ(doc.m_runstate, Form::kBayesianRun.run_state);
  // The first tick shows the library's status while the chain goes on.
  PumpUntil([form, &doc] { return !form->ItemText(Form::kElapsed).empty() || doc.m_runstate == 0; },
            1min);
  PumpFor(1200ms);
  EXPECT_NE(doc.m_runstate, 0) << "the run ended before its picture";
  Screenshot("bayesian-running.png");
  ASSERT_TRUE(PumpUntil([&doc] { return doc.m_runstate == 0; }, 5min));
  PumpFor(1500ms);
  EXPECT_EQ(doc.m_filepath, result);
  const std::string text = ReadWholeFile(result);
  EXPECT_NE(text.find("========= Trait - 2 ========="), std::string::npos) << text.substr(0, 400);
  EXPECT_NE(text.find("-intensity"), std::string::npos);
  Screenshot("bayesian-result.png");
}

}  // namespace

int main(int argc, char** argv) {
  return screen_test::RunOnScreen(argc, argv, RegisterWorkbenchWindows);
}
