/*
 * Converts the leading number of a text with strtol and strtod.
 */
#include "engine/core/number_text.h"

#include <cstdlib>
#include <limits>

namespace engine {

std::int32_t to_int32(const char* text) {
  // Where long has 64 bits, "3000000000" arrives whole and is clamped below to 2147483647.
  const long value = std::strtol(text, nullptr, 10);
  if (value > std::numeric_limits<std::int32_t>::max()) {
    return std::numeric_limits<std::int32_t>::max();
  }
  if (value < std::numeric_limits<std::int32_t>::min()) {
    return std::numeric_limits<std::int32_t>::min();
  }
  return static_cast<std::int32_t>(value);
}

double to_double(const char* text) { return std::strtod(text, nullptr); }

}  // namespace engine
