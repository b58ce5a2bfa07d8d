#pragma once
// Independent computations of F_t genotype probabilities for the tests:
// the two-locus genotypes of selfed and random-mated generations, bred from
// a two-locus F1 generation by generation, and of their test crosses to a
// parent, and the probabilities of a QTL's codes by enumerating every
// genotype sequence along a chromosome.

#include <array>
#include <cmath>
#include <string>
#include <vector>

// The joint genotypes of two loci at fraction r (entry 3 g + h: code g at
// the first locus, h at the second) in an F_t bred from the F1 (AB, ab),
// generation by generation over ordered haplotype pairs (haplotype bit 1:
// allele A at locus 1, bit 0: allele B at locus 2); code = 2 - number of A
// (or B) alleles. Selfing: each individual's own gametes unite. Random
// mating: gametes of the whole generation unite at random.
inline std::array<double, 4> Gametes(int h1, int h2, double r) {
  std::array<double, 4> gamete{};
  gamete[h1] += (1 - r) / 2;
  gamete[h2] += (1 - r) / 2;
  gamete[(h1 & 2) | (h2 & 1)] += r / 2;
  gamete[(h2 & 2) | (h1 & 1)] += r / 2;
  return gamete;
}

inline std::array<double, 9> JointGenotypes(const std::array<double, 16>& pairs) {
  std::array<double, 9> joint{};
  for (int h1 = 0; h1 < 4; ++h1) {
    for (int h2 = 0; h2 < 4; ++h2) {
      const int g = 2 - ((h1 >> 1) + (h2 >> 1));
      const int h = 2 - ((h1 & 1) + (h2 & 1));
      joint[g * 3 + h] += pairs[h1 * 4 + h2];
    }
  }
  return joint;
}

// The ordered haplotype pairs of a selfed F_t.
inline std::array<double, 16> SelfedHaplotypePairs(int t, double r) {
  std::array<double, 16> pairs{};
  pairs[3 * 4 + 0] = 1.0;
  for (int generation = 2; generation <= t; ++generation) {
    std::array<double, 16> next{};
    for (int h1 = 0; h1 < 4; ++h1) {
      for (int h2 = 0; h2 < 4; ++h2) {
        const double p = pairs[h1 * 4 + h2];
        if (p == 0.0) continue;
        const std::array<double, 4> gamete = Gametes(h1, h2, r);
        for (int a = 0; a < 4; ++a) {
          for (int b = 0; b < 4; ++b) next[a * 4 + b] += p * gamete[a] * gamete[b];
        }
      }
    }
    pairs = next;
  }
  return pairs;
}

inline std::array<double, 9> SelfedJointGenotypes(int t, double r) {
  return JointGenotypes(SelfedHaplotypePairs(t, r));
}

// The ordered haplotype pairs of an F_t bred by random mating.
inline std::array<double, 16> RandomMatedHaplotypePairs(int t, double r) {
  std::array<double, 16> pairs{};
  pairs[3 * 4 + 0] = 1.0;
  for (int generation = 2; generation <= t; ++generation) {
    std::array<double, 4> pool{};
    for (int h1 = 0; h1 < 4; ++h1) {
      for (int h2 = 0; h2 < 4; ++h2) {
        const std::array<double, 4> gamete = Gametes(h1, h2, r);
        for (int a = 0; a < 4; ++a) pool[a] += pairs[h1 * 4 + h2] * gamete[a];
      }
    }
    for (int a = 0; a < 4; ++a) {
      for (int b = 0; b < 4; ++b) pairs[a * 4 + b] = pool[a] * pool[b];
    }
  }
  return pairs;
}

inline std::array<double, 9> RandomMatedJointGenotypes(int t, double r) {
  return JointGenotypes(RandomMatedHaplotypePairs(t, r));
}

// The test cross of a line whose haplotype pairs are given to a parent: a
// gamete of the line with the tester's own (AB from the first parent, ab
// from the second).
inline std::array<double, 9> TestCrossJointGenotypes(const std::array<double, 16>& line, double r,
                                                     int tester) {
  std::array<double, 16> progeny{};
  const int testerGamete = tester == 1 ? 3 : 0;
  for (int h1 = 0; h1 < 4; ++h1) {
    for (int h2 = 0; h2 < 4; ++h2) {
      const std::array<double, 4> gamete = Gametes(h1, h2, r);
      for (int a = 0; a < 4; ++a) progeny[a * 4 + testerGamete] += line[h1 * 4 + h2] * gamete[a];
    }
  }
  return JointGenotypes(progeny);
}

// Each row of a joint distribution divided by its sum (a class that does
// not occur keeps its row of zeros).
inline std::array<double, 9> ConditionalRows(std::array<double, 9> joint) {
  for (int g = 0; g < 3; ++g) {
    const double row = joint[g * 3] + joint[g * 3 + 1] + joint[g * 3 + 2];
    if (row == 0.0) continue;
    for (int h = 0; h < 3; ++h) joint[g * 3 + h] /= row;
  }
  return joint;
}

// T_t(r) by selfing.
inline std::array<double, 9> SelfedGenerationByGeneration(int t, double r) {
  return ConditionalRows(SelfedJointGenotypes(t, r));
}

// An F_t line, or its test cross to parent 1 or 2 (tester 0: none), for the
// enumeration below: the single-locus frequencies and the two-locus
// transitions.
struct ReferenceLine {
  bool randomMated = false;
  int t = 2;
  int tester = 0;
  std::array<double, 9> Joint(double r) const {
    if (tester != 0) {
      return TestCrossJointGenotypes(
          randomMated ? RandomMatedHaplotypePairs(t, r) : SelfedHaplotypePairs(t, r), r, tester);
    }
    return randomMated ? RandomMatedJointGenotypes(t, r) : SelfedJointGenotypes(t, r);
  }
  std::array<double, 9> Transition(double r) const { return ConditionalRows(Joint(r)); }
  std::array<double, 3> Frequencies() const {
    const std::array<double, 9> joint = Joint(0.5);
    return {joint[0] + joint[1] + joint[2], joint[3] + joint[4] + joint[5],
            joint[6] + joint[7] + joint[8]};
  }
};

inline double HaldaneFraction(double cM) { return 0.5 * (1 - std::exp(-0.02 * cM)); }

// The probabilities of the QTL codes at x in an F_t line given the marker
// texts of one individual (positions ascending), from every code sequence
// of the markers and the QTL: the line's frequencies at the first locus
// times its transitions between neighbours, each marker restricted to the
// codes its text allows. Between flanking markers L and R the QTL's
// intervals take the fractions rL = r(x - p_L) and rR = r(p_R - p_L) - rL.
inline std::array<double, 3> EnumeratedFtProbabilities(const std::vector<double>& positions,
                                                       const std::vector<std::string>& texts,
                                                       double x, const ReferenceLine& line) {
  struct Locus {
    int marker;  // -1 for the QTL
    double position;
  };
  std::vector<Locus> loci;
  bool placed = false;
  for (size_t k = 0; k < positions.size(); ++k) {
    if (!placed && x < positions[k]) {
      loci.push_back({-1, x});
      placed = true;
    }
    loci.push_back({static_cast<int>(k), positions[k]});
  }
  if (!placed) loci.push_back({-1, x});
  // The fraction between locus s and s + 1.
  std::vector<double> fraction;
  for (size_t s = 0; s + 1 < loci.size(); ++s) {
    double r = HaldaneFraction(loci[s + 1].position - loci[s].position);
    if (loci[s].marker == -1 && s > 0) {
      // Q -> R: the whole interval's fraction less the left part's.
      r = HaldaneFraction(loci[s + 1].position - loci[s - 1].position) -
          HaldaneFraction(x - loci[s - 1].position);
    }
    fraction.push_back(r);
  }
  const auto allowed = [&](const Locus& locus, int g) {
    if (locus.marker < 0) return true;
    const std::string& text = texts[locus.marker];
    if (text == "AA") return g == 0;
    if (text == "Aa") return g == 1;
    if (text == "aa") return g == 2;
    if (text == "A-") return g != 2;
    if (text == "a-") return g != 0;
    return true;
  };
  const int n = static_cast<int>(loci.size());
  const std::array<double, 3> frequencies = line.Frequencies();
  std::vector<std::array<double, 9>> transition;
  for (double r : fraction) transition.push_back(line.Transition(r));
  std::array<double, 3> marginal{};
  std::vector<int> code(n, 0);
  for (;;) {
    double w = frequencies[code[0]];
    for (int s = 0; s < n && w > 0; ++s) {
      if (!allowed(loci[s], code[s])) w = 0;
      if (s + 1 < n) w *= transition[s][code[s] * 3 + code[s + 1]];
    }
    for (int s = 0; s < n; ++s) {
      if (loci[s].marker == -1) marginal[code[s]] += w;
    }
    int s = n - 1;
    while (s >= 0 && code[s] == 2) code[s--] = 0;
    if (s < 0) break;
    ++code[s];
  }
  const double total = marginal[0] + marginal[1] + marginal[2];
  for (double& m : marginal) m /= total;
  return marginal;
}

inline std::array<double, 3> EnumeratedF2Probabilities(const std::vector<double>& positions,
                                                       const std::vector<std::string>& texts,
                                                       double x) {
  return EnumeratedFtProbabilities(positions, texts, x, ReferenceLine{});
}
