/*
 * Simulates a backcross or F2 with one QTL and writes it as a map file and a cross file. A single
 * seeded generator serves one individual after another: gametes and missing-marker draws
 * chromosome by chromosome, then trait noise, so an added or reordered draw changes the data that
 * follow. The traits depend on the QTL genotype, which is returned to no caller and written to
 * neither file. The data writer is separate, so a test can alter the returned traits and write the
 * cross file again with the same spec.
 */
#include "joint_cross_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "cross_files.h"
#include "foundation/format_text.h"
#include "haldane.h"

namespace engine::testing {
namespace {

// One gamete of an F1 along loci at the given positions (cM): 1 carries the
// allele of P1.
std::vector<int> gamete(std::mt19937& random, const std::vector<double>& positions) {
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  // Positions must ascend, since each fraction comes from the distance to the preceding locus; the
  // lookup of j - 1 holds only from j = 1.
  return f1_gamete(
      static_cast<int>(positions.size()),
      [&](int j) { return haldane_fraction(positions[j] - positions[j - 1]); },
      [&] { return uniform(random); });
}

}  // namespace

JointCross write_joint_cross(const JointCrossSpec& spec, const std::string& map_file,
                             const std::string& cross_file) {
  std::mt19937 random(spec.seed);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  std::normal_distribution<double> normal(0.0, 1.0);
  // Tests the prefix, so "SF2" and "RF2" both draw two gametes; any other name is simulated as a
  // backcross.
  const bool f2 = spec.cross.rfind("SF", 0) == 0 || spec.cross.rfind("RF", 0) == 0;
  const std::size_t t = spec.trait_names.size();
  JointCross cross;
  cross.traits.assign(t, std::vector<double>(static_cast<std::size_t>(spec.individuals)));
  for (int i = 0; i < spec.individuals; ++i) {
    std::vector<int> codes;
    // Stays 0 if qtl_chromosome matches no chromosome; every individual then counts as
    // heterozygous.
    int qtl = 0;
    for (int c = 1; c <= spec.chromosomes; ++c) {
      std::vector<double> positions;
      for (int m = 0; m < spec.markers; ++m) positions.push_back(m * spec.spacing_cm);
      const bool has_qtl = c == spec.qtl_chromosome;
      // Appended after the markers, so its index is spec.markers wherever it lies on the
      // chromosome.
      if (has_qtl) positions.push_back(spec.qtl_cm);
      std::vector<std::size_t> order(positions.size());
      for (std::size_t j = 0; j < order.size(); ++j) order[j] = j;
      // Sorts indices instead of positions so that codes can be put back in marker order. With the
      // default spec the QTL at 25 cM gives 0, 1, 2, 6, 3, 4, 5.
      std::sort(order.begin(), order.end(),
                [&](std::size_t a, std::size_t b) { return positions[a] < positions[b]; });
      std::vector<double> sorted;
      for (std::size_t j : order) sorted.push_back(positions[j]);
      const std::vector<int> first = gamete(random, sorted);
      // The backcross parent always passes on the P1 allele, which limits the codes to 1 and 0.
      const std::vector<int> second =
          f2 ? gamete(random, sorted) : std::vector<int>(sorted.size(), 1);
      std::vector<int> locus_code(positions.size());
      // Allele sums 2, 1, 0 become 1, 0, -1.
      for (std::size_t j = 0; j < order.size(); ++j)
        locus_code[order[j]] = first[j] + second[j] - 1;
      for (int m = 0; m < spec.markers; ++m) {
        // Drawn even at a rate of 0, so changing the rate alters no other simulated value.
        const bool missing = uniform(random) < spec.missing_genotypes;
        codes.push_back(missing ? -3 : locus_code[static_cast<std::size_t>(m)]);
      }
      if (has_qtl) qtl = locus_code.back();
    }
    cross.genotypes.push_back(codes);
    const double z1 = normal(random);
    for (std::size_t k = 0; k < t; ++k) {
      // The weights keep the variance at 1 and give correlation with trait 1; two later traits
      // correlate by its square.
      const double noise =
          k == 0 ? z1
                 : spec.correlation * z1 +
                       std::sqrt(1.0 - spec.correlation * spec.correlation) * normal(random);
      // The effect follows parity, not the label: individual 8 is written as "." yet gets it.
      const double male = spec.other_trait.empty() || i % 2 == 0 ? 0.0 : spec.male_effect;
      // Default trait 1 has means 10.8, 10.3 and 9.2 for codes 1, 0 and -1.
      cross.traits[k][static_cast<std::size_t>(i)] =
          10.0 * static_cast<double>(k + 1) + spec.additive[k] * qtl +
          (qtl == 0 ? spec.dominance[k] : 0.0) + male + noise;
    }
  }

  std::vector<IntervalMapChromosome> map(static_cast<std::size_t>(spec.chromosomes));
  for (int c = 1; c <= spec.chromosomes; ++c) {
    for (int m = 1; m <= spec.markers; ++m) {
      // Each marker carries the distance to the next one, hence 0 for the chromosome's last.
      map[c - 1].markers.emplace_back(FormatText("c%dm%d", c, m),
                                      m < spec.markers ? spec.spacing_cm : 0.0);
    }
  }
  write_interval_map(map_file, map);
  write_joint_cross_data(spec, cross, cross_file);
  return cross;
}

void write_joint_cross_data(const JointCrossSpec& spec, const JointCross& cross,
                            const std::string& cross_file) {
  FILE* out = std::fopen(cross_file.c_str(), "w");
  std::fprintf(out, "#        1234567   -filetype Popugen.out \n#\n");
  std::fprintf(out, "-n       %4d   is the sample size\n", spec.individuals);
  // The default 2 x 6 markers give 13.
  std::fprintf(out, "-p       %4d   is one more than the number of markers\n",
               spec.chromosomes * spec.markers + 1);
  std::fprintf(out, "-cross   %s   is the type of cross\n", spec.cross.c_str());
  std::fprintf(out, "-traits  %4d   is the number of traits\n-Names of the traits...",
               static_cast<int>(spec.trait_names.size()));
  for (std::size_t k = 0; k < spec.trait_names.size(); ++k) {
    std::fprintf(out, "\n %2d %s", static_cast<int>(k + 1), spec.trait_names[k].c_str());
  }
  if (spec.other_trait.empty()) {
    // No newline after -s, because every individual's record starts with its own.
    std::fprintf(out, "\n-otraits    0   is the number of other traits\n-s");
  } else {
    std::fprintf(out, "\n-otraits    1   is the number of other traits");
    std::fprintf(out, "\n-Names of the other traits...\n  1 %s\n-s", spec.other_trait.c_str());
  }
  for (int i = 0; i < spec.individuals; ++i) {
    std::fprintf(out, "\n%3d  1 ", i + 1);
    const std::vector<int>& codes = cross.genotypes[static_cast<std::size_t>(i)];
    for (std::size_t j = 0; j < codes.size(); ++j) {
      // Starts a new line at each chromosome's first marker.
      if (j % static_cast<std::size_t>(spec.markers) == 0) std::fprintf(out, "\n    ");
      // Codes 1, 0, -1 are written as 2, 1, 0, and missing as -1.
      std::fprintf(out, "%3d ", codes[j] == -3 ? -1 : codes[j] + 1);
    }
    for (const std::vector<double>& trait : cross.traits) {
      const double value = trait[static_cast<std::size_t>(i)];
      // A NaN fails this comparison too and is written as missing.
      if (value > -1000000.0) {
        std::fprintf(out, "\n %24.12f", value);
      } else {
        std::fprintf(out, "\n  .  ");
      }
    }
    if (!spec.other_trait.empty()) std::fprintf(out, "\n           %s", other_trait_label(i));
  }
  std::fprintf(out, "\n-e\n-q\n\n");
  std::fclose(out);
}

}  // namespace engine::testing
