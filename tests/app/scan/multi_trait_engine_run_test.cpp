// The multi-trait interval mapping window on the real engine: the backcross
// example's two traits from START to a result that the result reader reads
// with its multi-trait layout, and a short permutation test whose
// thresholds are the largest maxima of its raw report.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "../workbench_fixture.h"
#include "analyses/scan/bayesian_scan_library.h"
#include "analyses/scan/engine_drivers.h"
#include "app/scan/multi_trait_interval_mapping_window.h"
#include "app/scan/multi_trait_setting_dlg.h"
#include "app/scan/multi_trait_windows.h"
#include "app/shell/window_requests.h"
#include "engine/modules/module_list.h"
#include "resources/resource_ids.h"
#include "results/mapping_result.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class MultiTraitEngineRunTest : public WorkbenchTest {
 protected:
  MultiTraitEngineRunTest() { engine::register_engine_modules(modules_); }
  void SetUp() override {
    WorkbenchTest::SetUp();
    RegisterMultiTraitWindows(ShellWindows(), drivers_);
    ShellWindows().RegisterWindow<ResultGraphRequest>(
        [this](ResultGraphRequest& request) { graphs_.push_back(request); });
  }
  // The example with Method > Multiple Traits IM-CIM Analysis on traits 1 and 2.
  MultiTraitScanForm& OpenExample() {
    const std::string example =
        ReadWholeFile(std::string(VELTRIX_TEST_DATA) + "/../../examples/backcross.mcd");
    EXPECT_TRUE(Open(WriteFile("example/backcross.mcd", example), kSourceFileKind));
    script.OnModal(resources::kMultiTraitSettingDialog,
                   [](platform::ui::Dialog& dialog) { dialog.Press(platform::IDOK); });
    EXPECT_TRUE(frame().RouteCommand(resources::cmd::kMethodMultiTraits));
    script.PumpUntilIdle();
    return dynamic_cast<MultiTraitScanForm&>(*frame().InnerSplitter().Pane(0, 0));
  }
  void WaitForTheRunToEnd() {
    ASSERT_TRUE(
        script.PumpUntil([this] { return doc().m_runstate == 0; }, std::chrono::minutes(5)));
  }

  engine::ModuleRegistry modules_;
  BayesianIntervalMapping bayesian_;
  EngineDrivers drivers_{modules_, bayesian_};
  std::vector<ResultGraphRequest> graphs_;
};

TEST_F(MultiTraitEngineRunTest, TheExamplesTwoTraitsMapJointlyToAMultiTraitResult) {
  MultiTraitScanForm& form = OpenExample();
  form.Press(form.StartId());
  WaitForTheRunToEnd();
  EXPECT_THAT(script.MessageBoxTexts(), IsEmpty());
  ASSERT_EQ(graphs_.size(), 1u);
  EXPECT_EQ(graphs_[0].path, folder().File("example/backcross-I-M1.qrt"));
  ASSERT_NE(graphs_[0].result, nullptr);
  const CMappingResult& read = *graphs_[0].result;
  EXPECT_EQ(read.m_errmsg, "");
  EXPECT_EQ(read.m_mtraits, "410");
  EXPECT_EQ(read.m_mtflag, 1);
  EXPECT_THAT(read.m_traitnames, ElementsAre("weight", "height", "Joint-Trait"));
  EXPECT_EQ(read.m_cnum, 4);
  // Every trait, the joint test too, has a profile on every chromosome,
  // with likelihood ratios that are numbers and not all zero.
  double largest = 0.0;
  for (int c = 0; c < read.m_cnum; ++c) {
    for (int t = 0; t < read.m_tnum; ++t) {
      ASSERT_GT(read.m_ptnum[c][t], 0) << c << " " << t;
      for (const QrtPoint& point : read.m_points[c][t]) {
        ASSERT_TRUE(std::isfinite(point.slot[2]));
        largest = std::max(largest, point.slot[2]);
      }
    }
  }
  EXPECT_GT(largest, 1.0);
}

TEST_F(MultiTraitEngineRunTest, FivePermutationsGiveTheLargestMaximaOfTheRawReport) {
  MultiTraitScanForm& form = OpenExample();
  form.Edit(MultiTraitScanForm::kPermutationTimes).SetText("5");
  form.Press(MultiTraitScanForm::kPermutationStart);
  WaitForTheRunToEnd();
  EXPECT_THAT(script.MessageBoxTexts(), IsEmpty());
  EXPECT_EQ(doc().m_filepath, folder().File("example/backcross-I-M1-pm.txt"));
  // Rows "weight height joint replication" behind the header line.
  std::istringstream raw(folder().Read("example/backcross-I-M1-pm-tmp.txt"));
  std::string header;
  std::getline(raw, header);
  std::vector<double> largest(3, 0.0);
  int rows = 0;
  for (double weight, height, joint; raw >> weight >> height >> joint; ++rows) {
    int replication = 0;
    raw >> replication;
    EXPECT_EQ(replication, rows + 1);
    largest = {std::max(largest[0], weight), std::max(largest[1], height),
               std::max(largest[2], joint)};
  }
  EXPECT_EQ(rows, 5);
  EXPECT_GT(largest[2], 0.0);
  const auto tenths = [](double value) { return std::floor(10.0 * value + 0.5) / 10.0; };
  EXPECT_THAT(form.m_thresholds,
              ElementsAre(tenths(largest[2]), tenths(largest[0]), tenths(largest[1])));
}

}  // namespace
