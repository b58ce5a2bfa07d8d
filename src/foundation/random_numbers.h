#pragma once
// The window side's random numbers: the Park-Miller minimal standard
// generator on a seed that each caller holds, with normal deviates, random
// integers and permutations drawn from it. A given seed always yields the
// same sequence, so permutation and simulation results can be repeated.
//
// Valid seeds are 1 to 2147483646; a seed of 0 stays 0 (ValidRandomSeed
// moves it). RandomNormal keeps one cached deviate for the whole process,
// whatever seed the next caller passes; one run at a time draws normal
// deviates, so it is not locked. A computation that must repeat itself from
// its seed drops the cache first (ResetRandomNormal).

#include <cstdint>
#include <ctime>

// Moves the seed to (16807 x seed) mod 2147483647 and returns the new seed
// times 4.656612875e-10, a value in (0, 1).
double RandomUniform(std::int32_t* seed);

// A standard normal deviate (polar Box-Muller). Every other call returns the
// deviate cached by the call before it and leaves the seed alone.
double RandomNormal(std::int32_t* seed);

// Drops the deviate that RandomNormal keeps, so that its next call draws a
// new pair from the seed it is given.
void ResetRandomNormal();

// The seed unchanged when the generator can move it; a seed that the
// generator would hold at 0 for ever (0 and the multiples of 2147483647)
// becomes 1. Negative seeds move into the valid states at their first step.
std::int32_t ValidRandomSeed(std::int32_t seed);

// One generator step, then an integer from 1 to n (n >= 1) taken from the
// new seed.
std::int32_t RandomInteger(std::int32_t* seed, std::int32_t n);

// Fills out[0..n-1] with a random permutation of 0..n-1 (n >= 1), taking
// 1 + n generator steps.
void RandomPermutation(int* out, int n, std::int32_t* seed);

// A seed from the local time: second + 100 x minute + 10000 x hour +
// 1000000 x day of the month + 10000000 x month (1 to 12). Calls within one
// second give the same seed.
std::int32_t SeedFromClock();
std::int32_t SeedFromLocalTime(const std::tm& local_time);
