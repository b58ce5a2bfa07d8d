/*
 * Draws 100 replicates of 1000 individuals and compares them with theory: how often neighbouring
 * markers differ, and how the variance of a trait splits into genetic and residual parts. Each
 * test fills the parameters, prepares a data set, places the markers, starts the draws and only
 * then builds the generator. The generator works on that same data set, so genotypes and trait
 * values are read after each SimulateReplicate and before the next. In the trait tests the QTL sit
 * on markers, which lets the genetic value be rebuilt from marker genotypes.
 */
#include "simulation/replicate_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "simulation/qtl_placement.h"
#include "simulation/simulated_map.h"
#include "simulation/variance_components.h"
#include "simulation_test_support.h"

namespace {

// 10^5 individuals in all, drawn as 100 replicates of 1000.
constexpr int kIndividuals = 1000;
constexpr int kReplicates = 100;

// Sums for the variances of a few quantities over all individuals.
class Variances {
 public:
  explicit Variances(int count) : sum_(count, 0.0), squares_(count, 0.0) {}
  void Add(const std::vector<double>& values) {
    for (std::size_t k = 0; k < values.size(); ++k) {
      sum_[k] += values[k];
      squares_[k] += values[k] * values[k];
    }
    ++n_;
  }
  // Mean of the squares less the square of the mean, dividing by n and not n - 1: the values 1 and
  // 3 give 10 / 2 - 2 * 2 = 1. At least one Add must come first, or this is 0 / 0.
  double Of(int k) const {
    const double mean = sum_[k] / n_;
    return squares_[k] / n_ - mean * mean;
  }

 private:
  std::vector<double> sum_;
  std::vector<double> squares_;
  long n_ = 0;
};

// A study with markers every 10 cM at 0 to 100 on two chromosomes.
CSimulationParams TwoChromosomeStudy(int cross) {
  CSimulationParams params;
  params.m_cross = cross;
  params.m_chromnum = 2;
  params.m_samplesize = kIndividuals;
  params.m_markernum[0] = params.m_markernum[1] = 11;
  params.SizeTraitArrays();
  return params;
}

// The code (0 aa, 1 Aa, 2 AA) of a marker genotype of the study.
int CodeOf(const CSimulationParams& params, const std::string& symbol) {
  for (int code = 0; code <= 2; ++code) {
    // The symbols are stored with AA first, so the index runs against the code: with "A", "H", "B"
    // the symbol "A" at index 0 is code 2.
    if (params.m_genocode[2 - code] == symbol) return code;
  }
  ADD_FAILURE() << "not a genotype of the cross: " << symbol;
  return -1;
}

struct RecombinationCase {
  int cross;
  const char* mapFunction;  // the data set's code
  double r;                 // at 10 cM
};

TEST(ReplicateGeneratorTest, NeighboursTenCentimorgansApartRecombineByTheMapFunction) {
  // 10 cM is 0.1 M, so Haldane's function gives r = 0.0906 and Kosambi's 0.0987.
  const RecombinationCase cases[] = {{kSimCrossB1, "1", (1.0 - std::exp(-0.2)) / 2.0},
                                     {kSimCrossB2, "2", std::tanh(0.2) / 2.0},
                                     {kSimCrossSF2, "1", (1.0 - std::exp(-0.2)) / 2.0}};
  for (const RecombinationCase& c : cases) {
    CSimulationParams params = TwoChromosomeStudy(c.cross);
    params.m_chromnum = 1;
    params.m_markernum[0] = 2;
    params.m_genocode = {"A", "H", "B", "C", "D", "-"};
    auto data = PreparedDataSet(params);
    data->m_mapFunction = c.mapFunction;
    SetMarkerPositions(*data, params, {{0.0, 10.0}}, true);
    StartSimulationDraws(params);
    ReplicateGenerator generator(*data, params, {1.0});
    long changed = 0;
    for (int k = 0; k < kReplicates; ++k) {
      generator.SimulateReplicate(&params.m_seed);
      for (int i = 0; i < kIndividuals; ++i) {
        const int first = CodeOf(params, data->m_markers[0][0].m_genotypes[i]);
        const int second = CodeOf(params, data->m_markers[0][1].m_genotypes[i]);
        // A backcross shows only its two genotypes.
        if (c.cross == kSimCrossB1) {
          // A failed ASSERT ends the whole test, not just this case.
          ASSERT_NE(first, 0);
        }
        if (c.cross == kSimCrossB2) {
          ASSERT_NE(first, 2);
        }
        changed += first != second;
      }
    }
    const double n = static_cast<double>(kIndividuals) * kReplicates;
    // An SF2 genotype stays when neither gamete recombines, or when both do
    // from a heterozygote: 1 - (1 - r)^2 - r^2 / 2 changes.
    const double expected =
        c.cross == kSimCrossSF2 ? 1.0 - (1.0 - c.r) * (1.0 - c.r) - c.r * c.r / 2.0 : c.r;
    // Four standard errors of a binomial share: for r = 0.0906 and n = 100,000 one is about
    // 0.0009, so the band is 0.0036 either way.
    EXPECT_NEAR(changed / n, expected, 4.0 * std::sqrt(expected * (1.0 - expected) / n))
        << c.cross << " " << c.mapFunction;
  }
}

// QTL of trait 1 at marker positions (chromosome, cM), so that the marker
// genotypes show the QTL genotypes.
const std::vector<std::pair<int, double>> kQtl{{0, 20.0}, {0, 40.0}, {1, 30.0}, {1, 60.0}};

// Appends to the position lists and raises the counts, so call it once per parameter set. The
// order of kQtl is also the order of rows and columns that the tests use in the effect matrices.
void PlaceQtlAtMarkers(CSimulationParams& params, CSourceData& data) {
  SetMarkerPositions(data, params,
                     {{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100},
                      {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
                     true);
  for (const auto& [chromosome, position] : kQtl) {
    params.m_qtlpos[0][chromosome].push_back(position);
    ++params.m_chromqtl[0][chromosome];
  }
  params.m_traitqtl[0] = static_cast<int>(kQtl.size());
  params.m_heritability[0] = 0.6;
  params.m_traitmean[0] = 10.0;
  BuildQtlGenotypeMatrix(params, 0);
}

// The QTL codes of individual i, read from the markers at the QTL.
std::vector<int> QtlCodes(const CSimulationParams& params, const CSourceData& data, int i) {
  std::vector<int> codes;
  for (const auto& [chromosome, position] : kQtl) {
    // Markers stand every 10 cM from 0, so 40 cM is marker 4. This holds only for QTL placed
    // exactly on a marker.
    const int marker = static_cast<int>(position / 10.0);
    codes.push_back(CodeOf(params, data.m_markers[chromosome][marker].m_genotypes[i]));
  }
  return codes;
}

TEST(ReplicateGeneratorTest, BackcrossTraitsHaveTheirVarianceComponentsAndHeritability) {
  CSimulationParams params = TwoChromosomeStudy(kSimCrossB1);
  auto data = PreparedDataSet(params);
  PlaceQtlAtMarkers(params, *data);
  // The diagonal holds each QTL's own effect and e[p][q] the interaction of a pair, set on both
  // sides of the diagonal but summed once below.
  QtlMatrix& e = params.m_bceffect[0];
  const double additive[] = {1.0, -0.8, 0.6, 0.9};
  for (int i = 0; i < 4; ++i) e[i][i] = additive[i];
  e[0][1] = e[1][0] = 0.7;  // linked pair
  e[0][2] = e[2][0] = 0.4;
  e[2][3] = e[3][2] = -0.5;
  const SimVarianceComponents v = TraitVarianceComponents(params, 0);
  // For a heritability of 0.6 the residual variance has to be 0.4 / 0.6, two thirds, of the
  // genetic variance.
  const double ve = ResidualVariance(v.vg, 0.6);

  StartSimulationDraws(params);
  ReplicateGenerator generator(*data, params, {ve});
  Variances sample(5);  // A, AA, G, trait, residual
  for (int k = 0; k < kReplicates; ++k) {
    generator.SimulateReplicate(&params.m_seed);
    for (int i = 0; i < kIndividuals; ++i) {
      const std::vector<int> codes = QtlCodes(params, *data, i);
      double x[4];
      for (int q = 0; q < 4; ++q) x[q] = codes[q] == 2 ? 0.5 : -0.5;
      double a = 0.0;
      double aa = 0.0;
      for (int p = 0; p < 4; ++p) {
        a += e[p][p] * x[p];
        for (int q = p + 1; q < 4; ++q) aa += e[p][q] * x[p] * x[q];
      }
      const double y = data->m_traits[0].m_rawValues[i];
      // The residual is what stays after the mean of 10 and the rebuilt genetic value are taken
      // off. If the coding here differed from the generator's, genetic variance would remain in it
      // and inflate its variance above ve.
      sample.Add({a, aa, a + aa, y, y - 10.0 - a - aa});
    }
  }
  EXPECT_NEAR(sample.Of(0), v.va, 0.03 * v.va);
  EXPECT_NEAR(sample.Of(1), v.vi, 0.03 * v.vi);
  EXPECT_NEAR(sample.Of(2), v.vg, 0.03 * v.vg);
  EXPECT_NEAR(sample.Of(4), ve, 0.03 * ve);
  EXPECT_NEAR(sample.Of(2) / sample.Of(3), 0.6, 0.01);
}

TEST(ReplicateGeneratorTest, F2TraitsHaveTheirVarianceComponentsAndHeritability) {
  CSimulationParams params = TwoChromosomeStudy(kSimCrossSF2);
  auto data = PreparedDataSet(params);
  PlaceQtlAtMarkers(params, *data);
  // The upper triangle of a is additive by additive, the lower dominance by dominance. For p < q,
  // d[p][q] joins the additive part of p with the dominance part of q, and d[q][p] the reverse.
  QtlMatrix& a = params.m_addmatrix[0];
  QtlMatrix& d = params.m_dommatrix[0];
  const double additive[] = {1.0, -0.8, 0.6, 0.9};
  const double dominance[] = {0.5, 0.7, -0.6, 0.3};
  for (int i = 0; i < 4; ++i) {
    a[i][i] = additive[i];
    d[i][i] = dominance[i];
  }
  // The linked pair (QTL 0 and 1, 20 cM apart) carries every kind.
  a[0][1] = 0.8, a[1][0] = -0.9, d[0][1] = 1.2, d[1][0] = -0.7;
  a[2][3] = -0.6, d[3][2] = 0.5, a[0][2] = 0.4;
  const SimVarianceComponents v = TraitVarianceComponents(params, 0);
  const double ve = ResidualVariance(v.vg, 0.6);

  StartSimulationDraws(params);
  ReplicateGenerator generator(*data, params, {ve});
  Variances sample(8);  // A, D, AA, AD, DD, G, trait, residual
  for (int k = 0; k < kReplicates; ++k) {
    generator.SimulateReplicate(&params.m_seed);
    for (int i = 0; i < kIndividuals; ++i) {
      const std::vector<int> codes = QtlCodes(params, *data, i);
      double x[4];
      double z[4];
      for (int q = 0; q < 4; ++q) {
        // Codes 2, 1, 0 become x = 1, 0, -1 and z = -0.5, 0.5, -0.5.
        x[q] = codes[q] - 1.0;
        z[q] = codes[q] == 1 ? 0.5 : -0.5;
      }
      std::vector<double> parts(5, 0.0);
      for (int p = 0; p < 4; ++p) {
        parts[0] += a[p][p] * x[p];
        parts[1] += d[p][p] * z[p];
        for (int q = p + 1; q < 4; ++q) {
          parts[2] += a[p][q] * x[p] * x[q];
          parts[3] += d[p][q] * x[p] * z[q] + d[q][p] * z[p] * x[q];
          parts[4] += a[q][p] * z[p] * z[q];
        }
      }
      const double g = parts[0] + parts[1] + parts[2] + parts[3] + parts[4];
      const double y = data->m_traits[0].m_rawValues[i];
      parts.insert(parts.end(), {g, y, y - 10.0 - g});
      sample.Add(parts);
    }
  }
  const double expected[] = {v.va, v.vd, v.vaa, v.vad, v.vdd, v.vg};
  // The tolerance is relative, so a component expected to be 0 would have none; the effects above
  // give each kind a share.
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(sample.Of(k), expected[k], 0.03 * expected[k]) << k;
  EXPECT_NEAR(sample.Of(7), ve, 0.03 * ve);
  EXPECT_NEAR(sample.Of(5) / sample.Of(6), 0.6, 0.01);
}

}  // namespace
