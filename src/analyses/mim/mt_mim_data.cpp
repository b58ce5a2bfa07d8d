/*
 * Gathers a data set's map, cross words and selected trait values into the block the multi-trait
 * models read, and points the block at the data set's genotype columns and half-sib tables.
 * BuildMtMimData keeps a fixed order: the selection is checked before anything indexes with it,
 * and the map is copied before the genotypes because its counts bound their loops. The population
 * functions hide where values live, since population 0 has its own records and the others have
 * tables.
 */
#include "analyses/mim/mt_mim_data.h"

#include <algorithm>

#include "analyses/mim/mim_map_function.h"
#include "dataset/source_data.h"

namespace {

// The genotype array of marker k of chromosome c for population p, or null
// when the population's table does not hold it for every individual.
const GenotypeColumn* GenotypeArray(const CSourceData& source, int p, int c, int k) {
  const int n = PopulationIndividualCount(source, p);
  const GenotypeColumn* genotypes = nullptr;
  if (p == 0) {
    genotypes = &source.m_markers[c][k].m_genotypes;
  } else {
    const auto& table = source.m_populations[p].m_genotypes;
    // The caller loops over the map's counts, which this table may fall short of, so both indexes
    // are tested before the element is touched.
    if (c >= static_cast<int>(table.size()) || k >= static_cast<int>(table[c].size()))
      return nullptr;
    genotypes = &table[c][k];
  }
  // A column may be longer than the individual count but not shorter, because CMtMimData::Genotype
  // indexes it without a check.
  return static_cast<int>(genotypes->size()) >= n ? genotypes : nullptr;
}

bool IsValidSelection(const CSourceData& source, const CMtMimSelection& selection) {
  const int populations = PopulationCount(source);
  // A negative popnum becomes a huge count here, which does no harm: the condition below rejects
  // popnum < 1 before it compares any size.
  const auto count = static_cast<size_t>(selection.popnum);
  if (selection.popnum < 1 || selection.popindex.size() < count ||
      selection.traitnum.size() < count || selection.traitindex.size() < count) {
    return false;
  }
  for (size_t s = 0; s < count; ++s) {
    const int p = selection.popindex[s];
    if (p < 0 || p >= populations) return false;
    const int traits = PopulationTraitCount(source, p);
    const int selected = selection.traitnum[s];
    // The index list may be longer than the trait count; the entries past the count are neither
    // checked nor copied.
    if (selected < 1 || static_cast<int>(selection.traitindex[s].size()) < selected) return false;
    for (int l = 0; l < selected; ++l) {
      const int t = selection.traitindex[s][l];
      if (t < 0 || t >= traits) return false;
    }
  }
  return true;
}

void CopyMap(const CSourceData& source, CMtMimData& data) {
  data.chrnum = source.m_chromosomeCount;
  data.mknum.assign(source.m_markerCounts.begin(), source.m_markerCounts.begin() + data.chrnum);
  data.mkpos.assign(static_cast<size_t>(data.chrnum), {});
  for (int c = 0; c < data.chrnum; ++c) {
    for (int k = 0; k < data.mknum[c]; ++k)
      data.mkpos[c].push_back(source.m_markers[c][k].m_position);
  }
}

// False when a selected population's genotype table is incomplete.
bool ShareGenotypes(const CSourceData& source, CMtMimData& data) {
  // Needs popnum, popindex, chrnum and mknum already set. A null column stops the loops with the
  // block half filled, so the caller has to reset it.
  data.genotype.assign(static_cast<size_t>(data.popnum), {});
  for (int s = 0; s < data.popnum; ++s) {
    auto& population = data.genotype[s];
    population.resize(static_cast<size_t>(data.chrnum));
    for (int c = 0; c < data.chrnum; ++c) {
      for (int k = 0; k < data.mknum[c]; ++k) {
        const GenotypeColumn* genotypes = GenotypeArray(source, data.popindex[s], c, k);
        if (genotypes == nullptr) return false;
        population[c].push_back(genotypes);
      }
    }
  }
  return true;
}

// Columns follow the order of the selection, not of the data set: with traitindex {4, 1}, column 0
// holds data-set trait 4 and column 1 holds trait 1.
void CopyTraits(const CSourceData& source, CMtMimData& data, const CMtMimSelection& selection) {
  data.indnum.assign(static_cast<size_t>(data.popnum), 0);
  data.mtnum.assign(selection.traitnum.begin(), selection.traitnum.begin() + data.popnum);
  data.traitval.assign(static_cast<size_t>(data.popnum), {});
  for (int s = 0; s < data.popnum; ++s) {
    const int p = data.popindex[s];
    const int n = PopulationIndividualCount(source, p);
    data.indnum[s] = n;
    data.traitval[s].assign(static_cast<size_t>(n), std::vector<double>(data.mtnum[s]));
    for (int i = 0; i < n; ++i) {
      for (int l = 0; l < data.mtnum[s]; ++l) {
        data.traitval[s][i][l] = PopulationTraitValue(source, p, selection.traitindex[s][l], i);
      }
    }
  }
}

void ShareHalfSibTables(const CSourceData& source, CMtMimData& data) {
  // Only a flag of exactly 1 counts as half-sib. Otherwise the four table pointers stay null, so
  // readers must test hsflag before following them.
  data.hsflag = source.m_halfSib == 1 ? 1 : 0;
  if (data.hsflag == 0) return;
  data.probnum = &source.m_gridPointCounts;
  data.prob = &source.m_gridProbabilities;
  data.problabel = &source.m_gridCodes;
  data.probpos = &source.m_gridPositions;
}

}  // namespace

// Population p is entry p of m_populations, so the count may not exceed the table's size: a stated
// count of 4 with 2 entries gives 2. With no entries the result is still 1, for the data set's own
// file.
int PopulationCount(const CSourceData& source) {
  const int tables = static_cast<int>(source.m_populations.size());
  return std::max(1, std::min(source.m_populationCount, tables));
}

// For p other than 0 the table is indexed unchecked; IsValidSelection compares p with
// PopulationCount first.
int PopulationTraitCount(const CSourceData& source, int p) {
  if (p != 0) return source.m_populations[p].m_traitCount;
  if (source.m_largeTraitSet) {
    return std::min(source.m_traitCount, static_cast<int>(source.m_allTraitValues.size()));
  }
  return source.TraitsInMemory();
}

int PopulationIndividualCount(const CSourceData& source, int p) {
  if (p != 0) {
    const CPopulationInfo& population = source.m_populations[p];
    // The smaller of the stated size and the rows held, so that loops over individuals stay inside
    // m_traitValues.
    return std::min(population.m_sampleSize, static_cast<int>(population.m_traitValues.size()));
  }
  return source.m_sampleSize;
}

// The index order differs by source: the population tables are [individual][trait], the large
// trait block is [trait][individual]. No index is checked here.
double PopulationTraitValue(const CSourceData& source, int p, int t, int i) {
  if (p != 0) return source.m_populations[p].m_traitValues[i][t];
  if (source.m_largeTraitSet) return source.m_allTraitValues[t][i];
  return source.m_traits[t].m_rawValues[i];
}

int BuildMtMimData(const CSourceData& source, CMtMimData& data, const CMtMimSelection& selection) {
  // Resetting first means that a refused selection leaves an empty block, even when the caller
  // passes one already filled.
  data = CMtMimData{};
  if (!IsValidSelection(source, selection)) return 1;
  data.popnum = selection.popnum;
  data.popindex.assign(selection.popindex.begin(), selection.popindex.begin() + data.popnum);
  CopyMap(source, data);
  data.mapfunc = MimMapFunctionFlag(source.m_mapFunction);
  data.crosstype = source.m_genotypeClassCount;
  data.crossname = source.m_crossType;
  data.generation = source.m_generation;
  data.d3flag = source.m_designIII;
  for (int s = 0; s < 6; ++s) data.symbols[s] = source.m_genotypeSymbols[s];
  // The columns gathered before the failure are dropped with the rest of the block, so no partly
  // shared genotypes remain.
  if (!ShareGenotypes(source, data)) {
    data = CMtMimData{};
    return 1;
  }
  CopyTraits(source, data, selection);
  ShareHalfSibTables(source, data);
  return 0;
}

// With duplicate names the lowest index wins. For a large trait set the search is bounded by the
// names held, whereas PopulationTraitCount is bounded by the values held.
int FindTraitByName(const CSourceData& source, const std::string& name) {
  if (source.m_largeTraitSet) {
    const int count =
        std::min(source.m_traitCount, static_cast<int>(source.m_allTraitNames.size()));
    for (int t = 0; t < count; ++t) {
      if (source.m_allTraitNames[t] == name) return t;
    }
    return -1;
  }
  for (int t = 0; t < source.TraitsInMemory(); ++t) {
    if (source.m_traits[t].m_name == name) return t;
  }
  return -1;
}
