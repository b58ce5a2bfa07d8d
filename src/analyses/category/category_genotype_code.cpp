#include "analyses/category/category_genotype_code.h"

#include "analyses/mim/two_class_cross.h"
#include "dataset/source_data.h"

CategoryGenotypeCoder::CategoryGenotypeCoder(const CSourceData& data, int unknownCode) {
  for (int s = 0; s < 6; ++s) symbols_[s] = data.m_genotypeSymbols[s];
  const TwoClassSide side = TwoClassCross(data.m_crossType, data.m_generation).Side();
  if (data.IsF2TypeCross()) {
    codes_ = {2, 1, 0, 12, 10, unknownCode};
    otherCode_ = unknownCode;
    // A test cross to a parent keeps the three classes, and reads a score
    // in the class it cannot produce as an unknown one.
    if (side == TwoClassSide::kFirstParent) codes_[2] = unknownCode;
    if (side == TwoClassSide::kSecondParent) codes_[0] = unknownCode;
    return;
  }
  const int m = kTwoClassMissingGenotype;
  switch (side) {
    case TwoClassSide::kSecondParent:
      codes_ = {m, 0, 1, m, m, m};
      break;
    case TwoClassSide::kHomozygotes:
      codes_ = {1, m, 0, m, m, m};
      break;
    default:
      codes_ = {1, 0, m, m, m, m};
      break;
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
