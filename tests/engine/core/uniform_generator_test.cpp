/*
 * Checks the engine's generator against a separate calculation of x -> 16807 x mod (2^31 - 1). The
 * expected deviate is the state that park_miller_after gives, times kScale. The fixture resets the
 * engine state before each test, so no seed carries over from one to the next.
 */
#include "engine/core/uniform_generator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/engine_state.h"
#include "engine/core/offset_vector.h"
#include "engine_test_support.h"

namespace engine {
namespace {

constexpr std::int64_t kParkMillerModulus = 2147483647;
constexpr double kScale = 4.656612875e-10;

// 16807^k * seed mod (2^31 - 1) by square-and-multiply.
std::int64_t park_miller_after(std::int64_t seed, std::int64_t k) {
  std::int64_t result = seed % kParkMillerModulus;
  std::int64_t base = 16807;
  for (; k > 0; k /= 2) {
    // Both factors are below 2^31, so the product is below 2^62 and fits in 64 bits.
    if (k % 2 == 1) result = result * base % kParkMillerModulus;
    base = base * base % kParkMillerModulus;
  }
  return result;
}

using UniformGeneratorTest = testing::EngineTest;

TEST_F(UniformGeneratorTest, NegativeArgumentSeedsAndLaterCallsContinue) {
  EXPECT_EQ(uniform_deviate(-1), 16807 * kScale);
  EXPECT_EQ(uniform_deviate(0), 282475249 * kScale);  // 16807^2 mod (2^31 - 1)
  EXPECT_EQ(uniform_deviate(-1), 16807 * kScale);
}

TEST_F(UniformGeneratorTest, TenThousandthValueFromSeedOneIsTheStandardCheckValue) {
  uniform_deviate(-1);
  for (int i = 2; i <= 10000; ++i) uniform_deviate(1);
  EXPECT_EQ(engine_state().uniform_state, 1043618065);
  EXPECT_EQ(park_miller_after(1, 10000), 1043618065);
}

TEST_F(UniformGeneratorTest, NeverSeededGeneratorTakesItsSeedFromTheClock) {
  // The fixture installed fixed_time as the engine's clock, which makes the seed predictable: half
  // the time, reduced by the modulus.
  const std::int64_t clock_seed = fixed_time() / 2 % kParkMillerModulus;
  EXPECT_EQ(uniform_deviate(0), park_miller_after(clock_seed, 1) * kScale);
  // A seed that reduces to state 0 would freeze the generator; it takes the
  // clock as well.
  const double u = uniform_deviate(-2147483647);
  EXPECT_GT(u, 0.0);
  EXPECT_LT(u, 1.0);
  EXPECT_NE(engine_state().uniform_state, 0);
}

TEST_F(UniformGeneratorTest, VectorGeneratorIsReseededFromOneDrawOfTheMainGenerator) {
  uniform_deviate(-5);
  double* v = uniform_vector(-4);
  // Seeding with -5 already makes the first draw, so the one taken by uniform_vector is the
  // second, hence k = 2.
  const double u = park_miller_after(5, 2) * kScale;
  std::int64_t y = static_cast<std::int64_t>(u * 2147483647.0);
  for (int i = 0; i <= 4; ++i) {
    y = y * 16807 % kParkMillerModulus;
    EXPECT_DOUBLE_EQ(v[i], y * kScale) << i;
  }
  free_dvector(v, 0, 4);
  // The main generator made exactly one draw.
  EXPECT_EQ(engine_state().uniform_state, park_miller_after(5, 2));
}

TEST_F(UniformGeneratorTest, ShuffleAlwaysMakesASingleCycle) {
  int pair[] = {0, 1, 2};
  shuffle_ivector(pair, 1, 2);
  // The only single cycle of two elements is their swap, so the result does not depend on the
  // draws.
  EXPECT_EQ(pair[1], 2);
  EXPECT_EQ(pair[2], 1);

  uniform_deviate(-12345);
  for (int n : {3, 5, 9}) {
    for (int repeat = 0; repeat < 50; ++repeat) {
      std::vector<int> v(n + 1);
      for (int i = 1; i <= n; ++i) v[i] = i;
      shuffle_ivector(v.data(), 1, n);
      int length = 0;
      // Follow the entries from position 1 and count the steps back to it: 2, 3, 1 takes three
      // steps and is one cycle, while 2, 1, 3 is back after two. The bound on length ends the walk
      // if it never returns.
      int position = 1;
      do {
        position = v[position];
        ++length;
      } while (position != 1 && length <= n);
      EXPECT_EQ(length, n) << "not a single cycle of " << n;
    }
  }
}

}  // namespace
}  // namespace engine
