#include "platform/wait_cursor.h"

#include "platform/backend.h"

namespace platform {

WaitCursor::WaitCursor() { CurrentBackend().SetWaitCursor(true); }
WaitCursor::~WaitCursor() { CurrentBackend().SetWaitCursor(false); }

}  // namespace platform
