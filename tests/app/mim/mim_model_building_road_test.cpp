// The road of a MIM analysis through the window's dialogs with the real
// engine and our MIM library, on a simulated backcross with a strong QTL on
// chromosome 1 and a weaker one on chromosome 3: New Model (the MIM forward
// search under a strict criterion) finds the strong one, Estimate refits it,
// Refine Model (search for new main QTL under BIC) adds the weaker one, and
// Summary writes the report and opens the MIM graph. Also New Model's other
// road: the QTL of a stepwise marker selection become a model.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "../../analyses/mim_library/library_cross.h"
#include "../real_engine_fixture.h"
#include "app/mim/create_new_mim_model_dlg.h"
#include "app/mim/mim_window.h"
#include "app/mim/model_selection_criterion_dlgs.h"
#include "app/mim/refine_mim_model_dlg.h"
#include "app/mim/select_trait_for_mim_dlg.h"
#include "app/shell/document.h"
#include "dataset/source_data.h"
#include "platform/ui/controls.h"
#include "resources/resource_ids.h"

namespace {

using Form = CVeltrixpadForm4View;

class MimModelBuildingRoadTest : public RealEngineTest {
 protected:
  void SetUp() override {
    RealEngineTest::SetUp();
    RegisterMimWindow(ShellWindows(), drivers_);
  }

  // Opens the simulated backcross (200 individuals, three chromosomes of six
  // markers 10 cM apart) and chooses Method > MIM on its first trait.
  Form& OpenMim() {
    LibraryCross cross;
    cross.qtl = {{0, 2, 1.0}, {2, 3, 0.45}};
    EXPECT_TRUE(Open(WriteFile("sim/backcross.mcd", cross.McdText()), kSourceFileKind));
    script.OnModal<CMimTraitSelectDlg>(resources::kMimTraitSelectDialog,
                                       [](CMimTraitSelectDlg& dialog) {
                                         dialog.Press(platform::IDOK);
                                       });
    EXPECT_TRUE(frame().RouteCommand(resources::cmd::kMethodMim));
    script.PumpUntilIdle();
    return dynamic_cast<Form&>(*frame().InnerSplitter().Pane(0, 0));
  }
  void WaitForTheJob(Form& form) {
    ASSERT_TRUE(script.PumpUntil([&form] { return !form.Running(); }, std::chrono::minutes(5)));
    script.PumpUntilIdle();
  }
};

TEST_F(MimModelBuildingRoadTest, NewModelEstimateRefineAndSummary) {
  Form& form = OpenMim();

  // New Model: the MIM forward search with BIC-M3, walking 2 cM.
  script.OnModal<CNewMimModelDlg>(resources::kCreateNewMimModelDialog, [](CNewMimModelDlg& d) {
    EXPECT_TRUE(d.IsChecked(CNewMimModelDlg::kMethodRadios[CNewMimModelDlg::kMimForwardSearch]));
    d.Press(platform::IDOK);
  });
  script.OnModal<CMimSearchParamsDlg>(resources::kMimSearchParamsDialog,
                                      [](CMimSearchParamsDlg& d) {
                                        d.Combo(CMimSearchParamsDlg::kCriterionList).Choose(4);
                                        d.Spin(CMimSearchParamsDlg::kWalkSpeedSpin).Step(2);
                                        d.Press(platform::IDOK);
                                      });
  form.Press(Form::kNewModel);
  WaitForTheJob(form);
  WaitForTheJob(form);  // the new model's estimate
  ASSERT_EQ(form.Models().Count(), 1);
  const int found = form.Models().Current().QtlCount();

  // Estimate.
  form.OnEstimateModel();
  WaitForTheJob(form);
  const double first = form.Models().Current().logLikelihood;
  EXPECT_LT(first, 0.0);

  // Refine Model: search for new main QTL under BIC-M0.
  script.OnModal<CRefineMimModelDlg>(resources::kRefineMimModelDialog, [](CRefineMimModelDlg& d) {
    d.Press(CRefineMimModelDlg::kFunctionRadios[CRefineMimModelDlg::kSearchNew]);
    d.Combo(CRefineMimModelDlg::kCriterionList).Choose(0);
    d.Press(platform::IDOK);
  });
  form.Press(Form::kRefineModel);
  WaitForTheJob(form);
  WaitForTheJob(form);  // the refined model's estimate

  const MimModel& model = form.Models().Current();
  EXPECT_EQ(found, 1);
  ASSERT_EQ(model.QtlCount(), 2) << "the search found " << found;
  EXPECT_EQ(model.qtl[0].chromosome, 0);
  EXPECT_NEAR(model.qtl[0].position, 20.0, 6.0);
  EXPECT_EQ(model.qtl[1].chromosome, 2);
  EXPECT_NEAR(model.qtl[1].position, 30.0, 6.0);
  EXPECT_GT(model.logLikelihood, first);

  // Summary: the report and the MIM graph, opened.
  const std::string report = folder().File("report.txt");
  const std::string graph = folder().File("graph.qrt");
  script.AnswerFile(report);
  script.AnswerFile(graph);
  form.Press(Form::kSummary);
  WaitForTheJob(form);
  EXPECT_THAT(ReadWholeFile(report),
              ::testing::StartsWith("#    Result of MIM analysis for Model 1 of Trait 1\n"));
  EXPECT_EQ(doc().m_filepath, graph);
  ASSERT_FALSE(graphs_.empty());
  EXPECT_TRUE(script.MessageBoxTexts().empty()) << script.MessageBoxTexts()[0];
}

TEST_F(MimModelBuildingRoadTest, AStepwiseSelectionBecomesAModel) {
  Form& form = OpenMim();
  script.OnModal<CModelCriterionDlg>(resources::kModelCriterionDialog,
                                     [](CModelCriterionDlg& d) { d.Press(platform::IDOK); });
  script.OnModal<CNewMimModelDlg>(resources::kCreateNewMimModelDialog, [this](CNewMimModelDlg& d) {
    d.Press(CNewMimModelDlg::kMethodRadios[CNewMimModelDlg::kForwardBackward]);
    d.Press(CNewMimModelDlg::kCriterion);
    d.Press(CNewMimModelDlg::kStart);
    EXPECT_TRUE(script.PumpUntil([&d] { return !d.Running(); }));
    d.Press(platform::IDOK);
  });
  form.Press(Form::kNewModel);
  WaitForTheJob(form);  // the new model's estimate
  ASSERT_EQ(form.Models().Count(), 1);
  const MimModel& model = form.Models().Current();
  ASSERT_EQ(model.QtlCount(), 2);
  EXPECT_EQ(model.qtl[0].chromosome, 0);
  EXPECT_EQ(model.qtl[1].chromosome, 2);
  EXPECT_LT(model.logLikelihood, 0.0);
}

}  // namespace
