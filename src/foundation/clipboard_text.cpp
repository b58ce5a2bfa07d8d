#include "foundation/clipboard_text.h"

#include "platform/backend.h"

std::string GetClipboardText() {
  return std::string(platform::CurrentBackend().ClipboardText().c_str());
}
