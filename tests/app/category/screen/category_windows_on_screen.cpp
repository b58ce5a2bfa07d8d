// The category-trait windows on a real (virtual) screen: the method dialog
// and the test dialog, interval mapping of a simulated ordinal trait from
// Method > Category Trait Analysis (running and with its result), and the
// category MIM window with the MIM trait dialog of its choice, Create New MIM
// Model in its category mode (answered from a second thread while the window
// waits in it) and the model that it proposes.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../../../analyses/category/ordinal_cross.h"
#include "../../scan/screen/workbench_on_screen.h"
#include "../../screen_steps.h"
#include "../../screen_test_support.h"
#include "app/category/category_method_dlg.h"
#include "app/category/category_mim_window.h"
#include "app/category/multi_location_test_dlg.h"
#include "app/mim/create_new_mim_model_dlg.h"
#include "app/mim/model_selection_criterion_dlgs.h"
#include "app/mim/refine_mim_model_dlg.h"
#include "app/mim/select_trait_for_mim_dlg.h"
#include "app/scan/interval_mapping_window.h"
#include "app/shell/document.h"
#include "app/shell/main_frame.h"
#include "app/shell/shell_requests.h"
#include "app/shell/window_registry.h"
#include "app/shell/workbench_windows.h"
#include "platform/ui/controls.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/frame.h"
#include "platform/ui/message_loop.h"
#include "resources/resource_ids.h"

namespace {

using namespace std::chrono_literals;
using screen_test::OpenDialogOf;
using screen_test::PumpFor;
using screen_test::PumpUntil;
using screen_test::Screenshot;
using screen_test::WaitForDialogOf;
using screen_test::WaitOnUi;
namespace ui = platform::ui;

// Works Create New MIM Model as a user would: Criterion... (its dialog
// answered with OK), Start, and once the proposed QTL show, the screenshot
// and OK. False when a dialog did not show or the selection did not end.
bool AnswerNewModelDialog() {
  using Dlg = CNewMimModelDlg;
  if (!WaitForDialogOf<Dlg>(30s)) return false;
  ui::Loop().PostCall([] { OpenDialogOf<Dlg>()->Press(Dlg::kCriterion); });
  if (!WaitForDialogOf<CModelCriterionDlg>(30s)) return false;
  std::this_thread::sleep_for(500ms);
  ui::Loop().RunOnUiThread([] {
    Screenshot("category-new-model-criterion.png");
    OpenDialogOf<CModelCriterionDlg>()->Press(platform::IDOK);
  });
  if (!WaitOnUi([] { return OpenDialogOf<CModelCriterionDlg>() == nullptr; }, 30s)) return false;
  ui::Loop().RunOnUiThread([] { OpenDialogOf<Dlg>()->Press(Dlg::kStart); });
  const auto proposed = [] {
    const Dlg* dialog = OpenDialogOf<Dlg>();
    return !dialog->Running() && !dialog->m_qtl.empty();
  };
  if (!WaitOnUi(proposed, 300s)) return false;
  std::this_thread::sleep_for(800ms);
  ui::Loop().RunOnUiThread([] {
    Screenshot("category-new-model.png");
    OpenDialogOf<Dlg>()->Press(platform::IDOK);
  });
  return true;
}

class CategoryWindowsOnScreen : public screen_test::WorkbenchOnScreen {
 protected:
  // Starts the workbench on a backcross of four chromosomes whose ordinal
  // trait "grade" (3 categories) has one QTL at 40 cM of chromosome 2, each
  // marker genotype unscored with the chance `missingShare` and the trait
  // missing for four individuals (the windows say so), under the map
  // function `function`, and answers the method dialog with `method`; the
  // message boxes of the window's opening show on the screen (saved as
  // "category-map-reading-note.png"), and their texts are kept.
  void Start(int method, double missingShare = 0.0, const std::string& function = "1") {
    ShellWindows().RegisterWindow<CategoryMethodRequest>(
        [method](CategoryMethodRequest& request) { request.choice = method; });
    ShellWindows().RegisterWindow<MimTraitSelectRequest>([](MimTraitSelectRequest& request) {
      request.trait = 0;
      request.ending = MimTraitSelectRequest::kMim;
    });
    OrdinalCrossSpec spec;
    spec.individuals = 300;
    spec.chromosomes = 4;
    spec.markers = 11;
    spec.qtl = {{1, 40.0, 2.0}};
    spec.missingShare = missingShare;
    spec.withoutGrade = {5, 60, 61, 200};
    std::string text = OrdinalCrossText(SimulateOrdinalCross(spec));
    text.replace(text.find("-function 1\n"), 11, "-function " + function);
    ASSERT_TRUE(StartOn(folder_.Write("grades.mcd", text)));
    opening_ = screen_test::ShownOnScreen("category-map-reading-note.png", [this] {
      ASSERT_TRUE(Frame().RouteCommand(resources::cmd::kMethodCategoryTrait));
    });
    PumpFor(500ms);
  }
  std::vector<std::string> opening_;
};

// The category-trait models read the map with Haldane's function: on a data
// set of Kosambi's function the category MIM window says so as it opens
// (saved while the message is up).
TEST_F(CategoryWindowsOnScreen, TheCategoryMimWindowSaysHowItsModelsReadTheMapAsItOpens) {
  Start(3, 0.0, "2");
  EXPECT_EQ(opening_, (std::vector<std::string>{
                          "The data set's map function is Kosambi's function (2).\n\nThe "
                          "category-trait models of this window read marker distances with "
                          "Haldane's function (1) under every map function."}));
  EXPECT_NE(dynamic_cast<CVeltrixpadForm8View*>(Frame().InnerSplitter().Pane(0, 0)), nullptr);
  Screenshot("category-mim-window-kosambi-map.png");
}

TEST_F(CategoryWindowsOnScreen, TheMethodAndTestDialogsShowTheirControls) {
  {
    CCategoryMethodDlg dialog;
    dialog.CreateModeless();
    dialog.Show();
    PumpFor(700ms);
    Screenshot("category-method-dialog.png");
    dialog.Destroy();
  }
  {
    CTestDlg dialog;
    dialog.CreateModeless();
    dialog.Show();
    dialog.m_outcome = "The file txt/recmap.txt cannot be opened.";
    dialog.UpdateData(false);
    PumpFor(700ms);
    Screenshot("multi-location-test-dialog.png");
    dialog.Destroy();
  }
  PumpFor(300ms);
}

TEST_F(CategoryWindowsOnScreen, IntervalMappingOfACategoryTraitRunsAndShowsItsResult) {
  using Form = CVeltrixpadForm5View;
  Start(1);
  auto* form = dynamic_cast<Form*>(Frame().InnerSplitter().Pane(0, 0));
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->IsCategoryAnalysis());
  Screenshot("category-im-window.png");
  form->Press(Form::kStart);
  PumpUntil([&] { return !form->ItemText(Form::kElapsed).empty() || Doc().m_runstate == 0; }, 5s);
  PumpFor(300ms);
  if (Doc().m_runstate != 0) Screenshot("category-im-running.png");
  ASSERT_TRUE(PumpUntil([this] { return Doc().m_runstate == 0; }, 5min));
  PumpFor(1500ms);
  EXPECT_EQ(ResultGraphWindows().size(), 1u);
  Screenshot("category-im-result.png");
}

TEST_F(CategoryWindowsOnScreen, TheCategoryMimWindowShowsTheProposedModel) {
  using Form = CVeltrixpadForm8View;
  // Some individuals have more than 20 of their 44 markers unscored: the
  // model search leaves them out and says so.
  Start(3, 0.42);
  auto* form = dynamic_cast<Form*>(Frame().InnerSplitter().Pane(0, 0));
  ASSERT_NE(form, nullptr);
  Screenshot("category-mim-window.png");
  {
    // The MIM trait dialog as the MIM choice shows it: the other traits.
    CMimTraitSelectDlg dialog;
    dialog.m_kind = CMimTraitSelectDlg::kCategoryKind;
    dialog.m_pData = Doc().m_pSrcData.get();
    dialog.CreateModeless();
    dialog.Show();
    PumpFor(700ms);
    Screenshot("category-mim-select-trait.png");
    dialog.Destroy();
  }
  std::atomic<bool> answered = false;
  std::thread answer([&answered] { answered = AnswerNewModelDialog(); });
  form->Press(Form::kNewModel);
  answer.join();
  ASSERT_TRUE(answered) << "Create New MIM Model was not worked to its end";
  PumpFor(700ms);
  EXPECT_EQ(form->ModelCount(), 1);
  Screenshot("category-mim-model.png");
  // A cell value that is no number is refused, naming the cell.
  form->Grid(Form::kQtlGrid).ClickCell(1, 1);
  form->Edit(Form::kCellEdit).SetText("a");
  const std::vector<std::string> shown = screen_test::ShownOnScreen(
      "category-mim-cell-refused.png", [&] { form->Press(Form::kCellUpdate); });
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind("Position(cM) of QTL-1: \"a\" is not a number from ", 0), 0u) << shown[0];

  // Refine Model: the dialog in its category form, then a search that adds
  // at least one QTL, run on the window's worker.
  const std::size_t before = form->CurrentModel().qtl.size();
  std::thread refine([&answered] {
    using Dlg = CRefineMimModelDlg;
    answered = WaitForDialogOf<Dlg>(30s);
    if (!answered) return;
    std::this_thread::sleep_for(700ms);
    ui::Loop().RunOnUiThread([] {
      Dlg& dialog = *OpenDialogOf<Dlg>();
      dialog.Press(Dlg::kFunctionRadios[Dlg::kSearchNew]);
      dialog.Button(Dlg::kAddAtLeastOne).Click();
    });
    std::this_thread::sleep_for(300ms);
    ui::Loop().RunOnUiThread([] {
      Screenshot("category-mim-refine-dialog.png");
      OpenDialogOf<Dlg>()->Press(platform::IDOK);
    });
  });
  form->Press(Form::kRefineModel);
  refine.join();
  ASSERT_TRUE(answered) << "Refine MIM Model did not show";
  // The running job's progress, with "Cancel" in place of "Cell Update".
  PumpFor(200ms);
  if (form->JobRunning()) Screenshot("category-mim-job-running.png");
  ASSERT_TRUE(PumpUntil([form] { return !form->JobRunning(); }, 300s));
  PumpFor(500ms);
  EXPECT_EQ(form->CurrentModel().qtl.size(), before + 1);
  Screenshot("category-mim-refined.png");
}

}  // namespace

int main(int argc, char** argv) {
  return screen_test::RunOnScreen(argc, argv, RegisterWorkbenchWindows);
}
