// The interval mapping and single marker analysis windows on the real
// engine: the backcross example from START (or the window's opening) to
// results that the document opens and reads.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../real_engine_fixture.h"
#include "../scores_replaced.h"
#include "analyses/scan/permutation_thresholds.h"
#include "app/scan/composite_interval_mapping_window.h"
#include "app/scan/interval_mapping_window.h"
#include "app/scan/single_marker_window.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "resources/resource_ids.h"
#include "results/mapping_result.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class ScanWindowsEngineRunTest : public RealEngineTest {
 protected:
  void SetUp() override {
    RealEngineTest::SetUp();
    RegisterImWindow(ShellWindows(), drivers_);
    RegisterCimWindow(ShellWindows(), drivers_);
    RegisterSingleMarkerWindow(ShellWindows(), drivers_);
  }
};

// Calls `row` for each point line of the trait blocks ("-s" to "-e") of an
// engine result text, with the block's index, the line's chromosome and its
// likelihood ratio (the fourth word).
void ForEachBlockRow(const std::string& result,
                     const std::function<void(std::size_t, const std::string&, double)>& row) {
  std::istringstream lines(result);
  std::size_t blocks = 0;
  bool inside = false;
  for (std::string line; std::getline(lines, line);) {
    if (line == "-s" || line == "-e") {
      inside = line == "-s";
      blocks += inside ? 1 : 0;
      continue;
    }
    std::istringstream words(line);
    std::string chromosome, marker, position, lr;
    if (inside && (words >> chromosome >> marker >> position >> lr))
      row(blocks - 1, chromosome, std::stod(lr));
  }
}

// Per trait block of a result text: the point lines of chromosome 4 and
// those of them whose likelihood ratio is -666, a failed fit's; and the
// failed ones on the other chromosomes.
struct FailedRows {
  std::vector<int> on_c4;
  std::vector<int> failed_on_c4;
  int failed_elsewhere = 0;
};
FailedRows CountFailedRows(const std::string& result) {
  FailedRows rows;
  ForEachBlockRow(result, [&rows](std::size_t block, const std::string& chromosome, double lr) {
    rows.on_c4.resize(std::max(rows.on_c4.size(), block + 1));
    rows.failed_on_c4.resize(rows.on_c4.size());
    const bool failed = lr == -666.0;
    if (chromosome == "4") {
      ++rows.on_c4[block];
      rows.failed_on_c4[block] += failed ? 1 : 0;
    } else {
      rows.failed_elsewhere += failed ? 1 : 0;
    }
  });
  return rows;
}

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

// The largest likelihood ratio of each trait block of an engine result
// text.
std::vector<double> LargestLrPerBlock(const std::string& result) {
  std::vector<double> largest;
  ForEachBlockRow(result, [&largest](std::size_t block, const std::string&, double lr) {
    largest.resize(std::max(largest.size(), block + 1), -1e300);
    largest[block] = std::max(largest[block], lr);
  });
  return largest;
}

// A permutation test of one replicate permutes it, as a replicate of more
// does: each trait's threshold is the maximum of a scan of its permuted
// values, well below that of its own scan (the example's traits have strong
// QTL); a note says that the threshold is that replicate's maximum and that
// the level needs 20 replicates.
TEST_F(ScanWindowsEngineRunTest, AOneReplicatePermutationTestPermutesItsReplicate) {
  using Form = CVeltrixpadForm5View;
  auto& form = OpenExample<Form>(resources::cmd::kMethodIm);
  form.Press(Form::kStart);
  WaitUntil([this] { return doc().m_runstate == 0; });
  const std::vector<double> observed = LargestLrPerBlock(folder().Read("example/backcross-I.qrt"));
  ASSERT_EQ(observed.size(), 2u);

  form.Edit(Form::kPermutationTimes).SetText("1");
  form.Press(Form::kPermutationStart);
  WaitUntil([this] { return doc().m_runstate == 0; });
  EXPECT_THAT(script.MessageBoxTexts(),
              ElementsAre("With 1 replicate the threshold at the significance level 0.05 is that "
                          "replicate's maximum (1 x 0.05 is less than 1): the level needs at "
                          "least 20 replicates."));
  for (int trait : {1, 2}) {
    const std::vector<double> maxima = ReadPermutationMaxima(
        folder().Read("example/backcross-I-t" + std::to_string(trait) + "-pm.txt"));
    ASSERT_EQ(maxima.size(), 1u) << trait;
    EXPECT_DOUBLE_EQ(form.m_thresholds[trait], std::floor(100.0 * maxima[0] + 0.5) / 100.0);
    EXPECT_LT(maxima[0], observed[trait - 1] / 2) << trait;
  }
}

// Every fit of both traits fails on chromosome 4 of the backcross example
// with aa scores there, of which the reader warns when the data set opens.
// Interval mapping and composite interval mapping each show their result
// and name the chromosome, with the number of its positions, in a message
// before the graph opens.
TEST_F(ScanWindowsEngineRunTest, AChromosomeWhoseEveryFitFailedIsNamedBeforeItsGraph) {
  const auto with_aa_on_c4 = [](const std::string& example) {
    return WithScoresReplaced(example, "c4", "AA", "aa");
  };
  for (const bool composite : {false, true}) {
    SCOPED_TRACE(composite);
    graphs_.clear();
    const std::size_t shown = script.MessageBoxTexts().size();
    if (composite) {
      auto& form = OpenExample<CVeltrixpadForm3View>(resources::cmd::kMethodCim, with_aa_on_c4);
      form.Press(CVeltrixpadForm3View::kStart);
    } else {
      auto& form = OpenExample<CVeltrixpadForm5View>(resources::cmd::kMethodIm, with_aa_on_c4);
      form.Press(CVeltrixpadForm5View::kStart);
    }
    WaitUntil([this] { return doc().m_runstate == 0; });
    ASSERT_EQ(graphs_.size(), 1u);
    const FailedRows rows = CountFailedRows(
        folder().Read(composite ? "example/backcross-C.qrt" : "example/backcross-I.qrt"));
    ASSERT_EQ(rows.on_c4.size(), 2u);
    EXPECT_GT(rows.on_c4[0], 100);
    EXPECT_EQ(rows.failed_on_c4, rows.on_c4);
    EXPECT_EQ(rows.failed_elsewhere, 0);
    const std::vector<std::string> messages = script.MessageBoxTexts();
    ASSERT_EQ(messages.size(), shown + 2);
    EXPECT_EQ(messages[shown], "  Please check warnning error messages in file <WarnErrMsg.txt>. ");
    EXPECT_EQ(messages.back(),
              FormatText("Every fit of trait 1 (weight) failed on chromosome c4 (%d positions).\n"
                         "Every fit of trait 2 (height) failed on chromosome c4 (%d positions).\n"
                         "\nThe result holds no test there: the LR 0 that its graph draws there "
                         "is no result. Genotypes that the cross cannot produce (aa scores in a "
                         "backcross to P1, for example) make every fit of their chromosome fail.",
                         rows.on_c4[0], rows.on_c4[1]));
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
