// The interval mapping window's in-process paths: a category trait (method
// 82, from the Category Trait command) scanned by the category kernel with
// its permutation test, and half-sib data scanned by the multi-trait MIM
// model with its CSV copy.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../../analyses/category/ordinal_cross.h"
#include "../../analyses/multitrait_mim/mt_mim_simulation.h"
#include "../../analyses/scan/profile_lines.h"
#include "../../analyses/support/half_sib_example_without_grid.h"
#include "../../results/saved_result.h"
#include "../fake_engine_fixture.h"
#include "analyses/scan/permutation_thresholds.h"
#include "app/scan/interval_mapping_window.h"
#include "app/shell/shell_requests.h"
#include "dataset/dataset_statistics.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/path_parts.h"
#include "platform/ui/controls.h"
#include "resources/resource_ids.h"
#include "results/mapping_result.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Form = CVeltrixpadForm5View;

class ImWindowPathsTest : public FakeEngineTest {
 protected:
  void SetUp() override {
    FakeEngineTest::SetUp();
    RegisterImWindow(ShellWindows(), engine.Drivers());
    ShellWindows().RegisterWindow<CategoryMethodRequest>(
        [](CategoryMethodRequest& request) { request.choice = 1; });
  }

  // A backcross of two chromosomes whose ordinal trait (3 categories) has
  // one QTL at 40 cM of the second, with the quantitative traits given,
  // opened and analysed by Method > Category Trait Analysis with its
  // interval mapping choice; the individuals of `withoutGrade` have the
  // missing symbol for the ordinal trait; chromosome `xChromosome` (from 1)
  // is the X chromosome; chromosome `singleMarkerChromosome` (from 1) keeps
  // its first marker alone.
  Form& OpenCategoryWindow(int traits = 1, const std::vector<int>& withoutGrade = {},
                           int xChromosome = 0, int singleMarkerChromosome = 0) {
    OrdinalCrossSpec spec;
    spec.xChromosome = xChromosome;
    spec.singleMarkerChromosome = singleMarkerChromosome;
    spec.individuals = 150;
    spec.chromosomes = 2;
    spec.markers = 6;
    spec.spacing = 20.0;
    spec.qtl = {{1, 40.0, 3.0}};
    spec.traits = traits;
    spec.withoutGrade = withoutGrade;
    const std::string path = WriteFile("data/grades.mcd", OrdinalCrossText(SimulateOrdinalCross(spec)));
    EXPECT_TRUE(Open(path, kSourceFileKind));
    EXPECT_TRUE(frame().RouteCommand(resources::cmd::kMethodCategoryTrait));
    auto* form = dynamic_cast<Form*>(frame().InnerSplitter().Pane(0, 0));
    if (form == nullptr) throw std::logic_error("the window did not open");
    script.PumpUntilIdle();
    return *form;
  }

  // Half-sib data of one trait with a QTL at 25 cM, on the map given, in
  // the interval mapping window; chromosome `xChromosome` (from 1) is the X
  // chromosome; `edit` changes the data set before its probability grid is
  // made.
  Form& OpenHalfSibWindow(const SimulatedMap& map, int xChromosome = 0,
                          const std::function<void(CSourceData&)>& edit = nullptr) {
    EXPECT_TRUE(Open(WriteFile("data/hs.mcd", SyntheticMcdText({"B1", 2, 2})), kSourceFileKind));
    SimulatedPopulation population;
    population.individuals = 80;
    population.traits = 2;
    population.qtl = {{0, 25.0, {1.5, 0.0}}};
    std::shared_ptr<CSourceData> data = SimulatedDataSet(map, {population}, 5);
    data->m_totalMarkers = map.chromosomes * map.markers;
    if (edit) edit(*data);
    AddHalfSibGrid(*data);
    data->m_xChromosome = xChromosome - 1;
    data->m_xChromosomeWord = "B1";
    doc().m_pSrcData = data;
    EXPECT_TRUE(frame().RouteCommand(resources::cmd::kMethodIm));
    auto* form = dynamic_cast<Form*>(frame().InnerSplitter().Pane(0, 0));
    if (form == nullptr) throw std::logic_error("the window did not open");
    script.PumpUntilIdle();
    return *form;
  }
};

// What a permutation test of 3 replicates at 0.05 says as it takes its
// thresholds.
constexpr const char* kThreeReplicatesNote =
    "With 3 replicates the threshold at the significance level 0.05 is the largest of their 3 "
    "maxima (3 x 0.05 is less than 1): the level needs at least 20 replicates.";

// The value of a result file's "-threshold" line for its first trait.
double FirstThreshold(const std::string& path) {
  const CMappingResult result(path);
  EXPECT_EQ(result.m_errmsg, "");
  return result.m_threshold.empty() ? 0.0 : result.m_threshold[0];
}

// The names of the files in a folder.
std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

// The text without its "-threshold" line.
std::string WithoutThresholds(std::string text) {
  const std::size_t start = text.find("\n-threshold");
  if (start != std::string::npos) text.erase(start, text.find('\n', start + 1) - start);
  return text;
}

TEST_F(ImWindowPathsTest, ACategoryTraitPeaksAtItsQtl) {
  Form& form = OpenCategoryWindow();
  EXPECT_EQ(doc().m_method, Form::kCategoryMethod);
  EXPECT_EQ(form.ItemText(Form::kResultFile), folder().File("data/grades-CT-I.qrt"));
  EXPECT_THAT(Entries(form.Combo(Form::kTraitList)), ElementsAre("Trait1 -- grade"));
  EXPECT_FALSE(form.Item(Form::kOtherTraits).IsEnabled());
  EXPECT_THAT(form.ItemText(Form::kProgress), testing::Not(HasSubstr("OTriat")));

  engine.OnRun([](const FakeRun&) { ADD_FAILURE() << "the engine ran"; });
  form.Press(Form::kStart);
  EXPECT_EQ(doc().m_runstate, 1);
  WaitForTheRunToEnd();
  const std::string result = folder().File("data/grades-CT-I.qrt");
  ASSERT_THAT(graphs, ElementsAre(result));
  EXPECT_TRUE(Messages().empty()) << Messages().front();  // the result reads back
  EXPECT_EQ(doc().m_filepath, result);
  const std::string text = ReadWholeFile(result);
  const std::vector<ProfileLine> lines = ProfileLines(text);
  EXPECT_EQ(lines.size(), 2u * 101u);  // every whole cM up to each last marker
  const ProfileLine peak = Peak(lines);
  EXPECT_EQ(peak.chromosome, 2);
  EXPECT_NEAR(peak.position, 40.0, 5.0);
  EXPECT_GT(peak.lr, 20.0);
  EXPECT_THAT(text, HasSubstr("-mtraits"));  // the category information block
}

// Individuals whose value of the trait is missing are in no category: the
// scan leaves them out (a binary trait stays binary), and the window says
// how many, before the run and after it.
TEST_F(ImWindowPathsTest, ACategoryTraitLeavesOutTheIndividualsWithoutAValueAndSaysHowMany) {
  Form& form = OpenCategoryWindow(1, {0, 7, 8, 100});
  const std::string leftOut =
      "\r\n The analysis uses 146 of 150 individuals: 4 left out, with no value of other trait 1 "
      "(grade). \r\n";
  EXPECT_THAT(form.ItemText(Form::kProgress), HasSubstr(leftOut));
  EXPECT_EQ(doc().m_ctdata.m_sampleSize, 146);
  EXPECT_EQ(doc().m_ctdata.m_categoryCount, 3);
  form.Press(Form::kStart);
  WaitForTheRunToEnd();
  EXPECT_GT(Peak(ProfileLines(ReadWholeFile(folder().File("data/grades-CT-I.qrt")))).lr, 20.0);
  EXPECT_THAT(form.ItemText(Form::kProgress), HasSubstr(leftOut));
}

TEST_F(ImWindowPathsTest, ACategoryPermutationTestSetsItsThresholdToTwoDecimals) {
  Form& form = OpenCategoryWindow();
  form.Combo(Form::kChromosomeList).Choose(1);  // chromosome 1 alone: quicker
  form.Edit(IntervalScanForm::kPermutationTimes).SetText("20");
  form.Press(Form::kPermutationStart);
  WaitForTheRunToEnd();
  const std::string table = ReadWholeFile(folder().File("data/grades-CT-I-all-pm.txt"));
  std::vector<double> maxima;
  std::istringstream in(table);
  for (std::string line; std::getline(in, line);) {
    int rank = 0;
    double value = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "%d %lf", &rank, &value), 2) << line;
    EXPECT_EQ(rank, static_cast<int>(maxima.size()) + 1);
    maxima.push_back(value);
  }
  ASSERT_EQ(maxima.size(), 20u);
  EXPECT_TRUE(std::is_sorted(maxima.rbegin(), maxima.rend()));
  // The whole part of 20 x 0.05 - 0.1 is 0: the largest maximum.
  EXPECT_NEAR(form.m_thresholds[0], maxima[0], 0.006);
  EXPECT_DOUBLE_EQ(form.m_thresholds[0] * 100, std::round(form.m_thresholds[0] * 100));
  EXPECT_TRUE(graphs.empty());
}

TEST_F(ImWindowPathsTest, HalfSibMappingWritesATraitBlockPerTraitAndTheCsv) {
  Form* form = &OpenHalfSibWindow({.chromosomes = 2, .markers = 4, .spacing = 20.0});
  form->Edit(Form::kWalk).SetText("2.0");
  engine.OnRun([](const FakeRun&) { ADD_FAILURE() << "the engine ran"; });
  form->Press(Form::kStart);
  WaitForTheRunToEnd();
  const std::string result = folder().File("data/hs-I.qrt");
  ASSERT_THAT(graphs, ElementsAre(result)) << testing::PrintToString(Messages());
  EXPECT_TRUE(Messages().empty()) << Messages().front();
  EXPECT_EQ(doc().m_filepath, result);
  const std::string text = ReadWholeFile(result);
  EXPECT_THAT(text, HasSubstr("-trait 1\n c  m position     H0:H1         H1:a            R2\n-s\n"));
  EXPECT_THAT(text, HasSubstr("-trait 2\n"));
  const std::vector<ProfileLine> lines = ProfileLines(text);
  ASSERT_EQ(lines.size(), 2u * 2u * 30u);  // two traits, two chromosomes, 0 .. 58 cM by 2
  const std::string csv = ReadWholeFile(result + ".csv");
  EXPECT_EQ(csv.substr(0, csv.find('\n')), "Trait,Chromosome,Marker,Position,LRT,Effect");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 2 * 2 * 30);
  // Trait 1 peaks near its QTL, trait 2 has none.
  const std::vector<ProfileLine> first(lines.begin(), lines.begin() + 60);
  const std::vector<ProfileLine> second(lines.begin() + 60, lines.end());
  EXPECT_EQ(Peak(first).chromosome, 1);
  EXPECT_NEAR(Peak(first).position, 25.0, 10.0);  // markers 20 cM apart, 80 individuals
  EXPECT_GT(Peak(first).lr, 4 * Peak(second).lr);
}

// A half-sib mapping of one chosen chromosome scans that chromosome alone:
// its result opens without a message, maps the chosen chromosome, and holds
// the profile that chromosome has in a run over every chromosome.
TEST_F(ImWindowPathsTest, HalfSibMappingOfAChosenChromosomeIsItsProfileOfEveryChromosome) {
  Form& form = OpenHalfSibWindow({.chromosomes = 3, .markers = 4, .spacing = 20.0});
  form.Edit(Form::kWalk).SetText("2.0");
  form.Combo(Form::kTraitList).Choose(1);
  form.Press(Form::kStart);
  WaitForTheRunToEnd();
  const std::vector<ProfileLine> every = ProfileLines(ReadWholeFile(folder().File("data/hs-I.qrt")));
  ASSERT_EQ(every.size(), 3u * 30u);

  const std::string chosen = folder().File("data/hs-chromosome-2.qrt");
  form.Edit(Form::kResultFile).SetText(chosen);
  form.Combo(Form::kTraitList).Choose(1);
  form.Combo(Form::kChromosomeList).Choose(2);
  form.Press(Form::kStart);
  WaitForTheRunToEnd();
  EXPECT_TRUE(Messages().empty()) << Messages().front();
  EXPECT_EQ(graphs.back(), chosen);
  EXPECT_EQ(doc().m_filepath, chosen);
  const CMappingResult result(chosen);
  ASSERT_EQ(result.m_errmsg, "");
  ASSERT_EQ(result.m_cnum, 1);
  EXPECT_EQ(result.m_markers[0].front().name, doc().m_pSrcData->m_markers[1][0].m_name);
  const std::vector<ProfileLine> alone = ProfileLines(ReadWholeFile(chosen));
  const std::vector<ProfileLine> second(every.begin() + 30, every.begin() + 60);
  ASSERT_EQ(alone.size(), second.size());
  for (std::size_t k = 0; k < alone.size(); ++k) {
    EXPECT_EQ(alone[k].chromosome, 2);
    EXPECT_EQ(alone[k].position, second[k].position) << k;
    EXPECT_EQ(alone[k].lr, second[k].lr) << k;
  }
  ASSERT_EQ(result.m_ptnum[0][0], 30);
  EXPECT_NEAR(result.m_points[0][0].front().Position(), second.front().position, 1e-9);
}

// With one other trait beside two quantitative traits, the threshold of
// the only other trait is written and read in one entry; a permutation test
// run after the mapping leaves the mapping whole (the permutations' scans go
// to a file of their own) and opens its graph again with the new threshold.
TEST_F(ImWindowPathsTest, ACategoryPermutationTestKeepsTheMappingAndGivesItTheThreshold) {
  Form& form = OpenCategoryWindow(2);
  form.Combo(Form::kChromosomeList).Choose(1);  // chromosome 1 alone: quicker
  form.Radio(Form::kManualThreshold).Click();
  form.Edit(Form::kThreshold).SetFocus();
  form.Edit(Form::kThreshold).Type("12.34");
  form.Edit(Form::kWalk).SetFocus();
  form.Press(Form::kStart);
  WaitForTheRunToEnd();
  const std::string result = folder().File("data/grades-CT-I.qrt");
  EXPECT_DOUBLE_EQ(FirstThreshold(result), 12.34);
  const std::string mapping = ReadWholeFile(result);
  ASSERT_EQ(ProfileLines(mapping).size(), 101u);

  form.Combo(Form::kChromosomeList).Choose(1);
  form.Radio(Form::kPermutationThreshold).Click();
  form.Edit(IntervalScanForm::kPermutationTimes).SetText("20");
  form.Press(Form::kPermutationStart);
  WaitForTheRunToEnd();
  EXPECT_TRUE(Messages().empty()) << Messages().front();
  const std::string after = ReadWholeFile(result);
  EXPECT_TRUE(WithoutThresholds(after) == WithoutThresholds(mapping)) << "the mapping changed";
  EXPECT_NE(form.m_thresholds[0], 12.34);
  EXPECT_DOUBLE_EQ(FirstThreshold(result), form.m_thresholds[0]);
  EXPECT_THAT(graphs, ElementsAre(result, result));
  EXPECT_EQ(doc().m_filepath, result);
  const std::string scans = ReadWholeFile(folder().File("data/grades-CT-I-all-profiles.txt"));
  EXPECT_EQ(ProfileLines(scans).size(), 20u * 101u);
}

// The category and half-sib scans run the X chromosome as the others, a
// block per trait: their results, on a data set with an X chromosome, open
// with every chromosome's profile.
TEST_F(ImWindowPathsTest, ResultsOfADataSetWithAnXChromosomeOpen) {
  struct Case {
    const char* name;
    std::function<Form&()> open;
    const char* result;
  };
  const Case cases[] = {
      {"category", [this]() -> Form& { return OpenCategoryWindow(1, {}, 2); }, "grades-CT-I.qrt"},
      {"half-sib",
       [this]() -> Form& {
         return OpenHalfSibWindow({.chromosomes = 2, .markers = 4, .spacing = 20.0}, 2);
       },
       "hs-I.qrt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Form& form = c.open();
    ASSERT_EQ(doc().m_pSrcData->m_xChromosome, 1);
    form.Edit(Form::kWalk).SetText("5.0");
    form.Press(Form::kStart);
    WaitForTheRunToEnd();
    const std::string path = folder().File(std::string("data/") + c.result);
    ASSERT_THAT(graphs, ElementsAre(path));
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    const CMappingResult result(path);
    ASSERT_EQ(result.m_errmsg, "");
    EXPECT_EQ(result.m_xchrom, -1);
    for (int chromosome = 0; chromosome < 2; ++chromosome) {
      EXPECT_GT(result.m_ptnum[chromosome][0], 5) << chromosome;
      EXPECT_EQ(result.m_points[chromosome][0].front().Position(),
                result.m_markers[chromosome].front().position);
    }
    ExpectSavedResultReadsBackEqual(result, folder().File("data/saved.qrt"));
    graphs.clear();
    form.Press(Form::kClose);
    script.PumpUntilIdle();
  }
}

// A chromosome without a position to scan (a single marker; on the
// half-sib path, which walks from the first marker to the last, also
// markers all at one position or a last marker that does not lie behind the
// first): the permutation test and START of it are refused with a message
// that names it, before anything runs or is written, and the thresholds
// stay. Over all chromosomes the others are mapped and permuted as before.
TEST_F(ImWindowPathsTest, RunsOfAChromosomeWithoutAPositionToScanAreRefused) {
  const SimulatedMap three{.chromosomes = 3, .markers = 4, .spacing = 20.0};
  const std::string choose = "\n\nChoose another chromosome or \"All Chromosomes\".";
  struct Case {
    const char* name;
    std::function<Form&()> open;
    int chosen;  // the chromosome list's entry
    std::string message;
    const char* result;
    int mapped;  // a chromosome that a run over all chromosomes maps
    int notes = 0;  // messages of the runs over all chromosomes
  };
  const Case cases[] = {
      {"half-sib, single marker",
       [&]() -> Form& {
         return OpenHalfSibWindow(three, 0, [](CSourceData& data) { data.m_markerCounts[1] = 1; });
       },
       2, "Chr2 -- C2 has no position to scan: it has a single marker." + choose, "hs-I.qrt", 3},
      {"half-sib, markers at one position",
       [&]() -> Form& {
         return OpenHalfSibWindow(three, 0, [](CSourceData& data) {
           for (CMarkerInfo& marker : data.m_markers[1]) marker.m_position = 30.0;
         });
       },
       2, "Chr2 -- C2 has no position to scan: all its markers sit at one position." + choose,
       "hs-I.qrt", 3},
      {"half-sib, last marker not behind the first",
       [&]() -> Form& {
         return OpenHalfSibWindow(three, 0, [](CSourceData& data) {
           for (int k = 0; k < 4; ++k) data.m_markers[1][k].m_position = k == 1 ? 40.0 : 30.0;
         });
       },
       2,
       "Chr2 -- C2 has no position to scan: its last marker does not lie behind its first, and "
       "the scan walks from the first to the last." +
           choose,
       // Its grid, made up to its last marker (30 cM), leaves its marker at
       // 40 cM uncovered: each run names it.
       "hs-I.qrt", 3, 2},
      {"category, single marker", [this]() -> Form& { return OpenCategoryWindow(1, {}, 0, 1); }, 1,
       "Chr1 -- c1 has no position to scan: it has a single marker." + choose, "grades-CT-I.qrt",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Form& form = c.open();
    form.Edit(Form::kWalk).SetText("5.0");
    form.Edit(IntervalScanForm::kPermutationTimes).SetText("3");
    const std::vector<double> thresholds = form.m_thresholds;
    const std::string result = folder().File(std::string("data/") + c.result);
    for (const int button : {Form::kPermutationStart, Form::kStart}) {
      form.Combo(Form::kChromosomeList).Choose(c.chosen);
      form.Press(button);
      ASSERT_FALSE(Messages().empty());
      EXPECT_EQ(Messages().back(), c.message);
      EXPECT_EQ(doc().m_runstate, 0);
    }
    EXPECT_EQ(form.m_thresholds, thresholds);
    EXPECT_FALSE(std::filesystem::exists(result));
    EXPECT_FALSE(std::filesystem::exists(PermutationTableName(result)));
    EXPECT_TRUE(graphs.empty());
    const std::size_t messages = Messages().size();

    form.Combo(Form::kChromosomeList).Choose(0);
    form.Press(Form::kStart);
    WaitForTheRunToEnd();
    EXPECT_THAT(graphs, ElementsAre(result));
    std::set<int> mapped;
    for (const ProfileLine& line : ProfileLines(ReadWholeFile(result)))
      mapped.insert(line.chromosome);
    EXPECT_TRUE(mapped.contains(c.mapped));
    form.Press(Form::kPermutationStart);
    WaitForTheRunToEnd();
    EXPECT_NE(form.m_thresholds, thresholds);
    for (const double threshold : form.m_thresholds) EXPECT_GT(threshold, 0.0);
    // The note on 3 replicates closes the test's messages.
    EXPECT_EQ(Messages().size(), messages + c.notes + 1);
    EXPECT_EQ(Messages().back(), kThreeReplicatesNote);
    graphs.clear();
    form.Press(Form::kClose);
    script.PumpUntilIdle();
    std::filesystem::remove(result);
    std::filesystem::remove(PermutationTableName(result));
  }
}

// A test of 5 replicates, then one of a million cancelled once its
// progress shows the third replicate or a later one: the cancelled test keeps the finished test's
// thresholds and table byte for byte (and the category test the profiles of its permutation scans,
// the half-sib test its ranks), leaves no file of its own (the category test's replicates stay in
// its raw report), and says how many replicates finished.
TEST_F(ImWindowPathsTest, ACancelledTestKeepsTheEarlierTableAndLeavesNothingBehind) {
  struct Case {
    const char* name;
    std::function<Form&()> open;
    const char* replicate;          // the progress text before the replicate that runs
    std::vector<const char*> kept;  // the finished test's files
    int trait;                      // the trait list's entry
    const char* raw;                // the raw report of the maxima, if any
  };
  const Case cases[] = {
      {"category",
       [this]() -> Form& { return OpenCategoryWindow(); },
       "Permutation: ",
       {"grades-CT-I-all-pm.txt", "grades-CT-I-all-profiles.txt"},
       0,
       "grades-CT-I-all-raw.txt"},
      {"half-sib",
       [this]() -> Form& {
         return OpenHalfSibWindow({.chromosomes = 2, .markers = 4, .spacing = 20.0});
       },
       "Replication:   ",
       {"hs-I-all-pm.txt", "hs-I-all-pm.txt.txt"},
       1,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Form& form = c.open();
    form.Combo(Form::kTraitList).Choose(c.trait);
    form.Combo(Form::kChromosomeList).Choose(1);  // chromosome 1 alone: quicker
    form.Edit(IntervalScanForm::kPermutationTimes).SetText("5");
    form.Press(Form::kPermutationStart);
    WaitForTheRunToEnd();
    const std::vector<double> thresholds = form.m_thresholds;
    std::vector<std::string> kept;
    for (const char* file : c.kept)
      kept.push_back(ReadWholeFile(folder().File(std::string("data/") + file)));
    const std::set<std::string> files = FilesIn(folder().File("data"));
    const std::size_t shown = Messages().size();

    form.Combo(Form::kTraitList).Choose(c.trait);
    form.Combo(Form::kChromosomeList).Choose(1);
    form.Edit(IntervalScanForm::kPermutationTimes).SetText("1000000");
    form.Press(Form::kPermutationStart);
    ASSERT_TRUE(script.PumpUntil([&] {
      script.AdvanceClock(std::chrono::milliseconds(1000));
      const std::string progress = form.ItemText(Form::kProgress);
      const std::size_t at = progress.find(c.replicate);
      return at != std::string::npos &&
             std::atoi(progress.c_str() + at + std::strlen(c.replicate)) >= 3;
    }));
    script.AnswerMessageBox(platform::IDNO);
    form.Press(Form::kClose);
    WaitForTheRunToEnd();
    ASSERT_EQ(Messages().size(), shown + 2);
    int finished = -1;
    ASSERT_EQ(std::sscanf(Messages().back().c_str(),
                          "The permutation test was cancelled after %d of its 1000000 replicates.",
                          &finished),
              1)
        << Messages().back();
    EXPECT_GE(finished, 2);
    EXPECT_EQ(Messages().back(), FormatText("The permutation test was cancelled after %d of its "
                                            "1000000 replicates.\nNo threshold changed.",
                                            finished));
    EXPECT_EQ(form.m_thresholds, thresholds);
    if (c.raw != nullptr) {
      // The raw report ends with the cancelled test's trait and its maxima.
      const std::string raw = ReadWholeFile(folder().File(std::string("data/") + c.raw));
      const std::string maxima = raw.substr(raw.rfind("Trait - 1\n") + 10);
      EXPECT_EQ(std::count(maxima.begin(), maxima.end(), '\n'), finished) << maxima;
    }
    for (std::size_t k = 0; k < kept.size(); ++k)
      EXPECT_EQ(ReadWholeFile(folder().File(std::string("data/") + c.kept[k])), kept[k])
          << c.kept[k];
    EXPECT_EQ(FilesIn(folder().File("data")), files);
    form.Press(Form::kClose);
    script.PumpUntilIdle();
  }
}

// A permutation test of one replicate permutes it: the threshold is the
// maximum of a scan of permuted values, well below that of the trait's own
// scan (the trait has a strong QTL), and a note says that it is that
// replicate's maximum and that the level needs 20 replicates.
TEST_F(ImWindowPathsTest, AOneReplicateTestPermutesItsReplicate) {
  struct Case {
    const char* name;
    std::function<Form&()> open;
    const char* result;
  };
  const Case cases[] = {
      {"category", [this]() -> Form& { return OpenCategoryWindow(); }, "grades-CT-I.qrt"},
      {"half-sib",
       [this]() -> Form& {
         return OpenHalfSibWindow({.chromosomes = 2, .markers = 4, .spacing = 20.0});
       },
       "hs-I.qrt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Form& form = c.open();
    form.Combo(Form::kTraitList).Choose(form.Combo(Form::kTraitList).Count() > 1 ? 1 : 0);
    form.Edit(Form::kWalk).SetText("2.0");
    form.Press(Form::kStart);
    WaitForTheRunToEnd();
    const std::vector<ProfileLine> lines =
        ProfileLines(ReadWholeFile(folder().File(std::string("data/") + c.result)));
    ASSERT_FALSE(lines.empty());
    const double observed = Peak(lines).lr;
    const std::size_t shown = Messages().size();

    form.Combo(Form::kTraitList).Choose(form.Combo(Form::kTraitList).Count() > 1 ? 1 : 0);
    form.Edit(IntervalScanForm::kPermutationTimes).SetText("1");
    form.Press(Form::kPermutationStart);
    WaitForTheRunToEnd();
    EXPECT_LT(form.m_thresholds[form.Combo(Form::kTraitList).Count() > 1 ? 1 : 0], observed / 2)
        << "observed maximum " << observed;
    ASSERT_EQ(Messages().size(), shown + 1);
    EXPECT_EQ(Messages().back(),
              "With 1 replicate the threshold at the significance level 0.05 is that replicate's "
              "maximum (1 x 0.05 is less than 1): the level needs at least 20 replicates.");
    graphs.clear();
    form.Press(Form::kClose);
    script.PumpUntilIdle();
  }
}

// A walk of 0 is refused before a run; at the smallest walk, Cancel ends a
// run while it scans a chromosome: the mapping and the permutation test of a
// long chromosome each end within a second of Cancel.
TEST_F(ImWindowPathsTest, HalfSibRunsRefuseAWalkOfZeroAndEndSoonAfterCancel) {
  struct Case {
    int button;
    const char* scanning;  // the progress text once a chromosome is scanned
  };
  for (const Case& c :
       {Case{Form::kStart, "Chromosome:   1"}, Case{Form::kPermutationStart, "Chromosome:  1"}}) {
    SCOPED_TRACE(c.scanning);
    Form& form = OpenHalfSibWindow({.chromosomes = 1, .markers = 4, .spacing = 1000.0});
    form.Edit(Form::kWalk).SetText("0");
    form.Edit(IntervalScanForm::kPermutationTimes).SetText("5");
    form.Press(c.button);
    EXPECT_EQ(doc().m_runstate, 0);
    EXPECT_EQ(Messages().back(), "Walk speed (cM): \"0\" is not a number from 0.5 to 8.");
    form.Edit(Form::kWalk).SetText("0.5");
    // The half-sib path runs every permutation asked for: more than the
    // engine's 10000 are taken, more than a million refused.
    form.Edit(IntervalScanForm::kPermutationTimes).SetText("1000001");
    form.Press(c.button);
    EXPECT_EQ(doc().m_runstate, 0);
    EXPECT_EQ(Messages().back(),
              "Permutation Times: \"1000001\" is not a whole number from 1 to 1000000.");
    form.Edit(IntervalScanForm::kPermutationTimes).SetText("20000");
    form.Press(c.button);
    ASSERT_NE(doc().m_runstate, 0);
    ASSERT_TRUE(script.PumpUntil([&] {
      script.AdvanceClock(std::chrono::milliseconds(1000));
      return form.ItemText(Form::kProgress).find(c.scanning) != std::string::npos;
    })) << form.ItemText(Form::kProgress)
        << testing::PrintToString(Messages()) << doc().m_runstate;
    script.AnswerMessageBox(platform::IDNO);  // the program goes on
    form.Press(Form::kClose);
    ASSERT_TRUE(
        script.PumpUntil([this] { return doc().m_runstate == 0; }, std::chrono::seconds(1)));
    EXPECT_TRUE(graphs.empty());
    EXPECT_EQ(form.ItemText(Form::kClose), "Close");
    form.Press(Form::kClose);  // back to the data summary
    script.PumpUntilIdle();
  }
}

// A trait whose values are so large that their variance is infinite is
// named and not scanned: the result of the other trait reads back, and the
// permutation test leaves it out with its threshold as it was.
TEST_F(ImWindowPathsTest, HalfSibRunsLeaveOutATraitThatCannotBeMapped) {
  Form& form = OpenHalfSibWindow({.chromosomes = 2, .markers = 4, .spacing = 20.0});
  CSourceData& data = *doc().m_pSrcData;
  data.m_traits[1].m_rawValues[0] = 1e308;
  data.m_traits[1].m_stdDev = GetTraitStdDev(data, 1);
  const std::string named =
      "Trait 2 (T2) cannot be mapped: its values are so large that their variance is infinite.\n";
  form.Edit(Form::kWalk).SetText("5.0");
  form.Press(Form::kStart);
  WaitForTheRunToEnd();
  EXPECT_THAT(Messages(), ElementsAre(named + "\nThe result holds no QTL for such a trait."));
  const std::string result = folder().File("data/hs-I.qrt");
  EXPECT_THAT(graphs, ElementsAre(result));
  const CMappingResult mapped(result);
  ASSERT_EQ(mapped.m_errmsg, "");
  EXPECT_EQ(mapped.m_ptnum[0][0], 12);  // 0, 5, ..., 55 cM
  EXPECT_EQ(mapped.m_ptnum[0][1], 0);
  EXPECT_EQ(mapped.m_traitsd[1], -1.0);

  form.Edit(IntervalScanForm::kPermutationTimes).SetText("3");
  form.Press(Form::kPermutationStart);
  WaitForTheRunToEnd();
  const std::vector<std::string> shown = Messages();
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[shown.size() - 2],
            named + "\nThe permutation test leaves such a trait out; its threshold stays.");
  EXPECT_EQ(shown.back(), kThreeReplicatesNote);
  EXPECT_NE(form.m_thresholds[1], Form::kDefaultThreshold);
  EXPECT_EQ(form.m_thresholds[2], Form::kDefaultThreshold);
  EXPECT_THAT(ReadWholeFile(folder().File("data/hs-I-all-pm.txt")),
              testing::EndsWith("      -  \n"));
}

// A grid that leaves a chromosome's markers uncovered was named only as the
// data set opened: START and the permutation test now name it again before
// they run, as the X chromosome's note is said, and the run goes on.
TEST_F(ImWindowPathsTest, HalfSibRunsNameAGridThatLeavesMarkersUncovered) {
  Form& form = OpenHalfSibWindow({.chromosomes = 2, .markers = 4, .spacing = 20.0});
  // Chromosome 2's grid ends at 40 cM, its markers at 60 cM.
  CutHalfSibGrid(*doc().m_pSrcData, 1, 81);
  const std::string note =
      "The probability grid of chromosome 2 runs from 0 to 40 cM, its markers from 0 to 60 cM: "
      "the grid leaves 40 to 60 cM uncovered, more than its step of 0.5 cM; a position there "
      "takes the probabilities of the grid's nearest point (grid positions are positions on the "
      "data set's map).";
  form.Edit(Form::kWalk).SetText("5.0");
  form.Edit(IntervalScanForm::kPermutationTimes).SetText("2");
  form.Press(Form::kStart);
  WaitForTheRunToEnd();
  EXPECT_THAT(Messages(), ElementsAre(note));
  form.Press(Form::kPermutationStart);
  WaitForTheRunToEnd();
  EXPECT_THAT(Messages(),
              ElementsAre(note, note,
                          "With 2 replicates the threshold at the significance level 0.05 is the "
                          "largest of their 2 maxima (2 x 0.05 is less than 1): the level needs "
                          "at least 20 replicates."));
  const std::string result = folder().File("data/hs-I.qrt");
  EXPECT_THAT(graphs, ElementsAre(result));
  EXPECT_TRUE(std::filesystem::exists(PermutationTableName(result)));
}

// The half-sib example read without its probability grid (no "-ProbFile"
// line, an empty file, a missing one): START and the permutation test are
// refused with the message that says what is missing, before anything runs
// or is written; the controls stay enabled and the thresholds stay.
TEST_F(ImWindowPathsTest, HalfSibRunsWithoutTheProbabilityGridAreRefused) {
  for (const HalfSibWithoutGrid& c : HalfSibWithoutGridCases()) {
    SCOPED_TRACE(c.name);
    if (c.file != nullptr) WriteFile(std::string("data/") + c.file, c.fileText);
    const std::string source = WriteFile("data/hs.mcd", HalfSibExampleText(c.probFileLine));
    ASSERT_TRUE(Open(source, kSourceFileKind));
    ASSERT_TRUE(frame().RouteCommand(resources::cmd::kMethodIm));
    auto* form = dynamic_cast<Form*>(frame().InnerSplitter().Pane(0, 0));
    ASSERT_NE(form, nullptr);
    script.PumpUntilIdle();
    form->Edit(IntervalScanForm::kPermutationTimes).SetText("3");
    const std::vector<double> thresholds = form->m_thresholds;
    const std::string result = folder().File("data/hs-I.qrt");
    for (const int button : {Form::kStart, Form::kPermutationStart}) {
      form->Press(button);
      script.PumpUntilIdle();
      ASSERT_FALSE(Messages().empty());
      EXPECT_EQ(Messages().back(), c.MessageIn(GetPathPart(source, 0)));
      EXPECT_EQ(doc().m_runstate, 0);
      for (const int id : {Form::kStart, Form::kPermutationStart, Form::kTraitList,
                           Form::kChromosomeList, Form::kClose}) {
        EXPECT_TRUE(form->Item(id).IsEnabled()) << id;
      }
    }
    EXPECT_EQ(form->m_thresholds, thresholds);
    for (const std::string& written :
         {result, result + ".csv", PermutationTableName(result)}) {
      EXPECT_FALSE(std::filesystem::exists(written)) << written;
    }
    EXPECT_TRUE(graphs.empty());
    form->Press(Form::kClose);
    script.PumpUntilIdle();
  }
}

}  // namespace
