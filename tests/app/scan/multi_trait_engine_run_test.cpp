// The multi-trait interval mapping window on the real engine: the backcross
// example's two traits from START to a result that the result reader reads
// with its multi-trait layout, and a short permutation test whose
// thresholds are the largest maxima of its raw report; the statistics of
// both examples at a few positions, and the nested G x E test.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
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
#include "dataset/source_data.h"
#include "engine/modules/module_list.h"
#include "foundation/format_text.h"
#include "foundation/missing_value.h"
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

// The example (a file of examples/ without ".mcd") and the setting dialog's
// choices: the hypothesis radio (0 to 3) and interval or composite interval
// mapping.
struct Choice {
  const char* example = "backcross";
  int hypothesis = 0;
  bool cim = false;
};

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
                                  const std::string& x_line = "", const Choice& choice = {}) {
    const std::string file = std::string(choice.example) + ".mcd";
    std::string example =
        MovedMap(ReadWholeFile(std::string(VELTRIX_TEST_DATA) + "/../../examples/" + file), shift);
    example.insert(example.find("-maximum"), x_line);
    EXPECT_TRUE(Open(WriteFile(folder + "/" + file, example), kSourceFileKind));
    script.OnModal<CMultiTraitSettingDlg>(
        resources::kMultiTraitSettingDialog, [choice](CMultiTraitSettingDlg& dialog) {
          dialog.Radio(CMultiTraitSettingDlg::kHypothesis + choice.hypothesis).Click();
          if (choice.cim) dialog.Radio(CMultiTraitSettingDlg::kImMethod + 1).Click();
          dialog.Press(platform::IDOK);
        });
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

// The example with its second trait made equal to the first: Jointscan
// would fail every fit (each statistic -666, drawn as a profile), so START
// of either window refuses the traits with the reason before anything runs.
TEST_F(MultiTraitEngineRunTest, EqualTraitsAreRefusedBeforeTheyRun) {
  for (const Choice choice : {Choice{"backcross", 3, false}, Choice{"backcross", 0, true}}) {
    SCOPED_TRACE(choice.cim ? "CIM" : "IM");
    MultiTraitScanForm& form = OpenExample(0.0, choice.cim ? "cim" : "im", "", choice);
    const CSourceData& data = *doc().m_pSrcData;
    std::vector<CTraitInfo>& traits = doc().m_pSrcData->m_traits;
    traits[1].m_rawValues = traits[0].m_rawValues;
    const auto weights = traits[0].m_rawValues.begin();
    const long weighed = std::count_if(weights, weights + data.m_sampleSize,
                                       [](double value) { return !IsMissingValue(value); });
    const std::size_t shown = script.MessageBoxTexts().size();
    form.Press(form.StartId());
    WaitForTheRunToEnd();
    ASSERT_EQ(script.MessageBoxTexts().size(), shown + 1);
    EXPECT_EQ(
        script.MessageBoxTexts().back(),
        FormatText(
            "Traits 1 (weight) and 2 (height) cannot be mapped jointly: their covariance over the "
            "%ld individuals with values of both is singular, as trait 2 (height) is a linear "
            "function of trait 1 (weight) there (equal or proportional to it, for example).\n"
            "\nNothing was run: choose other traits with Method > Mutiple Traits IM-CIM Analysis.",
            weighed));
    EXPECT_THAT(graphs_, IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(form.m_rltfile));
    form.Press(form.CloseId());
    script.PumpUntilIdle();
  }
}

// The example's second trait scaled by 1.5e-154: the joint fits fail at
// some positions only (their statistic -666 in every piece). The result is
// kept and shown, and the message before its graph counts the failed fits
// and names, for each chromosome, the pieces and how many of its positions
// failed, as the result's point lines give them (counted here from its
// text).
TEST_F(MultiTraitEngineRunTest, APartlyFailedRunIsKeptAndNamesTheFitsThatFailed) {
  MultiTraitScanForm& form = OpenExample();
  for (double& value : doc().m_pSrcData->m_traits[1].m_rawValues)
    if (!IsMissingValue(value)) value *= 1.5e-154;
  const std::size_t shown = script.MessageBoxTexts().size();
  form.Press(form.StartId());
  WaitForTheRunToEnd();
  ASSERT_EQ(graphs_.size(), 1u);
  // Per piece (weight, height, joint) and chromosome: its points and the
  // failed ones.
  std::vector<std::vector<int>> points(3, std::vector<int>(4, 0));
  std::vector<std::vector<int>> failed(3, std::vector<int>(4, 0));
  std::istringstream lines(ReadWholeFile(form.m_rltfile));
  int piece = -1;
  bool inside = false;
  for (std::string line; std::getline(lines, line);) {
    if (line == "-s" || line == "-e") {
      inside = line == "-s";
      piece += inside ? 1 : 0;
      continue;
    }
    std::istringstream words(line);
    int chromosome = 0;
    std::string marker, name, position, lr;
    if (!inside || !(words >> chromosome >> marker >> name >> position >> lr)) continue;
    ++points[piece][chromosome - 1];
    failed[piece][chromosome - 1] += std::stod(lr) == -666.0 ? 1 : 0;
  }
  int failed_fits = 0;
  int fits = 0;
  // The message's lines up to the stretches of positions, which are the
  // result reader's.
  std::vector<std::string> expected;
  for (int c = 0; c < 4; ++c) {
    for (int k = 0; k < 3; ++k) {
      fits += points[k][c];
      failed_fits += failed[k][c];
      // The joint fits fail together: every piece at the same positions.
      EXPECT_EQ(failed[k][c], failed[0][c]) << k << " " << c;
    }
    if (failed[0][c] > 0) {
      expected.push_back(
          FormatText("  weight, height and Joint-Trait on chromosome c%d: %d of its %d positions (",
                     c + 1, failed[0][c], points[0][c]));
    }
  }
  ASSERT_GT(failed_fits, 0);
  ASSERT_LT(failed_fits, fits);
  expected.insert(expected.begin(),
                  FormatText("%d of the %d fits of the multi-trait mapping failed (LR -666 in the "
                             "result, drawn as 0):",
                             failed_fits, fits));
  expected.push_back("");
  expected.push_back("The result is kept: its other positions hold the fits that worked.");
  ASSERT_EQ(script.MessageBoxTexts().size(), shown + 1);
  std::istringstream message(script.MessageBoxTexts().back());
  std::vector<std::string> said;
  for (std::string line; std::getline(message, line);) said.push_back(line);
  ASSERT_EQ(said.size(), expected.size());
  for (std::size_t k = 0; k < said.size(); ++k)
    EXPECT_EQ(said[k].rfind(expected[k], 0), 0u) << said[k];
}

TEST_F(MultiTraitEngineRunTest, FivePermutationsGiveTheLargestMaximaOfTheRawReport) {
  MultiTraitScanForm& form = OpenExample();
  form.Edit(MultiTraitScanForm::kPermutationTimes).SetText("5");
  form.Press(MultiTraitScanForm::kPermutationStart);
  WaitForTheRunToEnd();
  // Each threshold is the largest of five maxima, which the user is told.
  EXPECT_THAT(script.MessageBoxTexts(),
              ElementsAre("With 5 replicates the threshold at the significance level 0.05 is the "
                          "largest of their 5 maxima (5 x 0.05 is less than 1): the level needs "
                          "at least 20 replicates."));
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

// The profile blocks of a multi-trait result (trait 1, trait 2, then the
// joint test): each row as its words.
using ProfileRow = std::vector<std::string>;
std::vector<std::vector<ProfileRow>> ProfileBlocks(const std::string& text) {
  std::vector<std::vector<ProfileRow>> blocks;
  std::istringstream lines(text);
  bool inside = false;
  for (std::string line; std::getline(lines, line);) {
    if (line == "-s") {
      blocks.emplace_back();
      inside = true;
    } else if (line == "-e") {
      inside = false;
    } else if (inside) {
      std::istringstream words(line);
      ProfileRow row;
      for (std::string word; words >> word;) row.push_back(word);
      if (!row.empty()) blocks.back().push_back(row);
    }
  }
  return blocks;
}

// The row of a block at a position (its chromosome, marker, marker name and
// position words); nullptr when there is none.
const ProfileRow* RowAt(const std::vector<ProfileRow>& block, const ProfileRow& position) {
  for (const ProfileRow& row : block) {
    if (row.size() > position.size() && std::equal(position.begin(), position.end(), row.begin()))
      return &row;
  }
  return nullptr;
}

// The examples' two traits as the windows map them. At three positions
// (c1m3 at 33.3 cM, c2m7 at 66.2 cM, c3m10 at 79.5 cM) the rows of trait 1,
// trait 2 and the joint test begin with the statistics and effects that
// these runs have always printed: every hypothesis but the G x E test keeps
// its numbers digit for digit. The G x E statistic compares nested models
// (effects common to the traits within each trait's own): no joint row has
// it below 0. In the backcross's composite interval mapping at c3m10 it is
// that of the maximum of the common-effect model, 125.64 with a common a of
// 0.2674, as an exact fit of the mixture written apart from the program
// gives them.
TEST_F(MultiTraitEngineRunTest, TheExamplesStatisticsAndTheNestedGxETest) {
  struct Run {
    Choice choice;
    // [position][trait 1, trait 2, joint]: the first words after the position.
    std::vector<std::vector<const char*>> rows;
    double exact_gxe_at_c3m10 = 0.0;  // 0: not known
    double exact_a_at_c3m10 = 0.0;
  };
  const std::vector<Run> runs = {
      {{"backcross", 3, false},
       {{"70.2911", "23.7374", "91.9700"},
        {"70.8229", "0.5025", "73.3242"},
        {"0.6317", "158.0924", "163.6499"}}},
      {{"backcross", 3, true},
       {{"113.2433", "22.8683", "131.1356"},
        {"50.7160", "0.1213", "51.1007"},
        {"1.1806", "172.6289", "174.2412"}},
       125.64,
       0.2674},
      {{"intercross", 1, false},
       {{"89.0472 7.4684 81.5788 0.5998395 0.2263651 0.6050814",
         "70.7615 0.0558 70.7056 0.4081267 -0.0178551 0.4102656", "145.3884 7.0534 138.3350"},
        {"43.2609 0.0056 43.2553 -0.4371683 -0.0149204 -0.4355373",
         "-0.0167 -0.0174 0.0007 0.0024617 0.0305519 0.0005963", "46.3639 0.2326 46.1313"},
        {"2.2311 1.7759 0.4552 -0.0536273 -0.1386692 -0.0579881",
         "107.5428 6.7202 100.8226 0.4665765 -0.1515046 0.4643820", "121.2217 6.8680 114.3537"}}},
      {{"intercross", 2, false},
       {{"89.0472 83.0156 6.0316 0.5998395 0.2263651 0.2482872",
         "70.7615 70.6662 0.0952 0.4081267 -0.0178551 -0.0168576", "145.3884 138.6768 6.7116"},
        {"43.2609 42.8267 0.4342 -0.4371683 -0.0149204 0.0713440",
         "-0.0167 -0.0458 0.0291 0.0024617 0.0305519 0.0132849", "46.3639 45.9295 0.4344"},
        {"2.2311 0.4036 1.8275 -0.0536273 -0.1386692 -0.1339698",
         "107.5428 103.3235 4.2193 0.4665765 -0.1515046 -0.1471386", "121.2217 116.2839 4.9379"}}},
      {{"intercross", 3, true},
       {{"146.6501", "74.2156", "197.4000"},
        {"82.3938", "0.1237", "83.1454"},
        {"1.9586", "127.1566", "129.1896"}}},
  };
  const ProfileRow positions[] = {{"1", "3", "c1m3", "0.3332010"},
                                  {"2", "7", "c2m7", "0.6616310"},
                                  {"3", "10", "c3m10", "0.7950770"}};
  int number = 0;
  for (const Run& run : runs) {
    SCOPED_TRACE(FormatText("%s, hypothesis %d, %s", run.choice.example, run.choice.hypothesis,
                            run.choice.cim ? "CIM" : "IM"));
    MultiTraitScanForm& form = OpenExample(0.0, FormatText("run%d", ++number), "", run.choice);
    form.Press(form.StartId());
    WaitForTheRunToEnd();
    EXPECT_THAT(script.MessageBoxTexts(), IsEmpty());
    ASSERT_EQ(graphs_.size(), 1u);
    const auto blocks = ProfileBlocks(ReadWholeFile(graphs_[0].path));
    ASSERT_EQ(blocks.size(), 3u);
    for (std::size_t p = 0; p < run.rows.size(); ++p) {
      for (std::size_t b = 0; b < blocks.size(); ++b) {
        const ProfileRow* row = RowAt(blocks[b], positions[p]);
        ASSERT_NE(row, nullptr) << positions[p][3];
        std::istringstream expected(run.rows[p][b]);
        std::size_t column = 4;
        for (std::string word; expected >> word; ++column) {
          ASSERT_LT(column, row->size());
          EXPECT_EQ((*row)[column], word)
              << positions[p][3] << ", block " << b << ", column " << column;
        }
      }
    }
    if (run.choice.hypothesis == 3) {
      for (const ProfileRow& row : blocks[2]) EXPECT_GE(std::stod(row[5]), 0.0) << row[3];
    }
    if (run.exact_gxe_at_c3m10 != 0.0) {
      const ProfileRow& row = *RowAt(blocks[2], positions[2]);
      EXPECT_NEAR(std::stod(row[5]), run.exact_gxe_at_c3m10, 0.01);
      EXPECT_NEAR(std::stod(row[6]), run.exact_a_at_c3m10, 2e-4);
    }
    graphs_.clear();
    form.Press(form.CloseId());
    script.PumpUntilIdle();
  }
}

}  // namespace
