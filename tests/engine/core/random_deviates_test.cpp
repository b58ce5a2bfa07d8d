#include "engine/core/random_deviates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/core/engine_state.h"
#include "engine/core/uniform_generator.h"
#include "engine_test_support.h"

namespace engine {
namespace {

// The minimal standard generator written out again: the deviates that follow
// a seed.
class ReferenceUniform {
 public:
  explicit ReferenceUniform(std::int64_t seed) : state_(seed) {}
  double next() {
    state_ = 16807 * state_ % 2147483647;
    return state_ * 4.656612875e-10;
  }

 private:
  std::int64_t state_;
};

// The polar method on the reference deviates: the returned deviate and the
// cached one.
struct NormalPair {
  double returned;
  double cached;
};
NormalPair polar_pair(ReferenceUniform& reference) {
  double p = 0.0;
  double q = 0.0;
  double r = 0.0;
  do {
    p = 2 * reference.next() - 1;
    q = 2 * reference.next() - 1;
    r = p * p + q * q;
  } while (r >= 1 || r == 0);
  const double f = std::sqrt(-2 * std::log(r) / r);
  return {q * f, p * f};
}

class RandomDeviatesTest : public testing::EngineTest {
 protected:
  // Seeds the engine's generator (which also draws once) and returns the
  // reference generator at the same point.
  static ReferenceUniform seeded(std::int32_t seed) {
    uniform_deviate(-seed);
    ReferenceUniform reference(seed);
    reference.next();
    return reference;
  }
};

TEST_F(RandomDeviatesTest, NormalDeviatesComeInPairsFromThePolarMethod) {
  std::int32_t seed = 12345;
  ReferenceUniform reference = seeded(seed);
  const NormalPair pair = polar_pair(reference);
  EXPECT_DOUBLE_EQ(gauss_deviate(&seed), pair.returned);
  EXPECT_TRUE(engine_state().normal_cached);
  EXPECT_DOUBLE_EQ(gauss_deviate(&seed), pair.cached);  // from the cache, no draw
  EXPECT_FALSE(engine_state().normal_cached);
  EXPECT_DOUBLE_EQ(uniform_deviate(seed), reference.next());
  EXPECT_EQ(seed, 12345);
}

TEST_F(RandomDeviatesTest, NegativeSeedReseedsOnceAndTheCallEnds) {
  // Seed 3 gives a first pair outside the unit circle, so the polar method
  // must draw again; passing -3 at every draw would repeat that pair for ever.
  ReferenceUniform probe(3);
  const double p0 = 2 * probe.next() - 1;
  const double q0 = 2 * probe.next() - 1;
  ASSERT_GE(p0 * p0 + q0 * q0, 1.0);

  ReferenceUniform reference(3);
  const NormalPair pair = polar_pair(reference);
  std::int32_t seed = -3;
  EXPECT_DOUBLE_EQ(gauss_deviate(&seed), pair.returned);
  EXPECT_EQ(seed, -3);
}

TEST_F(RandomDeviatesTest, NormalDeviatesHaveMeanZeroAndVarianceOne) {
  std::int32_t seed = 777;
  uniform_deviate(-seed);
  constexpr int kDraws = 40000;
  double sum = 0.0;
  double squares = 0.0;
  for (int i = 0; i < kDraws; ++i) {
    const double z = gauss_deviate(&seed);
    sum += z;
    squares += z * z;
  }
  EXPECT_NEAR(sum / kDraws, 0.0, 0.02);
  EXPECT_NEAR(squares / kDraws, 1.0, 0.03);
}

TEST_F(RandomDeviatesTest, SmallPoissonMeanCountsUniformProductsAboveTheLimit) {
  std::int32_t seed = 4242;
  ReferenceUniform reference = seeded(seed);
  const double mean = 2.5;
  const float limit = static_cast<float>(std::exp(-mean));
  for (int call = 0; call < 20; ++call) {
    double product = 1.0;
    int count = -1;
    do {
      ++count;
      product *= reference.next();
    } while (product > limit);
    EXPECT_EQ(poisson_deviate(mean, &seed), count);
  }
}

TEST_F(RandomDeviatesTest, ZeroMeanGivesZeroAfterOneDraw) {
  std::int32_t seed = 99;
  ReferenceUniform reference = seeded(seed);
  EXPECT_EQ(poisson_deviate(0.0, &seed), 0.0);
  reference.next();
  EXPECT_DOUBLE_EQ(uniform_deviate(seed), reference.next());
}

TEST_F(RandomDeviatesTest, PoissonDeviatesHaveTheirMeanAsMeanAndVariance) {
  std::int32_t seed = 31337;
  uniform_deviate(-seed);
  for (const double mean : {3.0, 11.5, 12.0, 40.0}) {
    SCOPED_TRACE(mean);
    constexpr int kDraws = 20000;
    double sum = 0.0;
    double squares = 0.0;
    for (int i = 0; i < kDraws; ++i) {
      const double k = poisson_deviate(mean, &seed);
      ASSERT_EQ(k, std::floor(k));
      ASSERT_GE(k, 0.0);
      sum += k;
      squares += k * k;
    }
    const double sample_mean = sum / kDraws;
    EXPECT_NEAR(sample_mean, mean, 4 * std::sqrt(mean / kDraws));
    EXPECT_NEAR(squares / kDraws - sample_mean * sample_mean, mean, 0.05 * mean);
  }
}

}  // namespace
}  // namespace engine
