#pragma once
// The genotype codes of the category-trait analyses: a marker genotype text,
// compared exactly with the data set's symbols of AA, Aa, aa, A-, a- and --,
// becomes a number that the category models read as a genotype class when it
// lies between 0 and the cross kind and as a missing genotype otherwise.
//
// Three-class crosses (cross kind 2: selfed and random-mated generations and
// their test crosses) code AA 2, Aa 1, aa 0, A- 12, a- 10; "--" and any
// other text take the caller's unknown code, and so does the class that a
// test cross to a parent cannot produce (TwoClassCross: aa with the first
// parent, AA with the second). Two-class crosses code their two
// classes (TwoClassCross) 1 and 0 in the order the multi-trait models use
// (backcross to the first parent "B1": AA 1, Aa 0; backcross to the second
// parent "B2": aa 1, Aa 0; recombinant inbred lines "RI": AA 1, aa 0; any
// other two-class cross: AA 1, Aa 0) and everything else 9, so that no class
// is read as another and no observed class counts as missing.

#include <array>
#include <string>

class CSourceData;

// The unknown code of each table: the category-trait block's and the
// category MIM engine's tables differ only there.
inline constexpr int kBlockUnknownGenotype = -1;
inline constexpr int kMimUnknownGenotype = 15;
// Any genotype outside the two classes of a two-class cross.
inline constexpr int kTwoClassMissingGenotype = 9;

class CategoryGenotypeCoder {
 public:
  // The table of the data set's cross (three classes when the data set is
  // an F2-type cross) and genotype symbols.
  CategoryGenotypeCoder(const CSourceData& data, int unknownCode);

  int Code(const std::string& genotype) const;

 private:
  std::array<std::string, 6> symbols_;
  std::array<int, 6> codes_;
  int otherCode_;
};
