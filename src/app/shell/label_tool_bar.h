#pragma once
// The toolbar that writes a short label under each button and gives all
// buttons one size.

#include "platform/ui/bars.h"

class CLabelToolBar : public platform::ui::Toolbar {
 public:
  // Loads the toolbar resource, labels each button with the last line of its
  // command's string and sizes every button to the largest. False when the
  // resource does not exist.
  bool LoadToolBar(int resource_id);
};
