// The MIM window's jobs on half-sib data, on a simulated half-sib data set:
// the model of "mimrlt.eqt" goes to the dense models up to 9 QTL and to the
// sparse ones from 10, and the fit hands back its own effects; the jobs of
// the MIM library run on the data set itself.

#include "analyses/mim_workbench/half_sib_mim_jobs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <sstream>

#include "analyses/mim/mim_model_text.h"
#include "analyses/mim_workbench/mim_command_line.h"
#include "analyses/mim_workbench/mim_worker.h"
#include "foundation/whole_file.h"
#include "../../foundation/in_scratch_folder.h"
#include "../support/simulated_half_sib_data.h"

namespace {

class HalfSibJobsTest : public InScratchFolder {
 protected:
  void SetUp() override {
    InScratchFolder::SetUp();
    source_ = SimulatedHalfSibData(SimulatedMap{}, 80, {{0, 20.0, {1.5}}, {1, 30.0, {-1.2}}}, 17);
    ASSERT_TRUE(BuildHalfSibMimModels(*source_, 0, models_));
    job_.mimSourceData = source_.get();
  }

  // Writes the QTL (chromosome, position) and AA pairs to "mimrlt.eqt".
  void WriteModel(const std::vector<std::pair<int, double>>& qtl,
                  const std::vector<std::pair<int, int>>& pairs) {
    std::vector<CMimQtlRow> rows(qtl.size());
    for (size_t q = 0; q < qtl.size(); ++q) {
      rows[q].chromosome = qtl[q].first;
      rows[q].position = qtl[q].second;
    }
    std::vector<CMimEpistasisRow> pairRows(pairs.size());
    for (size_t k = 0; k < pairs.size(); ++k) {
      pairRows[k].qtl1 = pairs[k].first;
      pairRows[k].qtl2 = pairs[k].second;
      pairRows[k].flagAA = 1;
    }
    ASSERT_TRUE(WriteMimModelFile(0, static_cast<int>(rows.size()), rows.data(),
                                  static_cast<int>(pairRows.size()), pairRows.data(), *source_,
                                  0.0, 0.0));
  }

  struct ModelRead {
    int count = 0;
    int pairCount = 0;
    std::vector<CMimQtlRow> qtl = std::vector<CMimQtlRow>(kMimMaxQtlRows);
    double logLikelihood = 0.0;
  };
  ModelRead ReadNewModel() {
    ModelRead model;
    std::vector<CMimEpistasisRow> pairs(kMimMaxPairRows);
    double criteria[2] = {0, 0};
    ReadNewModelFile(model.count, model.qtl.data(), model.pairCount, pairs.data(), *source_,
                     criteria);
    model.logLikelihood = criteria[0];
    return model;
  }

  // The LR column of an effect table.
  static std::vector<double> TableLrs(const std::string& table) {
    std::vector<double> lrs;
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      int number = 0;
      int qtl = 0;
      std::string x;
      double lr = 0.0;
      if (words >> number >> qtl >> x >> lr && x == "X") lrs.push_back(lr);
    }
    return lrs;
  }

  // Runs the job as the window's worker does, with the half-sib hook.
  MimJobOutcome RunWorker(int code) {
    job_.mimJobCode = code;
    MimInProcessJobs hooks;
    hooks.halfSib = [this](MimJobRecord& job) { return RunHalfSibMimJob(job, models_, state_); };
    outcome_ = RunMimJob(job_, hooks);
    return outcome_;
  }

  // Writes a model of n QTL spread over both chromosomes to "mimrlt.eqt".
  void WriteModel(int n) {
    std::vector<CMimQtlRow> rows(n);
    for (int q = 0; q < n; ++q) {
      rows[q].chromosome = q % 2;
      rows[q].position = 3.0 + 5.0 * (q / 2);
      rows[q].additive = 0.1;
    }
    ASSERT_TRUE(WriteMimModelFile(0, n, rows.data(), 0, nullptr, *source_, 0.0, 0.0));
  }

  MimJobOutcome Run(int code) {
    job_.mimJobCode = code;
    return RunHalfSibMimJob(job_, models_, state_);
  }

  std::unique_ptr<CSourceData> source_;
  HalfSibMimModels models_;
  HalfSibJobState state_;
  MimJobRecord job_;
  MimJobOutcome outcome_;
};

TEST_F(HalfSibJobsTest, NineQtlAreFittedDenseAndTenSparseEachHandingBackItsEffects) {
  for (int n : {9, 10}) {
    WriteModel(n);
    ASSERT_TRUE(Run(kMimEstimate).Done()) << n;
    CMtMimModelBase& used = models_.Model(n);
    EXPECT_EQ(models_.IsSparse(n), n == 10);
    EXPECT_EQ(used.Pop(0).m_qtlnum, n);
    EXPECT_DOUBLE_EQ(state_.mtLogLikelihood, used.logLkVal);

    int count = 0;
    int pairCount = 0;
    std::vector<CMimQtlRow> rows(kMimMaxQtlRows);
    std::vector<CMimEpistasisRow> pairs(kMimMaxPairRows);
    double criteria[2] = {0, 0};
    ASSERT_EQ(ReadNewModelFile(count, rows.data(), pairCount, pairs.data(), *source_, criteria), 1);
    ASSERT_EQ(count, n);
    EXPECT_NEAR(criteria[0], used.logLkVal, 1e-3);
    double largest = 0.0;
    for (int q = 0; q < n; ++q) {
      EXPECT_NEAR(rows[q].additive, used.Pop(0).effect[0][q], 1e-4) << n << " " << q;
      largest = std::max(largest, std::fabs(rows[q].additive));
    }
    EXPECT_GT(largest, 0.3);  // fitted, not the 0.1 the model file started from

    // The effect tests take the same class: one table line per QTL from
    // the dense model, the final model's heading from the sparse one.
    ASSERT_TRUE(Run(kMimEffects).Done());
    const std::string table = ReadWholeFile("qtltestall.txt");
    if (n == 9) {
      EXPECT_EQ(table.rfind("Num   QTL1   QTL2       LR        Type\n", 0), 0u);
      EXPECT_NE(table.find(" 9      X"), std::string::npos);
    } else {
      EXPECT_NE(table.find("Final Model <WHOLE>"), std::string::npos);
      EXPECT_NE(table.find("Model <P-1,T-1,E-10> = 0.0"), std::string::npos);
    }
  }
}

// The library's jobs, run by the worker on the half-sib data set itself:
// the backward tests keep what passes the criterion and hand back the
// model's fit as the half-sib estimate gives it; no "cmd.txt" is written.
TEST_F(HalfSibJobsTest, BackwardTestsRunInTheLibraryOnTheDataSet) {
  // The two simulated QTL, a third far from both, an AA effect of the first
  // two; criterion 5 (3 ln n) for both tests.
  WriteModel({{0, 20.0}, {0, 45.0}, {1, 30.0}}, {{0, 1}});
  job_.mimCommandLine = BuildMimCommandLine(kMimTestQtlCode, kMimTestQtl, 5, 2.0, 0);
  ASSERT_TRUE(RunWorker(kMimTestQtl).Done()) << outcome_.message;
  EXPECT_FALSE(std::filesystem::exists("cmd.txt"));
  ModelRead tested = ReadNewModel();
  ASSERT_EQ(tested.count, 2);
  EXPECT_EQ(tested.qtl[0].chromosome, 0);
  EXPECT_NEAR(tested.qtl[0].position, 20.0, 0.2);
  EXPECT_EQ(tested.qtl[1].chromosome, 1);
  EXPECT_NEAR(tested.qtl[1].position, 30.0, 0.2);

  WriteModel({{0, 20.0}, {1, 30.0}}, {{0, 1}});
  job_.mimCommandLine = BuildMimCommandLine(kMimTestEpistasisCode, kMimTestEpistasis, 5, 2.0, 0);
  ASSERT_TRUE(RunWorker(kMimTestEpistasis).Done()) << outcome_.message;
  tested = ReadNewModel();
  ASSERT_EQ(tested.count, 2);
  EXPECT_EQ(tested.pairCount, 0);

  // The same two QTL fitted by the half-sib estimate.
  WriteModel({{0, 20.0}, {1, 30.0}}, {});
  ASSERT_TRUE(Run(kMimEstimate).Done());
  EXPECT_NEAR(tested.logLikelihood, state_.mtLogLikelihood, 1e-3);
  EXPECT_NEAR(tested.qtl[0].additive, ReadNewModel().qtl[0].additive, 1e-3);
}

TEST_F(HalfSibJobsTest, AnInteractionSearchNamesTheBestPairInItsResultWords) {
  WriteModel({{0, 20.0}, {1, 30.0}}, {});
  job_.mimCommandLine = BuildMimCommandLine(AddEpistasisWorkCode(2, 0, 80), kMimAddEpistasis, 5,
                                            2.0, 0);
  ASSERT_TRUE(RunWorker(kMimAddEpistasis).Done()) << outcome_.message;
  // Words 5 to 7: QTL 1 and 2, type 3 (AA), the only effect a half-sib
  // pair has.
  std::istringstream words(job_.mimResultWords);
  std::vector<std::string> read{std::istream_iterator<std::string>(words), {}};
  ASSERT_EQ(read.size(), 4u) << job_.mimResultWords;
  EXPECT_EQ(read[1] + read[2] + read[3], "123");
}

// The summary: its effect table (the library's LR of each QTL) equals the
// half-sib effect tests of the same model, and the report and profile are
// written.
TEST_F(HalfSibJobsTest, TheSummaryTestsTheEffectsAsTheHalfSibTestsDo) {
  WriteModel({{0, 20.0}, {1, 30.0}}, {});
  job_.mimEffectsQtlCount = 2;
  job_.mimSummaryCommands = {BuildMimCommandLine(kMimEffectTestCode, kMimEffects, 1, 1.0, 0),
                             BuildSummaryEstimateCommand(0),
                             BuildMimCommandLine(kMimGraphCode, kMimEffects, 1, 1.0, 0)};
  ASSERT_TRUE(RunWorker(kMimSummary).Done()) << outcome_.message;
  EXPECT_EQ(job_.mimSummaryStep, 2);
  const std::vector<double> library = TableLrs(ReadWholeFile("qtltestall.txt"));
  EXPECT_FALSE(ReadWholeFile("mimrltM.txt").empty());
  EXPECT_FALSE(ReadWholeFile("mimgraphrlt.txt").empty());

  ASSERT_TRUE(Run(kMimEffects).Done());
  const std::vector<double> halfSib = TableLrs(ReadWholeFile("qtltestall.txt"));
  ASSERT_EQ(library.size(), 2u);
  ASSERT_EQ(halfSib.size(), 2u);
  for (int q = 0; q < 2; ++q) {
    EXPECT_NEAR(library[q], halfSib[q], 1e-3) << q;
    EXPECT_GT(library[q], 10.0) << q;
  }
}

}  // namespace
