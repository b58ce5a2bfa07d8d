// The MIM window's jobs on half-sib data, on a simulated half-sib data set:
// the model of "mimrlt.eqt" goes to the dense models up to 9 QTL and to the
// sparse ones from 10, and the fit hands back its own effects.

#include "analyses/mim_workbench/half_sib_mim_jobs.h"

#include <gtest/gtest.h>

#include "analyses/mim/mim_model_text.h"
#include "foundation/whole_file.h"
#include "../../foundation/in_scratch_folder.h"
#include "../multitrait_mim/mt_mim_simulation.h"

namespace {

class HalfSibJobsTest : public InScratchFolder {
 protected:
  void SetUp() override {
    InScratchFolder::SetUp();
    SimulatedPopulation population;
    population.individuals = 80;
    population.traits = 1;
    population.qtl = {{0, 20.0, {1.5}}, {1, 30.0, {-1.2}}};
    source_ = SimulatedDataSet(SimulatedMap{}, {population}, 17);
    source_->m_crossType = "hs-sf2";
    AddHalfSibGrid(*source_);
    ASSERT_TRUE(BuildHalfSibMimModels(*source_, 0, models_));
    job_.mimSourceData = source_.get();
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

TEST_F(HalfSibJobsTest, JobsTheLibraryWouldRunSayTheyAreNotAvailable) {
  WriteModel(2);
  for (int code : {kMimAddEpistasis, kMimTestQtl, kMimTestEpistasis, kMimSummary}) {
    const MimJobOutcome outcome = Run(code);
    EXPECT_EQ(outcome.ending, MimJobOutcome::Ending::kFailed) << code;
    EXPECT_NE(outcome.message.find("not available on half-sib data"), std::string::npos);
  }
}

}  // namespace
