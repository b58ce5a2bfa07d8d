#pragma once
// The clipboard's text for the window side, the same on every backend
// (headless, it is a string the tests read). A window's drawing goes to the
// clipboard with CopyWindowToClipboard (printing.h).

#include <string>

namespace platform::ui {

// The clipboard's plain text; empty when it holds no text.
std::string ClipboardText();
// Replaces the clipboard's content with a text.
void SetClipboardText(const std::string& text);

}  // namespace platform::ui
