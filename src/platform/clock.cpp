#include "platform/clock.h"

#include "platform/backend.h"

namespace platform {

std::int64_t NowMs() { return CurrentBackend().NowMs(); }
void Pause(int milliseconds) { CurrentBackend().Pause(milliseconds); }

}  // namespace platform
