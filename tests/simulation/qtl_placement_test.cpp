/*
 * Tests where QTL are placed on the simulated map and the genotype covariance matrix computed from
 * their positions. A data set is prepared from the parameters, the draws are started, the marker
 * map is generated, and only then can QTL be drawn on it. Drawing writes positions and counts into
 * the parameters and advances the seed kept there. The matrix test sets positions by hand and
 * needs no map.
 */
#include "simulation/qtl_placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "foundation/random_numbers.h"
#include "simulation/simulated_map.h"
#include "simulation_test_support.h"

namespace {

// The marker interval of a position as the placement numbers it.
int IntervalOf(const std::vector<double>& markers, double p) {
  // Interval m runs from marker m - 1 up to but not including marker m. With markers at 0, 10 and
  // 20, position 10 is in interval 2; 20, the end of the map, is also put in 2, the last one.
  for (std::size_t m = 1; m < markers.size(); ++m) {
    if (markers[m] > p) return static_cast<int>(m);
  }
  return static_cast<int>(markers.size()) - 1;
}

TEST(QtlPlacementTest, QtlLieOnTheMapAtLeastTwoIntervalsAndFiveCentimorgansApart) {
  CSimulationParams params;  // 3 chromosomes of 12 markers, 10 cM apart
  params.m_traitqtl[0] = 8;
  params.m_markervar[1] = 30;
  auto data = PreparedDataSet(params);
  StartSimulationDraws(params);
  GenerateMarkerPositions(*data, params);
  // The seed in params moves on with each call, so the 50 rounds give different placements on one
  // map.
  for (int study = 0; study < 50; ++study) {
    DrawQtlPositions(*data, params, 0);
    EXPECT_EQ(std::accumulate(params.m_chromqtl[0].begin(), params.m_chromqtl[0].end(), 0), 8);
    for (int c = 0; c < 3; ++c) {
      const std::vector<double>& q = params.m_qtlpos[0][c];
      const std::vector<double>& markers = params.m_markerpos[c];
      ASSERT_EQ(static_cast<int>(q.size()), params.m_chromqtl[0][c]);
      EXPECT_TRUE(std::is_sorted(q.begin(), q.end()));
      for (std::size_t i = 0; i < q.size(); ++i) {
        EXPECT_GT(q[i], 0.0);
        EXPECT_LE(q[i], markers.back());
        // Positions lie on a grid of 0.1 cM, so ten times a position is a whole number up to
        // rounding.
        EXPECT_NEAR(q[i] * 10.0, std::round(q[i] * 10.0), 1e-6);
        // Twelve markers leave room for at most four QTL two intervals apart.
        if (q.size() > 4) continue;
        for (std::size_t j = 0; j < i; ++j) {
          EXPECT_GE(q[i] - q[j], 5.0 - 1e-9);
          // A difference of 2 leaves at least one whole marker interval between the two QTL.
          EXPECT_GE(IntervalOf(markers, q[i]) - IntervalOf(markers, q[j]), 2);
        }
      }
    }
  }
}

TEST(QtlPlacementTest, CrowdedAndPointChromosomesStillGetTheirQtl) {
  CSimulationParams params;
  params.m_chromnum = 1;
  params.m_markernum[0] = 3;  // two intervals: no two QTL fit the rule
  params.m_traitqtl[0] = 3;
  auto data = PreparedDataSet(params);
  StartSimulationDraws(params);
  GenerateMarkerPositions(*data, params);
  DrawQtlPositions(*data, params, 0);
  // The spacing rule gives way when it cannot be met; the number of QTL does not.
  EXPECT_EQ(params.m_qtlpos[0][0].size(), 3u);

  params.m_markernum[0] = 1;  // a chromosome without length
  // The data set has to be prepared again after the marker count changes.
  data = PreparedDataSet(params);
  GenerateMarkerPositions(*data, params);
  const std::int32_t seed = params.m_seed;
  DrawQtlPositions(*data, params, 0);
  EXPECT_EQ(params.m_qtlpos[0][0], (std::vector<double>{0.0, 0.0, 0.0}));
  // Only the three chromosome draws.
  std::int32_t expected = seed;
  // One uniform per QTL picks its chromosome; with no length there is no position to draw, so the
  // seed moves by three steps.
  for (int i = 0; i < 3; ++i) RandomUniform(&expected);
  EXPECT_EQ(params.m_seed, expected);
}

TEST(QtlPlacementTest, GenotypeCovarianceFollowsTheMapFunctionAndTheCross) {
  struct Case {
    int cross;
    int mapfunc;
    double linked;  // R of two QTL 10 cM apart
    double diagonal;
  };
  // 10 cM is 0.1 Morgan, so Haldane's (1 - exp(-2d)) / 2 uses 0.2, as does Kosambi's tanh(2d) / 2.
  const double haldane = (1.0 - std::exp(-0.2)) / 2.0;
  const double kosambi = std::tanh(0.2) / 2.0;
  EXPECT_NEAR(haldane, 0.0906, 5e-5);
  EXPECT_NEAR(kosambi, 0.0987, 5e-5);
  // Linked QTL get 1 - 2r, a quarter of that in an F2. For Haldane this is 0.819 and 0.205.
  const Case cases[] = {{kSimCrossB1, 0, 1 - 2 * haldane, 1.0},
                        {kSimCrossB1, 1, 1 - 2 * kosambi, 1.0},
                        {kSimCrossSF2, 0, (1 - 2 * haldane) / 4, 0.25},
                        {kSimCrossSF2, 1, (1 - 2 * kosambi) / 4, 0.25}};
  for (const Case& c : cases) {
    CSimulationParams params;
    params.m_chromnum = 2;
    params.m_cross = c.cross;
    params.m_mapfunc = c.mapfunc;
    params.SizeTraitArrays();
    params.m_qtlpos[0] = {{20.0, 30.0}, {25.0}};
    params.m_chromqtl[0] = {2, 1};
    params.m_traitqtl[0] = 3;
    BuildQtlGenotypeMatrix(params, 0);
    const QtlMatrix& r = params.m_qtlcorr[0];
    EXPECT_NEAR(r[0][1], c.linked, 1e-9);
    EXPECT_EQ(r[1][0], r[0][1]);
    EXPECT_EQ(r[0][0], c.diagonal);
    EXPECT_EQ(r[2][2], c.diagonal);
    EXPECT_EQ(r[0][2], 0.0);  // different chromosomes
    EXPECT_EQ(r[2][1], 0.0);
  }
}

}  // namespace
