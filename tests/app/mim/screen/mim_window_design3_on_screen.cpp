// The MIM window on a real (virtual) screen with Design III and half-sib
// data. A simulated Design III data set (one QTL at 30 cM of chromosome 2)
// is opened, Method > MIM takes its B1 and B2 traits from the trait dialog
// (answered from a second thread while it waits), and New Model scans the
// genome for the first QTL and estimates it; a simulated half-sib data set
// (put in place of the opened example's) gets a model of three QTL estimated
// on the half-sib models, and Refine Model's backward test drops the one
// without effect; without its probability grid New Model is refused. The
// windows are saved as PNG files in this build folder.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../../../analyses/mim_workbench/design3_fixture.h"
#include "../../screen_steps.h"
#include "../../screen_test_support.h"
#include "../../scan/screen/workbench_on_screen.h"
#include "support/mim_trait_dialog_on_screen.h"
#include "../support/two_qtl_half_sib_data.h"
#include "analyses/mim_workbench/mim_model_file.h"
#include "app/mim/mim_window.h"
#include "app/shell/application.h"
#include "app/shell/document.h"
#include "app/shell/main_frame.h"
#include "app/shell/workbench_windows.h"
#include "dataset/source_data.h"
#include "foundation/whole_file.h"
#include "platform/desktop_services.h"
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

// Answers the trait dialog once for each trait of the list, in turn.
void AnswerTraitDialogs(std::vector<int> traits, std::atomic<int>& answered) {
  for (int trait : traits) {
    if (!screen_test::WaitForDialogOf<CMimTraitSelectDlg>(20s)) return;
    ui::Loop().RunOnUiThread([trait, &answered] {
      OpenTraitDialog()->Combo(CMimTraitSelectDlg::kTraitList).Choose(trait);
      OpenTraitDialog()->Press(platform::IDOK);
      ++answered;
    });
    std::this_thread::sleep_for(300ms);
  }
}

class MimDesign3OnScreen : public screen_test::WorkbenchOnScreen {
 protected:
  // Method > MIM with the traits answered in the trait dialog(s).
  Form* OpenMim(const std::vector<int>& traits) {
    std::atomic<int> answered = 0;
    std::thread answer(AnswerTraitDialogs, traits, std::ref(answered));
    EXPECT_TRUE(app_->MainFrame()->RouteCommand(resources::cmd::kMethodMim));
    answer.join();
    EXPECT_EQ(answered, static_cast<int>(traits.size())) << "the trait dialog did not show";
    PumpFor(500ms);
    return dynamic_cast<Form*>(app_->MainFrame()->InnerSplitter().Pane(0, 0));
  }

  // The workbench opens a source file (the backcross example); the MIM
  // window then works on the given half-sib data set of one trait.
  Form* OpenMimOnHalfSib(std::shared_ptr<CSourceData> halfSib) {
    const std::string source = folder_.Write(
        "backcross.mcd", ReadWholeFile(std::string(VELTRIX_SOURCE_DIR) + "/examples/backcross.mcd"));
    if (!StartOn(source)) return nullptr;
    app_->m_pDoc->m_pSrcData = std::move(halfSib);
    return OpenMim({});  // one trait: no trait dialog
  }
};

TEST_F(MimDesign3OnScreen, NewModelOnDesignIIIData) {
  Design3Simulation simulation;
  simulation.qtl = {{1, 3, 0.8, 0.3}};
  const std::string source = folder_.File("design3.mcd");
  simulation.Build()->WriteMcd(source, McdPart::kWhole, TraitValues::kRaw);
  ASSERT_TRUE(StartOn(source));
  Form* form = OpenMim({0, 1});
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->StartNewModelSearch(1, 1.0, 10.0));  // as after the search dialog
  ASSERT_TRUE(PumpUntil([form] { return !form->Running(); }, 2min));
  PumpFor(300ms);
  ASSERT_TRUE(PumpUntil([form] { return !form->Running(); }, 2min));  // its estimate
  PumpFor(500ms);
  ASSERT_EQ(form->Models().Count(), 1);
  EXPECT_EQ(form->Models().Current().qtl[0].chromosome, 1);
  Screenshot("mim-window-design3.png");
}

TEST_F(MimDesign3OnScreen, AModelEstimatedOnHalfSibData) {
  // The simulated half-sib data set with its probability grid.
  Form* form = OpenMimOnHalfSib(TwoQtlHalfSibData());
  ASSERT_NE(form, nullptr);
  // The two simulated QTL and a third without effect.
  MimModel start;
  start.qtl = {{.chromosome = 0, .position = 20.0, .additive = 0.1, .dominance = 0.0},
               {.chromosome = 0, .position = 45.0, .additive = 0.1, .dominance = 0.0},
               {.chromosome = 1, .position = 30.0, .additive = 0.1, .dominance = 0.0}};
  const std::string model = folder_.File("start.mds");
  ASSERT_TRUE(WriteMdsFile(model, start, folder_.File("backcross.mcd")));
  form->LoadModelFile(model);
  ASSERT_TRUE(PumpUntil([form] { return !form->Running(); }, 2min));
  PumpFor(500ms);
  ASSERT_EQ(form->Models().Current().QtlCount(), 3);
  // Refine Model's backward test drops the third QTL; its question is
  // answered Yes.
  platform::DesktopServices& screen = platform::CurrentDesktop();
  screen_test::AnsweringDesktop desktop(screen);
  platform::InstallDesktop(&desktop);
  ASSERT_TRUE(form->StartRefineJob({.job = kMimTestQtl, .criterion = 5, .walkSpeed = 2.0}));
  ASSERT_TRUE(PumpUntil([form] { return !form->Running(); }, 2min));  // the test
  PumpFor(300ms);
  ASSERT_TRUE(PumpUntil([form] { return !form->Running(); }, 2min));  // its estimate
  PumpFor(500ms);
  platform::InstallDesktop(&screen);
  EXPECT_EQ(desktop.Texts().size(), 1u);
  const MimModel& estimated = form->Models().Current();
  ASSERT_EQ(estimated.QtlCount(), 2);
  EXPECT_LT(estimated.logLikelihood, 0.0);
  EXPECT_GT(std::fabs(estimated.qtl[0].additive), 0.5);
  Screenshot("mim-window-halfsib.png");
}

// A half-sib grid that leaves chromosome 2's markers uncovered (its grid
// ends at 40 cM, its markers at 50 cM) is named in a message box as a job
// starts (here New Model's search; saved while it is up), and the job runs.
TEST_F(MimDesign3OnScreen, AHalfSibJobNamesAGridThatLeavesMarkersUncovered) {
  std::shared_ptr<CSourceData> halfSib = TwoQtlHalfSibData();
  CutHalfSibGrid(*halfSib, 1, 81);
  Form* form = OpenMimOnHalfSib(halfSib);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(screen_test::ShownOnScreen("mim-halfsib-grid-uncovered-named.png",
                                       [form] { form->StartNewModelSearch(1, 2.0, 0.05); }),
            (std::vector<std::string>{
                "The probability grid of chromosome 2 runs from 0 to 40 cM, its markers from 0 "
                "to 50 cM: the grid leaves 40 to 50 cM uncovered, more than its step of 0.5 cM; "
                "a position there takes the probabilities of the grid's nearest point (grid "
                "positions are positions on the data set's map)."}));
  ASSERT_TRUE(PumpUntil([form] { return !form->Running(); }, 2min));  // the search
  PumpFor(300ms);
  ASSERT_TRUE(PumpUntil([form] { return !form->Running(); }, 2min));  // its estimate
  PumpFor(500ms);
  EXPECT_EQ(form->Models().Count(), 1);
}

// Half-sib data read without their probability grid (its file was not
// found): New Model is refused in a message box that names the path tried
// and says what to do (saved while it is up), before its dialogs open.
TEST_F(MimDesign3OnScreen, NewModelOnHalfSibDataWithoutTheirGridIsRefused) {
  std::shared_ptr<CSourceData> halfSib = TwoQtlHalfSibData();
  halfSib->m_gridProbabilities.clear();
  halfSib->m_probFileName = "family.prob";
  halfSib->m_probGridFacts.path = folder_.File("family.prob");
  halfSib->m_probGridAbsence = ProbGridAbsence::kFileNotOpened;
  Form* form = OpenMimOnHalfSib(halfSib);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(screen_test::ShownOnScreen("mim-halfsib-no-grid-refused.png",
                                       [form] { form->Press(Form::kNewModel); }),
            (std::vector<std::string>{
                "The probability file <family.prob> that the half-sib data set's \"-ProbFile\" "
                "line names could not be opened as <" + folder_.File("family.prob") +
                ">, so the data set is read without the probability grid that half-sib mapping "
                "fits: put the file there, or name it as it is called (a relative name is taken "
                "from the data set's folder, an absolute one as written), and then close this "
                "window, open the data set again with File > Open and open the window again."}));
  EXPECT_FALSE(form->Running());
  EXPECT_EQ(form->Models().Count(), 0);
}

}  // namespace

int main(int argc, char** argv) {
  return screen_test::RunOnScreen(argc, argv, RegisterWorkbenchWindows);
}
