/*
 * Passing through c_str() cuts the text at its first NUL.
 */
#include "foundation/clipboard_text.h"

#include "platform/desktop_services.h"

std::string GetClipboardText() {
  return std::string(platform::CurrentDesktop().ClipboardText().c_str());
}
