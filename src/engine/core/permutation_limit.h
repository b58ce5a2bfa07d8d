#pragma once
// The most replicates a permutation test of Intscan makes: its option "-r"
// takes a larger count as this many.

namespace engine {

inline constexpr int kMostPermutations = 10000;

}  // namespace engine
