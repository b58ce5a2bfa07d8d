// The library finds simulated QTL: on a backcross and an F2 with one and
// with two QTL on a chromosome (each explaining 10 to 20 % of the variance),
// the posterior mode of the number of QTL is the true number and the
// intensity peaks lie within 5 cM of the true positions; without a QTL the
// posterior favours none. These are statistical properties: each held in 35
// of the 40 pairs of case and simulation seed tried while writing the test
// (the misses: peaks 6 and 7 cM away, a third QTL of two backcross QTL
// favoured twice, one QTL without any); the seed is fixed, so the test is
// exact.

#include <gtest/gtest.h>

#include <cstdlib>

#include "bayesian_test_support.h"

namespace bayesian::testing {
namespace {

struct DetectionCase {
  const char* name;
  bool intercross;
  std::vector<ScanQtl> qtls;  // on chromosome 1
};

class DetectionTest : public BayesianTest, public ::testing::WithParamInterface<DetectionCase> {};

TEST_P(DetectionTest, PosteriorFindsTheSimulatedQtl) {
  const DetectionCase& c = GetParam();
  const ScanCross cross = engine::testing::scan::simulate_scan_cross(
      c.intercross, {EvenChromosome(11, 10.0), EvenChromosome(11, 10.0)}, c.qtls, 300, 2);
  WriteInputs(cross, ParameterText(20000, 20));
  ASSERT_EQ(RunBayscan(WindowCommand(1058995109, 1)), 1) << read_file("tmplog.txt");
  const BayscanOutput output = ReadBayscanOutput(read_file("tmpr-1.txt"));
  ASSERT_EQ(output.intensity.size(), 101u);
  EXPECT_EQ(output.Mode(), static_cast<int>(c.qtls.size()));
  // The true positions split the chromosome into halves around each QTL.
  for (std::size_t q = 0; q < c.qtls.size(); ++q) {
    const int truth = static_cast<int>(c.qtls[q].position * 100.0 + 0.5);
    const int from = q == 0 ? 0 : (truth + static_cast<int>(c.qtls[q - 1].position * 100.0)) / 2;
    const int to = q + 1 == c.qtls.size()
                       ? 100
                       : (truth + static_cast<int>(c.qtls[q + 1].position * 100.0)) / 2;
    const int peak = output.HighestWindow(1, from, to);
    EXPECT_LE(std::abs(peak - truth), 5) << "QTL at " << truth << " cM";
  }
  // The report lists one peak for each QTL, at the same place.
  ASSERT_EQ(output.peaks.size(), c.qtls.size());
  for (std::size_t q = 0; q < c.qtls.size(); ++q) {
    EXPECT_EQ(output.peaks[q].chromosome, 1);
    EXPECT_LE(std::abs(output.peaks[q].position_cm - c.qtls[q].position * 100.0), 5.0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Crosses, DetectionTest,
    ::testing::Values(
        DetectionCase{"BackcrossOneQtl", false, {{1, 0.45, 1.0, 0.0}}},
        DetectionCase{"BackcrossTwoQtl", false, {{1, 0.25, 1.0, 0.0}, {1, 0.75, 1.0, 0.0}}},
        DetectionCase{"IntercrossOneQtl", true, {{1, 0.45, 0.6, 0.0}}},
        DetectionCase{"IntercrossTwoQtl", true, {{1, 0.25, 0.6, 0.0}, {1, 0.75, 0.6, 0.0}}},
        DetectionCase{"BackcrossWithoutQtl", false, {}}),
    [](const ::testing::TestParamInfo<DetectionCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
}  // namespace bayesian::testing
