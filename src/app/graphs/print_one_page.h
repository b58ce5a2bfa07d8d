#pragma once
// Printing of the graph windows: the print dialog, then one page drawn by
// the window's print hook in a document named after the program; nothing
// when the dialog is cancelled.

#include <functional>

#include "platform/ui/drawing.h"

namespace platform::ui {
class Canvas;
}

void PrintOnePage(const std::function<void(platform::ui::Canvas&, platform::ui::Rect)>& print_page);
