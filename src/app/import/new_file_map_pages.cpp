/*
 * Runs the two map steps of the new-file wizard, which turn text in an edit window into chromosome
 * and marker data. The base page loads that text from a file or the clipboard, and its Send Data
 * button reaches the derived page's OnSendData, which hands the text to the import code, shows any
 * message, and refreshes the grid and the Next button. Handlers call UpdateData(true) before
 * working on the members and UpdateData(false) to show the result; skipping the first would
 * overwrite what the user has just entered with old values.
 */
#include "app/import/new_file_map_pages.h"

#include <optional>

#include "app/import/new_file_grids.h"
#include "app/shell/user_errors.h"
#include "foundation/whole_file.h"
#include "import_export/new_file_map_input.h"
#include "platform/message_box.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/flex_grid.h"
#include "resources/resource_ids.h"

namespace {

namespace ui = platform::ui;

// IsDataFormatHelp recognises the help by this heading; the indentation does not matter to it, the
// words do.
constexpr const char* kHelpHead = "       --- DATA FORMAT ---\r\n\r\n";

}  // namespace

// --- The edit window and its buttons ---

CNewFileBulkDataPage::CNewFileBulkDataPage(int template_id, CNewFileData& data,
                                           std::string browse_filter)
    : PropertyPage(template_id), data_(data), browse_filter_(std::move(browse_filter)) {
  OnNotification(kBrowse, ui::Notify::kClicked, [this] { OnBrowse(); });
  OnNotification(kClipboard, ui::Notify::kClicked, [this] { OnClipboard(); });
  OnNotification(kNotepad, ui::Notify::kClicked, [] { StartNotepad(); });
  // The call is made at the click, not during construction, so it reaches the derived page's
  // override.
  OnNotification(kSendData, ui::Notify::kClicked, [this] { OnSendData(); });
}

void CNewFileBulkDataPage::ShowWizardButtons() {
  Sheet()->SetWizardButtons(ui::kWizardBack | (m_complete ? ui::kWizardNext : 0));
}

void CNewFileBulkDataPage::OnBrowse() {
  // Fetches all the controls first, because the UpdateData(false) below writes every exchanged
  // member back, not just the text.
  UpdateData(true);
  ui::FileDialogRequest request;
  request.filters = {{browse_filter_, "*.txt"}, {"All Files (*.*)", "*.*"}};
  const std::optional<std::string> path = ui::ChooseOpenFile(request);
  // A cancelled dialog leaves the edit window as it was.
  if (!path) return;
  m_text = ReadTextFileShowingErrors(*path);
  UpdateData(false);
}

void CNewFileBulkDataPage::OnClipboard() {
  UpdateData(true);
  const std::string text = ui::ClipboardText();
  // A clipboard without text does not wipe out what has been typed.
  if (!text.empty()) m_text = text;
  UpdateData(false);
}

// --- Step 2 ---

CNewFilePage2::CNewFilePage2(CNewFileData& data)
    : CNewFileBulkDataPage(resources::kNewFilePage2, data,
                           "Chromosome label and marker number file (*.txt)") {
  OnNotification(kIncludeLabel, ui::Notify::kClicked, [this] { OnIncludeLabel(); });
  // The three combos share one handler, which needs to know which of them the user changed, as the
  // other two are adjusted to that one.
  for (int setting : {kMapFunction, kPositionType, kUnits})
    OnNotification(setting, ui::Notify::kSelChange, [this, setting] { OnMapSettingChanged(setting); });
}

std::string CNewFilePage2::FormatHelp(bool with_labels) {
  const std::string line = with_labels ? "Chromosome_Label   Marker_Number\r\n" : "Marker_Number\r\n";
  const std::string dots =
      with_labels ? "......................................\r\n" : ".............\r\n";
  return kHelpHead + line + line + dots + line;
}

void CNewFilePage2::DoDataExchange(ui::DataExchange& exchange) {
  // The three map settings are bound directly to the wizard's data, so they take effect without
  // Send Data; the text and the label choice stay in the page.
  exchange.ComboIndex(kMapFunction, data_.m_mapfunc);
  exchange.ComboIndex(kPositionType, data_.m_postype);
  exchange.ComboIndex(kUnits, data_.m_units);
  exchange.Text(kEditWindow, m_text);
  exchange.Check(kIncludeLabel, m_includeLabel);
}

bool CNewFilePage2::OnInitDialog() {
  // The position of each name is the value stored in the data, so the order is fixed: step 3, for
  // example, treats position type 1 as interval and unit 2 as recombination.
  for (const char* name : {"Haldane", "Kosambi", "Fixed"}) Combo(kMapFunction).AddString(name);
  for (const char* name : {"Position", "Interval"}) Combo(kPositionType).AddString(name);
  for (const char* name : {"cent Morgan", "Morgan", "Recombination"}) Combo(kUnits).AddString(name);
  return PropertyPage::OnInitDialog();
}

bool CNewFilePage2::OnSetActive() {
  PropertyPage::OnSetActive();
  ShowWizardButtons();
  FillChromosomeGrid(Grid(kGrid), data_);
  // Text that was typed but not sent is lost when the step becomes active again; data already sent
  // show in the grid.
  m_text = FormatHelp(m_includeLabel);
  UpdateData(false);
  return true;
}

void CNewFilePage2::OnIncludeLabel() {
  UpdateData(true);
  // Only the untouched help follows the label choice; once the window holds the user's own text,
  // it is kept.
  if (IsDataFormatHelp(m_text)) m_text = FormatHelp(m_includeLabel);
  UpdateData(false);
}

void CNewFilePage2::OnMapSettingChanged(int setting) {
  UpdateData(true);
  const MapSetting changed = setting == kMapFunction    ? MapSetting::kFunction
                             : setting == kPositionType ? MapSetting::kPositionType
                                                        : MapSetting::kUnits;
  // May change any of the three settings through its reference parameters, so all of them are
  // shown again afterwards.
  CoupleMapSettings(changed, data_.m_mapfunc, data_.m_postype, data_.m_units);
  UpdateData(false);
}

void CNewFilePage2::OnSendData() {
  UpdateData(true);
  const std::string message = SendChromosomeData(data_, m_text, m_includeLabel);
  if (!message.empty()) {
    platform::MessageBox(message);
    // A refused text leaves the grid, the completeness and the buttons as they were.
    return;
  }
  m_complete = ChromosomeDataComplete(data_);
  FillChromosomeGrid(Grid(kGrid), data_);
  ShowWizardButtons();
}

// Takes what the grid shows into the data when the step is left in either direction. Chromosome c
// stands in row c + 1, below the header, and the row check guards against a grid with fewer rows
// than chromosomes. A count written as "   12" has to come back as 12.
void CNewFilePage2::ReadGridBack() {
  const ui::FlexGrid& grid = Grid(kGrid);
  for (int c = 0; c < data_.m_nchrom && c + 1 < grid.Rows(); ++c) {
    data_.m_chrlabel[c] = grid.TextMatrix(c + 1, 1);
    data_.m_nmarker[c] = LeadingInteger(grid.TextMatrix(c + 1, 2));
  }
}

int CNewFilePage2::OnWizardNext() {
  ReadGridBack();
  return 0;
}

int CNewFilePage2::OnWizardBack() {
  ReadGridBack();
  return 0;
}

// --- Step 3 ---

CNewFilePage3::CNewFilePage3(CNewFileData& data)
    : CNewFileBulkDataPage(resources::kNewFilePage3, data,
                           "Chromosome label and marker number file (*.txt)") {
  OnNotification(kLabels, ui::Notify::kClicked, [this] { OnChoice(); });
  OnNotification(kPositions, ui::Notify::kClicked, [this] { OnChoice(); });
}

// Shows one line per chromosome: samples for chromosomes 1 and 2, dots, then the last one, n.
std::string CNewFilePage3::FormatHelp(int choice) {
  const std::string item = choice == 1 ? "Mk_Pos-1  Mk_Pos-2......" : "Mk_Label-1  Mk_Label-2......";
  const std::string gap = "                                    for chr-";
  const std::string dots =
      choice == 1 ? ".............\r\n" : "......................................\r\n";
  return kHelpHead + item + gap + "1\r\n" + item + gap + "2\r\n" + dots + item + gap + "n\r\n";
}

void CNewFilePage3::DoDataExchange(ui::DataExchange& exchange) {
  exchange.Text(kEditWindow, m_text);
  exchange.Radio(kLabels, m_choice);
  exchange.Text(kTypeText, m_typeText);
  exchange.Text(kUnitText, m_unitText);
}

bool CNewFilePage3::OnSetActive() {
  static const char* const kUnitTexts[] = {"Unit: cM", "Unit: Morgan", "recombination"};
  PropertyPage::OnSetActive();
  ShowWizardButtons();
  FillMarkerGrid(Grid(kGrid), data_);
  // Both texts are rebuilt at each activation because the settings of step 2 may have changed in
  // between.
  m_typeText = data_.m_postype == 1 ? "Type: interval" : "Type: position";
  // A unit outside 0 to 2 falls back to the first text instead of reading past the array.
  m_unitText = kUnitTexts[data_.m_units >= 0 && data_.m_units <= 2 ? data_.m_units : 0];
  m_text = FormatHelp(m_choice);
  UpdateData(false);
  return true;
}

void CNewFilePage3::OnChoice() {
  UpdateData(true);
  // m_choice is already the new choice here, since UpdateData(true) has just read the radio
  // buttons.
  if (IsDataFormatHelp(m_text)) m_text = FormatHelp(m_choice);
  UpdateData(false);
}

void CNewFilePage3::OnSendData() {
  UpdateData(true);
  const std::string message = SendMarkerData(data_, m_text, m_choice == 1);
  if (!message.empty()) platform::MessageBox(message);
  // Completeness depends on the positions, whichever of labels or positions was sent. It is worked
  // out again after a message too, as are the buttons and the grid.
  m_complete = HasPositions(data_);
  ShowWizardButtons();
  FillMarkerGrid(Grid(kGrid), data_);
}
