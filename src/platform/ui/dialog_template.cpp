/*
 * Converts dialog-unit rectangles to pixels edge by edge, so rectangles that touch in units still
 * touch after rounding.
 */
#include "platform/ui/dialog_template.h"

#include "platform/ui/backend.h"

namespace platform::ui {

Rect DialogUnitsToPixels(const DialogRect& rect) {
  Size base = CurrentBackend().DialogBaseUnits();
  auto x = [&](int units) { return units * base.cx / 4; };
  auto y = [&](int units) { return units * base.cy / 8; };
  // With base.cx 6, x 1 and cx 1 give edges 1 and 3.
  return {x(rect.x), y(rect.y), x(rect.x + rect.cx), y(rect.y + rect.cy)};
}

}  // namespace platform::ui
