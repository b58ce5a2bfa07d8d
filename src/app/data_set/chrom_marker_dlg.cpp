/*
 * Edits the chromosomes and markers of a data set: it deletes listed markers or a whole
 * chromosome, inserts a marker, or appends a chromosome read from a file or the clipboard. The
 * radio choices decide which controls are open, and OnOK follows them to one of the edit methods.
 * Input is checked before the data changes, and each change goes through EditKeepingTheGrid. A
 * method that returns false leaves the dialog open for another try.
 */
#include "app/data_set/chrom_marker_dlg.h"

#include <filesystem>
#include <fstream>

#include "app/shell/number_boxes.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "platform/message_box.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "resources/data_edit_ids.h"

namespace ui = platform::ui;

namespace {

// What the chromosome's input holds, for the messages about an input
// without any value.
constexpr const char* kChromosomeInput =
    "the chromosome's number of markers (2 to 300) and its name, then each marker's name, "
    "position and genotypes";

// Why the chromosome's input (a file, or the clipboard for an empty path)
// holds no value at all: the file cannot be opened (where it was looked
// for), or it is empty, or the clipboard is.
std::string EmptyChromosomeInputMessage(const std::string& path) {
  if (path.empty()) {
    return FormatText(
        "The clipboard holds no value: copy %s there, or clear \"From clipboard\" "
        "and choose a file with \"Filename...\".",
        kChromosomeInput);
  }
  // Opening the file once more tells a file that cannot be opened from one that is merely empty.
  if (!std::ifstream(path)) {
    // A relative name is looked for in the working directory.
    std::error_code unknown;
    // The error code keeps a failed lookup from throwing. The full path is added only if it is
    // known and differs from the given one, so an absolute path is not shown twice.
    const std::string where = std::filesystem::absolute(path, unknown).string();
    const std::string looked_for =
        unknown || where == path ? "" : FormatText(" (looked for as <%s>)", where.c_str());
    return FormatText(
        "The file <%s> cannot be opened%s: choose the file that holds the "
        "chromosome with \"Filename...\", or tick \"From clipboard\".",
        path.c_str(), looked_for.c_str());
  }
  return FormatText("The file <%s> holds no value: it should hold %s.", path.c_str(),
                    kChromosomeInput);
}

}  // namespace

CChromMarkerDlg::CChromMarkerDlg(ui::Window* owner)
    : CDataEditDlg(resources::kChromMarkerDialog, "null.txt", owner) {
  OnNotification(kChromosomes, ui::Notify::kSelChange, [this] { OnSelchangeChromosome(); });
  // UpdateData must come first, as it loads the clicked button into m_delkind. Marker numbers are
  // needed only for deleting markers, not for a whole chromosome.
  OnNotificationRange(kDeleteMarkers, kDeleteChromosome, ui::Notify::kClicked, [this](int) {
    UpdateData(true);
    EnableItem(kNumbers, m_delkind == 0);
  });
  // An appended chromosome needs no existing one to be chosen, so the list is open only for
  // inserting a marker.
  OnNotificationRange(kInsertMarker, kAppendChromosome, ui::Notify::kClicked, [this](int) {
    UpdateData(true);
    EnableItem(kChromosomes, m_addkind == 0);
  });
}

void CChromMarkerDlg::DoDataExchange(ui::DataExchange& exchange) {
  CDataEditDlg::DoDataExchange(exchange);
  exchange.ComboIndex(kChromosomes, m_chrsel);
  exchange.Radio(kInsertMarker, m_addkind);
  exchange.Radio(kDeleteMarkers, m_delkind);
  exchange.Text(kMarkerCount, m_countText);
}

bool CChromMarkerDlg::OnInitDialog() {
  // The caller must set m_pData before the dialog opens, and m_chrsel must be a valid index, since
  // its marker count is read below.
  const CSourceData& data = *m_pData;
  m_chrcount = data.m_chromosomeCount;
  m_chrlabels.clear();
  ui::ComboBox& list = Combo(kChromosomes);
  // Items are added in data order, so the list index serves directly as the chromosome index;
  // index 0 is shown as "Chromosome 1".
  for (int c = 0; c < m_chrcount; ++c) {
    m_chrlabels.push_back(
        FormatText("Chromosome %d --- %s", c + 1, data.m_chromosomeNames[c].c_str()));
    list.AddString(m_chrlabels.back());
  }
  m_countText = FormatText("%d", data.m_markerCounts[m_chrsel]);
  // With a single chromosome the dialog opens for adding and the way to deletion is closed.
  if (m_chrcount < 2) {
    m_adddel = 0;
    ShowAddLayout();
    EnableItem(kDelete, false);
  } else {
    ShowDeleteLayout();
  }
  UpdateData(false);
  return true;
}

void CChromMarkerDlg::EnableAddGroup(bool on) {
  EnableItem(kFilename, on && m_fromClip == 0);
  EnableItem(kFile, on && m_fromClip == 0);
  // Both groups share the chromosome list, so each sets it only when switched on; switching the
  // other group off then cannot undo the setting.
  if (on) EnableItem(kChromosomes, m_addkind == 0);
  for (int id : {kFromClipboard, kPreview, kInsertMarker, kAppendChromosome}) EnableItem(id, on);
}

void CChromMarkerDlg::EnableDeleteGroup(bool on) {
  EnableItem(kNumbers, on && m_delkind == 0);
  EnableItem(kDeleteMarkers, on);
  EnableItem(kDeleteChromosome, on);
  if (on) EnableItem(kChromosomes, true);
}

void CChromMarkerDlg::OnSelchangeChromosome() {
  UpdateData(true);
  // An index outside the data set, such as no selection, leaves the old count on show.
  if (m_chrsel >= 0 && m_chrsel < m_pData->m_chromosomeCount)
    m_countText = FormatText("%d", m_pData->m_markerCounts[m_chrsel]);
  UpdateData(false);
}

void CChromMarkerDlg::OnOK() {
  UpdateData(true);
  // An invalid selection falls back to the first chromosome, because the index is used on the
  // marker counts below.
  if (m_chrsel < 0 || m_chrsel >= m_pData->m_chromosomeCount) m_chrsel = 0;
  if (m_adddel == 1) {
    if (!ReadNumberRangeListBox(*this, kNumbers, "Marker Number", m_pData->m_markerCounts[m_chrsel]))
      return;
    // The user confirms before anything is changed; answering no returns to the open dialog.
    const bool chromosome = m_delkind == 1;
    if (!AskYesNo(chromosome ? "Do you want to delete the selected chromosome? "
                             : "Do you want to delete the selected markers? "))
      return;
    if (!DeleteSelected()) return;
  } else if (!(m_addkind == 1 ? AppendChromosome() : InsertMarker())) {
    return;
  }
  EndDialog(platform::IDOK);
}

// Both edits work on the CSourceData passed to the function and leave it to EditKeepingTheGrid to
// report success.
bool CChromMarkerDlg::DeleteSelected() {
  const int c = m_chrsel;
  if (m_delkind == 1) {
    return EditKeepingTheGrid(*m_pData, "Deleting the chromosome",
                              [c](CSourceData& data) { data.DeleteChromosome(c); });
  }
  return EditKeepingTheGrid(*m_pData, "Deleting the markers", [this, c](CSourceData& data) {
    DeleteListedItems(m_numbers, data.m_markerCounts[c], kMinimumMarkers,
                      [&](int marker) { data.DeleteMarker(c, marker); });
  });
}

// Expects the number of markers and the chromosome's name, then for each marker its name, position
// and one genotype per individual.
bool CChromMarkerDlg::AppendChromosome() {
  CSourceData& data = *m_pData;
  const std::string path = InputPath();
  const std::string text = ReadInputText(path);
  const int found = CountInputValues(text);
  // Input without a value gets its own message here, which says more than a wrong marker number
  // would.
  if (found == 0) {
    platform::MessageBox(EmptyChromosomeInputMessage(path));
    return false;
  }
  InputRecords records(text);
  const std::string count = records.Next();
  // Text that is no whole number becomes 0 and so fails the range check below, whose message
  // quotes the original text.
  const int t = WholeNumber(count).value_or(0);
  const std::string name = records.Next();
  if (t < 2 || t > kMaxAppendedMarkers) {
    platform::MessageBox(
        FormatText("Marker number is not correct (%s), the first value in file "
                   "should be marker number. ",
                   count.c_str()));
    return false;
  }
  const int n = data.m_sampleSize;
  // Two leading values plus n + 2 for each marker: 3 markers and 10 individuals need 3 * 12 + 2 =
  // 38. The exact match ensures that the loop below does not run out of values.
  const int expected = t * (n + 2) + 2;
  if (found != expected) {
    ReportCountMismatch(path, found, expected);
    return false;
  }
  std::vector<std::string> names;
  std::vector<std::string> positions;
  std::vector<std::string> genotypes;
  for (int j = 0; j < t; ++j) {
    records.StartRecord();
    names.push_back(records.Next());
    positions.push_back(records.Next());
    // A bad position ends the method while only local lists are filled, so the data set is
    // unchanged.
    if (!CheckPositionValue(positions.back())) return false;
    std::string line;
    // One marker's genotypes become a single string with a space after each, such as "1 2 1 " for
    // three individuals.
    for (int i = 0; i < n; ++i) line += records.Next() + " ";
    genotypes.push_back(line);
  }
  return EditKeepingTheGrid(data, "Adding the chromosome", [&](CSourceData& edited) {
    edited.AppendChromosome(t, name, names, positions, genotypes);
  });
}

bool CChromMarkerDlg::InsertMarker() {
  CSourceData& data = *m_pData;
  std::string text;
  // One marker takes two values plus one per individual, so 10 individuals need 12.
  if (!ReadCheckedInput(data.m_sampleSize + 2, text)) return false;
  InputRecords records(text);
  std::vector<std::string> values;
  for (std::string value = records.Next(); !value.empty(); value = records.Next())
    values.push_back(value);
  // The position is the second value, as in the records of an appended chromosome. Indexing it
  // relies on ReadCheckedInput having accepted the input.
  if (!CheckPositionValue(values[1])) return false;
  const int c = m_chrsel;
  return EditKeepingTheGrid(data, "Adding the marker",
                            [&](CSourceData& edited) { edited.InsertMarker(c, values); });
}
