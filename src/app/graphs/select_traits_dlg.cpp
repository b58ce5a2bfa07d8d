/*
 * Lets the user pick traits, or chromosomes and their order, by clicking in a grid. The caller
 * sets the mode, the result and the matching vector before the dialog opens, because the grid is
 * built from them. Clicks change m_traitsel or m_chromslot directly, then the grid marks and the
 * text list are brought into line. On OK, trait mode rebuilds its flags from the text, while
 * chromosome mode keeps what the clicks left in the slots.
 */
#include "app/graphs/select_traits_dlg.h"

#include <algorithm>

#include "app/shell/number_boxes.h"
#include "foundation/format_text.h"
#include "foundation/text_scan.h"
#include "platform/ui/controls.h"
#include "platform/ui/flex_grid.h"
#include "resources/result_graph_ids.h"
#include "results/mapping_result.h"

namespace ui = platform::ui;

namespace {

// The title column holds "Chromosomes" in the toolkit's font.
constexpr int kTitleColumnWidth = 1600;  // twips

}  // namespace

CSelectTraitsDlg::CSelectTraitsDlg(ui::Window* owner)
    : Dialog(resources::kSelectTraitsDialog, owner) {
  // The click notice carries no position, so the cell is asked from the grid while the click is
  // being handled.
  OnNotification(kGrid, ui::Notify::kGridClick, [this] {
    OnGridClick(Grid(kGrid).MouseRow(), Grid(kGrid).MouseCol());
  });
  OnNotification(kSelectAll, ui::Notify::kClicked, [this] { OnSelectAll(); });
  OnNotification(kSelectFirst, ui::Notify::kClicked, [this] { OnSelectFirst(); });
  OnNotification(kHelp, ui::Notify::kClicked, [this] { OnHelp(); });
}

void CSelectTraitsDlg::DoDataExchange(ui::DataExchange& exchange) {
  // In chromosome mode the text is a display of the slots and is exchanged without a check, since
  // OnOK does not read it back.
  if (m_mode != kTraitMode) {
    exchange.Text(kList, m_list);
    return;
  }
  // Each word of the list must be a trait number of the result.
  const NumberBoxRule traits{"Traits to display", 1, static_cast<double>(m_traitsel.size()), true};
  ExchangeNumberListBox(exchange, kList, traits, m_list);
}

bool CSelectTraitsDlg::OnInitDialog() {
  SetText(m_caption);
  if (m_mode == kTraitMode) {
    SetItemText(kHint,
                "Clicking on the corresponding column on table to select or deselect traits that "
                "are used for graphic show.");
    FillTraitGrid();
    ListTraits();
  } else {
    SetItemText(kHint,
                "Clicking on the corresponding row and column to select-deselect chromosomes or "
                "change the display orders.");
    FillChromosomeGrid();
  }
  // The fill functions have just built m_list; this exchange puts it into the edit.
  UpdateData(false);
  return true;
}

// Lays out one column per trait behind a title column, so trait index t sits in column t + 1. The
// bottom row carries an asterisk for a trait that is not selected.
void CSelectTraitsDlg::FillTraitGrid() {
  ui::FlexGrid& grid = Grid(kGrid);
  const int traits = static_cast<int>(m_traitsel.size());
  grid.SetRows(3);
  grid.SetCols(traits + 1);
  grid.SetFixedRows(1);
  grid.SetFixedCols(1);
  const char* titles[] = {"Traits", "Labels", "Deletion"};
  for (int row = 0; row < 3; ++row) grid.SetTextMatrix(row, 0, titles[row]);
  for (int t = 0; t < traits; ++t) {
    grid.SetTextMatrix(0, t + 1, FormatText("%5d", t + 1));
    // The result may hold fewer names than there are flags; the remaining columns get an empty
    // label.
    grid.SetTextMatrix(1, t + 1, t < static_cast<int>(m_result->m_traitnames.size())
                                     ? m_result->m_traitnames[t]
                                     : std::string());
    grid.SetTextMatrix(2, t + 1, m_traitsel[t] == 1 ? "  " : "  *");
  }
}

void CSelectTraitsDlg::ListTraits() {
  // Flags 1, 0, 1 give the text "1 3 ", in the form OnOK can split again.
  m_list.clear();
  for (int t = 0; t < static_cast<int>(m_traitsel.size()); ++t)
    if (m_traitsel[t] == 1) m_list += FormatText("%d ", t + 1);
  SetItemText(kList, m_list);
}

// Rebuilds the grid, the list and m_nselchroms from m_chromslot, so callers change the slots and
// then call this. Slots 3, -1, 2 show chromosome 3, a starred "-1-" and chromosome 2, with the
// list "3 2 " and a count of 2.
void CSelectTraitsDlg::FillChromosomeGrid() {
  ui::FlexGrid& grid = Grid(kGrid);
  const int slots = static_cast<int>(m_chromslot.size());
  grid.SetRows(3);
  grid.SetCols(slots + 1);
  grid.SetFixedRows(1);
  grid.SetFixedCols(1);
  grid.SetColWidth(0, kTitleColumnWidth);
  const char* titles[] = {"Labels", "Chromosomes", "Deletion"};
  for (int row = 0; row < 3; ++row) grid.SetTextMatrix(row, 0, titles[row]);
  m_list.clear();
  m_nselchroms = 0;
  for (int i = 0; i < slots; ++i) {
    // The sign says shown or hidden and the size is the chromosome number, counted from 1. A slot
    // must not be 0, which would look up a name at index -1.
    const int k = std::abs(m_chromslot[i]);
    if (m_chromslot[i] < 0) {
      grid.SetTextMatrix(0, i + 1, "   ");
      grid.SetTextMatrix(1, i + 1, FormatText("  -%d-", k));
      grid.SetTextMatrix(2, i + 1, "   *");
    } else {
      grid.SetTextMatrix(0, i + 1, k - 1 < static_cast<int>(m_result->m_chrnames.size())
                                       ? m_result->m_chrnames[k - 1]
                                       : std::string());
      grid.SetTextMatrix(1, i + 1, FormatText("%5d", k));
      grid.SetTextMatrix(2, i + 1, "  ");
      ++m_nselchroms;
      m_list += FormatText("%d ", k);
    }
  }
  SetItemText(kList, m_list);
}

int CSelectTraitsDlg::ShownChromosomes() const {
  return static_cast<int>(std::count_if(m_chromslot.begin(), m_chromslot.end(),
                                        [](int slot) { return slot > 0; }));
}

void CSelectTraitsDlg::OnGridClick(int row, int column) {
  // Column 0 holds the row titles and stands for no trait or chromosome.
  if (column <= 0) return;
  if (m_mode == kTraitMode) {
    ClickTrait(column);
  } else if (row == 1) {
    SwapChromosome(column - 1);
  } else if (row == 2) {
    ShowOrHideChromosome(column - 1);
  }
}

void CSelectTraitsDlg::ClickTrait(int column) {
  if (column > static_cast<int>(m_traitsel.size())) return;
  int& flag = m_traitsel[column - 1];
  // Counted before the flag changes, so a count of 1 on a selected trait means it is the last one,
  // and the click leaves it selected.
  const int selected = static_cast<int>(std::count(m_traitsel.begin(), m_traitsel.end(), 1));
  if (flag != 1) {
    flag = 1;
    Grid(kGrid).SetTextMatrix(2, column, "  ");
  } else if (selected > 1) {
    flag = 0;
    Grid(kGrid).SetTextMatrix(2, column, "  *");
  }
  ListTraits();
}

// Exchanges a shown chromosome with the next shown one and leaves hidden slots in place. From
// slots 3, -1, 2, a click on the first gives 2, -1, 3. A click on the last slot wraps round and
// exchanges it with the first shown one.
void CSelectTraitsDlg::SwapChromosome(int slot) {
  const int slots = static_cast<int>(m_chromslot.size());
  if (slot >= slots || m_chromslot[slot] <= 0 || ShownChromosomes() <= 1) return;
  // The next shown chromosome to the right, from the first slot after the last.
  int other = slot;
  // The search must end, because the starting slot is itself shown and is reached again after one
  // full turn.
  do {
    other = (other + 1) % slots;
  } while (m_chromslot[other] <= 0);
  std::swap(m_chromslot[slot], m_chromslot[other]);
  FillChromosomeGrid();
}

void CSelectTraitsDlg::ShowOrHideChromosome(int slot) {
  if (slot >= static_cast<int>(m_chromslot.size())) return;
  // Showing is allowed at any time, hiding while at least two are shown. Flipping the sign keeps
  // the slot's place, so a chromosome shown again returns where it was.
  if (m_chromslot[slot] < 0) m_chromslot[slot] = -m_chromslot[slot];
  else if (ShownChromosomes() >= 2) m_chromslot[slot] = -m_chromslot[slot];
  FillChromosomeGrid();
}

void CSelectTraitsDlg::OnSelectAll() {
  if (m_mode == kChromosomeMode) {
    // Besides showing all chromosomes, this puts them back in numeric order and so discards
    // earlier swaps.
    for (int i = 0; i < static_cast<int>(m_chromslot.size()); ++i) m_chromslot[i] = i + 1;
    FillChromosomeGrid();
    return;
  }
  for (int t = 0; t < static_cast<int>(m_traitsel.size()); ++t) {
    m_traitsel[t] = 1;
    Grid(kGrid).SetTextMatrix(2, t + 1, "  ");
  }
  ListTraits();
}

void CSelectTraitsDlg::OnSelectFirst() {
  if (m_mode == kChromosomeMode) {
    // Three slots become 1, -2, -3: numeric order again, with the first chromosome shown and the
    // others hidden.
    for (int i = 0; i < static_cast<int>(m_chromslot.size()); ++i)
      m_chromslot[i] = i == 0 ? 1 : -(i + 1);
    FillChromosomeGrid();
    return;
  }
  for (int t = 1; t < static_cast<int>(m_traitsel.size()); ++t) {
    m_traitsel[t] = 0;
    Grid(kGrid).SetTextMatrix(2, t + 1, "  *");
  }
  if (!m_traitsel.empty()) m_traitsel[0] = 1;
  m_list = "1";
  SetItemText(kList, m_list);
}

void CSelectTraitsDlg::OnHelp() {
  const std::string text =
      m_mode == kChromosomeMode
          ? "To Select Chromosomes and change the display Order: \r\n"
            "------------- \r\n\r\n"
            "Click a cell in the Deletion row to select or de-select a chromosome for display. "
            "\r\n\r\n"
            "Click a cell in the Chromosomes row to swap that cell with the cell on its right.   "
            "    \r\n\r\n"
            "Chromosomes and their display order are shown in the text field at the bottom of the "
            "dialog. \r\n\r\n"
            "Example: 3 1 5 means display chromosomes 1, 3, 5 in the order of 3, 1, 5. \r\n\r\n"
          : "To select traits for display: \r\n"
            "------------- \r\n\r\n"
            "Click anywhere in a trait's column to select or de-select that trait for display.   "
            "    \r\n\r\n"
            "The text field at the bottom of the dialog shows the traits that will be displayed.  "
            "\r\n\r\n"
            "Example: 1 4 5 8 means display trait 1, 4, 5, 8 \r\n\r\n";
  platform::MessageBox(text, "Veltrixpad", platform::MB_ICONINFORMATION);
}

void CSelectTraitsDlg::OnOK() {
  // Brings the edit's text into m_list; when the exchange fails the dialog stays open and the
  // flags keep their values.
  if (!UpdateData(true)) return;
  if (m_mode == kTraitMode) {
    // The text decides, so the flags are cleared and set again from it. Clicks are not lost, as
    // ListTraits has already written them into the edit.
    std::fill(m_traitsel.begin(), m_traitsel.end(), 0);
    // GetNextToken keeps its place in this variable between calls, and an empty token ends the
    // loop.
    int position = -1;
    for (std::string token = GetNextToken(position, m_list); !token.empty();
         token = GetNextToken(position, m_list)) {
      // A word that is not a whole number counts as 0 and is passed over by the range test. A
      // repeated number sets the same flag again, so the count below is of distinct traits.
      const int n = TypedWholeNumber(token).value_or(0);
      if (n >= 1 && n <= static_cast<int>(m_traitsel.size())) m_traitsel[n - 1] = 1;
    }
    m_nseltraits = static_cast<int>(std::count(m_traitsel.begin(), m_traitsel.end(), 1));
    // An empty selection falls back to the first trait, so the graph has one to show whenever the
    // result has traits.
    if (m_nseltraits == 0 && !m_traitsel.empty()) {
      m_traitsel[0] = 1;
      m_nseltraits = 1;
    }
  } else {
    // Order and visibility are already in m_chromslot, so just the count is taken afresh.
    m_nselchroms = ShownChromosomes();
  }
  EndDialog(platform::IDOK);
}
