/*
 * Moves values between a window's controls and program variables, in the direction given to
 * UpdateData. That call builds a DataExchange and runs the window's DoDataExchange, which names
 * the control for each variable. When saving, bad input goes to Refuse, which shows a message,
 * focuses the control and throws; UpdateData catches that and returns false. Variables saved
 * before the failure keep their new values.
 */
#include "platform/ui/data_exchange.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/integer_text.h"
#include "platform/message_box.h"
#include "platform/ui/controls.h"
#include "platform/ui/window.h"

namespace platform::ui {

namespace {

// Thrown by a failed validation; UpdateData turns it into false.
struct ValidationFailed {};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool ParseDouble(const std::string& text, double& value) {
  const char* start = text.c_str();
  char* end = nullptr;
  // strtod does not clear errno, so an old ERANGE would make a good number fail.
  errno = 0;
  double parsed = std::strtod(start, &end);
  if (end == start || errno == ERANGE) return false;
  while (IsBlank(*end)) ++end;
  // "2.5 " passes and "2.5x" does not; the caller's value is written only on success.
  if (*end != '\0') return false;
  value = parsed;
  return true;
}

std::string FormatNumber(double value) {
  char buffer[64];
  // Fifteen digits show 0.1 as "0.1"; seventeen would show 0.10000000000000001.
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

}  // namespace

std::string IntegerRangeMessage(int lower, int upper) {
  return "Please enter an integer between " + std::to_string(lower) + " and " +
         std::to_string(upper) + ".";
}

std::string NumberRangeMessage(double lower, double upper) {
  return "Please enter a number between " + FormatNumber(lower) + " and " + FormatNumber(upper) +
         ".";
}

void DataExchange::Refuse(int id, const std::string& message) {
  MessageBox(message, "Veltrixpad", MB_OK | MB_ICONEXCLAMATION);
  Control& control = window_.Item(id);
  control.SetFocus();
  if (auto* edit = dynamic_cast<EditControl*>(&control)) edit->SetSel(0, -1);
  // Callers count on this never returning: Int reads the parsed number straight after it.
  throw ValidationFailed{};
}

void DataExchange::Text(int id, std::string& value) {
  if (saving_) value = window_.ItemText(id);
  else window_.SetItemText(id, value);
}

void DataExchange::Int(int id, int& value) {
  if (!saving_) {
    window_.SetItemText(id, std::to_string(value));
    return;
  }
  const std::optional<int> typed = IntegerText(window_.ItemText(id));
  if (!typed) Refuse(id, kEnterInteger);
  value = *typed;
}

void DataExchange::Int(int id, int& value, int lower, int upper) {
  Int(id, value);
  // The variable already holds the refused number here, as the plain Int has stored it, so it is
  // within range only if UpdateData returned true.
  if (saving_ && (value < lower || value > upper)) Refuse(id, IntegerRangeMessage(lower, upper));
}

void DataExchange::Double(int id, double& value) {
  if (!saving_) {
    window_.SetItemText(id, FormatNumber(value));
    return;
  }
  if (!ParseDouble(window_.ItemText(id), value)) Refuse(id, kEnterNumber);
}

void DataExchange::Double(int id, double& value, double lower, double upper) {
  Double(id, value);
  if (saving_ && (value < lower || value > upper)) Refuse(id, NumberRangeMessage(lower, upper));
}

void DataExchange::Check(int id, int& value) {
  if (saving_) value = window_.Button(id).GetCheck();
  else window_.Button(id).SetCheck(value);
}

void DataExchange::Check(int id, bool& value) {
  int check = value ? 1 : 0;
  Check(id, check);
  // Indeterminate (2) reads as false; when loading, this puts back the same value.
  value = check == 1;
}

void DataExchange::Radio(int first_id, int& index) {
  // RadioGroup goes back to the start of the run, so the index counts from there even if first_id
  // names a later button. An index of -1 means none checked, in both directions.
  auto group = window_.Button(first_id).RadioGroup();
  if (saving_) {
    index = -1;
    for (std::size_t i = 0; i < group.size(); ++i)
      if (group[i]->IsChecked()) index = static_cast<int>(i);
    return;
  }
  for (std::size_t i = 0; i < group.size(); ++i)
    group[i]->SetCheck(static_cast<int>(i) == index ? 1 : 0);
}

void DataExchange::ComboIndex(int id, int& index) {
  if (saving_) index = window_.Combo(id).GetCurSel();
  else window_.Combo(id).SetCurSel(index);
}

void DataExchange::ListIndex(int id, int& index) {
  if (saving_) index = window_.List(id).GetCurSel();
  else window_.List(id).SetCurSel(index);
}

void DataExchange::ComboText(int id, std::string& value) {
  ComboBox& combo = window_.Combo(id);
  // No selection saves an empty string; a text not in the list clears the selection when loading.
  if (saving_) value = combo.SelectedText();
  else combo.SetCurSel(combo.FindStringExact(value));
}

bool Window::UpdateData(bool save) {
  DataExchange exchange(*this, save);
  try {
    DoDataExchange(exchange);
  } catch (const ValidationFailed&) {
    // Just a failed validation ends here; the logic_error for a wrong control id goes on to the
    // caller.
    return false;
  }
  return true;
}

}  // namespace platform::ui
