#pragma once
// Two-locus genetics written out from first principles, for tests that check
// genotype transitions and frequencies: a diplotype is a pair of haplotypes
// (allele at locus 1, allele at locus 2), allele 1 from P1 (Q) and 0 from P2
// (q). A population is a distribution over the 16 ordered diplotypes, index
// 4 h1 + h2 with h = 2 a + b.

#include <array>

namespace two_locus {

using Population = std::array<double, 16>;
using Gametes = std::array<double, 4>;
constexpr int kP1Haplotype = 3;
constexpr int kP2Haplotype = 0;

inline Gametes gametes_of(int diplotype, double r) {
  const int h1 = diplotype / 4;
  const int h2 = diplotype % 4;
  const int a1 = h1 / 2, b1 = h1 % 2, a2 = h2 / 2, b2 = h2 % 2;
  Gametes g{};
  g[h1] += (1 - r) / 2;
  g[h2] += (1 - r) / 2;
  g[2 * a1 + b2] += r / 2;
  g[2 * a2 + b1] += r / 2;
  return g;
}

inline Gametes gamete_pool(const Population& population, double r) {
  Gametes pool{};
  for (int d = 0; d < 16; ++d) {
    const Gametes g = gametes_of(d, r);
    for (int h = 0; h < 4; ++h) pool[h] += population[d] * g[h];
  }
  return pool;
}

inline Population f1() {
  Population p{};
  p[4 * kP1Haplotype + kP2Haplotype] = 1.0;
  return p;
}

inline Population selfed(const Population& population, double r) {
  Population next{};
  for (int d = 0; d < 16; ++d) {
    const Gametes g = gametes_of(d, r);
    for (int h1 = 0; h1 < 4; ++h1) {
      for (int h2 = 0; h2 < 4; ++h2) next[4 * h1 + h2] += population[d] * g[h1] * g[h2];
    }
  }
  return next;
}

inline Population crossed_to(const Population& population, double r, int parent_haplotype) {
  const Gametes pool = gamete_pool(population, r);
  Population next{};
  for (int h = 0; h < 4; ++h) next[4 * h + parent_haplotype] = pool[h];
  return next;
}

inline Population random_mated(const Population& population, double r) {
  const Gametes pool = gamete_pool(population, r);
  Population next{};
  for (int h1 = 0; h1 < 4; ++h1) {
    for (int h2 = 0; h2 < 4; ++h2) next[4 * h1 + h2] = pool[h1] * pool[h2];
  }
  return next;
}

// Class at a locus: 0 QQ, 1 Qq, 2 qq.
inline int class_at(int diplotype, int locus) {
  const int h1 = diplotype / 4;
  const int h2 = diplotype % 4;
  const int q_alleles = locus == 1 ? h1 / 2 + h2 / 2 : h1 % 2 + h2 % 2;
  return 2 - q_alleles;
}

using Joint = std::array<std::array<double, 3>, 3>;

inline Joint joint_classes(const Population& population) {
  Joint joint{};
  for (int d = 0; d < 16; ++d) joint[class_at(d, 1)][class_at(d, 2)] += population[d];
  return joint;
}

// Recombinant inbred lines by sib mating: from an F1 x F1 pair, each
// generation mates two sibs of the pair before, until the lines are fixed;
// the population of the fixed lines.
inline Population sib_mated_lines(double r, int generations = 120) {
  // The distribution over ordered pairs of mates, index 16 d1 + d2.
  std::array<double, 256> pairs{};
  pairs[16 * (4 * kP1Haplotype + kP2Haplotype) + (4 * kP1Haplotype + kP2Haplotype)] = 1.0;
  for (int g = 0; g < generations; ++g) {
    std::array<double, 256> next{};
    for (int pair = 0; pair < 256; ++pair) {
      if (pairs[pair] == 0.0) continue;
      const Gametes a = gametes_of(pair / 16, r);
      const Gametes b = gametes_of(pair % 16, r);
      Population sibs{};
      for (int h1 = 0; h1 < 4; ++h1) {
        for (int h2 = 0; h2 < 4; ++h2) sibs[4 * h1 + h2] = a[h1] * b[h2];
      }
      for (int d1 = 0; d1 < 16; ++d1) {
        for (int d2 = 0; d2 < 16; ++d2) next[16 * d1 + d2] += pairs[pair] * sibs[d1] * sibs[d2];
      }
    }
    pairs = next;
  }
  Population lines{};
  for (int pair = 0; pair < 256; ++pair) lines[pair / 16] += pairs[pair];
  return lines;
}

// Doubled haploids of F1 gametes.
inline Population doubled_haploids(double r) {
  const Gametes pool = gamete_pool(f1(), r);
  Population lines{};
  for (int h = 0; h < 4; ++h) lines[4 * h + h] = pool[h];
  return lines;
}

}  // namespace two_locus
