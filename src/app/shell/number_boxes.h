#pragma once
// The number boxes of the windows' forms and dialogs, exchanged with their
// fields: on loading the box shows the field; on reading, the box's whole
// text must be a number its rule takes (input_numbers.h), or the box is
// refused with a message that names it, the text and the numbers it takes,
// and the exchange stops before anything runs. A box that is disabled or
// hidden is not read: the user cannot mend it, and its field stays as it
// was.

#include <optional>
#include <string>

#include "foundation/input_numbers.h"

namespace platform::ui {
class DataExchange;
class Window;
}  // namespace platform::ui

void ExchangeNumberBox(platform::ui::DataExchange& exchange, int id, const NumberBoxRule& rule,
                       double& value);
void ExchangeNumberBox(platform::ui::DataExchange& exchange, int id, const NumberBoxRule& rule,
                       int& value);
// A number kept as its text (a walk speed handed to the engine as typed):
// the text without the blanks around it.
void ExchangeNumberBox(platform::ui::DataExchange& exchange, int id, const NumberBoxRule& rule,
                       std::string& text);
// A box of numbers separated by blanks (the chromosomes of starting QTL):
// every word must be a number the rule takes; an empty box is taken.
void ExchangeNumberListBox(platform::ui::DataExchange& exchange, int id, const NumberBoxRule& rule,
                           std::string& text);

// The number in a box that a window reads outside a data exchange (an
// editor's "Update" button): the number the rule takes, or nothing after
// the refusal that names the box has shown and the box has the focus with
// its text selected.
std::optional<double> ReadNumberBox(platform::ui::Window& window, int id, const NumberBoxRule& rule);
// A box of item numbers and ranges that names items 1 to `count`
// (NumberRangeListValue): true when it does, or when the box is disabled or
// hidden; otherwise false after the refusal that names the box has shown.
bool ReadNumberRangeListBox(platform::ui::Window& window, int id, const char* box, int count);
// A box of item numbers and ranges whose numbers the window checks against
// its items itself (NumberRangeListText): true when every entry is a whole
// number or two joined by a hyphen (an empty box chooses nothing), or when
// the box is disabled or hidden; otherwise false after the refusal that
// names the box has shown.
bool ReadNumberRangeTextBox(platform::ui::Window& window, int id, const char* box);
