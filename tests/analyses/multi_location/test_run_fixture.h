#pragma once
// The input files of the multi-location test run, simulated in the tests
// with known effects: 7 chromosomes of 14 markers 10.37 cM apart (the
// break after chromosome 3 has a fraction of 0.45, the others 0.5), map
// marker m in data column (37 m mod 105) + 1, and 19 QTL on map markers
// whose genotypes are always scored (5 % of the other codes are missing).
// Each cross has its own means, per-location effects and residual
// covariance; phenotypes are written ten times larger, as the data files
// hold them.

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "../scan/simulated_cross.h"
#include "foundation/format_text.h"

namespace multi_location {

struct TestRunTruth {
  static constexpr int kCrosses = 3;
  static constexpr int kLocations = 4;
  static constexpr int kIndividuals = 128;
  static constexpr int kChromosomes = 7;
  static constexpr int kMarkersPerChromosome = 14;
  static constexpr int kQtl = 19;
  static constexpr double kSpacing = 10.37;

  std::vector<int> qtlMarker;  // map marker of each QTL
  std::vector<int> qtlChromosome;
  std::vector<int> qtlPosition;
  // [c][l][q] effects, [c][l] means and [c][l][m] noise factors (lower).
  std::vector<std::vector<std::vector<double>>> effect;
  std::vector<std::vector<double>> mean;
  std::vector<std::vector<std::vector<double>>> noise;
  // [c][i][m]: genotype (1 or 2) at map marker m; [c][l][i]: phenotypes.
  std::vector<std::vector<std::vector<int>>> genotype;
  std::vector<std::vector<std::vector<double>>> phenotype;

  static int Column(int mapMarker) { return (37 * mapMarker) % 105 + 1; }
};

inline TestRunTruth SimulateTestRun(std::uint32_t seed = 77) {
  TestRunTruth t;
  TestRandom random(seed);
  const int markers = TestRunTruth::kChromosomes * TestRunTruth::kMarkersPerChromosome;
  for (int q = 0; q < TestRunTruth::kQtl; ++q) {
    const int chromosome = q % TestRunTruth::kChromosomes + 1;
    const int within = 2 + (q / TestRunTruth::kChromosomes) * 5;  // markers 2, 7, 12
    t.qtlMarker.push_back((chromosome - 1) * TestRunTruth::kMarkersPerChromosome + within);
    t.qtlChromosome.push_back(chromosome);
    t.qtlPosition.push_back(static_cast<int>((within - 1) * TestRunTruth::kSpacing));
  }
  const double r = HaldaneRecombination(TestRunTruth::kSpacing);
  t.effect.resize(TestRunTruth::kCrosses);
  t.mean.resize(TestRunTruth::kCrosses);
  t.noise.resize(TestRunTruth::kCrosses);
  t.genotype.resize(TestRunTruth::kCrosses);
  t.phenotype.resize(TestRunTruth::kCrosses);
  for (int c = 0; c < TestRunTruth::kCrosses; ++c) {
    for (int l = 0; l < TestRunTruth::kLocations; ++l) {
      std::vector<double> b;
      for (int q = 0; q < TestRunTruth::kQtl; ++q)
        b.push_back(1.5 * std::sin(1.7 * q + 0.9 * l + 2.3 * c));
      t.effect[c].push_back(b);
      t.mean[c].push_back(10.0 + l + 2.0 * c);
      std::vector<double> row(TestRunTruth::kLocations, 0.0);
      for (int m = 0; m < l; ++m) row[m] = 0.3 + 0.1 * c;
      row[l] = 0.8 + 0.1 * l;
      t.noise[c].push_back(row);
    }
    t.genotype[c].assign(TestRunTruth::kIndividuals + 1, std::vector<int>(markers + 1, 0));
    t.phenotype[c].assign(TestRunTruth::kLocations,
                          std::vector<double>(TestRunTruth::kIndividuals + 1, 0.0));
    for (int i = 1; i <= TestRunTruth::kIndividuals; ++i) {
      for (int m = 1; m <= markers; ++m) {
        const bool first = (m - 1) % TestRunTruth::kMarkersPerChromosome == 0;
        const int previous = first ? (random.Uniform() < 0.5 ? 1 : 2) : t.genotype[c][i][m - 1];
        t.genotype[c][i][m] = first || random.Uniform() >= r ? previous : 3 - previous;
      }
      std::vector<double> z(TestRunTruth::kLocations);
      for (double& v : z) v = random.Normal();
      for (int l = 0; l < TestRunTruth::kLocations; ++l) {
        double y = t.mean[c][l];
        for (int q = 0; q < TestRunTruth::kQtl; ++q) {
          y += (t.genotype[c][i][t.qtlMarker[q]] == 1 ? -0.5 : 0.5) * t.effect[c][l][q];
        }
        for (int m = 0; m <= l; ++m) y += t.noise[c][l][m] * z[m];
        t.phenotype[c][l][i] = y;
      }
    }
  }
  return t;
}

// The input files by name.
inline std::map<std::string, std::string> TestRunFiles(const TestRunTruth& t,
                                                       std::uint32_t seed = 78) {
  TestRandom random(seed);
  const int markers = TestRunTruth::kChromosomes * TestRunTruth::kMarkersPerChromosome;
  std::map<std::string, std::string> files;
  std::string& recmap = files["recmap.txt"];
  recmap = "0.5\n";
  for (int m = 1; m < markers; ++m) {
    double r = HaldaneRecombination(TestRunTruth::kSpacing);
    if (m % TestRunTruth::kMarkersPerChromosome == 0)
      r = m == 3 * TestRunTruth::kMarkersPerChromosome ? 0.45 : 0.5;
    recmap += FormatText("%.12f%s", r, m % 7 == 0 ? "\n" : " ");
  }
  recmap += "0.5\n";
  for (int m = 1; m <= markers; ++m)
    files["markinfo.txt"] += FormatText("%d\n", TestRunTruth::Column(m));
  for (int q = 0; q < TestRunTruth::kQtl; ++q) {
    files["qtlchr.txt"] += FormatText("%d ", t.qtlChromosome[q]);
    files["qtlpos.txt"] += FormatText("%d\n", t.qtlPosition[q]);
  }
  std::vector<bool> qtlMarker(markers + 1, false);
  for (int m : t.qtlMarker) qtlMarker[m] = true;
  for (int c = 0; c < TestRunTruth::kCrosses; ++c) {
    std::string& text = files[FormatText("data-c%d.txt", c + 1)];
    if (c == 0) {
      text += "Entry Rep Plot Year Location Loc1 Loc2 Loc3 Loc4";
      for (int k = 1; k <= 105; ++k) text += FormatText(" mk%d", k);
      text += "\n";
    }
    for (int i = 1; i <= TestRunTruth::kIndividuals; ++i) {
      // Scored codes: 1 for genotype 1, 3 for genotype 2, 0 or 2 missing.
      std::vector<int> codes(106, 1);
      for (int m = 1; m <= markers; ++m) {
        int code = t.genotype[c][i][m] == 1 ? 1 : 3;
        if (!qtlMarker[m] && random.Uniform() < 0.05) code = random.Uniform() < 0.5 ? 0 : 2;
        codes[TestRunTruth::Column(m)] = code;
      }
      for (int replicate = 1; replicate <= 2; ++replicate) {
        for (int l = 0; l < TestRunTruth::kLocations; ++l) {
          const bool last = replicate == 2 && l == TestRunTruth::kLocations - 1;
          const double trait =
              replicate == 1 ? 10.0 * t.phenotype[c][l][i] : 100.0 * random.Uniform();
          text += FormatText("%d %c plot%d 2024 L%d %.6f %.2f %.2f %.2f", i, "AB"[replicate - 1], i,
                             l + 1, trait, random.Uniform(), random.Uniform(), random.Uniform());
          // Only the last record's codes count: the others are noise.
          for (int k = 1; k <= 105; ++k) {
            text += FormatText(" %d", last ? codes[k] : static_cast<int>(4 * random.Uniform()));
          }
          text += "\n";
        }
      }
    }
  }
  return files;
}

}  // namespace multi_location
