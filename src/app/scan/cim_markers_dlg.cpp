/*
 * Lets the user change which rows of the cofactor table are selected before the table is written
 * back. The selection exists twice, as a flag in each row and as the text in the edit. A click
 * changes the flag and rebuilds the text from the flags; OK goes the other way, setting the flags
 * from the text and then writing the file.
 */
#include "app/scan/cim_markers_dlg.h"

#include "app/shell/number_boxes.h"
#include "app/shell/user_errors.h"
#include "foundation/format_text.h"
#include "platform/ui/flex_grid.h"
#include "resources/resource_ids.h"

CCimMarkersDlg::CCimMarkersDlg() : Dialog(resources::kCimMarkersDialog) {
  OnNotification(kGrid, platform::ui::Notify::kGridClick,
                 [this] { OnGridClick(Grid(kGrid).MouseCol()); });
}

void CCimMarkersDlg::DoDataExchange(platform::ui::DataExchange& exchange) {
  // Row numbers only; a number that names no cofactor is passed over.
  ExchangeNumberListBox(exchange, kSelection,
                        {"Selected control markers", -kNoLimit, kNoLimit, true}, m_selection);
}

bool CCimMarkersDlg::OnInitDialog() {
  // The table comes first: both the selection text and the grid are built from it.
  m_table = ReadCofactorFile();
  m_selection = m_table.SelectionText();
  FillGrid();
  UpdateData(false);
  return true;
}

// The table is shown on its side: table row i - 1 fills grid column i, and column 0 holds the
// titles. Two markers thus need three columns.
void CCimMarkersDlg::FillGrid() {
  platform::ui::FlexGrid& grid = Grid(kGrid);
  const int count = static_cast<int>(m_table.rows.size());
  grid.SetCols(count + 1);
  grid.SetRows(4);
  grid.SetFixedRows(1);
  grid.SetFixedCols(1);
  grid.SetColWidth(0, kTitleColumnWidth);
  const char* titles[] = {"Number", "Chromosome", "Marker", "Rank"};
  for (int row = 0; row < 4; ++row) grid.SetTextMatrix(row, 0, titles[row]);
  for (int i = 1; i <= count; ++i) {
    const CofactorRow& marker = m_table.rows[i - 1];
    grid.SetColWidth(i, kMarkerColumnWidth);
    grid.SetTextMatrix(0, i, FormatText("%d", i));
    grid.SetTextMatrix(1, i, FormatText("%d", marker.chromosome));
    grid.SetTextMatrix(2, i, FormatText("%d", marker.marker));
    grid.SetTextMatrix(3, i, FormatText("%d", marker.rank));
  }
}

void CCimMarkersDlg::OnGridClick(int column) {
  // Column 0 holds titles and has no marker behind it; columns 1 to the row count are valid, so a
  // click in column 3 flips rows[2].
  if (column <= 0 || column > static_cast<int>(m_table.rows.size())) return;
  CofactorRow& marker = m_table.rows[column - 1];
  marker.selected = !marker.selected;
  m_selection = m_table.SelectionText();
  SetItemText(kSelection, m_selection);
}

void CCimMarkersDlg::OnOK() {
  if (!UpdateData(true)) return;
  // The text decides at OK, so numbers typed by hand reach the flags here, before the file is
  // written from them.
  m_table.SelectFromText(m_selection);
  ShowingUserErrors([this] { RewriteCofactorFile(m_table); });
  EndDialog(platform::IDOK);
}
