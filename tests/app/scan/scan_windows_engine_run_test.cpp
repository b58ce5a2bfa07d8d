// The interval mapping and single marker analysis windows on the real
// engine: the backcross example from START (or the window's opening) to
// results that the document opens and reads.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../contradicting_scores.h"
#include "../real_engine_fixture.h"
#include "analyses/scan/permutation_thresholds.h"
#include "app/scan/composite_interval_mapping_window.h"
#include "app/scan/interval_mapping_window.h"
#include "app/scan/single_marker_window.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "platform/ui/tree_control.h"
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

// A backcross of 40 individuals on one chromosome (markers at 0, 10 and
// 20 cM) with 322 traits, more than the trait records hold. Trait 1 is
// `effect` times the first marker's AA class plus noise; the others are
// noise. The values are written with four decimals and kept as written.
struct LargeBackcross {
  std::vector<int> aa;  // 1 where the first marker is AA
  std::vector<std::vector<double>> traits;
  std::string text;
};
LargeBackcross MakeLargeBackcross(double effect, unsigned seed) {
  constexpr int kIndividuals = 40;
  constexpr int kTraits = 322;
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0.0, 1.0);
  std::bernoulli_distribution coin(0.5);
  std::bernoulli_distribution recombines(0.1);
  LargeBackcross cross;
  std::vector<std::vector<int>> scores(3, std::vector<int>(kIndividuals));
  for (int i = 0; i < kIndividuals; ++i) {
    scores[0][i] = coin(random) ? 2 : 1;
    for (int k = 1; k < 3; ++k)
      scores[k][i] = recombines(random) ? 3 - scores[k - 1][i] : scores[k - 1][i];
    cross.aa.push_back(scores[0][i] == 2 ? 1 : 0);
  }
  const auto written = [](double value) { return std::round(value * 1e4) / 1e4; };
  for (int t = 0; t < kTraits; ++t) {
    std::vector<double> values;
    for (int i = 0; i < kIndividuals; ++i)
      values.push_back(written((t == 0 ? effect * cross.aa[i] : 0.0) + noise(random)));
    cross.traits.push_back(values);
  }
  std::string& text = cross.text;
  text = "#FileID large\n#bychromosome\n-type position\n-chromosomes 1\n-maximum 3\n"
         "-named yes\n-start\n-Chromosome c1\nm1 0\nm2 10\nm3 20\n-stop\n#bycross\n";
  text += FormatText("-SampleSize %d\n-Cross B1\n-traits %d\n-otraits 0\n", kIndividuals, kTraits);
  text += "-missingtrait .\n-TranslationTable\nAA 2 2\nAa 1 1\naa 0 0\nA- 12 12\na- 10 10\n"
          "-- -1 -\n-start markers\n";
  for (int k = 0; k < 3; ++k) {
    text += FormatText("m%d", k + 1);
    for (int score : scores[k]) text += FormatText(" %d", score);
    text += "\n";
  }
  text += "-stop markers\n-start traits\n";
  for (int t = 0; t < kTraits; ++t) {
    text += FormatText("t%d", t + 1);
    for (double value : cross.traits[t]) text += FormatText(" %.4f", value);
    text += "\n";
  }
  return cross;
}

// Beside a marker of a fully typed backcross the QTL genotype is the
// marker's: the likelihood ratio is that of the regression of the trait on
// the marker's class, n ln(RSS0 / RSS1).
double RegressionRatio(const std::vector<int>& x, const std::vector<double>& y) {
  const double n = static_cast<double>(y.size());
  double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0, syy = 0.0;
  for (std::size_t i = 0; i < y.size(); ++i) {
    sx += x[i];
    sy += y[i];
    sxx += x[i] * x[i];
    sxy += x[i] * y[i];
    syy += y[i] * y[i];
  }
  const double sxy_c = sxy - sx * sy / n;
  const double rss0 = syy - sy * sy / n;
  return n * std::log(rss0 / (rss0 - sxy_c * sxy_c / (sxx - sx * sx / n)));
}

// The H0:H1 likelihood ratio of the first point of a result's first block:
// the fourth word of its line.
double FirstPointRatio(const std::string& result) {
  std::istringstream words(result.substr(result.find("\n-s\n") + 4));
  std::string chromosome, marker, position;
  double ratio = 0.0;
  words >> chromosome >> marker >> position >> ratio;
  return ratio;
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
// whose markers there stand in pairs at one position with scores at each
// pair that no genotype gives (contradicting_scores.h). Interval mapping and
// composite interval mapping each show their result and name the
// chromosome, with the number of its positions, in a message before the
// graph opens.
TEST_F(ScanWindowsEngineRunTest, AChromosomeWhoseEveryFitFailedIsNamedBeforeItsGraph) {
  const auto contradicting_on_c4 = [](const std::string& example) {
    return WithContradictingScores(example, "c4", "AA", "a-");
  };
  for (const bool composite : {false, true}) {
    SCOPED_TRACE(composite);
    graphs_.clear();
    const std::size_t shown = script.MessageBoxTexts().size();
    if (composite) {
      auto& form = OpenExample<CVeltrixpadForm3View>(resources::cmd::kMethodCim, contradicting_on_c4);
      form.Press(CVeltrixpadForm3View::kStart);
    } else {
      auto& form = OpenExample<CVeltrixpadForm5View>(resources::cmd::kMethodIm, contradicting_on_c4);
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
    ASSERT_EQ(messages.size(), shown + 1);
    EXPECT_EQ(messages.back(),
              FormatText("Every fit of trait 1 (weight) failed on chromosome c4 (%d positions).\n"
                         "Every fit of trait 2 (height) failed on chromosome c4 (%d positions).\n"
                         "\nThe result holds no test there: the LR 0 that its graph draws there "
                         "is no result. Scores that the map and the cross cannot give together "
                         "(AA and a- at two markers at one position in a backcross to P1, for "
                         "example) make the fits beside them fail.",
                         rows.on_c4[0], rows.on_c4[1]));
  }
}

// big.mcd and big.txt in one folder, both of more than 320 traits, opened
// together: each data set's runs page its own trait values. Trait 1 of
// big.mcd has a QTL on the first marker and that of big.txt none, and each
// one's interval mapping beside the marker gives its own regression ratio.
TEST_F(ScanWindowsEngineRunTest, TwoLargeDataSetsWhoseNamesDifferInTheExtensionMapTheirOwnTraits) {
  using Form = CVeltrixpadForm5View;
  const LargeBackcross with_qtl = MakeLargeBackcross(2.0, 11u);
  const LargeBackcross without = MakeLargeBackcross(0.0, 12u);
  ASSERT_TRUE(Open(WriteFile("data/big.mcd", with_qtl.text), kSourceFileKind));
  ASSERT_TRUE(Open(WriteFile("data/big.txt", without.text), kSourceFileKind));
  platform::ui::TreeControl& files = tree().Tree();
  const platform::ui::TreeItem sources = files.Children(platform::ui::kTreeRoot).at(kSourceGroup);
  for (int slot : {0, 1}) {
    const LargeBackcross& own = slot == 0 ? with_qtl : without;
    SCOPED_TRACE(slot == 0 ? "big.mcd" : "big.txt");
    files.Choose(files.Children(sources).at(slot));
    ASSERT_TRUE(frame().RouteCommand(resources::cmd::kMethodIm));
    script.PumpUntilIdle();
    auto& form = dynamic_cast<Form&>(*frame().InnerSplitter().Pane(0, 0));
    form.Combo(Form::kTraitList).Choose(1);
    form.Press(Form::kStart);
    WaitUntil([this] { return doc().m_runstate == 0; });
    const double expected = RegressionRatio(own.aa, own.traits[0]);
    EXPECT_NEAR(FirstPointRatio(folder().Read("data/big-I.qrt")), expected, 0.05);
    // The run leaves the data set's first block of traits as it was read.
    EXPECT_EQ(doc().m_pSrcData->m_traits[0].m_rawValues[0], own.traits[0][0]);
    std::filesystem::remove(folder().File("data/big-I.qrt"));
    form.Press(Form::kClose);
    script.PumpUntilIdle();
  }
  EXPECT_GT(RegressionRatio(with_qtl.aa, with_qtl.traits[0]), 20.0);
  EXPECT_LT(RegressionRatio(without.aa, without.traits[0]), 5.0);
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
