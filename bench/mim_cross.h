#pragma once
// The simulated crosses of the MIM benchmarks: 300 individuals, 10
// chromosomes of 11 markers 10 cM apart, 5 % of the marker genotypes
// missing, built from the MIM tests' fixtures.

#include <memory>
#include <vector>

#include "analyses/mim/mim_data.h"
#include "mim_fixture.h"

inline constexpr int kIndividuals = 300;
inline constexpr int kChromosomes = 10;

// A cross with QTL on chromosome 2 (marker 3) and chromosome 5 (marker 7),
// for the intercross also on chromosomes 3, 8 and 9.
struct Cross {
  std::unique_ptr<CSourceData> source;
  CMimData record;

  explicit Cross(bool intercross) {
    SimulatedMimCross cross;
    cross.intercross = intercross;
    cross.individuals = kIndividuals;
    cross.chromosomes = kChromosomes;
    cross.markers = 11;
    cross.missingMarkerRate = 0.05;
    TestRandom random(31337);
    cross.DrawGenotypes(random);
    std::vector<double> genetic(kIndividuals);
    for (int i = 0; i < kIndividuals; ++i) {
      const double a = 1.0 - cross.codes[1][3][i];
      const double b = 1.0 - cross.codes[4][7][i];
      genetic[i] = 0.8 * a - 0.6 * b + 0.5 * a * b;
      if (intercross) {
        genetic[i] += 0.5 * (1.0 - cross.codes[2][5][i]) - 0.4 * (1.0 - cross.codes[7][2][i]) +
                      0.3 * (cross.codes[8][8][i] == 1 ? 1.0 : 0.0);
      }
    }
    source = cross.Fixture(genetic, random).Build();
    BuildMimData(0, *source, record);
  }
};
