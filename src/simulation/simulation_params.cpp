/*
 * Fills a study's record with defaults, sizes its per-trait arrays, and checks and converts the
 * numbers entered into it. Chromosome and trait settings sit in vectors of full capacity, while
 * the QTL arrays follow m_traitnum and m_chromnum, so SizeTraitArrays has to run after either
 * count changes. The checks return a message, empty when nothing is wrong, and must pass before
 * ApplyVarianceSettings divides by a share of the heritability. StartSimulationDraws comes before
 * the first random draw.
 */
#include "simulation/simulation_params.h"

#include <cstddef>

#include "dataset/mcd_text.h"
#include "foundation/format_text.h"
#include "foundation/random_numbers.h"

namespace {

constexpr int kDefaultMarkers = 12;
constexpr int kDefaultSpacing = 10;
constexpr double kDefaultTraitMean = 36.85;
// Below this additive share the entered V(i) and V(d) are dropped.
constexpr double kSmallestAdditiveShare = 0.1;

bool IsBackcross(int cross) { return cross == kSimCrossB1 || cross == kSimCrossB2; }

}  // namespace

// All 200 chromosomes get 12 labels, not just the 3 in use, so raising m_chromnum needs no new
// labels while the marker counts stay at 12. The position lists start empty.
CSimulationParams::CSimulationParams()
    : m_markernum(kSimMaxChromosomes, kDefaultMarkers),
      m_markervar(kSimMaxChromosomes, 0),
      m_markerspace(kSimMaxChromosomes, kDefaultSpacing),
      m_markerpos(kSimMaxChromosomes),
      m_markername(kSimMaxChromosomes),
      m_traitmean(kSimMaxTraits, kDefaultTraitMean),
      m_traitqtl(kSimMaxTraits, 0),
      m_heritability(kSimMaxTraits, 0.0),
      m_viratio(kSimMaxTraits, 0.0),
      m_vdratio(kSimMaxTraits, 0.0) {
  for (int c = 0; c < kSimMaxChromosomes; ++c) {
    auto& labels = m_markername[static_cast<std::size_t>(c)];
    labels.reserve(kDefaultMarkers);
    for (int m = 0; m < kDefaultMarkers; ++m) labels.push_back(DefaultMarkerLabel(c, m));
  }
  SizeTraitArrays();
}

const char* CSimulationParams::CrossName() const {
  switch (m_cross) {
    case kSimCrossB2:
      return "B2";
    case kSimCrossSF2:
      return "SF2";
    // A code outside the three, such as the -1 of SimCrossCode, also reads as B1.
    default:
      return "B1";
  }
}

// Lowering a count discards the entries past it: going from 3 traits to 1 and back to 3 leaves
// traits 2 and 3 with zero matrices and empty position lists. m_traitqtl is not touched.
void CSimulationParams::SizeTraitArrays() {
  const auto traits = static_cast<std::size_t>(m_traitnum);
  const auto chromosomes = static_cast<std::size_t>(m_chromnum);
  m_chromqtl.resize(traits);
  m_qtlpos.resize(traits);
  for (std::size_t t = 0; t < traits; ++t) {
    m_chromqtl[t].resize(chromosomes, 0);
    m_qtlpos[t].resize(chromosomes);
  }
  m_qtlcorr.resize(traits, QtlMatrix{});
  m_bceffect.resize(traits, QtlMatrix{});
  m_addmatrix.resize(traits, QtlMatrix{});
  m_dommatrix.resize(traits, QtlMatrix{});
}

std::vector<double> CSimulationParams::QtlPositions(int trait) const {
  std::vector<double> positions;
  for (const auto& chromosome : m_qtlpos[static_cast<std::size_t>(trait)]) {
    positions.insert(positions.end(), chromosome.begin(), chromosome.end());
  }
  return positions;
}

// Takes the list lengths from m_qtlpos, as QtlPositions does, so entry i of both results is the
// same QTL: positions {10, 40}, {} and {25} give chromosomes 0, 0, 2.
std::vector<int> CSimulationParams::QtlChromosomes(int trait) const {
  std::vector<int> chromosomes;
  const auto& perChromosome = m_qtlpos[static_cast<std::size_t>(trait)];
  for (std::size_t c = 0; c < perChromosome.size(); ++c) {
    chromosomes.insert(chromosomes.end(), perChromosome[c].size(), static_cast<int>(c));
  }
  return chromosomes;
}

std::string DefaultMarkerLabel(int c, int m) { return FormatText("MK-%d-%d", c + 1, m + 1); }

int SimCrossCode(const std::string& name) {
  if (name == "B1") return kSimCrossB1;
  if (name == "B2") return kSimCrossB2;
  if (name == "SF2") return kSimCrossSF2;
  return -1;
}

// Overwrites V(i) and V(d) with their ratios, so a second call would divide the ratios again. For
// an SF2 with h^2 0.5 and V(i) and V(d) both 0.1, the share is 0.3 and both ratios become about
// 0.33. The settings need an entry for each of the m_traitnum traits.
void ApplyVarianceSettings(CSimulationParams& params,
                           const std::vector<CSimEffectSettings>& settings) {
  for (int k = 0; k < params.m_traitnum; ++k) {
    const auto t = static_cast<std::size_t>(k);
    const double h2 = params.m_heritability[t];
    double vi = params.m_viratio[t];
    double vd = IsBackcross(params.m_cross) ? 0.0 : params.m_vdratio[t];
    double share = h2 - vd - vi;
    // With h^2 0.15, V(i) 0.1 and no V(d), the share would be 0.05, so V(i) is dropped and the
    // share becomes 0.15. The division below then relies on h^2 being above 0.
    if (share < kSmallestAdditiveShare) {
      vi = 0.0;
      vd = 0.0;
      share = h2;
    }
    params.m_viratio[t] = vi / share;
    params.m_vdratio[t] = vd / share;
    const CSimEffectSettings& effects = settings[t];
    if (!effects.m_on[kSimEpistatic] ||
        (!effects.m_on[kSimAdditive] && !effects.m_on[kSimDominance])) {
      params.m_viratio[t] = 0.0;
    }
  }
}

std::string QtlCountProblem(int trait) {
  return FormatText("Trait %d must have between 0 and %d QTL. ", trait + 1, kSimMaxQtl);
}

std::string HeritabilityProblem(int trait) {
  return FormatText("The heritability of trait %d must lie between 0 and 1. ", trait + 1);
}

std::string NoGeneticVarianceProblem(int trait) {
  return FormatText("The QTL effects of trait %d give it no genetic variance. ", trait + 1);
}

std::string CheckStudyCounts(const CSimulationParams& params) {
  // A replicate of more individuals would be written, but no source-data
  // file may hold them.
  if (params.m_samplesize < 1 || params.m_samplesize > kMaxSampleSize) {
    return FormatText("The sample size must lie between 1 and %d. ", kMaxSampleSize);
  }
  if (params.m_repnum < 1 || params.m_repnum > kSimMaxReplicates) {
    return FormatText("The number of replicates must lie between 1 and %d. ", kSimMaxReplicates);
  }
  if (params.m_chromnum < 1 || params.m_chromnum > kSimMaxChromosomes) {
    return FormatText("The number of chromosomes must lie between 1 and %d. ",
                      kSimMaxChromosomes);
  }
  // m_markernum holds kSimMaxChromosomes entries, so this loop relies on the chromosome check
  // above to stay inside it.
  for (int c = 0; c < params.m_chromnum; ++c) {
    const int markers = params.m_markernum[static_cast<std::size_t>(c)];
    if (markers < 1 || markers > kSimMaxMarkers) {
      return FormatText("Chromosome %d must have between 1 and %d markers. ", c + 1,
                        kSimMaxMarkers);
    }
  }
  if (params.m_traitnum < 1 || params.m_traitnum > kSimMaxTraits) {
    return FormatText("The number of traits must lie between 1 and %d. ", kSimMaxTraits);
  }
  return {};
}

std::string CheckSimulationStudy(const CSimulationParams& params) {
  // The loop below indexes arrays of kSimMaxTraits entries, so the trait count has to pass first.
  if (std::string problem = CheckStudyCounts(params); !problem.empty()) return problem;
  for (int t = 0; t < params.m_traitnum; ++t) {
    const int qtl = params.m_traitqtl[static_cast<std::size_t>(t)];
    if (qtl < 0 || qtl > kSimMaxQtl) return QtlCountProblem(t);
    const double h2 = params.m_heritability[static_cast<std::size_t>(t)];
    // The negated range also refuses a NaN, which fails both comparisons.
    if (!(h2 > 0.0 && h2 < 1.0)) return HeritabilityProblem(t);
  }
  return {};
}

void StartSimulationDraws(CSimulationParams& params) {
  params.m_seed = ValidRandomSeed(params.m_seed);
  ResetRandomNormal();
}
