/*
 * Computes, for each QTL and individual, the probabilities of the three genotypes from the markers
 * on both sides. The transition matrices depend only on the QTL's position, so they are prepared
 * once per QTL and shared by the individuals. For each individual, one walk runs inward from each
 * chromosome end to the QTL, and the two results are multiplied by the line's genotype frequencies
 * and normalised.
 */
#include "analyses/mim/ft_genotype_probabilities.h"

#include <string>

#include "analyses/mim/ft_line_cross.h"
#include "analyses/mim/mim_data.h"
#include "foundation/map_functions.h"

namespace {

// Map distances are in cM, while the map function takes Morgans.
double Fraction(double cM, bool haldane) { return RecombinationFraction(0.01 * cM, haldane); }

// m v, then each entry times the allowed flag of the marker it reaches.
GenotypeVector Step(const GenotypeMatrix& m, const GenotypeVector& v, const int* allowed) {
  GenotypeVector out;
  for (int g = 0; g < 3; ++g) {
    out[g] = allowed[g] * (m[g][0] * v[0] + m[g][1] * v[1] + m[g][2] * v[2]);
  }
  return out;
}

GenotypeVector Times(const GenotypeMatrix& m, const GenotypeVector& v) {
  const int all[3] = {1, 1, 1};
  return Step(m, v, all);
}

// The walks of one QTL: the transition matrices of the chromosome's marker
// intervals and of the QTL's two part-intervals.
struct QtlWalk {
  int c = 0;
  int left = -1;
  int right = -1;
  std::vector<GenotypeMatrix> interval;  // interval s: markers s and s + 1
  GenotypeMatrix toLeft{};
  GenotypeMatrix toRight{};
};

QtlWalk PrepareWalk(const CMimData& data, const FtLineCross& line, bool haldane, int c, double x) {
  QtlWalk walk;
  walk.c = c;
  FindQtlFlankingMarkers(data, c, x, walk.left, walk.right);
  // With no right marker the matrices stay unset, and IndividualProbabilities returns the prior
  // before it would use them.
  if (walk.right < 0) return walk;
  const std::vector<double>& p = data.mkpos[c];
  for (int s = 0; s + 1 < data.mknum[c]; ++s) {
    walk.interval.push_back(line.Transition(Fraction(p[s + 1] - p[s], haldane)));
  }
  if (walk.left >= 0 && walk.right >= 0) {
    const double rLeft = Fraction(x - p[walk.left], haldane);
    walk.toLeft = line.Transition(rLeft);
    // The right part is the remainder of the interval's fraction, not the fraction of its own
    // distance. Under Haldane, a QTL 4 cM into a 10 cM interval gets 0.0906 - 0.0384 = 0.0522,
    // where 6 cM alone would give 0.0565.
    walk.toRight = line.Transition(Fraction(p[walk.right] - p[walk.left], haldane) - rLeft);
  } else if (walk.right >= 0) {
    walk.toRight = line.Transition(Fraction(p[walk.right] - x, haldane));
  }
  return walk;
}

// Probabilities of the three codes for record individual j.
GenotypeVector IndividualProbabilities(const CMimData& data, const QtlWalk& walk,
                                       const GenotypeVector& prior, int j) {
  const int c = walk.c;
  const int last = data.mknum[c] - 1;
  if (walk.right < 0) return prior;
  int allowed[3];
  // Each call overwrites the one shared buffer, so a result must be used or copied before the next
  // call.
  const auto allowedAt = [&](int marker) {
    AllowedGenotypeCodes(data.genotype[c][marker][j], data.symbols.data(), allowed);
    return allowed;
  };
  const int* end = allowedAt(last);
  GenotypeVector rv = {static_cast<double>(end[0]), static_cast<double>(end[1]),
                       static_cast<double>(end[2])};
  // Starts at the last marker and stops at the right flanking one. Interval s carries the vector
  // from marker s + 1 to marker s.
  for (int s = last - 1; s >= walk.right; --s) rv = Step(walk.interval[s], rv, allowedAt(s));
  // Stays at ones when no marker lies to the left, so that side then has no influence on the
  // product.
  GenotypeVector lambda = {1.0, 1.0, 1.0};
  if (walk.left >= 0) {
    const int* start = allowedAt(0);
    GenotypeVector lv = {static_cast<double>(start[0]), static_cast<double>(start[1]),
                         static_cast<double>(start[2])};
    for (int s = 1; s <= walk.left; ++s) lv = Step(walk.interval[s - 1], lv, allowedAt(s));
    lambda = Times(walk.toLeft, lv);
  }
  const GenotypeVector rho = Times(walk.toRight, rv);
  GenotypeVector q;
  double sum = 0.0;
  for (int g = 0; g < 3; ++g) {
    q[g] = prior[g] * lambda[g] * rho[g];
    sum += q[g];
  }
  // Written as a negation so that a NaN sum falls back to the prior as well as a zero one.
  if (!(sum > 0.0)) return prior;
  for (double& value : q) value /= sum;
  return q;
}

}  // namespace

void AllowedGenotypeCodes(const std::string& text, const std::string* symbols, int* allowed) {
  static constexpr int kAllowed[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                         {1, 1, 0}, {0, 1, 1}, {1, 1, 1}};
  // Text matching none of the five symbols keeps the last row, which allows every genotype.
  int kind = 5;
  for (int s = 0; s < 5; ++s) {
    if (text == symbols[s]) {
      kind = s;
      break;
    }
  }
  for (int g = 0; g < 3; ++g) allowed[g] = kAllowed[kind][g];
}

void FillFtQtlGenotypeProbabilities(const CMimData& data, int t, int mapfunc, int qtlCount,
                                    const int* chrom, const double* pos,
                                    const std::vector<int>& individuals, double* probabilities) {
  const FtLineCross line(data.crossname, t);
  const GenotypeVector& prior = line.Frequencies();
  const size_t rows = individuals.size();
  for (int q = 0; q < qtlCount; ++q) {
    const QtlWalk walk = PrepareWalk(data, line, mapfunc == 1, chrom[q], pos[q]);
    for (size_t row = 0; row < rows; ++row) {
      const GenotypeVector values = IndividualProbabilities(data, walk, prior, individuals[row]);
      double* out = probabilities + (q * rows + row) * 3;
      for (int g = 0; g < 3; ++g) out[g] = values[g];
    }
  }
}
