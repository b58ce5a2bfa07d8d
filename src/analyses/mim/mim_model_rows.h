#pragma once
// A MIM model as the MIM window, its worker and the model dialogs hold it:
// one row per QTL and one row per epistatic pair of QTL.

#include <cstdint>

// Rows a model holds at most; the model-text readers never store more.
inline constexpr int kMimMaxQtlRows = 30;
inline constexpr int kMimMaxPairRows = 50;

struct CMimQtlRow {
  int32_t chromosome = 0;  // 0-based index into the data set's chromosomes
  double position = 0.0;   // cM from the chromosome's start, the markers' scale
  double additive = 0.0;
  double dominance = 0.0;  // two-genotype models have none and leave it alone
  // The likelihood ratios of the additive and the dominance effect's tests
  // that the MIM window keeps with the QTL; they move with it.
  double statistics[2] = {0.0, 0.0};
};

struct CMimEpistasisRow {
  int32_t qtl1 = 0;  // 0-based indexes into the model's QTL rows
  int32_t qtl2 = 0;
  int32_t flagAA = 0;  // 1 when the effect is in the model
  int32_t flagAD = 0;
  int32_t flagDA = 0;
  int32_t flagDD = 0;
  double valueAA = 0.0;
  double valueAD = 0.0;
  double valueDA = 0.0;
  double valueDD = 0.0;
  // The likelihood ratios of the AA, AD, DA and DD effects' tests that the
  // MIM window keeps with the pair; they move with it.
  double statistics[4] = {0.0, 0.0, 0.0, 0.0};
};

// Puts the QTL rows into map order (chromosome x 1000 + position, equal keys
// keeping their order) and renumbers the pairs so that they name the same
// QTL, the smaller index first; a pair's flags and values stay as they are.
void SortQtlModel(int qtlCount, CMimQtlRow* qtl, int pairCount, CMimEpistasisRow* pairs);
