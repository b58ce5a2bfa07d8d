/*
 * Reads an edit box as a real or whole number, and on a refused text shows a message, returns the
 * user to the box and yields an empty result.
 */
#include "app/mim/number_box.h"

#include <string>

#include "foundation/input_numbers.h"
#include "platform/message_box.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/window.h"

std::optional<double> ReadNumberBox(platform::ui::Window& window, int id, NumberKind kind) {
  const std::string text = window.ItemText(id);
  std::optional<double> value;
  if (kind == NumberKind::kReal) {
    value = TypedNumber(text);
  } else if (const std::optional<int> whole = TypedWholeNumber(text)) {
    // A whole number travels as a double too, so callers get one return type for both kinds.
    value = *whole;
  }
  if (value) return value;
  platform::MessageBox(
      kind == NumberKind::kReal ? platform::ui::kEnterNumber : platform::ui::kEnterInteger,
      "Veltrixpad", platform::MB_OK | platform::MB_ICONEXCLAMATION);
  platform::ui::EditControl& edit = window.Edit(id);
  edit.SetFocus();
  // The range 0 to -1 selects the whole text, so typing replaces it.
  edit.SetSel(0, -1);
  return std::nullopt;
}
