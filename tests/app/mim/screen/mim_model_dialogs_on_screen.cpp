// The dialogs that build and refine MIM models on a real (virtual) screen,
// on the bundled backcross example: Create New MIM Model after a forward
// selection with its QTL grid, the three criterion dialogs, and Refine MIM
// Model choosing new interactions under a score criterion. The screenshots
// (PNG files in this build folder) are for the eye; a blank picture fails
// the test.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "../../../dataset/mcd_test_support.h"
#include "../../screen_test_support.h"
#include "app/mim/create_new_mim_model_dlg.h"
#include "app/mim/model_selection_criterion_dlgs.h"
#include "app/mim/refine_mim_model_dlg.h"
#include "dataset/source_data.h"
#include "foundation/whole_file.h"
#include "platform/ui/controls.h"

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

TEST_F(MimModelDialogsOnScreen, TheCriterionDialogs) {
  CModelCriterionDlg criterion;
  criterion.m_pData = &Data();
  criterion.m_maxQtlCount = 12;
  criterion.CreateModeless();
  criterion.Show();
  criterion.Press(CModelCriterionDlg::kBicRadio);
  criterion.Combo(CModelCriterionDlg::kPenaltyList).Choose(2);
  PumpFor(500ms);
  Screenshot("mim-model-criterion.png");
  criterion.Destroy();

  CQtlSearchStandardDlg standard;
  standard.m_f2Type = 1;
  standard.CreateModeless();
  standard.Show();
  PumpFor(500ms);
  Screenshot("mim-search-standard.png");
  standard.Destroy();

  CMimSearchParamsDlg search;
  search.m_pData = &Data();
  search.m_walkSpeed = 2.0;
  search.CreateModeless();
  search.Show();
  search.Combo(CMimSearchParamsDlg::kCriterionList).Choose(CMimSearchParamsDlg::kScoreXEntry);
  PumpFor(500ms);
  Screenshot("mim-search-parameters.png");
  search.Destroy();
  PumpFor(200ms);
}

TEST_F(MimModelDialogsOnScreen, RefineModel) {
  CRefineMimModelDlg refine;
  refine.m_crossType = Data().m_crossType;
  refine.m_qtlCount = 2;
  refine.m_pairCount = 1;
  refine.m_walkSpeed = 2;
  refine.CreateModeless();
  refine.Show();
  refine.Press(CRefineMimModelDlg::kFunctionRadios[CRefineMimModelDlg::kSearchNew]);
  refine.Press(CRefineMimModelDlg::kNewInteractions);
  PumpFor(500ms);
  Screenshot("mim-refine-model.png");
  refine.Destroy();
  PumpFor(200ms);
}

}  // namespace

int main(int argc, char** argv) { return screen_test::RunOnScreen(argc, argv); }
