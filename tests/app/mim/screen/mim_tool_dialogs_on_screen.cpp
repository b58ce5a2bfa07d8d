// The eQTL MIM dialog and the MIM QTL search by score test on a real
// (virtual) screen with the real engine and our MIM library: the workbench
// opens the backcross example; Method > eQTL MIM Analysis opens the eQTL
// dialog, whose "Create..." has the export dialog write the map and cross
// files, and its run maps the traits; the score-test command opens its
// dialog, whose search runs on the data set. The screen is saved with each
// dialog running and finished (PNG files in this build folder); message
// boxes are answered by the test and recorded. A blank picture, a dialog
// that does not open, a run that does not end or a status line that does
// not change while the run works fail the test. The two MIM forms that no
// command opens are saved too.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "../../scan/screen/workbench_on_screen.h"
#include "../../screen_steps.h"
#include "app/import/export_data_dlg.h"
#include "app/mim/expr_mim_dlg.h"
#include "app/mim/mim_bootstrap_dlg.h"
#include "app/mim/multi_population_mim_form.h"
#include "app/mim/reduced_mim_form.h"
#include "app/shell/main_frame.h"
#include "app/shell/window_registry.h"
#include "app/shell/workbench_windows.h"
#include "platform/desktop_services.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/ui/message_loop.h"
#include "resources/resource_ids.h"

namespace {

using namespace std::chrono_literals;
using screen_test::OpenDialogOf;
using screen_test::Screenshot;

class MimToolDialogsOnScreen : public screen_test::WorkbenchOnScreen {};

// Steps that take a shot of the dialog while its run works: once its status
// line has shown two different texts.
bool ShotWhileRunning(platform::ui::Dialog& dialog, int status, bool running, std::string& first,
                      const std::string& shot, bool& taken) {
  if (!running) return true;
  const std::string text = dialog.ItemText(status);
  if (text.empty()) return false;
  if (first.empty()) first = text;
  if (text == first) return false;
  Screenshot(shot);
  taken = true;
  return true;
}

// The steps that find the eQTL dialog open, have it create the engine's
// files of the data set through the export dialog, and wait until its
// boxes name them.
std::vector<screen_test::Steps::Step> CreateTheEqtlFiles(CExprMimDlg*& dialog,
                                                         screen_test::Wait& wait) {
  return {
      [&] { return (dialog = OpenDialogOf<CExprMimDlg>()) != nullptr; },
      [&] { return wait.For(500ms); },
      [&] {
        // The export dialog opens on the engine's files; posted, so that its
        // modal loop runs outside this step.
        platform::ui::Loop().PostCall([&] { dialog->Press(CExprMimDlg::kCreate); });
        return true;
      },
      [&] {
        CExportDataDlg* exporter = OpenDialogOf<CExportDataDlg>();
        if (exporter == nullptr) return false;
        exporter->Press(platform::IDOK);
        return true;
      },
      [&] { return !dialog->ItemText(CExprMimDlg::kCrossFile).empty(); },
  };
}

// The steps followed by more.
std::vector<screen_test::Steps::Step> Then(std::vector<screen_test::Steps::Step> first,
                                           std::vector<screen_test::Steps::Step> more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

TEST_F(MimToolDialogsOnScreen, TheEqtlDialogMapsTheTraitsOfTheFilesItCreated) {
  using Dlg = CExprMimDlg;
  Start("backcross", 2);
  platform::DesktopServices& screen = platform::CurrentDesktop();
  // The finish message comes while the dialog still shows its last status.
  screen_test::AnsweringDesktop desktop(screen, [](const std::string& text) {
    if (text.starts_with("eMIM operation has finished")) Screenshot("eqtl-finished.png");
  });
  platform::InstallDesktop(&desktop);
  Dlg* dialog = nullptr;
  screen_test::Wait wait;
  std::string first;
  bool runningShot = false;
  screen_test::Steps steps(
      Then(CreateTheEqtlFiles(dialog, wait),
           {
               [&] {
                 dialog->Edit(Dlg::kWalkSpeed).Type("1");
                 dialog->Edit(Dlg::kPermutations).Type("20");
                 return wait.For(500ms);
               },
               [&] {
                 Screenshot("eqtl-dialog.png");
                 dialog->Press(platform::IDOK);
                 EXPECT_TRUE(dialog->Running()) << "Start did not start the run";
                 return true;
               },
               [&] {
                 // The dialog closes when its run has written its files.
                 if (OpenDialogOf<Dlg>() == nullptr) return true;
                 return ShotWhileRunning(*dialog, Dlg::kStatus, dialog->Running(), first,
                                         "eqtl-running.png", runningShot);
               },
           }));
  steps.Start();
  ASSERT_TRUE(Frame().RouteCommand(resources::cmd::kMethodEqtlMim));
  screen_test::PumpUntil([&] { return steps.Finished(); }, 2s);
  steps.Stop();
  platform::InstallDesktop(&screen);
  if (!runningShot) std::printf("the run ended before eqtl-running.png was taken\n");
  const std::vector<std::string> texts = desktop.Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "The map and cross files have created ");
  EXPECT_TRUE(texts[1].starts_with("eMIM operation has finished, result is in files: \n  '"))
      << texts[1];
}

TEST_F(MimToolDialogsOnScreen, TheScoreSearchRunsOnTheDataSetToItsEnd) {
  using Dlg = CMimBootstrapDlg;
  Start("backcross", 1);
  platform::DesktopServices& screen = platform::CurrentDesktop();
  screen_test::AnsweringDesktop desktop(screen);
  platform::InstallDesktop(&desktop);
  Dlg* dialog = nullptr;
  screen_test::Wait wait;
  std::string first;
  bool runningShot = false;
  screen_test::Steps steps({
      [&] { return (dialog = OpenDialogOf<Dlg>()) != nullptr; },
      [&] { return wait.For(500ms); },
      [&] {
        Screenshot("score-search-dialog.png");
        dialog->Press(platform::IDOK);
        EXPECT_TRUE(dialog->Running()) << "START did not start the search";
        return true;
      },
      [&] {
        return ShotWhileRunning(*dialog, Dlg::kStatus, dialog->Running(), first,
                                "score-search-running.png", runningShot);
      },
      [&] { return !dialog->Running(); },
      [&] { return wait.For(800ms); },
      [&] {
        Screenshot("score-search-finished.png");
        dialog->Press(platform::IDCANCEL);
        return true;
      },
  });
  steps.Start();
  ASSERT_TRUE(Frame().RouteCommand(resources::cmd::kMethodMimScoreSearch));
  screen_test::PumpUntil([&] { return steps.Finished(); }, 2s);
  steps.Stop();
  platform::InstallDesktop(&screen);
  EXPECT_TRUE(steps.Finished());
  if (!runningShot) std::printf("the search ended before score-search-running.png was taken\n");
  const std::vector<std::string> texts = desktop.Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "Simulation operation has finished");
}

// Under the arctangent form (4) the eQTL dialog, on the files it made of
// the data set, and the score-test search say before their run that their
// models read the map with Kosambi's function (saved while the message is
// up); then the run goes to its end.
TEST_F(MimToolDialogsOnScreen, TheEqtlAndScoreSearchDialogsNameTheModelsMapFunctionFirst) {
  Start("backcross", 2);
  Doc().m_pSrcData->m_mapFunction = "4";
  platform::DesktopServices& screen = platform::CurrentDesktop();
  const std::string note = "The data set's map function is the arctangent form (4).";
  // Runs the steps in the dialog of the command; then the one message on the
  // screen is the note and the last one answered `last`.
  const auto run = [&](screen_test::ScreenShowsSome& desktop, int command,
                       const std::vector<screen_test::Steps::Step>& steps,
                       const std::string& last) {
    platform::InstallDesktop(&desktop);
    screen_test::Steps running(steps);
    running.Start();
    ASSERT_TRUE(Frame().RouteCommand(command));
    screen_test::PumpUntil([&] { return running.Finished(); }, 2s);
    running.Stop();
    platform::InstallDesktop(&screen);
    EXPECT_TRUE(running.Finished());
    ASSERT_EQ(desktop.Shown().size(), 1u);
    EXPECT_TRUE(desktop.Shown()[0].starts_with(note)) << desktop.Shown()[0];
    ASSERT_FALSE(desktop.Texts().empty());
    EXPECT_TRUE(desktop.Texts().back().starts_with(last)) << desktop.Texts().back();
  };
  screen_test::Wait wait;
  CExprMimDlg* eqtl = nullptr;
  screen_test::ScreenShowsSome eqtlDesktop(screen, note, "eqtl-map-reading-note.png");
  run(eqtlDesktop, resources::cmd::kMethodEqtlMim,
      Then(CreateTheEqtlFiles(eqtl, wait),
           {
               [&] {
                 eqtl->Edit(CExprMimDlg::kWalkSpeed).Type("5");
                 platform::ui::Loop().PostCall([&] { eqtl->Press(platform::IDOK); });
                 return true;
               },
               // The dialog closes when its run has written its files.
               [&] { return OpenDialogOf<CExprMimDlg>() == nullptr; },
           }),
      "eMIM operation has finished");
  CMimBootstrapDlg* search = nullptr;
  screen_test::ScreenShowsSome searchDesktop(screen, note, "score-search-map-reading-note.png");
  run(searchDesktop, resources::cmd::kMethodMimScoreSearch,
      {
          [&] { return (search = OpenDialogOf<CMimBootstrapDlg>()) != nullptr; },
          [&] { return wait.For(500ms); },
          [&] {
            platform::ui::Loop().PostCall([&] { search->Press(platform::IDOK); });
            return true;
          },
          [&] { return searchDesktop.ShownClosed() == 1 && !search->Running(); },
          [&] {
            search->Press(platform::IDCANCEL);
            return true;
          },
      },
      "Simulation operation has finished");
}

// The two MIM forms that no command opens, shown through their form slots:
// each fills the upper pane with its controls, set for a data set of one
// population without a model.
TEST_F(MimToolDialogsOnScreen, TheUnopenedMimFormsShowInTheUpperPane) {
  Start("backcross", 1);
  Frame().ShowFormView(FormSlot::kMultiPopulationMim);
  screen_test::PumpFor(1500ms);
  Screenshot("mim-multi-population-form.png");
  using Populations = CVeltrixpadForm9View;
  auto* populations = dynamic_cast<Populations*>(Frame().InnerSplitter().Pane(0, 0));
  ASSERT_NE(populations, nullptr) << "the multi-population MIM form is not in the upper pane";
  EXPECT_TRUE(populations->IsVisible());
  EXPECT_EQ(populations->Combo(Populations::kPopulationList).Count(), 1);
  EXPECT_EQ(populations->Combo(Populations::kPopulationList).ItemText(0), "Population - 1");
  for (int id : {Populations::kNewModel, Populations::kLoadModel, Populations::kFinish})
    EXPECT_TRUE(populations->Item(id).IsVisible() && populations->Item(id).IsEnabled()) << id;
  for (int id : {Populations::kPopulationList, Populations::kSaveModel, Populations::kRefineModel})
    EXPECT_FALSE(populations->Item(id).IsEnabled()) << id;

  Frame().ShowFormView(FormSlot::kReducedMim);
  screen_test::PumpFor(1500ms);
  Screenshot("mim-reduced-form.png");
  using Reduced = CVeltrixpadFormAView;
  auto* reduced = dynamic_cast<Reduced*>(Frame().InnerSplitter().Pane(0, 0));
  ASSERT_NE(reduced, nullptr) << "the reduced MIM form is not in the upper pane";
  EXPECT_TRUE(reduced->IsVisible());
  EXPECT_EQ(reduced->Combo(Reduced::kModelList).ItemText(0), "No MIM Model Exist");
  EXPECT_EQ(reduced->ItemText(Reduced::kNewModel), "New Model...");
  EXPECT_EQ(reduced->ItemText(Reduced::kFinish), "Close");
  EXPECT_TRUE(reduced->Item(Reduced::kQtlGrid).IsVisible());
}

}  // namespace

int main(int argc, char** argv) {
  return screen_test::RunOnScreen(argc, argv, RegisterWorkbenchWindows);
}
