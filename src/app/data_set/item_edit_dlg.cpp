/*
 * Adds or deletes individuals, traits and other traits through one shared dialog design.
 * CItemEditDlg runs the steps and leaves the item count, the values per item, the deletion and the
 * appending to the derived dialogs; an ItemEditKind supplies the ids, texts and minimum. OnOK
 * reads the controls first, then either confirms and deletes or checks the number of values and
 * calls AppendItems. The append methods parse and check the whole input before they change the
 * data set, so a refused value leaves it as it was.
 */
#include "app/data_set/item_edit_dlg.h"

#include <algorithm>
#include <cstdlib>

#include "app/shell/number_boxes.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "resources/data_edit_ids.h"

namespace ui = platform::ui;

namespace {

// The number after the two control ids is the minimum that deletion leaves, 6 individuals here and
// 1 for the other two kinds.
constexpr ItemEditKind kIndividuals{resources::kIndividualDialog,
                                    "Null.txt",
                                    1081,
                                    1082,
                                    6,
                                    "Do you want to delete the selected individuals? ",
                                    "Individual Number"};
constexpr ItemEditKind kTraits{resources::kTraitEditDialog,
                               "null.txt",
                               1094,
                               1093,
                               1,
                               "Do you want to delete the selected traits? ",
                               "Trait Number"};
constexpr ItemEditKind kOtherTraits{resources::kOtherTraitEditDialog,
                                    "null.txt",
                                    1091,
                                    1092,
                                    1,
                                    "Do you want to delete the selected other traits? ",
                                    "OTrait Number"};

// The next `count` values of a record, each followed by a blank.
std::string ValueLine(InputRecords& records, int count,
                      std::vector<std::string>* values = nullptr) {
  std::string line;
  for (int k = 0; k < count; ++k) {
    std::string value = records.Next();
    line += value + " ";
    if (values != nullptr) values->push_back(std::move(value));
  }
  return line;
}

bool CheckTraitValues(const CSourceData& data, const std::vector<std::string>& values) {
  // Stops at the first bad value, so the user gets one message and not a row of them.
  return std::all_of(values.begin(), values.end(),
                     [&](const std::string& value) { return CheckTraitValue(data, value); });
}

}  // namespace

// --- The shared design ---

CItemEditDlg::CItemEditDlg(const ItemEditKind& kind, ui::Window* owner)
    : CDataEditDlg(kind.template_id, kind.file, owner), kind_(kind) {
  OnNotification(kTotalSpin, ui::Notify::kScroll,
                 [this] { SetItemText(kTotal, FormatText("%d", Spin(kTotalSpin).GetPos())); });
}

void CItemEditDlg::DoDataExchange(ui::DataExchange& exchange) {
  CDataEditDlg::DoDataExchange(exchange);
  exchange.Text(kTotal, m_total);
  exchange.Check(kind_.labels_id, m_hasLabels);
  exchange.Text(kind_.count_id, m_countText);
}

bool CItemEditDlg::OnInitDialog() {
  m_countText = FormatText("%d", ItemCount());
  m_addnum = std::atoi(m_total.c_str());
  const auto [lower, upper] = SpinRange();
  // When the other traits are at their maximum, SpinRange gives 1 to 0; the upper end is raised to
  // 1 to keep the range in order.
  Spin(kTotalSpin).SetRange(lower, std::max(lower, upper));
  Spin(kTotalSpin).SetPos(m_addnum);
  if (OpensInAppend()) {
    m_adddel = 0;
    ShowAddLayout();
    EnableItem(kDelete, false);
  } else {
    m_adddel = 1;
    ShowDeleteLayout();
  }
  UpdateData(false);
  return true;
}

void CItemEditDlg::EnableAddGroup(bool on) {
  EnableItem(kFilename, on && m_fromClip == 0);
  EnableItem(kFile, on && m_fromClip == 0);
  for (int id : {kFromClipboard, kTotalSpin, kTotal, kTotalLabel, kind_.labels_id})
    EnableItem(id, on);
}

void CItemEditDlg::EnableDeleteGroup(bool on) { EnableItem(kNumbers, on); }

void CItemEditDlg::OnOK() {
  UpdateData(true);
  if (m_adddel == 1) {
    if (!ReadNumberRangeListBox(*this, kNumbers, kind_.numbers, ItemCount())) return;
    if (!AskYesNo(kind_.question)) return;
    // True means the derived dialog has dealt with the deletion, so the number list must not be
    // applied as well.
    if (!DeleteOtherwise())
      DeleteListedItems(m_numbers, ItemCount(), kind_.minimum,
                        [this](int item) { DeleteItem(item); });
    EndDialog(platform::IDOK);
    return;
  }
  const int count = std::atoi(m_total.c_str());
  if (count < 1) return;
  std::string text;
  // Three individuals with labels, 10 markers, 2 traits and 1 other trait need 3 * (13 + 1) = 42
  // values.
  if (!ReadCheckedInput(count * (ValuesPerItem() + (m_hasLabels ? 1 : 0)), text)) return;
  if (!AppendItems(count, text)) return;
  EndDialog(platform::IDOK);
}

// --- Individuals ---

CIndividualDlg::CIndividualDlg(ui::Window* owner) : CItemEditDlg(kIndividuals, owner) {
  OnNotification(kByOtrait, ui::Notify::kClicked, [this] {
    UpdateData(true);
    ShowDeleteLayout();
  });
}

void CIndividualDlg::DoDataExchange(ui::DataExchange& exchange) {
  CItemEditDlg::DoDataExchange(exchange);
  exchange.Check(kByOtrait, m_byOtrait);
  exchange.ComboIndex(kOtraitValues, m_otvalsel);
}

bool CIndividualDlg::OnInitDialog() {
  const CSourceData& data = *m_pData;
  m_otvalues.clear();
  ui::ComboBox& list = Combo(kOtraitValues);
  for (int o = 0; o < data.m_otherTraitCount; ++o) {
    const COtherTraitInfo& other = data.m_otherTraits[o];
    for (const std::string& label : other.m_categoryLabels) {
      // Pairs and list rows are added together, because the selected row is used as the index into
      // m_otvalues; a list in another order would delete by the wrong value.
      m_otvalues.emplace_back(o, label);
      list.AddString(FormatText("%d (%s) --- %s", o + 1, other.m_name.c_str(), label.c_str()));
    }
  }
  // The base comes last, since its final UpdateData(false) sets the selection, which needs the
  // rows in place.
  return CItemEditDlg::OnInitDialog();
}

int CIndividualDlg::ItemCount() const { return m_pData->m_sampleSize; }

// Six individuals have to stay, so with five or fewer there is nothing to delete.
bool CIndividualDlg::OpensInAppend() const { return ItemCount() <= 5; }

void CIndividualDlg::DeleteItem(int item) { m_pData->DeleteIndividual(item); }

int CIndividualDlg::ValuesPerItem() const {
  const CSourceData& data = *m_pData;
  return data.GetTotalMarkerCount() + data.m_traitCount + data.m_otherTraitCount;
}

void CIndividualDlg::EnableAddGroup(bool on) {
  CItemEditDlg::EnableAddGroup(on);
  EnableItem(kPreview, on);
}

void CIndividualDlg::EnableDeleteGroup(bool on) {
  const bool others = m_pData->m_otherTraitCount > 0;
  // Deletion goes by the number list or by an other-trait value, so at most one of the two inputs
  // is enabled at a time.
  const bool by_value = on && others && m_byOtrait != 0;
  EnableItem(kNumbers, on && !by_value);
  EnableItem(kByOtrait, on && others);
  EnableItem(kOtraitValues, by_value);
}

bool CIndividualDlg::DeleteOtherwise() {
  CSourceData& data = *m_pData;
  if (m_byOtrait == 0 || data.m_otherTraitCount == 0) return false;
  // Without a valid choice this still returns true: nothing is deleted, and the caller does not
  // fall back to the number list.
  if (m_otvalsel < 0 || m_otvalsel >= static_cast<int>(m_otvalues.size())) return true;
  const auto& [o, label] = m_otvalues[m_otvalsel];
  // From the end down, so that a deletion does not shift the individuals still to be looked at.
  // The size is read again before each deletion to keep the minimum.
  for (int i = data.m_sampleSize - 1; i >= 0; --i) {
    if (data.m_otherTraits[o].m_valueStrings[i] != label) continue;
    if (data.m_sampleSize - 1 < kMinimumIndividuals) break;
    data.DeleteIndividual(i);
  }
  return true;
}

bool CIndividualDlg::AppendItems(int count, const std::string& text) {
  CSourceData& data = *m_pData;
  InputRecords records(text);
  std::vector<std::string> names;
  std::vector<std::string> genotypes;
  std::vector<std::string> traits;
  std::vector<std::string> others;
  for (int k = 1; k <= count; ++k) {
    // A record holds the name, if labels are given, then the genotypes, traits and other traits;
    // the reading order below has to match.
    records.StartRecord();
    names.push_back(m_hasLabels ? records.Next() : FormatText("New_I_%d", k));
    genotypes.push_back(ValueLine(records, data.GetTotalMarkerCount()));
    std::vector<std::string> values;
    traits.push_back(ValueLine(records, data.m_traitCount, &values));
    if (!CheckTraitValues(data, values)) return false;
    others.push_back(ValueLine(records, data.m_otherTraitCount));
  }
  return EditKeepingTheGrid(data, "Adding the individuals", [&](CSourceData& edited) {
    edited.AddIndividuals(names, genotypes, traits, others, count);
  });
}

// --- Traits and other traits ---

CTraitLinesEditDlg::CTraitLinesEditDlg(const ItemEditKind& kind, bool other_traits,
                                       ui::Window* owner)
    : CItemEditDlg(kind, owner), other_traits_(other_traits) {}

bool CTraitLinesEditDlg::OnInitDialog() {
  m_maxadd = std::max(SpinRange().second, 1);
  return CItemEditDlg::OnInitDialog();
}

void CTraitLinesEditDlg::OnOK() {
  // Checked before the base runs, so it stops additions as well as deletions; other traits are not
  // limited this way.
  if (!other_traits_ && RefuseTraitEdits(*m_pData)) return;
  CItemEditDlg::OnOK();
}

int CTraitLinesEditDlg::ItemCount() const {
  return other_traits_ ? m_pData->m_otherTraitCount : m_pData->m_traitCount;
}

std::pair<int, int> CTraitLinesEditDlg::SpinRange() const {
  if (other_traits_) return {1, COtherTraitEditDlg::kMaxOtherTraits - ItemCount()};
  // The spin offers at most as many new traits as there are now: with 4 traits, 1 to 4.
  return {1, ItemCount()};
}

void CTraitLinesEditDlg::DeleteItem(int item) {
  if (other_traits_)
    m_pData->DeleteOtherTrait(item);
  else
    m_pData->DeleteTrait(item);
}

int CTraitLinesEditDlg::ValuesPerItem() const { return m_pData->m_sampleSize; }

bool CTraitLinesEditDlg::AppendItems(int count, const std::string& text) {
  CSourceData& data = *m_pData;
  InputRecords records(text);
  std::vector<std::string> lines;
  for (int k = 1; k <= count; ++k) {
    records.StartRecord();
    std::string line = m_hasLabels ? records.Next() + " "
                                   : FormatText(other_traits_ ? "New_OT_%d " : "New_TT_%d ", k);
    std::vector<std::string> values;
    line += ValueLine(records, data.m_sampleSize, &values);
    // Other traits are kept as text categories, so their values are not held to being numbers.
    if (!other_traits_ && !CheckTraitValues(data, values)) return false;
    lines.push_back(line);
  }
  // The lines start with the trait's name, as in "New_TT_1 3.5 . 4.1 ". Neither call goes through
  // EditKeepingTheGrid, which is for chromosomes, markers and individuals.
  if (other_traits_)
    data.AppendOtherTraitLines(count, lines);
  else
    data.AppendTraitLines(count, lines);
  return true;
}

CTraitEditDlg::CTraitEditDlg(ui::Window* owner) : CTraitLinesEditDlg(kTraits, false, owner) {}

COtherTraitEditDlg::COtherTraitEditDlg(ui::Window* owner)
    : CTraitLinesEditDlg(kOtherTraits, true, owner) {}
