/*
 * Answers time queries and pauses through whichever desktop services are current.
 */
#include "platform/clock.h"

#include "platform/desktop_services.h"

namespace platform {

std::int64_t NowMs() { return CurrentDesktop().NowMs(); }
void Pause(int milliseconds) { CurrentDesktop().Pause(milliseconds); }

}  // namespace platform
