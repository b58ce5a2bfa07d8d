/*
 * Checks a multiplicative random generator and what is built on it: integers, permutations, normal
 * deviates and seeds. The caller holds the seed and each uniform draw moves it on, so the tests
 * compare the seed left behind as well as the result. Normal deviates also depend on one cached
 * value shared by all callers, which has to be reset before a repeatable sequence. Expected values
 * come from exact 64-bit arithmetic or from plain versions of the same algorithm.
 */
#include "foundation/random_numbers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using ::testing::ElementsAre;

// This is 2^31 - 1, a prime, which the inverse in SeedBefore relies on.
constexpr std::int64_t kModulus = 2147483647;

// Squares the base and halves the exponent at each step. Both factors stay below 2^31, so their
// product fits in 64 bits.
std::int64_t PowMod(std::int64_t base, std::int64_t exponent) {
  std::int64_t result = 1;
  for (base %= kModulus; exponent > 0; exponent /= 2, base = base * base % kModulus) {
    if (exponent % 2 == 1) result = result * base % kModulus;
  }
  return result;
}

// The seed that the generator moves to `seed`.
std::int32_t SeedBefore(std::int32_t seed) {
  // By Fermat's little theorem the power kModulus - 2 of 16807 is its inverse, so one generator
  // step from the result lands on the given seed. This holds for seeds from 1 to kModulus - 1.
  return static_cast<std::int32_t>(seed * PowMod(16807, kModulus - 2) % kModulus);
}

TEST(RandomUniformTest, FollowsTheMinimalStandardSequence) {
  std::int32_t seed = 1;
  EXPECT_NEAR(RandomUniform(&seed), 7.826369259e-06, 1e-15);
  EXPECT_EQ(seed, 16807);
  EXPECT_NEAR(RandomUniform(&seed), 0.1315377881, 1e-10);
  EXPECT_EQ(seed, 282475249);
  EXPECT_NEAR(RandomUniform(&seed), 0.7556053222, 1e-10);
  EXPECT_EQ(seed, 1622650073);
  const double value = RandomUniform(&seed);
  EXPECT_EQ(value, seed * 4.656612875e-10);
}

TEST(RandomUniformTest, MatchesExactModularArithmeticOnAllValidSeeds) {
  // The list holds the largest valid seed, the two values around kModulus / 16807 (127773 rounded
  // down) and the values around 16 bits, where a product computed in parts could go wrong.
  for (std::int32_t seed : {2147483646, 127773, 127774, 65535, 65536, 1073741823}) {
    std::int32_t moved = seed;
    RandomUniform(&moved);
    EXPECT_EQ(moved, 16807LL * seed % kModulus) << seed;
  }
  std::int32_t seed = 1;
  for (int i = 0; i < 100000; ++i) {
    const std::int64_t expected = 16807LL * seed % kModulus;
    RandomUniform(&seed);
    ASSERT_EQ(seed, expected);
  }
  // Zero is a fixed point of the multiplication, so the generator never leaves it.
  std::int32_t zero = 0;
  EXPECT_EQ(RandomUniform(&zero), 0.0);
  EXPECT_EQ(zero, 0);
}

TEST(RandomIntegerTest, TakesTheIntegerFromTheNewSeedAndCapsTheTopSeeds) {
  std::int32_t seed = 1;
  EXPECT_EQ(RandomInteger(&seed, 10), 1);
  EXPECT_EQ(seed, 16807);

  seed = SeedBefore(2147483646);
  EXPECT_EQ(RandomInteger(&seed, 2), 2);
  EXPECT_EQ(seed, 2147483646);
  // With n = 10 the width of one integer is 2147483647 / 10 = 214748364. Seeds from 2147483640 on
  // would give 11 and are capped at 10, while 2147483639 gives 10 by itself.
  for (std::int32_t top = 2147483639; top <= 2147483646; ++top) {
    seed = SeedBefore(top);
    EXPECT_EQ(RandomInteger(&seed, 10), 10) << top;
  }
  // One below three widths still belongs to 3; exactly three widths starts 4.
  seed = SeedBefore(214748364 * 3 - 1);
  EXPECT_EQ(RandomInteger(&seed, 10), 3);
  seed = SeedBefore(214748364 * 3);
  EXPECT_EQ(RandomInteger(&seed, 10), 4);
}

// The permutation drawn the plain way: the r-th entry not yet taken.
std::vector<int> PlainPermutation(int n, std::int32_t* seed) {
  // One integer is drawn and thrown away first. It moves the seed, so leaving it out would shift
  // every later draw.
  RandomInteger(seed, n);
  std::vector<int> work(n);
  for (int i = 0; i < n; ++i) work[i] = i;
  std::vector<int> out;
  for (int i = 0; i < n; ++i) {
    int r = RandomInteger(seed, n - i);
    for (int& entry : work) {
      // The countdown runs only over entries not yet marked -1, because the second test is skipped
      // for a taken one.
      if (entry != -1 && --r == 0) {
        out.push_back(entry);
        entry = -1;
        break;
      }
    }
  }
  return out;
}

TEST(RandomPermutationTest, DrawsTheRthUnusedEntryAtEachStep) {
  std::int32_t seed = 1;
  std::vector<int> out(3);
  RandomPermutation(out.data(), 3, &seed);
  // From seed 1 the draws after the discarded one are 1, 2 and 1: entry 0, then the second of {1,
  // 2}, then the remaining 1. That makes four steps of the seed.
  EXPECT_THAT(out, ElementsAre(0, 2, 1));
  EXPECT_EQ(seed, 984943658);

  for (int n : {1, 2, 5, 17, 64, 100, 257}) {
    for (std::int32_t start : {1, 12345, 2147483646}) {
      std::int32_t fast_seed = start;
      std::int32_t plain_seed = start;
      std::vector<int> fast(n);
      RandomPermutation(fast.data(), n, &fast_seed);
      EXPECT_EQ(fast, PlainPermutation(n, &plain_seed)) << n << " " << start;
      EXPECT_EQ(fast_seed, plain_seed);
    }
  }
}

TEST(RandomNormalTest, UsesOnePairOfUniformsForTwoDeviates) {
  ResetRandomNormal();
  // The polar method by hand, from the same seed.
  std::int32_t by_hand = 7;
  double p = 0;
  double q = 0;
  double r = 0;
  do {
    p = 2 * RandomUniform(&by_hand) - 1;
    q = 2 * RandomUniform(&by_hand) - 1;
    r = p * p + q * q;
  } while (r >= 1);
  const double f = std::sqrt(-2 * std::log(r) / r);

  std::int32_t seed = 7;
  // The deviate from the second uniform is returned first; the one from the first uniform waits in
  // the cache.
  EXPECT_DOUBLE_EQ(RandomNormal(&seed), q * f);
  EXPECT_EQ(seed, by_hand);
  // The cached deviate goes to the next caller, whatever seed it passes.
  std::int32_t other = 555;
  EXPECT_DOUBLE_EQ(RandomNormal(&other), p * f);
  EXPECT_EQ(other, 555);
}

TEST(RandomNormalTest, ResetDropsTheCachedDeviateSoThatASeedRepeatsItsDeviates) {
  ResetRandomNormal();
  std::int32_t seed = 2024;
  const double first = RandomNormal(&seed);  // leaves a deviate in the cache
  // Without this the next call would return the cached deviate and ignore the seed set again
  // below.
  ResetRandomNormal();
  seed = 2024;
  EXPECT_EQ(RandomNormal(&seed), first);
}

TEST(ValidRandomSeedTest, MovesOnlyTheSeedsTheGeneratorWouldHoldAtZero) {
  // These are multiples of the modulus, which one step would turn into 0 for good, so 1 takes
  // their place.
  for (std::int32_t seed : {0, 2147483647, -2147483647}) EXPECT_EQ(ValidRandomSeed(seed), 1) << seed;
  for (std::int32_t seed : {1, 301156801, 2147483646, -5}) EXPECT_EQ(ValidRandomSeed(seed), seed);
  // A negative seed is valid after its first step.
  std::int32_t negative = -5;
  RandomUniform(&negative);
  EXPECT_EQ(negative, 2147399614);
}

TEST(RandomNormalTest, DeviatesHaveMeanZeroAndVarianceOne) {
  ResetRandomNormal();
  std::int32_t seed = 4711;
  const int n = 200000;
  double sum = 0;
  double sum_of_squares = 0;
  for (int i = 0; i < n; ++i) {
    const double x = RandomNormal(&seed);
    sum += x;
    sum_of_squares += x * x;
  }
  // For 200000 draws the standard error of the mean is about 0.0022 and that of the variance about
  // 0.0032, so both tolerances leave ample room.
  EXPECT_NEAR(sum / n, 0.0, 0.01);
  EXPECT_NEAR(sum_of_squares / n, 1.0, 0.02);
}

TEST(SeedFromClockTest, BuildsTheSeedFromTheLocalTime) {
  std::tm t{};
  t.tm_sec = 7;
  t.tm_min = 45;
  t.tm_hour = 13;
  t.tm_mday = 9;
  t.tm_mon = 2;  // March
  // The digits are month, day, hour, minute and second: 3 * 10^7 + 9 * 10^6 + 134507. The month
  // counts from 1 here, although tm_mon counts from 0.
  EXPECT_EQ(SeedFromLocalTime(t), 39134507);
  const std::int32_t now = SeedFromClock();
  // The bounds are the first second of January 1 and the last of December 31: 12 * 10^7 + 31 *
  // 10^6 + 235959.
  EXPECT_GE(now, 11000000);
  EXPECT_LE(now, 151235959);
}

}  // namespace
