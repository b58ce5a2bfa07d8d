/*
 * Carries the common work of the data editing dialogs: it reads input text from a file or the
 * clipboard, counts and checks its values, splits it into records and deletes listed items.
 * CDataEditDlg keeps the dialog state in its members, and its handlers pull the controls into them
 * with UpdateData(true) before acting on them. The item dialogs' add path runs ReadCheckedInput
 * first, then InputRecords, then the value checks, and edits the data set last, so refused input
 * changes nothing.
 */
#include "app/data_set/data_edit_dlg.h"

#include <vector>

#include "app/data_set/source_grid_dlg.h"
#include "dataset/edit_cells.h"
#include "dataset/half_sib_grid_edits.h"
#include "dataset/source_data.h"
#include "foundation/clipboard_text.h"
#include "foundation/format_text.h"
#include "foundation/path_parts.h"
#include "foundation/text_checks.h"
#include "foundation/text_scan.h"
#include "foundation/whole_file.h"
#include "platform/message_box.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/data_exchange.h"

namespace ui = platform::ui;

std::string ReadInputText(const std::string& path) {
  return path.empty() ? GetClipboardText() : ReadTextFileChars(path);
}

bool RefuseTraitEdits(const CSourceData& data) {
  if (data.TraitsCanBeEdited()) return false;
  platform::MessageBox(FormatText("Veltrixpad cannot add or delete traits of a data set with more "
                                  "than %d traits. ",
                                  kTraitRecordCount),
                       "Veltrixpad", platform::MB_OK);
  return true;
}

bool AskYesNo(const std::string& question) {
  return platform::MessageBox(question, "Veltrixpad", platform::MB_YESNO) == platform::IDYES;
}

int CountInputValues(const std::string& text) {
  EditLineTokens tokens(text);
  int count = 0;
  while (!tokens.Next().empty()) ++count;
  return count;
}

void ReportCountMismatch(const std::string& path, int found, int expected) {
  const std::string first =
      path.empty() ? FormatText("Number of data in clipboard (%d) is not correct  \r\n", found)
                   : FormatText("Number of data in file <%s> (%d) is not correct  \r\n",
                                GetPathPart(path, 1).c_str(), found);
  platform::MessageBox(first +
                       FormatText("\r\n       The correct number should be %d\r\n", expected));
}

// Numbers in the list count from 1, the flags and remove from 0. With count 6, minimum 4 and the
// list "2, 4, 6", items 5 and 3 go and leave 4; item 1 would leave 3, so the loop ends and 2 is
// returned.
int DeleteListedItems(const std::string& numbers, int count, int minimum,
                      const std::function<void(int)>& remove) {
  if (count <= 0) return 0;
  std::vector<int> flags(static_cast<std::size_t>(count));
  ParseRangeList(numbers, count, flags.data());
  int left = count;
  // Going down keeps the lower indexes valid, because removing an item shifts just those above it.
  for (int item = count - 1; item >= 0; --item) {
    if (flags[item] == 0) continue;
    if (left - 1 < minimum) break;
    remove(item);
    --left;
  }
  return count - left;
}

// The lines are views into the caller's text, which must outlive this object; a temporary string
// would leave them dangling.
InputRecords::InputRecords(const std::string& text) : lines_(SplitLines(text)) {}

bool InputRecords::LoadLine() {
  while (next_line_ < lines_.size()) {
    EditLineTokens tokens{std::string(lines_[next_line_++])};
    values_.clear();
    next_value_ = 0;
    for (std::string value = tokens.Next(); !value.empty(); value = tokens.Next())
      values_.push_back(value);
    if (!values_.empty()) return true;
  }
  return false;
}

// Loading is left to the next Next(), which skips blank lines. After reading a, b and c from the
// lines "a b" and "c d", this call drops d and the next record starts on the third line.
void InputRecords::StartRecord() {
  values_.clear();
  next_value_ = 0;
}

std::string InputRecords::Next() {
  if (next_value_ >= values_.size() && !LoadLine()) return std::string();
  return values_[next_value_++];
}

bool CheckTraitValue(const CSourceData& data, const std::string& value) {
  double number = 0.0;
  const TraitCellText reading = ReadTraitCellText(value, number);
  if (reading == TraitCellText::kNumber || reading == TraitCellText::kMissing ||
      data.IsMissingSymbol(value))
    return true;
  platform::MessageBox("The trait value <" + value +
                       "> is not a number.  \r\nEnter a number, or \".\" for a missing value.  ");
  return false;
}

// Unlike a trait value, a position may not be missing, so "." is refused too.
bool CheckPositionValue(const std::string& value) {
  double number = 0.0;
  if (ReadTraitCellText(value, number) == TraitCellText::kNumber) return true;
  platform::MessageBox("The marker position <" + value + "> is not a number.  ");
  return false;
}

bool EditKeepingTheGrid(CSourceData& data, const std::string& name,
                        const std::function<void(CSourceData&)>& edit) {
  // The check is handed the edit itself and runs before the data set changes, so edit has to work
  // on the CSourceData it is given and not on a captured one.
  if (const std::string refusal = HalfSibGridEditRefusal(data, name, edit); !refusal.empty()) {
    platform::MessageBox(refusal);
    return false;
  }
  edit(data);
  return true;
}

CDataEditDlg::CDataEditDlg(int template_id, const std::string& file, ui::Window* owner)
    : Dialog(template_id, owner), m_file(file) {
  OnNotification(kFromClipboard, ui::Notify::kClicked, [this] { OnFromClipboard(); });
  OnNotification(kFilename, ui::Notify::kClicked, [this] { OnFilename(); });
  OnNotification(kAdd, ui::Notify::kClicked, [this] {
    UpdateData(true);
    ShowAddLayout();
  });
  OnNotification(kDelete, ui::Notify::kClicked, [this] {
    UpdateData(true);
    ShowDeleteLayout();
  });
}

void CDataEditDlg::DoDataExchange(ui::DataExchange& exchange) {
  exchange.Radio(kAdd, m_adddel);
  exchange.Text(kNumbers, m_numbers);
  exchange.Text(kFile, m_file);
  exchange.Check(kFromClipboard, m_fromClip);
  exchange.Text(kPreview, m_preview);
}

void CDataEditDlg::ShowAddLayout() {
  EnableDeleteGroup(false);
  EnableAddGroup(true);
}

void CDataEditDlg::ShowDeleteLayout() {
  EnableDeleteGroup(true);
  EnableAddGroup(false);
}

void CDataEditDlg::OnFromClipboard() {
  // The new state of the box must be read first, since InputPath and the enabling depend on it.
  // Clearing the box brings the file's text back into the preview.
  UpdateData(true);
  EnableItem(kFilename, m_fromClip == 0);
  EnableItem(kFile, m_fromClip == 0);
  m_preview = ReadInputText(InputPath());
  ShowAddLayout();
  UpdateData(false);
}

void CDataEditDlg::OnFilename() {
  UpdateData(true);
  ui::FileDialogRequest request;
  request.default_extension = "txt";
  request.initial_name = m_file;
  request.overwrite_prompt = true;
  request.filters = {{"Raw Data Files (*.txt)", "*.txt"}, {"All Files (*.*)", "*.*"}};
  const std::optional<std::string> chosen = ui::ChooseOpenFile(request);
  if (!chosen) return;
  m_file = *chosen;
  m_preview = ReadInputText(m_file);
  UpdateData(false);
}

bool CDataEditDlg::ReadCheckedInput(int expected, std::string& text) const {
  const std::string path = InputPath();
  // The source is read again here, not taken from the preview, so the count holds for the very
  // text that the caller then parses.
  text = ReadInputText(path);
  const int found = CountInputValues(text);
  if (found == expected) return true;
  ReportCountMismatch(path, found, expected);
  return false;
}
