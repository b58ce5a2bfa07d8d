// The interval mapping and single marker analysis windows on the real
// engine: the backcross example from START (or the window's opening) to
// results that the document opens and reads.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "../real_engine_fixture.h"
#include "analyses/scan/permutation_thresholds.h"
#include "app/scan/interval_mapping_window.h"
#include "app/scan/single_marker_window.h"
#include "dataset/source_data.h"
#include "resources/resource_ids.h"
#include "results/mapping_result.h"

namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

class ScanWindowsEngineRunTest : public RealEngineTest {
 protected:
  void SetUp() override {
    RealEngineTest::SetUp();
    RegisterImWindow(ShellWindows(), drivers_);
    RegisterSingleMarkerWindow(ShellWindows(), drivers_);
  }
};

TEST_F(ScanWindowsEngineRunTest, IntervalMappingOfTheExampleOpensItsResultAndGetsThresholds) {
  using Form = CVeltrixpadForm5View;
  auto& form = OpenExample<Form>(resources::cmd::kMethodIm);
  form.Press(Form::kStart);
  WaitUntil([this] { return doc().m_runstate == 0; });
  EXPECT_THAT(script.MessageBoxTexts(), IsEmpty());
  EXPECT_EQ(doc().m_filepath, folder().File("example/backcross-I.qrt"));
  ASSERT_EQ(graphs_.size(), 1u);
  ASSERT_NE(graphs_[0].result, nullptr);
  const CMappingResult& read = *graphs_[0].result;
  EXPECT_EQ(read.m_errmsg, "");
  EXPECT_EQ(read.m_tnum, 2);
  EXPECT_EQ(read.m_cnum, 4);

  form.Edit(Form::kPermutationTimes).SetText("20");
  form.Press(Form::kPermutationStart);
  WaitUntil([this] { return doc().m_runstate == 0; });
  EXPECT_THAT(script.MessageBoxTexts(), IsEmpty());
  EXPECT_EQ(doc().m_filepath, folder().File("example/backcross-I-all-pm.txt"));
  for (int trait : {1, 2}) {
    // At 0.05 of 20 the threshold is the largest replicate maximum.
    const std::vector<double> maxima = ReadPermutationMaxima(
        folder().Read("example/backcross-I-t" + std::to_string(trait) + "-pm.txt"));
    ASSERT_EQ(maxima.size(), 20u) << trait;
    const double largest = *std::max_element(maxima.begin(), maxima.end());
    EXPECT_GT(largest, 0.0);
    EXPECT_DOUBLE_EQ(form.m_thresholds[trait], std::floor(100.0 * largest + 0.5) / 100.0) << trait;
  }
}

TEST_F(ScanWindowsEngineRunTest, SingleMarkerAnalysisOfTheExampleShowsTablesAndDrawsItsResult) {
  using Form = CVeltrixpadForm1View;
  auto& form = OpenExample<Form>(resources::cmd::kMethodSingleMarker);
  WaitUntil([&form] { return !form.Running(); });
  EXPECT_THAT(script.MessageBoxTexts(), IsEmpty());
  const std::string report = folder().Read("example/backcross.mcd-singleAna.txt");
  EXPECT_THAT(report, HasSubstr("#EndTrait 2\n"));
  EXPECT_THAT(folder().Read("example/backcross.mcd-dataSum.txt"), HasSubstr("\n#end#\n"));
  const CSourceData& data = *doc().m_pSrcData;
  // A row per marker, each ending with the marker's R2 for the trait.
  const std::string table = form.ItemText(Form::kReport);
  EXPECT_THAT(table, HasSubstr("\t\t  R2\n"));
  std::istringstream rows(table.substr(table.find("R2\n")));
  int with_r2 = 0;
  for (std::string row; std::getline(rows, row);)
    with_r2 += row.size() > 7 && row[row.size() - 7] == '\t' && row[row.size() - 5] == '.' ? 1 : 0;
  EXPECT_EQ(with_r2, data.m_totalMarkers);

  const std::string path = folder().File("example/backcross-O.qrt");
  script.AnswerFile(path);
  form.Press(Form::kGraphic);
  WaitUntil([&form] { return !form.Running(); });
  ASSERT_EQ(graphs_.size(), 1u);
  EXPECT_EQ(graphs_[0].path, path);
  ASSERT_NE(graphs_[0].result, nullptr);
  const CMappingResult& read = *graphs_[0].result;
  EXPECT_EQ(read.m_errmsg, "");
  EXPECT_EQ(read.m_tnum, 2);
  EXPECT_EQ(read.m_cnum, 4);
}

}  // namespace
