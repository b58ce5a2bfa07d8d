#include "simulation/score_simulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../analyses/mim/simulated_study.h"
#include "../dataset/mcd_test_support.h"
#include "analyses/mim/mim_score_study.h"
#include "foundation/text_scan.h"
#include "simulation/qtl_placement.h"
#include "simulation/replicate_files.h"
#include "simulation/simulated_map.h"
#include "simulation_test_support.h"

namespace {

std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::string_view line : SplitLines(text)) lines.emplace_back(line);
  return lines;
}

class ScoreSimulationTest : public SimulationFilesTest {
 protected:
  // Three replicates of a backcross of 100 individuals, two chromosomes of
  // six markers 10 cM apart, and a trait with a QTL at 40 cM of the second
  // chromosome (h2 0.8); the current data set is replicate 1.
  void SetUp() override {
    SimulationFilesTest::SetUp();
    CSimulationParams params;
    params.m_repnum = 3;
    params.m_samplesize = 100;
    params.m_chromnum = 2;
    params.m_markernum[0] = params.m_markernum[1] = 6;
    params.SizeTraitArrays();
    std::unique_ptr<CSourceData> working = PreparedDataSet(params);
    StartSimulationDraws(params);
    GenerateMarkerPositions(*working, params);
    params.m_traitqtl[0] = 1;
    params.m_chromqtl[0] = {0, 1};
    params.m_qtlpos[0][1] = {40.0};
    params.m_bceffect[0][0][0] = 2.0;
    params.m_heritability[0] = 0.8;
    BuildQtlGenotypeMatrix(params, 0);
    ASSERT_TRUE(WriteSimulationReplicates(params, *working, "", "run"));
    LoadedMcd loaded = LoadMcdText(folder().Read("run.mcd"));
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    data_ = std::move(loaded.data);
  }

  std::vector<std::string> Lines(const std::string& name) const {
    return TextLines(folder().Read(name));
  }
  static ScoreSimulationFiles FromReplicates() {
    ScoreSimulationFiles files;
    files.internal = false;
    files.replicates = "runSimuRep-1.dat";
    return files;
  }

  std::unique_ptr<CSourceData> data_;
};

TEST_F(ScoreSimulationTest, StartProfilesASecondQtlOnEveryReplicateOfACopy) {
  const std::vector<double> before = data_->m_traits[0].m_rawValues;
  ScoreSimulation tool(*data_);
  std::vector<int> shown;
  EXPECT_EQ(tool.Start(FromReplicates(), [&](int r) { shown.push_back(r); }, nullptr),
            "Simulation operation has finished");
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3}));
  const std::string sections =
      "\n=== Replication 1 ===\n1\n\n\n=== Replication 2 ===\n1\n\n\n=== Replication 3 ===\n1\n\n"
      "\n=== End ===\n";
  EXPECT_EQ(folder().Read("ScoreWVals.txt"), sections);
  EXPECT_EQ(folder().Read("ScoreWVals-gsrlt.txt"),
            "\n=== Replication 1 ===\n\n=== Replication 2 ===\n\n=== Replication 3 ===\n"
            "\n=== End ===\n");

  // The profile of replicate 3: 110 positions from 0.01 cM in 1-cM steps,
  // whose largest ratio lies near the QTL at 40 cM.
  const std::vector<std::string> ratios = Lines("LRs.txt");
  ASSERT_EQ(ratios.size(), 110u);
  std::vector<double> values;
  for (const std::string& ratio : ratios) values.push_back(std::atof(ratio.c_str()));
  const auto peak = std::max_element(values.begin(), values.end()) - values.begin();
  EXPECT_NEAR(peak + 0.01, 40.0, 10.0);
  EXPECT_GT(values[static_cast<std::size_t>(peak)], 20.0);

  EXPECT_EQ(data_->m_traits[0].m_rawValues, before);  // the caller's data set stays
  EXPECT_NE(tool.Data().m_traits[0].m_rawValues, before);  // the copy holds replicate 3
}

TEST_F(ScoreSimulationTest, AControlFilesQtlAreListedLastFirst) {
  folder().Write("control.txt", "3\n1 10.0\n2 20.5\n3 30\n");
  ScoreSimulationFiles files;  // the loaded data set
  files.control = "control.txt";
  ScoreSimulation tool(*data_);
  EXPECT_EQ(tool.Start(files, {}, nullptr), "Simulation operation has finished");
  EXPECT_EQ(folder().Read("ScoreWVals.txt"),
            "1 - found 1th QTL   -->   3     30.00\n"
            "1 - found 2th QTL   -->   1     10.00\n"
            "1 - found 3th QTL   -->   2     20.50\n"
            "\n");
  EXPECT_FALSE(Exists("LRs.txt"));
}

TEST_F(ScoreSimulationTest, StartSaysWhatIsMissingBeforeItWrites) {
  struct Case {
    const char* what;
    ScoreSimulationFiles files;
    std::string message;
  };
  ScoreSimulationFiles noFile = FromReplicates();
  noFile.replicates.clear();
  ScoreSimulationFiles missing = FromReplicates();
  missing.replicates = "absent.dat";
  ScoreSimulationFiles badControl;
  badControl.control = "control.txt";
  folder().Write("control.txt", "13\n");
  // A file of NUL bytes is a binary file, as the source-data reader says of
  // a grid file: it was "no replicate file".
  ScoreSimulationFiles binary = FromReplicates();
  binary.replicates = "nul.dat";
  folder().Write("nul.dat", std::string(64, '\0'));
  const Case cases[] = {
      {"no replicate file", noFile, "Please input simulation filename! "},
      {"a file without replicates", missing, "Wrong simulation data filename format! "},
      {"a binary file", binary, "nul.dat, line 1: the file is a binary file, not a text file"},
      {"too many QTL", badControl,
       "The control file <control.txt> must list from 1 to 12 QTL, each with its chromosome "
       "and position. "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScoreSimulation tool(*data_);
    EXPECT_EQ(tool.Start(c.files, {}, nullptr), c.message);
  }
}

TEST_F(ScoreSimulationTest, ACancelStopsBetweenFits) {
  std::atomic<bool> cancel{false};
  ScoreSimulation tool(*data_);
  EXPECT_EQ(tool.Start(FromReplicates(), [&](int r) { cancel = r == 2; }, &cancel), "");
  EXPECT_EQ(folder().Read("ScoreWVals.txt"), "\n=== Replication 1 ===\n1\n\n\n=== Replication 2 ===\n");
}

// Replicate r of the "#TotalRep" range is the file's block of place
// r - first + 1, held to its number: a range "0 2" profiles the file's
// blocks 2 and 3 as replicates 1 and 2 (block 1, replicate 0, is read past),
// and blocks stored 3, 1, 2 or a range "2 3" over blocks numbered from 1
// are refused naming the line, where the blocks were found by their
// numbers wherever they stood. A range that names no replicate from 1 to
// 1000 is said before anything is read, and a file that ends before its
// range when the reading meets its end.
TEST_F(ScoreSimulationTest, StartTakesReplicateRAtItsPlaceInTheRange) {
  const std::string inOrder = folder().Read("runSimuRep-1.dat");
  ScoreSimulation tool(*data_);
  ASSERT_EQ(tool.Start(FromReplicates(), {}, nullptr), "Simulation operation has finished");
  const std::string lastProfile = folder().Read("LRs.txt");
  const std::string body = inOrder.substr(inOrder.find('\n') + 1);
  const size_t second = body.find("#SReplicate 2");
  const size_t third = body.find("#SReplicate 3");
  const std::string reordered = "#TotalRep 1 3\n" + body.substr(third) + body.substr(0, second) +
                                body.substr(second, third - second);
  const std::string file = "runSimuRep-1.dat";
  const std::string fromZero = RenumberedReplicates(inOrder, 0);
  const struct {
    std::string text;
    std::string message;
    std::vector<int> shown;
  } cases[] = {
      {fromZero, "Simulation operation has finished", {1, 2}},
      {reordered,
       file + ", line 2: block 1 of the file is \"#SReplicate 3\", where \"#SReplicate 1\" "
              "belongs",
       {1}},
      {"#TotalRep 2 3\n" + body,
       file + ", line 2: block 1 of the file is \"#SReplicate 1\", where \"#SReplicate 2\" "
              "belongs",
       {2}},
      {"#TotalRep 3 1\n" + body,
       file + ", line 1: \"#TotalRep 3 1\" names no replicate from 1 to 1000",
       {}},
      {RenumberedReplicates(inOrder, 1001),
       file + ", line 1: \"#TotalRep 1001 1003\" names no replicate from 1 to 1000",
       {}},
      {"#TotalRep 1 4\n" + body,
       file + ", line " + std::to_string(std::count(inOrder.begin(), inOrder.end(), '\n')) +
           ": the file holds 3 replicates, #SReplicate 1 to 3, and no block 4",
       {1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, c.text.find('\n')));
    folder().Write(file, c.text);
    folder().Write("LRs.txt", "");
    std::vector<int> shown;
    EXPECT_EQ(tool.Start(
                  FromReplicates(), [&](int r) { shown.push_back(r); }, nullptr),
              c.message);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(folder().Read("LRs.txt"), c.shown.size() > 1 ? lastProfile : "");
  }
}

// R^2 of the regression of the trait on the codes of one marker, by least
// squares.
double MarkerRSquared(const CSourceData& data, int chromosome, int marker) {
  const std::vector<double>& y = data.m_traits[0].m_rawValues;
  const GenotypeColumn& codes = data.m_markers[chromosome][marker].m_genotypes;
  const double n = data.m_sampleSize;
  double sx = 0, sy = 0, sxx = 0, sxy = 0, syy = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(data.m_sampleSize); ++i) {
    const double x = std::atof(codes[i].c_str());
    sx += x;
    sy += y[i];
    sxx += x * x;
    sxy += x * y[i];
    syy += y[i] * y[i];
  }
  const double cxy = sxy - sx * sy / n;
  return cxy * cxy / ((sxx - sx * sx / n) * (syy - sy * sy / n));
}

// A model list of `replicates` replicates, each with seven models: first
// `firstModel` ("1 1 40.0": one QTL at 40 cM of the second chromosome),
// then models of 0 to 5 QTL on both chromosomes.
std::string ModelList(int replicates, const std::string& firstModel) {
  std::string list = "models\n" + std::to_string(replicates) + "\n";
  for (int replicate = 1; replicate <= replicates; ++replicate) {
    list += "replicate\n";
    for (int model = 1; model <= 7; ++model) {
      list += "a\nb\n";
      list += model == 1 ? firstModel : std::to_string(model - 2);
      for (int q = 0; model > 1 && q < model - 2; ++q) {
        list += " " + std::to_string(q % 2) + " " + std::to_string(5 + 15 * (q / 2));
      }
      list += "\n";
    }
  }
  return list;
}

// The fields of a row of "Model-R2.csv".
std::vector<std::string> CsvFields(const std::string& row) {
  std::vector<std::string> fields;
  std::stringstream cells(row);
  for (std::string field; std::getline(cells, field, ',');) fields.push_back(field);
  return fields;
}

TEST_F(ScoreSimulationTest, SummaryTabulatesTheRSquaredOfSevenModelsPerReplicate) {
  folder().Write("models.txt", ModelList(2, "1 1 40.0"));
  ScoreSimulationFiles files = FromReplicates();
  files.modelList = "models.txt";
  ScoreSimulation tool(*data_);
  EXPECT_EQ(tool.Summary(files, {}, nullptr), "Finished  ");
  const std::vector<std::string> rows = Lines("Model-R2.csv");
  ASSERT_EQ(rows.size(), 2u);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::vector<std::string> fields = CsvFields(rows[r]);
    ASSERT_EQ(fields.size(), 15u) << rows[r];
    EXPECT_EQ(fields[0], std::to_string(r + 1));
    for (int model = 1; model <= 7; ++model) {
      EXPECT_EQ(fields[2 * model], model == 1 ? "1" : std::to_string(model - 2));
    }
    EXPECT_EQ(fields[3], "0.000");  // the model without QTL explains nothing
  }
  // Row k is replicate k as the source-data reader reads it on its own: a
  // QTL at a fully known marker explains what the marker's regression
  // explains.
  for (int k = 1; k <= 2; ++k) {
    ASSERT_TRUE(ExtractReplicate("runSimuRep-1.dat", "own.mcd", k));
    const LoadedMcd own = LoadMcdText(folder().Read("own.mcd"));
    ASSERT_EQ(own.result, 1) << own.Failure();
    EXPECT_NEAR(std::atof(rows[static_cast<std::size_t>(k - 1)].substr(2, 5).c_str()),
                MarkerRSquared(*own.data, 1, 4), 0.0006)
        << k;
  }
  // Row k is block k of the file, held to its number: blocks stored 2, 1,
  // 3 are refused naming the line, where row k was the block "#SReplicate
  // k" wherever it stood.
  const std::string inOrder = folder().Read("runSimuRep-1.dat");
  const size_t first = inOrder.find("#SReplicate 1");
  const size_t second = inOrder.find("#SReplicate 2");
  const size_t third = inOrder.find("#SReplicate 3");
  folder().Write("runSimuRep-1.dat",
                 inOrder.substr(0, first) + inOrder.substr(second, third - second) +
                     inOrder.substr(first, second - first) + inOrder.substr(third));
  EXPECT_EQ(tool.Summary(files, {}, nullptr),
            "runSimuRep-1.dat, line 2: block 1 of the file is \"#SReplicate 2\", where "
            "\"#SReplicate 1\" belongs");
}

// A model list of more replicates than the file holds is refused where the
// Summary meets the file's end, saying the replicates the file holds and
// that the list's replicate count counts them from 1, where the refusal
// named only the missing block's number ("#SReplicate 1004" for row 4 of a
// file beginning at 1001).
TEST_F(ScoreSimulationTest, SummaryBeyondTheFileSaysWhatTheFileHolds) {
  const std::string later = RenumberedReplicates(folder().Read("runSimuRep-1.dat"), 1001);
  folder().Write("runSimuRep-2.dat", later);
  folder().Write("models.txt", ModelList(4, "1 1 40.0"));
  ScoreSimulationFiles files = FromReplicates();
  files.replicates = "runSimuRep-2.dat";
  files.modelList = "models.txt";
  ScoreSimulation tool(*data_);
  EXPECT_EQ(tool.Summary(files, {}, nullptr),
            "runSimuRep-2.dat, line " +
                std::to_string(std::count(later.begin(), later.end(), '\n')) +
                ": the file holds 3 replicates, #SReplicate 1001 to 1003, and no block 4; the "
                "replicate count 4 on line 2 of the model list <models.txt> counts the file's "
                "replicates from 1, here 1 to 3");
}

// The profile that Start leaves in "LRs.txt" after the replicate file is
// that of its last replicate as the source-data reader reads it on its own.
TEST_F(ScoreSimulationTest, TheLastProfileIsThatOfTheLastReplicateOnItsOwn) {
  ASSERT_TRUE(ExtractReplicate("runSimuRep-1.dat", "own.mcd", 3));
  const LoadedMcd own = LoadMcdText(folder().Read("own.mcd"));
  ASSERT_EQ(own.result, 1) << own.Failure();
  ScoreSimulation alone(*own.data);
  ASSERT_EQ(alone.Start(ScoreSimulationFiles(), {}, nullptr), "Simulation operation has finished");
  const std::string expected = folder().Read("LRs.txt");
  ScoreSimulation tool(*data_);
  ASSERT_EQ(tool.Start(FromReplicates(), {}, nullptr), "Simulation operation has finished");
  EXPECT_EQ(folder().Read("LRs.txt"), expected);
}

TEST_F(ScoreSimulationTest, SummaryRefusesAModelTheDataSetCannotHold) {
  folder().Write("models.txt", "models\n1\nreplicate\na\nb\n1 5 40.0\n");
  ScoreSimulationFiles files = FromReplicates();
  files.modelList = "models.txt";
  ScoreSimulation tool(*data_);
  EXPECT_EQ(tool.Summary(files, {}, nullptr),
            "Model 1 of replicate 1 in the model list <models.txt> cannot be read. ");
  files.modelList.clear();
  EXPECT_EQ(tool.Summary(files, {}, nullptr), "");
  EXPECT_EQ(folder().Read("Model-R2.csv"), "");
}

// The words of the control file, the model list and the replicate range
// are read whole: "10x" was read as 10, "1.5 10" as chromosome 1 at 0.5 cM
// (the 10 then ignored), a replicate count "2x" as 2 and "#TotalRep 1.5 3"
// as the empty range from 1 to 0.
TEST_F(ScoreSimulationTest, NumbersOfItsFilesAreReadWhole) {
  const std::string control =
      "The control file <control.txt> must list from 1 to 12 QTL, each with its chromosome and "
      "position. ";
  const std::string model =
      "Model 1 of replicate 1 in the model list <models.txt> cannot be read. ";
  std::string replicates = folder().Read("runSimuRep-1.dat");
  replicates.replace(0, replicates.find('\n'), "#TotalRep 1.5 3");
  folder().Write("range.dat", replicates);
  const struct {
    const char* file;
    const char* text;
    std::string message;
  } cases[] = {
      {"control.txt", "1\n1 10x\n", control},
      {"control.txt", "1\n1.5 10\n", control},
      {"models.txt", "models\n2x\nreplicate\na\nb\n1 1 40.0\n",
       "The replicate count \"2x\" on line 2 of the model list <models.txt> is not a whole "
       "number. "},
      {"models.txt", "models\n1\nreplicate\na\nb\n1 1.5 40.0\n", model},
      {"models.txt", "models\n1\nreplicate\na\nb\n1 1 40.0cM\n", model},
      {"range.dat", nullptr, "Wrong simulation data filename format! "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text != nullptr ? c.text : c.file);
    if (c.text != nullptr) folder().Write(c.file, c.text);
    ScoreSimulationFiles files = FromReplicates();
    ScoreSimulation tool(*data_);
    const std::string file = c.file;
    if (file == "models.txt") {
      files.modelList = file;
      EXPECT_EQ(tool.Summary(files, {}, nullptr), c.message);
      continue;
    }
    if (file == "control.txt") {
      files = ScoreSimulationFiles();
      files.control = file;
    } else {
      files.replicates = file;
    }
    EXPECT_EQ(tool.Start(files, {}, nullptr), c.message);
  }
}

class StudyFilesTest : public SimulationFilesTest {};

// A study of 1002 replicates is written as two files, the second holding
// replicates 1001 and 1002. Replicates 1 and 2 of the second file, its
// blocks "#SReplicate 1001" and "#SReplicate 1002", are searched by score
// test and summarised each as that replicate reads on its own as a data
// set, where every search and summary of a study's second file ended at
// once: "the file ends without replicate 1".
TEST_F(StudyFilesTest, EveryFileOfAStudyIsReachedReplicateByReplicate) {
  SimulatedStudy study(1002, 30);
  ASSERT_TRUE(study.Write("big"));
  const std::string file = "bigSimuRep-2.dat";
  ASSERT_TRUE(folder().Read(file).starts_with("#TotalRep 1001 1002\n#SReplicate 1001\n"));
  MimScoreStudySettings settings;
  settings.replications = 20;
  settings.threads = 2;
  std::string expectedResult;
  std::string expectedDetail;
  std::vector<std::unique_ptr<CSourceData>> alone;
  for (int i = 1; i <= 2; ++i) {
    alone.push_back(
        SearchReplicateAlone(file, 1000 + i, i, settings, expectedResult, expectedDetail));
    ASSERT_NE(alone.back(), nullptr);
  }
  std::ifstream replicates(file, std::ios::binary);
  MimScoreStudy search(*study.data);
  std::ostringstream result;
  std::ostringstream detail;
  EXPECT_EQ(RunScoreStudy(search, replicates, file, 1, 2, settings, result, detail), "");
  EXPECT_EQ(result.str(), expectedResult + "\n=== End ===\n");
  EXPECT_EQ(detail.str(), expectedDetail);

  // The Summary's rows 1 and 2: a QTL at the fully known marker at 20 cM
  // of the first chromosome explains what that marker's regression
  // explains in the replicate on its own.
  folder().Write("models.txt", ModelList(2, "1 0 20.0"));
  ScoreSimulationFiles files;
  files.internal = false;
  files.replicates = file;
  files.modelList = "models.txt";
  ScoreSimulation tool(*study.data);
  EXPECT_EQ(tool.Summary(files, {}, nullptr), "Finished  ");
  const std::vector<std::string> rows = TextLines(folder().Read("Model-R2.csv"));
  ASSERT_EQ(rows.size(), 2u);
  for (int i = 1; i <= 2; ++i) {
    const std::vector<std::string> fields = CsvFields(rows[static_cast<std::size_t>(i - 1)]);
    ASSERT_EQ(fields.size(), 15u);
    EXPECT_EQ(fields[0], std::to_string(i));
    EXPECT_NEAR(std::atof(fields[1].c_str()),
                MarkerRSquared(*alone[static_cast<std::size_t>(i - 1)], 0, 2), 0.0006)
        << i;
  }
}

}  // namespace
