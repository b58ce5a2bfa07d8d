#include "foundation/map_function_parameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "map_function_formulas.h"

namespace {

using namespace map_formulas;

// Whether a map function, given as the fraction r(d) of a distance in
// Morgans, is one: r(0) = 0, r rises with the distance (where a double
// resolves it) and never exceeds 0.5, and far apart it comes near 0.5.
// Sampled over 0 to 50 Morgans.
bool RisesTowardOneHalf(const std::function<double(double)>& fraction) {
  if (fraction(0.0) != 0.0 || !(fraction(0.0005) > 0.0)) return false;
  double previous = 0.0;
  for (double d = 0.0005; d <= 50.0; d += 0.0005) {
    const double r = fraction(d);
    if (!(r >= previous) || r > 0.5) return false;
    previous = r;
  }
  return previous > 0.49;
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
// fraction nears 0.5),
// Sturt's L above 0, Felsenstein's K at most 2 (above, its fraction stays
// below 1 / (2(K - 1))), Karlin's N any but 0.
TEST(MapFunctionParametersTest, AFunctionTakesTheParametersForWhichItRisesTowardOneHalf) {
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
      {MapFunction::kFelsenstein, -3.0, true}, {MapFunction::kFelsenstein, 2.1, false},
      {MapFunction::kFelsenstein, 3.0, false}, {MapFunction::kKarlin, 3.0, true},
      {MapFunction::kKarlin, 0.5, true},   {MapFunction::kKarlin, -2.0, true},
      {MapFunction::kKarlin, 0.0, false},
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
        rises = RisesTowardOneHalf([x](double d) { return SturtFraction(d, x); });
        break;
      case MapFunction::kFelsenstein:
        rises = RisesTowardOneHalf([x](double d) { return FelsensteinFraction(d, x); });
        break;
      default:
        rises = RisesTowardOneHalf([x](double d) { return KarlinFraction(d, x); });
        break;
    }
    EXPECT_EQ(rises, c.in_range);
  }
  // Functions without a parameter take any; an infinite one is none.
  for (const MapFunction function : {MapFunction::kHaldane, MapFunction::kKosambi,
                                     MapFunction::kMorgan, MapFunction::kArctangent})
    EXPECT_TRUE(ParameterInRange(function, -7.0));
  EXPECT_FALSE(ParameterInRange(MapFunction::kKarlin, INFINITY));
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
      {"7", "1e300", "K = 1e300, outside that range, where the function's recombination "
                     "fraction does not rise"},
      {"6", "-1", "L = -1, outside that range, where"},
      // Above 1 Rao's formula still rises: p lies outside the family.
      {"5", "1.5", "p = 1.5, outside that range, the family from Morgan's"},
      // In the range as stated, outside it as the engine's map holds it.
      {"8", "-1e-6", "N = -1e-6, which the engine's map keeps to four decimals as -0.0000, "
                     "outside that range, where"},
      {"8", "0.00004", "N = 0.00004, which the engine's map keeps to four decimals as 0.0000,"},
      {"6", "0.00001", "L = 0.00001, which the engine's map keeps to four decimals as 0.0000,"},
      // Outside as stated, inside in four decimals: refused as stated.
      {"7", "2.00004", "K = 2.00004, outside"},
      {"5", "1.00004", "p = 1.00004, outside"},
      {"6", "0.00006", ""},  // held as 0.0001
      {"5", "", ""},      // p = 0: Morgan's function
      {"7", "", ""},      // K = 0: Kosambi's function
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

// Karlin's function nears Haldane's as N grows: a large N is no fraction of
// 0 (the power of a base that a double holds as 1).
TEST(MapFunctionParametersTest, KarlinsFunctionWithALargeNIsHaldanes) {
  for (const double n : {1e300, -1e300, 1e9}) {
    for (const double d : {0.05, 0.25, 1.0}) {
      const double haldane = 0.5 * (1.0 - std::exp(-2.0 * d));
      EXPECT_NEAR(RecombinationFraction(d, MapFunction::kKarlin, n), haldane, 1e-8) << n;
      EXPECT_NEAR(MapDistance(haldane, MapFunction::kKarlin, n), d, 1e-8) << n;
    }
  }
}

}  // namespace
