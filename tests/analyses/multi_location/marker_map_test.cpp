/*
 * Builds marker maps from short lists of recombination fractions and checks the distances, the
 * split into chromosomes, the marker positions and the errors for maps that are refused. The
 * fractions include one before the first marker and one after the last, so a map of n markers
 * takes n + 1 of them. Expected distances come from a separate Haldane function.
 */
#include "analyses/multi_location/marker_map.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace multi_location {
namespace {

NumberFile Recmap(const std::vector<double>& r) {
  // Entry k gets line k + 1, which is the line the error messages must name.
  NumberFile file{"txt/recmap.txt", r, {}};
  for (size_t k = 0; k < r.size(); ++k) file.lines.push_back(static_cast<int>(k) + 1);
  return file;
}

// Gives centimorgans, for example 11.157 for r = 0.1. At r = 0.5 the logarithm is of 0 and the
// result infinite, so the expected values write 100.0 there instead.
double Haldane(double r) { return -50.0 * std::log(1.0 - 2.0 * r); }

// r = 0.5 is 100 cM and r = 0.45 about 115 cM: both start a new chromosome.
TEST(BuildMarkerMap, BreaksChromosomesAtOneHundredCentimorgans) {
  const MarkerMap map = BuildMarkerMap(Recmap({0.5, 0.1, 0.5, 0.2, 0.45, 0.3, 0.5}), 6);
  EXPECT_EQ(map.chromosomes, 3);
  const double expected[] = {100.0,         Haldane(0.1), 100.0, Haldane(0.2),
                             Haldane(0.45), Haldane(0.3), 100.0};
  for (int k = 0; k <= 6; ++k)
    EXPECT_NEAR(map.distance[static_cast<size_t>(k)], expected[k], 1e-12) << k;
  EXPECT_NEAR(map.distance[4], 115.129, 1e-3);
  const std::vector<int> chromosome{1, 1, 2, 2, 3, 3};
  // Positions are whole centimorgans cut off, not rounded: 25.54 becomes 25 and 45.81 becomes 45.
  const std::vector<int> position{0, static_cast<int>(Haldane(0.1)),
                                  0, static_cast<int>(Haldane(0.2)),
                                  0, static_cast<int>(Haldane(0.3))};
  for (int m = 1; m <= 6; ++m) {
    EXPECT_EQ(map.markerChromosome[static_cast<size_t>(m)], chromosome[static_cast<size_t>(m - 1)])
        << m;
    EXPECT_EQ(map.markerPosition[static_cast<size_t>(m)], position[static_cast<size_t>(m - 1)])
        << m;
  }
  EXPECT_EQ(map.markerChromosome[7], 0);
  EXPECT_NEAR(map.length[2], Haldane(0.2), 1e-12);
  EXPECT_EQ(map.intervalCount[3], 1);
  EXPECT_EQ(map.firstMarker[3], 5);
  EXPECT_EQ(map.lastMarker[3], 6);
}

TEST(BuildMarkerMap, CountsOnlyTheLeadingPositiveIntervals) {
  const MarkerMap map = BuildMarkerMap(Recmap({0.5, 0.1, 0.0, 0.1, 0.5}), 4);
  EXPECT_EQ(map.chromosomes, 1);
  // The count stops at the zero distance, while the length below still takes in the interval after
  // it.
  EXPECT_EQ(map.intervalCount[1], 1);
  EXPECT_NEAR(map.length[1], 2.0 * Haldane(0.1), 1e-12);
  EXPECT_EQ(map.distance[2], 0.0);
  // -50 x log(1) is -0.0, which compares equal to 0.0, so the sign needs its own check.
  EXPECT_FALSE(std::signbit(map.distance[2]));
  EXPECT_EQ(map.markerPosition[3], static_cast<int>(Haldane(0.1)));
}

TEST(BuildMarkerMap, RefusesMapsBeyondItsBounds) {
  std::vector<double> elevenChromosomes(12, 0.5);
  std::vector<double> twentyOneIntervals(23, 0.01);
  twentyOneIntervals.front() = twentyOneIntervals.back() = 0.5;
  std::vector<double> tooLong{0.5, 0.4, 0.4, 0.4, 0.5};  // 3 x 80 cM
  const struct {
    std::vector<double> r;
    const char* message;
  } cases[] = {
      {{0.5, 0.6, 0.5},
       "txt/recmap.txt, line 2: the recombination fraction 0.6 is not between 0 and 0.5"},
      {{0.5, -0.1, 0.5},
       "txt/recmap.txt, line 2: the recombination fraction -0.1 is not between 0 and 0.5"},
      {elevenChromosomes, "txt/recmap.txt, line 11: the map has more than 10 chromosomes"},
      {twentyOneIntervals, "txt/recmap.txt, line 22: chromosome 1 has more than 20 intervals"},
      {tooLong, "txt/recmap.txt, line 4: chromosome 1 is longer than 200 cM"},
  };
  for (const auto& c : cases) {
    try {
      BuildMarkerMap(Recmap(c.r), static_cast<int>(c.r.size()) - 1);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const InputError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace multi_location
