#include "analyses/mim/ft_genotype_probabilities.h"

#include <array>
#include <cmath>
#include <string>

#include "analyses/mim/mim_data.h"
#include "foundation/map_functions.h"

namespace {

using Matrix3 = std::array<double, 9>;
using Vector3 = std::array<double, 3>;

double Fraction(double cM, bool haldane) { return RecombinationFraction(0.01 * cM, haldane); }

Matrix3 Transition(int t, double r) {
  Matrix3 m;
  FtGenotypeTransition(m.data(), t, r);
  return m;
}

// m v, then each entry times the allowed flag of the marker it reaches.
Vector3 Step(const Matrix3& m, const Vector3& v, const int* allowed) {
  Vector3 out;
  for (int g = 0; g < 3; ++g) {
    out[g] = allowed[g] * (m[3 * g] * v[0] + m[3 * g + 1] * v[1] + m[3 * g + 2] * v[2]);
  }
  return out;
}

Vector3 Times(const Matrix3& m, const Vector3& v) {
  const int all[3] = {1, 1, 1};
  return Step(m, v, all);
}

// The walks of one QTL: the transition matrices of the chromosome's marker
// intervals and of the QTL's two part-intervals.
struct QtlWalk {
  int c = 0;
  int left = -1;
  int right = -1;
  std::vector<Matrix3> interval;  // interval s: markers s and s + 1
  Matrix3 toLeft{};
  Matrix3 toRight{};
};

QtlWalk PrepareWalk(const CMimData& data, int t, bool haldane, int c, double x) {
  QtlWalk walk;
  walk.c = c;
  FindQtlFlankingMarkers(data, c, x, walk.left, walk.right);
  if (walk.right < 0) return walk;
  const std::vector<double>& p = data.mkpos[c];
  for (int s = 0; s + 1 < data.mknum[c]; ++s) {
    walk.interval.push_back(Transition(t, Fraction(p[s + 1] - p[s], haldane)));
  }
  if (walk.left >= 0 && walk.right >= 0) {
    const double rLeft = Fraction(x - p[walk.left], haldane);
    walk.toLeft = Transition(t, rLeft);
    walk.toRight = Transition(t, Fraction(p[walk.right] - p[walk.left], haldane) - rLeft);
  } else if (walk.right >= 0) {
    walk.toRight = Transition(t, Fraction(p[walk.right] - x, haldane));
  }
  return walk;
}

// Probabilities of the three codes for record individual j.
Vector3 IndividualProbabilities(const CMimData& data, const QtlWalk& walk, const Vector3& prior,
                                int j) {
  const int c = walk.c;
  const int last = data.mknum[c] - 1;
  if (walk.right < 0) return prior;
  int allowed[3];
  const auto allowedAt = [&](int marker) {
    AllowedGenotypeCodes(data.genotype[c][marker][j], data.symbols.data(), allowed);
    return allowed;
  };
  const int* end = allowedAt(last);
  Vector3 rv = {static_cast<double>(end[0]), static_cast<double>(end[1]),
                static_cast<double>(end[2])};
  for (int s = last - 1; s >= walk.right; --s) rv = Step(walk.interval[s], rv, allowedAt(s));
  Vector3 lambda = {1.0, 1.0, 1.0};
  if (walk.left >= 0) {
    const int* start = allowedAt(0);
    Vector3 lv = {static_cast<double>(start[0]), static_cast<double>(start[1]),
                  static_cast<double>(start[2])};
    for (int s = 1; s <= walk.left; ++s) lv = Step(walk.interval[s - 1], lv, allowedAt(s));
    lambda = Times(walk.toLeft, lv);
  }
  const Vector3 rho = Times(walk.toRight, rv);
  Vector3 q;
  double sum = 0.0;
  for (int g = 0; g < 3; ++g) {
    q[g] = prior[g] * lambda[g] * rho[g];
    sum += q[g];
  }
  if (!(sum > 0.0)) return prior;
  for (double& value : q) value /= sum;
  return q;
}

}  // namespace

double* FtGenotypeTransition(double* out, int t, double r) {
  const double g = std::ldexp(1.0, t - 1);
  const double ratio = 1.0 / (g - 1.0);
  const double b = 1.0 + 2.0 * r;
  const double u = std::pow(0.5 - r, t);
  const double bigU = g * u / b;
  const double v = std::pow(0.5 - r + r * r, t - 1);
  const double bigV = std::ldexp(v, t - 2);
  const double homozygote = ratio * (g / b - 1.0 - bigU + bigV);
  const double heterozygote = ratio * (1.0 - g * v);
  const double opposite = ratio * (2.0 * g * r / b - 1.0 + bigV + bigU);
  out[0] = homozygote;
  out[1] = heterozygote;
  out[2] = opposite;
  out[3] = 0.5 - bigV;
  out[4] = g * v;
  out[5] = 0.5 - bigV;
  out[6] = opposite;
  out[7] = heterozygote;
  out[8] = homozygote;
  return out;
}

void FtGenotypeFrequencies(int t, double* frequencies) {
  const double homozygote = 0.5 - std::ldexp(1.0, -t);
  frequencies[0] = homozygote;
  frequencies[1] = std::ldexp(1.0, 1 - t);
  frequencies[2] = homozygote;
}

void AllowedGenotypeCodes(const std::string& text, const std::string* symbols, int* allowed) {
  static constexpr int kAllowed[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                         {1, 1, 0}, {0, 1, 1}, {1, 1, 1}};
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
  Vector3 prior;
  FtGenotypeFrequencies(t, prior.data());
  const size_t rows = individuals.size();
  for (int q = 0; q < qtlCount; ++q) {
    const QtlWalk walk = PrepareWalk(data, t, mapfunc == 1, chrom[q], pos[q]);
    for (size_t row = 0; row < rows; ++row) {
      const Vector3 values = IndividualProbabilities(data, walk, prior, individuals[row]);
      double* out = probabilities + (q * rows + row) * 3;
      for (int g = 0; g < 3; ++g) out[g] = values[g];
    }
  }
}
