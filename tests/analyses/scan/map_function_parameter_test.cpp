// Interval mapping of a data set whose map is given under a map function
// with a parameter ("-function 7" with "-parameter 4"): the engine maps the
// data set's own map, so each position's likelihood ratio is the backcross
// mixture's with the QTL genotype probabilities of a chain over the stated
// map function. The map functions, the chain and the mixture fit are the
// test's own.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analyses/scan/analysis_chain.h"
#include "analyses/scan/bayesian_scan_library.h"
#include "analyses/scan/engine_drivers.h"
#include "engine/modules/intscan.h"
#include "engine/modules/linkgen.h"
#include "engine/modules/popugen.h"
#include "engine/modules/tallyer.h"
#include "results/mapping_result.h"
#include "../../dataset/mcd_test_support.h"
#include "../../foundation/in_scratch_folder.h"
#include "simulated_cross.h"
#include "two_class_mixture.h"

namespace {

// A map function: the recombination fraction of a distance in Morgans.
using FractionOf = std::function<double(double)>;

double HaldaneFraction(double d) { return 0.5 * (1.0 - std::exp(-2.0 * d)); }

double KosambiFraction(double d) { return 0.5 * std::tanh(2.0 * d); }

// Felsenstein's function with its parameter K.
double FelsensteinFraction(double d, double k) {
  const double e = std::exp(2.0 * (k - 2.0) * d);
  return (1.0 - e) / (2.0 * (1.0 - (k - 1.0) * e));
}

// Rao et al.'s function with its parameter p, which gives the distance of a
// fraction; its fraction is found by bisection to the precision of a double.
double RaoDistance(double r, double p) {
  const double y = 2.0 * r;
  return p / 3.0 *
             ((1.0 - p) * (1.0 + 4.0 * p) * std::log((1.0 + y) / (1.0 - y)) +
              8.0 * (p - 1.0) * (2.0 * p - 1.0) * std::atan(y)) +
         (1.0 - 4.0 * p) *
             (p * (2.0 * p - 1.0) / 6.0 * std::log(1.0 - y) + (1.0 - 2.0 * p) * (1.0 - p) * r);
}
double RaoFraction(double d, double p) {
  double lo = 0.0;
  double hi = 0.5;
  for (int halving = 0; halving < 60; ++halving) {
    const double mid = 0.5 * (lo + hi);
    (RaoDistance(mid, p) > d ? hi : lo) = mid;
  }
  return 0.5 * (lo + hi);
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

  engine::ModuleRegistry modules_;
  BayesianIntervalMapping bayesian_;
  FILE* quiet_ = std::tmpfile();
  EngineDrivers drivers_{modules_, bayesian_, {nullptr, quiet_, quiet_}};
};

// A backcross of one chromosome with markers 25 cM apart and a QTL at 40 cM,
// a fifth of its genotypes unscored, its map given under each function.
TEST_F(MapFunctionParameterTest, IntervalMappingFollowsTheStatedFunctionWithItsParameter) {
  const struct {
    const char* name;
    const char* lines;  // the map's "-function" line and its "-parameter" line
    FractionOf fraction;
    double tolerance;
  } cases[] = {
      {"Felsenstein's, K = 4", "-function 7\n-parameter 4\n",
       [](double d) { return FelsensteinFraction(d, 4.0); }, 1e-3},
      {"Felsenstein's, K = 0.5", "-function 7\n-parameter 0.5\n",
       [](double d) { return FelsensteinFraction(d, 0.5); }, 1e-3},
      // The engine finds Rao's fractions by bisection to within 0.001 cM.
      {"Rao's, p = 0.7", "-function 5\n-parameter 0.7\n",
       [](double d) { return RaoFraction(d, 0.7); }, 3e-3},
      {"Haldane's", "-function 1\n", HaldaneFraction, 1e-3},
      {"Kosambi's, with a parameter it does not use", "-function 2\n-parameter 4\n",
       KosambiFraction, 1e-3},
  };
  SimulatedCross cross;
  cross.chromosomes = 1;
  cross.markers = 5;
  cross.spacing = 25.0;
  cross.qtl_position = 40.0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LoadedMcd loaded =
        LoadMcdText(Replaced(SimulatedCrossText(cross), "-function 1\n", c.lines));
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

}  // namespace
