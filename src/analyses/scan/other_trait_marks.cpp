/*
 * Turns the list into one flag per other trait and passes every name, chosen or not, to
 * SetSelectionMark, so marks left by an earlier choice are dropped too.
 */
#include "analyses/scan/other_trait_marks.h"

#include <vector>

#include "dataset/selection_marks.h"
#include "dataset/source_data.h"
#include "foundation/text_checks.h"

void MarkChosenOtherTraits(CSourceData& data, const std::string& list) {
  std::vector<int> chosen(static_cast<std::size_t>(data.m_otherTraitCount) + 1, 0);
  ParseRangeList(list, data.m_otherTraitCount, chosen.data());
  for (int i = 0; i < data.m_otherTraitCount; ++i) {
    COtherTraitInfo& other = data.m_otherTraits[i];
    SetSelectionMark(other.m_name, other.m_markChange, chosen[i] == 1);
  }
}
