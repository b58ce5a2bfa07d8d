#pragma once
// The random numbers of one Markov chain: a 64-bit Mersenne twister seeded
// from the command's seed, owned by the chain.
//
// A chain draws several hundred million numbers (a genotype per individual
// and QTL in every iteration), so it needs a period and equidistribution far
// beyond the minimal standard generator of the engine and the window side
// (period 2^31 - 2), and its own state: the normal deviates of those
// generators share one process-wide cache, so a chain drawn from them would
// depend on what ran before it, and a seed would not reproduce its output.

#include <algorithm>
#include <cstdint>
#include <random>

namespace bayesian {

class ChainRandom {
 public:
  explicit ChainRandom(std::uint64_t seed) : engine_(seed) {}

  // Uniform on (0, 1): 53 random bits, offset by half a step from 0.
  double Uniform() { return (static_cast<double>(engine_() >> 11) + 0.5) * 0x1.0p-53; }

  // Uniform on 0 .. n - 1 (n >= 1); the product can round up to n.
  int Index(int n) { return std::min(n - 1, static_cast<int>(Uniform() * n)); }

  double Normal() { return normal_(engine_); }

  // Gamma with the shape and scale 1.
  double Gamma(double shape) { return std::gamma_distribution<double>(shape, 1.0)(engine_); }

 private:
  std::mt19937_64 engine_;
  std::normal_distribution<double> normal_;
};

}  // namespace bayesian
