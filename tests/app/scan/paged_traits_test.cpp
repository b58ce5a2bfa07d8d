// Data sets of more than 320 traits page their traits from the file beside
// them into which the reader wrote every value: every window that pages
// traits, on the fake engine and Bayesian library, reads the file of the data set it runs on.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "../../analyses/scan/fake_bayesian_library.h"
#include "../../analyses/scan/fake_engine.h"
#include "../../analyses/scan/synthetic_mcd.h"
#include "../workbench_fixture.h"
#include "app/scan/bayesian_interval_mapping_window.h"
#include "app/scan/composite_interval_mapping_window.h"
#include "app/scan/interval_mapping_window.h"
#include "app/scan/single_marker_window.h"
#include "dataset/source_data.h"
#include "platform/ui/tree_control.h"
#include "resources/resource_ids.h"

namespace {

namespace ui = platform::ui;
namespace cmd = resources::cmd;

class PagedTraitsTest : public WorkbenchTest {
 protected:
  void SetUp() override {
    WorkbenchTest::SetUp();
    RegisterImWindow(ShellWindows(), engine.Drivers());
    RegisterCimWindow(ShellWindows(), engine.Drivers());
    RegisterSingleMarkerWindow(ShellWindows(), engine.Drivers());
    RegisterBayesianWindow(ShellWindows(), engine.Drivers());
  }
  // Selects the source file listed in this slot of the file tree.
  void ChooseSource(int slot) {
    ui::TreeControl& files = tree().Tree();
    files.Choose(files.Children(files.Children(ui::kTreeRoot).at(kSourceGroup)).at(slot));
  }
  // The first four values of the current data set's first trait record.
  std::vector<double> FirstTraitValues() {
    const std::vector<double>& values = doc().m_pSrcData->m_traits[0].m_rawValues;
    return {values.begin(), values.begin() + 4};
  }

  FakeBayesianLibrary library;
  FakeEngine engine{&library};
};

// A window's run: its Method command and the button that starts it (0: the
// run starts as the window opens, over every trait). The windows with a
// trait list run trait 1, whose block of traits is paged in from the file
// all the same; the permutation tests make two replicates.
struct PagingRun {
  const char* name;
  int method;
  int button;
};

// big.mcd and big.txt in one folder, of 330 traits each with other values,
// opened together: each run of big.mcd pages big.mcd's traits, and leaves
// its first block of traits in the data set as big.mcd holds them.
TEST_F(PagedTraitsTest, EveryRunPagesTheTraitsOfItsOwnDataSet) {
  SyntheticMcd spec{"B1", 2, 330};
  ASSERT_TRUE(Open(WriteFile("data/big.mcd", SyntheticMcdText(spec)), kSourceFileKind));
  const std::vector<double> own = FirstTraitValues();
  spec.varied_traits = true;
  ASSERT_TRUE(Open(WriteFile("data/big.txt", SyntheticMcdText(spec)), kSourceFileKind));
  ASSERT_NE(FirstTraitValues(), own);

  using ImForm = CVeltrixpadForm5View;
  using CimForm = CVeltrixpadForm3View;
  const PagingRun runs[] = {
      {"interval mapping", cmd::kMethodIm, ImForm::kStart},
      {"its permutation test", cmd::kMethodIm, ImForm::kPermutationStart},
      {"composite interval mapping", cmd::kMethodCim, CimForm::kStart},
      {"its permutation test", cmd::kMethodCim, CimForm::kPermutationStart},
      {"Bayesian interval mapping", cmd::kMethodBayesian, CVeltrixpadForm2View::kStart},
      {"single marker analysis", cmd::kMethodSingleMarker, 0},
  };
  for (const PagingRun& run : runs) {
    SCOPED_TRACE(run.name);
    ChooseSource(0);
    ASSERT_TRUE(frame().RouteCommand(run.method));
    script.PumpUntilIdle();
    ui::Window& form = *frame().InnerSplitter().Pane(0, 0);
    if (run.button != 0) {
      form.Combo(ImForm::kTraitList).Choose(1);
      if (run.button == ImForm::kPermutationStart) form.Edit(ImForm::kPermutationTimes).SetText("2");
      form.Press(run.button);
    }
    ASSERT_TRUE(script.PumpUntil([this] { return !doc().IsRunActive(); },
                                 std::chrono::seconds(90)));
    script.PumpUntilIdle();
    EXPECT_EQ(FirstTraitValues(), own);
    doc().ReturnToHomeView();
    script.PumpUntilIdle();
  }
}

}  // namespace
