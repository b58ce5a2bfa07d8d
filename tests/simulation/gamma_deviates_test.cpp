/*
 * Pins the normal and gamma deviates to fixed draws, checks gamma samples against their
 * theoretical moments and compares the incomplete gamma function with closed forms. The
 * generator's state is a 32-bit seed owned by the caller and advanced through a pointer, so
 * comparing the seed after the calls also shows whether the expected draws were consumed. Normal
 * deviates keep further state outside the seed, which has to be reset first.
 */
#include "simulation/gamma_deviates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/random_numbers.h"

namespace {

// Expected draws were computed apart from this code (a separate script of
// the generator and the two gamma algorithms, with an exact log-gamma).

TEST(SimulationDeviatesTest, NormalDeviatesFromAFixedSeed) {
  // A deviate cached by an earlier RandomNormal call would otherwise be returned first, making the
  // result depend on which tests ran before.
  ResetRandomNormal();
  std::int32_t seed = 1;
  EXPECT_NEAR(RandomNormal(&seed), -0.2590932940762105, 1e-12);
  EXPECT_NEAR(RandomNormal(&seed), 1.6015921680623413, 1e-12);
  EXPECT_EQ(seed, 984943658);
}

// The derived arguments depend on alpha alone: for 0.2 they are 5, -1.25 and P(0.2, 1) = 0.9476.
// Alpha must not be 0 or 1, where a reciprocal divides by zero.
double SmallShapeDeviate(double alpha, std::int32_t* seed) {
  return GammaDeviateSmallShape(alpha, 1.0 / alpha, 1.0 / (alpha - 1.0),
                                IncompleteGammaP(alpha, 1.0), seed);
}

TEST(SimulationDeviatesTest, GammaDeviatesFromFixedSeeds) {
  std::int32_t seed = 1;
  for (double expected : {1.5663508610003722, 1.9961465077361764, 5.742420422699877}) {
    EXPECT_NEAR(GammaDeviate(3.0, &seed), expected, 1e-9);
  }
  EXPECT_EQ(seed, 1457850878);

  // Seed 13 takes the branch above 1 at its second draw.
  seed = 13;
  for (double expected : {0.18041181245748672, 1.1920794272443755, 7.852260616961654e-05}) {
    // A relative tolerance, since an absolute 1e-9 would be loose for the third value, 7.85e-05.
    EXPECT_NEAR(SmallShapeDeviate(0.2, &seed), expected, 1e-9 * expected + 1e-15);
  }
  EXPECT_EQ(seed, 2116403132);
}

TEST(SimulationDeviatesTest, GammaDeviatesHaveTheShapeAsMeanAndVariance) {
  struct Case {
    double alpha;
    bool smallShape;
  };
  // With unit scale, mean and variance both equal alpha. Shape 0.3 lies just above 0.25, which
  // GammaDeviate refuses.
  for (const Case& c : {Case{0.2, true}, Case{0.3, false}, Case{1.2, false}, Case{3.0, false}}) {
    std::int32_t seed = 777;
    const int n = 40000;
    double sum = 0.0;
    double squares = 0.0;
    for (int i = 0; i < n; ++i) {
      const double x = c.smallShape ? SmallShapeDeviate(c.alpha, &seed) : GammaDeviate(c.alpha, &seed);
      ASSERT_GE(x, 0.0);
      sum += x;
      squares += x * x;
    }
    const double mean = sum / n;
    const double variance = squares / n - mean * mean;
    // Standard error of the mean sqrt(alpha / n); the variance within 6 %.
    EXPECT_NEAR(mean, c.alpha, 4.0 * std::sqrt(c.alpha / n)) << c.alpha;
    EXPECT_NEAR(variance, c.alpha, 0.06 * c.alpha) << c.alpha;
  }
}

TEST(SimulationDeviatesTest, ShapesOutsideAnAlgorithmsRangeGiveZeroWithoutADraw) {
  std::int32_t seed = 5;
  EXPECT_EQ(GammaDeviate(0.25, &seed), 0.0);
  // Shape 1 has no finite 1 / (alpha - 1), so 0.0 stands in and the helper above cannot be used.
  EXPECT_EQ(GammaDeviateSmallShape(1.0, 1.0, 0.0, 1.0, &seed), 0.0);
  EXPECT_EQ(GammaDeviateSmallShape(0.0, 0.0, -1.0, 0.0, &seed), 0.0);
  EXPECT_EQ(seed, 5);
}

TEST(SimulationDeviatesTest, IncompleteGammaMatchesClosedForms) {
  for (double x : {0.1, 0.5, 1.0, 1.4}) {
    EXPECT_NEAR(IncompleteGammaP(1.0, x), 1.0 - std::exp(-x), 1e-6) << x;
    EXPECT_NEAR(IncompleteGammaP(0.5, x), std::erf(std::sqrt(x)), 1e-6) << x;
    EXPECT_NEAR(IncompleteGammaP(2.0, x), 1.0 - std::exp(-x) * (1.0 + x), 1e-6) << x;
  }
  EXPECT_NEAR(IncompleteGammaP(0.2, 1.0), 0.9476195625759688, 1e-7);
  EXPECT_EQ(IncompleteGammaP(0.2, -1.0), 0.0);
  EXPECT_EQ(IncompleteGammaP(0.0, 1.0), 0.0);
  EXPECT_EQ(IncompleteGammaP(0.2, 0.0), 0.0);
}

}  // namespace
