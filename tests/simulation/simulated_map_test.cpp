/*
 * Checks how marker positions arise: drawn by GenerateMarkerPositions from spacing and variation,
 * or handed to SetMarkerPositions. Both fill m_markerpos in the parameters and the markers and
 * chromosome lengths of the data set, so the tests compare the two. Drawing also advances m_seed,
 * and it follows StartSimulationDraws.
 */
#include "simulation/simulated_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/random_numbers.h"
#include "simulation_test_support.h"

namespace {

// The seed after `count` normal deviates from `seed`, drawn directly.
std::int32_t SeedAfterNormalDeviates(std::int32_t seed, int count) {
  // A deviate cached by an earlier draw would be handed out without moving the seed, so the count
  // must start from an empty cache.
  ResetRandomNormal();
  for (int i = 0; i < count; ++i) RandomNormal(&seed);
  return seed;
}

TEST(SimulatedMapTest, WithoutVariationMarkersSitAtTheSpacingAndDeviatesAreStillDrawn) {
  CSimulationParams params;
  params.m_chromnum = 2;
  params.m_markernum[0] = 4;
  params.m_markerspace[0] = 15;
  params.m_markernum[1] = 3;
  params.m_markerspace[1] = 0;  // the smallest step, 1 cM
  auto data = PreparedDataSet(params);
  StartSimulationDraws(params);
  const std::int32_t start = params.m_seed;
  GenerateMarkerPositions(*data, params);
  EXPECT_EQ(params.m_markerpos[0], (std::vector<double>{0.0, 15.0, 30.0, 45.0}));
  EXPECT_EQ(params.m_markerpos[1], (std::vector<double>{0.0, 1.0, 2.0}));
  // One deviate per marker after the first, 3 for four markers and 2 for three, even though zero
  // variation leaves them without effect.
  EXPECT_EQ(params.m_seed, SeedAfterNormalDeviates(start, 3 + 2));
  EXPECT_EQ(data->m_markers[0][3].m_position, 45.0);
  EXPECT_EQ(data->m_markers[1][2].m_name, "MK-2-3");
  EXPECT_EQ(data->m_chromosomeLengths[0], 45.0);
  EXPECT_EQ(data->m_chromosomeLengths[1], 2.0);
}

TEST(SimulatedMapTest, VariedPositionsMoveByTenthsAndKeepOneCentimorganApart) {
  CSimulationParams params;
  params.m_chromnum = 1;
  params.m_markernum[0] = 400;
  params.m_markerspace[0] = 5;
  params.m_markervar[0] = 40;  // a standard deviation of 2 cM
  auto data = PreparedDataSet(params);
  StartSimulationDraws(params);
  GenerateMarkerPositions(*data, params);
  const std::vector<double>& p = params.m_markerpos[0];
  double sumOfShifts = 0.0;
  int free = 0;
  for (std::size_t j = 1; j < p.size(); ++j) {
    ASSERT_GE(p[j] - p[j - 1], 1.0 - 1e-9);
    // The shift is measured from the nominal place 5 * j, not from the previous marker, so shifts
    // do not add up along the chromosome.
    const double shift = p[j] - 5.0 * j;
    if (p[j] - p[j - 1] > 1.0 + 1e-9) {  // not held back by the 1 cM step
      EXPECT_NEAR(shift * 10.0, std::round(shift * 10.0), 1e-6);
      sumOfShifts += shift;
      ++free;
    }
  }
  EXPECT_GT(free, 300);
  // With over 300 shifts of deviation 2, the mean's standard error is about 0.12, so 0.4 leaves
  // ample room.
  EXPECT_NEAR(sumOfShifts / free, 0.0, 0.4);
}

TEST(SimulatedMapTest, GivenPositionsAreTakenAsPositionsOrAsDistances) {
  CSimulationParams params;
  params.m_chromnum = 1;
  params.m_markernum[0] = 3;
  params.m_markername[0] = {"first", "second", "third"};
  auto data = PreparedDataSet(params);
  // As positions, the first value gives way to 0 and the rest stand.
  SetMarkerPositions(*data, params, {{5.0, 12.5, 30.0}}, true);
  EXPECT_EQ(params.m_markerpos[0], (std::vector<double>{0.0, 12.5, 30.0}));
  // As distances, two values place three markers: 0, 0 + 5 and 5 + 12.5 = 17.5.
  SetMarkerPositions(*data, params, {{5.0, 12.5}}, false);
  EXPECT_EQ(params.m_markerpos[0], (std::vector<double>{0.0, 5.0, 17.5}));
  EXPECT_EQ(data->m_markers[0][1].m_name, "second");
  EXPECT_EQ(data->m_chromosomeLengths[0], 17.5);
}

}  // namespace
