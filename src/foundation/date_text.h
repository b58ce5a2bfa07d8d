#pragma once
// Dates as the result files write them.

#include <ctime>
#include <string>

// The local time in the fixed 24-character form "Wed Jun  3 09:05:01 2009",
// with English names whatever the locale.
std::string DateText(std::time_t when);
