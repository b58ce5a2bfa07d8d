#pragma once
// Design III data sets simulated in the test: F2 individuals with marker
// genotypes drawn along the map under Haldane's map function, each with a
// B1 and a B2 trait value, moved by QTL that sit on markers:
//   B1 = 10 + (a + d) x + e1,  B2 = 12 + (a - d) x + e2,  x = 1, 0, -1 for AA, Aa, aa.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../mim/mim_fixture.h"

struct Design3Qtl {
  int chromosome = 0;
  int marker = 0;  // the QTL sits on this marker (0-based)
  double additive = 0.0;
  double dominance = 0.0;
};

struct Design3Simulation {
  std::vector<std::vector<double>> positions = {{0, 10, 20, 30, 40, 50}, {0, 10, 20, 30, 40, 50}};
  int individuals = 150;
  double noise = 0.7;
  std::vector<Design3Qtl> qtl;
  std::uint32_t seed = 4242;
  int generation = 2;
  // [chromosome][marker][individual]: 0 AA, 1 Aa, 2 aa.
  std::vector<std::vector<std::vector<int>>> codes;

  std::unique_ptr<CSourceData> Build() {
    TestRandom random(seed);
    const int chromosomes = static_cast<int>(positions.size());
    codes.assign(chromosomes, {});
    MimFixture fixture;
    fixture.cross = "T(D3)SF" + std::to_string(generation);
    fixture.classes = 3;
    fixture.generation = generation;
    fixture.positions = positions;
    fixture.genotypes.assign(chromosomes, {});
    const char* symbols[3] = {"AA", "Aa", "aa"};
    for (int c = 0; c < chromosomes; ++c) {
      const int markers = static_cast<int>(positions[c].size());
      codes[c].assign(markers, std::vector<int>(individuals, 0));
      fixture.genotypes[c].assign(markers, std::vector<std::string>(individuals));
      for (int i = 0; i < individuals; ++i) {
        for (int gamete = 0; gamete < 2; ++gamete) {
          int allele = random.Uniform() < 0.5 ? 0 : 1;
          for (int k = 0; k < markers; ++k) {
            if (k > 0 &&
                random.Uniform() < HaldaneRecombination(positions[c][k] - positions[c][k - 1])) {
              allele ^= 1;
            }
            codes[c][k][i] += allele;
          }
        }
        for (int k = 0; k < markers; ++k) fixture.genotypes[c][k][i] = symbols[codes[c][k][i]];
      }
    }
    fixture.traits.assign(2, std::vector<double>(individuals));
    fixture.traitNames = {"B1", "B2"};
    for (int i = 0; i < individuals; ++i) {
      double g1 = 0.0;
      double g2 = 0.0;
      for (const Design3Qtl& q : qtl) {
        const double x = 1.0 - codes[q.chromosome][q.marker][i];
        g1 += (q.additive + q.dominance) * x;
        g2 += (q.additive - q.dominance) * x;
      }
      fixture.traits[0][i] = 10.0 + g1 + noise * random.Normal();
      fixture.traits[1][i] = 12.0 + g2 + noise * random.Normal();
    }
    std::unique_ptr<CSourceData> data = fixture.Build();
    CompleteHeader(*data);
    return data;
  }

  // The header fields a ".mcd" file of the data set needs.
  static void CompleteHeader(CSourceData& data) {
    data.m_fileId = "simulated";
    data.m_mapType = "position";
    data.m_mapUnits = "cM";
    data.m_maxMarkers = 0;
    for (int c = 0; c < data.m_chromosomeCount; ++c) {
      data.m_maxMarkers = std::max(data.m_maxMarkers, data.m_markerCounts[c]);
    }
  }
};
