// Interval mapping of a data set whose map is given under a map function
// with a parameter ("-function 7" with "-parameter 1.5"): the engine maps the
// data set's own map, so each position's likelihood ratio is the backcross
// mixture's with the QTL genotype probabilities of a chain over the stated
// map function. The map functions, the chain and the mixture fit are the
// test's own.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analyses/scan/analysis_chain.h"
#include "analyses/scan/chromosome_scan_positions.h"
#include "analyses/scan/bayesian_scan_library.h"
#include "analyses/scan/engine_drivers.h"
#include "engine/modules/intscan.h"
#include "engine/modules/linkgen.h"
#include "engine/modules/popugen.h"
#include "engine/modules/tallyer.h"
#include "foundation/format_text.h"
#include "foundation/map_function_parameters.h"
#include "foundation/whole_file.h"
#include "results/mapping_result.h"
#include "../../dataset/mcd_test_support.h"
#include "../../foundation/in_scratch_folder.h"
#include "../../foundation/map_function_formulas.h"
#include "simulated_cross.h"
#include "two_class_mixture.h"

namespace {

// A map function: the recombination fraction of a distance in Morgans.
using FractionOf = std::function<double(double)>;

// The fraction under map function `code` with its parameter.
FractionOf Under(int code, double parameter = 0.0) {
  return [code, parameter](double d) { return map_formulas::Fraction(code, parameter, d); };
}

// P(AA) of backcross individual i at x cM on chromosome c: the forward and
// backward sums of a two-state chain over the chromosome's markers and the
// position, each step's fraction from the map function, each scored marker
// ("2" AA, "1" Aa) allowing its class alone.
double ProbabilityOfAA(const CSourceData& data, int c, int i, double x,
                       const FractionOf& fraction) {
  struct Locus {
    double position;
    std::string score;  // "" for the position
  };
  std::vector<Locus> loci;
  bool placed = false;
  for (int k = 0; k < data.m_markerCounts[c]; ++k) {
    const CMarkerInfo& marker = data.m_markers[c][k];
    if (!placed && x < marker.m_position) {
      loci.push_back({x, ""});
      placed = true;
    }
    loci.push_back({marker.m_position, marker.m_genotypes[i]});
  }
  if (!placed) loci.push_back({x, ""});
  const auto allowed = [](const Locus& locus, int aa) {
    if (locus.score == "2") return aa == 1 ? 1.0 : 0.0;
    if (locus.score == "1") return aa == 1 ? 0.0 : 1.0;
    return 1.0;
  };
  const auto sweep = [&](int from, int to, int step) {
    std::array<double, 2> sum = {0.5, 0.5};  // [Aa, AA]
    for (int k = from;; k += step) {
      for (int aa = 0; aa < 2; ++aa) sum[aa] *= allowed(loci[k], aa);
      if (k == to) return sum;
      const double r = fraction(0.01 * std::fabs(loci[k + step].position - loci[k].position));
      sum = {sum[0] * (1.0 - r) + sum[1] * r, sum[1] * (1.0 - r) + sum[0] * r};
    }
  };
  int at = 0;
  while (!loci[at].score.empty()) ++at;
  const int last = static_cast<int>(loci.size()) - 1;
  const std::array<double, 2> left = sweep(0, at, 1);
  const std::array<double, 2> right = sweep(last, at, -1);
  // Both sweeps hold the position's prior once: it cancels in the ratio.
  const double aa = left[1] * right[1];
  return aa / (aa + left[0] * right[0]);
}

class MapFunctionParameterTest : public InScratchFolder {
 protected:
  MapFunctionParameterTest() {
    modules_.add("Linkgen", engine::linkgen_main);
    modules_.add("Popugen", engine::popugen_main);
    modules_.add("Tallyer", engine::tallyer_main);
    modules_.add("Intscan", engine::intscan_main);
  }
  ~MapFunctionParameterTest() override { std::fclose(quiet_); }

  // A backcross of one chromosome with markers 25 cM apart and a QTL at 40
  // cM, its map given under the "-function" line (and "-parameter" line)
  // of `lines`; and its text.
  static LoadedMcd BackcrossUnder(const std::string& lines) {
    return LoadMcdText(BackcrossTextUnder(lines));
  }
  static std::string BackcrossTextUnder(const std::string& lines) {
    SimulatedCross cross;
    cross.chromosomes = 1;
    cross.markers = 5;
    cross.spacing = 25.0;
    cross.qtl_position = 40.0;
    return Replaced(SimulatedCrossText(cross), "-function 1\n", lines);
  }

  engine::ModuleRegistry modules_;
  BayesianIntervalMapping bayesian_;
  FILE* quiet_ = std::tmpfile();
  EngineDrivers drivers_{modules_, bayesian_, {nullptr, quiet_, quiet_}};
};

// The backcross, a fifth of its genotypes unscored, its map given under
// each function.
TEST_F(MapFunctionParameterTest, IntervalMappingFollowsTheStatedFunctionWithItsParameter) {
  const struct {
    const char* name;
    const char* lines;  // the map's "-function" line and its "-parameter" line
    FractionOf fraction;
    double tolerance;
  } cases[] = {
      // Felsenstein's function from K = 0.5 to 4: above K = 2 its fraction
      // rises toward 1 / (2(K - 1)), below 0.5; K above 2 was refused.
      {"Felsenstein's, K = 1.5", "-function 7\n-parameter 1.5\n", Under(7, 1.5), 1e-3},
      {"Felsenstein's, K = 0.5", "-function 7\n-parameter 0.5\n", Under(7, 0.5), 1e-3},
      {"Felsenstein's, K = 1", "-function 7\n-parameter 1\n", Under(7, 1.0), 1e-3},
      {"Felsenstein's, K = 2", "-function 7\n-parameter 2\n", Under(7, 2.0), 1e-3},
      {"Felsenstein's, K = 3", "-function 7\n-parameter 3\n", Under(7, 3.0), 1e-3},
      {"Felsenstein's, K = 4", "-function 7\n-parameter 4\n", Under(7, 4.0), 1e-3},
      // The engine finds Rao's fractions by bisection to within 0.001 cM.
      {"Rao's, p = 0.7", "-function 5\n-parameter 0.7\n", Under(5, 0.7), 3e-3},
      {"Rao's, p = 0.25", "-function 5\n-parameter 0.25\n", Under(5, 0.25), 3e-3},
      // Sturt's fraction is found back by search to within 0.00001.
      {"Sturt's, L = 2", "-function 6\n-parameter 2\n", Under(6, 2.0), 3e-3},
      {"Karlin's, N = 3", "-function 8\n-parameter 3\n", Under(8, 3.0), 1e-3},
      {"Haldane's", "-function 1\n", Under(1), 1e-3},
      {"Kosambi's, with a parameter it does not use", "-function 2\n-parameter 4\n", Under(2),
       1e-3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LoadedMcd loaded = BackcrossUnder(c.lines);
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    CSourceData& data = *loaded.data;
    for (int i = 0; i < data.m_sampleSize; ++i)
      for (int k = 0; k < data.m_markerCounts[0]; ++k)
        if ((3 * i + k) % 5 == 0) data.m_markers[0][k].m_genotypes.Set(i, "-");
    ASSERT_TRUE(RunBasicStatisticsChain(drivers_, data, "b.txt").ok);
    const MappingChainResult mapped =
        RunMappingChain(drivers_, data, MappingMethod::kInterval, folder().File("m.qrt"));
    ASSERT_TRUE(mapped.ok) << mapped.message;
    const std::vector<double>& y = data.m_traits[0].m_rawValues;
    const std::vector<double> values(y.begin(), y.begin() + data.m_sampleSize);
    for (const QrtPoint& point : mapped.result->m_points[0][0]) {
      const double x = point.Position();
      std::vector<double> pAA(values.size());
      for (std::size_t i = 0; i < pAA.size(); ++i)
        pAA[i] = ProbabilityOfAA(data, 0, static_cast<int>(i), x, c.fraction);
      EXPECT_NEAR(point.slot[2], MixtureLr(values, pAA), c.tolerance) << "at " << x << " cM";
    }
    EXPECT_FALSE(mapped.result->m_points[0][0].empty());
  }
}

// A parameter outside its function's range is refused before anything
// runs, by the check that each working window asks before a run and by the
// analysis chain of the main job, with one text that names the parameter,
// its value and its range; the functions without a parameter given (Sturt's
// and Karlin's, whose default 0 is none) are refused the same way.
TEST_F(MapFunctionParameterTest, AParameterOutsideItsRangeIsRefusedBeforeAnythingRuns) {
  const struct {
    const char* lines;
    const char* names;  // what the refusal names
  } cases[] = {
      {"-function 5\n-parameter -100\n", "p, from 0 to 1, which places the function"},
      {"-function 5\n-parameter 1000\n", "gives p = 1000, outside that range"},
      {"-function 6\n-parameter -1\n", "gives L = -1, outside that range"},
      {"-function 6\n", "The data set does not give it (or gives it as 0)"},
      {"-function 8\n-parameter 0.0000\n", "N, any number but 0, which sets the interference"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    const LoadedMcd loaded = BackcrossUnder(c.lines);
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    CSourceData& data = *loaded.data;
    const std::string refusal = MapParameterProblem(data.m_mapFunction, data.m_mapParameter);
    EXPECT_NE(refusal.find(c.names), std::string::npos) << refusal;
    for (int choice : {0, 1})
      EXPECT_EQ(NoScanPositionMessage(data, choice, ScanPositionRule::kEngineTestPositions),
                refusal);
    for (MappingMethod method : {MappingMethod::kInterval, MappingMethod::kComposite}) {
      const MappingChainResult mapped = RunMappingChain(drivers_, data, method, "r.qrt");
      EXPECT_FALSE(mapped.ok);
      EXPECT_EQ(mapped.message, refusal);
      EXPECT_FALSE(std::filesystem::exists("r.qrt"));
      EXPECT_FALSE(std::filesystem::exists(PartialFileName("r.qrt")));
    }
  }
}

// An interval that the map function takes to a recombination fraction of
// 0.5 (Haldane's and Kosambi's as a double holds them, Sturt's beyond L,
// Karlin's beyond N/2, Morgan's beyond 50 cM) or to the bound of
// Felsenstein's fractions is scanned at the data set's positions like any
// other, its positions unlinked to a marker out of the function's reach: the
// engine's map held such an interval as -2 cM, and the scans laid the
// markers behind it as if it were not there (the peak beside the third
// marker of a map stretched by 2500 cM came out 2500 cM too early), or,
// where every interval was unlinked, refused the map as having no position.
// Each position's likelihood ratio is the mixture's with the probabilities
// of the test's own chain over the data set's map; where the chain gives
// every individual a probability within 0.05 of 1/2 (no marker within the
// function's reach), the fit is only required to be a number and not to
// fail.
TEST_F(MapFunctionParameterTest, AnIntervalTheFunctionLeavesUnlinkedIsScannedAtItsPositions) {
  const auto unlinked_beyond_half = [](FractionOf fraction) {
    return FractionOf([fraction](double d) { return std::min(fraction(d), 0.5); });
  };
  const struct {
    const char* name;
    const char* lines;  // the map's "-function" line and its "-parameter" line
    FractionOf fraction;
    double middle;  // cM, the interval of the second and third markers
    double tolerance;
  } cases[] = {
      {"Haldane's", "-function 1\n", Under(1), 2500.0, 1e-3},
      {"Kosambi's", "-function 2\n", Under(2), 1000.0, 1e-3},
      {"Morgan's", "-function 3\n", unlinked_beyond_half(Under(3)), 60.0, 1e-3},
      {"Sturt's, L = 2", "-function 6\n-parameter 2\n", Under(6, 2.0), 250.0, 3e-3},
      {"Felsenstein's, K = 10", "-function 7\n-parameter 10\n", Under(7, 10.0), 250.0, 1e-3},
      // Every interval of 25 cM unlinked (or at the bound): refused before.
      {"Karlin's, N = 0.5", "-function 8\n-parameter 0.5\n", Under(8, 0.5), 25.0, 1e-3},
      {"Sturt's, L = 0.2", "-function 6\n-parameter 0.2\n", Under(6, 0.2), 25.0, 3e-3},
      {"Felsenstein's, K = 100", "-function 7\n-parameter 100\n", Under(7, 100.0), 25.0, 1e-3},
  };
  MappingSettings settings;
  settings.walk = "5.0";
  const double walk = 5.0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Markers at 0, 25, 25 + middle, 50 + middle and 75 + middle cM.
    std::string text = BackcrossTextUnder(c.lines);
    for (int m = 3; m <= 5; ++m)
      text = Replaced(text, FormatText("c1m%d %.2f\n", m, 25.0 * (m - 1)),
                      FormatText("c1m%d %.2f\n", m, 25.0 * (m - 2) + c.middle));
    const LoadedMcd loaded = LoadMcdText(text);
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    CSourceData& data = *loaded.data;
    for (int i = 0; i < data.m_sampleSize; ++i)
      for (int k = 0; k < data.m_markerCounts[0]; ++k)
        if ((3 * i + k) % 5 == 0) data.m_markers[0][k].m_genotypes.Set(i, "-");
    EXPECT_EQ(NoScanPositionMessage(data, 0, ScanPositionRule::kEngineTestPositions), "");
    EXPECT_EQ(IntervalWithoutDistanceMessage(data, 0), "");
    ASSERT_TRUE(RunBasicStatisticsChain(drivers_, data, "b.txt").ok);
    const MappingChainResult mapped = RunMappingChain(drivers_, data, MappingMethod::kInterval,
                                                      folder().File("m.qrt"), settings);
    ASSERT_TRUE(mapped.ok) << mapped.message;
    const std::vector<double>& y = data.m_traits[0].m_rawValues;
    const std::vector<double> values(y.begin(), y.begin() + data.m_sampleSize);
    const std::vector<QrtPoint>& points = mapped.result->m_points[0][0];
    // Each interval's positions, from 0.01 cM behind its marker a walk
    // apart: the chromosome is walked to its last marker.
    std::size_t expected = 0;
    for (const double interval : {25.0, c.middle, 25.0, 25.0})
      expected += static_cast<std::size_t>(std::ceil((interval - 0.01) / walk));
    EXPECT_EQ(points.size(), expected);
    for (const QrtPoint& point : points) {
      const double x = point.Position();
      const double lr = point.slot[2];
      ASSERT_TRUE(std::isfinite(lr) && lr > -1e-6) << "at " << x << " cM: " << lr;
      std::vector<double> pAA(values.size());
      double reach = 0.0;
      for (std::size_t i = 0; i < pAA.size(); ++i) {
        pAA[i] = ProbabilityOfAA(data, 0, static_cast<int>(i), x, c.fraction);
        reach = std::max(reach, std::fabs(pAA[i] - 0.5));
      }
      if (reach > 0.05) {
        EXPECT_NEAR(lr, MixtureLr(values, pAA), c.tolerance) << "at " << x << " cM";
      }
    }
    ASSERT_FALSE(points.empty());
    EXPECT_NEAR(points.back().Position(), 75.0 + c.middle - 0.01, walk);
  }
}

}  // namespace
