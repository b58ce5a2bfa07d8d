// The road of a MIM analysis from the menus on a real (virtual) screen with
// the real engine and our MIM library, on a simulated backcross with a
// strong QTL on chromosome 1 and a weaker one on chromosome 3: Method > MIM,
// New Model (Create New MIM Model, then the MIM forward search's parameters
// with BIC-M3), the window as the search starts and its model, Refine Model (a search for
// new main QTL under BIC-M0) and the refined model of two QTL. The dialogs
// are answered as a user would, from a second thread while the window waits
// in them; the screenshots (PNG files in this build folder) are for the eye.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "../../../analyses/mim_library/library_cross.h"
#include "../../scan/screen/workbench_on_screen.h"
#include "app/mim/create_new_mim_model_dlg.h"
#include "app/mim/mim_window.h"
#include "app/mim/model_selection_criterion_dlgs.h"
#include "app/mim/refine_mim_model_dlg.h"
#include "app/mim/select_trait_for_mim_dlg.h"
#include "app/shell/application.h"
#include "app/shell/main_frame.h"
#include "app/shell/workbench_windows.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/ui/message_loop.h"
#include "resources/resource_ids.h"
#include "support/dialog_answers_on_screen.h"

namespace {

using namespace std::chrono_literals;
namespace ui = platform::ui;
using Form = CVeltrixpadForm4View;

using screen_test::AnswerDialog;
using screen_test::PressWithAnswers;
using screen_test::PumpFor;
using screen_test::PumpUntil;
using screen_test::Screenshot;

class MimModelRoadOnScreen : public screen_test::WorkbenchOnScreen {
 protected:
  void WaitForTheJob(Form& form) {
    ASSERT_TRUE(PumpUntil([&form] { return !form.Running(); }, 3min));
    PumpFor(300ms);
  }
};

TEST_F(MimModelRoadOnScreen, NewModelThenRefineFromTheButtons) {
  LibraryCross cross;
  cross.qtl = {{0, 2, 1.0}, {2, 3, 0.45}};
  const std::string source = folder_.Write("backcross.mcd", cross.McdText());
  ASSERT_TRUE(StartOn(source));
  CMainFrame& frame = *app_->MainFrame();

  std::atomic<bool> traitChosen = false;
  std::thread trait([&traitChosen] {
    traitChosen =
        AnswerDialog<CMimTraitSelectDlg>([](CMimTraitSelectDlg&) {}, "mim-road-trait.png");
  });
  ASSERT_TRUE(frame.RouteCommand(resources::cmd::kMethodMim));
  trait.join();
  ASSERT_TRUE(traitChosen) << "the trait dialog did not show";
  PumpFor(500ms);
  auto* form = dynamic_cast<Form*>(frame.InnerSplitter().Pane(0, 0));
  ASSERT_NE(form, nullptr);

  // New Model: the MIM forward search, with BIC-M3.
  ASSERT_TRUE(PressWithAnswers(*form, Form::kNewModel, [] {
    return AnswerDialog<CNewMimModelDlg>([](CNewMimModelDlg&) {}, "mim-road-new-model.png") &&
           AnswerDialog<CMimSearchParamsDlg>(
               [](CMimSearchParamsDlg& d) {
                 d.Combo(CMimSearchParamsDlg::kCriterionList).Choose(4);
               },
               "mim-road-search-parameters.png");
  }));
  // The search is short on this cross: the window is seen as the job
  // leaves it, running or just done.
  PumpFor(300ms);
  Screenshot("mim-road-search-started.png");
  WaitForTheJob(*form);
  WaitForTheJob(*form);  // the new model's estimate
  ASSERT_EQ(form->Models().Count(), 1);
  EXPECT_EQ(form->Models().Current().QtlCount(), 1);
  Screenshot("mim-road-first-model.png");

  // Refine Model: one more main QTL under BIC-M0.
  ASSERT_TRUE(PressWithAnswers(*form, Form::kRefineModel, [] {
    return AnswerDialog<CRefineMimModelDlg>(
        [](CRefineMimModelDlg& d) {
          d.Press(CRefineMimModelDlg::kFunctionRadios[CRefineMimModelDlg::kSearchNew]);
          d.Combo(CRefineMimModelDlg::kCriterionList).Choose(0);
        },
        "mim-road-refine.png");
  }));
  WaitForTheJob(*form);
  WaitForTheJob(*form);  // the refined model's estimate
  const MimModel& model = form->Models().Current();
  ASSERT_EQ(model.QtlCount(), 2);
  EXPECT_EQ(model.qtl[1].chromosome, 2);
  PumpFor(500ms);
  Screenshot("mim-road-refined-model.png");
}

}  // namespace

int main(int argc, char** argv) {
  return screen_test::RunOnScreen(argc, argv, RegisterWorkbenchWindows);
}
