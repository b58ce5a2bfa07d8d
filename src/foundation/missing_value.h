#pragma once
// The missing trait value and matrix entry of the window side.
//
// Most code recognises a missing value by its exact bit pattern; the MIM
// likelihood models and the trait mean and standard deviation accept any
// value within 1e-6 of it.

#include <bit>
#include <cmath>
#include <cstdint>

inline constexpr double kMissingValue = -0.06789876;
inline constexpr std::uint64_t kMissingValueBits = 0xBFB161D029A3926CULL;
static_assert(std::bit_cast<std::uint64_t>(kMissingValue) == kMissingValueBits);

// True when the value has exactly the missing value's bits.
inline bool IsMissingValue(double value) {
  return std::bit_cast<std::uint64_t>(value) == kMissingValueBits;
}

// True when the value lies within 1e-6 of the missing value.
inline bool IsNearMissingValue(double value) {
  return std::fabs(value - kMissingValue) < 1e-6;
}
