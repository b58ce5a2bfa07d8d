#pragma once
// The control markers that Stepscan has just chosen for a trait ("tmp.00r"),
// shown one per grid column (number, chromosome, marker, rank); clicking a
// column selects or leaves out its marker, and the edit lists the selected
// numbers, which the user may also type. OK writes "tmp.00r" again with the
// selected markers, ranked anew; Cancel leaves it as Stepscan wrote it. The
// composite interval mapping worker opens it between a trait's Stepscan and
// Intscan runs when the user chooses the control markers.

#include <string>

#include "analyses/scan/cofactor_table.h"
#include "platform/ui/dialog.h"

class CCimMarkersDlg : public platform::ui::Dialog {
 public:
  static constexpr int kGrid = 1076;
  static constexpr int kSelection = 1304;
  // Column widths in twips, wide enough for the titles and three-digit
  // numbers in the toolkit's font.
  static constexpr int kTitleColumnWidth = 1500;
  static constexpr int kMarkerColumnWidth = 450;

  CCimMarkersDlg();

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;
  void OnOK() override;

  CofactorTable m_table;
  std::string m_selection;  // the selected markers' numbers, each followed by a blank

 private:
  void FillGrid();
  void OnGridClick(int column);
};
