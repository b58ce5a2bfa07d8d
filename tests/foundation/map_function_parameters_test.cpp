#include "foundation/map_function_parameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <string>

#include "map_function_formulas.h"

namespace {

using namespace map_formulas;

// Whether a map function, given as the fraction r(d) of a distance in
// Morgans, is one: r(0) = 0, r rises with the distance (where a double
// resolves it: a formula's rounding, where it comes near its bound, is
// none) and never exceeds `bound`, and far apart it comes near it. Sampled
// over 0 to 50 Morgans.
bool RisesToward(double bound, const std::function<double(double)>& fraction) {
  if (fraction(0.0) != 0.0 || !(fraction(0.0005) > 0.0)) return false;
  constexpr double kRounding = 1e-15;
  double previous = 0.0;
  for (double d = 0.0005; d <= 50.0; d += 0.0005) {
    const double r = fraction(d);
    if (!(r >= previous - kRounding) || r > bound + kRounding) return false;
    previous = std::max(previous, r);
  }
  return previous > bound - 0.01;
}

// The same for a function given as the distance d(r) of a fraction: d(0) =
// 0 and d rises over every fraction below 0.5 (so its inverse rises from 0
// toward 0.5).
bool DistanceRises(const std::function<double(double)>& distance) {
  double previous = distance(0.0);
  if (previous != 0.0) return false;
  for (double r = 0.00001; r < 0.5; r += 0.00001) {
    const double d = distance(r);
    if (!(d > previous)) return false;
    previous = d;
  }
  return true;
}

// Each function takes exactly the parameters for which it is a map
// function, each boundary decided by the formula: Rao's p from 0 (Morgan's)
// to 1 (Haldane's), the family's range (below 0 its distance falls as the
// fraction nears 0.5), Sturt's L above 0, Felsenstein's K any number (up to
// 2 its fraction rises toward 0.5, above 2 toward 1 / (2(K - 1)), which
// every distance keeps it below), Karlin's N any but 0. K above 2 was
// refused, where K = 4 had mapped.
TEST(MapFunctionParametersTest, AFunctionTakesTheParametersForWhichItIsAMapFunction) {
  const struct {
    MapFunction function;
    double parameter;
    bool in_range;
  } cases[] = {
      {MapFunction::kRao, 0.0, true},      {MapFunction::kRao, 0.25, true},
      {MapFunction::kRao, 0.7, true},      {MapFunction::kRao, 1.0, true},
      {MapFunction::kRao, 1.0001, false},  {MapFunction::kRao, 1.5, false},
      {MapFunction::kRao, 1.9934, false},  {MapFunction::kRao, 2.0, false},
      {MapFunction::kRao, 1000.0, false},  {MapFunction::kRao, -0.01, false},
      {MapFunction::kRao, -100.0, false},  {MapFunction::kSturt, 2.0, true},
      {MapFunction::kSturt, 0.3, true},    {MapFunction::kSturt, 0.0, false},
      {MapFunction::kSturt, -1.0, false},  {MapFunction::kFelsenstein, 0.0, true},
      {MapFunction::kFelsenstein, 0.5, true}, {MapFunction::kFelsenstein, 2.0, true},
      {MapFunction::kFelsenstein, -3.0, true}, {MapFunction::kFelsenstein, 2.1, true},
      {MapFunction::kFelsenstein, 3.0, true}, {MapFunction::kFelsenstein, 4.0, true},
      {MapFunction::kKarlin, 3.0, true},   {MapFunction::kKarlin, 0.5, true},
      {MapFunction::kKarlin, -2.0, true},  {MapFunction::kKarlin, 0.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "function " << static_cast<int>(c.function)
                                    << ", parameter " << c.parameter);
    EXPECT_EQ(ParameterInRange(c.function, c.parameter), c.in_range);
    const double x = c.parameter;
    bool rises = false;
    switch (c.function) {
      case MapFunction::kRao:
        // The family runs from Morgan's function (p = 0) to Haldane's
        // (p = 1); beyond 1 its formula still rises, up to about 1.9933,
        // but names no function of the family.
        rises = x <= 1.0 && DistanceRises([x](double r) { return RaoDistance(r, x); });
        break;
      case MapFunction::kSturt:
        rises = RisesToward(0.5, [x](double d) { return SturtFraction(d, x); });
        break;
      case MapFunction::kFelsenstein:
        rises = RisesToward(x > 2.0 ? 1.0 / (2.0 * (x - 1.0)) : 0.5,
                            [x](double d) { return FelsensteinFraction(d, x); });
        break;
      default:
        rises = RisesToward(0.5, [x](double d) { return KarlinFraction(d, x); });
        break;
    }
    EXPECT_EQ(rises, c.in_range);
  }
  // Functions without a parameter take any; an infinite one is none.
  for (const MapFunction function : {MapFunction::kHaldane, MapFunction::kKosambi,
                                     MapFunction::kMorgan, MapFunction::kArctangent})
    EXPECT_TRUE(ParameterInRange(function, -7.0));
  EXPECT_FALSE(ParameterInRange(MapFunction::kKarlin, INFINITY));
  EXPECT_FALSE(ParameterInRange(MapFunction::kFelsenstein, INFINITY));
}

// Above K = 2 Felsenstein's fraction of every distance lies below
// 1 / (2(K - 1)) and comes near it as the distance grows, also where the
// formula's powers leave the range of a double (they gave no number, so
// that K = 1e300 gave no interval a fraction); a fraction at or above the
// bound has no distance, one below it the distance it is the fraction of.
TEST(MapFunctionParametersTest, FelsensteinsFunctionAboveTwoKeepsBelowItsBound) {
  for (const double k : {2.5, 4.0, 1e6, 1e300}) {
    const double bound = 1.0 / (2.0 * (k - 1.0));
    for (const double d : {0.01, 1.0, 50.0, 1e3}) {
      SCOPED_TRACE(testing::Message() << "K " << k << ", " << d << " Morgans");
      const double r = RecombinationFraction(d, MapFunction::kFelsenstein, k);
      // The formula with its powers held by a double.
      const double formula = std::exp(2.0 * (k - 2.0) * d) < 1e300 ? FelsensteinFraction(d, k) : bound;
      EXPECT_NEAR(r, formula, 1e-12 * bound);
      EXPECT_GT(r, 0.0);
      EXPECT_LE(r, bound);
    }
  }
  for (const double d : {0.01, 0.3, 2.0}) {
    const double r = FelsensteinFraction(d, 4.0);
    EXPECT_NEAR(MapDistance(r, MapFunction::kFelsenstein, 4.0), d, 1e-9 * d);
  }
  for (const double r : {1.0 / 6.0, 0.2, 0.49}) {
    EXPECT_FALSE(std::isfinite(MapDistance(r, MapFunction::kFelsenstein, 4.0))) << r;
  }
}

// One text names the function, its parameter with its range and meaning,
// and the parameter the data set gives (as written) or that it gives none.
TEST(MapFunctionParametersTest, TheProblemNamesTheParameterItsRangeAndItsValue) {
  EXPECT_EQ(MapParameterProblem("5", "-100"),
            "Map function 5, Rao's, takes a parameter, p, from 0 to 1, which places the "
            "function between Morgan's (p = 0), Kosambi's (p = 0.5) and Haldane's (p = 1). The "
            "data set's \"-parameter\" line gives p = -100, outside that range, the family "
            "from Morgan's function (p = 0) to Haldane's (p = 1): give a p in the range in that "
            "line, or give the data set a map function without one, Haldane's (1) or Kosambi's "
            "(2), in its \"-function\" line.");
  EXPECT_EQ(MapParameterProblem("6", ""),
            "Map function 6, Sturt's, takes a parameter, L, above 0, the chromosome's length in "
            "Morgans, at which the recombination fraction reaches 0.5. The data set does not give "
            "it (or gives it as 0): give it in a \"-parameter\" line below the \"-function\" "
            "line, or give the data set a map function without one, Haldane's (1) or Kosambi's "
            "(2), in its \"-function\" line.");
  const struct {
    const char* function;
    const char* parameter;
    const char* names;  // "" for no problem
  } cases[] = {
      {"8", "0.0000", "Karlin's, takes a parameter, N, any number but 0,"},
      {"6", "-1", "L = -1, outside that range, where the function's recombination fraction "
                  "does not rise from 0 toward 0.5 with the distance: give an L in the range"},
      // Above 1 Rao's formula still rises: p lies outside the family.
      {"5", "1.5", "p = 1.5, outside that range, the family from Morgan's"},
      // In the range as stated, outside it as the engine's map holds it.
      {"8", "-1e-6", "N = -1e-6, which the engine's map keeps to four decimals as -0.0000, "
                     "outside that range, where"},
      {"8", "-1e-6", "give an N in the range"},
      {"8", "0.00004", "N = 0.00004, which the engine's map keeps to four decimals as 0.0000,"},
      {"6", "0.00001", "L = 0.00001, which the engine's map keeps to four decimals as 0.0000,"},
      // Outside as stated, inside in four decimals: refused as stated.
      {"5", "1.00004", "p = 1.00004, outside that range, the family from Morgan's function (p = "
                       "0) to Haldane's (p = 1): give a p in the range"},
      {"6", "0.00006", ""},  // held as 0.0001
      {"5", "", ""},      // p = 0: Morgan's function
      {"7", "", ""},      // K = 0: Kosambi's function
      {"7", "4", ""},     // every fraction below 1/6
      {"7", "1e300", ""},
      {"8", "1e300", ""},
      {"1", "-100", ""},  // takes none
      {"9", "0", ""},     // any other code is Haldane's
  };
  for (const auto& c : cases) {
    const std::string problem = MapParameterProblem(c.function, c.parameter);
    if (*c.names == '\0') {
      EXPECT_EQ(problem, "") << c.function << " " << c.parameter;
    } else {
      EXPECT_NE(problem.find(c.names), std::string::npos) << problem;
    }
  }
}

// Karlin's function nears Haldane's as N grows, Sturt's as L grows: a large
// N is no fraction of 0 (the power of a base that a double holds as 1), and
// an L from about 9e307 up, where 1 - 2L leaves the range of a double, no
// fraction of 0.5 (L = 1e307 mapped as Haldane's, 1e308 as unlinked).
TEST(MapFunctionParametersTest, KarlinsAndSturtsFunctionsWithALargeParameterAreHaldanes) {
  const struct {
    MapFunction function;
    double parameter;
  } cases[] = {{MapFunction::kKarlin, 1e300},  {MapFunction::kKarlin, -1e300},
               {MapFunction::kKarlin, 1e9},    {MapFunction::kSturt, 1e307},
               {MapFunction::kSturt, 9e307},   {MapFunction::kSturt, 1e308},
               {MapFunction::kSturt, DBL_MAX}};
  for (const auto& c : cases) {
    for (const double d : {0.05, 0.25, 1.0}) {
      SCOPED_TRACE(testing::Message() << "function " << static_cast<int>(c.function)
                                      << ", parameter " << c.parameter << ", " << d
                                      << " Morgans");
      const double haldane = 0.5 * (1.0 - std::exp(-2.0 * d));
      EXPECT_NEAR(RecombinationFraction(d, c.function, c.parameter), haldane, 1e-8);
      // Sturt's distance is searched to within 0.00001 of the fraction.
      const double tolerance = c.function == MapFunction::kSturt ? 1e-4 : 1e-8;
      EXPECT_NEAR(MapDistance(haldane, c.function, c.parameter), d, tolerance);
    }
  }
}

}  // namespace
