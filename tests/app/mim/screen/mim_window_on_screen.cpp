// The MIM window on a real (virtual) screen with the real engine and our
// MIM library: the workbench opens the backcross example, Method > MIM
// shows the trait dialog (answered as a user would, from a second thread
// while it waits), a model of two QTL is typed into the grid cell by cell
// and estimated after each edit, and the window, the pair editor and the
// enlarged grid are saved (PNG files in this build folder). A blank
// picture, a window that does not open and an estimate that does not end
// fail the test.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../../screen_steps.h"
#include "../../screen_test_support.h"
#include "../../scan/screen/workbench_on_screen.h"
#include "support/mim_trait_dialog_on_screen.h"
#include "../../worker_gate.h"
#include "analyses/mim_workbench/mim_model_file.h"
#include "app/mim/mim_window.h"
#include "app/shell/application.h"
#include "app/shell/document.h"
#include "app/shell/main_frame.h"
#include "app/shell/workbench_windows.h"
#include "foundation/whole_file.h"
#include "platform/message_box.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/ui/message_loop.h"
#include "resources/resource_ids.h"

namespace {

using namespace std::chrono_literals;
namespace ui = platform::ui;
using Form = CVeltrixpadForm4View;

using screen_test::OpenTraitDialog;
using screen_test::PumpFor;
using screen_test::PumpUntil;
using screen_test::Screenshot;

// Answers the trait dialog once it shows: the second trait chosen, the
// screen saved, OK pressed. Runs beside the UI thread, which waits in the
// dialog.
void AnswerTraitDialog(std::atomic<bool>& answered) {
  if (!screen_test::WaitForDialogOf<CMimTraitSelectDlg>(20s)) return;
  ui::Loop().RunOnUiThread([] { OpenTraitDialog()->Combo(CMimTraitSelectDlg::kTraitList).Choose(1); });
  std::this_thread::sleep_for(800ms);
  ui::Loop().RunOnUiThread([&answered] {
    Screenshot("mim-select-trait.png");
    OpenTraitDialog()->Combo(CMimTraitSelectDlg::kTraitList).Choose(0);
    OpenTraitDialog()->Press(platform::IDOK);
    answered = true;
  });
}

class MimWindowOnScreen : public screen_test::WorkbenchOnScreen {
 protected:
  // Types a value into a cell of the model grid and estimates the model.
  void TypeInto(Form& form, int row, int col, const std::string& value) {
    form.Grid(Form::kQtlGrid).ClickCell(row, col);
    PumpFor(100ms);
    form.Edit(Form::kCellEdit).SetText(value);
    form.Press(Form::kCellUpdate);
    ASSERT_TRUE(PumpUntil([&form] { return !form.Running(); }, 2min));
    PumpFor(300ms);
  }

  // Starts the workbench on the backcross example (under the map function
  // `function`) and opens the MIM window through Method > MIM and its trait
  // dialog; nullptr when it did not open.
  Form* OpenMimWindow(const std::string& function = "1") {
    std::string example =
        ReadWholeFile(std::string(VELTRIX_SOURCE_DIR) + "/examples/backcross.mcd");
    const std::string line = "-function           1";
    example.replace(example.find(line), line.size(), "-function           " + function);
    source_ = folder_.Write("backcross.mcd", example);
    if (!StartOn(source_)) return nullptr;
    CMainFrame& frame = *app_->MainFrame();
    std::atomic<bool> answered = false;
    std::thread answer(AnswerTraitDialog, std::ref(answered));
    frame.RouteCommand(resources::cmd::kMethodMim);
    answer.join();
    if (!answered) return nullptr;
    PumpFor(500ms);
    return dynamic_cast<Form*>(frame.InnerSplitter().Pane(0, 0));
  }
  // Loads a model of QTL (chromosome from 0, position) and waits for its
  // estimate.
  void LoadModel(Form& form, const std::vector<std::pair<int, double>>& qtl) {
    MimModel model;
    for (const auto& [chromosome, position] : qtl) {
      model.qtl.push_back(
          {.chromosome = chromosome, .position = position, .additive = 0.1, .dominance = 0.1});
    }
    const std::string path = folder_.File("model.mds");
    ASSERT_TRUE(WriteMdsFile(path, model, source_));
    form.LoadModelFile(path);
    ASSERT_TRUE(PumpUntil([&form] { return !form.Running(); }, 2min));
  }

  std::string source_;
};

TEST_F(MimWindowOnScreen, AModelTypedInTheGridIsEstimated) {
  Form* form = OpenMimWindow();
  ASSERT_NE(form, nullptr) << "the MIM window did not open";
  Screenshot("mim-window-empty.png");

  // A model of two QTL at one place cannot be estimated and is not kept:
  // the window is empty again.
  LoadModel(*form, {{0, 40.0}, {0, 40.0}});
  PumpFor(300ms);
  EXPECT_EQ(form->Models().Count(), 0);
  EXPECT_EQ(form->ItemText(Form::kNewModel), "New Model...");
  Screenshot("mim-window-model-refused.png");

  // A model of two QTL from a file, then typed where the example's first
  // trait has its QTL: chromosome 1 at 35 cM, chromosome 2 at 62 cM.
  LoadModel(*form, {{0, 5.0}, {0, 15.0}});
  TypeInto(*form, 2, 2, "2");
  TypeInto(*form, 1, 2, "62.0");
  TypeInto(*form, 1, 1, "35.0");
  const MimModel& estimated = form->Models().Current();
  ASSERT_EQ(estimated.QtlCount(), 2);
  EXPECT_EQ(estimated.qtl[1].chromosome, 1);
  EXPECT_LT(estimated.logLikelihood, 0.0);
  EXPECT_GT(estimated.qtl[0].additive, 0.3);
  EXPECT_EQ(form->ItemText(Form::kLogLikelihoodLabel), "L(2):");
  PumpFor(500ms);
  Screenshot("mim-window.png");

  // The pair editor of QTL 1 and 2.
  form->Grid(Form::kQtlGrid).ClickCell(4, 2);
  PumpFor(500ms);
  Screenshot("mim-pair-editor.png");

  // The enlarged grid over the whole form, and back.
  form->Grid(Form::kQtlGrid).ClickCell(0, 0);
  PumpFor(500ms);
  EXPECT_TRUE(form->Item(Form::kEnlargedGrid).IsVisible());
  Screenshot("mim-grid.png");
  form->Grid(Form::kEnlargedGrid).ClickCell(0, 0);
  PumpFor(300ms);
  EXPECT_TRUE(form->Item(Form::kQtlGrid).IsVisible());
}

// Refine Model's search for one more QTL on a model of the first QTL runs
// in process; the worker is held at the end of its search so that the
// window is seen running, then the window with the model of two QTL.
TEST_F(MimWindowOnScreen, ARefineJobRunsAndItsModelIsShown) {
  Form* form = OpenMimWindow();
  ASSERT_NE(form, nullptr) << "the MIM window did not open";
  LoadModel(*form, {{0, 35.0}});
  const MimInProcessJobs searches = WindowInProcessJobs();
  Gate gate;
  MimInProcessJobs held = searches;
  held.refine = [&searches, &gate](MimJobRecord& job) {
    const MimJobOutcome outcome = searches.refine(job);
    gate.Wait();
    return outcome;
  };
  form->SetInProcessJobs(held);
  ASSERT_TRUE(form->StartRefineJob({.job = 51, .criterion = 7, .walkSpeed = 2.0}));
  ASSERT_TRUE(PumpUntil([&gate] { return gate.Reached(); }, 3min));
  PumpFor(1200ms);
  EXPECT_TRUE(form->Running());
  EXPECT_EQ(form->ItemText(Form::kCellUpdate), "Cancel");
  Screenshot("mim-window-running.png");
  gate.Open();
  // The new model, then its estimate.
  ASSERT_TRUE(PumpUntil([form] { return !form->Running(); }, 2min));
  PumpFor(300ms);
  ASSERT_TRUE(PumpUntil([form] { return !form->Running(); }, 2min));
  PumpFor(500ms);
  const MimModel& model = form->Models().Current();
  ASSERT_EQ(model.QtlCount(), 2);
  EXPECT_EQ(model.qtl[1].chromosome, 1);
  EXPECT_LT(model.logLikelihood, 0.0);
  Screenshot("mim-window-finished.png");
}

// Under the arctangent form (4) the window says before its first estimate
// that its models read the map with Kosambi's function (saved while the
// message is up), and the estimate runs.
TEST_F(MimWindowOnScreen, TheMapFunctionTheModelsReadOtherwiseIsSaidBeforeTheFirstEstimate) {
  Form* form = OpenMimWindow("4");
  ASSERT_NE(form, nullptr) << "the MIM window did not open";
  const std::vector<std::string> shown = screen_test::ShownOnScreen(
      "mim-map-reading-note.png", [&] { LoadModel(*form, {{0, 35.0}, {1, 62.0}}); });
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].starts_with("The data set's map function is the arctangent form (4)."))
      << shown[0];
  PumpFor(300ms);
  EXPECT_EQ(form->Models().Count(), 1);
  Screenshot("mim-map-reading-estimated.png");
}

}  // namespace

int main(int argc, char** argv) {
  return screen_test::RunOnScreen(argc, argv, RegisterWorkbenchWindows);
}
