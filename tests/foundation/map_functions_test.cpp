#include "foundation/map_functions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(MapFunctionsTest, MatchTheClosedFormsAndInvertEachOther) {
  for (double morgans : {0.0, 0.01, 0.25, 0.5, 1.5}) {
    // Haldane: r = (1 - e^(-2d)) / 2; Kosambi: r = tanh(2d) / 2.
    EXPECT_NEAR(RecombinationFraction(morgans, true), -std::expm1(-2.0 * morgans) / 2.0, 1e-15);
    EXPECT_NEAR(RecombinationFraction(morgans, false), std::tanh(2.0 * morgans) / 2.0, 1e-15);
    for (bool haldane : {true, false}) {
      EXPECT_NEAR(MapDistance(RecombinationFraction(morgans, haldane), haldane), morgans, 1e-12);
    }
  }
  EXPECT_NEAR(MapDistance(0.2, false), std::atanh(0.4) / 2.0, 1e-15);
  EXPECT_FALSE(std::isfinite(MapDistance(0.5, true)));
  EXPECT_FALSE(std::isfinite(MapDistance(0.5, false)));
}

}  // namespace
