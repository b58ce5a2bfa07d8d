#pragma once
// CGenoProbTest: the probability of each genotype class at every marker of
// every individual, given the individual's marker genotypes on the same
// chromosome, written as a table to "mkgProb.csv" in the working directory.
//
// At a marker whose genotype is fully informative (AA, Aa or aa) the class
// is certain. Elsewhere the probability of a class is proportional to its
// frequency in the cross times the likelihood of the genotypes to the left
// and to the right, each found by walking outward through the transition
// matrices of the intervals up to the first fully informative marker.
//
// The cross is read with its own small grammar (ParseCrossCode in
// foundation/cross_type.h): codes 1
// (SFn), 2 (RFn), 3 (RI1), 4 (T(B1)SFn), 42 (T(B2)SFn), 5 (T(B1)RFn), 52
// (T(B2)RFn), 6 (B1), 62 (B1n), 61 (B2), 63 (B2n), 7 (RI0), 8 (RI2) and 9
// (T(SFn)SFm). Classes in order: AA, Aa, aa for codes 1, 2, 3, 8, 9; AA, Aa
// for 4, 5, 6, 62; Aa, aa for 42, 52, 61, 63; AA, aa for 7. The transitions
// and frequencies of the crosses are those of foundation/genotype_transitions.h
// (the engine's), taken for the cross's classes.

#include <string>
#include <vector>

#include "foundation/cross_type.h"
#include "foundation/matrix.h"

class CSourceData;

// The table's file, in the working directory.
inline constexpr const char* kGenoProbFileName = "mkgProb.csv";

class CGenoProbTest {
 public:
  CGenoProbTest() = default;
  virtual ~CGenoProbTest() = default;

  // Computes the probabilities of the data set and writes the table. A cross
  // that the grammar does not know gives no table.
  void Run(const CSourceData& data);
  // Computes the probabilities alone; false (and nothing computed) for a
  // cross that the grammar does not know.
  bool Compute(const CSourceData& data);
  // The genotype of each class of the cross, in class order: 0 AA, 1 Aa,
  // 2 aa (as the translation table numbers them).
  std::vector<int> ClassGenotypes() const;

  // The genotype frequencies of the cross (class count x 1).
  void SetInitialFrequencies(CMatrix& frequencies, int crossCode, int firstGeneration) const;
  // Recombination fractions of every interval of every chromosome.
  void ComputeRecombinations();
  // Likelihood of the genotypes at marker j and to its left, per class at j.
  void LeftVector(int genotypeIndex, int individual, int chromosome, int marker, CMatrix& out);
  // Likelihood of the genotypes to the right of marker j, per class at j.
  void RightVector(int individual, int chromosome, int marker, CMatrix& out);
  void ComputeProbabilities();
  // The class selector of a genotype index (0 AA, 1 Aa, 2 aa, 3 A-, 4 a-,
  // 5 --) in the object's cross; the mask used is entry selector + 1.
  int MapGenotypeIndex(int genotypeIndex) const;
  // Index of the genotype among the data set's first six symbols; 5 (--)
  // when it is none of them.
  int FindGenotypeIndex(const std::string& genotype) const;
  void WriteCsv() const;

  const CSourceData* m_data = nullptr;  // not owned
  int m_traitCount = 0;
  int m_individualCount = 0;
  int m_totalMarkers = 0;
  int m_chromosomeCount = 0;
  std::vector<int> m_markerCounts;
  int m_crossCode = 0;
  int m_classCount = 0;
  std::string m_crossText;
  int m_firstGeneration = 0;
  int m_secondGeneration = -1;
  std::vector<CMatrix> m_masks;  // class masks: 7 for 3 classes, 4 for 2
  CMatrix m_frequencies;
  CMatrix m_transition;  // refilled for every interval
  CMatrix m_ones;
  // [chromosome][k]: fraction between markers k and k + 1.
  std::vector<std::vector<double>> m_recombinations;
  // [class][individual][chromosome][marker]; three planes also for 2 classes.
  std::vector<std::vector<std::vector<std::vector<double>>>> m_probabilities;
  // Per chromosome, the classes whose scores are read as scored; a score of
  // another class (AA, Aa or aa) is read as missing. Empty (the table of the
  // genotype-probability test): every score as scored.
  std::vector<GenotypeClasses> m_scoredClasses;

 private:
  const std::string& Genotype(int individual, int chromosome, int marker) const;
  // The genotype index of an individual's score at a marker, as read.
  int ScoreIndex(int individual, int chromosome, int marker) const;
  const CMatrix& MaskOf(int genotypeIndex) const;
};

// The transition matrix of the cross over an interval of recombination
// fraction r (a negative r counts as 0): row i holds the class probabilities
// at the next locus given class i at this one. An unknown code writes nothing.
void FillTransitionMatrices(CMatrix& matrix, int crossCode, int firstGeneration, double r);

// Class distribution after selfing from the first to the second generation
// (3 x 3); unchanged unless the second generation is the later.
void FillTransitionMatrix(CMatrix& matrix, double firstGeneration, double secondGeneration);

// Recombination fraction of a distance in cM: map function "1" Haldane, any
// other Kosambi.
double DistanceToRecombination(double distance, const std::string& mapFunction);
