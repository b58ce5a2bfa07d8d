#include "foundation/random_numbers.h"

#include <cmath>
#include <vector>

namespace {

constexpr std::int32_t kModulus = 2147483647;  // 2^31 - 1
constexpr std::int32_t kMultiplier = 16807;
constexpr double kScale = 4.656612875e-10;

// The deviate that RandomNormal keeps for its next call.
struct NormalCache {
  bool filled = false;
  double value = 0.0;
};
NormalCache normal_cache;

// (16807 x seed) mod (2^31 - 1) in 32-bit arithmetic without overflow, as the
// generator has always computed it (so every seed, valid or not, moves the
// same way).
std::int32_t NextSeed(std::int32_t seed) {
  const std::int32_t hi = seed / 65536;
  const std::int32_t lo = seed - 65536 * hi;
  const std::int32_t q = (kMultiplier * lo) / 65536;
  const std::int32_t k = (kMultiplier * hi + q) / 32768;
  const std::uint32_t product =
      static_cast<std::uint32_t>(kMultiplier) * static_cast<std::uint32_t>(seed);
  const std::uint32_t multiple =
      static_cast<std::uint32_t>(k + 1) * static_cast<std::uint32_t>(kModulus);
  std::int32_t next = static_cast<std::int32_t>(product - multiple);
  if (next < 0) next += kModulus;
  return next;
}

// Finds the r-th (1-based) entry still unused among 0..n-1 in O(log n): a
// binary indexed tree over the used marks.
class UnusedEntries {
 public:
  explicit UnusedEntries(int n) : counts_(n + 1, 0), top_bit_(1) {
    for (int i = 1; i <= n; ++i) {
      counts_[i] += 1;
      const int parent = i + (i & -i);
      if (parent <= n) counts_[parent] += counts_[i];
    }
    while (top_bit_ * 2 <= n) top_bit_ *= 2;
  }

  // Takes the r-th unused entry and marks it used.
  int Take(int r) {
    const int n = static_cast<int>(counts_.size()) - 1;
    int index = 0;
    for (int bit = top_bit_; bit > 0; bit /= 2) {
      const int next = index + bit;
      if (next <= n && counts_[next] < r) {
        index = next;
        r -= counts_[next];
      }
    }
    for (int i = index + 1; i <= n; i += i & -i) counts_[i] -= 1;
    return index;  // the (index + 1)-th slot holds entry `index`
  }

 private:
  std::vector<int> counts_;
  int top_bit_;
};

}  // namespace

double RandomUniform(std::int32_t* seed) {
  *seed = NextSeed(*seed);
  return *seed * kScale;
}

double RandomNormal(std::int32_t* seed) {
  if (normal_cache.filled) {
    normal_cache.filled = false;
    return normal_cache.value;
  }
  double p = 0.0;
  double q = 0.0;
  double r = 0.0;
  do {
    p = 2.0 * RandomUniform(seed) - 1.0;
    q = 2.0 * RandomUniform(seed) - 1.0;
    r = q * q + p * p;
    // r = 0 would divide by zero below; the uniforms cannot give it exactly
    // (2 U - 1 is never 0 for the scale constant), but a pair is drawn again.
  } while (r >= 1.0 || r == 0.0);
  const double f = std::sqrt(-2.0 * std::log(r) / r);
  normal_cache = {true, p * f};
  return q * f;
}

void ResetRandomNormal() { normal_cache = {}; }

std::int32_t ValidRandomSeed(std::int32_t seed) { return seed % kModulus == 0 ? 1 : seed; }

std::int32_t RandomInteger(std::int32_t* seed, std::int32_t n) {
  RandomUniform(seed);
  const std::int32_t d = kModulus / n;
  const std::int32_t k = *seed / d + 1;
  return k > n ? n : k;
}

void RandomPermutation(int* out, int n, std::int32_t* seed) {
  if (n < 1) return;
  RandomInteger(seed, n);
  UnusedEntries unused(n);
  for (int i = 0; i < n; ++i) out[i] = unused.Take(RandomInteger(seed, n - i));
}

std::int32_t SeedFromLocalTime(const std::tm& t) {
  return t.tm_sec + 100 * t.tm_min + 10000 * t.tm_hour + 1000000 * t.tm_mday +
         10000000 * (t.tm_mon + 1);
}

std::int32_t SeedFromClock() {
  const std::time_t now = std::time(nullptr);
  std::tm local_time{};
  localtime_r(&now, &local_time);
  return SeedFromLocalTime(local_time);
}
