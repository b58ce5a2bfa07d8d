// The Bayesian interval mapping window on a real (virtual) screen with the
// real engine and Bayesian library: the workbench opens the backcross
// example, the window opens from its Method command, its parameter dialog
// is shown, a run of an endless chain is seen running and cancelled, and
// both traits are mapped with short chains; the screen is saved (PNG files
// in this build folder). A blank picture, a window that does not open and a
// run that does not end fail the test.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../../screen_steps.h"
#include "../../screen_test_support.h"
#include "workbench_on_screen.h"
#include "app/scan/bayesian_interval_mapping_window.h"
#include "app/scan/bim_params_dlg.h"
#include "app/shell/document.h"
#include "app/shell/main_frame.h"
#include "app/shell/workbench_windows.h"
#include "foundation/whole_file.h"
#include "platform/ui/controls.h"
#include "platform/desktop_services.h"
#include "platform/message_box.h"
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
// A chain that no machine ends within the test: it is cancelled.
constexpr const char* kEndlessChain =
    "1\n0.1  0.1\n2000000000  100\n0\n\n\n0.5  -1\n1  -1\n3  -1\n0  0\n0  0\n3\n";

using BayesianWindowOnScreen = screen_test::WorkbenchOnScreen;

void WriteParameters(const std::string& folder, const char* parameters) {
  std::ofstream(folder + "/nval.dat") << parameters;
}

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
    // A box the library would replace is refused, named, before anything runs.
    dialog.Edit(CBimParamsDlg::kNqtl).SetText("21");
    EXPECT_EQ(screen_test::ShownOnScreen("bayesian-nqtl-refused.png",
                                         [&] { dialog.Press(platform::IDOK); }),
              (std::vector<std::string>{"nqtl: \"21\" is not a whole number from 0 to 20."}));
    dialog.Destroy();
    PumpFor(300ms);
  }

  // A run of an endless chain shows its ticks until Close cancels it; the
  // question whether to end the program is answered No.
  form->m_paramsset = 1;
  WriteParameters(doc.m_workdir, kEndlessChain);
  form->Press(Form::kStart);
  ASSERT_EQ(doc.m_runstate, Form::kBayesianRun.run_state);
  ASSERT_TRUE(PumpUntil([form] { return !form->ItemText(Form::kElapsed).empty(); }, 1min))
      << "the running window shows no elapsed time";
  PumpFor(1200ms);
  EXPECT_NE(doc.m_runstate, 0) << "an endless chain ended";
  Screenshot("bayesian-running.png");
  {
    screen_test::AnsweringDesktop desktop(platform::CurrentDesktop());
    desktop.AnswerQuestionsWith(platform::IDNO);
    platform::DesktopServices& screen = platform::CurrentDesktop();
    platform::InstallDesktop(&desktop);
    form->Press(Form::kClose);
    const bool stopped = PumpUntil([&doc] { return doc.m_runstate == 0; }, 1min);
    platform::InstallDesktop(&screen);
    ASSERT_TRUE(stopped) << "Close did not stop the run";
    EXPECT_EQ(desktop.Texts().size(), 1u);
  }
  EXPECT_TRUE(form->Item(Form::kStart).IsEnabled());
  EXPECT_EQ(form->ItemText(Form::kElapsed), "");

  // Both traits mapped with short chains, their results joined in one file.
  WriteParameters(doc.m_workdir, kShortChains);
  const std::string result = form->m_rltfile;
  form->Press(Form::kStart);
  ASSERT_EQ(doc.m_runstate, Form::kBayesianRun.run_state);
  ASSERT_TRUE(PumpUntil([&doc] { return doc.m_runstate == 0; }, 5min))
      << "the run of short chains did not end";
  PumpFor(1500ms);
  EXPECT_EQ(doc.m_filepath, result);
  const std::string text = ReadWholeFile(result);
  EXPECT_NE(text.find("========= Trait - 2 ========="), std::string::npos) << text.substr(0, 400);
  EXPECT_NE(text.find("-intensity"), std::string::npos);
  Screenshot("bayesian-result.png");
}

// Karlin's function without its parameter (the backcross example's
// "-parameter 0.0000", which is none of his) makes no engine's map: START
// refuses the run in a message box that names the parameter and what to
// do, and nothing runs.
TEST_F(BayesianWindowOnScreen, AMapFunctionWithoutItsParameterIsRefusedInAMessageBox) {
  std::string text = ReadWholeFile(std::string(VELTRIX_SOURCE_DIR) + "/examples/backcross.mcd");
  text.replace(text.find("-function           1"), 21, "-function           8");
  ASSERT_TRUE(StartOn(folder_.Write("karlin.mcd", text)));
  ASSERT_TRUE(Frame().RouteCommand(resources::cmd::kMethodBayesian));
  PumpFor(500ms);
  auto* form = dynamic_cast<Form*>(Frame().InnerSplitter().Pane(0, 0));
  ASSERT_NE(form, nullptr);
  const std::vector<std::string> shown = screen_test::ShownOnScreen(
      "bayesian-parameter-refused.png", [&] { form->Press(Form::kStart); });
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("Map function 8, Karlin's, takes a parameter, N"), std::string::npos)
      << shown[0];
  EXPECT_NE(shown[0].find("give it in a \"-parameter\" line"), std::string::npos) << shown[0];
  EXPECT_EQ(Doc().m_runstate, 0);
}

}  // namespace

int main(int argc, char** argv) {
  return screen_test::RunOnScreen(argc, argv, RegisterWorkbenchWindows);
}
