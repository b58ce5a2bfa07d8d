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
#include <memory>
#include <string>
#include <thread>

#include "../../../foundation/scratch_directory.h"
#include "../../screen_test_support.h"
#include "analyses/mim_workbench/mim_model_file.h"
#include "app/mim/mim_window.h"
#include "app/mim/select_trait_for_mim_dlg.h"
#include "app/shell/application.h"
#include "app/shell/document.h"
#include "app/shell/main_frame.h"
#include "app/shell/workbench_windows.h"
#include "foundation/whole_file.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/ui/message_loop.h"
#include "platform/wx/gui_session.h"
#include "resources/resource_ids.h"

namespace {

using namespace std::chrono_literals;
namespace ui = platform::ui;
using Form = CVeltrixpadForm4View;

using screen_test::PumpFor;
using screen_test::PumpUntil;
using screen_test::Screenshot;

// The open trait dialog, looked up on the UI thread; nullptr when none.
CMimTraitSelectDlg* OpenTraitDialog() {
  for (ui::Window* window : ui::TopLevelWindows()) {
    auto* dialog = dynamic_cast<CMimTraitSelectDlg*>(window);
    if (dialog != nullptr && dialog->IsOpen()) return dialog;
  }
  return nullptr;
}

// Answers the trait dialog once it shows: the second trait chosen, the
// screen saved, OK pressed. Runs beside the UI thread, which waits in the
// dialog.
void AnswerTraitDialog(std::atomic<bool>& answered) {
  const auto until = std::chrono::steady_clock::now() + 20s;
  bool shown = false;
  while (!shown && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(200ms);
    ui::Loop().RunOnUiThread([&shown] { shown = OpenTraitDialog() != nullptr; });
  }
  if (!shown) return;
  ui::Loop().RunOnUiThread([] { OpenTraitDialog()->Combo(CMimTraitSelectDlg::kTraitList).Choose(1); });
  std::this_thread::sleep_for(800ms);
  ui::Loop().RunOnUiThread([&answered] {
    Screenshot("mim-select-trait.png");
    OpenTraitDialog()->Combo(CMimTraitSelectDlg::kTraitList).Choose(0);
    OpenTraitDialog()->Press(platform::IDOK);
    answered = true;
  });
}

class MimWindowOnScreen : public ::testing::Test {
 protected:
  void TearDown() override {
    if (!app_) return;
    app_->MainFrame()->Destroy();
    screen_test::session->ProcessPendingEvents();
    app_.reset();
  }

  // Types a value into a cell of the model grid and estimates the model.
  void TypeInto(Form& form, int row, int col, const std::string& value) {
    form.Grid(Form::kQtlGrid).ClickCell(row, col);
    PumpFor(100ms);
    form.Edit(Form::kCellEdit).SetText(value);
    form.Press(Form::kCellUpdate);
    ASSERT_TRUE(PumpUntil([&form] { return !form.Running(); }, 2min));
    PumpFor(300ms);
  }

  ScratchDirectory folder_;
  std::unique_ptr<CVeltrixpadApp> app_;
};

TEST_F(MimWindowOnScreen, AModelTypedInTheGridIsEstimated) {
  platform::UseSettingsFile(folder_.File("settings.ini"));
  const std::string source = folder_.Write(
      "backcross.mcd", ReadWholeFile(std::string(VELTRIX_SOURCE_DIR) + "/examples/backcross.mcd"));
  StartOptions options = ParseStartOptions({source});
  options.show_splash = false;
  app_ = std::make_unique<CVeltrixpadApp>(options, platform::wx::DisplayWorkArea());
  ASSERT_TRUE(app_->InitInstance());
  PumpFor(1500ms);
  CMainFrame& frame = *app_->MainFrame();

  std::atomic<bool> answered = false;
  std::thread answer(AnswerTraitDialog, std::ref(answered));
  ASSERT_TRUE(frame.RouteCommand(resources::cmd::kMethodMim));
  answer.join();
  ASSERT_TRUE(answered) << "the trait dialog did not show";
  PumpFor(500ms);
  auto* form = dynamic_cast<Form*>(frame.InnerSplitter().Pane(0, 0));
  ASSERT_NE(form, nullptr);
  Screenshot("mim-window-empty.png");

  // A model of two QTL from a file, then typed where the example's first
  // trait has its QTL: chromosome 1 at 35 cM, chromosome 2 at 62 cM.
  MimModel start;
  start.qtl = {{.chromosome = 0, .position = 5.0, .additive = 0.1, .dominance = 0.1},
               {.chromosome = 0, .position = 15.0, .additive = 0.1, .dominance = 0.1}};
  const std::string model = folder_.File("start.mds");
  ASSERT_TRUE(WriteMdsFile(model, start, source));
  form->LoadModelFile(model);
  ASSERT_TRUE(PumpUntil([form] { return !form->Running(); }, 2min));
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

}  // namespace

int main(int argc, char** argv) {
  return screen_test::RunOnScreen(argc, argv, RegisterWorkbenchWindows);
}
