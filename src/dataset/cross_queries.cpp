// Quick queries on the cross type and the numeric code of a genotype symbol.

#include <cstdlib>

#include "dataset/source_data.h"
#include "foundation/text_case.h"

namespace {

// Codes of the symbols of A-, a- and -- in one group of crosses.
struct PartialCodes {
  int dominantA;
  int dominantLowerA;
  int missing;
};

PartialCodes PartialCodesFor(const std::string& cross) {
  if (cross == "B1" || cross.starts_with("T(B1)")) return {4, 3, 4};
  // In a B2 cross (Aa and aa) "not aa" can only be Aa.
  if (cross == "B2" || cross.starts_with("T(B2)")) return {3, 2, 2};
  if (cross.starts_with("RI0")) return {5, 1, 3};
  return {4, 2, 3};
}

}  // namespace

int CSourceData::IsF2TypeCross() const {
  const std::string start = LowerCased(m_crossType.substr(0, 2));
  return start == "sf" || start == "rf" || start == "t(" ? 1 : 0;
}

int CSourceData::GetDesignIIIInfo(int& generation) const {
  generation = 0;
  if (m_crossType.size() < 8 || (m_crossType[0] != 't' && m_crossType[0] != 'T')) return 0;
  generation = std::atoi(m_crossType.c_str() + 7);
  return LowerCased(m_crossType.substr(0, 5)) == "t(d3)" ? 1 : 0;
}

int CSourceData::GetGenotypeCode(const std::string& symbol) const {
  const auto& s = m_genotypeSymbols;
  if (m_halfSib) {
    constexpr int kHalfSibCodes[] = {7, -3, 8, 6};
    for (int j = 0; j < 4; ++j) {
      if (symbol == s[kTranslationTableRows + j]) return kHalfSibCodes[j];
    }
  }
  if (symbol == s[0]) return 5;
  if (symbol == s[1]) return 3;
  if (symbol == s[2]) return 1;
  const PartialCodes codes = PartialCodesFor(UpperCased(m_crossType));
  if (symbol == s[3]) return codes.dominantA;
  if (symbol == s[4]) return codes.dominantLowerA;
  if (symbol == s[5]) return codes.missing;
  return -1;
}
