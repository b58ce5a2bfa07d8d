#pragma once
// Names that must be distinct: a data set holds one marker of each name, so
// every reader and converter refuses a list of names in which one comes back.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The first and the second place (0-based) of the first name met twice.
struct RepeatedName {
  std::size_t first = 0;
  std::size_t second = 0;
};

// The first name of the list that an earlier one equals, or none. The names
// are compared as given: a caller whose format compares names otherwise (cut
// to a length, without letter case) passes the names in that form and names
// the originals by the places.
std::optional<RepeatedName> FindRepeatedName(const std::vector<std::string>& names);

// "Marker name '<name>' is given twice: <first place> and <second place>".
std::string RepeatedMarkerMessage(const std::string& name, const std::string& first,
                                  const std::string& second);
