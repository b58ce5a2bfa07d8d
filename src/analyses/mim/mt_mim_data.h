#pragma once
// CMtMimData: the input block of the multi-trait, multi-population MIM
// models. It gathers from one CSourceData the map, the cross words, the
// genotype symbols, the marker genotypes and the values of the selected
// traits of the selected populations. Every per-population table of the
// block is indexed by the population's place in the selection (0 = the first
// selected population), whatever its number in the data set.
//
// The block shares the data set's genotype texts (each marker's array of
// individual symbols) and its half-sib probability tables: the data set must
// outlive the block and every model built on it, and later changes of those
// tables are seen through the block. Trait values and the map are copied.
//
// Missing trait values are copied as they stand (foundation/missing_value.h).

#include <array>
#include <string>
#include <vector>

#include "dataset/genotype_column.h"

class CSourceData;

// The populations and traits of one analysis: for each selected population
// its number in the data set (0 = the data set's own file) and the data set's
// indexes of its selected traits (0-based).
struct CMtMimSelection {
  int popnum = 0;
  std::vector<int> popindex;                 // [selected population]
  std::vector<int> traitnum;                 // [selected population]
  std::vector<std::vector<int>> traitindex;  // [selected population][trait]
};

struct CMtMimData {
  int popnum = 0;
  std::vector<int> popindex;  // data-set population of each selected population
  int chrnum = 0;
  std::vector<int> mknum;                  // markers per chromosome
  std::vector<std::vector<double>> mkpos;  // [chromosome][marker], cM
  int mapfunc = 2;                         // 1 Haldane, 2 Kosambi
  int crosstype = 0;                       // genotype classes, 2 or 3
  std::string crossname;
  int generation = 0;
  int d3flag = 0;
  // The genotype symbols AA, Aa, aa, A-, a-, --.
  std::array<std::string, 6> symbols;

  std::vector<int> indnum;  // individuals of each selected population
  std::vector<int> mtnum;   // selected traits of each selected population
  // [selected population][individual][trait]
  std::vector<std::vector<std::vector<double>>> traitval;

  // [selected population][chromosome][marker]: the marker's symbol of every
  // individual of that population, as the data set holds it.
  std::vector<std::vector<std::vector<const GenotypeColumn*>>> genotype;

  // Half-sib data: the data set's probability grid, one row per chromosome:
  // points per row, the probability of the first QTL genotype
  // [row][point][individual], each point's chromosome label (from 1) and
  // position (cM).
  int hsflag = 0;
  const std::vector<int>* probnum = nullptr;
  const std::vector<std::vector<std::vector<double>>>* prob = nullptr;
  const std::vector<std::vector<int>>* problabel = nullptr;
  const std::vector<std::vector<double>>* probpos = nullptr;

  // Symbol of individual i of selected population p at marker k of
  // chromosome c.
  const std::string& Genotype(int p, int c, int k, int i) const { return (*genotype[p][c][k])[i]; }
};

// Fills the block from the data set and the selection. The selection is
// checked first: at least one population, every population index a
// population of the data set, every trait count at least 1 and every trait
// index a trait of that population (as the data set holds its values). A bad
// selection leaves the block empty and returns 1; otherwise 0.
int BuildMtMimData(const CSourceData& source, CMtMimData& data, const CMtMimSelection& selection);

// Index of the data set's first trait whose name equals `name` exactly
// (byte-wise); -1 when none does.
int FindTraitByName(const CSourceData& source, const std::string& name);

// The populations of the data set: its own file (population 0) always, the
// others as far as their tables were read.
int PopulationCount(const CSourceData& source);

// The number of traits whose values the data set holds for population p, its
// individual count, and the value of trait t of individual i; the values of
// population 0 come from the data set's trait records (or its whole trait
// block for a large trait set), the others from their population tables.
int PopulationTraitCount(const CSourceData& source, int p);
int PopulationIndividualCount(const CSourceData& source, int p);
double PopulationTraitValue(const CSourceData& source, int p, int t, int i);
