#include "analyses/scan/other_trait_marks.h"

#include <vector>

#include "dataset/source_data.h"
#include "foundation/text_checks.h"

void MarkChosenOtherTraits(CSourceData& data, const std::string& list) {
  std::vector<int> chosen(static_cast<std::size_t>(data.m_otherTraitCount) + 1, 0);
  ParseRangeList(list, data.m_otherTraitCount, chosen.data());
  for (int i = 0; i < data.m_otherTraitCount; ++i) {
    std::string& name = data.m_otherTraits[i].m_name;
    const bool marked = name.starts_with("+");
    if (chosen[i] == 1 && !marked) name.insert(0, "+");
    if (chosen[i] == 0 && marked) name.erase(0, 1);
  }
}
