/*
 * Checks the drawing of additive, dominance and epistatic QTL effects for backcross and F2
 * studies. Main effects go on the diagonal of the matrices and pair effects off it, and the draws
 * share one seed, so their order is part of the expected result. Two tests replay that order by
 * hand from the same seed and finally compare both seeds, which catches an extra or a missing
 * draw.
 */
#include "simulation/qtl_effects.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/random_numbers.h"

namespace {

// Gives the three kinds of effect, additive, dominance and epistatic in this order, the same
// settings.
CSimEffectSettings AllOn(int distribution, int direction, int ratio) {
  CSimEffectSettings settings;
  settings.m_on = {1, 1, 1};
  settings.m_distribution = {distribution, distribution, distribution};
  settings.m_direction = {direction, direction, direction};
  settings.m_signratio = {ratio, ratio, ratio};
  return settings;
}

TEST(QtlEffectsTest, EqualEffectsOfTheSameSignAreOneAndDrawNothing) {
  const CSimEffectSettings settings = AllOn(kSimEqualEffects, kSimSameSign, 2);
  std::int32_t seed = 99;
  QtlMatrix e;
  DrawBcEffects(4, settings, e, &seed);
  QtlMatrix a;
  QtlMatrix d;
  DrawF2Effects(4, settings, a, d, &seed);
  EXPECT_EQ(seed, 99);
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      EXPECT_EQ(e[i][j], 1.0);
      EXPECT_EQ(a[i][j], 1.0);
      EXPECT_EQ(d[i][j], 1.0);
    }
  }
  // Entries beyond the four QTL asked for are left at zero.
  EXPECT_EQ(e[4][4], 0.0);
}

TEST(QtlEffectsTest, KindsThatAreOffStayZero) {
  CSimEffectSettings settings = AllOn(kSimEqualEffects, kSimSameSign, 2);
  // Dominance alone is on, so only the diagonal of the F2 dominance matrix is filled.
  settings.m_on = {0, 1, 0};
  QtlMatrix e;
  QtlMatrix a;
  QtlMatrix d;
  std::int32_t seed = 99;
  DrawBcEffects(3, settings, e, &seed);  // a backcross has no dominance
  DrawF2Effects(3, settings, a, d, &seed);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(e[i][j], 0.0);
      EXPECT_EQ(a[i][j], 0.0);
      EXPECT_EQ(d[i][j], i == j ? 1.0 : 0.0);
    }
  }
}

// The draws in their documented order, replayed from the same seed.
TEST(QtlEffectsTest, BackcrossDrawsFollowTheirOrderAndSmallPairsTakeNoSignDraw) {
  const int n = 8;
  const CSimEffectSettings settings = AllOn(kSimNormalEffects, kSimBothSigns, 2);
  ResetRandomNormal();
  std::int32_t seed = 20240;
  QtlMatrix e;
  DrawBcEffects(n, settings, e, &seed);

  ResetRandomNormal();
  std::int32_t replay = 20240;
  for (int i = 0; i < n; ++i) {
    double value = RandomNormal(&replay);
    // A sign ratio of 2 means two positive to one negative, hence a chance of 1 / (2 + 1) for the
    // minus sign.
    if (RandomUniform(&replay) <= 1.0 / 3.0) value = -value;
    EXPECT_EQ(e[i][i], value);
  }
  int zeroed = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      double value = RandomNormal(&replay);
      // A pair effect below 0.1 in size becomes zero and skips the sign draw. The replay has to
      // skip it as well, or later values come from the wrong place in the sequence.
      if (std::fabs(value) < 0.1) {
        value = 0.0;
        ++zeroed;
      } else if (RandomUniform(&replay) <= 1.0 / 3.0) {
        value = -value;
      }
      EXPECT_EQ(e[i][j], value);
      EXPECT_EQ(e[j][i], value);
    }
  }
  // Makes sure this seed really reaches the zeroing branch; otherwise the rule would go untested.
  EXPECT_GT(zeroed, 0);
  EXPECT_EQ(seed, replay);
}

TEST(QtlEffectsTest, F2DrawsFollowTheirOrderAndEverySignIsDrawn) {
  const int n = 8;
  const CSimEffectSettings settings = AllOn(kSimNormalEffects, kSimBothSigns, 3);
  ResetRandomNormal();
  std::int32_t seed = 20240;
  QtlMatrix a;
  QtlMatrix d;
  DrawF2Effects(n, settings, a, d, &seed);

  ResetRandomNormal();
  std::int32_t replay = 20240;
  // Ratio 3 gives one minus sign in four. Negating 0.0 yields -0.0 here, which still compares
  // equal to the expected +0.
  auto signed_value = [&](double value) {
    return RandomInteger(&replay, 4) == 1 ? -value : value;
  };
  // The argument is evaluated before the function body, so each normal deviate is drawn ahead of
  // its sign.
  for (int i = 0; i < n; ++i) EXPECT_EQ(a[i][i], signed_value(RandomNormal(&replay)));
  for (int i = 0; i < n; ++i) EXPECT_EQ(d[i][i], signed_value(RandomNormal(&replay)));
  int zeroed = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      double values[4];
      // The four values of a pair are drawn first and their four signs after them; joining the two
      // loops would change the sequence.
      for (double& value : values) {
        value = RandomNormal(&replay);
        if (std::fabs(value) < 0.1) {
          value = 0.0;
          ++zeroed;
        }
      }
      for (double& value : values) value = signed_value(value);
      EXPECT_EQ(a[i][j], values[0]);  // aa
      EXPECT_EQ(a[j][i], values[1]);  // dd
      EXPECT_EQ(d[i][j], values[2]);  // ad
      EXPECT_EQ(d[j][i], values[3]);  // da
      // A zeroed effect stays +0 whatever its sign draw ("0.0000" in files).
      for (double effect : {a[i][j], a[j][i], d[i][j], d[j][i]}) {
        // Needs signbit because -0.0 == 0.0 is true.
        EXPECT_FALSE(effect == 0.0 && std::signbit(effect));
      }
    }
  }
  EXPECT_GT(zeroed, 0);
  EXPECT_EQ(seed, replay);
}

TEST(QtlEffectsTest, GammaEffectsArePositiveDeviatesOfTheGivenShape) {
  // The two shapes lie on either side of the small-shape limit. Four standard errors of the mean
  // allow about 0.11 for shape 3, as sqrt(3 / 4000) is 0.027.
  for (double shape : {3.0, 0.2}) {
    CSimEffectSettings settings = AllOn(kSimGammaEffects, kSimSameSign, 1);
    settings.m_parameter = {shape, shape, shape};
    std::int32_t seed = 5;
    double sum = 0.0;
    for (int k = 0; k < 4000; ++k) {
      const double value = EffectValue(settings, kSimAdditive, &seed);
      ASSERT_GT(value, 0.0);
      sum += value;
    }
    EXPECT_NEAR(sum / 4000, shape, 4.0 * std::sqrt(shape / 4000)) << shape;
  }
}

}  // namespace
