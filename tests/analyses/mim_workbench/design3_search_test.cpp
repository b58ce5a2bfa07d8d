// The Design III path of the MIM window without the window: the phases on
// simulated Design III data sets, the permutation thresholds and their
// reading back, and the transfer between the window's model and the
// Design III models.

#include "analyses/mim_workbench/design3_mim_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

#include "analyses/mim_workbench/design3_model_transfer.h"
#include "analyses/mim_workbench/design3_reports.h"
#include "analyses/mim_workbench/design3_thresholds.h"
#include "../../foundation/in_scratch_folder.h"
#include "../../foundation/scratch_directory.h"
#include "design3_fixture.h"
#include "foundation/format_text.h"
#include "foundation/whole_file.h"
#include "results/mapping_result.h"
#include "../../results/saved_result.h"

namespace {

// A file that cannot be opened gives no lines, the same as an empty one, so a caller that needs
// the file must check the count.
std::vector<std::string> FileLines(const std::string& name) {
  std::ifstream in(name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct GraphRow {
  int chromosome = 0;
  double position = 0.0;  // cM
  double lr = 0.0;
};

// The scan rows of the graph file.
std::vector<GraphRow> GraphRows() {
  // Rows count only between "-s" and "-e", and the "=====" rules inside a block are skipped. A
  // file may hold several blocks; their rows are joined in file order.
  std::vector<GraphRow> rows;
  bool inBlock = false;
  for (const std::string& line : FileLines(kD3GraphFileName)) {
    if (line == "-s") inBlock = true;
    else if (line == "-e") inBlock = false;
    else if (inBlock && line.rfind("=====", 0) != 0) {
      std::istringstream words(line);
      GraphRow row;
      int left = 0;
      double morgan = 0.0;
      // The second word is read only to get past it. The position stands in Morgans in the file,
      // so 0.108 becomes 10.8 cM.
      words >> row.chromosome >> left >> morgan >> row.lr;
      row.position = morgan * 100.0;
      rows.push_back(row);
    }
  }
  return rows;
}

// Holds what a phase works on: the simulated data, the model table built from it and the job
// record that joins them. A test calls Open first, then SetModel if the phase needs a start model,
// then Run, and reads the results from record_, table_ and the files in the scratch folder.
class Design3SearchTest : public InScratchFolder {
 protected:
  // Build fills the genotype codes of simulation_, not of the caller's object, so a test that
  // needs them must read simulation_.codes. Open may be called again in one test: it replaces the
  // data and both specs, but the record's other fields, such as the walk speed, keep their values.
  void Open(Design3Simulation simulation) {
    simulation_ = simulation;
    source_ = simulation_.Build();
    BuildD3ModelTable(*source_, 0, 1, simulation.generation, 1e-6, 0, table_);
    // The record holds bare pointers to the members of the fixture. They must be set again after
    // each Build, since the former data set is destroyed when source_ is replaced.
    record_.source = source_.get();
    record_.table = &table_;
    record_.d3WorkSpec = record_.d3SavedSpec = InitialD3Spec();
  }

  // A model of the QTL (chromosome, position) set up as the window does.
  void SetModel(const std::vector<std::pair<int, double>>& qtl) {
    MimModel model;
    for (const auto& [c, x] : qtl) {
      CMimQtlRow row;
      row.chromosome = c;
      row.position = x;
      model.qtl.push_back(row);
    }
    // A failed assertion here leaves only SetModel; the test itself runs on.
    ASSERT_TRUE(SetD3SpecFromModel(model, record_));
  }

  void Run(int phase) {
    record_.d3Phase = phase;
    RunD3Phase(record_);
  }

  Design3Simulation simulation_;
  std::unique_ptr<CSourceData> source_;
  D3ModelTable table_;
  D3JobRecord record_;
};

// The walk starts afresh 0.8 cM behind each left marker: steps of 1 cM give 0.8 to 8.8 between 0
// and 10, and then 10.8, with no trial at 9.8. In these longer intervals the last trial is 1.2 cM
// short of the right marker.
TEST_F(Design3SearchTest, NewModelScansEveryIntervalFromItsMarginsAndKeepsTheLargestLr) {
  const struct {
    std::vector<double> markers;
    std::vector<double> expected;
  } cases[] = {
      {{0, 10, 30},
       {0.8, 1.8, 2.8, 3.8, 4.8, 5.8, 6.8, 7.8, 8.8, 10.8, 11.8, 12.8, 13.8, 14.8, 15.8, 16.8,
        17.8, 18.8, 19.8, 20.8, 21.8, 22.8, 23.8, 24.8, 25.8, 26.8, 27.8, 28.8}},
      // An interval of 1 cM is tried once.
      {{0, 1, 4}, {0.8, 1.8, 2.8}},
  };
  for (const auto& c : cases) {
    Design3Simulation simulation;
    simulation.positions = {c.markers};
    simulation.qtl = {{0, 1, 0.8, 0.2}};
    Open(simulation);
    record_.d3WalkSpeed = 1.0;
    Run(kD3NewModel);
    const std::vector<GraphRow> rows = GraphRows();
    ASSERT_EQ(rows.size(), c.expected.size());
    // Finds the greatest LR of the file independently of the search; of equal values the first row
    // wins. The position the search kept must be that of this row.
    const GraphRow* best = &rows[0];
    for (size_t k = 0; k < rows.size(); ++k) {
      EXPECT_EQ(rows[k].chromosome, 1);
      EXPECT_NEAR(rows[k].position, c.expected[k], 1e-9);
      if (rows[k].lr > best->lr) best = &rows[k];
    }
    EXPECT_EQ(record_.d3QtlCount, 1);
    // The spec counts chromosomes from 0, the graph file from 1, so this 0 is the rows' 1.
    EXPECT_EQ(record_.d3WorkSpec.chromosome[0], 0);
    EXPECT_NEAR(record_.d3WorkSpec.position[0], best->position, 1e-9);
    EXPECT_NE(FileLines(kD3NewModelLogName).size(), 0u);
  }
}

TEST_F(Design3SearchTest, NewModelFindsASimulatedQtlAndItsReadBackModel) {
  Design3Simulation simulation;
  simulation.qtl = {{1, 3, 0.8, 0.3}};  // chromosome 2 at 30 cM
  Open(simulation);
  Run(kD3NewModel);
  ASSERT_EQ(record_.d3QtlCount, 1);
  EXPECT_EQ(record_.d3WorkSpec.chromosome[0], 1);
  EXPECT_NEAR(record_.d3WorkSpec.position[0], 30.0, 5.0);
  // The model read back must agree with the record and with the fitted one-QTL model of the table,
  // in the likelihood as well as in the criterion, which is -2 ln L plus the penalty.
  const MimModel model = ReadD3Model(record_, 0);
  ASSERT_EQ(model.QtlCount(), 1);
  EXPECT_EQ(model.qtl[0].chromosome, 1);
  EXPECT_DOUBLE_EQ(model.logLikelihood, record_.d3LastLogLik);
  EXPECT_NEAR(model.qtl[0].additive, 0.8, 0.2);
  const CMimDesign3Model& fitted = table_.Model(1);
  EXPECT_DOUBLE_EQ(model.criterion, -2.0 * fitted.loglik + fitted.penalty[0]);
}

// The first QTL's scan, a block of every chromosome alike, reads as a
// result also on a data set with an X chromosome.
TEST_F(Design3SearchTest, TheScanGraphOfADataSetWithAnXChromosomeOpens) {
  Design3Simulation simulation;
  simulation.qtl = {{1, 3, 0.8, 0.3}};
  Open(simulation);
  // Marked after Open, when the table is already built. The record points to this same object, so
  // the phase sees the mark.
  source_->m_xChromosome = 1;
  source_->m_xChromosomeWord = "B1";
  Run(kD3NewModel);
  const CMappingResult result(kD3GraphFileName);
  ASSERT_EQ(result.m_errmsg, "");
  ASSERT_EQ(result.m_cnum, 2);
  EXPECT_GT(result.m_ptnum[0][0], 0);
  EXPECT_GT(result.m_ptnum[1][0], 0);
  ExpectSavedResultReadsBackEqual(result, "saved.qrt");
}

// Ordinary least squares of y on x with an intercept: slope and residual
// sum of squares.
struct LeastSquares {
  double slope = 0.0;
  double rss = 0.0;
};
// Sums are taken about the means, and the residual sum is syy - slope * sxy. An x that does not
// vary has sxx = 0 and gets slope 0, so the residual sum is then that of the mean alone; the null
// model below relies on this.
LeastSquares Regress(const std::vector<double>& x, const std::vector<double>& y) {
  const double n = static_cast<double>(x.size());
  double mx = 0.0;
  double my = 0.0;
  for (size_t i = 0; i < x.size(); ++i) {
    mx += x[i] / n;
    my += y[i] / n;
  }
  double sxy = 0.0;
  double sxx = 0.0;
  double syy = 0.0;
  for (size_t i = 0; i < x.size(); ++i) {
    sxy += (x[i] - mx) * (y[i] - my);
    sxx += (x[i] - mx) * (x[i] - mx);
    syy += (y[i] - my) * (y[i] - my);
  }
  const double slope = sxx > 0.0 ? sxy / sxx : 0.0;
  return {slope, syy - slope * sxy};
}
// The normal log likelihood at its greatest, with the variance set to rss / n. It needs rss above
// 0 because of the logarithm.
double NormalLogLikelihood(double rss, double n) {
  return -0.5 * n * (std::log(2.0 * M_PI * rss / n) + 1.0);
}

TEST_F(Design3SearchTest, FullFitOnATypedMarkerIsLeastSquaresOnTheMarkerCodes) {
  Design3Simulation simulation;
  simulation.qtl = {{1, 3, 0.8, 0.3}};
  Open(simulation);
  // At 30 cM the QTL lies exactly on marker 3, whose genotype is known for each individual. The
  // fit then has no unknown genotypes to weigh and must agree with a plain regression on the
  // codes.
  SetModel({{1, 30.0}});
  Run(kD3Estimate);

  const int n = simulation.individuals;
  std::vector<double> x(n);
  std::vector<double> y1(n);
  std::vector<double> y2(n);
  std::vector<double> none(n, 0.0);
  for (int i = 0; i < n; ++i) {
    // The code 0, 1, 2 becomes x = 1, 0, -1, the same scale on which the traits were simulated.
    x[i] = 1.0 - simulation_.codes[1][3][i];
    y1[i] = source_->m_traits[0].m_rawValues[i];
    y2[i] = source_->m_traits[1].m_rawValues[i];
  }
  const LeastSquares b1 = Regress(x, y1);
  const LeastSquares b2 = Regress(x, y2);
  const CMimDesign3Model& model = table_.Model(1);
  // The slope of B1 is a + d and that of B2 is a - d, so half their sum is a and half their
  // difference is d. The simulated 0.8 and 0.3 give slopes near 1.1 and 0.5, hence 1.6 / 2 = 0.8
  // and 0.6 / 2 = 0.3.
  EXPECT_NEAR(model.additive[0], (b1.slope + b2.slope) / 2.0, 1e-3);
  EXPECT_NEAR(model.dominance[0], (b1.slope - b2.slope) / 2.0, 1e-3);
  // The log likelihoods of the two traits add up because their noise is drawn independently.
  const double full = NormalLogLikelihood(b1.rss, n) + NormalLogLikelihood(b2.rss, n);
  EXPECT_NEAR(record_.d3LastLogLik, full, 1e-4 * std::fabs(full));

  // The effect test of the QTL's main effects is the LOD against the trait
  // means alone.
  Run(kD3Effects);
  // Regressing on a column of zeros leaves only the mean of each trait, the model without a QTL.
  const double null = NormalLogLikelihood(Regress(none, y1).rss, n) +
                      NormalLogLikelihood(Regress(none, y2).rss, n);
  const std::vector<std::string> table = FileLines(kD3EffectFileName);
  ASSERT_GE(table.size(), 2u);
  EXPECT_EQ(table[0], "Num  QTL1    QTL2    LOD     Type");
  std::istringstream main(table[1]);
  int line = 0;
  int qtl = 0;
  std::string marker;
  double lod = 0.0;
  main >> line >> qtl >> marker >> lod;
  EXPECT_EQ(qtl, 1);
  EXPECT_EQ(marker, "X");
  // The factor 0.434 is 1 / ln 10 to three digits and turns a difference of natural logarithms
  // into a LOD.
  EXPECT_NEAR(lod, 0.434 * (full - null), 0.01);
  EXPECT_EQ(record_.d3TestCount, 3);
  EXPECT_EQ(table.size(), 6u);  // head, main, empty, rule, additive, dominant
}

TEST_F(Design3SearchTest, TestQtlRemovesAtMostOneQtlTheFirstThatCostsTooLittle) {
  Design3Simulation simulation;
  simulation.qtl = {{0, 2, 0.9, 0.2}, {1, 3, -0.8, 0.0}};
  Open(simulation);
  // Two QTL without effect, at 40 cM of chromosome 1 and 10 cM of chromosome 2.
  SetModel({{0, 20.0}, {0, 40.0}, {1, 10.0}, {1, 30.0}});
  record_.d3Penalty = D3CriterionPenalty(4, simulation.individuals);
  record_.mimCriterion = 5;
  Run(kD3TestQtl);
  // The second and third QTL are both without effect, yet only the second goes. A maintainer who
  // lets the phase remove more must expect the third to go as well.
  ASSERT_EQ(record_.d3QtlCount, 3);
  const std::pair<int, double> expected[] = {{0, 20.0}, {1, 10.0}, {1, 30.0}};
  for (int q = 0; q < 3; ++q) {
    EXPECT_EQ(record_.d3WorkSpec.chromosome[q], expected[q].first) << q;
    // The positions are compared exactly: the remaining QTL close the gap in the list and are not
    // scanned again.
    EXPECT_DOUBLE_EQ(record_.d3WorkSpec.position[q], expected[q].second) << q;
  }
}

TEST_F(Design3SearchTest, RemovingAQtlCarriesThePairFlagsOfTheOthers) {
  Design3Simulation simulation;
  Open(simulation);
  SetModel({{0, 10.0}, {0, 30.0}, {1, 10.0}, {1, 30.0}});
  // Pairs of 4 QTL: (0,1) 0, (0,2) 1, (0,3) 2, (1,2) 3, (1,3) 4, (2,3) 5.
  record_.d3WorkSpec.aadd[3] = 1;  // (1,2)
  record_.d3WorkSpec.adda[5] = 1;  // (2,3)
  record_.d3WorkSpec.aadd[0] = 1;  // (0,1), goes with QTL 1
  // QTL 0, 2 and 3 become 0, 1 and 2. The flag of the old pair (2,3) therefore moves from place 5
  // to place 2 as the pair (1,2), and the flags of (0,1) and (1,2) vanish with QTL 1.
  RemoveD3Qtl(record_, 1);
  EXPECT_EQ(record_.d3QtlCount, 3);
  // Pairs of 3 QTL: (0,1) 0, (0,2) 1, (1,2) 2.
  EXPECT_EQ(record_.d3WorkSpec.aadd[0], 0);
  EXPECT_EQ(record_.d3WorkSpec.aadd[1], 0);
  EXPECT_EQ(record_.d3WorkSpec.adda[2], 1);
  // Places 3 to 5 belong to no pair of three QTL and must be zero, or the next QTL added would
  // come with old flags.
  for (int k = 3; k < 6; ++k) EXPECT_EQ(record_.d3WorkSpec.aadd[k] + record_.d3WorkSpec.adda[k], 0);
  // The old QTL 2, chromosome index 1 at 10 cM, has moved up into the second place.
  EXPECT_DOUBLE_EQ(record_.d3WorkSpec.position[1], 10.0);
  EXPECT_EQ(record_.d3WorkSpec.chromosome[1], 1);
}

TEST_F(Design3SearchTest, AStopDuringThePositionScansKeepsThePositionOfTheQtlBeingScanned) {
  Design3Simulation simulation;
  simulation.positions = {{0, 10, 20, 30, 40, 50}, {0, 10, 20, 30, 40, 50, 60, 70, 80}};
  simulation.qtl = {{0, 2, 0.9, 0.2}, {1, 3, -0.8, 0.0}};
  Open(simulation);
  SetModel({{0, 23.0}, {1, 37.0}});
  // Short steps on a longer second chromosome stretch the scans, so that the stop comes while they
  // are still under way.
  record_.d3WalkSpeed = 0.2;
  std::thread worker([this] { Run(kD3Optimize); });
  while (record_.d3ProgressCount.load() < 1) std::this_thread::yield();
  // Set only after the worker has reported progress, so the stop falls into the running phase and
  // not before it. The results are read after join, when the worker no longer writes to them.
  record_.d3StopFlag = true;
  worker.join();
  EXPECT_EQ(record_.d3WorkSpec.chromosome[1], 1);
  // The start at 37 cM is off the simulated 30 cM on purpose for this check: a scan cut short must
  // not move the QTL to the best position seen so far.
  EXPECT_DOUBLE_EQ(record_.d3WorkSpec.position[1], 37.0);
  EXPECT_EQ(record_.d3QtlCount, 2);
}

TEST_F(Design3SearchTest, PermutationThresholdsAreTheSameOnARerunAndLeaveTheModelsAlone) {
  Design3Simulation simulation;
  simulation.individuals = 60;
  simulation.qtl = {{1, 3, 0.8, 0.3}};
  Open(simulation);
  SetModel({{0, 12.0}, {1, 33.0}});
  // Both are copies, taken before the run, because the table and the record are what the
  // permutations might leave changed.
  const CD3ModelSpec before = record_.d3WorkSpec;
  const std::vector<double> b1 = table_.Model(1).b1values;
  record_.d3PermutationTimes = 20;
  record_.d3WalkSpeed = 2.0;
  ASSERT_EQ(RunD3Permutation(record_), 1);
  const std::string first = ReadWholeFile(kD3ThresholdFileName);
  // The same text in the file on a second run needs the same permutations again and a full return
  // to the starting state after the first run.
  ASSERT_EQ(RunD3Permutation(record_), 1);
  EXPECT_EQ(ReadWholeFile(kD3ThresholdFileName), first);

  EXPECT_EQ(record_.d3QtlCount, 2);
  for (int q = 0; q < 2; ++q) {
    EXPECT_EQ(record_.d3WorkSpec.chromosome[q], before.chromosome[q]);
    EXPECT_EQ(record_.d3WorkSpec.position[q], before.position[q]);
  }
  // Compared for exact equality: the trait values must come back as they were, not merely close.
  EXPECT_EQ(table_.Model(1).b1values, b1);

  const std::vector<std::string> lines = FileLines(kD3ThresholdFileName);
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines[0], "D3PermTimes= 20");
  std::vector<double> values;
  for (size_t r = 1; r < lines.size(); ++r) {
    std::istringstream words(lines[r]);
    int rank = 0;
    double value = 0.0;
    words >> rank >> value;
    EXPECT_EQ(rank, static_cast<int>(r));
    // The rank takes four places and two blanks follow, so rank 7 begins its line with three
    // blanks, the 7 and two blanks.
    EXPECT_EQ(lines[r].substr(0, 6), FormatText("%4d  ", rank));
    // The maxima run from the greatest down; equal neighbours are allowed.
    if (!values.empty()) {
      EXPECT_LE(value, values.back());
    }
    values.push_back(value);
  }
  // Ranks trunc(20 k 0.01) for k = 1, 5, 10, 20, 30.
  const auto thresholds = ReadD3Thresholds();
  ASSERT_TRUE(thresholds.has_value());
  // These count from 0 into the sorted maxima: k = 1 gives trunc(0.2) = 0, the greatest value, and
  // k = 30 gives trunc(6.0) = 6, the seventh.
  const int ranks[5] = {0, 1, 2, 4, 6};
  for (int k = 0; k < 5; ++k) EXPECT_DOUBLE_EQ((*thresholds)[k], values[ranks[k]]) << k;

  // A stopped run writes the first line only, and restores as well.
  record_.d3StopFlag = true;
  // The return value tells a stopped run (0) from a completed one (1).
  EXPECT_EQ(RunD3Permutation(record_), 0);
  EXPECT_EQ(record_.d3PermutationDone, 0);
  EXPECT_EQ(FileLines(kD3ThresholdFileName).size(), 1u);
  EXPECT_EQ(table_.Model(1).b1values, b1);
  EXPECT_EQ(record_.d3QtlCount, 2);
}

TEST(Design3ThresholdFileTest, RefineReadsTheRanksOfItsPercentagesOrNothing) {
  ScratchDirectory folder;
  std::string five_hundred = "D3PermTimes= 500\n";
  // The value of rank r is 1000 - r, so a threshold shows at once which rank it was taken from.
  for (int r = 1; r <= 500; ++r) five_hundred += FormatText("%4d  %f\n", r, 1000.0 - r);
  const struct {
    std::string text;
    const char* problem;  // behind "<file>, "; empty when read
  } cases[] = {
      {five_hundred, ""},
      {"D3PermTimes 2\n   1  3.0\n   2  2.0\n",
       "line 1: the file does not begin with \"D3PermTimes=\" and a positive count"},
      {"D3PermTimes= 0\n",
       "line 1: the file does not begin with \"D3PermTimes=\" and a positive count"},
      {"D3PermTimes= 3\n   1  3.0\n   2  2.0\n", "line 3: the file ends after 2 of its 3 maxima"},
      {"", "line 1: the file does not begin with \"D3PermTimes=\" and a positive count"},
      {"D3PermTimes= 2\n   1  2.0\n   2  3.0\n",
       "line 3: the maximum 3.0 is above the one before it (2); the maxima run in descending "
       "order"},
      {"D3PermTimes= 2\n   1  2.0\n   2  -1.0\n",
       "line 3: the maximum \"-1.0\" is not a finite number from 0 up"},
      {"D3PermTimes= 2\n   1  nan\n   2  1.0\n",
       "line 2: the maximum \"nan\" is not a finite number from 0 up"},
  };
  for (const auto& c : cases) {
    const std::string name = folder.File("D3ThresholdVals.txt");
    // The unnamed stream is closed at the end of this statement, so the text is in the file before
    // it is read. Opening it also empties the file of the case before.
    std::ofstream(name) << c.text;
    std::string problem;
    const auto thresholds = ReadD3Thresholds(name, &problem);
    const bool read = c.problem[0] == '\0';
    // Has to be an assertion, since the thresholds are dereferenced below whenever a read is
    // expected.
    ASSERT_EQ(thresholds.has_value(), read) << c.text.substr(0, 20);
    EXPECT_EQ(problem, read ? "" : name + ", " + c.problem);
    if (!read) continue;
    // Ranks 6, 26, 51, 101 and 151 (0-based 5, 25, 50, 100, 150).
    const double expected[5] = {994, 974, 949, 899, 849};
    for (int k = 0; k < 5; ++k) EXPECT_DOUBLE_EQ((*thresholds)[k], expected[k]);
  }
  EXPECT_FALSE(ReadD3Thresholds(folder.File("missing.txt")).has_value());
}

TEST_F(Design3SearchTest, SummaryReportScalesTheEffectsAndPartitionsTheVariance) {
  // The two generations lie on either side of the limit at 5, where the factor of the pair effects
  // changes.
  for (int generation : {3, 6}) {
    Design3Simulation simulation;
    simulation.generation = generation;
    simulation.qtl = {{0, 2, 0.9, 0.2}, {1, 3, -0.8, 0.0}};
    Open(simulation);
    SetModel({{0, 20.0}, {1, 30.0}});
    // Two QTL have a single pair, at place 0. Without this flag the report would have no AA+DD
    // effect to scale.
    record_.d3WorkSpec.aadd[0] = 1;
    record_.d3Generation = generation;
    Run(kD3Summary);
    const std::string report = ReadWholeFile(kD3SummaryFileName);
    const CMimDesign3Model& model = table_.Model(2);
    const double factor = generation > 5 ? 2.0 : 31.0 / 9.0;
    EXPECT_NE(report.find(FormatText(" 1.  additive   (1)\t%12.4f\n", 2.0 * model.beta[0])),
              std::string::npos);
    // The report numbers the effects from 1 and beta from 0. The main effects of the two QTL take
    // beta[0] to beta[3], so the pair's effect is beta[4] and number 5.
    EXPECT_NE(report.find(FormatText(" 5.  AA+DD (1,2)\t%12.4f\n", factor * model.beta[4])),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("\nD. Phenotyic Variances\n\n"), std::string::npos);
    EXPECT_EQ(report.substr(report.size() - 6), "\n-end\n");
  }
}

}  // namespace
