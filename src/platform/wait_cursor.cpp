/*
 * Switches the desktop's wait cursor on at construction and off at destruction.
 */
#include "platform/wait_cursor.h"

#include "platform/desktop_services.h"

namespace platform {

WaitCursor::WaitCursor() { CurrentDesktop().SetWaitCursor(true); }
WaitCursor::~WaitCursor() { CurrentDesktop().SetWaitCursor(false); }

}  // namespace platform
