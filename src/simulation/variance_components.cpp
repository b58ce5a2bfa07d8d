/*
 * Computes the variances of a trait's genetic value in closed form, summing products of effects
 * and R entries over pairs, triples and quadruples of QTL without looking at an individual. The
 * epistatic sums run four loops deep, so their cost grows with the fourth power of n. The scaling
 * rests on the same functions: dividing a part's effects by c divides its variance by c squared,
 * hence the square roots in the divisor helpers. The variance functions only read the matrices,
 * while the Scale functions change them in place.
 */
#include "simulation/variance_components.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace {

// E[u_i u_j u_k u_l] of allele indicators along one gamete: with the four
// QTL numbers sorted, R[s2][s3] x R[s0][s1] (the QTL are numbered in map
// order, and R is 0 between chromosomes).
double FourLocusMoment(const QtlMatrix& r, int i, int j, int k, int l) {
  // Numbers may repeat: 0, 2, 0, 1 sorts to 0, 0, 1, 2 and gives r[1][2] * r[0][0], so the
  // diagonal of R must hold valid values too.
  std::array<int, 4> s{i, j, k, l};
  std::sort(s.begin(), s.end());
  return r[s[2]][s[3]] * r[s[0]][s[1]];
}

bool AllDifferent(int i, int j, int k) { return i != j && i != k && j != k; }
bool AllDifferent(int i, int j, int k, int l) {
  return AllDifferent(i, j, k) && l != i && l != j && l != k;
}

// SF2 pair effects, symmetric in the two QTL numbers.
double Aa(const QtlMatrix& a, int i, int j) { return a[std::min(i, j)][std::max(i, j)]; }
// The matrix a holds three kinds of effect: additive on the diagonal, AA above it and DD below it.
// For QTL 1 and 3, Aa reads a[1][3] and Dd reads a[3][1] in either argument order.
double Dd(const QtlMatrix& a, int i, int j) { return a[std::max(i, j)][std::min(i, j)]; }

double Square(double x) { return x * x; }

// The backcross pair effects' sum of e_ij R_ij, the mean of the epistatic
// part times 4.
double BcPairMean(int n, const QtlMatrix& effects, const QtlMatrix& r) {
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) sum += effects[i][j] * r[i][j];
  }
  return sum;
}

// Divides the diagonal, the off-diagonal or every element of the n x n
// matrix by the divisor.
void DivideDiagonal(QtlMatrix& m, int n, double divisor) {
  for (int i = 0; i < n; ++i) m[i][i] /= divisor;
}
void DivideOffDiagonal(QtlMatrix& m, int n, double divisor) {
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      if (i != j) m[i][j] /= divisor;
    }
  }
}
void DivideAll(QtlMatrix& m, int n, double divisor) {
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) m[i][j] /= divisor;
  }
}

// The divisor that brings a genetic variance vg to h2 / (1 - h2); 0 (no
// scaling) outside 0 < h2 < 1 or without genetic variance.
double HeritabilityDivisor(double vg, double h2) {
  // The negated comparisons also catch NaN. With vg = 8 and h2 = 0.8 the divisor is sqrt(2), which
  // leaves a variance of 4 = 0.8 / 0.2.
  if (!(h2 > 0.0 && h2 < 1.0) || !(vg > 0.0)) return 0.0;
  return std::sqrt(vg * (1.0 - h2) / h2);
}

// The divisor that brings a part's variance to ratio x Va; 0 (no scaling)
// when the ratio or either variance is 0.
double RatioDivisor(double part, double ratio, double va) {
  // With part = 8, ratio = 0.5 and va = 4 the divisor is 2, and the part falls to 8 / 4 = 2, half
  // of va.
  if (ratio == 0.0 || !(part > 0.0) || !(va > 0.0)) return 0.0;
  return std::sqrt(part / (ratio * va));
}

double F2EpistaticVariance(int n, const QtlMatrix& a, const QtlMatrix& d, const QtlMatrix& r) {
  return F2AaVariance(n, a, d, r) + F2AdVariance(n, a, d, r) + F2DdVariance(n, a, d, r);
}

}  // namespace

double BcAdditiveVariance(int n, const QtlMatrix& effects, const QtlMatrix& r) {
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) sum += effects[i][i] * effects[j][j] * r[i][j];
  }
  return sum / 4.0;
}

double BcEpistaticVariance(int n, const QtlMatrix& effects, const QtlMatrix& r) {
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      for (int k = 0; k < n; ++k) {
        for (int l = k + 1; l < n; ++l) {
          sum += effects[i][j] * effects[k][l] * FourLocusMoment(r, i, j, k, l);
        }
      }
    }
  }
  // Both terms are on a scale of 16: each x is half a unit indicator, and the pair mean is 4 times
  // the true one before squaring. One pair with effect 1, r[i][j] = 0.5 and a unit diagonal gives
  // (1 - 0.25) / 16.
  return (sum - Square(BcPairMean(n, effects, r))) / 16.0;
}

double F2AdditiveVariance(int n, const QtlMatrix& a, const QtlMatrix&, const QtlMatrix& r) {
  double squares = 0.0;
  double crossed = 0.0;
  for (int i = 0; i < n; ++i) {
    squares += Square(a[i][i]);
    for (int j = 0; j < n; ++j) {
      if (i != j) crossed += a[i][i] * a[j][j] * r[i][j];
    }
  }
  // The own-square term is apart because x has variance 1/2 whatever R is; two loci covary by 2 R.
  return squares / 2.0 + 2.0 * crossed;
}

double F2DominanceVariance(int n, const QtlMatrix&, const QtlMatrix& d, const QtlMatrix& r) {
  double squares = 0.0;
  double crossed = 0.0;
  for (int i = 0; i < n; ++i) {
    squares += Square(d[i][i]);
    for (int j = 0; j < n; ++j) {
      if (i != j) crossed += d[i][i] * d[j][j] * Square(r[i][j]);
    }
  }
  return squares / 4.0 + 4.0 * crossed;
}

double F2AaVariance(int n, const QtlMatrix& a, const QtlMatrix&, const QtlMatrix& r) {
  double pairs = 0.0;
  double sharing = 0.0;
  double apart = 0.0;
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) pairs += Square(Aa(a, i, j));
  }
  for (int i = 0; i < n; ++i) {
    for (int b = 0; b < n; ++b) {
      for (int j = 0; j < n; ++j) {
        if (AllDifferent(i, b, j)) sharing += Aa(a, i, b) * Aa(a, i, j) * r[b][j];
      }
    }
  }
  for (int p = 0; p < n; ++p) {
    for (int s = 0; s < n; ++s) {
      for (int b = 0; b < n; ++b) {
        for (int e = 0; e < n; ++e) {
          if (!AllDifferent(p, s, b, e)) continue;
          apart += Aa(a, p, s) * Aa(a, b, e) *
                   (FourLocusMoment(r, p, b, s, e) + r[p][e] * r[b][s] + r[p][b] * r[s][e] -
                    r[p][s] * r[b][e]);
        }
      }
    }
  }
  // No R appears in the pairs term because linkage cancels: the mean of the squared product is 1/4
  // + 4 R^2 and its squared mean is 4 R^2. The last loop meets each unordered pair in both orders,
  // four times per combination, so the covariance factor 2 becomes 1/2.
  return pairs / 4.0 + sharing + apart / 2.0;
}

double F2AdVariance(int n, const QtlMatrix&, const QtlMatrix& d, const QtlMatrix& r) {
  // d[p][q] (p != q) is the effect of x_p z_q.
  double same = 0.0;
  double swapped = 0.0;
  double sharing = 0.0;
  double apart = 0.0;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      if (i == j) continue;
      same += Square(d[i][j]);
      swapped += r[i][j] * d[i][j] * d[j][i];
      for (int k = 0; k < n; ++k) {
        if (k == i || k == j) continue;
        // The four terms are the ways a second effect can share one locus with d[i][j]: the same
        // x, its x at j, its z at i, or the same z. No mean is subtracted, since x z has mean 0.
        sharing += d[i][j] * (d[i][k] * Square(r[j][k]) + r[i][k] * r[j][k] * d[j][k] +
                              d[k][i] * r[i][j] * r[j][k] + 0.25 * d[k][j] * r[i][k]);
        for (int e = 0; e < n; ++e) {
          if (e == i || e == j || e == k) continue;
          apart += d[i][j] * d[k][e] * r[j][e] * FourLocusMoment(r, i, j, k, e);
        }
      }
    }
  }
  return same / 8.0 + swapped / 2.0 + 2.0 * sharing + 8.0 * apart;
}

double F2DdVariance(int n, const QtlMatrix& a, const QtlMatrix&, const QtlMatrix& r) {
  double pairs = 0.0;
  double sharing = 0.0;
  double apart = 0.0;
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      // The mean of z_i z_j is 4 R^2, so its square is 16 R^4; at R = 1/4 the bracket is 1/16 -
      // 16/256 = 0, as the product is then constant.
      pairs += (1.0 / 16.0 - 16.0 * std::pow(r[i][j], 4)) * Square(Dd(a, i, j));
    }
  }
  for (int j = 0; j < n; ++j) {
    for (int k = 0; k < n; ++k) {
      for (int l = 0; l < n; ++l) {
        if (!AllDifferent(j, k, l)) continue;
        sharing += Dd(a, j, k) * Dd(a, j, l) *
                   (Square(r[k][l]) - 16.0 * Square(r[j][k]) * Square(r[j][l]));
        for (int m = 0; m < n; ++m) {
          if (!AllDifferent(j, k, l, m)) continue;
          apart += Dd(a, j, k) * Dd(a, l, m) *
                   (Square(FourLocusMoment(r, j, k, l, m)) - Square(r[j][k]) * Square(r[l][m]));
        }
      }
    }
  }
  return pairs + sharing + 4.0 * apart;
}

double F2PartCovariance(int n, const QtlMatrix& a, const QtlMatrix& d, const QtlMatrix& r) {
  double additiveWithAd = 0.0;
  double dominanceWithAa = 0.0;
  double aaWithDd = 0.0;
  for (int k = 0; k < n; ++k) {
    for (int p = 0; p < n; ++p) {
      for (int q = 0; q < n; ++q) {
        if (p != q) additiveWithAd += a[k][k] * d[p][q] * r[k][q] * r[p][q];
        if (p < q) dominanceWithAa += d[k][k] * Aa(a, p, q) * r[k][p] * r[k][q];
      }
    }
  }
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      for (int k = 0; k < n; ++k) {
        for (int l = k + 1; l < n; ++l) {
          aaWithDd += Aa(a, i, j) * Dd(a, k, l) * r[k][l] *
                      (FourLocusMoment(r, i, j, k, l) - r[i][j] * r[k][l]);
        }
      }
    }
  }
  // The minus signs come from z, which is -2 times the product of the two gametes' indicators of
  // -1/2 or +1/2: equal ones give -1/2, different ones +1/2.
  return 2.0 * (-4.0 * additiveWithAd - 4.0 * dominanceWithAa + 8.0 * aaWithDd);
}

SimVarianceComponents TraitVarianceComponents(const CSimulationParams& params, int trait) {
  const auto t = static_cast<std::size_t>(trait);
  const int n = params.m_traitqtl[t];
  const QtlMatrix& r = params.m_qtlcorr[t];
  SimVarianceComponents v;
  if (!params.IsF2()) {
    v.va = BcAdditiveVariance(n, params.m_bceffect[t], r);
    v.vi = BcEpistaticVariance(n, params.m_bceffect[t], r);
    // No covariance term is needed: an additive value times a pair value multiplies three
    // symmetric indicators, and such an odd product has mean 0.
    v.vg = v.va + v.vi;
    return v;
  }
  const QtlMatrix& a = params.m_addmatrix[t];
  const QtlMatrix& d = params.m_dommatrix[t];
  v.va = F2AdditiveVariance(n, a, d, r);
  v.vd = F2DominanceVariance(n, a, d, r);
  v.vaa = F2AaVariance(n, a, d, r);
  v.vad = F2AdVariance(n, a, d, r);
  v.vdd = F2DdVariance(n, a, d, r);
  v.vi = v.vaa + v.vad + v.vdd;
  v.covariance = F2PartCovariance(n, a, d, r);
  v.vg = v.va + v.vd + v.vi + v.covariance;
  return v;
}

// Needs h2 above 0; vg = 4 with h2 = 0.8 gives 1, the unit residual variance the scaling aims at.
double ResidualVariance(double vg, double h2) { return vg * (1.0 - h2) / h2; }

void ScaleBcEffects(const QtlMatrix& r, QtlMatrix& effects, int n, double viRatio, double h2) {
  const double va = BcAdditiveVariance(n, effects, r);
  double vi = BcEpistaticVariance(n, effects, r);
  if (const double divisor = RatioDivisor(vi, viRatio, va); divisor > 0.0) {
    DivideOffDiagonal(effects, n, divisor);
    // The heritability step must see the new Vi; va still holds because the diagonal was not
    // touched.
    vi = BcEpistaticVariance(n, effects, r);
  }
  if (const double divisor = HeritabilityDivisor(va + vi, h2); divisor > 0.0) {
    DivideAll(effects, n, divisor);
  }
}

void ScaleF2Effects(const QtlMatrix& r, int n, QtlMatrix& a, QtlMatrix& d, double vdRatio,
                    double viRatio, double h2) {
  const double va = F2AdditiveVariance(n, a, d, r);
  const double vd = F2DominanceVariance(n, a, d, r);
  const double vi = viRatio != 0.0 ? F2EpistaticVariance(n, a, d, r) : 0.0;
  if (const double divisor = RatioDivisor(vd, vdRatio, va); divisor > 0.0) {
    // Only the diagonal of d is dominance; its other elements are pair effects and take the Vi
    // divisor below.
    DivideDiagonal(d, n, divisor);
  }
  if (const double divisor = RatioDivisor(vi, viRatio, va); divisor > 0.0) {
    // One divisor for AA and DD in a and AD in d keeps the proportions between the three epistatic
    // parts.
    DivideOffDiagonal(a, n, divisor);
    DivideOffDiagonal(d, n, divisor);
  }
  if (const double divisor = HeritabilityDivisor(va + vd + vi, h2); divisor > 0.0) {
    DivideAll(a, n, divisor);
    DivideAll(d, n, divisor);
  }
}
