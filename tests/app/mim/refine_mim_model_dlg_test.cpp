// The Refine MIM Model dialog: its criterion list by cross and model size,
// the Design III permutation entries from the threshold file, and how the
// choices enable each other.

#include "app/mim/refine_mim_model_dlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../workbench_fixture.h"
#include "foundation/format_text.h"
#include "foundation/whole_file.h"
#include "platform/ui/controls.h"
#include "resources/resource_ids.h"

namespace {

using Dlg = CRefineMimModelDlg;

class RefineMimModelTest : public WorkbenchTest {
 protected:
  // Shows the dialog for a model of `qtl` QTL and `pairs` pairs on a cross;
  // `use` works it and closes it.
  int Show(Dlg& dialog, const std::string& cross, int qtl, int pairs,
           const std::function<void(Dlg&)>& use) {
    dialog.m_crossType = cross;
    dialog.m_qtlCount = qtl;
    dialog.m_pairCount = pairs;
    script.OnModal<Dlg>(resources::kRefineMimModelDialog, [&](Dlg& shown) { use(shown); });
    return dialog.DoModal();
  }
};

TEST_F(RefineMimModelTest, ScoreCriteriaOnlyForBackcrossModelsOfFewerThan13Qtl) {
  struct Case {
    const char* cross;
    int qtl;
    std::size_t entries;
    int selected;
  } const cases[] = {{"B1", 12, 10, 7}, {"B1", 13, 6, 0}, {"b1", 2, 6, 0}, {"SF2", 2, 6, 0}};
  for (const Case& c : cases) {
    Dlg dialog;
    std::vector<std::string> entries;
    int selected = -1;
    Show(dialog, c.cross, c.qtl, 0, [&](Dlg& d) {
      entries = Entries(d.Combo(Dlg::kCriterionList));
      selected = d.Combo(Dlg::kCriterionList).GetCurSel();
      d.Press(platform::IDOK);
    });
    EXPECT_EQ(entries.size(), c.entries) << c.cross << " " << c.qtl;
    EXPECT_EQ(selected, c.selected) << c.cross << " " << c.qtl;
    EXPECT_EQ(dialog.m_criterionIndex, c.selected);
    if (c.entries == 10) {
      EXPECT_EQ(entries[9], "Score - X% significant level");
    }
  }
}

TEST_F(RefineMimModelTest, Design3OffersThePermutationThresholdsOfItsFile) {
  // The maxima in descending order, as the permutation test writes them.
  std::string text = "D3PermTimes= 500\n";
  for (int k = 0; k < 500; ++k) text += FormatText("%d %d.0\n", k + 1, 499 - k);
  WriteTextFile(text, Dlg::kThresholdFileName);
  Dlg dialog;
  dialog.m_design3 = 1;
  std::vector<std::string> entries;
  bool graph = false;
  Show(dialog, "T(D3)SF2", 2, 0, [&](Dlg& d) {
    entries = Entries(d.Combo(Dlg::kCriterionList));
    graph = d.Item(Dlg::kProduceGraph).IsVisible();
    d.Press(platform::IDOK);
  });
  ASSERT_EQ(entries.size(), 11u);
  EXPECT_EQ(entries[5], " EMPTY ---> c(n) = 0");
  EXPECT_EQ(entries[6], " Permutation ---> % 1 - 494.00");
  EXPECT_EQ(entries[10], " Permutation ---> %30 - 349.00");
  EXPECT_EQ(dialog.m_thresholds, (std::array<double, 5>{494, 474, 449, 399, 349}));
  EXPECT_TRUE(graph);

  // A file of another kind, or maxima out of order, offer none and are
  // named.
  const struct {
    const char* text;
    const char* message;
  } refused[] = {
      {"D3Times= 500\n1 1.0\n",
       "line 1: the file does not begin with \"D3PermTimes=\" and a positive count"},
      {"D3PermTimes= 2\n1 1.0\n2 4.0\n",
       "line 3: the maximum 4.0 is above the one before it (1); the maxima run in descending "
       "order"},
  };
  for (const auto& c : refused) {
    WriteTextFile(c.text, Dlg::kThresholdFileName);
    Dlg other;
    other.m_design3 = 1;
    Show(other, "T(D3)SF2", 2, 0, [&](Dlg& d) {
      entries = Entries(d.Combo(Dlg::kCriterionList));
      d.Press(platform::IDCANCEL);
    });
    EXPECT_EQ(entries.size(), 6u);
    EXPECT_EQ(script.MessageBoxTexts().back(),
              std::string(Dlg::kThresholdFileName) + ", " + c.message);
  }
}

TEST_F(RefineMimModelTest, InteractionChoicesNeedTwoQtlAndPairs) {
  struct Seen {
    bool newInteractions = true, testInteractions = true, window = true, scans = false;
    bool testBothAfterBic = true, onlyWithoutAfterBic = true;
    int scanAfterBic = -1;
  };
  // One QTL: no new interactions.
  Dlg one;
  Seen seen;
  Show(one, "B1", 1, 0, [&](Dlg& d) {
    d.Press(Dlg::kFunctionRadios[Dlg::kSearchNew]);
    seen.newInteractions = d.Item(Dlg::kNewInteractions).IsEnabled();
    d.Press(platform::IDCANCEL);
  });
  EXPECT_FALSE(seen.newInteractions);

  // Two QTL, no pairs: new interactions with their scans under a score
  // criterion, but no test of interactions.
  Dlg two;
  Show(two, "B1", 2, 0, [&](Dlg& d) {
    d.Press(Dlg::kFunctionRadios[Dlg::kSearchNew]);
    d.Press(Dlg::kNewInteractions);
    seen.scans = d.Item(Dlg::kScanRadios[2]).IsEnabled();
    d.Press(Dlg::kScanRadios[2]);
    // A BIC criterion: the scan goes back to the identified QTL.
    d.Combo(Dlg::kCriterionList).Choose(0);
    seen.scanAfterBic = d.IsChecked(Dlg::kScanRadios[0]) ? 0 : -1;
    d.Press(Dlg::kFunctionRadios[Dlg::kTestExisting]);
    seen.testInteractions = d.Item(Dlg::kTestInteractions).IsEnabled();
    seen.window = d.Item(Dlg::kWindowSize).IsEnabled();
    seen.onlyWithoutAfterBic = d.IsChecked(Dlg::kOnlyWithoutInteraction);
    d.Press(Dlg::kFunctionRadios[Dlg::kOptimize]);
    seen.testBothAfterBic = d.Item(Dlg::kTestMainAndEpistatic).IsEnabled();
    d.Press(platform::IDOK);
  });
  EXPECT_TRUE(seen.scans);
  EXPECT_EQ(seen.scanAfterBic, 0);
  EXPECT_FALSE(seen.testInteractions);
  EXPECT_FALSE(seen.window);
  EXPECT_FALSE(seen.onlyWithoutAfterBic);
  EXPECT_FALSE(seen.testBothAfterBic);
  EXPECT_EQ(two.m_function, Dlg::kOptimize);
  EXPECT_EQ(two.m_scanType, 0);
  EXPECT_EQ(two.m_criterionIndex, 0);
}

TEST_F(RefineMimModelTest, TheChoicesReachTheOpener) {
  Dlg dialog;
  dialog.m_walkSpeed = 2;
  Show(dialog, "B1", 3, 1, [&](Dlg& d) {
    d.Press(Dlg::kFunctionRadios[Dlg::kTestExisting]);
    d.Press(Dlg::kTestInteractions);
    d.Spin(Dlg::kWalkSpeedSpin).Step(3);
    d.Combo(Dlg::kCriterionList).Choose(9);
    EXPECT_TRUE(d.Item(Dlg::kX).IsVisible());
    d.Spin(Dlg::kXSpin).Step(5);
    d.Press(platform::IDOK);
  });
  EXPECT_EQ(dialog.m_function, Dlg::kTestExisting);
  EXPECT_EQ(dialog.m_testKind, 1);
  EXPECT_EQ(dialog.m_walkSpeed, 5);
  EXPECT_EQ(dialog.m_criterionIndex, 9);
  EXPECT_EQ(dialog.m_x, 15);
  EXPECT_EQ(dialog.m_windowSize, 10);
}

// The number boxes take what their arrows offer: a walk speed of 0, a
// letter or 16 is refused, naming the box, and the dialog stays open. A box
// that is hidden is not read.
TEST_F(RefineMimModelTest, ANumberOutsideItsBoxsRangeIsRefusedAndTheDialogStaysOpen) {
  Dlg dialog;
  const int answer = Show(dialog, "B1", 3, 1, [&](Dlg& d) {
    for (const std::string text : {"0", "a", "16"}) {
      d.Edit(Dlg::kWalkSpeed).SetText(text);
      d.Press(platform::IDOK);
      EXPECT_EQ(script.MessageBoxTexts().back(),
                "MIM Walk Speed in cM: \"" + text + "\" is not a whole number from 1 to 15.");
      EXPECT_TRUE(d.Edit(Dlg::kWalkSpeed).HasFocus());
    }
    d.Edit(Dlg::kWalkSpeed).SetText("3");
    d.Combo(Dlg::kCriterionList).Choose(9);
    d.Edit(Dlg::kX).SetText("0");
    d.Combo(Dlg::kCriterionList).Choose(0);
    d.Press(platform::IDOK);
  });
  EXPECT_EQ(answer, platform::IDOK);
  EXPECT_EQ(script.MessageBoxTexts().size(), 3u);
  EXPECT_EQ(dialog.m_walkSpeed, 3);
  EXPECT_EQ(dialog.m_x, 10);
}

}  // namespace
