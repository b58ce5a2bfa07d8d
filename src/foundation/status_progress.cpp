/*
 * Keeps a step count and sends it to the desktop services after every step while shown.
 */
#include "foundation/status_progress.h"

#include <algorithm>

#include "platform/desktop_services.h"

StatusProgress::~StatusProgress() {
  // A range of 0 takes the bar away.
  if (shown_) platform::CurrentDesktop().ShowStatusProgress(0, 0);
}

void StatusProgress::Step() {
  if (!shown_) return;
  position_ = std::min(position_ + 1, range_);
  platform::CurrentDesktop().ShowStatusProgress(position_, range_);
}
