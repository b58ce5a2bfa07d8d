// The dialogs that build and refine MIM models on a real (virtual) screen,
// on the bundled backcross example: Create New MIM Model after a forward
// selection with its QTL grid, the three criterion dialogs, and Refine MIM
// Model choosing new interactions under a score criterion, each checked for
// the controls it shows and their values. The screenshots (PNG files in
// this build folder) are for the eye; a blank picture fails the test.

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <string>

#include "../../../dataset/mcd_test_support.h"
#include "../../screen_test_support.h"
#include "app/mim/create_new_mim_model_dlg.h"
#include "app/mim/model_selection_criterion_dlgs.h"
#include "app/mim/refine_mim_model_dlg.h"
#include "dataset/source_data.h"
#include "foundation/whole_file.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

namespace {

using namespace std::chrono_literals;
using screen_test::PumpFor;
using screen_test::PumpUntil;
using screen_test::Screenshot;

class MimModelDialogsOnScreen : public ::testing::Test {
 protected:
  MimModelDialogsOnScreen()
      : loaded_(LoadMcdText(
            ReadWholeFile(std::string(VELTRIX_SOURCE_DIR) + "/examples/backcross.mcd"))) {}
  const CSourceData& Data() const { return *loaded_.data; }

  LoadedMcd loaded_;
};

TEST_F(MimModelDialogsOnScreen, CreateNewModelAfterAForwardSelection) {
  ASSERT_EQ(loaded_.result, 1);
  CNewMimModelDlg dialog;
  dialog.m_pData = &Data();
  dialog.m_maxQtlCount = 15;
  dialog.CreateModeless();
  dialog.Show();
  PumpFor(500ms);
  Screenshot("mim-new-model-start.png");
  dialog.Press(CNewMimModelDlg::kMethodRadios[CNewMimModelDlg::kForward]);
  // The criterion's defaults, as OK on dialog 163 leaves them.
  dialog.m_criterionKind = 1;
  dialog.m_level = 0.01;
  dialog.m_from = 1;
  dialog.m_to = 8;
  dialog.EnableItem(CNewMimModelDlg::kStart, true);
  dialog.Press(CNewMimModelDlg::kStart);
  ASSERT_TRUE(PumpUntil([&dialog] { return !dialog.Running(); }, 60s));
  PumpFor(500ms);
  Screenshot("mim-new-model.png");
  EXPECT_GE(dialog.m_qtl.size(), 1u);
  dialog.Destroy();
  PumpFor(200ms);
}

// The dialog is up and the controls of `shown` show, those of `hidden` do
// not.
void ExpectShown(platform::ui::Dialog& dialog, std::initializer_list<int> shown,
                 std::initializer_list<int> hidden = {}) {
  EXPECT_TRUE(dialog.IsVisible()) << dialog.Text();
  for (int id : shown) EXPECT_TRUE(dialog.Item(id).IsVisible()) << dialog.Text() << ": " << id;
  for (int id : hidden) EXPECT_FALSE(dialog.Item(id).IsVisible()) << dialog.Text() << ": " << id;
}

TEST_F(MimModelDialogsOnScreen, TheCriterionDialogs) {
  using Criterion = CModelCriterionDlg;
  CModelCriterionDlg criterion;
  criterion.m_pData = &Data();
  criterion.m_maxQtlCount = 12;
  criterion.CreateModeless();
  criterion.Show();
  // Partial R2 at first: its levels, not the penalties.
  EXPECT_TRUE(criterion.IsChecked(Criterion::kPartialR2Radio));
  EXPECT_TRUE(criterion.Item(Criterion::kLevelList).IsEnabled());
  EXPECT_FALSE(criterion.Item(Criterion::kPenaltyList).IsEnabled());
  // BIC with the penalty of X: the penalties and X, not the levels.
  criterion.Press(Criterion::kBicRadio);
  criterion.Combo(Criterion::kPenaltyList).Choose(Criterion::kFbicEntry);
  PumpFor(500ms);
  Screenshot("mim-model-criterion.png");
  ExpectShown(criterion, {Criterion::kPenaltyList, Criterion::kLevelList, Criterion::kFrom,
                          Criterion::kTo, Criterion::kX});
  EXPECT_TRUE(criterion.IsChecked(Criterion::kBicRadio));
  EXPECT_FALSE(criterion.Item(Criterion::kLevelList).IsEnabled());
  for (int id : {Criterion::kPenaltyList, Criterion::kX, Criterion::kXSpin})
    EXPECT_TRUE(criterion.Item(id).IsEnabled()) << id;
  EXPECT_EQ(criterion.Combo(Criterion::kLevelList).GetCurSel(), 4);
  EXPECT_EQ(criterion.Combo(Criterion::kLevelList).ItemText(4), "Significance level: 0.0100");
  // QTL from 1 to the smaller of the markers and the 12 asked for.
  EXPECT_EQ(criterion.ItemText(Criterion::kFrom), "1");
  EXPECT_EQ(criterion.ItemText(Criterion::kTo), "12");
  EXPECT_EQ(criterion.ItemText(Criterion::kX), "10");
  criterion.Destroy();

  using Standard = CQtlSearchStandardDlg;
  CQtlSearchStandardDlg standard;
  standard.m_f2Type = 1;
  standard.CreateModeless();
  standard.Show();
  PumpFor(500ms);
  Screenshot("mim-search-standard.png");
  ExpectShown(standard, {Standard::kMinDistance, Standard::kMinDrop, Standard::kThreshold,
                         Standard::kHypothesisRadios[0], Standard::kHypothesisRadios[4]});
  EXPECT_EQ(standard.ItemText(Standard::kMinDistance), "5");
  EXPECT_EQ(standard.ItemText(Standard::kMinDrop), "1.0");
  EXPECT_EQ(standard.ItemText(Standard::kThreshold), "2.0");
  // An F2-type cross may test dominance.
  for (int id : Standard::kHypothesisRadios) EXPECT_TRUE(standard.Item(id).IsEnabled()) << id;
  EXPECT_TRUE(standard.IsChecked(Standard::kHypothesisRadios[0]));
  standard.Destroy();

  using Search = CMimSearchParamsDlg;
  CMimSearchParamsDlg search;
  search.m_pData = &Data();
  search.m_walkSpeed = 2.0;
  search.CreateModeless();
  search.Show();
  // A backcross is offered the score criteria, the 10% one chosen.
  EXPECT_EQ(search.Combo(Search::kCriterionList).GetCurSel(), Search::kScoreTenPercentEntry);
  ExpectShown(search, {Search::kCriterionList, Search::kWalkSpeed}, {Search::kX});
  search.Combo(Search::kCriterionList).Choose(Search::kScoreXEntry);
  PumpFor(500ms);
  Screenshot("mim-search-parameters.png");
  ExpectShown(search, {Search::kCriterionList, Search::kWalkSpeed, Search::kXLabel, Search::kX});
  EXPECT_EQ(search.ItemText(Search::kWalkSpeed), "2.0");
  EXPECT_EQ(search.ItemText(Search::kX), "0.01");
  search.Destroy();
  PumpFor(200ms);
}

TEST_F(MimModelDialogsOnScreen, RefineModel) {
  using Refine = CRefineMimModelDlg;
  CRefineMimModelDlg refine;
  refine.m_crossType = Data().m_crossType;
  refine.m_qtlCount = 2;
  refine.m_pairCount = 1;
  refine.m_walkSpeed = 2;
  refine.CreateModeless();
  refine.Show();
  refine.Press(Refine::kFunctionRadios[Refine::kSearchNew]);
  refine.Press(Refine::kNewInteractions);
  PumpFor(500ms);
  Screenshot("mim-refine-model.png");
  // A search for new interactions of a model of two QTL: the search's
  // choices can be made, the tests' cannot.
  ExpectShown(refine, {Refine::kNewMain, Refine::kNewInteractions, Refine::kCriterionList,
                       Refine::kWalkSpeed},
              {Refine::kAddAtLeastOne, Refine::kDeleteAtLeastOne});
  EXPECT_TRUE(refine.IsChecked(Refine::kFunctionRadios[Refine::kSearchNew]));
  EXPECT_TRUE(refine.IsChecked(Refine::kNewInteractions));
  EXPECT_FALSE(refine.IsChecked(Refine::kNewMain));
  for (int id : {Refine::kNewMain, Refine::kNewInteractions, Refine::kCriterionList})
    EXPECT_TRUE(refine.Item(id).IsEnabled()) << id;
  for (int id : {Refine::kTestMain, Refine::kTestInteractions})
    EXPECT_FALSE(refine.Item(id).IsEnabled()) << id;
  EXPECT_EQ(refine.ItemText(Refine::kWalkSpeed), "2");
  refine.Destroy();
  PumpFor(200ms);
}

}  // namespace

int main(int argc, char** argv) { return screen_test::RunOnScreen(argc, argv); }
