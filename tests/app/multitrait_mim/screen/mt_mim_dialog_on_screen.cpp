// The multi-trait MIM parameter dialog on a real (virtual) screen: the
// workbench opens the two-trait backcross example, Method > Multi-trait MIM
// opens the dialog, a control file typed into its box is refused when the
// box loses focus (its reason beside the box), the main QTL search runs on
// its worker to its end, the trait-pair task from a line beyond the file's
// pairs ends with its message on the screen, and the graph task opens its
// result graph; on the half-sib example opened without its probability
// file, GO is refused with a message. The screen is saved with the dialog
// open, with the refused control file, while the search works, after each
// task and with the trait-pair task's message and the half-sib refusal up
// (PNG files in this build folder). The other message boxes are answered by
// the test (and recorded), so that the run is not held by them. A blank
// picture, a dialog that does not open, a task that does not end or a
// progress text that does not change while the task works fail the test.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "../../scan/screen/workbench_on_screen.h"
#include "../../screen_steps.h"
#include "app/graphs/result_graph_dlg.h"
#include "analyses/multitrait_mim/mt_mim_control_file.h"
#include "app/graphs/result_graph_windows.h"
#include "app/multitrait_mim/mt_mim_param_dlg.h"
#include "app/shell/workbench_windows.h"
#include "foundation/whole_file.h"
#include "platform/desktop_services.h"
#include "platform/message_box.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_loop.h"
#include "resources/resource_ids.h"
#include "resources/result_graph_ids.h"

namespace {

using namespace std::chrono_literals;
using Dlg = CMtMimParamDlg;
using screen_test::AnsweringDesktop;
using screen_test::Screenshot;
using screen_test::Steps;
using screen_test::Wait;

class MtMimDialogOnScreen : public screen_test::WorkbenchOnScreen {
 protected:
  // Runs the steps while the dialog of Method > Multi-trait MIM waits in its
  // modal loop; true when every step ran.
  bool RunInTheDialog(Steps& steps) {
    steps.Start();
    if (!Frame().RouteCommand(resources::cmd::kMethodMultiTraitMim)) return false;
    // A step that the helper is handing over when the dialog has closed runs
    // from here.
    screen_test::PumpUntil([&] { return steps.Finished(); }, 2s);
    steps.Stop();
    return steps.Finished();
  }
};

TEST_F(MtMimDialogOnScreen, TheMenuOpensTheDialogWhoseSearchAndGraphTasksRunToTheirEnd) {
  Start("backcross", 1);
  // A QTL 150 cM down chromosome 1, which is shorter.
  const std::string refused = folder_.Write(
      "refused-control.txt",
      "-populations 1 1 \n#population-1#\n-traits 2 1 2 \n-qtls 1 1 150.00 \n-epis 0 "
      "\n-pvsltest 0\n-gqtltest 0\n-end\n");
  platform::DesktopServices& screen = platform::CurrentDesktop();
  AnsweringDesktop desktop(screen);
  platform::InstallDesktop(&desktop);
  screen_test::ScreenMessageBoxes pairMessage(desktop, "mtmim-trait-pairs-refused.png");
  Dlg* dialog = nullptr;
  Wait wait;
  std::string firstProgress;
  bool ticked = false;
  bool runningShot = false;
  Steps steps({
      [&] { return (dialog = screen_test::OpenDialogOf<Dlg>()) != nullptr; },
      [&] { return wait.For(800ms); },
      [&] {
        // The typed name is read once the box loses focus.
        dialog->Edit(Dlg::kControlFile).SetFocus();
        dialog->Edit(Dlg::kControlFile).Type(refused);
        EXPECT_EQ(dialog->ItemText(Dlg::kControlFileNote), "");
        dialog->Edit(Dlg::kChromosomes).SetFocus();
        EXPECT_EQ(dialog->ItemText(Dlg::kControlFileNote),
                  "Not read: line 4: the position 150.00 of QTL 1 is not on chromosome 1 (0.00 "
                  "to 99.41 cM)");
        return true;
      },
      [&] { return wait.For(500ms); },
      [&] {
        Screenshot("mtmim-control-refused.png");
        dialog->Edit(Dlg::kControlFile).SetFocus();
        dialog->Edit(Dlg::kControlFile).Type(kMtMimControlFileName);
        dialog->Edit(Dlg::kChromosomes).SetFocus();
        EXPECT_EQ(dialog->ItemText(Dlg::kControlFileNote), "");
        return true;
      },
      [&] {
        // Search the first QTL of the two traits every 2 cM.
        dialog->Edit(Dlg::kChromosomes).Type("0");
        dialog->Combo(Dlg::kTaskList).Choose(3);
        dialog->Edit(Dlg::kSpeed).Type("1");
        return true;
      },
      [&] { return wait.For(500ms); },
      [&] {
        Screenshot("mtmim-dialog.png");
        dialog->Press(Dlg::kGo);
        EXPECT_TRUE(dialog->Running()) << "GO did not start the task";
        return true;
      },
      [&] {
        // Two different progress texts while the search works.
        if (!dialog->Running()) return true;
        const std::string progress = dialog->ItemText(Dlg::kProgress);
        if (progress.empty()) return false;
        if (firstProgress.empty()) firstProgress = progress;
        ticked = progress != firstProgress;
        if (!ticked) return false;
        Screenshot("mtmim-running.png");
        runningShot = true;
        return true;
      },
      [&] { return !dialog->Running(); },
      [&] { return wait.For(800ms); },
      [&] {
        Screenshot("mtmim-search-done.png");
        // The default trait-pair file holds one pair: from line 9 on, none.
        dialog->Combo(Dlg::kTaskList).Choose(8);
        dialog->Edit(Dlg::kSpeed).Type("9");
        platform::InstallDesktop(&pairMessage);
        dialog->Press(Dlg::kGo);
        return true;
      },
      [&] { return pairMessage.closed == 1; },
      [&] {
        platform::InstallDesktop(&desktop);
        // The graph of the QTL found.
        dialog->Combo(Dlg::kTaskList).Choose(5);
        dialog->Edit(Dlg::kSpeed).Type("2");
        dialog->Press(Dlg::kGo);
        return true;
      },
      [&] { return !dialog->Running(); },
      [&] {
        // The graph shows every chromosome (the profile lies on the QTL's)
        // for the second trait, height, which the QTL found moves.
        const std::vector<CResultGraphDlg*> graphs = ResultGraphWindows();
        EXPECT_EQ(graphs.size(), 1u);
        if (!graphs.empty()) {
          graphs[0]->ChooseMenuCommand(resources::graph_cmd::kAllChroms);
          graphs[0]->ChooseMenuCommand(resources::graph_cmd::kNextTrait);
        }
        return true;
      },
      [&] { return wait.For(1500ms); },
      [&] {
        Screenshot("mtmim-graph.png");
        dialog->Press(platform::IDCANCEL);
        return true;
      },
  });
  steps.Start();
  ASSERT_TRUE(Frame().RouteCommand(resources::cmd::kMethodMultiTraitMim));
  // A step that the helper is handing over when the dialog has closed runs
  // from here.
  screen_test::PumpUntil([&] { return steps.Finished(); }, 2s);
  steps.Stop();
  platform::InstallDesktop(&screen);
  EXPECT_TRUE(steps.Finished());
  if (!runningShot) std::printf("the search ended before mtmim-running.png was taken\n");
  const std::vector<std::string> texts = desktop.Texts();
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[0], "End of Multi-Trait MIM Main QTL Search!");
  EXPECT_EQ(texts[1], "Do you want to create graph result file? ");
  EXPECT_EQ(texts[2], "End of Text and Graph QTL Mapping Result File Creation!");
  EXPECT_EQ(pairMessage.texts,
            std::vector<std::string>{
                "No trait pair was fitted: TPControl.txt holds no pair line numbered 9 or more, "
                "between \"#begin\" and \"#end\", that names two traits of the data set; it "
                "holds one that does, numbered 1. The Speed box gives the trait-pair task's first "
                "line (its label reads Start while the task is chosen). "});
  EXPECT_EQ(ResultGraphWindows().size(), 1u);
}

// Under Sturt's function without its parameter (the example gives 0)
// interval mapping refuses the data set: GO says so before the dialog's
// first task, and that the models read the map with Kosambi's function
// (saved while the message is up); then the search runs to its end.
TEST_F(MtMimDialogOnScreen, AMapFunctionThatIntervalMappingRefusesIsSaidBeforeTheFirstTask) {
  Start("backcross", 1);
  Doc().m_pSrcData->m_mapFunction = "6";
  platform::DesktopServices& screen = platform::CurrentDesktop();
  screen_test::ScreenShowsSome desktop(screen, "The data set's map function",
                                       "mtmim-map-reading-note.png");
  platform::InstallDesktop(&desktop);
  Dlg* dialog = nullptr;
  Wait wait;
  Steps steps({
      [&] { return (dialog = screen_test::OpenDialogOf<Dlg>()) != nullptr && wait.For(800ms); },
      [&] {
        dialog->Edit(Dlg::kChromosomes).Type("0");
        dialog->Combo(Dlg::kTaskList).Choose(3);
        dialog->Edit(Dlg::kSpeed).Type("5");
        platform::ui::Loop().PostCall([&] { dialog->Press(Dlg::kGo); });
        return true;
      },
      [&] { return desktop.ShownClosed() == 1 && !dialog->Running() && wait.For(500ms); },
      [&] {
        Screenshot("mtmim-map-reading-search-done.png");
        dialog->Press(platform::IDCANCEL);
        return true;
      },
  });
  EXPECT_TRUE(RunInTheDialog(steps));
  platform::InstallDesktop(&screen);
  ASSERT_EQ(desktop.Shown().size(), 1u);
  EXPECT_TRUE(desktop.Shown()[0].ends_with(
      "Interval mapping refuses this data set, since Sturt's function has no value without its "
      "parameter; this window runs it with Kosambi's function."))
      << desktop.Shown()[0];
  EXPECT_EQ(desktop.Texts(), std::vector<std::string>{"End of Multi-Trait MIM Main QTL Search!"});
}

// The half-sib example opened without its probability file beside it: GO
// is refused in a message box that names the file and says what to do
// (saved while it is up), and the dialog stays open and idle.
TEST_F(MtMimDialogOnScreen, HalfSibDataWithoutTheirGridAreRefusedOnGo) {
  Start("halfsib", 1);
  platform::DesktopServices& screen = platform::CurrentDesktop();
  AnsweringDesktop desktop(screen);
  screen_test::ScreenMessageBoxes refusal(desktop, "mtmim-halfsib-no-grid-refused.png");
  platform::InstallDesktop(&refusal);
  Dlg* dialog = nullptr;
  Wait wait;
  Steps steps({
      [&] { return (dialog = screen_test::OpenDialogOf<Dlg>()) != nullptr; },
      [&] { return wait.For(800ms); },
      [&] {
        dialog->Press(Dlg::kGo);
        return true;
      },
      [&] { return refusal.closed == 1; },
      [&] {
        EXPECT_FALSE(dialog->Running());
        dialog->Press(platform::IDCANCEL);
        return true;
      },
  });
  steps.Start();
  ASSERT_TRUE(Frame().RouteCommand(resources::cmd::kMethodMultiTraitMim));
  screen_test::PumpUntil([&] { return steps.Finished(); }, 2s);
  steps.Stop();
  platform::InstallDesktop(&screen);
  EXPECT_TRUE(steps.Finished());
  EXPECT_EQ(refusal.texts,
            std::vector<std::string>{
                "The probability file <halfsib.prob> that the half-sib data set's \"-ProbFile\" "
                "line names could not be opened as <" + folder_.File("halfsib.prob") +
                ">, so the data set is read without the probability grid that half-sib mapping "
                "fits: put the file there, or name it as it is called (a relative name is taken "
                "from the data set's folder, an absolute one as written), and then close this "
                "window, open the data set again with File > Open and open the window again."});
}

// The half-sib example whose chromosome 3 lies 10 cM further on than its
// grid: GO names the stretch the grid leaves uncovered in a message box
// (saved while it is up), and the task runs to its end.
TEST_F(MtMimDialogOnScreen, AHalfSibGridThatLeavesMarkersUncoveredIsNamedOnGo) {
  const std::string examples = std::string(VELTRIX_SOURCE_DIR) + "/examples/";
  folder_.Write("halfsib.prob", ReadWholeFile(examples + "halfsib.prob"));
  std::string text = ReadWholeFile(examples + "halfsib.mcd");
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"c3m1  0.0000", "c3m1 10.0000"}, {"c3m2  8.5180", "c3m2 18.5180"},
           {"c3m3 23.3749", "c3m3 33.3749"}, {"c3m4 36.0871", "c3m4 46.0871"},
           {"c3m5 41.5108", "c3m5 51.5108"}, {"c3m6 48.2424", "c3m6 58.2424"}}) {
    ASSERT_NE(text.find(from), std::string::npos) << from;
    text.replace(text.find(from), from.size(), to);
  }
  ASSERT_TRUE(StartOn(folder_.Write("halfsib.mcd", text)));
  Dlg* dialog = nullptr;
  Wait wait;
  std::vector<std::string> named;
  Steps steps({
      [&] { return (dialog = screen_test::OpenDialogOf<Dlg>()) != nullptr; },
      [&] { return wait.For(800ms); },
      [&] {
        named = screen_test::ShownOnScreen("mtmim-halfsib-grid-uncovered-named.png",
                                           [&] { dialog->Press(Dlg::kGo); });
        return true;
      },
      [&] { return !dialog->Running(); },
      [&] {
        dialog->Press(platform::IDCANCEL);
        return true;
      },
  });
  steps.Start();
  ASSERT_TRUE(Frame().RouteCommand(resources::cmd::kMethodMultiTraitMim));
  screen_test::PumpUntil([&] { return steps.Finished(); }, 2min);
  steps.Stop();
  EXPECT_TRUE(steps.Finished());
  EXPECT_EQ(named, std::vector<std::string>{
                       "The probability grid of chromosome 3 runs from 0 to 48 cM, its markers "
                       "from 10 to 58.2424 cM: the grid leaves 48 to 58.2424 cM uncovered, more "
                       "than its step of 0.5 cM; a position there takes the probabilities of the "
                       "grid's nearest point (grid positions are positions on the data set's "
                       "map)."});
}

}  // namespace

int main(int argc, char** argv) {
  return screen_test::RunOnScreen(argc, argv, RegisterWorkbenchWindows);
}
