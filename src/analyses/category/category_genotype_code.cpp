#include "analyses/category/category_genotype_code.h"

#include "dataset/source_data.h"
#include "foundation/text_case.h"

CategoryGenotypeCoder::CategoryGenotypeCoder(const CSourceData& data, int unknownCode) {
  for (int s = 0; s < 6; ++s) symbols_[s] = data.m_genotypeSymbols[s];
  if (data.IsF2TypeCross()) {
    codes_ = {2, 1, 0, 12, 10, unknownCode};
    otherCode_ = unknownCode;
    return;
  }
  const int m = kTwoClassMissingGenotype;
  const std::string start = LowerCased(data.m_crossType.substr(0, 2));
  if (start == "b2") {
    codes_ = {m, 0, 1, m, m, m};
  } else if (start == "ri") {
    codes_ = {1, m, 0, m, m, m};
  } else {
    codes_ = {1, 0, m, m, m, m};
  }
  otherCode_ = m;
}

int CategoryGenotypeCoder::Code(const std::string& genotype) const {
  // The first matching symbol wins, in the order AA, Aa, aa, A-, a-, --.
  for (std::size_t s = 0; s < symbols_.size(); ++s) {
    if (genotype == symbols_[s]) return codes_[s];
  }
  return otherCode_;
}
