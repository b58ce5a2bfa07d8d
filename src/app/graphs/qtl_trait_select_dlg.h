#pragma once
// CQtlTraitSelectDlg: the trait of each trace mark, before the marks become
// a QTL file: one grid row per mark (its number, chromosome, position and
// value) with the trait number in the last column, which the user clicks
// and types over (or edits in the edit below and presses "Update Cell").

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

class CQtlTraitSelectDlg : public platform::ui::Dialog {
 public:
  static constexpr int kGrid = 1138;
  static constexpr int kCellEdit = 1078;
  static constexpr int kUpdateCell = 1079;
  static constexpr int kTraitColumn = 2;

  // A mark as the grid lists it: its value in the graph's units.
  struct Mark {
    int chromosome = 0;  // 0-based
    double position = 0.0;
    double value = 0.0;
  };

  explicit CQtlTraitSelectDlg(platform::ui::Window* owner = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;
  void OnOK() override;
  // Characters typed into the grid go to the current cell.
  void OnNotify(const platform::ui::Notification& notification) override;

  std::vector<Mark> m_marks;
  int m_firsttrait = 1;     // the first shown trait (1-based), every mark's start
  int m_traitcount = 0;     // the result's traits; 0 leaves the trait numbers open above
  std::vector<int> m_traits;  // out: one trait number per mark

 private:
  void OnGridClick(int row, int column);
  void OnKey(int character);
  void OnUpdateCell();

  std::string m_celltext;
  std::string m_typed;
  int m_row = -1;
  int m_col = -1;
};
