#pragma once
// Time as the desktop keeps it: the clock of timers (virtual in tests) and
// pauses (which return at once in tests, so waits cost nothing there).

#include <cstdint>

namespace platform {

std::int64_t NowMs();
// Waits on the calling thread (the window side's Sleep).
void Pause(int milliseconds);

}  // namespace platform
