#include "foundation/map_functions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "map_function_formulas.h"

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

// Every map function of Rao's family rises from 0 with slope 1: a small
// fraction's distance is the fraction itself. Its logarithms were taken of
// 1 + 2r and 1 - 2r, which a double holds as 1 below r = 1e-17, so that the
// formula's other terms alone gave 1e-20 the distance -2.3e-21 at p = 0.7
// (read as a negative interval).
TEST(MapFunctionsTest, SmallFractionsKeepTheirDistanceUnderRaosFunction) {
  for (const double p : {0.0, 0.25, 0.5, 0.7, 1.0}) {
    for (const double r : {1e-20, 1e-12, 1e-8}) {
      EXPECT_NEAR(MapDistance(r, MapFunction::kRao, p) / r, 1.0, 1e-6) << p << " " << r;
    }
  }
}

// The arctangent form and Rao et al.'s function find a distance's fraction
// by a search that ends at 0.49999: a distance beyond that fraction's (its
// distance by the formula) gets it, and falls short of its length, as a
// closed function's long distance does not.
TEST(MapFunctionsTest, ASearchedFractionFallsShortOfADistanceBeyondItsReach) {
  const struct {
    MapFunction function;
    double parameter;
    double reach;  // Morgans
  } cases[] = {
      {MapFunction::kArctangent, 0.0, map_formulas::ArctangentDistance(0.49999)},
      {MapFunction::kRao, 0.0, map_formulas::RaoDistance(0.49999, 0.0)},
      {MapFunction::kRao, 0.5, map_formulas::RaoDistance(0.49999, 0.5)},
      {MapFunction::kRao, 1.0, map_formulas::RaoDistance(0.49999, 1.0)},
  };
  const auto falls_short = [](double d, MapFunction function, double parameter) {
    return FractionFallsShort(RecombinationFraction(d, function, parameter), d, function,
                              parameter);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.function) << ' ' << c.parameter);
    for (const double d : {0.1, c.reach - 1e-4}) EXPECT_FALSE(falls_short(d, c.function, c.parameter));
    for (const double d : {c.reach + 1e-4, c.reach + 1.0, 100.0}) {
      EXPECT_TRUE(falls_short(d, c.function, c.parameter)) << d;
      EXPECT_NEAR(MapDistance(RecombinationFraction(d, c.function, c.parameter), c.function,
                              c.parameter),
                  c.reach, 1e-9);
    }
  }
  EXPECT_NEAR(100.0 * map_formulas::ArctangentDistance(0.49999), 327.09, 0.005);
  EXPECT_NEAR(100.0 * map_formulas::RaoDistance(0.49999, 1.0), 540.99, 0.005);
  for (const MapFunction closed : {MapFunction::kHaldane, MapFunction::kKosambi})
    EXPECT_FALSE(falls_short(6.0, closed, 0.0));
}

}  // namespace
