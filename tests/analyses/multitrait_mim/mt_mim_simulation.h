#pragma once
// Backcross populations simulated in the tests: marker genotypes along the
// chromosomes (Haldane's map function), QTL genotypes at given positions and
// traits as sums of QTL effects plus standard normal noise. A data set holds
// one population as its own and the others as population tables.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../scan/simulated_cross.h"
#include "dataset/source_data.h"

struct SimulatedQtl {
  int chromosome = 0;
  double position = 0.0;
  std::vector<double> effects;  // per trait: AA minus Aa
};

struct SimulatedPopulation {
  int individuals = 100;
  std::vector<SimulatedQtl> qtl;
  int traits = 2;
  double noise = 1.0;
};

struct SimulatedMap {
  int chromosomes = 2;
  int markers = 6;
  double spacing = 10.0;
};

// Genotypes ("AA" or "Aa" per [chromosome][marker][individual]) and traits
// ([individual][trait]) of one population.
struct PopulationDraw {
  std::vector<std::vector<std::vector<std::string>>> genotypes;
  std::vector<std::vector<double>> traits;
};

inline PopulationDraw DrawPopulation(const SimulatedMap& map, const SimulatedPopulation& population,
                                     TestRandom& random) {
  PopulationDraw draw;
  const int n = population.individuals;
  draw.genotypes.assign(map.chromosomes, std::vector<std::vector<std::string>>(
                                             map.markers, std::vector<std::string>(n)));
  draw.traits.assign(n, std::vector<double>(population.traits, 0.0));
  for (int i = 0; i < n; ++i) {
    for (int c = 0; c < map.chromosomes; ++c) {
      // Loci of the chromosome in map order: the markers and its QTL.
      struct Locus {
        double position;
        int marker;  // -1 for a QTL
        int qtl;
      };
      std::vector<Locus> loci;
      for (int k = 0; k < map.markers; ++k) loci.push_back({k * map.spacing, k, -1});
      for (size_t q = 0; q < population.qtl.size(); ++q) {
        if (population.qtl[q].chromosome == c)
          loci.push_back({population.qtl[q].position, -1, static_cast<int>(q)});
      }
      std::stable_sort(loci.begin(), loci.end(),
                       [](const Locus& a, const Locus& b) { return a.position < b.position; });
      int allele = random.Uniform() < 0.5 ? 0 : 1;  // 0: AA, 1: Aa
      for (size_t l = 0; l < loci.size(); ++l) {
        if (l > 0) {
          const double r =
              0.5 * (1.0 - std::exp(-0.02 * (loci[l].position - loci[l - 1].position)));
          if (random.Uniform() < r) allele ^= 1;
        }
        if (loci[l].marker >= 0) draw.genotypes[c][loci[l].marker][i] = allele == 0 ? "AA" : "Aa";
        if (loci[l].qtl >= 0) {
          const SimulatedQtl& q = population.qtl[loci[l].qtl];
          for (int t = 0; t < population.traits; ++t)
            draw.traits[i][t] += (allele == 0 ? 0.5 : -0.5) * q.effects[t];
        }
      }
    }
    for (int t = 0; t < population.traits; ++t)
      draw.traits[i][t] += population.noise * random.Normal();
  }
  return draw;
}

// A backcross data set: the first population is the data set's own, the
// others are population tables.
inline std::unique_ptr<CSourceData> SimulatedDataSet(
    const SimulatedMap& map, const std::vector<SimulatedPopulation>& populations,
    std::uint32_t seed) {
  TestRandom random(seed);
  std::vector<PopulationDraw> draws;
  for (const SimulatedPopulation& population : populations)
    draws.push_back(DrawPopulation(map, population, random));
  const int n = populations[0].individuals;
  auto data = std::make_unique<CSourceData>(n, map.chromosomes, map.markers);
  data->m_sampleSize = n;
  data->m_crossType = "B1";
  data->m_genotypeClassCount = 2;
  data->m_generation = 1;
  data->m_mapFunction = "1";
  const char* symbols[6] = {"AA", "Aa", "aa", "A-", "a-", "--"};
  for (int s = 0; s < 6; ++s) data->m_genotypeSymbols[s] = symbols[s];
  data->m_chromosomeCount = map.chromosomes;
  for (int c = 0; c < map.chromosomes; ++c) {
    data->m_markerCounts[c] = map.markers;
    data->m_chromosomeNames[c] = "C" + std::to_string(c + 1);
    data->m_chromosomeLengths[c] = (map.markers - 1) * map.spacing;
    for (int k = 0; k < map.markers; ++k) {
      CMarkerInfo& marker = data->m_markers[c][k];
      data->PrepareMarker(marker);
      marker.m_name = "M" + std::to_string(c + 1) + "_" + std::to_string(k + 1);
      marker.m_position = k * map.spacing;
      for (int i = 0; i < n; ++i) marker.m_genotypes.Set(i, draws[0].genotypes[c][k][i]);
    }
  }
  data->m_traitCount = populations[0].traits;
  for (int t = 0; t < populations[0].traits; ++t) {
    data->m_traits[t].m_name = "T" + std::to_string(t + 1);
    for (int i = 0; i < n; ++i) data->m_traits[t].m_rawValues[i] = draws[0].traits[i][t];
  }
  data->m_populationCount = static_cast<int>(populations.size());
  data->m_populations.resize(populations.size());
  for (size_t p = 1; p < populations.size(); ++p) {
    CPopulationInfo& info = data->m_populations[p];
    info.m_sampleSize = populations[p].individuals;
    info.m_traitCount = populations[p].traits;
    info.m_traitValues = draws[p].traits;
    for (const auto& chromosome : draws[p].genotypes) {
      info.m_genotypes.emplace_back();
      for (const auto& marker : chromosome) info.m_genotypes.back().emplace_back(marker);
    }
    for (int t = 0; t < populations[p].traits; ++t)
      info.m_traitNames.push_back("T" + std::to_string(t + 1));
  }
  return data;
}

// Moves every chromosome's markers by its shift, so that the chromosomes
// begin above 0 cM; their lengths and genotypes stay.
inline void MoveChromosomes(CSourceData& source, const std::vector<double>& shifts) {
  for (int c = 0; c < source.m_chromosomeCount && c < static_cast<int>(shifts.size()); ++c) {
    for (int k = 0; k < source.m_markerCounts[c]; ++k) {
      source.m_markers[c][k].m_position += shifts[c];
    }
  }
}

// Makes a simulated data set half-sib data: a probability grid every 0.5 cM
// of each chromosome holding each individual's probability of class 0 (Aa)
// at the point, from its flanking markers (all typed).
inline void AddHalfSibGrid(CSourceData& source) {
  const auto haldane = [](double cM) { return 0.5 * (1.0 - std::exp(-0.02 * cM)); };
  source.m_halfSib = 1;
  source.m_gridPointCounts.clear();
  source.m_gridCodes.clear();
  source.m_gridPositions.clear();
  source.m_gridProbabilities.clear();
  for (int c = 0; c < source.m_chromosomeCount; ++c) {
    const std::vector<CMarkerInfo>& markers = source.m_markers[c];
    const int m = source.m_markerCounts[c];
    std::vector<double> positions;
    std::vector<std::vector<double>> probabilities;
    for (double x = 0.0; x <= markers[m - 1].m_position; x += 0.5) {
      int k = 0;
      while (k + 2 < m && markers[k + 1].m_position <= x) ++k;
      const double rLeft = haldane(x - markers[k].m_position);
      const double rRight = haldane(markers[k + 1].m_position - x);
      std::vector<double> aa(source.m_sampleSize);
      for (int i = 0; i < source.m_sampleSize; ++i) {
        const bool leftAa = markers[k].m_genotypes[i] == "Aa";
        const bool rightAa = markers[k + 1].m_genotypes[i] == "Aa";
        const auto joint = [&](bool qtlAa) {
          return (qtlAa == leftAa ? 1.0 - rLeft : rLeft) *
                 (qtlAa == rightAa ? 1.0 - rRight : rRight);
        };
        aa[i] = joint(true) / (joint(true) + joint(false));
      }
      positions.push_back(x);
      probabilities.push_back(aa);
    }
    const int points = static_cast<int>(positions.size());
    source.m_gridPointCounts.push_back(points);
    source.m_gridCodes.push_back(std::vector<int>(points, c + 1));
    source.m_gridPositions.push_back(positions);
    source.m_gridProbabilities.push_back(probabilities);
  }
}

// Leaves chromosome c (from 0) of a grid of AddHalfSibGrid its first
// `points` points: a grid that ends before the chromosome's last marker.
inline void CutHalfSibGrid(CSourceData& source, int c, int points) {
  source.m_gridPointCounts[c] = points;
  source.m_gridCodes[c].resize(points);
  source.m_gridPositions[c].resize(points);
  source.m_gridProbabilities[c].resize(points);
}
