// Edit operations on the traits and other traits. Records move whole; in a
// large trait set the whole-set arrays are edited and the window is taken
// again from them.

#include <algorithm>
#include <cstdlib>

#include "dataset/dataset_statistics.h"
#include "dataset/edit_cells.h"
#include "dataset/source_data.h"
#include "foundation/missing_value.h"

namespace {

// Moves the record at `at` to the end and closes the gap, without changing the table's size:
// removing 1 from a, b, c, d gives a, c, d, b. The caller must then blank the last record, which
// still holds the removed one.
template <typename Table>
void RemoveRecord(Table& table, int at) {
  std::rotate(table.begin() + at, table.begin() + at + 1, table.end());
}

}  // namespace

// The number of records that hold a trait, which can be below the table's size because deletions
// leave blank records at its end. In a large set it is the traits from the window's start on, at
// most one window: 5 when the window starts 5 traits before the end.
int CSourceData::TraitRecordsInUse() const {
  const int records = static_cast<int>(m_traits.size());
  if (m_largeTraitSet) return std::clamp(m_traitCount - m_firstTraitInMemory, 0, kTraitWindowSize);
  return std::min(m_traitCount, records);
}

// Gives record k blank, growing the table when needed; whatever the record held is lost. Growing
// can move the table, so a reference from an earlier call must not be used after this one. The
// arrays are sized by the capacity for individuals, not by the sample size.
CTraitInfo& CSourceData::NewTraitRecord(int k) {
  const auto individuals = static_cast<size_t>(m_individualCapacity);
  if (m_traits.size() <= static_cast<size_t>(k)) m_traits.resize(static_cast<size_t>(k) + 1);
  CTraitInfo& record = m_traits[k];
  record = CTraitInfo();
  record.m_rawValues.assign(individuals, 0.0);
  record.m_workingValues.assign(individuals, 0.0);
  return record;
}

COtherTraitInfo& CSourceData::NewOtherTraitRecord(int o) {
  const auto individuals = static_cast<size_t>(m_individualCapacity);
  if (m_otherTraits.size() <= static_cast<size_t>(o)) m_otherTraits.resize(static_cast<size_t>(o) + 1);
  COtherTraitInfo& record = m_otherTraits[o];
  record = COtherTraitInfo();
  record.m_valueStrings.assign(individuals, std::string());
  record.m_categoryCodes.assign(individuals, 0);
  return record;
}

// An empty cell is not looked up as a missing symbol; like any text without a leading number it
// gives 0.
double CSourceData::CellTraitValue(const std::string& cell) const {
  if (cell == "." || (!cell.empty() && IsMissingSymbol(cell))) return kMissingValue;
  return std::atof(cell.c_str());
}

// Here t counts through the whole trait set, not the window. In a large set the value goes into
// the whole-set array and, when the trait is in the window, into its record too, so that both
// agree. A gap in front of individual i is filled with the missing value.
void CSourceData::SetTraitValue(int t, int i, double value) {
  if (m_largeTraitSet && t < static_cast<int>(m_allTraitValues.size())) {
    std::vector<double>& values = m_allTraitValues[t];
    if (values.size() <= static_cast<size_t>(i)) values.resize(static_cast<size_t>(i) + 1, kMissingValue);
    values[i] = value;
  }
  const int k = t - m_firstTraitInMemory;
  if (k >= 0 && k < kTraitWindowSize && k < static_cast<int>(m_traits.size())) {
    m_traits[k].m_rawValues[i] = value;
  }
}

// Rebuilds the window's records from the whole-set arrays, which are the master copy of a large
// set. It must follow each change of those arrays, with m_traitCount already adjusted. When the
// traits fit one window again, the set stops being a large one.
void CSourceData::RefreshTraitWindow() {
  if (!m_largeTraitSet) return;
  if (m_traitCount <= kTraitWindowSize) {
    // Every trait fits the records again.
    m_largeTraitSet = 0;
    m_firstTraitInMemory = 0;
  } else if (m_firstTraitInMemory >= m_traitCount) {
    m_firstTraitInMemory = 0;
  }
  const int count = std::min(m_traitCount - m_firstTraitInMemory, kTraitWindowSize);
  for (int k = 0; k < count; ++k) {
    const int t = m_firstTraitInMemory + k;
    CTraitInfo& record = NewTraitRecord(k);
    record.m_name = m_allTraitNames[t];
    const std::vector<double>& values = m_allTraitValues[t];
    for (int i = 0; i < m_sampleSize && i < static_cast<int>(values.size()); ++i) {
      record.m_rawValues[i] = values[i];
    }
    // Taken from the record itself, so the raw values must be in place first.
    record.m_stdDev = GetTraitStdDev(*this, k);
  }
  // The arrays can go only now, because the loop above still copied from them.
  if (!m_largeTraitSet) {
    m_allTraitNames.clear();
    m_allTraitValues.clear();
  }
}

// The values are copied without a bound into a record sized by the capacity for individuals, so
// there must be no more of them than that.
void CSourceData::AppendTrait(const std::string& name, const std::vector<double>& values) {
  if (m_largeTraitSet) {
    m_allTraitNames.push_back(name);
    m_allTraitValues.push_back(values);
    ++m_traitCount;
    RefreshTraitWindow();
    return;
  }
  const int t = m_traitCount;
  CTraitInfo& record = NewTraitRecord(t);
  record.m_name = name;
  std::copy(values.begin(), values.end(), record.m_rawValues.begin());
  record.m_stdDev = GetTraitStdDev(*this, t);
  ++m_traitCount;
}

void CSourceData::AppendOtherTrait(const std::string& name, const std::vector<std::string>& values) {
  const int o = m_otherTraitCount;
  COtherTraitInfo& record = NewOtherTraitRecord(o);
  record.m_name = name;
  std::copy(values.begin(), values.end(), record.m_valueStrings.begin());
  CodeOtherTrait(o);
  ++m_otherTraitCount;
}

// Here t is a record's index, so a large set adds the window's start to find the trait: record 2
// of a window that starts at 10 is trait 12.
void CSourceData::DeleteTrait(int t) {
  if (!TraitsCanBeEdited()) return;
  if (t < 0 || t >= TraitRecordsInUse()) return;
  --m_traitCount;
  if (m_largeTraitSet) {
    const auto at = static_cast<std::ptrdiff_t>(m_firstTraitInMemory + t);
    m_allTraitNames.erase(m_allTraitNames.begin() + at);
    m_allTraitValues.erase(m_allTraitValues.begin() + at);
    RefreshTraitWindow();
    return;
  }
  RemoveRecord(m_traits, t);
  // The rotation left the deleted trait in the last record; blanking it keeps the table's size.
  NewTraitRecord(static_cast<int>(m_traits.size()) - 1);
}

// The cells run trait by trait, a name and then one value per individual: with 3 individuals the
// first trait takes cells 0 to 3 and the second starts at cell 4.
void CSourceData::AddTraits(const std::vector<std::string>& cells, int k) {
  if (!TraitsCanBeEdited() || k <= 0) return;
  long long cell = 0;
  std::vector<double> values(static_cast<size_t>(m_sampleSize));
  for (int j = 0; j < k; ++j) {
    const std::string name = EditCell(cells, cell++);
    for (double& value : values) value = CellTraitValue(EditCell(cells, cell++));
    AppendTrait(name, values);
  }
}

// Each line holds one trait: its name, then one value per individual, all taken in order as
// tokens.
void CSourceData::AppendTraitLines(int k, const std::vector<std::string>& lines) {
  std::vector<double> values(static_cast<size_t>(m_sampleSize));
  for (int j = 0; j < k; ++j) {
    EditLineTokens tokens(EditCell(lines, j));
    const std::string name = tokens.Next();
    for (double& value : values) value = CellTraitValue(tokens.Next());
    AppendTrait(name, values);
  }
}

void CSourceData::DeleteOtherTrait(int o) {
  if (o < 0 || o >= m_otherTraitCount) return;
  RemoveRecord(m_otherTraits, o);
  NewOtherTraitRecord(static_cast<int>(m_otherTraits.size()) - 1);
  --m_otherTraitCount;
}

// The cells are laid out as for AddTraits, but the values stay text, so a missing symbol is kept
// as written.
void CSourceData::AddOtherTraits(const std::vector<std::string>& cells, int k) {
  long long cell = 0;
  std::vector<std::string> values(static_cast<size_t>(m_sampleSize));
  for (int j = 0; j < k; ++j) {
    const std::string name = EditCell(cells, cell++);
    for (std::string& value : values) value = EditCell(cells, cell++);
    AppendOtherTrait(name, values);
  }
}

void CSourceData::AppendOtherTraitLines(int k, const std::vector<std::string>& lines) {
  std::vector<std::string> values(static_cast<size_t>(m_sampleSize));
  for (int j = 0; j < k; ++j) {
    EditLineTokens tokens(EditCell(lines, j));
    const std::string name = tokens.Next();
    for (std::string& value : values) value = tokens.Next();
    AppendOtherTrait(name, values);
  }
}
