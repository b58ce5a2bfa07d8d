/*
 * Converts text with strtol and accepts it only if nothing but blanks follows the digits.
 */
#include "platform/integer_text.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace platform {

std::optional<int> IntegerText(const std::string& text) {
  const char* start = text.c_str();
  char* end = nullptr;
  // strtol leaves errno alone on success, so an old ERANGE would look like overflow.
  errno = 0;
  const long parsed = std::strtol(start, &end, 10);
  // Where long is wider than int, 2147483648 parses without ERANGE and is caught by the INT_MAX
  // comparison.
  if (end == start || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) return std::nullopt;
  while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') ++end;
  if (*end != '\0') return std::nullopt;
  return static_cast<int>(parsed);
}

}  // namespace platform
