/*
 * Checks the closed-form genetic variance functions against values worked out by brute force. A
 * study is set up with QTL positions and its genotype matrix; the tests then list every possible
 * gamete with its probability, turn gametes (backcross) or pairs of them (F2) into genetic values
 * split by effect type, and take exact moments of that weighted population. The formulas must
 * agree with those moments to rounding error. Further tests use hand-computed unlinked values, and
 * check that the scaling functions, which change the effect matrices in place, reach their target
 * ratios and totals.
 */
#include "simulation/variance_components.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "simulation/qtl_placement.h"
#include "simulation/simulation_params.h"

namespace {

// A study of one trait with QTL at these places (Haldane, chromosomes from 0)
// and its genotype covariance matrix built.
struct QtlPlace {
  int chromosome;
  // In cM. Places on one chromosome must be listed together and in ascending order, because a
  // negative distance between neighbours would give a negative recombination fraction.
  double position;
};

// Fills trait 0 only. The arrays are sized before they are indexed, and the matrix is built last,
// once positions and counts are in place. With two chromosomes, a place may only name chromosome 0
// or 1.
CSimulationParams StudyWithQtl(int cross, const std::vector<QtlPlace>& places) {
  CSimulationParams params;
  params.m_cross = cross;
  params.m_chromnum = 2;
  params.SizeTraitArrays();
  for (const QtlPlace& place : places) {
    params.m_qtlpos[0][place.chromosome].push_back(place.position);
    // Keeps the per-chromosome count in step with the stored positions; the five-QTL layout ends
    // with 3 and 2, and 5 for the trait.
    ++params.m_chromqtl[0][place.chromosome];
  }
  params.m_traitqtl[0] = static_cast<int>(places.size());
  BuildQtlGenotypeMatrix(params, 0);
  return params;
}

// Neighbours lie 21 to 23 cM apart, so QTL within a chromosome are clearly linked, while the two
// chromosomes stay independent.
const std::vector<QtlPlace> kFiveQtl{{0, 10.0}, {0, 32.0}, {0, 55.0}, {1, 20.0}, {1, 41.0}};

// Runs from 0 at no distance towards 1/2 for far loci; 22 cM gives (1 - exp(-0.44)) / 2, about
// 0.178.
double Haldane(double cM) { return (1.0 - std::exp(-0.02 * cM)) / 2.0; }

// Every allele pattern of one gamete (+1/2 or -1/2 per QTL) with its
// probability: independent chromosomes, each QTL recombining with the one
// before it on its chromosome with Haldane's fraction.
struct Gamete {
  double probability;
  std::vector<double> u;
};

// Bit i of the pattern picks the allele at QTL i, so n QTL give 2^n gametes, 32 for five, and
// their probabilities sum to 1.
std::vector<Gamete> AllGametes(const std::vector<QtlPlace>& places) {
  const int n = static_cast<int>(places.size());
  std::vector<Gamete> gametes;
  for (int pattern = 0; pattern < (1 << n); ++pattern) {
    Gamete g{1.0, {}};
    for (int i = 0; i < n; ++i) {
      g.u.push_back((pattern >> i & 1) ? 0.5 : -0.5);
      // The first QTL of a chromosome takes either allele with probability 1/2. Testing i == 0
      // first also keeps places[i - 1] in range.
      if (i == 0 || places[i].chromosome != places[i - 1].chromosome) {
        g.probability *= 0.5;
      } else {
        const double r = Haldane(places[i].position - places[i - 1].position);
        g.probability *= g.u[i] != g.u[i - 1] ? r : 1.0 - r;
      }
    }
    gametes.push_back(g);
  }
  return gametes;
}

// Exact means, variances and covariances of the parts of a genetic value
// over a population: part k of an individual is parts(...)[k].
struct Moments {
  std::vector<double> mean;
  std::vector<std::vector<double>> cov;
  // Variance of the sum of all parts: the matrix holds each covariance twice, as [a][b] and
  // [b][a], just as the variance of a sum needs.
  double Total() const {
    double sum = 0.0;
    for (const auto& row : cov) {
      for (double c : row) sum += c;
    }
    return sum;
  }
};

// Needs a non-empty population with equally long part lists and probabilities that sum to 1, since
// nothing is divided by the total weight. The means take a full pass of their own because the
// covariances are measured from the finished means.
Moments Accumulate(const std::vector<std::pair<double, std::vector<double>>>& population) {
  const std::size_t k = population.front().second.size();
  Moments m{std::vector<double>(k, 0.0), std::vector<std::vector<double>>(k, std::vector<double>(k, 0.0))};
  for (const auto& [p, parts] : population) {
    for (std::size_t a = 0; a < k; ++a) m.mean[a] += p * parts[a];
  }
  for (const auto& [p, parts] : population) {
    for (std::size_t a = 0; a < k; ++a) {
      for (std::size_t b = 0; b < k; ++b) {
        m.cov[a][b] += p * (parts[a] - m.mean[a]) * (parts[b] - m.mean[b]);
      }
    }
  }
  return m;
}

// Effects from a fixed list, so that every element differs.
void FillEffects(QtlMatrix& matrix, int n, double shift) {
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) matrix[i][j] = std::sin(1.7 * i + 0.9 * j + shift) + 0.3;
  }
}

// A backcross matrix: pair effects mirrored below the diagonal.
void FillBcEffects(QtlMatrix& e, int n) {
  FillEffects(e, n, 0.4);
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) e[j][i] = e[i][j];
  }
}

TEST(VarianceComponentsTest, BackcrossPartsEqualTheExactVariancesOfLinkedQtl) {
  CSimulationParams params = StudyWithQtl(kSimCrossB1, kFiveQtl);
  const int n = 5;
  QtlMatrix& e = params.m_bceffect[0];
  FillBcEffects(e, n);
  // A backcross individual's QTL values are one recombinant gamete's.
  std::vector<std::pair<double, std::vector<double>>> population;
  for (const Gamete& g : AllGametes(kFiveQtl)) {
    double additive = 0.0;
    double epistatic = 0.0;
    for (int i = 0; i < n; ++i) {
      additive += e[i][i] * g.u[i];
      // Only j > i is read, so each pair counts once although the matrix holds its effect twice.
      for (int j = i + 1; j < n; ++j) epistatic += e[i][j] * g.u[i] * g.u[j];
    }
    population.push_back({g.probability, {additive, epistatic}});
  }
  const Moments exact = Accumulate(population);
  const QtlMatrix& r = params.m_qtlcorr[0];
  EXPECT_NEAR(BcAdditiveVariance(n, e, r), exact.cov[0][0], 1e-12);
  EXPECT_NEAR(BcEpistaticVariance(n, e, r), exact.cov[1][1], 1e-12);
  // Flipping every allele of a gamete keeps its probability and the pair products but reverses the
  // additive part, so the two parts are uncorrelated even under linkage.
  EXPECT_NEAR(exact.cov[0][1], 0.0, 1e-12);
  EXPECT_NEAR(TraitVarianceComponents(params, 0).vg, exact.Total(), 1e-12);
}

// Pairs each of the 32 gametes with each other one and itself, 1024 individuals in all, and
// compares the five parts and their covariances one by one.
TEST(VarianceComponentsTest, F2PartsAndTheirCovariancesEqualTheExactValuesOfLinkedQtl) {
  CSimulationParams params = StudyWithQtl(kSimCrossSF2, kFiveQtl);
  const int n = 5;
  QtlMatrix& a = params.m_addmatrix[0];
  QtlMatrix& d = params.m_dommatrix[0];
  FillEffects(a, n, 0.2);
  FillEffects(d, n, 1.1);
  // An SF2 individual: two independent gametes; x = u + v, z = -2 u v.
  const std::vector<Gamete> gametes = AllGametes(kFiveQtl);
  std::vector<std::pair<double, std::vector<double>>> population;
  for (const Gamete& w : gametes) {
    for (const Gamete& b : gametes) {
      std::array<double, 5> x{};
      std::array<double, 5> z{};
      for (int i = 0; i < n; ++i) {
        x[i] = w.u[i] + b.u[i];
        // Two equal alleles give x = 1 or -1 and z = -1/2; two different ones give x = 0 and z =
        // 1/2.
        z[i] = -2.0 * w.u[i] * b.u[i];
      }
      std::vector<double> parts(5, 0.0);  // A, D, AA, AD, DD
      for (int i = 0; i < n; ++i) {
        parts[0] += a[i][i] * x[i];
        parts[1] += d[i][i] * z[i];
        // The matrices pack the pair effects by triangle: a holds additive-by-additive above the
        // diagonal and dominance-by-dominance below it, while in d the row is the additive locus
        // and the column the dominance locus.
        for (int j = i + 1; j < n; ++j) {
          parts[2] += a[i][j] * x[i] * x[j];
          parts[3] += d[i][j] * x[i] * z[j] + d[j][i] * z[i] * x[j];
          parts[4] += a[j][i] * z[i] * z[j];
        }
      }
      population.push_back({w.probability * b.probability, parts});
    }
  }
  const Moments exact = Accumulate(population);
  const QtlMatrix& r = params.m_qtlcorr[0];
  EXPECT_NEAR(F2AdditiveVariance(n, a, d, r), exact.cov[0][0], 1e-12);
  EXPECT_NEAR(F2DominanceVariance(n, a, d, r), exact.cov[1][1], 1e-12);
  EXPECT_NEAR(F2AaVariance(n, a, d, r), exact.cov[2][2], 1e-12);
  EXPECT_NEAR(F2AdVariance(n, a, d, r), exact.cov[3][3], 1e-12);
  EXPECT_NEAR(F2DdVariance(n, a, d, r), exact.cov[4][4], 1e-12);
  double covariances = 0.0;
  for (int k = 0; k < 5; ++k) {
    // Both [k][l] and [l][k] are added, so the expected covariance term is already doubled and can
    // be added straight to the five variances.
    for (int l = 0; l < 5; ++l) covariances += k == l ? 0.0 : exact.cov[k][l];
  }
  // Linked loci correlate the parts; this layout makes that count.
  EXPECT_GT(std::fabs(covariances), 0.05 * exact.Total());
  EXPECT_NEAR(F2PartCovariance(n, a, d, r), covariances, 1e-12);
  EXPECT_NEAR(TraitVarianceComponents(params, 0).vg, exact.Total(), 1e-12);
}

TEST(VarianceComponentsTest, UnlinkedF2QtlHaveTheTextbookVariances) {
  // Two QTL on different chromosomes: Va = (a1^2 + a2^2) / 2, Vd = (d1^2 +
  // d2^2) / 4, Vaa = aa^2 / 4, Vad = (ad^2 + da^2) / 8, Vdd = dd^2 / 16.
  CSimulationParams params = StudyWithQtl(kSimCrossSF2, {{0, 20.0}, {1, 20.0}});
  QtlMatrix& a = params.m_addmatrix[0];
  QtlMatrix& d = params.m_dommatrix[0];
  // Here aa = 3, dd = 4, ad = 2 and da = 1, so Va = (1 + 4) / 2 = 2.5, Vd = (0.25 + 2.25) / 4 =
  // 0.625, Vaa = 9 / 4, Vad = (4 + 1) / 8 and Vdd = 16 / 16.
  a[0][0] = 1.0, a[1][1] = 2.0, a[0][1] = 3.0, a[1][0] = 4.0;
  d[0][0] = 0.5, d[1][1] = 1.5, d[0][1] = 2.0, d[1][0] = 1.0;
  const SimVarianceComponents v = TraitVarianceComponents(params, 0);
  EXPECT_DOUBLE_EQ(v.va, 2.5);
  EXPECT_DOUBLE_EQ(v.vd, 0.625);
  EXPECT_DOUBLE_EQ(v.vaa, 2.25);
  EXPECT_DOUBLE_EQ(v.vad, 0.625);
  EXPECT_DOUBLE_EQ(v.vdd, 1.0);
  EXPECT_DOUBLE_EQ(v.covariance, 0.0);
  EXPECT_DOUBLE_EQ(v.vg, 2.5 + 0.625 + 2.25 + 0.625 + 1.0);
}

TEST(VarianceComponentsTest, BackcrossScalingReachesTheRatioAndTheHeritability) {
  CSimulationParams params = StudyWithQtl(kSimCrossB1, kFiveQtl);
  QtlMatrix& e = params.m_bceffect[0];
  FillBcEffects(e, 5);
  const QtlMatrix& r = params.m_qtlcorr[0];
  ScaleBcEffects(r, e, 5, 0.25, 0.6);
  const double va = BcAdditiveVariance(5, e, r);
  const double vi = BcEpistaticVariance(5, e, r);
  EXPECT_NEAR(vi / va, 0.25, 1e-12);
  // A heritability of 0.6 with a residual variance of 1 needs a genetic variance of 0.6 / 0.4 =
  // 1.5, here split into 1.2 additive and 0.3 epistatic.
  EXPECT_NEAR(va + vi, 0.6 / 0.4, 1e-12);
  // Scaling must treat both triangles alike, so the mirrored pair effects stay exactly equal.
  EXPECT_EQ(e[1][3], e[3][1]);
  // Outside (0, 1) only the ratio step applies.
  FillBcEffects(e, 5);
  ScaleBcEffects(r, e, 5, 0.5, 1.0);
  EXPECT_NEAR(BcEpistaticVariance(5, e, r) / BcAdditiveVariance(5, e, r), 0.5, 1e-12);
  // The diagonal still holds its fill value, which shows that the ratio is reached by changing the
  // pair effects alone.
  EXPECT_NEAR(e[0][0], std::sin(0.4) + 0.3, 1e-15);
}

TEST(VarianceComponentsTest, F2ScalingReachesTheRatiosAndScalesByTheComponentsBeforeThem) {
  CSimulationParams params = StudyWithQtl(kSimCrossSF2, kFiveQtl);
  QtlMatrix& a = params.m_addmatrix[0];
  QtlMatrix& d = params.m_dommatrix[0];
  FillEffects(a, 5, 0.2);
  FillEffects(d, 5, 1.1);
  const QtlMatrix& r = params.m_qtlcorr[0];
  // Taken before the scaling call, which overwrites a and d. This is the sum of the five variances
  // without their covariances.
  const double before = F2AdditiveVariance(5, a, d, r) + F2DominanceVariance(5, a, d, r) +
                        F2AaVariance(5, a, d, r) + F2AdVariance(5, a, d, r) +
                        F2DdVariance(5, a, d, r);
  const double vaBefore = F2AdditiveVariance(5, a, d, r);
  ScaleF2Effects(r, 5, a, d, 0.3, 0.2, 0.5);
  const double va = F2AdditiveVariance(5, a, d, r);
  const double vi = F2AaVariance(5, a, d, r) + F2AdVariance(5, a, d, r) + F2DdVariance(5, a, d, r);
  EXPECT_NEAR(F2DominanceVariance(5, a, d, r) / va, 0.3, 1e-12);
  EXPECT_NEAR(vi / va, 0.2, 1e-12);
  // The last division uses the components from before the ratio steps.
  EXPECT_NEAR(va, vaBefore * 1.0 / before, 1e-12);
}

TEST(VarianceComponentsTest, ScalingWithoutAComponentLeavesTheEffectsFinite) {
  // Dominance effects off with a V(d) ratio, and no effects at all: nothing
  // divides by a zero variance.
  CSimulationParams params = StudyWithQtl(kSimCrossSF2, kFiveQtl);
  QtlMatrix& a = params.m_addmatrix[0];
  QtlMatrix& d = params.m_dommatrix[0];
  for (int i = 0; i < 5; ++i) a[i][i] = 1.0;
  ScaleF2Effects(params.m_qtlcorr[0], 5, a, d, 0.4, 0.4, 0.5);
  QtlMatrix& e = params.m_bceffect[0];
  ScaleBcEffects(params.m_qtlcorr[0], e, 5, 0.4, 0.5);
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 5; ++j) {
      // A zero divided by zero would give NaN, which fails both the finite checks and the
      // comparison with 0.
      EXPECT_TRUE(std::isfinite(a[i][j]) && std::isfinite(d[i][j]) && e[i][j] == 0.0);
    }
  }
  // Additive variance is the only component left, so the heritability step brings it alone to 0.5
  // / (1 - 0.5) = 1.
  EXPECT_NEAR(F2AdditiveVariance(5, a, d, params.m_qtlcorr[0]), 1.0, 1e-12);
}

// The residual is vg * (1 - h) / h: 3 * 0.25 / 0.75 = 1, and at a heritability of one half it
// equals the genetic variance.
TEST(VarianceComponentsTest, ResidualVarianceGivesTheHeritability) {
  EXPECT_DOUBLE_EQ(ResidualVariance(3.0, 0.75), 1.0);
  EXPECT_DOUBLE_EQ(ResidualVariance(2.0, 0.5), 2.0);
}

}  // namespace
