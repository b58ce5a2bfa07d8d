#pragma once
// The regression test window (form 3048): "Testing" runs the least-squares
// test of a data file that the user picks (ols_report.h) into
// "fuel-rlt.txt" in the current directory and says whether it ran; Cancel
// returns to the data summary. It touches neither the data set nor any
// mapping result. No menu command shows it; it takes the upper right pane
// like the working windows when it is shown.

#include "platform/ui/view.h"

class CVeltrixpadDoc;
class WindowRegistry;

class CVeltrixpadFormBView : public platform::ui::FormView {
 public:
  static constexpr int kCancel = 1134;
  static constexpr int kTesting = 1135;
  static constexpr const char* kDoneMessage = "OLS calculation is OK ";

  explicit CVeltrixpadFormBView(CVeltrixpadDoc& doc);

  void OnTesting();
  void OnCancelClicked();

 private:
  CVeltrixpadDoc& doc_;
};

void RegisterRegressionTestWindow(WindowRegistry& registry);
