#pragma once
// The columns of a result row: the 18 values that the engine's interval
// mapping writes on a profile line behind the chromosome, the marker and the
// position, and that the mapping-result reader takes from a point line. A
// column's value is its number (1 to 18), so rows are arrays indexed by
// column with entry 0 unused. What a column holds depends on the cross:
// F2-type crosses fill all eighteen; two-genotype crosses (backcrosses,
// recombinant inbred lines) fill the first five and write 0 in the others.

inline constexpr int kResultColumns = 18;

enum ResultColumn : int {
  kMainLr = 1,  // the main test's likelihood ratio in every cross

  // F2-type crosses.
  kLrH0H3 = 1,       // likelihood ratio of H0:H3, the main test
  kLrH1H3 = 2,       // H1:H3
  kLrH2H3 = 3,       // H2:H3
  kAdditiveH1 = 4,   // the additive effect under H1
  kAdditiveH3 = 5,   // ... under H3
  kDominanceH2 = 6,  // the dominance effect under H2
  kDominanceH3 = 7,  // ... under H3
  kLrH0H1 = 8,       // H0:H1
  kLrH0H2 = 9,       // H0:H2
  kR2H1 = 10,        // R2(0:1): the variance the QTL explains beyond the background
  kR2H2 = 11,
  kR2H3 = 12,
  kTr2H1 = 13,       // TR2(0:1): the variance QTL and background explain
  kTr2H2 = 14,
  kTr2H3 = 15,
  kNormalityH1 = 16,  // S1: the normality statistic of the fit under H1
  kNormalityH2 = 17,  // S2
  kNormalityH3 = 18,  // S3

  // Two-genotype crosses.
  kTwoGenotypeLr = 1,         // likelihood ratio of H0:H1
  kTwoGenotypeR2 = 2,         // R2(0:1)
  kTwoGenotypeTr2 = 3,        // TR2(0:1)
  kTwoGenotypeAdditive = 4,   // the additive effect under H1
  kTwoGenotypeNormality = 5,  // S1
};

// The columns a two-genotype row fills.
inline constexpr int kTwoGenotypeResultColumns = 5;
