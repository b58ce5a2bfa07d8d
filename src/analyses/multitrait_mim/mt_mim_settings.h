#pragma once
// MtMimSettings: the settings of one multi-trait MIM analysis, which the
// parameter dialog owns and the tasks read and change (a task that moves a
// QTL or fills a slot changes these lists). Indexes are 0-based; every list
// has its full capacity.

#include <array>
#include <string>

class CSourceData;

inline constexpr int kMtMimMaxPopulations = 20;
inline constexpr int kMtMimMaxTraits = 20;
inline constexpr int kMtMimMaxQtl = 20;
inline constexpr int kMtMimMaxPairs = 200;
inline constexpr int kMtMimMaxGenomeTests = 100;

// The QTL of one population: a chromosome index below 0 marks an open slot
// (from the first one on, every slot is open).
struct MtMimQtlList {
  int count = 0;
  std::array<int, kMtMimMaxQtl> chrom{};
  std::array<double, kMtMimMaxQtl> pos{};
};

// The list of the first `count` (at most kMtMimMaxQtl) QTL of a model kept
// as a chromosome array and a position array.
inline MtMimQtlList MtMimQtlListOf(int count, const int* chromosomes, const double* positions) {
  MtMimQtlList list;
  list.count = count;
  for (int q = 0; q < count; ++q) {
    list.chrom[q] = chromosomes[q];
    list.pos[q] = positions[q];
  }
  return list;
}

// The epistatic pairs of one population as QTL indexes; a QTL-1 below 0
// marks an open slot.
struct MtMimPairList {
  int count = 0;
  std::array<int, kMtMimMaxPairs> qtl1{};
  std::array<int, kMtMimMaxPairs> qtl2{};
};

struct MtMimTraitList {
  int count = 0;
  std::array<int, kMtMimMaxTraits> index{};  // the population's trait indexes
  int total = 0;                             // the population's trait count (shown only)
};

// The QTL of one population's pleiotropy test.
struct MtMimPleiotropyList {
  int count = 0;
  std::array<int, kMtMimMaxQtl> qtl{};
};

// A genome-wide test: effect 1 of trait 1 of population 1 equal to effect 2
// of trait 2 of population 2 (populations are selected ones; effects are
// indexes into the population's included effects).
struct MtMimGenomeTest {
  int population1 = 0;
  int population2 = 0;
  int trait1 = 0;
  int trait2 = 0;
  int effect1 = 0;
  int effect2 = 0;
};

struct MtMimSettings {
  int popCount = 0;
  std::array<int, kMtMimMaxPopulations> popIndex{};  // data-set population of each
  std::array<MtMimTraitList, kMtMimMaxPopulations> traits{};
  std::array<MtMimQtlList, kMtMimMaxPopulations> qtl{};
  std::array<MtMimPairList, kMtMimMaxPopulations> pairs{};
  std::array<MtMimPleiotropyList, kMtMimMaxPopulations> pleiotropy{};
  int pleiotropyTestCount = 0;
  std::array<int, kMtMimMaxPopulations> pleiotropyPopulation{};  // selected population of each test
  int genomeTestCount = 0;
  std::array<MtMimGenomeTest, kMtMimMaxGenomeTests> genomeTests{};
  // Scan step in cM; task 8 reads it as the number of its first trait-pair
  // line ("Start").
  double speed = 1.0;
  int currentPopulation = 1;  // 1-based
  int task = 0;
  std::string resultFile;
  std::string controlFile;
  std::string traitPairFile;
  bool openQtlSlot = false;
  bool openPairSlot = false;
};

// The settings as the dialog first holds them: population slot p selects
// the data set's population p with one trait (trait indexes 0, 1, ...) and
// one QTL; every QTL slot open (chromosome -1) at the first marker of the
// first chromosome plus 5.25 cM, every pair slot open.
MtMimSettings InitialMtMimSettings(const CSourceData& source);
