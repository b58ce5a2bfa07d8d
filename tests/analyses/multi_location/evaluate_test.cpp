/*
 * Checks the marks given to LOD scores on either side of each threshold, and the parameter count
 * and value of Bic2.
 */
#include "analyses/multi_location/evaluate.h"

#include <gtest/gtest.h>

#include <cmath>

namespace multi_location {
namespace {

TEST(Evaluate, MarksLodScoresAtTheirThresholds) {
  const struct {
    double lod;
    const char* mark;
  } cases[] = {
      {-1.0, " "},          {0.4342944, " "},  // a log-likelihood lowered by 1.0
      {0.833845247, " "},   {0.833845248, "*"},    {1.439685935, "*"},
      {1.439685936, "**"},  {2.351704175, "**"},   {2.351704176, "***"},
      {3.287608607, "***"}, {3.287608608, "****"}, {25.0, "****"},
  };
  for (const auto& c : cases) EXPECT_STREQ(SignificanceMark(c.lod), c.mark) << c.lod;
}

TEST(Evaluate, CountsOneMeanAndEveryEffectPerLocationAndCross) {
  // 3 crosses, 4 locations, 19 effects: 240 parameters, 228 without one.
  EXPECT_EQ(Bic2ParameterCount(4, 19, 3), 240);
  // The count is locations x crosses x (effects + 1), here 4 x 3 x 19.
  EXPECT_EQ(Bic2ParameterCount(4, 18, 3), 228);
  // The penalty is twice the parameter count times the log of 384.
  EXPECT_DOUBLE_EQ(Bic2(1000.0, 240, 384), 1000.0 + 480.0 * std::log(384.0));
}

}  // namespace
}  // namespace multi_location
