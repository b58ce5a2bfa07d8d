// The flex grid: cells with texts and colours, fixed rows and columns shown
// as headers inside the grid, column widths from twips (widened where a text
// needs more on the screen's font), the current cell. Clicks, double clicks
// and typed characters go to the model.

#include <algorithm>
#include <memory>

#include <wx/grid.h>

#include "platform/ui/flex_grid.h"
#include "platform/wx/conversions.h"
#include "platform/wx/mirror.h"

namespace platform::wx {

namespace {

const wxColour kFixedCellColour(224, 224, 224);
// Room beside a cell's text for the grid lines and the text's margins.
constexpr int kCellTextMargin = 8;

}  // namespace

class GridBinding : public Binding {
 public:
  GridBinding(ui::FlexGrid& model, wxGrid* widget) : Binding(model, widget), grid_(model) {
    widget->Bind(wxEVT_GRID_CELL_LEFT_CLICK, [widget](wxGridEvent& event) {
      if (auto* grid = LiveModel<ui::FlexGrid>(widget)) grid->ClickCell(event.GetRow(), event.GetCol());
    });
    widget->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, [widget](wxGridEvent& event) {
      if (auto* grid = LiveModel<ui::FlexGrid>(widget))
        grid->DoubleClickCell(event.GetRow(), event.GetCol());
    });
    widget->GetGridWindow()->Bind(wxEVT_CHAR, [widget](wxKeyEvent& event) {
      auto* grid = LiveModel<ui::FlexGrid>(widget);
      if (grid == nullptr || event.GetUnicodeKey() == WXK_NONE) {
        event.Skip();
        return;
      }
      grid->KeyPress(static_cast<int>(event.GetUnicodeKey()));
    });
  }

 protected:
  wxGrid* Grid() const { return static_cast<wxGrid*>(Widget()); }
  void SyncText() override {}

  void SyncContent() override {
    Resize(Grid()->GetNumberRows(), grid_.Rows(), true);
    Resize(Grid()->GetNumberCols(), grid_.Cols(), false);
    int dpi = Grid()->GetDPI().x > 0 ? Grid()->GetDPI().x : 96;
    for (int col = 0; col < grid_.Cols(); ++col)
      Grid()->SetColSize(col, grid_.ColWidth(col) * dpi / ui::kTwipsPerInch);
    for (int row = 0; row < grid_.Rows(); ++row)
      for (int col = 0; col < grid_.Cols(); ++col) SyncCell(row, col);
    SyncSelection();
    Grid()->ForceRefresh();
  }

  void SyncCell(int row, int col) override {
    if (row < 0 || col < 0 || row >= Grid()->GetNumberRows() || col >= Grid()->GetNumberCols())
      return;
    wxString text = ToWx(grid_.TextMatrix(row, col));
    if (Grid()->GetCellValue(row, col) != text) Grid()->SetCellValue(row, col, text);
    bool fixed = row < grid_.FixedRows() || col < grid_.FixedCols();
    Grid()->SetCellBackgroundColour(row, col, fixed ? kFixedCellColour
                                                    : wx::ToWx(grid_.BackColourAt(row, col)));
    Grid()->SetCellTextColour(row, col, wx::ToWx(grid_.ForeColourAt(row, col)));
    wxFont font = Grid()->GetDefaultCellFont();
    if (grid_.BoldAt(row, col)) font.MakeBold();
    Grid()->SetCellFont(row, col, font);
    Grid()->SetReadOnly(row, col, true);
    FitColumn(col, text, font);
    Grid()->RefreshBlock(row, col, row, col);
  }

  void SyncSelection() override {
    int row = grid_.Row();
    int col = grid_.Col();
    if (row >= 0 && col >= 0 && row < Grid()->GetNumberRows() && col < Grid()->GetNumberCols() &&
        (Grid()->GetGridCursorRow() != row || Grid()->GetGridCursorCol() != col))
      Grid()->SetGridCursor(row, col);
  }

 private:
  // A column is as wide as the model's width or as its widest text needs,
  // whichever is more: the model's widths suit a smaller font than the
  // screen's, and a number cut short reads as another number.
  void FitColumn(int col, const wxString& text, const wxFont& font) {
    if (text.empty()) return;
    int width = 0;
    Grid()->GetTextExtent(text, &width, nullptr, nullptr, nullptr, &font);
    width += kCellTextMargin;
    if (width > Grid()->GetColSize(col)) Grid()->SetColSize(col, width);
  }

  void Resize(int have, int want, bool rows) {
    if (want > have) {
      if (rows) Grid()->AppendRows(want - have);
      else Grid()->AppendCols(want - have);
    } else if (want < have) {
      if (rows) Grid()->DeleteRows(want, have - want);
      else Grid()->DeleteCols(want, have - want);
    }
  }

  ui::FlexGrid& grid_;
};

std::unique_ptr<Binding> MakeGridBinding(ui::FlexGrid& grid, wxWindow* parent) {
  auto* widget = new wxGrid(parent, wxID_ANY);
  widget->CreateGrid(0, 0);
  // Fixed rows and columns are the model's headers: the grid's own go.
  widget->HideRowLabels();
  widget->HideColLabels();
  widget->EnableEditing(false);
  widget->EnableDragGridSize(false);
  return std::make_unique<GridBinding>(grid, widget);
}

}  // namespace platform::wx
