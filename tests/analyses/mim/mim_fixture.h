#pragma once
// Small data sets for the MIM tests, built in memory: chromosomes with
// marker positions, marker genotypes as symbols, trait values and the cross.
// Also crosses simulated in the test (backcross and F2 genotypes along the
// markers under Haldane's map function, traits from QTL on markers).

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../scan/simulated_cross.h"
#include "analyses/mim/mim_data.h"
#include "dataset/source_data.h"
#include "foundation/missing_value.h"

struct MimFixture {
  std::string cross = "B1";
  int classes = 2;
  int generation = 1;
  std::string mapFunction = "1";
  std::vector<std::vector<double>> positions;  // [chromosome][marker], cM
  // [chromosome][marker][individual] symbols "AA", "Aa", "aa", "A-", "a-", "--"
  std::vector<std::vector<std::vector<std::string>>> genotypes;
  std::vector<std::vector<double>> traits;  // [trait][individual]
  std::vector<std::string> traitNames;

  int Individuals() const {
    if (!traits.empty()) return static_cast<int>(traits[0].size());
    return genotypes.empty() || genotypes[0].empty() ? 0 : static_cast<int>(genotypes[0][0].size());
  }

  std::unique_ptr<CSourceData> Build() const {
    const int n = Individuals();
    const int chromosomes = static_cast<int>(positions.size());
    int maxMarkers = 0;
    for (const auto& chromosome : positions) {
      maxMarkers = std::max(maxMarkers, static_cast<int>(chromosome.size()));
    }
    auto data = std::make_unique<CSourceData>(n, chromosomes, maxMarkers);
    data->m_sampleSize = n;
    data->m_crossType = cross;
    data->m_genotypeClassCount = classes;
    data->m_generation = generation;
    data->m_mapFunction = mapFunction;
    const char* symbols[6] = {"AA", "Aa", "aa", "A-", "a-", "--"};
    for (int s = 0; s < 6; ++s) data->m_genotypeSymbols[s] = symbols[s];
    data->m_chromosomeCount = chromosomes;
    for (int c = 0; c < chromosomes; ++c) {
      const int markers = static_cast<int>(positions[c].size());
      data->EnsureMarkerCapacity(c, markers);
      data->m_markerCounts[c] = markers;
      data->m_chromosomeNames[c] = "C" + std::to_string(c + 1);
      data->m_chromosomeLengths[c] = markers ? positions[c].back() - positions[c].front() : 0.0;
      for (int k = 0; k < markers; ++k) {
        CMarkerInfo& marker = data->m_markers[c][k];
        data->PrepareMarker(marker);
        marker.m_name = "M" + std::to_string(c + 1) + "_" + std::to_string(k + 1);
        marker.m_position = positions[c][k];
        for (int i = 0; i < n; ++i) marker.m_genotypes.Set(i, genotypes[c][k][i]);
      }
    }
    data->m_traitCount = static_cast<int>(traits.size());
    for (size_t t = 0; t < traits.size(); ++t) {
      data->m_traits[t].m_name =
          t < traitNames.size() ? traitNames[t] : "Trait" + std::to_string(t + 1);
      for (int i = 0; i < n; ++i) data->m_traits[t].m_rawValues[i] = traits[t][i];
    }
    return data;
  }
};

// A backcross or F2 simulated along evenly spaced markers; the trait is
// the sum of the given genetic values plus standard normal noise.
struct SimulatedMimCross {
  bool intercross = false;
  int individuals = 200;
  int chromosomes = 2;
  int markers = 6;
  double spacing = 10.0;
  double missingMarkerRate = 0.0;  // share of marker genotypes set to "--"
  std::uint32_t seed = 12345;

  // Codes per chromosome, marker and individual: backcross 0 (AA) or 1 (Aa);
  // F2 0 (AA), 1 (Aa), 2 (aa). Drawn before the traits, so a fixture can
  // compute its genetic values from them.
  std::vector<std::vector<std::vector<int>>> codes;

  void DrawGenotypes(TestRandom& random) {
    codes.assign(chromosomes,
                 std::vector<std::vector<int>>(markers, std::vector<int>(individuals)));
    const double r = HaldaneRecombination(spacing);
    const int gametes = intercross ? 2 : 1;
    for (int c = 0; c < chromosomes; ++c) {
      for (int i = 0; i < individuals; ++i) {
        for (int g = 0; g < gametes; ++g) {
          int allele = random.Uniform() < 0.5 ? 0 : 1;
          for (int k = 0; k < markers; ++k) {
            if (k > 0 && random.Uniform() < r) allele ^= 1;
            codes[c][k][i] += allele;
          }
        }
      }
    }
  }

  MimFixture Fixture(const std::vector<double>& genetic, TestRandom& random) const {
    MimFixture fixture;
    fixture.cross = intercross ? "SF2" : "B1";
    fixture.classes = intercross ? 3 : 2;
    fixture.generation = intercross ? 2 : 1;
    fixture.positions.assign(chromosomes, std::vector<double>(markers));
    for (auto& chromosome : fixture.positions) {
      for (int k = 0; k < markers; ++k) chromosome[k] = k * spacing;
    }
    const char* symbols[3] = {"AA", "Aa", "aa"};
    fixture.genotypes.assign(chromosomes, std::vector<std::vector<std::string>>(
                                              markers, std::vector<std::string>(individuals)));
    for (int c = 0; c < chromosomes; ++c) {
      for (int k = 0; k < markers; ++k) {
        for (int i = 0; i < individuals; ++i) {
          const bool missing = missingMarkerRate > 0 && random.Uniform() < missingMarkerRate;
          fixture.genotypes[c][k][i] = missing ? "--" : symbols[codes[c][k][i]];
        }
      }
    }
    fixture.traits.assign(1, std::vector<double>(individuals));
    for (int i = 0; i < individuals; ++i) fixture.traits[0][i] = genetic[i] + random.Normal();
    return fixture;
  }
};

// Places a model's QTL at the (chromosome, position) pairs.
template <typename Model>
void PlaceQtl(Model& model, const std::vector<std::pair<int, double>>& qtl) {
  std::vector<int> chromosomes;
  std::vector<double> positions;
  for (const auto& [chromosome, x] : qtl) {
    chromosomes.push_back(chromosome);
    positions.push_back(x);
  }
  model.SetQtlPositions(chromosomes.data(), positions.data());
}
