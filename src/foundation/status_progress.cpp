#include "foundation/status_progress.h"

#include <algorithm>

#include "platform/backend.h"

StatusProgress::~StatusProgress() {
  if (shown_) platform::CurrentBackend().ShowStatusProgress(0, 0);
}

void StatusProgress::Step() {
  if (!shown_) return;
  position_ = std::min(position_ + 1, range_);
  platform::CurrentBackend().ShowStatusProgress(position_, range_);
}
