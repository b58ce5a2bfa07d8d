// The stretch of a chromosome that its graph panels show: its lowest to its
// highest marker and every profile point of every trait.

#include "results/graphs/chromosome_span.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A result of one chromosome with these markers and, per trait, profile
// points at these positions.
CMappingResult OneChromosome(const std::vector<double>& markers,
                             const std::vector<std::vector<double>>& profiles) {
  CMappingResult result;
  result.m_cnum = 1;
  result.m_tnum = static_cast<int>(profiles.size());
  result.m_markers.resize(1);
  for (double position : markers) result.m_markers[0].push_back({"m", position, 0.0});
  result.m_points.resize(1);
  for (const std::vector<double>& positions : profiles) {
    std::vector<QrtPoint> points;
    for (double position : positions) {
      QrtPoint point;
      point.slot[0] = position;
      points.push_back(point);
    }
    result.m_points[0].push_back(points);
  }
  return result;
}

}  // namespace

TEST(ChromosomeSpan, FromTheLowestToTheHighestPositionItHolds) {
  struct Case {
    const char* what;
    std::vector<double> markers;
    std::vector<std::vector<double>> profiles;
    double start;
    double end;
  };
  const Case cases[] = {
      {"markers in order", {10, 40, 70}, {{10.01, 40, 69.01}}, 10, 70},
      {"listed out of order", {50, 90, 50, 50}, {{50.01, 70, 89.01}}, 50, 90},
      {"highest marker first", {90, 50, 60}, {}, 50, 90},
      {"a profile past both ends", {10, 70}, {{0, 50}, {20, 100}}, 0, 100},
      {"points without markers", {}, {{30, 5, 12}}, 5, 30},
      {"nothing", {}, {{}}, 0, 0},
  };
  for (const Case& c : cases) {
    const CMappingResult result = OneChromosome(c.markers, c.profiles);
    const ChromosomeSpan span = ChromosomeSpanOf(result, 0);
    EXPECT_DOUBLE_EQ(span.start, c.start) << c.what;
    EXPECT_DOUBLE_EQ(span.end, c.end) << c.what;
    const ChromosomeSpan beyond = ChromosomeSpanOf(result, 1);
    EXPECT_EQ(beyond.start, 0.0) << c.what;
    EXPECT_EQ(beyond.end, 0.0) << c.what;
  }
}
