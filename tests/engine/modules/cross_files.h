#pragma once
// The input files of the engine written from crosses simulated in the tests:
// an interval map in the map.inp format (Haldane, cM, named markers) and a
// data set in the standard cross format; and the simulation of the F1
// gametes the crosses are made of.

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace engine::testing {

// One chromosome of an interval map: the length of the telomere left of the
// first marker (0 for none) and every marker with the distance to the next
// (for the last marker, the telomere to its right; 0 for none), in cM.
struct IntervalMapChromosome {
  double left_telomere_cm = 0.0;
  std::vector<std::pair<std::string, double>> markers;
};

void write_interval_map(const std::string& path,
                        const std::vector<IntervalMapChromosome>& chromosomes);

// A missing trait value.
inline constexpr double kMissingTraitValue = std::numeric_limits<double>::quiet_NaN();

// A data set in the standard cross format. Each marker row holds one score per
// individual: 'A' (AA), 'H' (Aa), 'B' (aa) or '-' (missing); missing trait
// values are NaN and written as ".".
struct StandardCross {
  std::string cross;  // "B1", "SF2", ...
  int individuals = 0;
  std::vector<std::pair<std::string, std::string>> markers;  // name, scores
  std::vector<std::pair<std::string, std::vector<double>>> traits;
  std::vector<std::pair<std::string, std::vector<std::string>>> other_traits;
};

void write_standard_cross(const std::string& path, const StandardCross& data);

// The score of a genotype given as the number of alleles of the first parent
// (2 AA, 1 Aa, 0 aa; anything else is missing).
char score_of_allele_count(int count);

// One gamete of the F1 of two inbred lines along `loci` loci of a chromosome:
// 1 where it carries the first line's allele, else 0. The first locus takes
// either with probability 1/2 and each further locus k switches with the
// recombination fraction fraction(k) to locus k - 1; uniform() gives the
// deviates in [0, 1), one per locus.
template <class Fraction, class Uniform>
std::vector<int> f1_gamete(int loci, Fraction&& fraction, Uniform&& uniform) {
  std::vector<int> alleles(static_cast<std::size_t>(loci));
  int allele = uniform() < 0.5 ? 1 : 0;
  for (int k = 0; k < loci; ++k) {
    if (k > 0 && uniform() < fraction(k)) allele = 1 - allele;
    alleles[static_cast<std::size_t>(k)] = allele;
  }
  return alleles;
}

}  // namespace engine::testing
