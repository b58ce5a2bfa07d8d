/*
 * Finds the earliest repeat in one pass, using a hash map from name to place, and words the
 * message for a repeated marker.
 */
#include "foundation/repeated_names.h"

#include <unordered_map>

std::optional<RepeatedName> FindRepeatedName(const std::vector<std::string>& names) {
  std::unordered_map<std::string, std::size_t> seen;
  seen.reserve(names.size());
  for (std::size_t k = 0; k < names.size(); ++k) {
    // emplace leaves an existing entry untouched, so {a, b, a} returns places 0 and 2.
    const auto [place, added] = seen.emplace(names[k], k);
    if (!added) return RepeatedName{place->second, k};
  }
  return std::nullopt;
}

std::string RepeatedMarkerMessage(const std::string& name, const std::string& first,
                                  const std::string& second) {
  return "Marker name '" + name + "' is given twice: " + first + " and " + second;
}
