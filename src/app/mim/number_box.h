#pragma once
// The number typed into an edit box of the MIM windows: the box's whole
// text must be one number (blanks around it allowed), so that "0.12.5" or
// "3x" is never taken as its leading part. A text that is not one is
// refused with the message of the dialogs' number fields, and the box gets
// the focus with its text selected.

#include <optional>

namespace platform::ui {
class Window;
}

enum class NumberKind { kReal, kInteger };

std::optional<double> ReadNumberBox(platform::ui::Window& window, int id,
                                    NumberKind kind = NumberKind::kReal);
