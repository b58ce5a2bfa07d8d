#pragma once
// Crosses phenotyped at several locations, simulated inside the tests: each
// individual carries backcross genotypes (1 or 2, equally likely) at the
// QTL, its phenotype at location l is mu[l] + sum of the QTL codes (-0.5 or
// +0.5) times b[l][q] plus correlated normal noise, and its QTL-genotype
// probabilities are given straight (no markers): certain, or, for every
// third individual at each QTL, 0.8 on its true genotype.

#include <cmath>
#include <cstdint>
#include <vector>

#include "../scan/simulated_cross.h"
#include "analyses/multi_location/cross_setup.h"

namespace multi_location {

struct LocationSimulation {
  int individuals = 60;
  std::vector<QtlLocus> qtl;
  std::vector<double> mu;                  // per location
  std::vector<std::vector<double>> b;      // [location][qtl]
  std::vector<std::vector<double>> noise;  // lower-triangular factor of the residual covariance
  bool uncertain = true;
  std::uint32_t seed = 2024;
};

inline double QtlCode(int genotype) { return genotype == 1 ? -0.5 : 0.5; }

inline CrossData SimulateLocations(const LocationSimulation& s) {
  const int L = static_cast<int>(s.mu.size());
  const int Q = static_cast<int>(s.qtl.size());
  TestRandom random(s.seed);
  CrossData data;
  data.individuals = s.individuals;
  data.locations = L;
  data.phenotypes = OneBasedMatrix(L, s.individuals);
  data.grid = QtlGenotypeGrid(s.individuals, 2);
  for (int i = 1; i <= s.individuals; ++i) {
    std::vector<int> genotype(static_cast<size_t>(Q));
    for (int q = 0; q < Q; ++q) {
      genotype[static_cast<size_t>(q)] = random.Uniform() < 0.5 ? 1 : 2;
      double* p = data.grid.At(i, s.qtl[static_cast<size_t>(q)].chromosome,
                               s.qtl[static_cast<size_t>(q)].position);
      const double sure = s.uncertain && (i + q) % 3 == 0 ? 0.8 : 1.0;
      p[genotype[static_cast<size_t>(q)] - 1] = sure;
      p[2 - genotype[static_cast<size_t>(q)]] = 1.0 - sure;
    }
    std::vector<double> z(static_cast<size_t>(L));
    for (double& v : z) v = random.Normal();
    for (int l = 0; l < L; ++l) {
      double y = s.mu[static_cast<size_t>(l)];
      for (int q = 0; q < Q; ++q)
        y += QtlCode(genotype[static_cast<size_t>(q)]) *
             s.b[static_cast<size_t>(l)][static_cast<size_t>(q)];
      for (int m = 0; m <= l; ++m)
        y += s.noise[static_cast<size_t>(l)][static_cast<size_t>(m)] * z[static_cast<size_t>(m)];
      data.phenotypes[l + 1][i] = y;
    }
  }
  return data;
}

}  // namespace multi_location
