/*
 * Forwards clipboard reads and writes to the current backend and keeps no state.
 */
#include "platform/ui/clipboard.h"

#include "platform/ui/backend.h"

namespace platform::ui {

std::string ClipboardText() { return CurrentBackend().ClipboardText(); }

void SetClipboardText(const std::string& text) { CurrentBackend().SetClipboardText(text); }

}  // namespace platform::ui
