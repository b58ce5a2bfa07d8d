#include "analyses/mim/mim_score_study.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "../../dataset/mcd_test_support.h"
#include "analyses/mim/mim_candidate_scan.h"
#include "analyses/mim/mim_replicate_reader.h"
#include "foundation/input_numbers.h"
#include "foundation/text_scan.h"
#include "foundation/whole_file.h"
#include "half_sib_grid_reference.h"
#include "platform/headless_services.h"
#include "simulated_study.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::string_view line : SplitLines(text)) lines.emplace_back(line);
  return lines;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  int position = -1;
  for (std::string w = GetNextToken(position, line); !w.empty(); w = GetNextToken(position, line)) {
    words.push_back(w);
  }
  return words;
}

TEST(ScoreStudyTest, PercentilePlacesAndClockSeeds) {
  const struct {
    int k, replications, index;
  } cases[] = {{1, 1000, 10}, {5, 1000, 50}, {10, 1000, 100}, {1, 10, 0}, {10, 10, 1}, {5, 100, 5}};
  for (const auto& c : cases) {
    EXPECT_EQ(ScoreStudyPercentileIndex(c.k, c.replications), c.index)
        << c.k << " " << c.replications;
  }
  // Milliseconds below 10 in a zone at UTC make the word 0: the seed is
  // still a valid state.
  for (std::int64_t now : {0, 5, 999, 123456789}) {
    platform::HeadlessDesktop().SetNowMs(now);
    const std::int32_t seed = ScoreStudySeed();
    EXPECT_GE(seed, 1) << now;
    EXPECT_LE(seed, 2147483646) << now;
  }
}

class ScoreStudyFilesTest : public SimulationFilesTest {
 protected:
  MimScoreStudySettings settings_;
  void SetUp() override {
    SimulationFilesTest::SetUp();
    settings_.replications = 100;
    settings_.threads = 2;
  }
};

TEST_F(ScoreStudyFilesTest, SearchOnTheDataAndItsBootstrapSamples) {
  SimulatedStudy simulated(1);
  ASSERT_TRUE(simulated.Write("one"));
  const std::vector<double> before = simulated.data->m_traits[0].m_rawValues;
  MimScoreStudy study(*simulated.data);
  settings_.bootstrap = "2";
  std::ostringstream result;
  std::ostringstream detail;
  RunScoreReplicate(result, 1, study, settings_, detail, 0);
  const std::vector<std::string> lines = Lines(result.str());
  ASSERT_EQ(lines.size(), 3u);  // repetitions 0, 1 and 2
  for (int i = 0; i < 3; ++i) {
    const std::vector<std::string> words = Words(lines[i]);
    const int found = std::atoi(words[0].c_str());
    ASSERT_EQ(static_cast<int>(words.size()), 1 + 3 * found + 3) << lines[i];
    EXPECT_EQ(words.back(), std::to_string(i));
    if (i == 0) {
      // On the data as they are, the simulated QTL is found first.
      ASSERT_GE(found, 1);
      EXPECT_EQ(words[1], "0");
      EXPECT_NEAR(std::atof(words[2].c_str()), 25.0, 7.0);
    }
  }
  EXPECT_TRUE(detail.str().starts_with("Replication = 1  Bootstrap = 0 QTLs = 1\nmaxW = "));
  EXPECT_EQ(simulated.data->m_traits[0].m_rawValues, before);
}

TEST_F(ScoreStudyFilesTest, StepWithoutAFreePositionIsRefused) {
  SimulatedStudy simulated(1);
  ASSERT_TRUE(simulated.Write("one"));
  // A window that covers both chromosomes leaves the second QTL nowhere.
  simulated.data->m_chromosomeCount = 1;
  MimScoreStudy study(*simulated.data);
  settings_.window = 1000.0;
  std::ostringstream result;
  std::ostringstream detail;
  EXPECT_EQ(RunScoreReplicate(result, 1, study, settings_, detail, 0), -3);
  EXPECT_TRUE(result.str().starts_with("1    0  ")) << result.str();
  EXPECT_NE(detail.str().find("QTLs = 2\nmaxW = -99999"), std::string::npos) << detail.str();
}

TEST_F(ScoreStudyFilesTest, NoScoreReplicationsAcceptNoQtlAndTheStudyRefusesThem) {
  SimulatedStudy simulated(1);
  ASSERT_TRUE(simulated.Write("one"));
  MimScoreStudy study(*simulated.data);
  settings_.replications = 0;
  std::ostringstream result;
  std::ostringstream detail;
  RunScoreReplicate(result, 1, study, settings_, detail, 0);
  EXPECT_TRUE(result.str().starts_with("0  ")) << result.str();
  std::istringstream replicates("#TotalRep 1 1\n");
  std::ostringstream studyResult;
  EXPECT_EQ(RunScoreStudy(study, replicates, "one.dat", 1, 1, settings_, studyResult, detail),
            "The number of score replications must be at least 1, not 0");
  EXPECT_EQ(studyResult.str(), "");
}

// The replicate text of a data set with its genotypes and traits written
// individual by individual, after the map and cross header of the
// replicate's text `head`.
std::string IndividualMajor(const CSourceData& data, const std::string& head) {
  std::string text = head.substr(0, head.find("-start markers")) + "-start individuals markers\n";
  for (int i = 0; i < data.m_sampleSize; ++i) {
    text += "I" + std::to_string(i + 1);
    for (int c = 0; c < data.m_chromosomeCount; ++c) {
      for (int k = 0; k < data.m_markerCounts[c]; ++k)
        text += " " + data.m_markers[c][k].m_genotypes[i];
    }
    text += "\n";
  }
  text += "-stop individuals markers\n-start individuals traits Trait_1\n";
  for (int i = 0; i < data.m_sampleSize; ++i) {
    text +=
        "I" + std::to_string(i + 1) + " " + std::to_string(data.m_traits[0].m_rawValues[i]) + "\n";
  }
  return text + "-stop individuals traits\n-quit\n-end\n";
}

TEST_F(ScoreStudyFilesTest, ReplicateFilesOfBothLayouts) {
  SimulatedStudy simulated(3);
  ASSERT_TRUE(simulated.Write("sim"));
  // The same three replicates written individual by individual.
  std::ifstream markerMajor("simSimuRep-1.dat");
  std::string individualMajor = "#TotalRep 1 3\n";
  CSourceData copy(100, 2, 6);
  simulated.data->CopyTo(copy);
  ReplicateBlocks blocks(markerMajor, "simSimuRep-1.dat");
  for (int k = 1; k <= 3; ++k) {
    MimReplicateBlock block;
    ASSERT_EQ(blocks.Read(k, block), "");
    ASSERT_EQ(ParseReplicateData(block, "simSimuRep-1.dat", copy), "");
    individualMajor += "#SReplicate " + std::to_string(k) + "\n" +
                       IndividualMajor(copy, block.text) + "#EReplicate " + std::to_string(k) +
                       "\n";
  }
  std::string results[2];
  for (int layout = 0; layout < 2; ++layout) {
    std::ifstream fromFile("simSimuRep-1.dat");
    std::istringstream fromText(individualMajor);
    std::istream& replicates = layout == 0 ? static_cast<std::istream&>(fromFile) : fromText;
    MimScoreStudy study(*simulated.data);
    std::ostringstream result;
    std::ostringstream detail;
    EXPECT_EQ(RunScoreStudy(study, replicates, "sim.dat", 2, 3, settings_, result, detail), "");
    results[layout] = result.str();
  }
  // Replicate 1 is read past; each searched replicate has its header and
  // its result line. The layouts hold the same values (the headless clock
  // gives both runs the same weights).
  const std::vector<std::string> lines = Lines(results[0]);
  ASSERT_EQ(lines.size(), 8u) << results[0];
  EXPECT_EQ(lines[1], "=== Replication 2 ===");
  EXPECT_EQ(lines[4], "=== Replication 3 ===");
  EXPECT_EQ(lines[7], "=== End ===");
  EXPECT_EQ(Words(lines[2])[1], "0");
  EXPECT_EQ(Words(lines[5])[1], "0");
  EXPECT_EQ(results[1], results[0]);
}

// A simulation run's own replicate file is searched as its replicates are
// on their own: replicate k from the file gives, line for line, the search
// on the data set that the source-data reader makes of replicate k alone.
TEST_F(ScoreStudyFilesTest, SimulatedReplicatesSearchAsTheirOwnDataSets) {
  SimulatedStudy simulated(3, 30);
  ASSERT_TRUE(simulated.Write("sim"));
  settings_.replications = 20;
  std::string expectedResult;
  std::string expectedDetail;
  for (int k = 2; k <= 3; ++k) {
    ASSERT_NE(SearchReplicateAlone("simSimuRep-1.dat", k, k, settings_, expectedResult,
                                   expectedDetail),
              nullptr);
  }
  std::ifstream file("simSimuRep-1.dat");
  MimScoreStudy study(*simulated.data);
  std::ostringstream result;
  std::ostringstream detail;
  EXPECT_EQ(RunScoreStudy(study, file, "simSimuRep-1.dat", 2, 3, settings_, result, detail), "");
  EXPECT_EQ(result.str(), expectedResult + "\n=== End ===\n");
  EXPECT_EQ(detail.str(), expectedDetail);
}

TEST_F(ScoreStudyFilesTest, FaultyReplicatesEndTheStudyWithTheirMessage) {
  SimulatedStudy simulated(1, 20);
  ASSERT_TRUE(simulated.Write("sim"));
  std::ifstream file("simSimuRep-1.dat");
  std::stringstream whole;
  whole << file.rdbuf();
  const std::string good = whole.str();
  const std::string body = good.substr(good.find('\n') + 1);  // without "#TotalRep"
  const size_t traits = body.find("-start traits");
  std::string badValue = body;
  badValue.replace(badValue.find(' ', traits + 20), 1, " x");
  badValue.replace(0, 13, "#SReplicate 2");
  const struct {
    std::string second;
    std::string message;
  } cases[] = {
      {"#SReplicate 2\n-traits 1\n", "replicate 2 ends before its #EReplicate line"},
      {"#SReplicate 2\n-traits 1\n-start markers\nMK-1-1 2 2\n#EReplicate 2\n",
       "Could not find token '-maximum', in replicate 2 of <sim.dat>"},
      {badValue.substr(0, badValue.find("#EReplicate")) + "#EReplicate 2\n", "Trait value 'x"},
  };
  for (const auto& c : cases) {
    std::istringstream replicates("#TotalRep 1 2\n" + body + c.second);
    MimScoreStudy study(*simulated.data);
    std::ostringstream result;
    std::ostringstream detail;
    settings_.replications = 20;
    const std::string message =
        RunScoreStudy(study, replicates, "sim.dat", 1, 2, settings_, result, detail);
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    // Replicate 1 was searched before replicate 2 failed.
    EXPECT_TRUE(result.str().starts_with("\n=== Replication 1 ===\n")) << result.str();
    EXPECT_EQ(result.str().find("=== End ==="), std::string::npos);
  }
}

// Replicate i is the file's i-th block, held to its place: replicates 2 and
// 3 of a file whose range begins at 1001 are its blocks "#SReplicate 1002"
// and "#SReplicate 1003", searched under the headers 2 and 3, where a file
// of a study's later replicates ended at once. Blocks stored 3, 1, 2, a
// damaged block line and a block closed by another number are refused
// naming the line, where the blocks were found by their numbers wherever
// they stood; a range that names no replicate is said before anything is
// read, and a file that ends before the range after the replicates before
// it were searched, saying the replicates the file holds and that From and
// To count them from 1, where it named the missing block's number only
// ("#SReplicate 1004" for replicate 4 of a file beginning at 1001).
TEST_F(ScoreStudyFilesTest, ReplicatesAreTheBlocksOfTheirPlaces) {
  SimulatedStudy simulated(3, 20);
  ASSERT_TRUE(simulated.Write("sim"));
  const std::string inOrder = ReadWholeFile("simSimuRep-1.dat");
  std::vector<std::string> blocks;
  for (size_t at = inOrder.find("#SReplicate"); at != std::string::npos;) {
    const size_t next = inOrder.find("#SReplicate", at + 1);
    blocks.push_back(inOrder.substr(at, next == std::string::npos ? next : next - at));
    at = next;
  }
  ASSERT_EQ(blocks.size(), 3u);
  // The same replicates numbered as a study's second file numbers them.
  const std::string later = RenumberedReplicates(inOrder, 1001);
  const std::string reordered = "#TotalRep 1 3\n" + blocks[2] + blocks[0] + blocks[1];
  std::string damaged = inOrder;
  damaged.replace(damaged.find("#SReplicate 2"), 13, "#SReplicate two");
  std::string otherEnd = inOrder;
  otherEnd.replace(otherEnd.find("#EReplicate 2"), 13, "#EReplicate 3");
  settings_.replications = 20;
  const auto search = [&](const std::string& text, int first, int last, std::string& result) {
    std::istringstream replicates(text);
    MimScoreStudy study(*simulated.data);
    std::ostringstream out;
    std::ostringstream detail;
    const std::string message =
        RunScoreStudy(study, replicates, "sim.dat", first, last, settings_, out, detail);
    result = out.str();
    return message;
  };
  std::string expected;
  std::string result;
  ASSERT_EQ(search(inOrder, 2, 3, expected), "");
  EXPECT_EQ(search(later, 2, 3, result), "");
  EXPECT_EQ(result, expected);

  const std::string withoutEnd = expected.substr(0, expected.find("\n=== End ===\n"));
  const auto lineOf = [](const std::string& text, const char* what) {
    return "sim.dat, line " + std::to_string(LineNumberAt(text, text.find(what))) + ": ";
  };
  // The study's files end alike.
  const std::string lastLine =
      "sim.dat, line " + std::to_string(std::count(inOrder.begin(), inOrder.end(), '\n')) + ": ";
  const struct {
    const std::string& text;
    int first;
    int last;
    std::string message;
    std::string searched;  // the result before the message
  } refused[] = {
      {inOrder, 3, 1, "The replications from 3 to 1 name no replicate. ", ""},
      {inOrder, 2, 4,
       lastLine + "the file holds 3 replicates, #SReplicate 1 to 3, and no block 4; Replications "
                  "From and To count the file's replicates from 1, here 1 to 3",
       withoutEnd},
      {later, 4, 5,
       lastLine + "the file holds 3 replicates, #SReplicate 1001 to 1003, and no block 4; "
                  "Replications From and To count the file's replicates from 1, here 1 to 3",
       ""},
      {reordered, 2, 3,
       lineOf(reordered, "#SReplicate 3") +
           "block 1 of the file is \"#SReplicate 3\", where \"#SReplicate 1\" belongs",
       ""},
      {damaged, 2, 3,
       lineOf(damaged, "#SReplicate two") +
           "the line \"#SReplicate two\" gives no replicate number",
       ""},
      {otherEnd, 3, 3,
       lineOf(otherEnd, "#EReplicate 3") +
           "\"#EReplicate 3\" ends the block \"#SReplicate 2\" (line " +
           std::to_string(LineNumberAt(otherEnd, otherEnd.find("#SReplicate 2"))) +
           ") without that number",
       ""},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(search(c.text, c.first, c.last, result), c.message);
    EXPECT_EQ(result, c.searched);
  }
}

// The score statistic of a QTL with priors P(first gamete) `first` whose
// effect is held at zero, the mean and SD at `fit`: each individual's score
// of the effect less its projection on the scores of the mean and the
// variance, by the information of the complete data.
double ScoreOfHeldQtl(const std::vector<double>& y, const std::vector<double>& first,
                      const ReferenceFit& fit) {
  const double s = 1.0 / (fit.sigma * fit.sigma);
  const double n = static_cast<double>(y.size());
  double hem = 0.0, hev = 0.0, hmv = 0.0, hvv = 0.0;
  for (size_t i = 0; i < y.size(); ++i) {
    const double r = y[i] - fit.mean;
    const double x = first[i] - 0.5;  // the expected design value
    hem -= s * x;
    hev -= s * s * r * x;
    hmv -= s * s * r;
    hvv -= s * s * (s * r * r - 0.5);
  }
  const double hmm = -s * n;
  const double det = hmm * hvv - hmv * hmv;
  const double gm = (hem * hvv - hev * hmv) / det;
  const double gv = (hev * hmm - hem * hmv) / det;
  double sum = 0.0, squares = 0.0;
  for (size_t i = 0; i < y.size(); ++i) {
    const double r = y[i] - fit.mean;
    const double u = s * r * (first[i] - 0.5) - gm * s * r - gv * s * (0.5 * s * r * r - 0.5);
    sum += u;
    squares += u * u;
  }
  return sum * sum / squares;
}

// On half-sib data the study's fit at each candidate and its score test of
// the new QTL's effect held at zero read the data set's grid: the effects
// of the QTL it takes and the first step's W equal fits on the grid made
// here.
TEST_F(ScoreStudyFilesTest, OnTheHalfSibExampleEveryFitReadsTheGrid) {
  const LoadedMcd example = LoadHalfSibExample();
  ASSERT_EQ(example.result, 1) << example.Failure();
  MimScoreStudy study(*example.data);
  settings_.replications = 20;
  std::ostringstream result;
  std::ostringstream detail;
  RunScoreReplicate(result, 1, study, settings_, detail, 0);
  const std::vector<std::string> words = Words(Lines(result.str())[0]);
  const int found = std::atoi(words[0].c_str());
  ASSERT_GE(found, 1) << result.str();
  const HalfSibGridFile grid;
  const std::vector<double>& weight = study.A().traitval;
  GridModel model;
  for (int q = 0; q < found; ++q) {
    model.qtl.emplace_back(std::atoi(words[1 + 2 * q].c_str()),
                           std::atof(words[2 + 2 * q].c_str()));
    const ReferenceFit fit = FitOnHalfSibGrid(grid, weight, model);
    EXPECT_NEAR(std::atof(words[1 + 2 * found + q].c_str()), fit.beta[q], 1e-3) << q;
  }
  std::vector<double> y;
  std::vector<double> first;
  const std::vector<double> priors = grid.Priors(model.qtl[0].first, model.qtl[0].second);
  for (size_t i = 0; i < weight.size(); ++i) {
    if (!IsPresentTraitValue(weight[i])) continue;
    y.push_back(weight[i]);
    first.push_back(priors[i]);
  }
  const double w = ScoreOfHeldQtl(y, first, FitOnHalfSibGrid(grid, weight, {{model.qtl[0]}, {}}));
  double maxW = 0.0;
  int chromosome = -1;
  double position = 0.0;
  ASSERT_EQ(std::sscanf(Lines(detail.str())[1].c_str(), "maxW = %lf (%d,%lf)", &maxW, &chromosome,
                        &position),
            3);
  EXPECT_EQ(chromosome, model.qtl[0].first);
  EXPECT_NEAR(position, model.qtl[0].second, 0.05);
  EXPECT_NEAR(maxW, w, 0.006);  // written with two decimals
}

// A bootstrap repetition on half-sib data draws individuals with their
// grid probabilities. The drawn individuals are read back from the trait
// values the first step's model holds (the example's weights are
// distinct); the step's maxW, the effect of the QTL it takes, and a fit of
// a worker's copy of that model at another place equal fits made here on
// those individuals' own grid rows.
TEST_F(ScoreStudyFilesTest, HalfSibBootstrapSamplesKeepTheirGridRows) {
  const LoadedMcd example = LoadHalfSibExample();
  ASSERT_EQ(example.result, 1) << example.Failure();
  MimScoreStudy study(*example.data);
  settings_.replications = 20;
  settings_.bootstrap = "1";
  std::ostringstream result;
  std::ostringstream detail;
  RunScoreReplicate(result, 1, study, settings_, detail, 0);
  CMimTwoGenotypeModel& model = *study.Models()[1];
  const std::vector<double>& weight = study.A().traitval;
  std::vector<int> drawn;
  for (double y : model.yval) {
    ASSERT_EQ(std::count(weight.begin(), weight.end(), y), 1) << y;
    drawn.push_back(static_cast<int>(std::find(weight.begin(), weight.end(), y) - weight.begin()));
  }
  ASSERT_EQ(drawn.size(), weight.size());
  // A bootstrap sample of 100 repeats individuals (all distinct: 1e-42).
  ASSERT_LT(std::set<int>(drawn.begin(), drawn.end()).size(), drawn.size());
  const HalfSibGridFile grid = HalfSibGridFile().Rows(drawn);

  const std::string step = "Replication = 1  Bootstrap = 1 QTLs = 1\n";
  const size_t at = detail.str().find(step);
  ASSERT_NE(at, std::string::npos) << detail.str();
  double maxW = 0.0;
  int chromosome = -1;
  double position = 0.0;
  ASSERT_EQ(std::sscanf(detail.str().c_str() + at + step.size(), "maxW = %lf (%d,%lf)", &maxW,
                        &chromosome, &position),
            3);
  const GridModel taken{{{chromosome, position}}, {}};
  const ReferenceFit fit = FitOnHalfSibGrid(grid, model.yval, taken);
  EXPECT_NEAR(maxW, ScoreOfHeldQtl(model.yval, grid.Priors(chromosome, position), fit), 0.006);
  const std::vector<std::string> words = Words(Lines(result.str())[1]);
  const int found = std::atoi(words[0].c_str());
  if (found >= 1) {
    EXPECT_NEAR(std::atof(words[1 + 2 * found].c_str()), fit.beta[0], 1e-3);
  }

  MimWorkerModels<CMimTwoGenotypeModel> copies(model, 2);
  const int chromosomes[] = {2};
  const double positions[] = {30.0};
  const int flags[] = {1};
  copies[1].SetMainEffects(flags);
  copies[1].SetEpistasis(flags);
  copies[1].SetQtlPositions(chromosomes, positions);
  copies[1].Fit(1, 3, -1, -1);
  EXPECT_NEAR(copies[1].beta[0], FitOnHalfSibGrid(grid, model.yval, {{{2, 30.0}}, {}}).beta[0],
              1e-3);
}

// The replicates of a simulated backcross file made half-sib replicates
// (their cross, the four half-sib symbols and two sire gamete lines of the
// twelve markers), naming the probability file `probabilities` when it is
// not empty.
std::string HalfSibReplicates(std::string text, const std::string& probabilities) {
  const std::string extra =
      "o- O1\noo O2\nAo O3\nao O4\n-start sire gametes\nsire1 1 2 1 2 1 2 1 2 1 2 1 2\n"
      "sire2 2 1 2 1 2 1 2 1 2 1 2 1\n-stop sire gametes\n";
  const auto each = [&text](const std::string& at, const std::string& with) {
    for (size_t found = text.find(at); found != std::string::npos;
         found = text.find(at, found + with.size() + 1)) {
      text.insert(found, with);
    }
  };
  for (size_t found = text.find("-Cross B1"); found != std::string::npos;
       found = text.find("-Cross B1", found + 1)) {
    text.replace(found, 9, "-Cross HS-SF");
  }
  each("-start markers", extra);
  if (!probabilities.empty()) each("-quit", "-ProbFile " + probabilities + "\n");
  return text;
}

TEST_F(ScoreStudyFilesTest, HalfSibReplicatesReadTheirProbabilityBlocks) {
  SimulatedStudy simulated(2, 20);
  ASSERT_TRUE(simulated.Write("sim"));
  simulated.data->m_halfSib = 1;  // half-sib data, as its replicates are
  simulated.data->m_crossType = "HS-SF";
  const std::string backcross = ReadWholeFile("simSimuRep-1.dat");
  settings_.replications = 20;
  {
    // Without a "-ProbFile" line there is no probability file to read.
    std::istringstream replicates(HalfSibReplicates(backcross, ""));
    MimScoreStudy study(*simulated.data);
    std::ostringstream result;
    std::ostringstream detail;
    EXPECT_EQ(RunScoreStudy(study, replicates, "sim.dat", 1, 2, settings_, result, detail),
              "The probability file <> cannot be opened");
  }
  // Each replicate names the file; it holds one block per replicate with
  // 101 points on each chromosome of 50 cM.
  const std::string named = HalfSibReplicates(backcross, "probabilities.txt");
  std::ofstream probabilities("probabilities.txt");
  probabilities << "#TotalRep 1 2\n";
  for (int k = 1; k <= 2; ++k) {
    probabilities << "#SReplicate " << k << "\n";
    for (int row = 0; row < 2 + 20; ++row) {
      for (int c = 0; c < 2; ++c) {
        for (int p = 0; p < 101; ++p) {
          probabilities << (row == 0 ? c + 1 : (row == 1 ? 0.5 * p : 0.5)) << " ";
        }
      }
      probabilities << "\n";
    }
    probabilities << "#EReplicate " << k << "\n";
  }
  probabilities.close();
  std::istringstream replicates(named);
  MimScoreStudy study(*simulated.data);
  std::ostringstream result;
  std::ostringstream detail;
  EXPECT_EQ(RunScoreStudy(study, replicates, "sim.dat", 2, 2, settings_, result, detail), "");
  EXPECT_EQ(study.Data().m_gridPointCounts, (std::vector<int>{101, 101}));
  EXPECT_EQ(study.A().hsflag, 1);
  EXPECT_TRUE(result.str().starts_with("\n=== Replication 2 ===\n")) << result.str();

  // A damaged "#SReplicate" line in the probability file, and its blocks
  // stored 2 then 1, are refused naming the line: replicate 1 took the
  // probabilities of block 2.
  const std::string grid = ReadWholeFile("probabilities.txt");
  const size_t second = grid.find("#SReplicate 2");
  std::string damaged = grid;
  damaged.replace(damaged.find("#SReplicate 1"), 13, "#SReplicat 1");
  const struct {
    std::string grid;
    const char* message;
  } refused[] = {
      {damaged,
       "probabilities.txt, line 25: \"#EReplicate 1\" closes no block: its #SReplicate line is "
       "missing or damaged"},
      {"#TotalRep 1 2\n" + grid.substr(second) + grid.substr(14, second - 14),
       "probabilities.txt, line 2: block 1 of the file is \"#SReplicate 2\", where \"#SReplicate "
       "1\" belongs"},
  };
  for (const auto& c : refused) {
    std::ofstream("probabilities.txt") << c.grid;
    std::istringstream again(named);
    MimScoreStudy other(*simulated.data);
    EXPECT_EQ(RunScoreStudy(other, again, "sim.dat", 1, 2, settings_, result, detail), c.message);
  }

  // A NUL byte in the probability file, or a file of them, is a binary file,
  // as the data set's own grid reader says: the byte was read as the
  // probability "0" of "0<NUL>5" that is no number from 0 to 1, and a file
  // of NUL bytes held "no replicate"; a replicate file of them was no
  // replicate file.
  std::string withNul = grid;
  withNul.replace(withNul.find("\n0.5 ", second) + 1, 4, std::string("0\0" "5 ", 4));
  const std::string binary = ", line 1: the file is a binary file, not a text file";
  const struct {
    std::string grid;
    std::string replicates;
    std::string message;
  } binaries[] = {
      {withNul, named, "probabilities.txt, line 29: the file is a binary file, not a text file"},
      {std::string(300, '\0'), named, "probabilities.txt" + binary},
      {grid, std::string(300, '\0'), "sim.dat" + binary},
  };
  for (const auto& c : binaries) {
    std::ofstream("probabilities.txt", std::ios::binary) << c.grid;
    std::istringstream again(c.replicates);
    MimScoreStudy other(*simulated.data);
    EXPECT_EQ(RunScoreStudy(other, again, "sim.dat", 1, 2, settings_, result, detail), c.message);
  }
}

}  // namespace
