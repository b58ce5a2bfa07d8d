#pragma once
// The ".mcd" source text of an F2 simulated by a benchmark: chromosomes
// C1.. of equally spaced markers c<chromosome>m<marker> (Haldane's map
// function, cM), the usual translation table (with "-" for a missing
// genotype) and traits trait1.. with four decimals. And an F2 of one trait
// with one QTL simulated so.

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "foundation/format_text.h"

// genotypes[g] holds marker g's symbol of every individual, the markers
// chromosome by chromosome; traits[t] holds trait t's value of every individual.
inline std::string SimulatedF2Text(const char* file_id, int chromosomes, int markers_per_chromosome,
                                   double spacing_cm, const std::vector<std::string>& genotypes,
                                   const std::vector<std::vector<double>>& traits) {
  std::string text = FormatText(
      "#FileID %s\n#bychromosome\n-type position\n-function 1\n-Units cM\n"
      "-chromosomes %d\n-maximum %d\n-named yes\n-start\n",
      file_id, chromosomes, markers_per_chromosome);
  for (int c = 0; c < chromosomes; ++c) {
    text += FormatText("-Chromosome C%d\n", c + 1);
    for (int m = 0; m < markers_per_chromosome; ++m) {
      text += FormatText("c%dm%d %.2f\n", c + 1, m + 1, m * spacing_cm);
    }
  }
  text += FormatText(
      "-stop\n#bycross\n-SampleSize %d\n-Cross SF2\n-traits %d\n-otraits 0\n"
      "-missingtrait .\n-case yes\n-TranslationTable\nAA 2 2\nAa 1 1\naa 0 0\n"
      "A- 12 12\na- 10 10\n-- -1 -\n-start markers\n",
      static_cast<int>(genotypes.front().size()), static_cast<int>(traits.size()));
  for (std::size_t g = 0; g < genotypes.size(); ++g) {
    const int marker = static_cast<int>(g);
    text += FormatText("c%dm%d", marker / markers_per_chromosome + 1,
                       marker % markers_per_chromosome + 1);
    for (char symbol : genotypes[g]) (text += ' ') += symbol;
    text += '\n';
  }
  text += "-stop markers\n-start traits\n";
  for (std::size_t t = 0; t < traits.size(); ++t) {
    text += FormatText("trait%d", static_cast<int>(t) + 1);
    for (double value : traits[t]) text += FormatText(" %.4f", value);
    text += '\n';
  }
  return text + "-stop traits\n-quit\n-end\n";
}

// An F2 of one trait with one QTL at a marker: each individual's genotypes
// drawn along each chromosome from its two gametes, each recombining with
// Haldane's fraction of the spacing (on the X chromosome, when there is
// one, one gamete recombines and the other is the first parent's: AA and
// Aa, "-xchrom <x> B1"), and the trait 10 + effect x (A alleles at the QTL
// marker - 1) + a standard normal noise.
struct SimulatedQtlF2 {
  unsigned seed = 1;
  int individuals = 100;
  int chromosomes = 1;
  int markers_per_chromosome = 11;
  double spacing_cm = 5.0;
  int qtl_marker = 0;  // counted over all chromosomes' markers, from 0
  double effect = 0.3;
  int x_chromosome = 0;  // from 1; 0 none
};
inline std::string SimulatedQtlF2Text(const char* file_id, const SimulatedQtlF2& f2) {
  std::mt19937 random(f2.seed);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  std::normal_distribution<double> noise(0.0, 1.0);
  const double r = 0.5 * (1.0 - std::exp(-2.0 * f2.spacing_cm / 100.0));
  std::vector<std::string> genotypes(f2.chromosomes * f2.markers_per_chromosome);
  std::vector<double> trait(f2.individuals);
  for (int i = 0; i < f2.individuals; ++i) {
    for (int c = 0; c < f2.chromosomes; ++c) {
      const bool x = c + 1 == f2.x_chromosome;
      int first = uniform(random) < 0.5 ? 1 : 0;
      int second = x ? 1 : uniform(random) < 0.5 ? 1 : 0;
      for (int m = 0; m < f2.markers_per_chromosome; ++m) {
        if (m > 0 && uniform(random) < r) first = 1 - first;
        if (!x && m > 0 && uniform(random) < r) second = 1 - second;
        const int g = c * f2.markers_per_chromosome + m;
        genotypes[g] += static_cast<char>('0' + first + second);
        if (g == f2.qtl_marker) trait[i] = 10.0 + f2.effect * (first + second - 1);
      }
    }
    trait[i] += noise(random);
  }
  std::string text = SimulatedF2Text(file_id, f2.chromosomes, f2.markers_per_chromosome,
                                     f2.spacing_cm, genotypes, {trait});
  if (f2.x_chromosome > 0) {
    const std::string count = FormatText("-chromosomes %d\n", f2.chromosomes);
    text.insert(text.find(count) + count.size(), FormatText("-xchrom %d B1\n", f2.x_chromosome));
  }
  return text;
}
