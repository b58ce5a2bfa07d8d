#include "simulation/replicate_generator.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "foundation/map_functions.h"
#include "foundation/random_numbers.h"

namespace {

// The study's genotype code of AA, Aa or aa is m_genocode[2 - code].
constexpr int kTopCode = 2;

// The SF2 value z of a code: +1/2 for Aa, -1/2 for a homozygote.
double DominanceValue(double code) { return code == 1.0 ? 0.5 : -0.5; }

struct PlacedLocus {
  double position;
  int marker;
  int qtlSlot;
};

}  // namespace

ReplicateGenerator::ReplicateGenerator(CSourceData& data, const CSimulationParams& params,
                                       const std::vector<double>& residualVariances)
    : m_data(data), m_params(params) {
  int slots = 0;
  for (int t = 0; t < params.m_traitnum; ++t) {
    m_firstSlot.push_back(slots);
    slots += params.m_traitqtl[static_cast<std::size_t>(t)];
  }
  m_qtlValues.assign(static_cast<std::size_t>(slots), 0.0);
  for (double ve : residualVariances) m_residualSd.push_back(std::sqrt(ve));
  m_codeOfFirstPhase = params.m_cross == kSimCrossB1 ? 1 : 0;
  for (int c = 0; c < data.m_chromosomeCount; ++c) AddLoci(c);
}

void ReplicateGenerator::AddLoci(int c) {
  const auto chromosome = static_cast<std::size_t>(c);
  std::vector<PlacedLocus> placed;
  for (int m = 0; m < m_data.m_markerCounts[chromosome]; ++m) {
    placed.push_back({m_data.m_markers[chromosome][static_cast<std::size_t>(m)].m_position, m, -1});
  }
  for (int t = 0; t < m_params.m_traitnum; ++t) {
    const auto trait = static_cast<std::size_t>(t);
    // The trait's QTL on earlier chromosomes come first in its numbering;
    // positions beyond the trait's QTL count have no effects and no slot.
    const auto& positions = m_params.m_qtlpos[trait];
    int number = 0;
    for (int before = 0; before < c; ++before) {
      number += static_cast<int>(positions[static_cast<std::size_t>(before)].size());
    }
    for (double position : positions[chromosome]) {
      if (number >= m_params.m_traitqtl[trait]) break;
      placed.push_back({position, -1, m_firstSlot[trait] + number++});
    }
  }
  std::stable_sort(placed.begin(), placed.end(), [](const PlacedLocus& a, const PlacedLocus& b) {
    return a.position < b.position;
  });
  const bool haldane = m_data.m_mapFunction == "1";
  std::vector<Locus>& loci = m_loci.emplace_back();
  for (std::size_t k = 0; k < placed.size(); ++k) {
    const double distance = k + 1 < placed.size() ? placed[k + 1].position - placed[k].position : 0.0;
    loci.push_back({placed[k].marker, placed[k].qtlSlot,
                    RecombinationFraction(distance * 0.01, haldane)});
  }
}

void ReplicateGenerator::StoreLocus(int c, const Locus& locus, int individual, int code) {
  if (locus.marker >= 0) {
    m_data.m_markers[static_cast<std::size_t>(c)][static_cast<std::size_t>(locus.marker)]
        .m_genotypes.Set(static_cast<std::size_t>(individual),
                         m_params.m_genocode[static_cast<std::size_t>(kTopCode - code)]);
  } else {
    m_qtlValues[static_cast<std::size_t>(locus.qtlSlot)] = code;
  }
}

void ReplicateGenerator::WalkBackcrossChromosome(int c, int individual, std::int32_t* seed) {
  const std::vector<Locus>& loci = m_loci[static_cast<std::size_t>(c)];
  int phase = RandomInteger(seed, 2);
  for (std::size_t k = 0; k < loci.size(); ++k) {
    StoreLocus(c, loci[k], individual, m_codeOfFirstPhase + phase - 1);
    if (k + 1 < loci.size() && RandomUniform(seed) < loci[k].recombination) phase = 3 - phase;
  }
}

void ReplicateGenerator::WalkF2Chromosome(int c, int individual, std::int32_t* seed) {
  const std::vector<Locus>& loci = m_loci[static_cast<std::size_t>(c)];
  int w = RandomInteger(seed, 2);
  int b = RandomInteger(seed, 2);
  for (std::size_t k = 0; k < loci.size(); ++k) {
    StoreLocus(c, loci[k], individual, w + b - 2);
    if (k + 1 == loci.size()) break;
    if (RandomUniform(seed) < loci[k].recombination) w = 3 - w;
    if (RandomUniform(seed) < loci[k].recombination) b = 3 - b;
  }
}

double ReplicateGenerator::BackcrossValue(int trait) const {
  const auto t = static_cast<std::size_t>(trait);
  const QtlMatrix& e = m_params.m_bceffect[t];
  const double* codes = m_qtlValues.data() + m_firstSlot[t];
  const int n = m_params.m_traitqtl[t];
  // The first phase is the lower code: x = -1/2, the other +1/2.
  double x[kSimMaxQtl];
  for (int i = 0; i < n; ++i) x[i] = codes[i] == m_codeOfFirstPhase ? -0.5 : 0.5;
  double g = 0.0;
  for (int i = 0; i < n; ++i) {
    g += x[i] * e[i][i];
    for (int j = i + 1; j < n; ++j) g += x[i] * x[j] * e[i][j];
  }
  return g;
}

double ReplicateGenerator::F2Value(int trait) const {
  const auto t = static_cast<std::size_t>(trait);
  const QtlMatrix& a = m_params.m_addmatrix[t];
  const QtlMatrix& d = m_params.m_dommatrix[t];
  const double* codes = m_qtlValues.data() + m_firstSlot[t];
  const int n = m_params.m_traitqtl[t];
  double x[kSimMaxQtl];
  double z[kSimMaxQtl];
  for (int i = 0; i < n; ++i) {
    x[i] = codes[i] - 1.0;
    z[i] = DominanceValue(codes[i]);
  }
  double g = 0.0;
  for (int i = 0; i < n; ++i) {
    g += x[i] * a[i][i] + z[i] * d[i][i];
    for (int j = i + 1; j < n; ++j) {
      g += x[i] * x[j] * a[i][j] + x[i] * z[j] * d[i][j] + z[i] * x[j] * d[j][i] +
           z[i] * z[j] * a[j][i];
    }
  }
  return g;
}

double ReplicateGenerator::GeneticValue(int trait) const {
  return m_params.IsF2() ? F2Value(trait) : BackcrossValue(trait);
}

void ReplicateGenerator::SimulateReplicate(std::int32_t* seed) {
  const bool f2 = m_params.IsF2();
  for (int i = 0; i < m_data.m_sampleSize; ++i) {
    for (int c = 0; c < m_data.m_chromosomeCount; ++c) {
      if (f2) {
        WalkF2Chromosome(c, i, seed);
      } else {
        WalkBackcrossChromosome(c, i, seed);
      }
    }
    for (int t = 0; t < m_params.m_traitnum; ++t) {
      const auto trait = static_cast<std::size_t>(t);
      m_data.m_traits[trait].m_rawValues[static_cast<std::size_t>(i)] =
          m_params.m_traitmean[trait] + GeneticValue(t) +
          m_residualSd[trait] * RandomNormal(seed);
    }
  }
}
