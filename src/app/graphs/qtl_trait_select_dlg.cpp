/*
 * Lets the user give each mark a trait number in a grid and returns the numbers in m_traits.
 * OnInitDialog fills one row per mark, starting at m_firsttrait, so m_marks has to be set before
 * that. A click makes a cell current in m_row and m_col; typed keys and the edit box then change
 * that cell. OnOK reads the grid cells, not the edit box, so text in the edit counts once
 * OnUpdateCell has copied it over.
 */
#include "app/graphs/qtl_trait_select_dlg.h"

#include <optional>

#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/text_scan.h"
#include "platform/message_box.h"
#include "platform/ui/events.h"
#include "platform/ui/flex_grid.h"
#include "resources/result_graph_ids.h"

namespace ui = platform::ui;

namespace {

// Wide enough for the column titles in the desktop's dialog font.
constexpr int kOrderWidth = 1300;        // twips
constexpr int kInformationWidth = 3000;  // twips
constexpr ui::Colour kCurrentBack = ui::Rgb(0, 0, 156);

}  // namespace

CQtlTraitSelectDlg::CQtlTraitSelectDlg(ui::Window* owner)
    : Dialog(resources::kQtlTraitSelectDialog, owner) {
  OnNotification(kGrid, ui::Notify::kGridClick,
                 [this] { OnGridClick(Grid(kGrid).MouseRow(), Grid(kGrid).MouseCol()); });
  OnNotification(kUpdateCell, ui::Notify::kClicked, [this] { OnUpdateCell(); });
}

// Key presses are taken here because the handler needs the character in notification.value; the
// rest goes on to the base class.
void CQtlTraitSelectDlg::OnNotify(const ui::Notification& notification) {
  if (notification.id == kGrid && notification.code == ui::Notify::kGridKeyPress) {
    OnKey(notification.value);
    return;
  }
  Dialog::OnNotify(notification);
}

void CQtlTraitSelectDlg::DoDataExchange(ui::DataExchange& exchange) {
  exchange.Text(kCellEdit, m_celltext);
}

bool CQtlTraitSelectDlg::OnInitDialog() {
  ui::FlexGrid& grid = Grid(kGrid);
  const int marks = static_cast<int>(m_marks.size());
  grid.SetRows(marks + 1);
  grid.SetCols(3);
  grid.SetFixedRows(1);
  grid.SetFixedCols(2);
  grid.SetColWidth(0, kOrderWidth);
  grid.SetColWidth(1, kInformationWidth);
  grid.SetTextMatrix(0, 0, "OrderNum");
  grid.SetTextMatrix(0, 1, "QTL_Position_Information");
  grid.SetTextMatrix(0, kTraitColumn, "TraitNum");
  m_traits.assign(marks, m_firsttrait);
  for (int i = 0; i < marks; ++i) {
    const Mark& mark = m_marks[i];
    grid.SetTextMatrix(i + 1, 0, FormatText(" %d", i + 1));
    grid.SetTextMatrix(i + 1, 1, FormatText(" ( %d, %.1f, %.1f )", mark.chromosome + 1,
                                            mark.position, mark.value));
    grid.SetTextMatrix(i + 1, kTraitColumn, FormatText(" %d", m_firsttrait));
  }
  UpdateData(false);
  return true;
}

// Makes a cell current, whether the user clicked it or OnOK points at a refused one. Row 0 holds
// the titles.
void CQtlTraitSelectDlg::OnGridClick(int row, int column) {
  // Only the trait numbers can be edited.
  if (row < 1 || column != kTraitColumn) return;
  ui::FlexGrid& grid = Grid(kGrid);
  // An empty m_typed makes the first key replace the cell's number: a click on 12 and then the key
  // 3 gives 3, not 123.
  m_typed.clear();
  // The colours belong to single cells, so the previous cell has to be set back before the new one
  // is marked. m_row is -1 until the first click.
  if (m_row >= 1) {
    grid.SetRow(m_row);
    grid.SetCol(m_col);
    grid.SetCellBackColour(ui::kWhite);
    grid.SetCellForeColour(ui::kBlack);
  }
  m_row = row;
  m_col = column;
  grid.SetRow(row);
  grid.SetCol(column);
  grid.SetCellBackColour(kCurrentBack);
  grid.SetCellForeColour(ui::kWhite);
  m_celltext = TrimWhitespace(grid.TextMatrix(row, column));
  UpdateData(false);
  Edit(kCellEdit).SetFocus();
}

// Does nothing until a cell is current. The grid cell and the edit box both get the text typed so
// far.
void CQtlTraitSelectDlg::OnKey(int character) {
  if (m_row < 1) return;
  if (character == ui::kKeyBack) {
    if (!m_typed.empty()) m_typed.pop_back();
  } else {
    m_typed += static_cast<char>(character);
  }
  Grid(kGrid).SetTextMatrix(m_row, m_col, m_typed);
  m_celltext = m_typed;
  UpdateData(false);
  OnUpdateCell();
}

void CQtlTraitSelectDlg::OnUpdateCell() {
  UpdateData(true);
  m_celltext = TrimWhitespace(m_celltext);
  // An empty edit leaves the cell as it is.
  if (m_row >= 1 && !m_celltext.empty()) Grid(kGrid).SetTextMatrix(m_row, m_col, m_celltext);
}

void CQtlTraitSelectDlg::OnOK() {
  if (!UpdateData(true)) return;
  // Every mark's cell must hold a trait number of the result: a cell that
  // holds anything else is refused, naming its row, and becomes the current
  // cell; no mark's trait changes.
  ui::FlexGrid& grid = Grid(kGrid);
  std::vector<int> traits(m_traits.size());
  for (int i = 0; i < static_cast<int>(traits.size()); ++i) {
    const std::string box = FormatText("TraitNum in row %d", i + 1);
    // With m_traitcount at 3 the cells accept 1 to 3; at 0 there is no upper limit.
    const double highest = m_traitcount > 0 ? m_traitcount : kNoLimit;
    std::string why;
    const std::optional<double> trait =
        NumberBoxValue(grid.TextMatrix(i + 1, kTraitColumn), {box.c_str(), 1, highest, true}, why);
    if (!trait) {
      platform::MessageBox(why, "Veltrixpad", platform::MB_OK | platform::MB_ICONEXCLAMATION);
      OnGridClick(i + 1, kTraitColumn);
      return;
    }
    // The numbers gather in a local vector, and m_traits is replaced after the last row has
    // passed.
    traits[i] = static_cast<int>(*trait);
  }
  m_traits = traits;
  EndDialog(platform::IDOK);
}
