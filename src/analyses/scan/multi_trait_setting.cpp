/*
 * Keeps the choice of traits in the m_selected flags of the data set's trait records and derives
 * the engine's numeric codes from the hypothesis. A list or a pair overwrites these flags, and
 * SelectedTraits and SelectedTraitPairs read them back. The pairs must therefore be collected
 * before the first SelectTraitPair call, which discards the selection they come from.
 */
#include "analyses/scan/multi_trait_setting.h"

#include "dataset/source_data.h"
#include "foundation/text_checks.h"

namespace {

constexpr int kGxeHypothesis = 3;

}  // namespace

int MultiTraitHypothesisCode(int hypothesis, bool f2_type_cross) {
  // Choices 0, 1 and 2 map to 30, 31 and 32, but choice 3 gives 34, not 33. For other crosses,
  // choices 0 to 2 all give 1.
  if (f2_type_cross) return hypothesis == kGxeHypothesis ? 34 : hypothesis + 30;
  return hypothesis == kGxeHypothesis ? 14 : 1;
}

int MultiTraitResultType(int hypothesis_code) {
  switch (hypothesis_code) {
    case 1:
      return 410;
    case 14:
      return 420;
    case 30:
      return 430;
    case 31:
      return 440;
    case 32:
      return 450;
    case 34:
      return 460;
    default:
      return 0;
  }
}

std::vector<int> SelectTraitsByList(CSourceData& data, const std::string& list) {
  std::vector<int> flags(static_cast<std::size_t>(data.m_traitCount) + 1, 0);
  ParseRangeList(list, data.m_traitCount, flags.data());
  flags.resize(static_cast<std::size_t>(data.m_traitCount));
  // The returned flags cover every trait of the data set, so a listed trait beyond those in memory
  // has flag 1 there although no record is marked.
  for (int t = 0; t < data.TraitsInMemory(); ++t) data.m_traits[t].m_selected = flags[t];
  return flags;
}

std::vector<int> SelectedTraits(const CSourceData& data) {
  std::vector<int> traits;
  for (int t = 0; t < data.TraitsInMemory(); ++t)
    if (data.m_traits[t].m_selected == 1) traits.push_back(t);
  return traits;
}

std::vector<std::pair<int, int>> SelectedTraitPairs(const CSourceData& data) {
  const std::vector<int> traits = SelectedTraits(data);
  std::vector<std::pair<int, int>> pairs;
  // Selected traits 0, 2 and 5 give (0,2), (0,5) and (2,5). Fewer than two give no pair, which
  // MultiTraitRun takes as a joint run.
  for (std::size_t i = 0; i < traits.size(); ++i)
    for (std::size_t j = i + 1; j < traits.size(); ++j) pairs.emplace_back(traits[i], traits[j]);
  return pairs;
}

void SelectTraitPair(CSourceData& data, const std::pair<int, int>& pair) {
  data.ClearTraitSelection();
  data.m_traits[pair.first].m_selected = 1;
  data.m_traits[pair.second].m_selected = 1;
}

std::string UnmarkedTraitName(const CSourceData& data, int trait) {
  const std::string& name = data.m_traits[trait].m_name;
  return name.starts_with("+") ? name.substr(1) : name;
}
