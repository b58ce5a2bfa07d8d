#include "analyses/multitrait_mim/mt_mim_tasks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "foundation/format_text.h"
#include "foundation/missing_value.h"
#include "foundation/whole_file.h"
#include "mt_mim_simulation.h"
#include "normal_regression_reference.h"
#include "results/mapping_result.h"
#include "results/qtl_locating.h"
#include "scratch_folder.h"
#include "../../results/saved_result.h"

namespace {

// Two backcross populations on two chromosomes of six markers 10 cM apart:
// QTL A (chromosome 1, 20 cM) acts on both traits of both populations, QTL B
// (chromosome 2, 30 cM) on the first trait of population 1.
std::unique_ptr<CSourceData> TwoPopulationSet() {
  SimulatedPopulation first;
  first.individuals = 100;
  first.qtl = {{0, 20.0, {2.0, 1.5}}, {1, 30.0, {1.5, 0.0}}};
  SimulatedPopulation second;
  second.individuals = 80;
  second.qtl = {{0, 20.0, {1.5, 1.0}}};
  return SimulatedDataSet(SimulatedMap{}, {first, second}, 2024);
}

void SetQtl(MtMimSettings& settings, int p, const std::vector<std::pair<int, double>>& qtl) {
  MtMimQtlList& list = settings.qtl[p];
  list.count = static_cast<int>(qtl.size());
  for (size_t q = 0; q < qtl.size(); ++q) {
    list.chrom[q] = qtl[q].first;
    list.pos[q] = qtl[q].second;
  }
}

// One run: the settings, the data block and the sparse model built as the
// dialog builds them, and the task block.
class TaskRun {
 public:
  explicit TaskRun(std::unique_ptr<CSourceData> source, int populations = 2)
      : source_(std::move(source)), settings(InitialMtMimSettings(*source_)) {
    settings.popCount = populations;
    for (int p = 0; p < populations; ++p) {
      settings.popIndex[p] = p;
      settings.traits[p].count = 2;
      settings.traits[p].index[0] = 0;
      settings.traits[p].index[1] = 1;
      settings.pairs[p].count = 0;
    }
    settings.resultFile = "result.txt";
    settings.speed = 2.5;
  }

  MtMimTaskStatus Run(int task) {
    CMtMimSelection selection;
    selection.popnum = settings.popCount;
    std::array<int, kMtMimMaxPopulations> counts{};
    for (int p = 0; p < settings.popCount; ++p) {
      selection.popindex.push_back(settings.popIndex[p]);
      selection.traitnum.push_back(settings.traits[p].count);
      selection.traitindex.emplace_back(
          settings.traits[p].index.begin(),
          settings.traits[p].index.begin() + settings.traits[p].count);
      counts[p] = settings.qtl[p].count;
    }
    EXPECT_EQ(BuildMtMimData(*source_, data_, selection), 0);
    model_ = std::make_unique<CMtMimSparseModel>(counts.data(), &data_, settings.resultFile);
    block.task = task;
    block.model = model_.get();
    block.settings = &settings;
    block.source = source_.get();
    block.data = &data_;
    block.logLikelihood = 0.0;
    return RunMtMimTask(block);
  }

  std::string Result() const { return ReadTextFileChars(settings.resultFile); }
  const CMtMimSparseModel& Model() const { return *model_; }

 private:
  ScratchFolder folder_{"mtmim-task"};
  std::unique_ptr<CSourceData> source_;
  CMtMimData data_;
  std::unique_ptr<CMtMimSparseModel> model_;

 public:
  MtMimSettings settings;
  MtMimTaskBlock block;
};

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The first numbers after each occurrence of the prefix.
std::vector<double> NumbersAfter(const std::string& text, const std::string& prefix) {
  std::vector<double> numbers;
  for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
    numbers.push_back(std::strtod(text.c_str() + at + prefix.size(), nullptr));
  }
  return numbers;
}

TEST(MtMimPairIndexTest, NumbersPairsRowByRow) {
  const struct {
    int i, j, m, expected;
  } cases[] = {{0, 1, 3, 0}, {0, 2, 3, 1}, {1, 2, 3, 2},  {2, 1, 3, 2}, {0, 3, 3, 2},
               {1, 1, 4, 5}, {2, 3, 4, 5}, {0, 1, 1, -1}, {0, 0, 0, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(MtMimPairIndex(c.i, c.j, c.m), c.expected) << c.i << c.j << c.m;
}

TEST(MtMimTasksTest, EpistasisFromTheListsNamesThePairsGiven) {
  TaskRun run(TwoPopulationSet(), 1);
  SetQtl(run.settings, 0, {{0, 10.0}, {0, 30.0}, {1, 20.0}});
  MtMimPairList& pairs = run.settings.pairs[0];
  pairs.count = 3;
  pairs.qtl1 = {2, 0, 4};  // (3, 2), (1, 3), and a QTL the model does not have
  pairs.qtl2 = {1, 2, 1};
  ASSERT_EQ(run.Run(0), MtMimTaskStatus::kDone);
  const CMtMimPopulation& pop = run.Model().Pop(0);
  ASSERT_EQ(pop.includedPairs[0].size(), 2u);
  EXPECT_EQ(pop.includedPairs[0][0].first, 0);
  EXPECT_EQ(pop.includedPairs[0][0].second, 2);
  EXPECT_EQ(pop.includedPairs[0][1].first, 1);
  EXPECT_EQ(pop.includedPairs[0][1].second, 2);
}

TEST(MtMimTasksTest, EstimationWritesTheModelAndItsStatistics) {
  TaskRun run(TwoPopulationSet());
  SetQtl(run.settings, 0, {{0, 20.0}, {1, 30.0}});
  SetQtl(run.settings, 1, {{0, 20.0}});
  run.settings.pairs[0].count = 1;
  run.settings.pairs[0].qtl1[0] = 0;
  run.settings.pairs[0].qtl2[0] = 1;
  ASSERT_EQ(run.Run(0), MtMimTaskStatus::kDone);
  const std::string result = run.Result();
  const std::string head =
      "\n========== Final Model <WHOLE> ==========\n\npopulation number is 2\n"
      "\nP 1 -> QTL(2): ( 1, 20.00)  ( 2, 30.00)  AA(1): ( 1, 2)"
      "\nP 2 -> QTL(1): ( 1, 20.00)  \nlogLkVal = ";
  EXPECT_EQ(result.substr(0, head.size()), head);
  EXPECT_TRUE(std::isfinite(run.block.logLikelihood));
  EXPECT_EQ(run.block.logLikelihood, run.Model().logLkVal);
  EXPECT_NE(result.find(FormatText("<%d>\n\n*** Effects ***\n", run.Model().m_iterations)),
            std::string::npos);
  EXPECT_EQ(Count(result, "New Mean & Variance"), 1);
  EXPECT_EQ(Count(result, "Qgtt Matrix"), 2);  // one per population
  EXPECT_EQ(Count(result, " Ratio of Qgtt to Phenotypic Varianc"), 1);
}

TEST(MtMimTasksTest, EffectTestsTestEveryIncludedEffect) {
  TaskRun run(TwoPopulationSet());
  SetQtl(run.settings, 0, {{0, 20.0}, {1, 30.0}});
  SetQtl(run.settings, 1, {{0, 20.0}});
  run.settings.pairs[0].count = 1;
  run.settings.pairs[0].qtl1[0] = 0;
  run.settings.pairs[0].qtl2[0] = 1;
  ASSERT_EQ(run.Run(1), MtMimTaskStatus::kDone);
  const std::string result = run.Result();
  // Population 1: two traits of three effects (A, B, AB); population 2: two
  // traits of one.
  EXPECT_EQ(Count(result, "\n=========== Model <P-"), 8);
  EXPECT_EQ(Count(result, "\n=========== Model <P-1,T-1,E-3> = 0.0 ===========\n"), 1);
  const std::vector<double> lr = NumbersAfter(result, "LR (LOD) = ");
  ASSERT_EQ(lr.size(), 8u);
  EXPECT_GT(lr[0], 30.0);  // QTL A on trait 1
  EXPECT_GT(lr[1], 15.0);  // QTL B on trait 1
  EXPECT_LT(lr[4], 10.0);  // QTL B on trait 2, which it does not move
  EXPECT_GT(lr[6], 15.0);  // QTL A on trait 1 of population 2
}

TEST(MtMimTasksTest, OptimisationMovesAQtlBackAndKeepsOneWithoutRoom) {
  TaskRun run(TwoPopulationSet(), 1);
  // The first QTL lies in the interval of both its neighbours: it has no
  // candidate position.
  SetQtl(run.settings, 0, {{1, 32.0}, {1, 31.0}, {1, 33.0}, {0, 26.0}});
  ASSERT_EQ(run.Run(2), MtMimTaskStatus::kDone);
  const MtMimQtlList& list = run.settings.qtl[0];
  EXPECT_EQ(list.pos[0], 32.0);
  EXPECT_EQ(list.chrom[3], 0);
  EXPECT_NEAR(list.pos[3], 20.0, 2.5);
  EXPECT_EQ(Count(run.Result(), "\n-------------------------------------------------------\n"), 4);
  EXPECT_EQ(run.block.logLikelihood, run.Model().logLkVal);
}

TEST(MtMimTasksTest, QtlSearchFillsTheOpenSlotOfEachPopulation) {
  TaskRun run(TwoPopulationSet());
  SetQtl(run.settings, 0, {{0, 20.0}, {-1, 0.0}, {-1, 0.0}});
  SetQtl(run.settings, 1, {{-1, 0.0}});
  ASSERT_EQ(run.Run(3), MtMimTaskStatus::kDone);
  EXPECT_EQ(run.settings.qtl[0].chrom[1], 1);
  EXPECT_NEAR(run.settings.qtl[0].pos[1], 30.0, 5.0);
  EXPECT_EQ(run.settings.qtl[0].chrom[2], -1);  // the later slot stays open
  EXPECT_EQ(run.settings.qtl[1].chrom[0], 0);
  EXPECT_NEAR(run.settings.qtl[1].pos[0], 20.0, 5.0);
  const std::string result = run.Result();
  // The candidates' model terms, then the estimate of the filled model.
  EXPECT_EQ(result.find("\nP 1 -> QTL(2): ( 1, 20.00)  ( 1,  0.01)"), 0u);
  EXPECT_NE(
      result.find(
          "\n========== Final Model <WHOLE> ==========\n\npopulation number is 2\n\nP 1 -> QTL(2)"),
      std::string::npos);
  EXPECT_TRUE(std::isfinite(run.block.logLikelihood));
}

TEST(MtMimTasksTest, QtlSearchWithoutAFreePositionTakesTheFirstMarker) {
  SimulatedMap map;
  map.chromosomes = 1;
  map.markers = 2;
  SimulatedPopulation population;
  population.individuals = 40;
  population.qtl = {{0, 5.0, {1.0, 1.0}}};
  for (const double start : {0.0, 3.3}) {
    SCOPED_TRACE(start);
    auto source = SimulatedDataSet(map, {population}, 5);
    MoveChromosomes(*source, {start});
    TaskRun run(std::move(source), 1);
    SetQtl(run.settings, 0, {{0, start + 5.0}, {-1, 0.0}});
    ASSERT_EQ(run.Run(3), MtMimTaskStatus::kDone);
    EXPECT_EQ(run.settings.qtl[0].chrom[1], 0);
    EXPECT_EQ(run.settings.qtl[0].pos[1], start);
  }
}

// On a map whose chromosomes begin above 0 cM every model the search fits
// holds its QTL on the map: the open slots wait for their scan, and are
// scanned, from the first marker on.
TEST(MtMimTasksTest, QtlSearchFitsQtlOnTheMapOnly) {
  const std::vector<double> starts = {3.3, 1.5};
  auto source = TwoPopulationSet();
  MoveChromosomes(*source, starts);
  TaskRun run(std::move(source));
  SetQtl(run.settings, 0, {{0, 23.3}, {-1, 0.0}});
  SetQtl(run.settings, 1, {{-1, 0.0}});
  ASSERT_EQ(run.Run(3), MtMimTaskStatus::kDone);
  EXPECT_EQ(run.settings.qtl[0].chrom[1], 1);
  EXPECT_NEAR(run.settings.qtl[0].pos[1], 31.5, 5.0);
  EXPECT_EQ(run.settings.qtl[1].chrom[0], 0);
  EXPECT_NEAR(run.settings.qtl[1].pos[0], 23.3, 5.0);
  // Each QTL of the model terms written before every fit: "( c, x)".
  const std::string result = run.Result();
  int terms = 0;
  for (size_t at = result.find("QTL("); at != std::string::npos; at = result.find("QTL(", at + 1)) {
    const size_t end = result.find('\n', at);
    for (size_t open = result.find("(", result.find(':', at)); open < end;
         open = result.find("(", open + 1)) {
      int chromosome = 0;
      double position = 0.0;
      ASSERT_EQ(std::sscanf(result.c_str() + open, "(%d,%lf)", &chromosome, &position), 2);
      ASSERT_TRUE(chromosome == 1 || chromosome == 2) << chromosome;
      EXPECT_GE(position, starts[chromosome - 1]) << result.substr(at, end - at);
      ++terms;
    }
  }
  EXPECT_GT(terms, 20);
}

TEST(MtMimTasksTest, EpistasisSearchFillsTheOpenPairSlots) {
  TaskRun run(TwoPopulationSet(), 1);
  SetQtl(run.settings, 0, {{0, 20.0}, {1, 30.0}, {1, 50.0}});
  MtMimPairList& pairs = run.settings.pairs[0];
  pairs.count = 2;
  pairs.qtl1 = {0, -1};
  pairs.qtl2 = {1, -1};
  ASSERT_EQ(run.Run(4), MtMimTaskStatus::kDone);
  EXPECT_EQ(pairs.count, 2);
  EXPECT_GE(pairs.qtl1[1], 0);
  EXPECT_FALSE(pairs.qtl1[1] == 0 && pairs.qtl2[1] == 1);  // the listed pair is not tried again
  // Two candidate fits: (1,3) and (2,3).
  EXPECT_EQ(Count(run.Result(), "AA(2): "), 2 + 1);

  // With every pair listed the slot takes the pair carried from the earlier
  // search: QTL 1 and 2 when there was none.
  TaskRun full(TwoPopulationSet(), 1);
  SetQtl(full.settings, 0, {{0, 20.0}, {1, 30.0}});
  full.settings.pairs[0].count = 2;
  full.settings.pairs[0].qtl1 = {0, -1};
  full.settings.pairs[0].qtl2 = {1, -1};
  ASSERT_EQ(full.Run(4), MtMimTaskStatus::kDone);
  EXPECT_EQ(full.settings.pairs[0].qtl1[1], 0);
  EXPECT_EQ(full.settings.pairs[0].qtl2[1], 1);
}

TEST(MtMimTasksTest, GraphAndSummaryFiles) {
  TaskRun run(TwoPopulationSet());
  SetQtl(run.settings, 0, {{0, 20.0}, {1, 30.0}});
  SetQtl(run.settings, 1, {{0, 20.0}});
  run.settings.speed = 5.0;
  bool asked = false;
  run.block.askCreateGraph = [&] { return asked = true; };
  ASSERT_EQ(run.Run(5), MtMimTaskStatus::kDone);
  EXPECT_TRUE(asked);
  EXPECT_EQ(run.block.graphFlag, 1);
  const std::string graph = ReadTextFileChars("result.qrt");
  EXPECT_EQ(
      graph.rfind(
          "#=# Graphic Format of Mapping Result #=#\n#=# Used by Davozar AVI Veltrixian V2.5 #=#\n",
          0),
      0u);
  EXPECT_NE(graph.find("\n-mtraits -3"), std::string::npos);
  // Every QTL is the only one on its chromosome: 10 positions 5 cM apart
  // each, so population 1 has 20 lines per trait and population 2 10.
  EXPECT_EQ(Count(graph, "------------------------- Population "), 2);
  EXPECT_EQ(Count(graph, "\n-s\n"), 4);
  EXPECT_EQ(Count(graph, " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"), 2 * 20 + 2 * 10);
  const std::string atA = " 1   3    0.2000 ";  // chromosome 1, marker 3, 20 cM
  const size_t line = graph.find(atA);
  ASSERT_NE(line, std::string::npos);
  const double lr = std::strtod(graph.c_str() + line + atA.size(), nullptr);
  EXPECT_GT(lr, 30.0);
  EXPECT_EQ(run.Model().Pop(0).mask[0], std::vector<double>(2, 0.0));
  EXPECT_EQ(
      ReadTextFileChars("result-sum.txt").rfind("-------- Result of Mt-MIM analysis --------\n\n", 0),
      0u);

  TaskRun textOnly(TwoPopulationSet());
  SetQtl(textOnly.settings, 0, {{0, 20.0}});
  SetQtl(textOnly.settings, 1, {{0, 20.0}});
  textOnly.block.askCreateGraph = [] { return false; };
  ASSERT_EQ(textOnly.Run(5), MtMimTaskStatus::kDone);
  EXPECT_EQ(textOnly.block.graphFlag, 0);
  EXPECT_FALSE(std::filesystem::exists("result.qrt"));
  EXPECT_TRUE(std::filesystem::exists("result-sum.txt"));
  EXPECT_EQ(MtMimTaskEndMessage(5, 0), "End of Text QTL Mapping Result File Creation!");
  EXPECT_EQ(MtMimTaskEndMessage(5, 1), "End of Text and Graph QTL Mapping Result File Creation!");
}

// Each trait's profile LR (the model without the QTL's effects on that
// trait against the whole model) on one population of two traits whose
// residuals correlate (about 0.77). Where the QTL stands on a marker, every
// marker typed, the likelihood factors into the trait's own regression and
// the other trait's regression given it: the LR is the trait's single-trait
// LR on that marker, computed here.
TEST(MtMimTasksTest, TheGraphsProfileOfCorrelatedTraitsOnAMarkerIsEachTraitsOwnLr) {
  SimulatedMap map;
  map.chromosomes = 1;
  SimulatedPopulation population;
  population.individuals = 150;
  population.qtl = {{0, 20.0, {1.0, 0.5}}};
  auto source = SimulatedDataSet(map, {population}, 58);
  const int n = population.individuals;
  normal_regression_reference::Matrix traits(2, std::vector<double>(n));
  for (int i = 0; i < n; ++i) {
    source->m_traits[1].m_rawValues[i] += 1.2 * source->m_traits[0].m_rawValues[i];
    for (int t = 0; t < 2; ++t) traits[t][i] = source->m_traits[t].m_rawValues[i];
  }
  // The single-trait LR of each trait on each marker.
  std::vector<std::vector<double>> expected(map.markers);
  for (int k = 0; k < map.markers; ++k) {
    normal_regression_reference::Matrix columns(2, std::vector<double>(n, 1.0));
    for (int i = 0; i < n; ++i)
      columns[1][i] = source->m_markers[0][k].m_genotypes[i] == "AA" ? 0.5 : -0.5;
    for (int t = 0; t < 2; ++t)
      expected[k].push_back(normal_regression_reference::SingleTraitRatio(columns, traits[t], {1}));
  }
  TaskRun run(std::move(source), 1);
  SetQtl(run.settings, 0, {{0, 20.0}});
  run.settings.speed = 5.0;
  run.block.askCreateGraph = [] { return true; };
  ASSERT_EQ(run.Run(5), MtMimTaskStatus::kDone);
  const std::string graph = ReadTextFileChars("result.qrt");
  for (int t = 0; t < 2; ++t) {
    SCOPED_TRACE(FormatText("trait %d", t + 1));
    const std::string head =
        FormatText("------------------------- Trait %d -------------------------\n\n-s\n", t);
    const size_t begin = graph.find(head);
    ASSERT_NE(begin, std::string::npos);
    std::istringstream lines(
        graph.substr(begin + head.size(), graph.find("\n-e", begin) - begin - head.size()));
    int onMarkers = 0;
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      int chromosome = 0;
      int marker = 0;
      double morgans = 0.0;
      double lr = 0.0;
      words >> chromosome >> marker >> morgans >> lr;
      const double cM = 100.0 * morgans;
      const int k = static_cast<int>(std::lround(cM / map.spacing));
      if (std::fabs(cM - k * map.spacing) > 1e-6) continue;
      EXPECT_NEAR(lr, expected[k][t], 2e-4) << "marker " << k + 1;
      ++onMarkers;
    }
    EXPECT_GE(onMarkers, 5);
  }
}

// The graph of a map whose chromosomes begin above 0 cM, read as the result
// graph reads it: the profiles stand on the map of the marker lines, from
// each chromosome's first marker, and the peak of each QTL, with its support
// intervals, lies beside the QTL's map position.
TEST(MtMimTasksTest, TheGraphGivesMapPositions) {
  // Chromosome 1 begins at 3.3 cM, chromosome 2 at 1.5 cM: QTL A lies at
  // 23.3 cM, QTL B at 31.5 cM.
  const std::vector<double> starts = {3.3, 1.5};
  auto source = TwoPopulationSet();
  MoveChromosomes(*source, starts);
  TaskRun run(std::move(source));
  SetQtl(run.settings, 0, {{0, 23.3}, {1, 31.5}});
  SetQtl(run.settings, 1, {{0, 23.3}});
  run.settings.speed = 5.0;
  run.block.askCreateGraph = [] { return true; };
  ASSERT_EQ(run.Run(5), MtMimTaskStatus::kDone);
  CMappingResult result("result.qrt");
  ASSERT_EQ(result.m_errmsg, "");
  ASSERT_EQ(result.m_cnum, 2);
  ASSERT_EQ(result.m_tnum, 4);  // two traits of each population

  // Population 1, trait 1: both QTL act on it.
  const double at[] = {23.3, 31.5};
  const PeakRecords peaks = FindQtlPeaks(result, 0, std::vector<double>(4, 11.5), 1.0);
  for (int c = 0; c < 2; ++c) {
    SCOPED_TRACE(c + 1);
    EXPECT_NEAR(result.m_markers[c].front().position, starts[c], 1e-6);
    const std::vector<QrtPoint>& points = result.m_points[c][0];
    ASSERT_EQ(points.size(), 10u);
    for (size_t k = 0; k < points.size(); ++k) {
      EXPECT_NEAR(points[k].Position(), starts[c] + 5.0 * static_cast<double>(k), 1e-6) << k;
    }
    std::vector<const PeakRecord*> kept;
    for (const PeakRecord& peak : peaks[0][c]) {
      if (peak.keep != 0) kept.push_back(&peak);
    }
    ASSERT_EQ(kept.size(), 1u);
    const PeakRecord& peak = *kept[0];
    EXPECT_NEAR(peak.position[kPeak], at[c], 5.0 + 1e-6);
    EXPECT_LT(peak.lod2_left, at[c]);
    EXPECT_GT(peak.lod2_right, at[c]);
    EXPECT_GE(peak.lod2_left, starts[c] - 1e-6);
    EXPECT_LE(peak.lod2_right, result.m_markers[c].back().position + 1e-6);
  }
}

// The graph scans every chromosome alike, a block per trait: on a data set
// with an X chromosome it opens with every chromosome's profile.
TEST(MtMimTasksTest, TheGraphOfADataSetWithAnXChromosomeOpens) {
  auto source = TwoPopulationSet();
  source->m_xChromosome = 1;
  source->m_xChromosomeWord = "B1";
  TaskRun run(std::move(source));
  SetQtl(run.settings, 0, {{0, 20.0}, {1, 30.0}});
  SetQtl(run.settings, 1, {{0, 20.0}});
  run.settings.speed = 5.0;
  run.block.askCreateGraph = [] { return true; };
  ASSERT_EQ(run.Run(5), MtMimTaskStatus::kDone);
  const CMappingResult result("result.qrt");
  ASSERT_EQ(result.m_errmsg, "");
  EXPECT_EQ(result.m_ptnum[0][0], 10);
  EXPECT_EQ(result.m_ptnum[1][0], 10);
  ExpectSavedResultReadsBackEqual(result, "saved.qrt");
}

// The LR of close linkage against pleiotropy for traits driven by one QTL at
// 25 cM, or by two QTL at 15 and 35 cM, one per trait.
double PleiotropyRatio(const std::vector<SimulatedQtl>& qtl, std::string* result = nullptr) {
  SimulatedMap map;
  map.chromosomes = 1;
  SimulatedPopulation population;
  population.individuals = 300;
  population.qtl = qtl;
  TaskRun run(SimulatedDataSet(map, {population}, 77), 1);
  SetQtl(run.settings, 0, {{0, 15.0}, {0, 35.0}});
  run.settings.pleiotropyTestCount = 1;
  run.settings.pleiotropyPopulation[0] = 0;
  run.settings.pleiotropy[0].count = 2;
  run.settings.pleiotropy[0].qtl[0] = 0;
  run.settings.pleiotropy[0].qtl[1] = 1;
  EXPECT_EQ(run.Run(6), MtMimTaskStatus::kDone);
  if (result) *result = run.Result();
  return run.block.logLikelihood;
}

TEST(MtMimTasksTest, PleiotropyTestTellsOneQtlFromTwoLinkedOnes) {
  std::string result;
  const double pleiotropic = PleiotropyRatio({{0, 25.0, {1.2, 1.2}}}, &result);
  const double linked = PleiotropyRatio({{0, 15.0, {1.2, 0.0}}, {0, 35.0, {0.0, 1.2}}});
  EXPECT_LT(pleiotropic, 6.0);
  EXPECT_GT(linked, 20.0);
  EXPECT_NE(
      result.find(FormatText(
          "\n\n=========== Close Linkage vs. Pleiotropy - LR (LOD) = %.2f (%.2f) ===========\n",
          pleiotropic, 0.217 * pleiotropic)),
      std::string::npos);
  EXPECT_EQ(
      result.rfind(
          "\n=========== CLose Linkage Model ===========\nQTL(2): ( 1, 15.00)  ( 1, 35.00)  ", 0),
      0u);
  // The pleiotropy scan: one QTL from 15 to 35 cM in steps of 2.5.
  EXPECT_EQ(Count(result, "QTL(1): ( 1,"), 9 + 1);
}

TEST(MtMimTasksTest, GenomeWideTestHoldsTheListedEffectsEqualTogether) {
  TaskRun run(TwoPopulationSet());
  SetQtl(run.settings, 0, {{0, 20.0}, {1, 30.0}});
  SetQtl(run.settings, 1, {{0, 20.0}});
  run.settings.genomeTestCount = 2;
  run.settings.genomeTests[0] = {0, 1, 0, 0, 0, 0};  // QTL A on trait 1 in both populations
  run.settings.genomeTests[1] = {0, 0, 0, 1, 1, 1};  // QTL B on trait 1 and on trait 2
  ASSERT_EQ(run.Run(7), MtMimTaskStatus::kDone);
  const std::string result = run.Result();
  const std::string tests =
      "\n========== Test Model ==========\n"
      "\nSet Eff-1 of pop-1 and Trait-1 equal to Eff-1 of pop-2 and Trait-1\n"
      "\nSet Eff-2 of pop-1 and Trait-1 equal to Eff-2 of pop-1 and Trait-2\n";
  EXPECT_NE(result.find(tests), std::string::npos);
  const std::vector<double> lr = NumbersAfter(result, "========== LR (LOD) = ");
  ASSERT_EQ(lr.size(), 1u);
  EXPECT_GT(lr[0], 5.0);  // QTL B moves trait 1 only

  // An effect the model does not have (population 2 has one QTL, so one
  // effect per trait) is refused, and no likelihood ratio is reported.
  TaskRun beyond(TwoPopulationSet());
  SetQtl(beyond.settings, 0, {{0, 20.0}, {1, 30.0}});
  SetQtl(beyond.settings, 1, {{0, 20.0}});
  beyond.settings.genomeTestCount = 1;
  beyond.settings.genomeTests[0] = {0, 1, 0, 0, 0, 1};
  EXPECT_EQ(beyond.Run(7), MtMimTaskStatus::kFailed);
  EXPECT_EQ(beyond.block.failure,
            "Equality constraint 1 names effect 2 of trait 1 of population 2, which the model does "
            "not have. ");
  EXPECT_EQ(beyond.Result().find("Test Model"), std::string::npos);
  EXPECT_EQ(beyond.Result().find("LR (LOD)"), std::string::npos);
  EXPECT_FALSE(beyond.block.running);
}

// Lines below Start are not read, and a line of blanks and tabs is no pair.
TEST(MtMimTasksTest, TraitPairsFromTheStartLineOn) {
  TaskRun run(TwoPopulationSet(), 1);
  SetQtl(run.settings, 0, {{0, 20.0}});
  run.settings.speed = 3;  // Start
  std::istringstream pairs(
      "any heading\n#begin\n"
      "001 T1  T2 1 1 20.0\n"
      "002 T1 T9 0\n"
      "003 T1 T2 1 1 20.0\n"
      " \t\n"
      "005 T2 T1 2 2 30.0 1 20.0\n"
      "#end\n"
      "007 T1 T2 1 1 20.0\n");
  run.block.traitPairs = &pairs;
  ASSERT_EQ(run.Run(8), MtMimTaskStatus::kDone);
  const std::string result = run.Result();
  EXPECT_EQ(Count(result, "\n"), 2);
  const std::vector<double> correlations = NumbersAfter(result, "     3   ");
  ASSERT_EQ(correlations.size(), 1u);
  EXPECT_GT(correlations[0], 0.9);  // QTL A moves both traits the same way
  EXPECT_NE(result.find("     5   "), std::string::npos);
  // The settings keep the last line's QTL, sorted.
  EXPECT_EQ(run.settings.qtl[0].count, 2);
  EXPECT_EQ(run.settings.qtl[0].chrom[0], 0);
  EXPECT_EQ(run.settings.qtl[0].pos[1], 30.0);
  EXPECT_EQ(run.block.progress.line, 5);
}

// A trait-pair line with a number the task cannot use is refused with the
// file, the line and the value before any line is fitted.
TEST(MtMimTasksTest, TraitPairLinesWithNumbersTheyCannotHoldAreRefused) {
  const std::pair<std::string, std::string> cases[] = {
      {"002 T1 T2 2147483648 1 20.0", "the QTL count \"2147483648\" is not a whole number"},
      {"002 T1 T2 20 1 20.0", "the QTL count 20 is not between 0 and 19"},
      {"002 T1 T2 1 3 20.0", "the chromosome number 3 is not between 1 and 2"},
      {"002 T1 T2 1 0 20.0", "the chromosome number 0 is not between 1 and 2"},
      {"002 T1 T2 1 1 60.0",
       "the position 60.00 of QTL 1 is not on chromosome 1 (0.00 to 50.00 cM)"},
      {"002 T1 T2 1 1 nan", "the position \"nan\" is not a finite number"},
      {"002 T1 T2 2 1 20.0", "the chromosome number is missing"},
      {"002 T1 T2", "the QTL count is missing"},
  };
  for (const auto& [line, message] : cases) {
    TaskRun run(TwoPopulationSet(), 1);
    SetQtl(run.settings, 0, {{0, 20.0}});
    run.settings.speed = 1;  // Start
    run.settings.traitPairFile = "pairs.txt";
    std::istringstream pairs("heading\n#begin\n001 T1 T2 1 1 20.0\n" + line + "\n#end\n");
    run.block.traitPairs = &pairs;
    EXPECT_EQ(run.Run(8), MtMimTaskStatus::kFailed) << line;
    EXPECT_EQ(run.block.failure, "pairs.txt, line 4: " + message);
    EXPECT_EQ(run.Result().find("     1   "), std::string::npos) << line;
  }
}

// A line that names no trait of the data set (it may list a pair of another
// data set, whose chromosomes its numbers need not fit), or that ends before
// its second trait's name, is skipped: the result file names it in its place
// among the pairs, the task's notes name it, and the other pairs are fitted.
TEST(MtMimTasksTest, TraitPairLinesNamingNoTraitAreSkippedAndNamed) {
  const std::pair<std::string, std::string> cases[] = {
      {"002 Xweight T2 1 1 20.0", "the trait \"Xweight\" is no trait of the data set"},
      {"002 T1 t2 4 9 20.0", "the trait \"t2\" is no trait of the data set"},
      {"002", "the name of trait 1 is missing"},
      {"002 T1", "the name of trait 2 is missing"},
      {" \t002\tT1 \t", "the name of trait 2 is missing"},
  };
  for (const auto& [line, reason] : cases) {
    TaskRun run(TwoPopulationSet(), 1);
    SetQtl(run.settings, 0, {{0, 20.0}});
    run.settings.speed = 1;  // Start
    run.settings.traitPairFile = "pairs.txt";
    std::istringstream pairs("heading\n#begin\n001 T1 T2 1 1 20.0\n" + line +
                             "\n003 T2 T1 1 1 20.0\n#end\n");
    run.block.traitPairs = &pairs;
    EXPECT_EQ(run.Run(8), MtMimTaskStatus::kDone) << line;
    EXPECT_EQ(run.block.failure, "") << line;
    const std::string named = "pairs.txt, line 4: " + reason;
    EXPECT_EQ(run.block.notes, "1 trait-pair line skipped:\n" + named) << line;
    const std::string result = run.Result();
    const size_t first = result.find("     1   ");
    const size_t skipped = result.find("\n         Skipped " + named + "\n");
    const size_t third = result.find("     3   ");
    EXPECT_LT(first, skipped) << result;
    EXPECT_LT(skipped, third) << result;
    EXPECT_NE(third, std::string::npos) << result;
    EXPECT_EQ(run.block.progress.line, 3);
  }
}

// The task fails, saying so, only when the file leaves no pair to fit, and
// names the dialog's Speed box, which gives its first line, and the pair
// lines the file holds that name two traits, numbered from the first line
// after "#begin" (blank lines count, their numbers unread below the first
// line); the lines it skipped are still named. The notes name the first ten
// skipped lines and count the others. The message named the box alone.
TEST(MtMimTasksTest, ATraitPairFileThatLeavesNoPairToFitFailsTheTask) {
  std::string twelve;
  for (int k = 1; k <= 12; ++k) twelve += FormatText("%03d T1 Other%d 0\n", k, k);
  const struct {
    std::string pairs;
    int start;
    std::string holds;  // what the message says the file holds
    std::string notes;
  } cases[] = {
      {"#begin\n001 T1 T9 0\n#end\n", 1, "its one pair line, numbered 1, does not",
       "1 trait-pair line skipped:\npairs.txt, line 2: the trait \"T9\" is no trait of the "
       "data set"},
      {"#begin\n#end\n", 1, "it holds no pair line", ""},
      {"heading\n#begin\n001 T1 T2 0\n#end\n", 2, "it holds one that does, numbered 1", ""},
      {"no begin line\n001 T1 T2 0\n", 1, "it holds no pair line", ""},
      {"#begin\n001 T1 T2 0\n\n003 T1 T9 0\n004 T2 T1 x\n005 T1 T9\n#end\n006 T1 T2 0\n", 5,
       "it holds 2 that do, numbered 1 to 4",
       "1 trait-pair line skipped:\npairs.txt, line 6: the trait \"T9\" is no trait of the "
       "data set"},
      {"#begin\n" + twelve + "#end\n", 1, "none of its 12 pair lines, numbered 1 to 12, does", ""},
  };
  for (const auto& c : cases) {
    TaskRun run(TwoPopulationSet(), 1);
    SetQtl(run.settings, 0, {{0, 20.0}});
    run.settings.speed = c.start;
    run.settings.traitPairFile = "pairs.txt";
    std::istringstream pairs(c.pairs);
    run.block.traitPairs = &pairs;
    EXPECT_EQ(run.Run(8), MtMimTaskStatus::kFailed) << c.pairs;
    EXPECT_EQ(run.block.failure,
              FormatText("No trait pair was fitted: pairs.txt holds no pair line numbered %d or "
                         "more, between \"#begin\" and \"#end\", that names two traits of the "
                         "data set; %s. The Speed box gives the trait-pair task's first line (its "
                         "label reads Start while the task is chosen). ",
                         c.start, c.holds.c_str()))
        << c.pairs;
    if (c.pairs.find("Other") == std::string::npos) {
      EXPECT_EQ(run.block.notes, c.notes) << c.pairs;
      continue;
    }
    std::string notes = "12 trait-pair lines skipped:";
    for (int k = 1; k <= 10; ++k) {
      notes += FormatText("\npairs.txt, line %d: the trait \"Other%d\" is no trait of the data set",
                          k + 1, k);
    }
    EXPECT_EQ(run.block.notes, notes + "\nand 2 more, each named in the result file.");
    EXPECT_EQ(Count(run.Result(), "         Skipped pairs.txt, line "), 12);
  }
}

// On a data set of one trait (two populations make the task available) the
// task says that a pair needs two traits before it reads the trait-pair
// file.
TEST(MtMimTasksTest, TraitPairsOnADataSetOfOneTraitAreRefused) {
  SimulatedPopulation first;
  first.individuals = 50;
  first.traits = 1;
  first.qtl = {{0, 20.0, {2.0}}};
  SimulatedPopulation second = first;
  TaskRun run(SimulatedDataSet(SimulatedMap{}, {first, second}, 7), 2);
  for (int p = 0; p < 2; ++p) run.settings.traits[p].count = 1;
  SetQtl(run.settings, 0, {{0, 20.0}});
  run.settings.speed = 1;
  std::istringstream pairs("#begin\n001 T1  2 1 5.0 1 25.0\n#end\n");
  run.block.traitPairs = &pairs;
  EXPECT_EQ(run.Run(8), MtMimTaskStatus::kFailed);
  EXPECT_EQ(run.block.failure, "A trait pair needs two traits, but the data set has 1. ");
  EXPECT_EQ(pairs.tellg(), 0);
  EXPECT_FALSE(std::filesystem::exists("result.txt"));
}

// The pairs are fitted on the first selected population; when it holds fewer
// traits than the data set, a line naming a trait beyond them is skipped and
// named, and the lines within them are fitted.
TEST(MtMimTasksTest, TraitPairLinesBeyondTheFittedPopulationsTraitsAreSkipped) {
  SimulatedPopulation first;
  first.individuals = 50;
  first.traits = 3;
  first.qtl = {{0, 20.0, {2.0, 2.0, 2.0}}};
  SimulatedPopulation second = first;
  second.traits = 2;
  second.qtl = {{0, 20.0, {2.0, 2.0}}};
  TaskRun run(SimulatedDataSet(SimulatedMap{}, {first, second}, 7), 2);
  run.settings.popIndex[0] = 1;  // population 2 listed first
  run.settings.popIndex[1] = 0;
  SetQtl(run.settings, 0, {{0, 20.0}});
  run.settings.speed = 1;
  run.settings.traitPairFile = "pairs.txt";
  std::istringstream pairs("#begin\n001 T1 T3 1 1 20.0\n002 T2 T1 1 1 20.0\n#end\n");
  run.block.traitPairs = &pairs;
  EXPECT_EQ(run.Run(8), MtMimTaskStatus::kDone);
  EXPECT_EQ(run.block.notes,
            "1 trait-pair line skipped:\npairs.txt, line 2: the trait \"T3\" is no trait of "
            "population 2");
  EXPECT_EQ(Count(run.Result(), "         Skipped pairs.txt, line 2"), 1);
  EXPECT_EQ(run.block.progress.line, 2);
}

TEST(MtMimTasksTest, AFailedFitOrAnUnwritableFileEndsTheTaskAsFailed) {
  TaskRun run(TwoPopulationSet(), 1);
  SetQtl(run.settings, 0, {{0, 20.0}});
  run.settings.traits[0].index[1] = 0;  // one trait twice: V is singular
  EXPECT_EQ(run.Run(0), MtMimTaskStatus::kFailed);
  EXPECT_EQ(run.block.failure.rfind("Fit failed: ", 0), 0u);
  EXPECT_EQ(run.block.failure, run.Model().FitMessage());
  EXPECT_TRUE(std::isnan(run.block.logLikelihood));
  // The next run of the block starts without the old failure.
  run.settings.traits[0].index[1] = 1;
  EXPECT_EQ(run.Run(0), MtMimTaskStatus::kDone);
  EXPECT_EQ(run.block.failure, "");

  TaskRun graph(TwoPopulationSet(), 1);
  SetQtl(graph.settings, 0, {{0, 20.0}});
  graph.settings.speed = 10.0;
  std::filesystem::create_directory("result.qrt");  // the graph file cannot be created
  graph.block.askCreateGraph = [] { return true; };
  EXPECT_EQ(graph.Run(5), MtMimTaskStatus::kFailed);
  EXPECT_EQ(graph.block.failure, "Veltrixpad cannot create the file <result.qrt>. ");
  EXPECT_EQ(graph.block.graphFlag, 0);
  EXPECT_TRUE(std::filesystem::exists("result-sum.txt"));  // the summary is still written
}

TEST(MtMimTasksTest, IndividualsMissingASelectedTraitAreCountedInTheResult) {
  std::unique_ptr<CSourceData> source = TwoPopulationSet();
  for (int i : {0, 4, 9}) source->m_traits[1].m_rawValues[i] = kMissingValue;
  source->m_traits[0].m_rawValues[4] = kMissingValue;  // the same individual again
  source->m_populations[1].m_traitValues[7][0] = kMissingValue;
  TaskRun run(std::move(source));
  SetQtl(run.settings, 0, {{0, 20.0}});
  SetQtl(run.settings, 1, {{0, 20.0}});
  ASSERT_EQ(run.Run(0), MtMimTaskStatus::kDone);
  const std::string result = run.Result();
  const std::string counts =
      "\n3 individual(s) of population 1 left out of the fits: a selected trait is missing\n"
      "\n1 individual(s) of population 2 left out of the fits: a selected trait is missing\n";
  ASSERT_GE(result.size(), counts.size());
  EXPECT_EQ(result.substr(result.size() - counts.size()), counts);

  // A selection without the incomplete trait leaves nobody out.
  TaskRun complete(TwoPopulationSet(), 1);
  SetQtl(complete.settings, 0, {{0, 20.0}});
  ASSERT_EQ(complete.Run(0), MtMimTaskStatus::kDone);
  EXPECT_EQ(complete.Result().find("left out"), std::string::npos);
}

TEST(MtMimTasksTest, ARunningBlockRefusesASecondTaskAndACancelledTaskStops) {
  TaskRun run(TwoPopulationSet(), 1);
  SetQtl(run.settings, 0, {{0, 26.0}});
  run.block.running = true;
  EXPECT_EQ(run.Run(0), MtMimTaskStatus::kBusy);
  run.block.running = false;
  std::atomic<bool> cancel{true};
  run.block.cancel = &cancel;
  EXPECT_EQ(run.Run(2), MtMimTaskStatus::kCancelled);
  EXPECT_EQ(run.settings.qtl[0].pos[0], 26.0);
  EXPECT_FALSE(run.block.running);
  EXPECT_EQ(run.Run(9), MtMimTaskStatus::kUnknownTask);
  EXPECT_EQ(MtMimTaskEndMessage(4, 0), "End of Multi-Trait MIM Epistasis Search!");
  EXPECT_EQ(MtMimTaskEndMessage(2, 0), "End of Multi-Trait MIM QTL Position Optimization!");
}

}  // namespace
