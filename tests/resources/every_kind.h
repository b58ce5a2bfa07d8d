#pragma once
// A template of the layout builder with every kind of control, in nested
// groups and columns (dialog 500): the layout tests check it headless and on
// the screen.

#include "platform/ui/dialog_template.h"

namespace resources {

platform::ui::DialogTemplate EveryKind();

}  // namespace resources
