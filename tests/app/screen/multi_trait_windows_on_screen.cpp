// The multiple traits setting dialog and the multi-trait working windows on a
// real (virtual) screen with the real engine: the dialog on a backcross and
// on an intercross, multi-trait interval mapping of twelve traits with
// its permutation test, and multi-trait composite interval mapping two
// traits at a time. The examples' traits are copied so that a run lasts a
// few ticks; the screen is saved while a run works and once its result shows
// (PNG files in this build folder). A blank picture, a window that does not
// open, a run that does not end or a window that does not tick while its run
// works fail the test.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../../foundation/scratch_directory.h"
#include "app/main_frame.h"
#include "app/multi_trait_setting_dlg.h"
#include "app/result_graph_windows.h"
#include "app/veltrixpad_app.h"
#include "app/veltrixpad_doc.h"
#include "app/veltrixpad_form6_view.h"
#include "app/veltrixpad_form7_view.h"
#include "app/veltrixpad_tree_view.h"
#include "app/workbench_windows.h"
#include "foundation/whole_file.h"
#include "platform/settings.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/wx/gui_session.h"
#include "../screen_test_support.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"

namespace {

using namespace std::chrono_literals;

using screen_test::PumpFor;
using screen_test::PumpUntil;
using screen_test::Screenshot;
using screen_test::session;

// The example with each trait copied: "weight1", "height1", "weight2" ...;
// copy k takes the values of the individuals k - 1 places on, so that no two
// traits are the same (a joint test of equal traits has no answer).
std::string WithCopiedTraits(const std::string& example, int copies) {
  const std::string start = "-start traits \n";
  const std::size_t first = example.find(start) + start.size();
  const std::size_t end = example.find("-stop traits");
  std::istringstream words(example.substr(first, end - first));
  std::vector<std::pair<std::string, std::vector<std::string>>> traits;
  for (std::string word; words >> word;) {
    if (word == "weight" || word == "height")
      traits.push_back({word, {}});
    else
      traits.back().second.push_back(word);
  }
  std::string copied;
  for (int copy = 1; copy <= copies; ++copy) {
    for (const auto& [name, values] : traits) {
      copied += name + std::to_string(copy);
      for (std::size_t i = 0; i < values.size(); ++i) {
        copied += (i % 10 == 0 ? "\n " : " ");
        copied += values[(i + static_cast<std::size_t>(copy) - 1) % values.size()];
      }
      copied += "\n";
    }
  }
  std::string text = example.substr(0, first) + copied + example.substr(end);
  const std::string count = "-traits     2";
  text.replace(text.find(count), count.size(), "-traits     " + std::to_string(2 * copies));
  return text;
}

// The setting dialog's answers.
struct Setting {
  const char* list;
  int hypothesis;
  bool cim;
  bool pairwise;
};

class MultiTraitWindowsOnScreen : public ::testing::Test {
 protected:
  // Starts the workbench on the example with its traits copied.
  void Start(const char* example_name, int copies) {
    platform::UseSettingsFile(folder_.File("settings.ini"));
    const std::string example =
        ReadWholeFile(std::string(VELTRIX_SOURCE_DIR) + "/examples/" + example_name + ".mcd");
    const std::string path =
        folder_.Write(std::string(example_name) + ".mcd", WithCopiedTraits(example, copies));
    StartOptions options = ParseStartOptions({path});
    options.show_splash = false;
    app_ = std::make_unique<CVeltrixpadApp>(options, platform::wx::DisplayWorkArea());
    ASSERT_TRUE(app_->InitInstance());
    PumpFor(1500ms);
  }
  void TearDown() override {
    CloseResultGraphWindows();
    if (!app_) return;
    app_->MainFrame()->Destroy();
    session->ProcessPendingEvents();
    app_.reset();
  }

  CMainFrame& Frame() { return *app_->MainFrame(); }
  CVeltrixpadDoc& Doc() { return *app_->m_pDoc; }

  // The setting dialog shown over the main window with the answers filled
  // in, saved as `picture` when it is named; then the Method command takes
  // the answers and its window opens.
  template <typename Form>
  Form* ChooseMethod(const Setting& setting, const std::string& picture = "") {
    CMultiTraitSettingDlg dialog(&Frame());
    dialog.m_pSrcData = Doc().m_pSrcData.get();
    dialog.CreateModeless();
    dialog.Show();
    dialog.Edit(CMultiTraitSettingDlg::kTraitList).SetText(setting.list);
    dialog.Radio(CMultiTraitSettingDlg::kHypothesis + setting.hypothesis).Click();
    if (setting.cim) dialog.Radio(CMultiTraitSettingDlg::kImMethod + 1).Click();
    if (setting.pairwise) dialog.Check(CMultiTraitSettingDlg::kPairwise).Click();
    PumpFor(500ms);
    if (!picture.empty()) Screenshot(picture);
    EXPECT_TRUE(dialog.UpdateData(true));
    dialog.Destroy();
    EXPECT_TRUE(Doc().StartMultiTraitMethod(dialog));
    PumpFor(500ms);
    return dynamic_cast<Form*>(Frame().InnerSplitter().Pane(0, 0));
  }

  // Starts the run with `button` and waits for its end. While it works the
  // window must tick (its elapsed time changes) and is saved as `running`;
  // a run that ends before two ticks (a fast machine) has no picture.
  void RunAndWatch(MultiTraitScanForm& form, int button, const std::string& running) {
    const auto working = [this] { return Doc().m_runstate != 0; };
    form.Press(button);
    ASSERT_TRUE(working()) << "the run did not start";
    PumpUntil([&] { return !form.m_elapsed.empty() || !working(); }, 5s);
    const std::string first = form.m_elapsed;
    PumpUntil([&] { return form.m_elapsed != first || !working(); }, 3s);
    if (working()) {
      EXPECT_NE(form.m_elapsed, first) << "the window did not tick while the run worked";
      Screenshot(running);
    } else {
      std::printf("the run ended before %s was taken\n", running.c_str());
    }
    ASSERT_TRUE(PumpUntil([&] { return !working(); }, 5min));
    PumpFor(1500ms);
  }

  // The result shows as a graph and is listed under the result files.
  void ExpectResultShown(const std::string& result) {
    EXPECT_EQ(ResultGraphWindows().size(), 1u);
    const TreeSlot listed = Frame().TreeView().Files().FindPath(result);
    EXPECT_TRUE(listed.group == kResultGroup && Frame().TreeView().Files().IsPresent(listed))
        << result << " is not listed";
  }

  ScratchDirectory folder_;
  std::unique_ptr<CVeltrixpadApp> app_;
};

TEST_F(MultiTraitWindowsOnScreen, TheSettingDialogOffersTheHypothesesOfTheCross) {
  Start("intercross", 1);
  auto* form = ChooseMethod<CVeltrixpadForm6View>({"1,2", 2, false, false}, "mt-setting-f2.png");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Doc().m_mtcode, 32);
  TearDown();
  Start("backcross", 1);
  CMultiTraitSettingDlg dialog(&Frame());
  dialog.m_pSrcData = Doc().m_pSrcData.get();
  dialog.CreateModeless();
  dialog.Show();
  PumpFor(500ms);
  EXPECT_FALSE(dialog.Item(CMultiTraitSettingDlg::kHypothesis + 1).IsEnabled());
  Screenshot("mt-setting-backcross.png");
  dialog.Destroy();
}

TEST_F(MultiTraitWindowsOnScreen, IntervalMappingOfAllChosenTraitsAndItsPermutationTest) {
  using Form = CVeltrixpadForm6View;
  Start("backcross", 6);
  auto* form = ChooseMethod<Form>({"1-12", 0, false, false});
  ASSERT_NE(form, nullptr);
  Screenshot("mt-im-window.png");
  const std::string result = form->m_rltfile;
  // Every half centimorgan, so that the run lasts.
  form->Edit(Form::kWalk).SetText("0.5");
  RunAndWatch(*form, Form::kStart, "mt-im-running.png");
  ExpectResultShown(result);
  Screenshot("mt-im-result.png");
  // The graph goes, so that the window shows again.
  CloseResultGraphWindows();
  PumpFor(500ms);

  form->Edit(Form::kWalk).SetText("2.0");
  form->Edit(Form::kPermutationTimes).SetText("3");
  RunAndWatch(*form, Form::kPermutationStart, "mt-im-permutation-running.png");
  EXPECT_NE(form->m_thresholds[0], Form::kDefaultThreshold);
  Screenshot("mt-im-permutation-result.png");
}

TEST_F(MultiTraitWindowsOnScreen, CompositeIntervalMappingTwoTraitsAtATime) {
  using Form = CVeltrixpadForm7View;
  Start("intercross", 2);
  auto* form = ChooseMethod<Form>({"1-3", 0, true, true});
  ASSERT_NE(form, nullptr);
  Screenshot("mt-cim-window.png");
  const std::string result = form->m_rltfile;
  RunAndWatch(*form, Form::kStart, "mt-cim-running.png");
  ExpectResultShown(result);
  Screenshot("mt-cim-result.png");
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  platform::wx::GuiSession gui(argc, argv);
  session = &gui;
  resources::RegisterAll();
  RegisterWorkbenchWindows();
  return RUN_ALL_TESTS();
}
