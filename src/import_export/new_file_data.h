#pragma once
// CNewFileData: everything the new-file wizard collects for a new source-data
// file (counts, cross, genotype symbols, map, layout of the raw files, labels
// and the values read from them), shared by its six pages and the writer.
// One object serves every run of the wizard in a program run, so that a
// second File > New starts from what the first one left; only the target
// path and the genotype symbols are set afresh by the first page.
//
// Capacities: 200 chromosomes of at most 500 markers, 3000 individuals (the
// most a source-data file may hold), 320 traits and 200 other traits. Only the first m_nchrom, m_nmarker[c],
// m_nind, m_ntrait and m_notrait entries are meaningful; the others keep
// what an earlier run or the defaults gave them. The per-marker and
// per-individual tables grow as they are used: an entry never written reads
// as its default (label patterns "Mk_%d_%d" and "I-%.3d", position 0.0,
// empty genotype text, trait value 0.0, empty other-trait value).

#include <array>
#include <string>
#include <vector>

#include "dataset/mcd_text.h"  // kMaxSampleSize

inline constexpr int kNewFileMaxChromosomes = 200;
inline constexpr int kNewFileMaxMarkers = 500;  // per chromosome
inline constexpr int kNewFileMaxIndividuals = kMaxSampleSize;
inline constexpr int kNewFileMaxTraits = 320;
inline constexpr int kNewFileMaxOtherTraits = 200;

// The genotype classes in the order of the symbols: AA, Aa, aa, A-, a-, --.
inline constexpr int kGenotypeClassCount = 6;

class CNewFileData {
 public:
  CNewFileData();

  // --- Marker and individual tables (0-based indexes) ---
  std::string MarkerLabel(int chromosome, int marker) const;
  void SetMarkerLabel(int chromosome, int marker, std::string label);
  double MarkerPosition(int chromosome, int marker) const;
  void SetMarkerPosition(int chromosome, int marker, double position);
  std::string IndividualLabel(int individual) const;
  void SetIndividualLabel(int individual, std::string label);
  const std::string& Genotypes(int individual) const;
  void SetGenotypes(int individual, std::string genotypes);
  double TraitValue(int individual, int trait) const;
  void SetTraitValue(int individual, int trait, double value);
  const std::string& OtherTraitValue(int individual, int other_trait) const;
  void SetOtherTraitValue(int individual, int other_trait, std::string value);

  // The total number of markers: the sum of m_nmarker over the m_nchrom
  // chromosomes (a negative count counts as none).
  int TotalMarkers() const;

  // --- Settings, read and written directly by the pages and the writer ---
  int m_nchrom = 3;     // 1 to 200
  int m_ntrait = 3;     // 1 to 320
  int m_notrait = 2;    // 0 to 200
  int m_nind = 50;      // 10 to 3000
  std::string m_missing = ".";  // the raw files' missing trait value
  int m_crossidx = 0;   // B1, B2, Ri0, Ri1, Ri2, SFn, RFn, T(B1)SFn, T(B1)RFn, T(B2)SFn, T(B2)RFn
  int m_generation = 2;  // the n of SFn, RFn and the test crosses, 2 to 200
  std::string m_path = "NewMcd01";
  std::array<std::string, kGenotypeClassCount> m_symbol = {"2", "1", "*1", "*", "*2", "*3"};
  int m_mapfunc = 0;  // 0 Haldane, 1 Kosambi, 2 Fixed
  int m_postype = 0;  // 0 positions, 1 intervals
  int m_units = 0;    // 0 cM, 1 Morgan, 2 recombination fraction
  std::vector<std::string> m_chrlabel;  // 200 labels, "CHR-%.3d"
  std::vector<int> m_nmarker;           // 200 marker counts
  int m_threefiles = 0;      // raw data in one file (0) or three (1)
  int m_format2 = 0;         // one file: with individual labels (0) or without (1)
  int m_genobymarker = 0;    // genotype file in individual (0) or marker order (1)
  int m_traitbytrait = 0;    // trait file in individual (0) or trait order (1)
  int m_otraitbyotrait = 0;  // other-trait file in individual (0) or other-trait order (1)
  // Three files: the genotype file has individual labels, marker labels; the
  // trait file individual labels, trait labels; the other-trait file
  // individual labels, other-trait labels.
  std::array<int, 6> m_includelabels = {1, 1, 1, 1, 1, 1};
  std::vector<std::string> m_traitlabel;   // 320 labels, "T-%d"
  std::vector<std::string> m_otraitlabel;  // 200 labels, "OT-%d"

 private:
  std::vector<std::vector<std::string>> m_mklabel;  // [chromosome][marker], grown
  std::vector<std::vector<double>> m_mkpos;         // [chromosome][marker], grown
  std::vector<std::string> m_indlabel;              // grown
  std::vector<std::string> m_genotypes;             // grown
  std::vector<std::vector<double>> m_traitval;      // [individual][trait], grown
  std::vector<std::vector<std::string>> m_otraitval;  // [individual][other trait], grown
};

// The default labels ("CHR-012", "Mk_7_2", "I-012", "T-3", "OT-2") of the
// 0-based chromosome, marker, individual, trait and other trait.
std::string NewFileChromosomeLabel(int chromosome);
std::string NewFileMarkerLabel(int chromosome, int marker);
std::string NewFileIndividualLabel(int individual);
