/*
 * Moves numbers between boxes and fields, and checks typed text against a rule. The exchange
 * functions load a box from its field, or on saving read it through ReadBox, which reports bad
 * text to the exchange. The Read functions serve windows outside an exchange and show the refusal
 * themselves through ShowBoxRefusal. In both groups the check itself is left to the input-number
 * functions, which also supply the message.
 */
#include "app/shell/number_boxes.h"

#include <optional>
#include <sstream>

#include "foundation/format_text.h"
#include "foundation/text_scan.h"
#include "platform/message_box.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/window.h"

namespace {

// The box's text as a number of the rule, or the exchange stops with the
// message; nothing for a box that is not read.
std::optional<double> ReadBox(platform::ui::DataExchange& exchange, int id,
                              const NumberBoxRule& rule) {
  platform::ui::Control& box = exchange.Owner().Item(id);
  if (!box.IsEnabled() || !box.IsVisible()) return std::nullopt;
  std::string why;
  const std::optional<double> value = NumberBoxValue(exchange.Owner().ItemText(id), rule, why);
  if (!value) exchange.Refuse(id, why);
  return value;
}

// Takes the text by value, so the exchange works on a copy and the caller's field is not handed to
// it.
void LoadBox(platform::ui::DataExchange& exchange, int id, std::string text) {
  exchange.Text(id, text);
}

}  // namespace

void ExchangeNumberBox(platform::ui::DataExchange& exchange, int id, const NumberBoxRule& rule,
                       double& value) {
  if (!exchange.Saving()) {
    // Fifteen significant digits show 0.1 as "0.1", where seventeen would show
    // 0.10000000000000001.
    LoadBox(exchange, id, FormatText("%.15g", value));
  } else if (const std::optional<double> read = ReadBox(exchange, id, rule)) {
    value = *read;
  }
}

void ExchangeNumberBox(platform::ui::DataExchange& exchange, int id, const NumberBoxRule& rule,
                       int& value) {
  // The caller's rule is const and may be shared, so the demand for a whole number goes into a
  // copy.
  NumberBoxRule whole = rule;
  whole.whole = true;
  if (!exchange.Saving()) {
    LoadBox(exchange, id, FormatText("%d", value));
  } else if (const std::optional<double> read = ReadBox(exchange, id, whole)) {
    value = static_cast<int>(*read);
  }
}

void ExchangeNumberBox(platform::ui::DataExchange& exchange, int id, const NumberBoxRule& rule,
                       std::string& text) {
  if (!exchange.Saving()) {
    LoadBox(exchange, id, text);
  } else if (ReadBox(exchange, id, rule)) {
    text = TrimWhitespace(exchange.Owner().ItemText(id));
  }
}

void ExchangeNumberListBox(platform::ui::DataExchange& exchange, int id, const NumberBoxRule& rule,
                           std::string& text) {
  if (!exchange.Saving()) {
    LoadBox(exchange, id, text);
    return;
  }
  platform::ui::Control& box = exchange.Owner().Item(id);
  if (!box.IsEnabled() || !box.IsVisible()) return;
  const std::string typed = exchange.Owner().ItemText(id);
  std::istringstream words(typed);
  std::string why;
  // Each word is checked alone: "1 3 5" makes three checks, and an empty box makes none and leaves
  // the field empty. The field is set after the loop, once no word has stopped the exchange.
  for (std::string word; words >> word;) {
    if (!NumberBoxValue(word, rule, why)) exchange.Refuse(id, why);
  }
  text = TrimWhitespace(typed);
}

namespace {

void ShowBoxRefusal(platform::ui::Window& window, int id, const std::string& why) {
  platform::MessageBox(why, "Veltrixpad", platform::MB_OK | platform::MB_ICONEXCLAMATION);
  platform::ui::Control& box = window.Item(id);
  box.SetFocus();
  // The range 0 to -1 selects the whole text, so typing replaces it. Other kinds of control just
  // get the focus.
  if (auto* edit = dynamic_cast<platform::ui::EditControl*>(&box)) edit->SetSel(0, -1);
}

}  // namespace

// Reads the box even when it is disabled or hidden, unlike the two range readers below.
std::optional<double> ReadNumberBox(platform::ui::Window& window, int id, const NumberBoxRule& rule) {
  std::string why;
  const std::optional<double> value = NumberBoxValue(window.ItemText(id), rule, why);
  if (!value) ShowBoxRefusal(window, id, why);
  return value;
}

// Only checks the box: the numbers are not returned, so the caller reads the text again after
// true.
bool ReadNumberRangeListBox(platform::ui::Window& window, int id, const char* box, int count) {
  platform::ui::Control& control = window.Item(id);
  if (!control.IsEnabled() || !control.IsVisible()) return true;
  std::string why;
  if (NumberRangeListValue(window.ItemText(id), box, count, why)) return true;
  ShowBoxRefusal(window, id, why);
  return false;
}

bool ReadNumberRangeTextBox(platform::ui::Window& window, int id, const char* box) {
  platform::ui::Control& control = window.Item(id);
  if (!control.IsEnabled() || !control.IsVisible()) return true;
  std::string why;
  if (NumberRangeListText(window.ItemText(id), box, why)) return true;
  ShowBoxRefusal(window, id, why);
  return false;
}
