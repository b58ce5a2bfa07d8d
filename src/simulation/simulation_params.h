#pragma once
// The record of one simulation study: the cross, the sample size, the random
// seed, the replicates, the genetic map and, per trait, its mean, heritability,
// variance ratios, QTL and QTL effects. The step dialogs and the
// parameter-adjusting dialog edit it in place, the numerics fill its QTL and
// effect parts, and the replicate writer reads it.
//
// The QTL of a trait are numbered 0 to n-1 in chromosome order and, within a
// chromosome, in position order; the trait's matrices are indexed by these
// numbers:
//   backcross m_bceffect  [i][i] additive effect of QTL i; [i][j] (i < j)
//                         additive-by-additive effect of the pair, mirrored
//                         at [j][i];
//   SF2 m_addmatrix       [i][i] additive, [i][j] (i < j) additive-by-additive,
//                         [j][i] dominance-by-dominance;
//   SF2 m_dommatrix       [i][i] dominance, [i][j] (i < j) additive-by-dominance,
//                         [j][i] dominance-by-additive.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kSimMaxChromosomes = 200;
inline constexpr int kSimMaxMarkers = 500;  // per chromosome
inline constexpr int kSimMaxTraits = 320;
inline constexpr int kSimMaxQtl = 25;  // per trait, and per chromosome of a trait
// At most 1000 replicate files of 1000 replicates each.
inline constexpr int kSimMaxReplicates = 1000000;

// Cross codes.
inline constexpr int kSimCrossB1 = 0;
inline constexpr int kSimCrossB2 = 1;
inline constexpr int kSimCrossSF2 = 2;

// A trait's matrix over its QTL numbers.
using QtlMatrix = std::array<std::array<double, kSimMaxQtl>, kSimMaxQtl>;

// The three kinds of effects, indexes of the CSimEffectSettings groups.
enum SimEffectKind { kSimAdditive = 0, kSimDominance = 1, kSimEpistatic = 2 };
// Sign directions.
inline constexpr int kSimSameSign = 0;
inline constexpr int kSimBothSigns = 1;
// Distributions of effect values.
inline constexpr int kSimEqualEffects = 0;
inline constexpr int kSimNormalEffects = 1;
inline constexpr int kSimGammaEffects = 2;

// The effect choices of one trait, per kind (additive, dominance, epistatic).
struct CSimEffectSettings {
  std::array<int, 3> m_on{};         // 1 when effects of that kind are simulated
  std::array<int, 3> m_direction{};  // kSimSameSign or kSimBothSigns
  std::array<int, 3> m_signratio{};  // n of "1 : n": one negative effect per n positive
  std::array<int, 3> m_distribution{};  // kSimEqualEffects, kSimNormalEffects, kSimGammaEffects
  std::array<double, 3> m_parameter{};  // the distribution's parameter (gamma shape)
};

struct CSimulationParams {
  // The defaults of a new run; every array sized for the default counts.
  CSimulationParams();

  int m_samplesize = 300;
  int m_chromnum = 3;
  std::int32_t m_drawnseed = 301156801;  // the seed last drawn with Ran Seed
  std::int32_t m_seed = 301156801;       // the state every draw of the study advances
  int m_repnum = 1;
  int m_traitnum = 1;
  int m_cross = kSimCrossB1;
  int m_mapfunc = 0;  // 0 Haldane, 1 Kosambi

  // Per chromosome (kSimMaxChromosomes entries).
  std::vector<int> m_markernum;
  std::vector<int> m_markervar;    // variation of the positions, percent of the spacing
  std::vector<int> m_markerspace;  // average spacing, cM
  std::vector<std::vector<double>> m_markerpos;         // [chromosome][marker], cM
  std::vector<std::vector<std::string>> m_markername;  // [chromosome][marker]

  // Per trait (kSimMaxTraits entries).
  std::vector<double> m_traitmean;
  std::vector<int> m_traitqtl;
  std::vector<double> m_heritability;
  std::vector<double> m_viratio;  // V(i) as entered, then Vi / Va
  std::vector<double> m_vdratio;  // V(d) as entered, then Vd / Va

  // Per trait, sized for m_traitnum traits by SizeTraitArrays.
  std::vector<std::vector<int>> m_chromqtl;               // [trait][chromosome]
  std::vector<std::vector<std::vector<double>>> m_qtlpos;  // [trait][chromosome][qtl]
  std::vector<QtlMatrix> m_qtlcorr;    // QTL genotype covariance matrix
  std::vector<QtlMatrix> m_bceffect;   // backcross effects
  std::vector<QtlMatrix> m_addmatrix;  // SF2 additive matrix
  std::vector<QtlMatrix> m_dommatrix;  // SF2 dominance matrix

  // Genotype codes of AA, Aa, aa, A-, a-, --.
  std::array<std::string, 6> m_genocode{"2", "1", "0", "12", "10", "-1"};
  std::string m_qsipath;

  bool IsF2() const { return m_cross == kSimCrossSF2; }
  // "B1", "B2" or "SF2".
  const char* CrossName() const;
  // Sizes the per-trait QTL arrays for m_traitnum traits and m_chromnum
  // chromosomes; what they held is kept.
  void SizeTraitArrays();
  // The trait's QTL positions in QTL-number order (chromosome by chromosome).
  std::vector<double> QtlPositions(int trait) const;
  // The 0-based chromosome of each of the trait's QTL, in QTL-number order.
  std::vector<int> QtlChromosomes(int trait) const;
};

// The default label of marker m of chromosome c (both from 0): "MK-%d-%d"
// with the numbers from 1.
std::string DefaultMarkerLabel(int c, int m);

// The cross code of a cross name ("B1" 0, "B2" 1, "SF2" 2); -1 for any other.
int SimCrossCode(const std::string& name);

// Turns the heritability, V(i) and V(d) entered per trait into the trait's
// variance ratios: a backcross has no V(d); the additive share is h^2 - V(d)
// - V(i), and when it is below 0.1 both become 0 and the share is h^2; then
// m_viratio = V(i) / share and m_vdratio = V(d) / share, and m_viratio is 0
// when the trait simulates no epistatic effects, or neither additive nor
// dominance effects. The heritabilities must have passed
// CheckSimulationStudy.
void ApplyVarianceSettings(CSimulationParams& params,
                           const std::vector<CSimEffectSettings>& settings);

// Why the study's sample size, replicate count, chromosome count, marker
// counts or trait count cannot be simulated (outside the record's
// capacities), or the empty text.
std::string CheckStudyCounts(const CSimulationParams& params);

// The message of CheckStudyCounts, or of a trait whose QTL count lies
// outside 0 to 25 or whose heritability lies outside (0, 1), which would
// give infinite or undefined trait values; else the empty text.
std::string CheckSimulationStudy(const CSimulationParams& params);

// The message for a trait (from 0) whose QTL count lies outside 0 to 25.
std::string QtlCountProblem(int trait);

// The message for a trait (from 0) whose heritability lies outside (0, 1).
std::string HeritabilityProblem(int trait);

// The message for a trait (from 0) whose QTL effects give it no genetic
// variance, so that no residual variance follows from its heritability.
std::string NoGeneticVarianceProblem(int trait);

// The study's draws start here: the seed is moved into the generator's valid
// states and the normal deviates' cached value is dropped, so that a study
// made twice from one seed gives the same data.
void StartSimulationDraws(CSimulationParams& params);
