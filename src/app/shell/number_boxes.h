#pragma once
// The number boxes of the windows' forms and dialogs, exchanged with their
// fields: on loading the box shows the field; on reading, the box's whole
// text must be a number its rule takes (input_numbers.h), or the box is
// refused with a message that names it, the text and the numbers it takes,
// and the exchange stops before anything runs. A box that is disabled or
// hidden is not read: the user cannot mend it, and its field stays as it
// was.

#include <string>

#include "foundation/input_numbers.h"

namespace platform::ui {
class DataExchange;
}

void ExchangeNumberBox(platform::ui::DataExchange& exchange, int id, const NumberBoxRule& rule,
                       double& value);
void ExchangeNumberBox(platform::ui::DataExchange& exchange, int id, const NumberBoxRule& rule,
                       int& value);
// A number kept as its text (a walk speed handed to the engine as typed):
// the text without the blanks around it.
void ExchangeNumberBox(platform::ui::DataExchange& exchange, int id, const NumberBoxRule& rule,
                       std::string& text);
