#include "analyses/mim/mim_model_report_files.h"

#include <gtest/gtest.h>

#include <sstream>

#include "../../foundation/in_scratch_folder.h"
#include "search_fixture.h"

namespace {

class ModelReportFilesTest : public InScratchFolder {};

TEST_F(ModelReportFilesTest, ReportNameGivesDetailAndSummaryFiles) {
  SearchCross cross(false, {{0, 2, 1.0}}, 40);
  MimSearchModel model = ModelWithQtl({{0, 20.0}, {2, 30.0}});
  model.PairFlags()[0] = 1;
  const std::vector<double> effects =
      FitAndReportModel("GenotypePredic.txt", model, cross.data, cross.twoGenotype);
  // Two main effects and the pair, as the fitted model holds them.
  const CMimTwoGenotypeModel& fitted = *cross.twoGenotype[2];
  ASSERT_EQ(effects.size(), 3u);
  EXPECT_DOUBLE_EQ(effects[0], fitted.aval[0]);
  EXPECT_DOUBLE_EQ(effects[2], fitted.aaval[0]);
  // The files hold what the model's report writes.
  std::ostringstream detail;
  std::ostringstream summary;
  cross.twoGenotype[2]->WriteReport(detail, summary);
  EXPECT_EQ(folder().Read("GenotypePredic-Detail.txt"), detail.str());
  EXPECT_EQ(folder().Read("GenotypePredic-Summary.txt"), summary.str());
}

TEST_F(ModelReportFilesTest, EmptyNameWritesNothingAndThreeGenotypeModelsReportToo) {
  SearchCross cross(true, {{0, 2, 1.0, 0.5}}, 40);
  const MimSearchModel model = ModelWithQtl({{0, 20.0}}, true);
  EXPECT_EQ(FitAndReportModel3G("", model, cross.data, cross.threeGenotype).size(), 2u);
  EXPECT_TRUE(std::filesystem::is_empty(folder().File("")));
  FitAndReportModel3G("out.txt", model, cross.data, cross.threeGenotype);
  EXPECT_TRUE(Exists("out-Detail.txt"));
  EXPECT_TRUE(Exists("out-Summary.txt"));
}

}  // namespace
