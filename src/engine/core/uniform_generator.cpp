/*
 * Draws from two generator states held in the engine state, one for single deviates and one for
 * vectors. Either is seeded from the clock if it is still 0 at a draw. The shuffle uses the main
 * state, so it advances the sequence that later uniform_deviate calls see.
 */
#include "engine/core/uniform_generator.h"

#include <cstdlib>
#include <limits>
#include <utility>

#include "engine/core/console.h"
#include "engine/core/engine_state.h"
#include "engine/core/offset_vector.h"
#include "engine/core/time_stamp.h"
#include "foundation/random_numbers.h"

namespace engine {
namespace {

constexpr std::int64_t kModulus = 2147483647;  // 2^31 - 1

// A state in 1 .. 2^31 - 2 for a seed: the seed reduced modulo 2^31 - 1, or a
// seed from the clock when that gives 0.
std::int32_t nonzero_state(std::int64_t seed) {
  std::int64_t state = std::llabs(seed) % kModulus;
  if (state == 0) state = std::llabs(static_cast<std::int64_t>(time_seed())) % kModulus;
  if (state == 0) state = 1;
  return static_cast<std::int32_t>(state);
}

}  // namespace

double uniform_deviate(std::int32_t a) {
  std::int32_t& state = engine_state().uniform_state;
  // Widened before the negation, because 2147483648 does not fit 32 bits.
  if (a < 0) state = nonzero_state(-static_cast<std::int64_t>(a));
  if (state == 0) state = nonzero_state(time_seed());
  return RandomUniform(&state);
}

double* uniform_vector(std::int32_t n) {
  constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
  const std::int32_t m = n >= 0 ? n : n == kLowest ? std::numeric_limits<std::int32_t>::max() : -n;
  std::int32_t& state = engine_state().vector_state;
  // m is not negative, so this draws without reseeding the main generator; a product below 1
  // truncates to 0, which the next line replaces.
  if (n < 0) state = static_cast<std::int32_t>(uniform_deviate(m) * 2147483647.0);
  if (state == 0) state = nonzero_state(time_seed());
  double* v = dvector(0, m);
  for (std::int32_t i = 0; i <= m; ++i) v[i] = RandomUniform(&state);
  return v;
}

void shuffle_ivector(int* v, int lb, int ub) {
  for (int i = lb; i < ub; ++i) {
    // lb must be 0 or more, since a negative i would reseed the main generator.
    const double u = uniform_deviate(i);
    // j lies in i + 1..ub and never equals i, which gives the single cycle: i = 1, ub = 4, u = 0.5
    // gives 2 + 1 = 3.
    const int j = i + 1 + static_cast<int>(u * (ub - i));
    if (j <= i || j > ub) {
      console_printf("\nlb = %d, i = %d, j = %d, ub = %d\n", lb, i, j, ub);
      continue;
    }
    std::swap(v[i], v[j]);
  }
}

}  // namespace engine
