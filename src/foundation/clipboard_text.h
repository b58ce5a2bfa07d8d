#pragma once
// The clipboard's plain text.

#include <string>

// The clipboard's text up to its first NUL byte; empty when the clipboard
// holds no text or cannot be read.
std::string GetClipboardText();
