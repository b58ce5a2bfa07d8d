/*
 * Shows one view of a data set (marker genotypes, trait values or other traits) as a grid with a
 * row per individual and a column per item, and edits it in place. Keys typed on the grid and text
 * from the edit box both end in OnUpdateCell, which has StoreCell write straight into the shared
 * CSourceData and record the old value for Cancel. Trait text that is not yet a number stays
 * pending in the grid and is put back by ResolvePendingCell if the user moves on. Adding and
 * deleting whole items goes through ApplyStructuralEdit, after which the grid is filled again or
 * the dialog closes.
 */
#include "app/data_set/source_grid_dlg.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "app/data_set/add_delete_values_dlg.h"
#include "app/data_set/data_edit_dlg.h"
#include "dataset/edit_cells.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/missing_value.h"
#include "foundation/text_scan.h"
#include "platform/message_box.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/flex_grid.h"
#include "platform/wait_cursor.h"
#include "resources/data_edit_ids.h"

namespace ui = platform::ui;

namespace {

constexpr ui::Colour kHighlightBack = ui::Rgb(0, 0, 156);
constexpr int kBackspace = 8;

// Strips spaces only; a leading tab stays. Text made up of spaces gives an empty string.
std::string WithoutLeadingBlanks(const std::string& text) {
  const std::size_t start = text.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : text.substr(start);
}

// The text carries four decimals, so it can differ from the stored number: 12.34567 shows as
// 12.3457. That is why the trait undo map keeps doubles and not cell text.
std::string TraitValueText(double value) {
  if (IsMissingValue(value)) return ".";
  return WithoutLeadingBlanks(FormatText("%9.4f", value));
}

// Whether the text can still become a number as more is typed: an optional
// sign, digits with at most one point, then an exponent that may be unfinished.
bool IsNumberPrefix(const std::string& text) {
  // Empty text, a lone sign and a lone point all pass, since digits may still follow.
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  bool point = false;
  while (at < text.size() &&
         (std::isdigit(static_cast<unsigned char>(text[at])) || (text[at] == '.' && !point))) {
    // Once a point has been seen the loop stops at the next one, so "1.2.3" ends at index 3 of 5
    // and is refused.
    point = point || text[at] == '.';
    ++at;
  }
  // "1e" and "1e-" pass here although neither is a number yet; otherwise an exponent could not be
  // typed key by key.
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
  }
  return at == text.size();
}

bool HasBlank(const std::string& text) {
  for (char c : text)
    if (IsTokenWhitespace(c)) return true;
  return false;
}

void RefuseTraitText(const std::string& text) {
  platform::MessageBox("The value <" + text +
                       "> is not a number.  \r\nEnter a number, or \".\" for a missing value.  ");
}

void RefuseBlankText(const std::string& text) {
  platform::MessageBox("The value <" + text + "> holds blanks.  \r\nEnter one value per cell.  ");
}

// The raw value of a trait record; in a large trait set also the whole-set
// array, which the writer saves.
void SetRawTraitValue(CSourceData& data, int record, int individual, double value) {
  data.m_traits[record].m_rawValues[individual] = value;
  // A record index counts from the first trait held in memory, while the whole-set array counts
  // from the first trait of the set. With m_firstTraitInMemory 100, record 3 is written to entry
  // 103 as well.
  if (!data.m_largeTraitSet) return;
  const auto t = static_cast<std::size_t>(data.m_firstTraitInMemory + record);
  // A cell outside the whole-set array is skipped silently; the record in memory has already
  // changed by then.
  if (t < data.m_allTraitValues.size() &&
      static_cast<std::size_t>(individual) < data.m_allTraitValues[t].size())
    data.m_allTraitValues[t][individual] = value;
}

}  // namespace

// Sorts trait text into missing, number, incomplete or invalid, and writes value for the first two
// only. "1e" is incomplete because the parser stops before the "e"; "12x" is invalid because no
// further typing can mend it.
TraitCellText ReadTraitCellText(const std::string& text, double& value) {
  // Tested first because a lone point also passes IsNumberPrefix and would otherwise count as
  // incomplete.
  if (text == ".") {
    value = kMissingValue;
    return TraitCellText::kMissing;
  }
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  // std::from_chars does not accept a leading plus sign, so it is stepped over here.
  if (begin != end && *begin == '+') ++begin;
  double read = 0.0;
  const auto [stop, error] = std::from_chars(begin, end, read);
  const bool digits = text.find_first_of("0123456789") != std::string::npos;
  // The parser alone is too lenient: it also reads "inf" and "nan", and "+-5" once the plus is
  // skipped. The digit and prefix tests turn these away. A number too large for a double, such as
  // 1e999, gives an error and so counts as incomplete.
  if (error == std::errc() && stop == end && digits && IsNumberPrefix(text) &&
      std::isfinite(read)) {
    value = read;
    return TraitCellText::kNumber;
  }
  return IsNumberPrefix(text) ? TraitCellText::kIncomplete : TraitCellText::kInvalid;
}

CSourceGridDlg::CSourceGridDlg(ui::Window* owner)
    : CResizableDlg(resources::kSourceGridDialog, owner) {
  AddControl(platform::IDCANCEL, kMoveRight);
  AddControl(platform::IDOK, kMoveRight);
  AddControl(kAddDeleteValues, kMoveRight);
  AddControl(kTitle, kStretchRight);
  AddControl(kGrid, kStretchRight | kStretchDown);
  OnNotification(kGrid, ui::Notify::kGridClick, [this] { SelectCell(); });
  OnNotification(kUpdateCell, ui::Notify::kClicked, [this] { OnUpdateCell(); });
  OnNotification(kCellEdit, ui::Notify::kSetFocus, [this] { UpdateData(true); });
  OnNotification(kAddDeleteValues, ui::Notify::kClicked, [this] { OnAddDeleteValues(); });
}

void CSourceGridDlg::DoDataExchange(ui::DataExchange& exchange) {
  exchange.Text(kTitle, m_title);
  exchange.Text(kCellEdit, m_cellText);
}

// Key presses are caught here because they need the key code in notification.value, which the
// handlers registered in the constructor do not receive.
void CSourceGridDlg::OnNotify(const ui::Notification& notification) {
  if (notification.id == kGrid && notification.code == ui::Notify::kGridKeyPress) {
    OnKeyPressGrid(notification.value);
    return;
  }
  CResizableDlg::OnNotify(notification);
}

bool CSourceGridDlg::OnInitDialog() {
  CResizableDlg::OnInitDialog();
  // FillTraits may clamp m_first, so each opening starts again from the requested trait.
  m_first = m_firstReq;
  // A chromosome the data set does not have shows its first one.
  if (m_chr < 0 || m_chr >= m_pData->m_chromosomeCount) m_chr = 0;
  // Old values from an earlier showing must not be written back by a Cancel in this one.
  m_markerUndo.clear();
  m_traitUndo.clear();
  m_otraitUndo.clear();
  m_lastOp = 0;
  m_bChanged = 0;
  EnableItem(kAddDeleteValues, false);
  // Must come before SelectCell: it resets the previous and pending cells, which SelectCell would
  // otherwise try to repaint or restore.
  FillGrid(m_mode);
  ui::FlexGrid& grid = Grid(kGrid);
  grid.SetCol(1);
  // The first data row: other traits have one header row, markers and traits have two. DataCell
  // and the fill methods rely on the same layout.
  grid.SetRow(m_mode == kOtherTraits ? 1 : 2);
  SelectCell();
  // Stays off until a cell is stored or the add/delete dialog is confirmed.
  EnableItem(platform::IDOK, false);
  UpdateData(false);
  return true;
}

void CSourceGridDlg::FillGrid(int mode) {
  ui::FlexGrid& grid = Grid(kGrid);
  grid.Clear();
  // The pending text goes with the cleared grid, and its position may mean another cell after the
  // refill.
  m_pendingRow = m_pendingCol = -1;
  if (mode == kMarkers)
    FillMarkers();
  else if (mode == kTraits)
    FillTraits();
  else
    FillOtherTraits();
  grid.SetColWidth(0, kNameColumnWidth);
  for (int col = 1; col < grid.Cols(); ++col) grid.SetColWidth(col, kValueColumnWidth);
  SetText(m_caption);
  // Tells SelectCell that no cell is highlighted, so it does not visit a position that the
  // refilled grid may lack.
  m_prevRow = m_prevCol = -1;
  EnableItem(kAddDeleteValues, false);
  m_bChanged = 0;
  UpdateData(false);
}

void CSourceGridDlg::FillNames(int first_row) {
  ui::FlexGrid& grid = Grid(kGrid);
  for (int i = 0; i < m_pData->m_sampleSize; ++i) {
    const std::string& name = m_pData->m_individualNames[i];
    // The made-up name is for display and is not stored: the first unnamed individual shows as
    // Ind_001.
    grid.SetTextMatrix(first_row + i, 0, name.empty() ? FormatText("Ind_%.3d", i + 1) : name);
  }
}

void CSourceGridDlg::FillMarkers() {
  const CSourceData& data = *m_pData;
  ui::FlexGrid& grid = Grid(kGrid);
  // Without a chromosome there is no entry at m_chr to read below.
  if (data.m_chromosomeCount == 0) return;
  const int m = data.m_markerCounts[m_chr];
  const std::vector<CMarkerInfo>& markers = data.m_markers[m_chr];
  const bool fractions = !data.m_mapUnits.empty() && data.m_mapUnits[0] == 'r';
  const std::string& name = data.m_chromosomeNames[m_chr];
  m_title = fractions
                ? FormatText("        Marker Genotypic Information for Chromosome %s ( %s )",
                             name.c_str(), data.m_mapUnits.c_str())
                : FormatText(
                      "        Marker Genotypic Information for Chromosome %s (Marker "
                      "number: %d, length: %8.4f %s)",
                      name.c_str(), m, data.m_chromosomeLengths[m_chr], data.m_mapUnits.c_str());
  const int n = data.m_sampleSize;
  grid.SetRows(n + 2);
  grid.SetCols(m + 1);
  grid.SetFixedRows(2);
  grid.SetFixedCols(1);
  grid.SetTextMatrix(0, 0, "Markers");
  grid.SetTextMatrix(1, 0, "Distance");
  for (int j = 1; j <= m; ++j) {
    const CMarkerInfo& marker = markers[j - 1];
    grid.SetTextMatrix(0, j, marker.m_name);
    // Units starting with "r" show the gap to the next marker, other units the position itself.
    // Positions 0, 0.12 and 0.30 then show as 0.120, 0.180 and 0.000, the last marker having no
    // neighbour to measure to.
    std::string distance;
    if (!fractions)
      distance = FormatText("%10.2f", marker.m_position);
    else if (j < m)
      distance = FormatText("%10.3f", markers[j].m_position - marker.m_position);
    else
      distance = "     0.000";
    grid.SetTextMatrix(1, j, distance);
    for (int i = 0; i < n; ++i) grid.SetTextMatrix(i + 2, j, marker.m_genotypes[i]);
  }
  FillNames(2);
}

void CSourceGridDlg::FillTraits() {
  const CSourceData& data = *m_pData;
  ui::FlexGrid& grid = Grid(kGrid);
  // Only the trait records held in memory are shown.
  m_last = std::min(m_last, data.TraitsInMemory() - 1);
  // With no trait in memory m_last is -1, so the upper bound is held at 0 to keep the clamp's
  // range valid. Both limits stay changed after the fill, and DataCell counts columns with them.
  m_first = std::clamp(m_first, 0, std::max(m_last, 0));
  m_title = "  Trait Values or Phenotypic Information";
  const int n = data.m_sampleSize;
  grid.SetRows(n + 2);
  // One column for the names plus one per trait shown: with m_first 2 and m_last 4 that is 4
  // columns. An empty range still leaves the name column.
  grid.SetCols(std::max(m_last - m_first + 2, 1));
  grid.SetFixedRows(2);
  grid.SetFixedCols(1);
  grid.SetTextMatrix(1, 0, "Traits");
  for (int t = m_first; t <= m_last; ++t) {
    const int col = t - m_first + 1;
    const CTraitInfo& trait = data.m_traits[t];
    // The header numbers the trait within the whole set, from 1: with 200 traits before the loaded
    // ones, record 4 shows as 205.
    grid.SetTextMatrix(0, col, FormatText("% .3d", data.m_firstTraitInMemory + t + 1));
    grid.SetTextMatrix(1, col, trait.m_name);
    for (int i = 0; i < n; ++i)
      grid.SetTextMatrix(i + 2, col, TraitValueText(trait.m_rawValues[i]));
  }
  FillNames(2);
}

void CSourceGridDlg::FillOtherTraits() {
  const CSourceData& data = *m_pData;
  ui::FlexGrid& grid = Grid(kGrid);
  m_title = "  Other Trait or Ordinal trait Information";
  const int n = data.m_sampleSize;
  const int k = data.m_otherTraitCount;
  grid.SetRows(n + 1);
  grid.SetCols(k + 1);
  grid.SetFixedRows(1);
  grid.SetFixedCols(1);
  grid.SetTextMatrix(0, 0, "OTraits");
  for (int o = 0; o < k; ++o) {
    const COtherTraitInfo& other = data.m_otherTraits[o];
    grid.SetTextMatrix(0, o + 1, other.m_name);
    for (int i = 0; i < n; ++i)
      grid.SetTextMatrix(i + 1, o + 1, WithoutLeadingBlanks(other.m_valueStrings[i]));
  }
  FillNames(1);
}

// Turns a grid position into zero-based data indexes. Header rows and the name column give a
// negative index and so false; item and individual are written even then, so use them only after
// true.
bool CSourceGridDlg::DataCell(int row, int col, int& item, int& individual) const {
  const int first_row = m_mode == kOtherTraits ? 1 : 2;
  individual = row - first_row;
  item = col - 1;
  int items = 0;
  if (m_mode == kMarkers && m_pData->m_chromosomeCount > 0)
    items = m_pData->m_markerCounts[m_chr];
  else if (m_mode == kTraits)
    items = m_last - m_first + 1;
  else
    items = m_pData->m_otherTraitCount;
  if (individual < 0 || individual >= m_pData->m_sampleSize || item < 0 || item >= items)
    return false;
  // Trait columns start at m_first, so with m_first 5 grid column 1 is record 5.
  if (m_mode == kTraits) item += m_first;
  return true;
}

// Formats a value as the fill methods do, so a cell put back from here looks just as it did after
// a fill.
std::string CSourceGridDlg::StoredText(int item, int individual) const {
  if (m_mode == kMarkers) return m_pData->m_markers[m_chr][item].m_genotypes[individual];
  if (m_mode == kTraits) return TraitValueText(m_pData->m_traits[item].m_rawValues[individual]);
  return WithoutLeadingBlanks(m_pData->m_otherTraits[item].m_valueStrings[individual]);
}

// Checks the text before touching anything: on false, a message has been shown and both the data
// and the undo maps are unchanged.
bool CSourceGridDlg::StoreCell(int item, int individual, const std::string& text) {
  CSourceData& data = *m_pData;
  if (m_mode == kTraits) {
    double value = 0.0;
    const TraitCellText reading = ReadTraitCellText(text, value);
    if (reading != TraitCellText::kNumber && reading != TraitCellText::kMissing) {
      RefuseTraitText(text);
      return false;
    }
    // Must run before the write. try_emplace ignores a key already present, so the map keeps the
    // value from before the first edit: typing "1" then "12" over 3.5 stores twice but still
    // remembers 3.5.
    m_traitUndo.try_emplace({item, individual}, data.m_traits[item].m_rawValues[individual]);
    SetRawTraitValue(data, item, individual, value);
    return true;
  }
  // Trait text needs no such test, as ReadTraitCellText already refuses blanks.
  if (HasBlank(text)) {
    RefuseBlankText(text);
    return false;
  }
  if (m_mode == kMarkers) {
    GenotypeColumn& genotypes = data.m_markers[m_chr][item].m_genotypes;
    m_markerUndo.try_emplace({m_chr, item, individual}, genotypes[individual]);
    genotypes.Set(individual, text);
  } else {
    std::string& value = data.m_otherTraits[item].m_valueStrings[individual];
    m_otraitUndo.try_emplace({item, individual}, value);
    value = text;
  }
  return true;
}

void CSourceGridDlg::SelectCell() {
  ui::FlexGrid& grid = Grid(kGrid);
  // Comes before the cell text is read below, so a click on the unfinished cell itself loads its
  // stored value and not the half-typed text.
  ResolvePendingCell();
  m_cellText = TrimWhitespace(m_cellText);
  // Typing in the newly selected cell starts from nothing and replaces its content rather than
  // adding to it.
  m_typed.clear();
  m_curRow = grid.Row();
  m_curCol = grid.Col();
  // Colours apply to the grid's current cell, so the selection moves to the old cell, repaints it
  // and moves back. The new position has to be saved first.
  if (m_prevRow != -1) {
    grid.SetRow(m_prevRow);
    grid.SetCol(m_prevCol);
    grid.SetCellBackColour(ui::kWhite);
    grid.SetCellForeColour(ui::kBlack);
    grid.SetRow(m_curRow);
    grid.SetCol(m_curCol);
  }
  grid.SetCellBackColour(kHighlightBack);
  grid.SetCellForeColour(ui::kWhite);
  m_prevRow = m_curRow;
  m_prevCol = m_curCol;
  m_cellText = grid.CellText();
  m_selRow = m_curRow;
  m_selCol = m_curCol;
  EnableItem(kAddDeleteValues, m_curRow > 0);
  UpdateData(false);
  // The focus handler copies the edit box into m_cellText, so the box must already hold the new
  // cell's text.
  Edit(kCellEdit).SetFocus();
}

// Takes the text from the edit box and not from m_cellText, so a caller with other text must put
// it in the box first, as SetTypedText does. An empty box changes nothing.
void CSourceGridDlg::OnUpdateCell() {
  UpdateData(true);
  m_cellText = WithoutLeadingBlanks(m_cellText);
  ui::FlexGrid& grid = Grid(kGrid);
  const int row = grid.Row();
  const int col = grid.Col();
  m_selRow = row;
  m_selCol = col;
  int item = 0;
  int individual = 0;
  if (row < 0 || col < 0 || m_cellText.empty() || !DataCell(row, col, item, individual)) return;
  // A typed blank at the end is no part of the value.
  const std::string text = TrimWhitespace(m_cellText);
  // After a refusal both the cell and the box return to the stored value, and typing starts
  // afresh.
  if (!StoreCell(item, individual, text)) {
    m_cellText = StoredText(item, individual);
    grid.SetTextMatrix(row, col, m_cellText);
    m_typed.clear();
    UpdateData(false);
    return;
  }
  m_bChanged = 1;
  // The cell now holds a stored value; left pending, it would be reported as unfinished on the
  // next selection.
  m_pendingRow = m_pendingCol = -1;
  grid.SetTextMatrix(row, col, m_cellText);
  EnableItem(platform::IDOK, true);
  UpdateData(false);
}

// Reads the whole typed text again after each key and stores it as soon as it is a value. Typing
// "-5" in a trait cell leaves "-" pending, then stores -5.
void CSourceGridDlg::OnKeyPressGrid(int key) {
  // Kept so that a refused key can be taken back: after "12" an "x" brings the message and "12"
  // remains.
  const std::string before = m_typed;
  if (key == kBackspace) {
    if (!m_typed.empty()) m_typed.pop_back();
  } else if (key >= 32 && key < 127) {
    m_typed += static_cast<char>(key);
  } else {
    return;  // Enter, Tab, Escape and characters a data file cannot hold
  }
  int item = 0;
  int individual = 0;
  ui::FlexGrid& grid = Grid(kGrid);
  if (!DataCell(grid.Row(), grid.Col(), item, individual)) {
    m_typed = before;
    return;
  }
  double value = 0.0;
  // Genotypes and other traits have no unfinished form, so any text without blanks counts as
  // complete; the empty case is caught further down.
  const TraitCellText reading =
      m_mode == kTraits ? ReadTraitCellText(m_typed, value) : TraitCellText::kNumber;
  if (reading == TraitCellText::kInvalid || (m_mode != kTraits && HasBlank(m_typed))) {
    if (m_mode == kTraits)
      RefuseTraitText(m_typed);
    else
      RefuseBlankText(m_typed);
    m_typed = before;
    return;
  }
  // Backspace can empty the text too. The data then keep the value stored last, which comes back
  // when the user moves on: after "1" and "1e" that is 1, not the value from before the typing.
  if (reading == TraitCellText::kIncomplete || m_typed.empty()) {
    // Shown while typed; stored once it reads as a value.
    grid.SetCellText(m_typed);
    m_cellText = m_typed;
    m_pendingRow = grid.Row();
    m_pendingCol = grid.Col();
    UpdateData(false);
    return;
  }
  SetTypedText();
}

void CSourceGridDlg::SetTypedText() {
  Grid(kGrid).SetCellText(m_typed);
  m_cellText = m_typed;
  UpdateData(false);
  OnUpdateCell();
}

// Puts the stored value back into a cell left unfinished. True means that a message was shown,
// which happens for traits only; in the other views a pending cell is merely an emptied one and is
// refilled quietly.
bool CSourceGridDlg::ResolvePendingCell() {
  if (m_pendingRow == -1) return false;
  ui::FlexGrid& grid = Grid(kGrid);
  // Read before the cell is overwritten, since the message quotes it.
  const std::string typed = grid.TextMatrix(m_pendingRow, m_pendingCol);
  int item = 0;
  int individual = 0;
  if (DataCell(m_pendingRow, m_pendingCol, item, individual))
    grid.SetTextMatrix(m_pendingRow, m_pendingCol, StoredText(item, individual));
  m_pendingRow = m_pendingCol = -1;
  if (m_mode != kTraits) return false;
  RefuseTraitText(typed);
  return true;
}

// The edits are already in the data set, so there is nothing to save here. The dialog stays open
// if a trait cell was unfinished, letting the user see the value that was put back.
void CSourceGridDlg::OnOK() {
  UpdateData(true);
  if (ResolvePendingCell()) {
    m_cellText = Grid(kGrid).CellText();
    UpdateData(false);
    return;
  }
  platform::WaitCursor wait;
  EndDialog(platform::IDOK);
}

void CSourceGridDlg::OnCancel() {
  if (m_bChanged == 0) {
    EndDialog(platform::IDCANCEL);
    return;
  }
  if (!AskYesNo(" Your recent changes have not been saved. \r\n\r\n Do you want to discard all "
                "changes? "))
    return;
  RestoreEditedCells();
  EndDialog(platform::IDCANCEL);
}

// Writes back the first recorded value of each edited cell in the current view. Traits go through
// SetRawTraitValue so that the whole-set array of a large trait set returns as well.
void CSourceGridDlg::RestoreEditedCells() {
  CSourceData& data = *m_pData;
  if (m_mode == kMarkers) {
    for (const auto& [cell, old] : m_markerUndo) {
      const auto [chromosome, marker, individual] = cell;
      data.m_markers[chromosome][marker].m_genotypes.Set(individual, old);
    }
  } else if (m_mode == kTraits) {
    for (const auto& [cell, old] : m_traitUndo)
      SetRawTraitValue(data, cell.first, cell.second, old);
  } else {
    for (const auto& [cell, old] : m_otraitUndo)
      data.m_otherTraits[cell.first].m_valueStrings[cell.second] = old;
  }
}

namespace {

// Trait values among cells that give a name, then one value per individual.
bool CheckTraitCells(const CSourceData& data, const std::vector<std::string>& cells, int first,
                     int stride) {
  // Cells at first, first + stride and so on are names and are skipped; stride 0 means that there
  // are no names. For two traits of three individuals (first 0, stride 4), cells 0 and 4 are
  // skipped and 1-3 and 5-7 are checked.
  for (std::size_t k = 0; k < cells.size(); ++k)
    if (stride == 0 || (static_cast<int>(k) - first) % stride != 0)
      if (!CheckTraitValue(data, cells[k])) return false;
  return true;
}

// Genotype cells given individual by individual (`markers` each), turned
// marker by marker.
std::vector<std::string> MarkerMajor(const std::vector<std::string>& cells, int markers,
                                     int individuals) {
  // The cells must hold markers * individuals entries, as the loops do not check. With 2 markers
  // and 3 individuals, marker 0 of individual 2 moves from index 4 to index 2.
  std::vector<std::string> turned(cells.size());
  for (int i = 0; i < individuals; ++i)
    for (int j = 0; j < markers; ++j)
      turned[static_cast<std::size_t>(j) * individuals + i] =
          cells[static_cast<std::size_t>(i) * markers + j];
  return turned;
}

}  // namespace

void CSourceGridDlg::OnAddDeleteValues() {
  CSourceData& data = *m_pData;
  UpdateData(true);
  ui::FlexGrid& grid = Grid(kGrid);
  // ApplyStructuralEdit takes the column to delete from m_selCol, so the selection is saved before
  // the dialog opens; it is also restored from here at the end.
  m_selRow = grid.Row();
  m_selCol = grid.Col();
  CAddDeleteValuesDlg values(this);
  values.m_preselect = m_lastOp;
  values.m_chromosomes = data.m_chromosomeCount;
  values.m_individuals = data.m_sampleSize;
  if (data.m_chromosomeCount > 0)
    values.m_markers = data.m_markerCounts[m_mode == kMarkers ? m_chr : 0];
  values.m_totalMarkers = data.GetTotalMarkerCount();
  values.m_traits = data.m_traitCount;
  values.m_otherTraits = data.m_otherTraitCount;
  values.m_row = m_selRow;
  values.m_col = m_selCol;
  values.m_chr = m_chr;
  values.m_viewMode = m_mode;
  if (values.DoModal() == platform::IDOK) {
    m_lastOp = values.m_op;
    bool close = false;
    const bool changed = ApplyStructuralEdit(values, close);
    // Set after a successful chromosome edit. The dialog ends without a refill, as m_chr may no
    // longer name the chromosome that was shown.
    if (close) {
      m_bChanged = 1;
      EndDialog(platform::IDOK);
      return;
    }
    FillGrid(m_mode);
    if (changed) {
      // The recorded cells no longer name the cells they were taken from.
      m_markerUndo.clear();
      m_traitUndo.clear();
      m_otraitUndo.clear();
      // Has to follow FillGrid, which resets the flag to 0.
      m_bChanged = 1;
    }
    EnableItem(platform::IDOK, true);
    EnableItem(kUpdateCell, false);
  }
  // A deletion can shrink the grid below the saved position: with 10 individuals and two header
  // rows the last row is 11, and after deleting one it is 10.
  grid.SetRow(std::min(m_selRow, grid.Rows() - 1));
  grid.SetCol(std::min(m_selCol, grid.Cols() - 1));
  SelectCell();
}

// Carries out the chosen operation and returns whether the data changed; close is set by the two
// chromosome operations alone. Checks and questions come before the edit, so a refusal leaves the
// data as they were.
bool CSourceGridDlg::ApplyStructuralEdit(const CAddDeleteValuesDlg& values, bool& close) {
  using Op = CAddDeleteValuesDlg::Operation;
  CSourceData& data = *m_pData;
  const int c = values.m_count;
  const int n = data.m_sampleSize;
  const int chromosome = m_chr;
  switch (values.m_op) {
    case Op::kDeleteIndividual:
      // The dialog counts individuals from 1, the data set from 0.
      return EditKeepingTheGrid(data, "Deleting the individual", [&](CSourceData& edited) {
        edited.DeleteIndividual(values.m_indno - 1);
      });
    case Op::kAddIndividuals:
      if (!CheckTraitCells(data, values.m_newTraits, 0, 0)) return false;
      return EditKeepingTheGrid(data, "Adding the individuals", [&](CSourceData& edited) {
        edited.InsertIndividuals(0, values.m_insertAfter, values.m_newGeno, values.m_newTraits,
                                 values.m_newOtraits, c);
      });
    case Op::kDeleteChromosome:
      if (!AskYesNo("Do you want to delete the current chromosome and save your changes? "))
        return false;
      // Closing depends on the edit's result, so a failed one leaves the dialog open.
      close = EditKeepingTheGrid(data, "Deleting the chromosome", [&](CSourceData& edited) {
        edited.DeleteChromosome(chromosome);
      });
      return close;
    case Op::kAddChromosome:
      for (const std::string& position : values.m_newPositions)
        if (!CheckPositionValue(position)) return false;
      if (!AskYesNo("Do you want to add the chromosome and save your changes? ")) return false;
      close = EditKeepingTheGrid(data, "Adding the chromosome", [&](CSourceData& edited) {
        edited.InsertChromosome(c, values.m_newLabels, values.m_newPositions,
                                MarkerMajor(values.m_newGeno, c, n));
      });
      return close;
    case Op::kDeleteMarker:
      return EditKeepingTheGrid(data, "Deleting the marker", [&](CSourceData& edited) {
        edited.DeleteMarker(chromosome, m_selCol - 1);
      });
    case Op::kAddMarkers:
      // All positions are checked before the first marker goes in, so a bad one cannot leave half
      // of them added.
      for (const std::vector<std::string>& marker : values.m_newMarkers)
        if (!CheckPositionValue(EditCell(marker, 1))) return false;
      return EditKeepingTheGrid(data, "Adding the markers", [&](CSourceData& edited) {
        for (const std::vector<std::string>& marker : values.m_newMarkers)
          edited.InsertMarker(chromosome, marker);
      });
    case Op::kDeleteTrait:
      if (RefuseTraitEdits(data)) return false;
      // Same mapping as in DataCell: with m_first 5, grid column 3 is record 7.
      data.DeleteTrait(m_first + m_selCol - 1);
      return true;
    case Op::kAddTraits:
      if (RefuseTraitEdits(data)) return false;
      // Each new trait takes n + 1 cells, its name and then a value per individual, hence the
      // stride.
      if (!CheckTraitCells(data, values.m_newTraits, 0, n + 1)) return false;
      data.AddTraits(values.m_newTraits, c);
      return true;
    case Op::kDeleteOtherTrait:
      data.DeleteOtherTrait(m_selCol - 1);
      return true;
    case Op::kAddOtherTraits:
      data.AddOtherTraits(values.m_newOtraits, c);
      return true;
    default:
      return false;
  }
}
