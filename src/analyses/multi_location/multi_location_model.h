#pragma once
// The QTL model of the multi-location MIM: the QTL (chromosome and integer
// cM position), the main effects and epistatic pairs fitted at every
// location, and the genotype coding that turns QTL genotypes into effect
// codes.

#include <cstddef>
#include <vector>

namespace multi_location {

// The bounds of the analysis's arrays.
inline constexpr int kMaxLocations = 4;
inline constexpr int kMaxEffects = 42;
inline constexpr int kMaxComponents = 512;
inline constexpr int kMaxQtl = 20;

struct QtlLocus {
  int chromosome = 1;  // from 1
  int position = 0;    // cM
};

struct MainEffect {
  int qtl = 1;   // from 1
  int type = 1;  // effect type, from 1 (1 additive)
};

struct EpistaticPair {
  int qtl1 = 1;
  int type1 = 1;
  int qtl2 = 2;
  int type2 = 1;
};

// One column of the effect table: main effects first, then the pairs.
struct Effect {
  int kind = 1;  // 1 main, 2 epistatic
  int qtl1 = 1;
  int type1 = 1;
  int qtl2 = 0;  // pairs only
  int type2 = 0;
};

// How an effect takes part in a fit.
enum IncludeFlag : int {
  kExcluded = 0,           // held at 0
  kPerLocation = 1,        // one value per location
  kCommonToLocations = 2,  // one value shared by the locations (EM steps)
};

struct MultiLocationModel {
  std::vector<QtlLocus> qtl;
  std::vector<MainEffect> mainEffects;
  std::vector<EpistaticPair> pairs;
  int genotypes = 2;  // QTL genotypes, numbered from 1
  int effectTypes = 1;
  // coding[(g - 1) * effectTypes + (t - 1)]: the value of genotype g for
  // effect type t.
  std::vector<double> coding;

  int QtlCount() const { return static_cast<int>(qtl.size()); }
  int EffectCount() const { return static_cast<int>(mainEffects.size() + pairs.size()); }
  double Code(int genotype, int type) const {
    return coding[static_cast<size_t>((genotype - 1) * effectTypes + (type - 1))];
  }
  std::vector<Effect> EffectTable() const;
  // The code of the effect for the QTL genotypes genotype[0 .. QTL count - 1]
  // of one mixture component: the product of its QTL's genotype codes.
  double EffectCode(const Effect& effect, const unsigned char* genotype) const;
};

// The backcross-type model of the test run: two genotypes coded -0.5 and
// +0.5 for the additive type, one additive main effect per QTL.
MultiLocationModel AdditiveModel(const std::vector<QtlLocus>& qtl);

}  // namespace multi_location
