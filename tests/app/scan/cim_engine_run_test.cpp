// The composite interval mapping window on the real engine: the backcross
// example from START to a result that the document opens and reads, and a
// permutation test of 20 replicates that yields thresholds.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "../real_engine_fixture.h"
#include "app/scan/composite_interval_mapping_window.h"
#include "resources/resource_ids.h"
#include "results/mapping_result.h"

namespace {

using CimForm = CVeltrixpadForm3View;
using ::testing::IsEmpty;

class CimEngineRunTest : public RealEngineTest {
 protected:
  void SetUp() override {
    RealEngineTest::SetUp();
    RegisterCimWindow(ShellWindows(), drivers_);
  }
  CimForm& OpenExample() {
    return RealEngineTest::OpenExample<CimForm>(resources::cmd::kMethodCim);
  }
  void WaitForTheRunToEnd() {
    WaitUntil([this] { return doc().m_runstate == 0; });
  }
};

TEST_F(CimEngineRunTest, TheExampleRunsFromStartToAResultGraph) {
  CimForm& form = OpenExample();
  form.Press(CimForm::kStart);
  WaitForTheRunToEnd();
  EXPECT_THAT(script.MessageBoxTexts(), IsEmpty());
  const std::string result = folder().File("example/backcross-C.qrt");
  EXPECT_EQ(doc().m_filepath, result);
  ASSERT_EQ(graphs_.size(), 1u);
  ASSERT_NE(graphs_[0].result, nullptr);
  const CMappingResult& read = *graphs_[0].result;
  EXPECT_EQ(read.m_errmsg, "");
  EXPECT_EQ(read.m_tnum, 2);
  EXPECT_EQ(read.m_cnum, 4);
  EXPECT_TRUE(Exists("example/Cofactor.txt"));
}

TEST_F(CimEngineRunTest, TwentyPermutationsGiveEachTraitAThreshold) {
  CimForm& form = OpenExample();
  form.Edit(CimForm::kPermutationTimes).SetText("20");
  form.Press(CimForm::kPermutationStart);
  WaitForTheRunToEnd();
  EXPECT_THAT(script.MessageBoxTexts(), IsEmpty());
  EXPECT_EQ(doc().m_filepath, folder().File("example/backcross-C-all-pm.txt"));
  ASSERT_EQ(form.m_thresholds.size(), 3u);
  EXPECT_EQ(form.m_thresholds[0], CimForm::kDefaultThreshold);
  for (int trait : {1, 2}) {
    // At 0.05 of 20 the threshold is the largest replicate maximum: the
    // second column of the trait's permutation file behind its heading.
    const std::string maxima =
        folder().Read("example/backcross-C-t" + std::to_string(trait) + "-pm.txt");
    std::istringstream rows(maxima.substr(maxima.find('\n', maxima.find("#  Rep")) + 1));
    double largest = 0.0;
    int count = 0;
    for (int replicate; rows >> replicate;) {
      double value = 0.0;
      rows >> value;
      largest = std::max(largest, value);
      ++count;
    }
    EXPECT_EQ(count, 20) << trait;
    EXPECT_DOUBLE_EQ(form.m_thresholds[trait], std::floor(100.0 * largest + 0.5) / 100.0) << trait;
    EXPECT_GT(largest, 0.0) << trait;
  }
}

}  // namespace
