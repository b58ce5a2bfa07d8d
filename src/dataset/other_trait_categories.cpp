// Other traits as categories: the sorted distinct values, each individual's
// category code, and the numeric reading of a value.

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "dataset/source_data.h"
#include "foundation/input_numbers.h"
#include "foundation/missing_value.h"

int CSourceData::CountCategories(int n, const std::vector<std::string>& values,
                                 std::vector<int>& codes, std::vector<std::string>& labels,
                                 std::vector<int>& counts) {
  n = std::clamp(n, 0, static_cast<int>(values.size()));
  // The first value string is always a category, even without individuals.
  labels.assign(1, values.empty() ? std::string() : values[0]);
  std::unordered_map<std::string, int> codeOf{{labels[0], 0}};
  for (int i = 1; i < n; ++i) {
    if (codeOf.emplace(values[i], 0).second) labels.push_back(values[i]);
  }
  std::sort(labels.begin(), labels.end());
  for (size_t c = 0; c < labels.size(); ++c) codeOf[labels[c]] = static_cast<int>(c);
  counts.assign(labels.size(), 0);
  if (codes.size() < static_cast<size_t>(n)) codes.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const int code = codeOf.at(values[i]);
    ++counts[code];
    codes[i] = code;
  }
  return static_cast<int>(labels.size());
}

void CSourceData::CodeOtherTrait(int o) {
  COtherTraitInfo& other = m_otherTraits[o];
  other.m_categoryCount = CountCategories(m_sampleSize, other.m_valueStrings, other.m_categoryCodes,
                                          other.m_categoryLabels, other.m_categoryCounts);
  other.m_numeric = IsOtherTraitNumeric(o);
}

int CSourceData::IsOtherTraitNumeric(int o) const {
  const COtherTraitInfo& other = m_otherTraits[o];
  for (int i = 0; i < m_sampleSize; ++i) {
    // A missing symbol such as "NA" leaves a numeric other trait numeric.
    const std::string& value = other.m_valueStrings[i];
    if (IsMissingOtherTraitValue(value)) continue;
    for (char c : value) {
      if ((c < '0' || c > '9') && c != '.') return 0;
    }
    // Digits and points that are no one number ("1.2.3") are a category.
    if (!FiniteNumber(value)) return 0;
  }
  return 1;
}

double CSourceData::GetOtherTraitValue(int individual, int o) const {
  const COtherTraitInfo& other = m_otherTraits[o];
  const std::string& value = other.m_valueStrings[individual];
  if (IsMissingOtherTraitValue(value)) return kMissingValue;
  if (other.m_numeric == 1) return FiniteNumber(value).value_or(kMissingValue);
  return static_cast<double>(other.m_categoryCodes[individual]);
}
