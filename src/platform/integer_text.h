#pragma once
// The platform's reading of a whole number kept as text (a box that shows a
// number, a setting). The layers above the platform read the numbers of
// their files and boxes with foundation/input_numbers.h.

#include <optional>
#include <string>

namespace platform {

// The whole text as an integer within the range of int: an optional sign
// and decimal digits, blanks around them allowed; nothing otherwise ("12a",
// "1.5", "99999999999", "").
std::optional<int> IntegerText(const std::string& text);

}  // namespace platform
