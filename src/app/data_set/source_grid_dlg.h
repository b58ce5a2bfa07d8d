#pragma once
// The source-data grid: one view of the current data set as a spreadsheet,
// the marker genotypes of one chromosome, the raw values of a range of the
// traits held in memory, or every other trait's values. A cell is edited
// through the edit box and "Update Cell" or by typing into the grid; each
// edit goes into the data set at once, and Cancel (after a question) puts
// back every cell edited since the dialog opened. A typed trait value that
// is neither a number nor "." is refused with a message and the cell keeps
// its value; genotype and other-trait cells take one value without blanks.

#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "app/shell/resizable_dlg.h"

class CSourceData;
class CAddDeleteValuesDlg;

class CSourceGridDlg : public CResizableDlg {
 public:
  static constexpr int kGrid = 1076;
  static constexpr int kTitle = 1077;
  static constexpr int kCellEdit = 1078;
  static constexpr int kUpdateCell = 1079;
  static constexpr int kAddDeleteValues = 1164;
  // View modes.
  static constexpr int kMarkers = 1;
  static constexpr int kTraits = 2;
  static constexpr int kOtherTraits = 3;
  // Column widths in twips: the individuals' names, the values.
  static constexpr int kNameColumnWidth = 1300;
  static constexpr int kValueColumnWidth = 1000;

  explicit CSourceGridDlg(platform::ui::Window* owner = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;
  void OnNotify(const platform::ui::Notification& notification) override;
  void OnOK() override;
  void OnCancel() override;

  // Rebuilds the grid for a view mode.
  void FillGrid(int mode);
  // Takes the grid's current cell as the selected (highlighted) one.
  void SelectCell();
  // Puts the edit box's text into the current cell and the data set.
  void OnUpdateCell();
  // A character typed into the grid (8: backspace).
  void OnKeyPressGrid(int key);
  // The Add / Delete Values dialog on the selected cell, and its operation
  // applied to the data set.
  void OnAddDeleteValues();

  // Set by the caller before the modal run.
  std::string m_caption;
  CSourceData* m_pData = nullptr;  // not owned
  int m_chr = 0;                   // markers: the chromosome
  int m_mode = kMarkers;
  int m_firstReq = 0;  // traits: the first and last trait record shown
  int m_last = 0;
  // Read by the caller after OK: the data set changed.
  int m_bChanged = 0;

  std::string m_typed;  // typed into the grid since the last selection
  int m_lastOp = 0;     // the Add / Delete Values operation last confirmed
  int m_selRow = 0;
  int m_selCol = 0;
  int m_prevRow = -1;  // the highlighted cell
  int m_prevCol = -1;
  int m_curRow = 0;
  int m_curCol = 0;
  int m_first = 0;
  std::string m_title;
  std::string m_cellText;

 private:
  void FillMarkers();
  void FillTraits();
  void FillOtherTraits();
  void FillNames(int first_row);
  // The data set's cell behind a grid cell: false when the cell shows no
  // value of the view.
  bool DataCell(int row, int col, int& item, int& individual) const;
  // The view's text of a data cell as the data set holds it.
  std::string StoredText(int item, int individual) const;
  // Stores a cell's text; false (after a message) when the text is refused.
  bool StoreCell(int item, int individual, const std::string& text);
  void SetTypedText();
  // A cell left with typed text that is not yet a value gets its stored
  // value back; true when that refused a trait value (with a message).
  bool ResolvePendingCell();
  void RestoreEditedCells();
  // Applies a confirmed Add / Delete Values operation; false when the user
  // declined, a value was refused or the edit would leave a half-sib data
  // set without its grid (EditKeepingTheGrid).
  bool ApplyStructuralEdit(const CAddDeleteValuesDlg& values, bool& close);

  // The first old value of every edited cell.
  std::map<std::tuple<int, int, int>, std::string> m_markerUndo;  // chromosome, marker, individual
  std::map<std::pair<int, int>, double> m_traitUndo;              // trait record, individual
  std::map<std::pair<int, int>, std::string> m_otraitUndo;        // other trait, individual
  int m_pendingRow = -1;  // a cell showing typed text that was not stored
  int m_pendingCol = -1;
};

// How a trait cell's text reads: a number, "." (missing), the start of a
// number still being typed, or neither.
enum class TraitCellText { kNumber, kMissing, kIncomplete, kInvalid };
TraitCellText ReadTraitCellText(const std::string& text, double& value);
