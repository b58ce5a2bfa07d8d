#include "analyses/multitrait_mim/mt_mim_trait_pair_file.h"

#include "analyses/multitrait_mim/mt_mim_text_file.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/whole_file.h"

std::string WriteDefaultTraitPairFile(const CSourceData& source, const std::string& path) {
  const auto name = [&](int t) {
    if (source.m_largeTraitSet) {
      return t < static_cast<int>(source.m_allTraitNames.size()) ? source.m_allTraitNames[t]
                                                                  : std::string();
    }
    return t < source.TraitsInMemory() ? source.m_traits[t].m_name : std::string();
  };
  std::string text = "#begin\n";
  text += FormatText("001 %s  %s 2 1 5.0 1 25.0\n", name(0).c_str(), name(1).c_str());
  text += "#end\n";
  return WriteMtMimTextFile(text, path);
}

std::string CopyTraitPairFile(const std::string& from, const std::string& to) {
  return WriteMtMimTextFile(ReadTextFileChars(from), to);
}
