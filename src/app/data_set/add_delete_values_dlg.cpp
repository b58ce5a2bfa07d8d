/*
 * Collects the values for a structural edit of the data grid and hands them over as separate
 * string lists once OK accepts them. OnInitDialog turns the caller's counts and selected cell into
 * the position text and the operations on offer, and ApplyOperation sets the controls for the
 * chosen one. Browse and Paste both end in ReadValuesFile, which fills m_values and a readable
 * copy in m_data. OnOK compares their number with ExpectedValues before SplitValues cuts m_values
 * up; m_op, m_count and the caller's counts decide both.
 */
#include "app/data_set/add_delete_values_dlg.h"

#include <fstream>

#include "dataset/edit_cells.h"
#include "foundation/clipboard_text.h"
#include "foundation/format_text.h"
#include "foundation/whole_file.h"
#include "platform/message_box.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "resources/data_edit_ids.h"

namespace ui = platform::ui;
using Op = CAddDeleteValuesDlg::Operation;

namespace {

struct OperationText {
  const char* count_label;
  int count_default;  // additions
};

// Indexed by Operation, so the rows must keep the enum's order: row 3, kAddChromosome, starts with
// a count of 8 markers.
constexpr OperationText kOperations[CAddDeleteValuesDlg::kOperationCount] = {
    {"  Individual Number", 0}, {"  Individual Number", 1}, {"Chromosome Number", 0},
    {"Total Marker Number", 8}, {"    Marker Number", 0},   {"    Marker Number", 1},
    {"    Trait number", 0},    {"    Trait number", 1},    {"Other trait number", 0},
    {"Other trait number", 1},
};

// Pasted values are kept in files numbered from 0 for the program's run.
int paste_counter = 0;

}  // namespace

CAddDeleteValuesDlg::CAddDeleteValuesDlg(ui::Window* owner)
    : Dialog(resources::kAddDeleteValuesDialog, owner) {
  for (int op = 0; op < kOperationCount; ++op)
    OnNotification(kRadios[op], ui::Notify::kClicked, [this, op] { OnOperation(op); });
  OnNotification(kData, ui::Notify::kEditChange, [this] { OnDataChange(); });
  // The number of values needed depends on the count, so stepping the spin drops the shown values
  // and closes OK until new ones come in.
  OnNotification(kCountSpin, ui::Notify::kDeltaPos, [this] {
    m_data.clear();
    m_datafile.clear();
    EnableItem(platform::IDOK, false);
    UpdateData(false);
  });
  OnNotification(kCountSpin, ui::Notify::kScroll,
                 [this] { SetItemText(kCount, FormatText("%d", Spin(kCountSpin).GetPos())); });
  OnNotification(kBrowse, ui::Notify::kClicked, [this] { OnBrowse(); });
  OnNotification(kPaste, ui::Notify::kClicked, [this] { OnPaste(); });
}

void CAddDeleteValuesDlg::DoDataExchange(ui::DataExchange& exchange) {
  // The radio group's index goes straight into m_op, so the buttons must stand in the order of
  // Operation.
  exchange.Radio(kRadios[0], m_op);
  exchange.Text(kData, m_data);
  exchange.Text(kMessages, m_messages);
  exchange.Check(kInsertAfter, m_insertAfter);
  exchange.Text(kCountLabel, m_countLabel);
  exchange.Int(kCount, m_count);
  exchange.Text(kDataFile, m_datafile);
}

std::string CAddDeleteValuesDlg::PositionMessage() const {
  return m_posLines[0] + m_posLines[1] + m_posLines[2] + m_posLines[3];
}

bool CAddDeleteValuesDlg::OnInitDialog() {
  m_count = 1;
  Spin(kCountSpin).SetRange(1, 1000);
  Spin(kCountSpin).SetPos(m_count);
  m_values.clear();
  // The values of one individual: 5 markers, 2 traits and 1 other trait make 8.
  m_perInd = m_totalMarkers + m_traits + m_otherTraits;
  m_insertAfter = 0;
  m_data.clear();
  m_op = m_preselect;
  UpdateData(false);
  const bool own_handler = m_op == kDeleteChromosome || m_op == kDeleteMarker ||
                           m_op == kDeleteTrait || m_op == kDeleteOtherTrait ||
                           m_op == kAddOtherTraits;
  ApplyOperation(own_handler ? m_op : kDeleteIndividual);
  if (m_op == kAddOtherTraits) {
    for (int id : {kRadios[kDeleteIndividual], kRadios[kAddIndividuals], kInsertAfter})
      EnableItem(id, false);
  }

  m_posLines[0] = "Current Position: \r\n";
  m_posLines[2].clear();
  auto disable = [this](std::initializer_list<int> ops) {
    for (int op : ops) EnableItem(kRadios[op], false);
  };
  if (m_viewMode == 1) {
    // In the marker and trait views the first individual is on row 2, so row 5 is individual 4;
    // the other-trait view below uses the row number as it is.
    m_indno = m_row - 1;
    m_posLines[3] = FormatText("  Marker - %d \r\n", m_col);
    m_posLines[2] = FormatText("  Chromosome - %d \r\n", m_chr + 1);
    disable({kDeleteTrait, kAddTraits, kDeleteOtherTrait, kAddOtherTraits});
    // Row 1 belongs to no individual here, so the individual operations close and deleting the
    // chromosome becomes the choice.
    if (m_row == 1) {
      disable({kDeleteIndividual, kAddIndividuals});
      ApplyOperation(kDeleteChromosome);
    } else {
      ApplyOperation(kDeleteIndividual);
    }
    if (m_chromosomes == 1) disable({kDeleteChromosome});
    // Deleting needs at least three markers, which leaves two on the chromosome.
    if (m_markers < 3) disable({kDeleteMarker});
  } else if (m_viewMode == 2) {
    m_indno = m_row - 1;
    m_posLines[3] = FormatText("  Trait - %d \r\n", m_col);
    disable({kDeleteChromosome, kAddChromosome, kDeleteMarker, kAddMarkers, kDeleteOtherTrait,
             kAddOtherTraits});
    if (m_traits == 1) disable({kDeleteTrait});
  } else {
    m_indno = m_row;
    m_posLines[3] = FormatText("  Other Trait - %d \r\n", m_col);
    disable(
        {kDeleteChromosome, kAddChromosome, kDeleteMarker, kAddMarkers, kDeleteTrait, kAddTraits});
    if (m_otherTraits <= 1) disable({kDeleteOtherTrait});
  }
  m_posLines[1] = FormatText("  Individual - %d \r\n", m_indno);
  // Built again because the ApplyOperation calls above ran before the individual's line was set.
  m_messages = PositionMessage();
  if (m_op == kAddOtherTraits)
    m_messages =
        "  Adding Other Traits: \r\n\r\n Enter data from a file by using Browse button\r\n"
        " or from Windows clipboard by using Paste button\r\n";
  UpdateData(false);
  return true;
}

void CAddDeleteValuesDlg::OnOperation(int op) {
  // This test must come before UpdateData, which already loads the new radio button into m_op.
  // Clicking the current operation again thus keeps the values that were read.
  if (m_op == op) return;
  UpdateData(true);
  ApplyOperation(op);
}

// A deletion needs no input, so OK opens at once; an addition closes OK and starts with no values,
// because those read for another operation would be cut up differently.
void CAddDeleteValuesDlg::ApplyOperation(int op) {
  m_op = op;
  const bool add = IsAddition(op);
  m_countLabel = kOperations[op].count_label;
  for (int id : {kInsertAfter, kBrowse, kPaste, kDataFile, kData, kCountLabel, kCount, kCountSpin})
    EnableItem(id, add);
  EnableItem(platform::IDOK, !add);
  if (add) {
    m_count = kOperations[op].count_default;
    Spin(kCountSpin).SetPos(m_count);
    m_datafile.clear();
    m_data.clear();
    m_values.clear();
    if (op == kAddIndividuals || op == kAddChromosome) {
      // The format hint has its own line, outside PositionMessage, so it disappears when the text
      // is next built for a deletion of individuals.
      m_posLines[4] = op == kAddIndividuals
                          ? "\r\nInput Data Format: \r\n markers, traits, otraits"
                          : "\r\nInput Data Format: \r\n Marker positions\r\n Marker labels\r\n "
                            "Marker genotypes";
      m_messages = PositionMessage() + m_posLines[4];
    }
  } else if (op == kDeleteIndividual) {
    m_messages = PositionMessage();
  }
  UpdateData(false);
}

// Typing changes only m_data; m_values keeps what was last read, and OnOK compares the two.
void CAddDeleteValuesDlg::OnDataChange() {
  UpdateData(true);
  if (IsAddition(m_op)) EnableItem(platform::IDOK, !m_data.empty());
}

void CAddDeleteValuesDlg::OnBrowse() {
  // Loads the count as it now stands in its box, since ReadValuesFile may break lines by it and
  // the later UpdateData(false) writes every field back.
  UpdateData(true);
  ui::FileDialogRequest request;
  request.default_extension = "txt";
  request.overwrite_prompt = true;
  request.filters = {{"Data File (*.txt)", "*.txt"}, {"All Files (*.*)", "*.*"}};
  const std::optional<std::string> chosen = ui::ChooseOpenFile(request);
  if (!chosen) return;
  m_datafile = *chosen;
  ReadValuesFile(m_datafile);
  EnableItem(platform::IDOK, true);
  UpdateData(false);
}

void CAddDeleteValuesDlg::OnPaste() {
  UpdateData(true);
  const std::string text = GetClipboardText();
  if (text.empty()) return;
  const std::string name = FormatText("NewFile-%d.txt", paste_counter++);
  {
    // The block closes the file before ReadValuesFile opens it. Binary mode keeps the clipboard's
    // line ends as they are.
    std::ofstream file(name, std::ios::binary);
    file << text << "\n";
    if (!file) {
      platform::MessageBox(CannotCreateFileMessage(name));
      return;
    }
  }
  m_datafile = name;
  ReadValuesFile(name);
  EnableItem(platform::IDOK, true);
  UpdateData(false);
}

// Reads tokens up to the first empty one, then lists them in m_data with ", " after each value,
// the last included, because OnOK counts these separators.
void CAddDeleteValuesDlg::ReadValuesFile(const std::string& file) {
  m_values.clear();
  EditLineTokens tokens(ReadTextFileChars(file));
  for (std::string value = tokens.Next(); !value.empty(); value = tokens.Next())
    m_values.push_back(value);
  // Only the layout depends on this: adding markers for 3 individuals breaks the line after values
  // 5, 10 and so on. The breaks do not affect the separator count.
  int per_line = 0;
  if (m_op == kAddIndividuals)
    per_line = m_perInd;
  else if (m_op == kAddChromosome)
    per_line = m_count;
  else if (m_op == kAddMarkers)
    per_line = m_individuals + 2;
  else if (m_op == kAddTraits || m_op == kAddOtherTraits)
    per_line = m_individuals + 1;
  m_data.clear();
  for (std::size_t k = 0; k < m_values.size(); ++k) {
    m_data += m_values[k] + ", ";
    if (per_line > 0 && (k + 1) % per_line == 0) m_data += "\r\n";
  }
}

// Adding 3 individuals of 8 values needs 24. A chromosome of 8 markers for 100 individuals needs 8
// * 102 = 816, and 2 traits for the same individuals need 101 * 2 = 202.
int CAddDeleteValuesDlg::ExpectedValues() const {
  const int n = m_individuals;
  switch (m_op) {
    case kAddIndividuals:
      return m_perInd * m_count;
    case kAddChromosome:
    case kAddMarkers:
      return m_count * (n + 2);
    default:
      return (n + 1) * m_count;
  }
}

void CAddDeleteValuesDlg::OnOK() {
  UpdateData(true);
  if (IsAddition(m_op)) {
    // Counts separators, not values: "5, 7, " gives 2, but "5, 7" gives 1.
    int found = 0;
    for (std::size_t at = m_data.find(", "); at != std::string::npos;
         at = m_data.find(", ", at + 2))
      ++found;
    // With no separator in the box, OK does nothing and the dialog stays open.
    if (found == 0) return;
    const int expected = ExpectedValues();
    // The values applied are those read; a box edited by hand must still
    // hold as many.
    if (found == expected && static_cast<int>(m_values.size()) != expected)
      found = static_cast<int>(m_values.size());
    if (found != expected) {
      platform::MessageBox(FormatText(
          "The number of values in the selection (%d) \r\ndoes not match the number of values you "
          "specified (%d).\r\n\r\nPlease re-specify the number of values you want to add and try "
          "again. ",
          found, expected));
      return;
    }
    SplitValues();
  }
  EndDialog(platform::IDOK);
}

// Relies on OnOK having found exactly ExpectedValues() entries in m_values, because take moves
// forward without checking for the end. Lists that the operation does not use stay empty.
void CAddDeleteValuesDlg::SplitValues() {
  m_newGeno.clear();
  m_newTraits.clear();
  m_newOtraits.clear();
  m_newPositions.clear();
  m_newLabels.clear();
  m_newMarkers.clear();
  auto next = m_values.begin();
  auto take = [&](int count, std::vector<std::string>& into) {
    into.insert(into.end(), next, next + count);
    next += count;
  };
  const int c = m_count;
  switch (m_op) {
    case kAddIndividuals:
      // The input runs individual by individual, so the three kinds alternate: with 5, 2 and 1
      // values, the second individual's markers start at the ninth value.
      for (int k = 0; k < c; ++k) {
        take(m_totalMarkers, m_newGeno);
        take(m_traits, m_newTraits);
        take(m_otherTraits, m_newOtraits);
      }
      break;
    case kAddChromosome:
      // Here m_count is the number of markers: of 816 values for 8 markers and 100 individuals, 8
      // are positions, 8 labels and 800 genotypes.
      take(c, m_newPositions);
      take(c, m_newLabels);
      take(c * m_individuals, m_newGeno);
      break;
    case kAddMarkers:
      // Each marker gets a list of its own, with two values more than there are individuals.
      for (int k = 0; k < c; ++k) take(m_individuals + 2, m_newMarkers.emplace_back());
      break;
    case kAddTraits:
      take((m_individuals + 1) * c, m_newTraits);
      break;
    case kAddOtherTraits:
      take((m_individuals + 1) * c, m_newOtraits);
      break;
    default:
      break;
  }
}
