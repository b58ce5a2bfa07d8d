/*
 * Passes message boxes to the current desktop and returns the button it reports.
 */
#include "platform/message_box.h"

#include "platform/desktop_services.h"

namespace platform {

int MessageBox(const std::string& text, const std::string& caption, unsigned style) {
  return CurrentDesktop().ShowMessageBox(text, caption, style);
}

}  // namespace platform
