/*
 * Compares the 1-based sort_dvector with std::sort on short inputs with ties, negatives and
 * ordered or reversed runs, and checks that slot 0 and vectors of length 0 or 1 keep their values.
 */
#include "engine/core/heapsort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace engine {
namespace {

TEST(HeapsortTest, SortsAscendingLikeTheLibrarySort) {
  const std::vector<std::vector<double>> cases = {
      {3, 1, 2},
      {1, 2},
      {2, 1},
      {5, 5, 5, 5},
      {9, -1.5, 3, 3, 0, -7, 12, 0.25, 3, 8, -1.5},
      {1, 2, 3, 4, 5, 6, 7},
      {7, 6, 5, 4, 3, 2, 1, 0},
  };
  for (const auto& values : cases) {
    std::vector<double> v(values.size() + 1, -99.0);  // v[0] is not part of the vector
    std::copy(values.begin(), values.end(), v.begin() + 1);
    sort_dvector(static_cast<int>(values.size()), v.data());
    std::vector<double> expected = values;
    std::sort(expected.begin(), expected.end());
    // Exact comparison works because sorting moves values and computes none.
    EXPECT_EQ(std::vector<double>(v.begin() + 1, v.end()), expected);
    EXPECT_EQ(v[0], -99.0);
  }
}

TEST(HeapsortTest, VectorsOfFewerThanTwoStayAsTheyAre) {
  double v[] = {-99.0, 4.0};
  sort_dvector(1, v);
  EXPECT_EQ(v[1], 4.0);
  // With length 0 even v[1] lies outside the vector.
  sort_dvector(0, v);
  EXPECT_EQ(v[0], -99.0);
  EXPECT_EQ(v[1], 4.0);
}

}  // namespace
}  // namespace engine
