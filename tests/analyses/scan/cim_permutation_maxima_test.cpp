// The permutation test of the composite interval mapping window on the real
// engine: each replicate's maximum must be the largest statistic of the
// window's composite scan (Stepscan's cofactors chosen again, then Intscan
// with them) of that replicate's permuted trait. The scans of the permuted
// traits are run here, outside the test, from the same permutation stream,
// and their result files are read here.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "analyses/scan/bayesian_scan_library.h"
#include "analyses/scan/cim_run.h"
#include "analyses/scan/engine_drivers.h"
#include "analyses/scan/permutation_thresholds.h"
#include "engine/modules/intscan.h"
#include "engine/modules/linkgen.h"
#include "engine/modules/popugen.h"
#include "engine/modules/stepscan.h"
#include "foundation/format_text.h"
#include "foundation/whole_file.h"
#include "../../dataset/mcd_test_support.h"
#include "../../foundation/in_scratch_folder.h"
#include "simulated_cross.h"

namespace {

class CimPermutationMaximaTest : public InScratchFolder {
 protected:
  CimPermutationMaximaTest() {
    modules_.add("Linkgen", engine::linkgen_main);
    modules_.add("Popugen", engine::popugen_main);
    modules_.add("Stepscan", engine::stepscan_main);
    modules_.add("Intscan", engine::intscan_main);
  }
  ~CimPermutationMaximaTest() override { std::fclose(quiet_); }

  engine::ModuleRegistry modules_;
  BayesianIntervalMapping bayesian_;
  FILE* quiet_ = std::tmpfile();
  EngineDrivers drivers_{modules_, bayesian_, {nullptr, quiet_, quiet_}};
};

// The largest main statistic (the first column behind chromosome, marker
// and position) of the rows of an Intscan result, read from its text.
double LargestStatistic(const std::string& result) {
  std::istringstream lines(result);
  double largest = 0.0;
  bool rows = false;
  for (std::string line; std::getline(lines, line);) {
    if (line == "-s") {
      rows = true;
    } else if (line == "-e") {
      rows = false;
    } else if (rows && !line.empty()) {
      std::istringstream row(line);
      int chromosome = 0, marker = 0;
      double position = 0.0, statistic = 0.0;
      if (row >> chromosome >> marker >> position >> statistic)
        largest = std::max(largest, statistic);
    }
  }
  return largest;
}

// The replicate numbers of a permutation file: the first number of each
// line behind the heading.
std::vector<int> ReplicateNumbers(const std::string& text) {
  std::istringstream rows(text.substr(text.find('\n', text.find("#  Rep")) + 1));
  std::vector<int> numbers;
  for (std::string line; std::getline(rows, line);) {
    int number = 0;
    if (std::istringstream(line) >> number) numbers.push_back(number);
  }
  return numbers;
}

TEST_F(CimPermutationMaximaTest, EachReplicateMaximumIsTheCompositeScanOfItsPermutedTrait) {
  constexpr int kReplicates = 6;
  constexpr int32_t kSeed = 20250611;
  SimulatedCross cross;
  cross.intercross = true;
  cross.individuals = 150;
  cross.effect = 0.5;
  const LoadedMcd loaded = LoadMcdText(SimulatedCrossText(cross));
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  CSourceData& data = *loaded.data;

  MappingRun run;
  run.result_path = folder().File("cross-C.qrt");
  run.permutations = kReplicates;
  SeedTraitPermutations(kSeed);
  RunCimPermutations(drivers_, data, run, ScanRunControl{});
  const std::string kept = folder().Read("cross-C-t1-pm.txt");
  const std::vector<double> maxima = ReadPermutationMaxima(kept);
  EXPECT_EQ(ReplicateNumbers(kept), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  ASSERT_EQ(maxima.size(), static_cast<std::size_t>(kReplicates));

  // The same permutations, each mapped as the window maps a trait.
  SeedTraitPermutations(kSeed);
  int with_cofactors = 0;
  for (int r = 0; r < kReplicates; ++r) {
    SCOPED_TRACE(FormatText("replicate %d", r + 1));
    data.PermuteTraitValues(0, 1);
    ConvertDataSetForEngine(drivers_, data, TraitValues::kWorking);
    const MappingSettings& settings = run.settings;
    ASSERT_TRUE(drivers_.RunStepscan(CofactorSelectionCommand(1, settings), "1").RanToEnd());
    with_cofactors += HasCofactorBlock("tmp.00r") ? 1 : 0;
    const std::string scan = FormatText("scan%d.txt", r + 1);
    ASSERT_TRUE(drivers_
                    .RunIntscanWithCofactors(
                        CompositeIntervalMappingCommand(folder().File(scan), 1, 0, settings), "1")
                    .RanToEnd());
    EXPECT_NEAR(maxima[static_cast<std::size_t>(r)], LargestStatistic(folder().Read(scan)), 2e-5);
  }
  // The permuted traits drew cofactors: the scans were composite ones.
  EXPECT_GT(with_cofactors, 0);
}

}  // namespace
