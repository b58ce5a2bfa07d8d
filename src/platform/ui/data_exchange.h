#pragma once
// Binds fields to controls for Window::UpdateData. In DoDataExchange a window
// lists its bindings once; the same list loads the controls (saving false)
// and reads them back (saving true). Reading validates: a text that is not a
// number, or a number outside its range, shows the platform's message,
// focuses the control and stops the exchange, so the dialog stays open.

#include <string>

namespace platform::ui {

class Window;

// The platform's validation messages.
inline constexpr const char* kEnterInteger = "Please enter an integer.";
inline constexpr const char* kEnterNumber = "Please enter a number.";
// "Please enter an integer between %d and %d." and
// "Please enter a number between %s and %s." (numbers as "%.15g").
std::string IntegerRangeMessage(int lower, int upper);
std::string NumberRangeMessage(double lower, double upper);

class DataExchange {
 public:
  DataExchange(Window& window, bool saving) : window_(window), saving_(saving) {}
  bool Saving() const { return saving_; }

  void Text(int id, std::string& value);
  void Int(int id, int& value);
  void Int(int id, int& value, int lower, int upper);
  void Double(int id, double& value);
  void Double(int id, double& value, double lower, double upper);
  // A check box: 0 unchecked, 1 checked, 2 indeterminate.
  void Check(int id, int& value);
  void Check(int id, bool& value);
  // The index of the checked radio button in the group starting at
  // `first_id`, -1 when none is checked.
  void Radio(int first_id, int& index);
  // The selected entry of a combo box or list box, -1 for none.
  void ComboIndex(int id, int& index);
  void ListIndex(int id, int& index);
  // The selected entry's text of a combo box (selects the entry on loading).
  void ComboText(int id, std::string& value);

  // The window whose controls are exchanged.
  Window& Owner() const { return window_; }
  // Refuses the value of a control that a window reads its own way: the
  // message shows, the control gets the focus (an edit box with its text
  // selected) and the exchange stops, as for a value out of range.
  [[noreturn]] void Refuse(int id, const std::string& message);

 private:
  Window& window_;
  bool saving_;
};

}  // namespace platform::ui
