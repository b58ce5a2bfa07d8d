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

#include "../../results/saved_result.h"
#include "../workbench_fixture.h"
#include "analyses/scan/bayesian_scan_library.h"
#include "analyses/scan/engine_drivers.h"
#include "app/scan/multi_trait_interval_mapping_window.h"
#include "app/scan/multi_trait_setting_dlg.h"
#include "app/scan/multi_trait_windows.h"
#include "app/shell/window_requests.h"
#include "engine/modules/module_list.h"
#include "foundation/format_text.h"
#include "resources/resource_ids.h"
#include "results/mapping_result.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The ".mcd" text with every marker position of its map (the first
// "-start" ... "-stop" part) moved by `shift` cM.
std::string MovedMap(const std::string& text, double shift) {
  const std::size_t start = text.find("\n-start");
  const std::size_t stop = text.find("\n-stop", start);
  std::istringstream in(text.substr(start, stop - start));
  std::string map;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string name;
    double position = 0.0;
    if (!line.starts_with("-") && words >> name >> position) {
      line = name + FormatText(" %.4f", position + shift);
    }
    map += line + "\n";
  }
  return text.substr(0, start) + map + text.substr(stop + 1);
}

class MultiTraitEngineRunTest : public WorkbenchTest {
 protected:
  MultiTraitEngineRunTest() { engine::register_engine_modules(modules_); }
  void SetUp() override {
    WorkbenchTest::SetUp();
    RegisterMultiTraitWindows(ShellWindows(), drivers_);
    ShellWindows().RegisterWindow<ResultGraphRequest>(
        [this](ResultGraphRequest& request) { graphs_.push_back(request); });
  }
  // The example with Method > Multiple Traits IM-CIM Analysis on traits 1
  // and 2; its map moved by `shift` cM, in the folder given.
  MultiTraitScanForm& OpenExample(double shift = 0.0, const std::string& folder = "example",
                                  const std::string& x_line = "") {
    std::string example = MovedMap(
        ReadWholeFile(std::string(VELTRIX_TEST_DATA) + "/../../examples/backcross.mcd"), shift);
    example.insert(example.find("-maximum"), x_line);
    const std::string name = folder + "/backcross.mcd";
    EXPECT_TRUE(Open(WriteFile(name, example), kSourceFileKind));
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

// On a map whose chromosomes begin at 0.99 cM every profile of the result
// begins at its chromosome's first marker (the engine's first position, at
// most 0.01 cM past it), as on the example's own map.
TEST_F(MultiTraitEngineRunTest, TheProfilesStandOnAMapThatBeginsAt099Cm) {
  for (const double shift : {0.0, 0.99}) {
    SCOPED_TRACE(shift);
    MultiTraitScanForm& form = OpenExample(shift, shift == 0.0 ? "example" : "moved");
    form.Press(form.StartId());
    WaitForTheRunToEnd();
    ASSERT_EQ(graphs_.size(), 1u);
    const CMappingResult read(graphs_[0].path);
    ASSERT_EQ(read.m_errmsg, "");
    for (int c = 0; c < read.m_cnum; ++c) {
      const double first = read.m_markers[c].front().position;
      EXPECT_NEAR(first, shift, 1e-9);
      for (int t = 0; t < read.m_tnum; ++t) {
        ASSERT_GT(read.m_ptnum[c][t], 0);
        const double start = read.m_points[c][t].front().Position();
        EXPECT_GE(start, first - 1e-9) << c << " " << t;
        EXPECT_LT(start, first + 0.1) << c << " " << t;
      }
    }
    ExpectSavedResultReadsBackEqual(read, folder().File("saved.qrt"));
    graphs_.clear();
    form.Press(form.CloseId());
    script.PumpUntilIdle();
  }
}

// Jointscan scans the X chromosome as the others, a block per trait: the
// result of a data set whose second chromosome is the X names none and
// opens with every chromosome's profiles.
TEST_F(MultiTraitEngineRunTest, TheResultOfADataSetWithAnXChromosomeOpens) {
  MultiTraitScanForm& form = OpenExample(0.0, "x", "-xchrom 2 B1\n");
  ASSERT_EQ(doc().m_pSrcData->m_xChromosome, 1);
  form.Press(form.StartId());
  WaitForTheRunToEnd();
  EXPECT_THAT(script.MessageBoxTexts(), IsEmpty());
  ASSERT_EQ(graphs_.size(), 1u);
  const CMappingResult read(graphs_[0].path);
  ASSERT_EQ(read.m_errmsg, "");
  EXPECT_EQ(read.m_xchrom, -1);
  for (int c = 0; c < read.m_cnum; ++c) {
    for (int t = 0; t < read.m_tnum; ++t) EXPECT_GT(read.m_ptnum[c][t], 0) << c << " " << t;
  }
  ExpectSavedResultReadsBackEqual(read, folder().File("saved.qrt"));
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
