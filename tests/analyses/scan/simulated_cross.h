#pragma once
// Crosses simulated inside the tests, independently of the engine: markers
// evenly spaced on each chromosome, genotypes drawn along each chromosome
// with Haldane's recombination fractions, and one trait with a QTL at a
// known position plus normal noise (or several such traits). The result is
// ".mcd" text.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/format_text.h"

struct SimulatedCross {
  bool intercross = false;  // SF2 when true, else a backcross B1
  int individuals = 300;
  int chromosomes = 2;
  int markers = 11;            // per chromosome
  double spacing = 10.0;       // cM between neighbouring markers
  int qtl_chromosome = 1;      // 1-based
  double qtl_position = 45.0;  // cM
  double effect = 0.8;  // effect of each A allele, in units of the noise's standard deviation
  std::uint32_t seed = 7919;
  // Traits "qtl_trait", "qtl_trait2", ...: each the QTL's effect plus noise
  // of its own (one QTL acting on every trait).
  int traits = 1;
  // The map: each chromosome's first marker at `start` cM (the QTL's
  // position counts from it), and chromosome `x_chromosome` (from 1; 0
  // none) the X chromosome, a backcross to the first parent in either cross
  // (its scores AA and Aa), named by `x_word`.
  double start = 0.0;
  int x_chromosome = 0;
  std::string x_word = "B1";
};

// A small generator of our own so that the data are the same everywhere.
class TestRandom {
 public:
  explicit TestRandom(std::uint32_t seed) : state_(seed == 0 ? 1 : seed) {}
  double Uniform() {  // in (0, 1)
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return (static_cast<double>(state_ >> 11) + 0.5) / 9007199254740992.0;
  }
  double Normal() {  // Box-Muller
    return std::sqrt(-2.0 * std::log(Uniform())) * std::cos(6.283185307179586 * Uniform());
  }

 private:
  std::uint64_t state_;
};

inline double HaldaneRecombination(double cM) { return 0.5 * (1.0 - std::exp(-0.02 * cM)); }

// The ".mcd" text of the cross, with genotype codes 2 (AA), 1 (Aa), 0 (aa).
inline std::string SimulatedCrossText(const SimulatedCross& cross) {
  TestRandom random(cross.seed);
  const int loci = cross.markers + 1;  // the markers, then the QTL
  // Each individual's gametes: one recombinant gamete per parent of the
  // F1 (two for the intercross), each a 0/1 allele per locus.
  std::vector<std::vector<std::vector<int>>> genotype(
      cross.chromosomes, std::vector<std::vector<int>>(cross.individuals, std::vector<int>(loci)));
  const auto gamete = [&](std::vector<int>& alleles) {
    // Walk the markers and the QTL in map order, recombining between them.
    std::vector<double> positions;
    for (int m = 0; m < cross.markers; ++m) positions.push_back(m * cross.spacing);
    double previous = 0.0;
    int allele = random.Uniform() < 0.5 ? 0 : 1;
    std::vector<int> at_marker(cross.markers);
    int at_qtl = 0;
    bool qtl_done = false;
    for (int m = 0; m < cross.markers; ++m) {
      if (!qtl_done && cross.qtl_position < positions[m]) {
        if (random.Uniform() < HaldaneRecombination(cross.qtl_position - previous)) allele ^= 1;
        at_qtl = allele;
        previous = cross.qtl_position;
        qtl_done = true;
      }
      if (random.Uniform() < HaldaneRecombination(positions[m] - previous)) allele ^= 1;
      at_marker[m] = allele;
      previous = positions[m];
    }
    if (!qtl_done) at_qtl = allele;
    for (int m = 0; m < cross.markers; ++m) alleles[m] = at_marker[m];
    alleles[cross.markers] = at_qtl;
  };
  std::vector<std::vector<double>> trait(cross.traits, std::vector<double>(cross.individuals));
  std::vector<int> first(loci), second(loci);
  for (int i = 0; i < cross.individuals; ++i) {
    for (int c = 0; c < cross.chromosomes; ++c) {
      gamete(first);
      if (cross.intercross && c + 1 != cross.x_chromosome) {
        gamete(second);
      } else {
        std::fill(second.begin(), second.end(), 1);  // the backcross parent gives A
      }
      for (int l = 0; l < loci; ++l) genotype[c][i][l] = first[l] + second[l];  // A alleles
    }
    const int qtl_alleles = genotype[cross.qtl_chromosome - 1][i][cross.markers];
    for (auto& values : trait) values[i] = 10.0 + cross.effect * qtl_alleles + random.Normal();
  }

  std::string text = "#FileID 20261214\n#bychromosome\n-type position\n-function 1\n-Units cM\n";
  text += FormatText("-chromosomes %d\n", cross.chromosomes);
  if (cross.x_chromosome > 0)
    text += FormatText("-xchrom %d %s\n", cross.x_chromosome, cross.x_word.c_str());
  text += FormatText("-maximum %d\n-named yes\n-start\n", cross.markers);
  for (int c = 0; c < cross.chromosomes; ++c) {
    text += FormatText("-Chromosome c%d\n", c + 1);
    for (int m = 0; m < cross.markers; ++m) {
      text += FormatText("c%dm%d %.2f\n", c + 1, m + 1, cross.start + m * cross.spacing);
    }
  }
  text += "-stop\n#bycross\n";
  text += FormatText("-SampleSize %d\n-Cross %s\n-traits %d\n-otraits 0\n-missingtrait .\n",
                     cross.individuals, cross.intercross ? "SF2" : "B1", cross.traits);
  text += "-case yes\n-TranslationTable\nAA 2 2\nAa 1 1\naa 0 0\nA- 12 12\na- 10 10\n-- -1 -\n";
  text += "-start markers\n";
  for (int c = 0; c < cross.chromosomes; ++c) {
    for (int m = 0; m < cross.markers; ++m) {
      text += FormatText("c%dm%d", c + 1, m + 1);
      for (int i = 0; i < cross.individuals; ++i) text += FormatText(" %d", genotype[c][i][m]);
      text += "\n";
    }
  }
  text += "-stop markers\n-start traits\n";
  for (int t = 0; t < cross.traits; ++t) {
    text += t == 0 ? std::string("qtl_trait") : FormatText("qtl_trait%d", t + 1);
    for (double value : trait[t]) text += FormatText(" %.4f", value);
    text += "\n";
  }
  text += "-stop traits\n-quit\n-end\n";
  return text;
}
