// The MIM window on a simulated Design III data set (one QTL at 30 cM of
// chromosome 2): Method > MIM with the B1 and B2 traits, New Model by the
// first-QTL scan with its estimate, the effect tests, the summary with its
// files, the permutation thresholds, and a stopped job that leaves the
// window as it was.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../../analyses/mim_workbench/design3_fixture.h"
#include "../real_engine_fixture.h"
#include "analyses/mim_workbench/design3_reports.h"
#include "analyses/mim_workbench/design3_thresholds.h"
#include "analyses/mim_workbench/mim_model_file.h"
#include "app/mim/mim_window.h"
#include "app/mim/select_trait_for_mim_dlg.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "platform/ui/controls.h"
#include "resources/resource_ids.h"

namespace {

namespace ui = platform::ui;
using Form = CVeltrixpadForm4View;

class MimDesign3WindowTest : public RealEngineTest {
 protected:
  void SetUp() override {
    RealEngineTest::SetUp();
    RegisterMimWindow(ShellWindows(), drivers_);
  }

  // Writes the simulated data set, opens it and chooses Method > MIM with
  // B1 as the first trait and B2 as the second.
  Form& OpenMim() {
    simulation_.qtl = {{1, 3, 0.8, 0.3}};
    const std::unique_ptr<CSourceData> data = simulation_.Build();
    std::filesystem::create_directories(folder().File("d3"));
    source_ = folder().File("d3/design3.mcd");
    data->WriteMcd(source_, McdPart::kWhole, TraitValues::kRaw);
    EXPECT_TRUE(Open(source_, kSourceFileKind));
    // The dialog shows twice: B1 first, then B2.
    auto shown = std::make_shared<int>(0);
    script.OnModal<CMimTraitSelectDlg>(resources::kMimTraitSelectDialog,
                                       [shown](CMimTraitSelectDlg& dialog) {
                                         dialog.Combo(CMimTraitSelectDlg::kTraitList).Choose((*shown)++);
                                         dialog.Press(platform::IDOK);
                                       });
    EXPECT_TRUE(frame().RouteCommand(resources::cmd::kMethodMim));
    script.PumpUntilIdle();
    return dynamic_cast<Form&>(*frame().InnerSplitter().Pane(0, 0));
  }
  void WaitForTheJob(Form& form) {
    ASSERT_TRUE(script.PumpUntil([&form] { return !form.Running(); }, std::chrono::minutes(2)));
    script.PumpUntilIdle();
  }

  std::string source_;
  Design3Simulation simulation_;
};

TEST_F(MimDesign3WindowTest, NewModelFindsTheQtlAndTheJobsWriteTheirFiles) {
  Form& form = OpenMim();
  EXPECT_EQ(doc().m_mimtrait2, 1);
  EXPECT_TRUE(form.Item(Form::kPermutation).IsVisible());
  EXPECT_EQ(form.ItemText(Form::kPairChecks[0]), "AA+DD");

  // New Model after the search dialog (criterion BIC-M0, walk speed 1 cM).
  ASSERT_TRUE(form.StartNewModelSearch(1, 1.0, 10.0));
  script.AdvanceClock(std::chrono::milliseconds(1000));
  EXPECT_THAT(form.ItemText(Form::kProgress), ::testing::StartsWith(" +(1,"));
  WaitForTheJob(form);  // the scan, then the new model's estimate
  WaitForTheJob(form);
  ASSERT_EQ(form.Models().Count(), 1);
  EXPECT_EQ(form.Combo(Form::kModelList).ItemText(0), "MIM Model - 1 of Trait 1 & 2");
  const MimModel& model = form.Models().Current();
  ASSERT_EQ(model.QtlCount(), 1);
  EXPECT_EQ(model.qtl[0].chromosome, 1);
  EXPECT_NEAR(model.qtl[0].position, 30.0, 5.0);
  EXPECT_LT(model.logLikelihood, 0.0);
  EXPECT_EQ(form.m_lLabel, "L(1):");

  // The criterion button steps through the criteria.
  form.Press(Form::kCriterionButton);
  EXPECT_EQ(form.ItemText(Form::kCriterionButton), "AIC");
  EXPECT_NEAR(form.m_criterionValue, -2.0 * model.logLikelihood + 2.0 * 2, 1e-6);

  // An effect table that cannot be created fails the job, which opens
  // nothing.
  const std::string table = folder().File("d3/qtltestall.txt");
  std::filesystem::create_directories(table);
  const std::string shown = doc().m_filepath;
  form.Press(Form::kQtlEffects);
  WaitForTheJob(form);
  EXPECT_EQ(script.MessageBoxTexts().back(),
            "Veltrixpad cannot create the file <qtltestall.txt>. ");
  EXPECT_EQ(doc().m_filepath, shown);
  std::filesystem::remove(table);
  form.Press(Form::kQtlEffects);
  WaitForTheJob(form);
  EXPECT_EQ(doc().m_filepath.substr(doc().m_filepath.size() - 14), "qtltestall.txt");

  const std::string summary = folder().File("d3/summary.txt");
  const std::string graph = folder().File("d3/graph.qrt");
  script.AnswerMessageBox(platform::IDYES);  // the graph file too
  script.AnswerFile(summary);
  script.AnswerFile(graph);
  form.Press(Form::kSummary);
  WaitForTheJob(form);
  const std::string report = ReadWholeFile(summary);
  EXPECT_THAT(report, ::testing::StartsWith(
                          "\n  -------- Result of DIII MIM analysis for Model 1 of Trait 1 --------\n\n"
                          "A. Estimatives of model parameters."));
  EXPECT_THAT(ReadWholeFile(graph), ::testing::StartsWith("#=# Graphic Format of Mapping Result #=#"));
  EXPECT_EQ(form.ItemText(Form::kCellUpdate), "Cell Update");
}

TEST_F(MimDesign3WindowTest, PermutationWritesItsThresholdsAndAStoppedNewModelAddsNothing) {
  Form& form = OpenMim();
  // A count that is no number, or none at all, starts no test.
  for (const char* times : {"4x", "0"}) {
    form.Edit(Form::kTimes).SetText(times);
    form.Press(Form::kPermutation);
    EXPECT_EQ(script.MessageBoxTexts().back(),
              "Times: \"" + std::string(times) + "\" is not a whole number of at least 1.");
    EXPECT_TRUE(form.Item(Form::kPermutation).IsEnabled());
    EXPECT_FALSE(std::ifstream(kD3ThresholdFileName).good());
  }
  form.Edit(Form::kTimes).SetText("4");
  form.Press(Form::kPermutation);
  EXPECT_FALSE(form.Item(Form::kPermutation).IsEnabled());
  WaitForTheJob(form);
  EXPECT_THAT(script.MessageBoxTexts(),
              ::testing::Contains(::testing::StartsWith(
                  "The permutation result is in file <D3ThresholdVals.txt>")));
  EXPECT_TRUE(form.Item(Form::kPermutation).IsEnabled());
  EXPECT_EQ(ReadWholeFile(kD3ThresholdFileName).rfind("D3PermTimes= 4\n", 0), 0u);
  EXPECT_EQ(form.Design3Job().d3QtlCount, 1);

  ASSERT_TRUE(form.StartNewModelSearch(1, 1.0, 10.0));
  form.Press(Form::kCellUpdate);  // Cancel
  WaitForTheJob(form);
  EXPECT_EQ(form.Models().Count(), 0);
  EXPECT_EQ(form.ItemText(Form::kCellUpdate), "Cell Update");
  EXPECT_FALSE(form.Design3Job().d3StopFlag.load());
}

TEST_F(MimDesign3WindowTest, AppendStopsAtTheLargestModelTheDesign3PathEstimates) {
  simulation_.positions.assign(4, {0, 10, 20, 30, 40, 50});
  Form& form = OpenMim();
  // 16 QTL on the markers of four chromosomes.
  MimModel model;
  for (int c = 0; c < 4; ++c) {
    for (int k = 0; k < 4; ++k)
      model.qtl.push_back(
          {.chromosome = c, .position = 10.0 * k, .additive = 0.1, .dominance = 0.1});
  }
  const std::string path = folder().File("d3/sixteen.mds");
  ASSERT_TRUE(WriteMdsFile(path, model, source_));
  script.AnswerFile(path);
  form.Press(Form::kLoadModel);
  WaitForTheJob(form);
  ASSERT_EQ(form.Models().Current().QtlCount(), 16);
  for (int k = 17; k <= 20; ++k) {
    form.Press(Form::kAppendQtl);
    WaitForTheJob(form);
  }
  ASSERT_EQ(form.Models().Current().QtlCount(), 20);
  const std::size_t shown = script.MessageBoxTexts().size();
  form.Press(Form::kAppendQtl);
  EXPECT_FALSE(form.Running());
  ASSERT_EQ(script.MessageBoxTexts().size(), shown + 1);
  EXPECT_EQ(script.MessageBoxTexts().back(),
            "The current model has 20 QTL, as many as a MIM model can hold. ");
  EXPECT_EQ(form.Models().Current().QtlCount(), 20);
}

}  // namespace
