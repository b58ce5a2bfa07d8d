#pragma once
// The engine's clock: seeds from the calendar time and the time stamps of run
// banners, headers and logs. The time comes from the engine state's clock.

#include <cstdint>
#include <string>

namespace engine {

// The calendar time in seconds divided by 2.
std::int32_t time_seed();

// The local time as "%H:%M:%S on %A, %d %B %Y\n", with English day and month
// names whatever the user's locale.
std::string time_stamp();

}  // namespace engine
