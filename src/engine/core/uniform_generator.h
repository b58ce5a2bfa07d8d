#pragma once
// The engine's random numbers: two states of the minimal standard generator
// of foundation/random_numbers.h (16807 x mod 2^31 - 1), the main one and a
// second one for vectors of deviates, and the cyclic shuffle of the
// permutation tests.
//
// Neither generator ever sits in state 0 (where it would return 0 for ever and
// make the normal deviates loop): a generator that has never been seeded, or
// whose seed reduces to 0, takes its seed from the clock when it first draws.

#include <cstdint>

namespace engine {

// Next uniform deviate in (0, 1); a < 0 first seeds the generator with -a.
double uniform_deviate(std::int32_t a);

// A new dvector [0..m] of m + 1 deviates of the second generator, m = |n|;
// n < 0 first reseeds the second generator from one draw of the main one.
// Release it with free_dvector(v, 0, m).
double* uniform_vector(std::int32_t n);

// Permutes v[lb..ub] in place into a single cycle: every element moves.
void shuffle_ivector(int* v, int lb, int ub);

}  // namespace engine
