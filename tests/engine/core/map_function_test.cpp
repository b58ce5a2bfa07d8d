#include "engine/core/map_function.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/engine_state.h"
#include "engine_test_support.h"

namespace engine {
namespace {

class MapFunctionTest : public testing::EngineTest {
 protected:
  static void use(int code, double parameter = 0.0) {
    engine_state().map_function = code;
    engine_state().map_parameter = parameter;
  }
};

struct Conversion {
  int code;
  double parameter;
  int direction;
  double x;
  double expected;
  double tolerance;
};

// Values computed independently with 30-digit arithmetic (closed forms, and a
// 200-step bisection for the inverses that have no closed form). The
// tolerances of the inverses found by search are those of the search: 1e-5 on
// the distance for codes 4 and 5, 1e-5 on the fraction for code 6.
constexpr double kClosed = 1e-9;
constexpr double kSearched = 1.1e-5;
const Conversion kConversions[] = {
    // Haldane
    {1, 0, 1, 0.05, 0.0526802578289, kClosed},
    {1, 0, 1, 0.1, 0.111571775657, kClosed},
    {1, 0, 1, 0.3, 0.458145365937, kClosed},
    {1, 0, 1, 0.45, 1.1512925465, kClosed},
    {1, 0, -1, 0.05, 0.047581290982, kClosed},
    {1, 0, -1, 0.2, 0.164839976982, kClosed},
    {1, 0, -1, 0.8, 0.399051741003, kClosed},
    // Kosambi
    {2, 0, 1, 0.05, 0.0501676738655, kClosed},
    {2, 0, 1, 0.1, 0.101366277027, kClosed},
    {2, 0, 1, 0.3, 0.34657359028, kClosed},
    {2, 0, 1, 0.45, 0.736109744792, kClosed},
    {2, 0, -1, 0.05, 0.0498339973125, kClosed},
    {2, 0, -1, 0.2, 0.189974481128, kClosed},
    {2, 0, -1, 0.8, 0.460834277203, kClosed},
    // Morgan: the inverse is not limited to 0.5
    {3, 0, 1, 0.3, 0.3, kClosed},
    {3, 0, -1, 0.2, 0.2, kClosed},
    {3, 0, -1, 0.8, 0.8, kClosed},
    // arctangent form
    {4, 0, 1, 0.05, 0.100002000111, kClosed},
    {4, 0, 1, 0.1, 0.200064056952, kClosed},
    {4, 0, 1, 0.3, 0.616783340415, kClosed},
    {4, 0, 1, 0.45, 1.10251729568, kClosed},
    {4, 0, -1, 0.05, 0.0249999687501, kSearched},
    {4, 0, -1, 0.2, 0.0999680227368, kSearched},
    {4, 0, -1, 0.8, 0.3721681967, kSearched},
    // Rao: p = 0.25, and the three special cases p = 0.5 (Kosambi), 1 (Haldane), 0 (Morgan)
    {5, 0.25, 1, 0.05, 0.0500010000556, kClosed},
    {5, 0.25, 1, 0.1, 0.100032028476, kClosed},
    {5, 0.25, 1, 0.3, 0.308391670208, kClosed},
    {5, 0.25, 1, 0.45, 0.551258647842, kClosed},
    {5, 0.25, -1, 0.05, 0.0499990000444, kSearched},
    {5, 0.25, -1, 0.2, 0.198987499259, kSearched},
    {5, 0.25, -1, 0.8, 0.492193330418, kSearched},
    {5, 0.5, 1, 0.1, 0.101366277027, kClosed},
    {5, 0.5, 1, 0.45, 0.736109744792, kClosed},
    {5, 0.5, -1, 0.2, 0.189974481128, kSearched},
    {5, 1.0, 1, 0.1, 0.111571775657, kClosed},
    {5, 1.0, -1, 0.8, 0.399051741003, kSearched},
    {5, 0.0, 1, 0.1, 0.1, kClosed},
    {5, 0.0, -1, 0.2, 0.2, kSearched},
    // Sturt, L = 2 Morgans
    {6, 2.0, 1, 0.05, 0.0525048840134, 1e-4},
    {6, 2.0, 1, 0.1, 0.110775277345, 1e-4},
    {6, 2.0, 1, 0.3, 0.443655548351, 1e-4},
    {6, 2.0, -1, 0.05, 0.0477250504148, kClosed},
    {6, 2.0, -1, 0.2, 0.166631800693, kClosed},
    {6, 2.0, -1, 0.8, 0.409641736426, kClosed},
    // Felsenstein: K = 0 is Kosambi, K = 0.5
    {7, 0.0, 1, 0.1, 0.101366277027, kClosed},
    {7, 0.0, 1, 0.45, 0.736109744792, kClosed},
    {7, 0.0, -1, 0.8, 0.460834277203, kClosed},
    {7, 0.5, 1, 0.05, 0.0513835599424, kClosed},
    {7, 0.5, 1, 0.1, 0.106151243706, kClosed},
    {7, 0.5, 1, 0.3, 0.392884998781, kClosed},
    {7, 0.5, 1, 0.45, 0.891382883142, kClosed},
    {7, 0.5, -1, 0.05, 0.0486914514599, kClosed},
    {7, 0.5, -1, 0.2, 0.177019108637, kClosed},
    {7, 0.5, -1, 0.8, 0.434913779393, kClosed},
    // Karlin, N = 3
    {8, 3.0, 1, 0.05, 0.0517659230916, kClosed},
    {8, 3.0, 1, 0.1, 0.107523349916, kClosed},
    {8, 3.0, 1, 0.3, 0.394790550408, kClosed},
    {8, 3.0, 1, 0.45, 0.803761674958, kClosed},
    {8, 3.0, -1, 0.05, 0.0483518518519, kClosed},
    {8, 3.0, -1, 0.2, 0.174518518519, kClosed},
    {8, 3.0, -1, 0.8, 0.449185185185, kClosed},
};

TEST_F(MapFunctionTest, MatchesIndependentValuesForEveryFunctionBothWays) {
  for (const Conversion& c : kConversions) {
    SCOPED_TRACE(::testing::Message() << "code " << c.code << " parameter " << c.parameter
                                      << " direction " << c.direction << " x " << c.x);
    use(c.code, c.parameter);
    EXPECT_NEAR(mapfunc_convert(c.x, c.direction), c.expected, c.tolerance);
    // The centiMorgan directions are the Morgan ones scaled by 100.
    if (c.direction == 1) {
      EXPECT_NEAR(mapfunc_convert(c.x, 2), 100.0 * c.expected, 100.0 * c.tolerance);
    } else {
      EXPECT_NEAR(mapfunc_convert(100.0 * c.x, -2), c.expected, c.tolerance);
    }
  }
}

TEST_F(MapFunctionTest, ReferenceValuesOfTheFunctions) {
  use(1);
  EXPECT_NEAR(mapfunc_convert(0.1, 2), 11.1572, 1e-4);
  EXPECT_NEAR(mapfunc_convert(0.111572, -1), 0.1, 1e-6);
  EXPECT_NEAR(mapfunc_convert(10.0, -2), 0.5 * (1.0 - std::exp(-0.2)), 1e-12);
  use(4);
  EXPECT_NEAR(mapfunc_convert(0.1, 1), 0.200064, 1e-6);
  EXPECT_NEAR(mapfunc_convert(0.200064, -1), 0.1, 1e-5);
  use(5, 0.25);
  EXPECT_NEAR(mapfunc_convert(0.1, 1), 0.100032, 1e-6);
}

TEST_F(MapFunctionTest, GuardValuesComeBeforeTheDirection) {
  struct Guard {
    double x;
    int direction;
    double expected;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Guard guards[] = {
      {0.0, 1, 0.0},  {0.0, 2, 0.0},   {0.0, -1, 0.0},   {0.0, -2, 0.0},
      {0.0, 7, 0.0},  {-0.3, 1, -1.0}, {-0.3, -1, -1.0}, {-0.3, 0, -1.0},
      {nan, 1, -1.0}, {nan, -2, -1.0}, {0.5, 1, -2.0},   {0.7, 2, -2.0},
      {0.5, 3, -2.0}, {0.3, 5, 0.3},   {0.3, 0, 0.3},    {0.3, -7, 0.3},
  };
  for (int code = 1; code <= 8; ++code) {
    use(code, code == 6 ? 2.0 : 0.5);
    for (const Guard& g : guards) {
      SCOPED_TRACE(::testing::Message()
                   << "code " << code << " x " << g.x << " direction " << g.direction);
      EXPECT_EQ(mapfunc_convert(g.x, g.direction), g.expected);
    }
  }
  use(1);
  EXPECT_NEAR(mapfunc_convert(0.5, -1), 0.5 * (1.0 - std::exp(-1.0)), 1e-12);
}

TEST_F(MapFunctionTest, CodesOutsideTwoToEightAreHaldane) {
  for (int code : {0, 1, 9, -3, 100}) {
    use(code, 0.7);
    EXPECT_NEAR(mapfunc_convert(0.1, 1), 0.111571775657, kClosed) << code;
    EXPECT_NEAR(mapfunc_convert(0.2, -1), 0.164839976982, kClosed) << code;
  }
}

TEST_F(MapFunctionTest, SaturatedAndUndefinedFunctionsGiveBoundedAnswers) {
  use(6, 2.0);  // Sturt: any distance at or beyond L is 0.5
  EXPECT_EQ(mapfunc_convert(2.0, -1), 0.5);
  EXPECT_EQ(mapfunc_convert(350.0, -2), 0.5);
  use(8, 3.0);  // Karlin: beyond N/2 the base would be negative
  EXPECT_EQ(mapfunc_convert(1.5, -1), 0.5);
  EXPECT_EQ(mapfunc_convert(2.7, -1), 0.5);
  use(8, 0.0);  // Karlin with N = 0 has no value
  EXPECT_EQ(mapfunc_convert(0.1, 1), -1.0);
  EXPECT_EQ(mapfunc_convert(0.1, -1), -1.0);
  use(7, 2.0);  // Felsenstein at K = 2: its limit r / (1 - 2r) and d / (1 + 2d)
  EXPECT_NEAR(mapfunc_convert(0.1, 1), 0.1 / 0.8, kClosed);
  EXPECT_NEAR(mapfunc_convert(0.25, -1), 0.25 / 1.5, kClosed);
  use(7, 1.9999999);  // and it is continuous there
  EXPECT_NEAR(mapfunc_convert(0.1, 1), 0.125, 1e-6);
  use(7, 3.0);  // a logarithm of a negative number
  EXPECT_EQ(mapfunc_convert(0.3, 1), -1.0);
}

TEST_F(MapFunctionTest, SearchesEndForTargetsOutOfReach) {
  use(4);  // reaches about 0.00002 to 3.27 Morgans
  EXPECT_NEAR(mapfunc_convert(5.0, -1), 0.49999, 1e-9);
  EXPECT_NEAR(mapfunc_convert(1e-7, -1), 0.00001, 1e-9);
  use(5, 0.0);  // Morgan's function: a distance of 0.8 is beyond every fraction
  EXPECT_NEAR(mapfunc_convert(0.8, -1), 0.49999, 1e-9);
  use(5, 0.25);
  EXPECT_NEAR(mapfunc_convert(1e6, -2), 0.49999, 1e-9);
  for (double length : {0.0, -1.0, 1e-9}) {  // Sturt without a valid length
    use(6, length);
    const double d = mapfunc_convert(0.3, 1);
    EXPECT_TRUE(std::isfinite(d)) << length;
  }
  use(6, 1e12);  // a huge length: the one-Morgan steps are bounded
  EXPECT_TRUE(std::isfinite(mapfunc_convert(0.4999999, 1)));
  use(6, 2.0);
  EXPECT_TRUE(std::isfinite(mapfunc_convert(0.4999999999, 1)));
}

}  // namespace
}  // namespace engine
