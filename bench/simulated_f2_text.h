#pragma once
// The ".mcd" source text of an F2 simulated by a benchmark: chromosomes
// C1.. of equally spaced markers c<chromosome>m<marker> (Haldane's map
// function, cM), the usual translation table (with "-" for a missing
// genotype) and traits trait1.. with four decimals.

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
