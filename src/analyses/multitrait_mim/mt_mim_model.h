#pragma once
// The multi-trait, multi-population MIM models. Each population of a
// CMtMimData block has its own individuals, traits and QTL; the model chooses
// which main and epistatic QTL effects it contains and fits, per population,
// the trait means, the residual variance-covariance matrix V of the traits
// and the effect of every contained effect on every trait, by EM over the
// genotype configurations of each individual's QTL.
//
// Two classes share this base: CMtMimModel keeps every configuration of
// every individual, CMtMimSparseModel (mt_mim_sparse_model.h) only those
// whose prior probability stays above a threshold. Both store, per
// population, each individual's configurations as entries (configuration
// slot, prior, posterior) and one design row per distinct configuration, so
// the fit is the same code for both.
//
// Cross kinds: Design III data (3 classes) have the effect kinds "Additive",
// "Dominant", "AA+DD", "AD+DA", but the model has no design coding for them:
// their fits fail with kMtMimDesignIIIRefused instead of reporting effects
// of 0; two genotype classes
// "Additive", "AA"; three classes "Additive", "Dominant", "AA", "AD", "DA",
// "DD". The first c - 1 kinds are main kinds (one effect per QTL), the others
// epistatic kinds (one effect per pair (i, j), i < j, in the order (0,1),
// (0,2), ..., (m-2,m-1)). The flat effect list runs kind by kind, within a
// kind by QTL or pair. Genotype codes: two classes additive -0.5, +0.5;
// three classes additive -1, 0, +1 and dominance -0.5, +0.5, -0.5. The
// configuration index of genotypes (g0, ..., g(m-1)) is
// g0 c^(m-1) + ... + g(m-1): QTL 0 is the most significant digit.
//
// Missing trait values (the exact missing value) keep an individual out of
// its population's fit: the likelihood, the estimates and their divisors use
// the individuals whose selected traits are all present (the fit's
// individuals); the reports still list every individual.
//
// A fit fails visibly when the data are Design III data, when a QTL is on a
// chromosome the map does not have or off its chromosome's markers, when a
// population has no fit individual, when a residual covariance matrix has a
// determinant that is not positive, or when the log-likelihood is not
// finite: FitFailed() is then true, FitMessage()
// says why, the means and V are those the fit started from, `logLkVal` and
// the returned value are NaN, and the report and the dump sections write the
// message in place of values.
//
// The model keeps a pointer to its data block, which must outlive it, and a
// file name to which the dump sections append (callers pass their result
// file). A model is used by one thread at a time.

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "analyses/mim/mt_mim_data.h"

class CSourceData;

inline constexpr int kMtMimMaxEmIterations = 200;

inline constexpr char kMtMimDesignIIIRefused[] =
    "Multi-trait MIM cannot analyse Design III data: its QTL effects have no design coding";

// One effect of the flat list: its kind, its index within the kind (QTL for a
// main kind, pair for an epistatic kind) and its QTL (second -1 for a main
// effect).
struct MtMimEffectDescriptor {
  int kind = 0;
  int index = 0;
  int qtl1 = 0;
  int qtl2 = -1;
};

// One effect of one trait of one population (an equality-constraint member):
// the effect is an index into the population's included effects.
struct MtMimEffectRef {
  int population = 0;
  int trait = 0;
  int effect = 0;
};

struct MtMimQtlPair {
  int first = 0;
  int second = 0;
};

// One individual's stored configurations: entries [begin, end).
struct MtMimEntryRange {
  int begin = 0;
  int end = 0;
};

// Everything the model holds for one population. Matrices are row-major
// vectors; [trait] vectors hold one vector per trait.
struct CMtMimPopulation {
  int m_indnum = 0;          // individuals N
  int m_mtnum = 0;           // traits T
  int m_qtlnum = 0;          // QTL m (a requested 0 becomes 1)
  int64_t m_qtlcomb = 0;     // dense: c^m configurations; sparse: the work-list capacity
  int m_epnum = 0;           // QTL pairs m(m-1)/2
  int m_teffnum = 0;         // effects of the flat list
  int m_tqenum = 0;          // sum of m_qenum (= m_teffnum)
  std::vector<int> m_qenum;  // effects per kind

  std::vector<int> qtlchr;     // [qtl], 0-based
  std::vector<double> qtlpos;  // [qtl], cM

  std::vector<std::vector<int>> flags;                   // [kind][effect within kind], 1 = included
  std::vector<int> flatFlags;                            // [flat effect]
  int included = 0;                                      // nE
  std::vector<int> includedEffects;                      // flat index of each included effect
  std::vector<MtMimQtlPair> pairs;                       // every pair in pair order
  std::vector<std::vector<MtMimQtlPair>> includedPairs;  // [epistatic kind]
  std::vector<MtMimEffectDescriptor> descriptors;        // [flat effect]

  std::vector<std::vector<double>> traits;  // [trait][individual]
  std::vector<int> markerCodes;             // N x total markers, for the dump
  std::vector<int> fitIndividuals;          // individuals with every trait present

  // Genotype probabilities [qtl][individual][class] and the configurations.
  std::vector<double> qq;
  std::vector<int64_t> slotConfig;    // configuration index of each slot
  std::vector<double> design;         // slots x nE: design values of the included effects
  std::vector<MtMimEntryRange> rows;  // [individual]
  std::vector<int> entrySlot;
  std::vector<double> prior;  // PI
  std::vector<double> post;   // updated PI

  std::vector<std::vector<double>> fullEffects;  // [trait][flat effect]
  std::vector<std::vector<double>> effect;       // [trait][included effect]
  std::vector<std::vector<double>> mask;         // [trait][included effect], 1 = held at 0
  std::vector<std::vector<double>> v0;           // [trait][included effect]
  std::vector<double> vv;                        // nE x nE
  std::vector<double> mean;                      // T
  std::vector<double> var;                       // T x T, residual V
  std::vector<double> qgtt;                      // T x T
  std::vector<double> rgtt;                      // T x T
  std::vector<std::vector<double>> gvcov;        // [trait] nE x nE
  std::vector<double> phenoPopulationMean;       // T x T
  std::vector<double> phenoEstimatedMean;        // T x T

  // Fit work space, sized at the start of a fit.
  std::vector<double> expectedDesign;  // [individual] x nE, posterior means of the design rows
  std::vector<double> designSum;       // nE: sum over the fit's individuals of expectedDesign
  std::vector<double> traitSum;        // T: sum of each trait's values
  std::vector<double> traitDesignSum;  // T x nE: sum of y times expectedDesign
  std::vector<double> slotWeight;      // [slot]: sum of the posteriors
  std::vector<double> slotGenetic;     // [slot] x T: design row times effects
  std::vector<double> inverseVar;      // T x T
  // The effects the fit holds at 0 or ties (set at its start): the tie group
  // of each trait's effect (T x nE, -1 for none), and per effect whether a
  // trait holds or ties it; work space of their steps.
  std::vector<int> tiedGroup;
  std::vector<char> restrictedEffect;  // nE
  std::vector<double> normalResidual;  // T
  std::vector<int> freeTraits;         // T
  std::vector<double> freeSystem;      // T x T
  std::vector<double> freeStep;        // T

  int Included() const { return included; }
  int SlotCount() const { return static_cast<int>(slotConfig.size()); }
};

class CMtMimModelBase {
 public:
  CMtMimModelBase(const CMtMimModelBase&) = delete;
  CMtMimModelBase& operator=(const CMtMimModelBase&) = delete;
  virtual ~CMtMimModelBase() = default;

  // Start values: per population the trait means and the sample covariance
  // matrix V (divisor n - 1) of the fit's individuals, every effect 0.
  void ComputeTraitMoments();

  // Every main (or epistatic) flag of every population becomes `value`.
  void SetAllMainEffects(int value);
  void SetAllEpistasis(int value);
  // flags[population][epistatic kind][pair]: values 0 and 1 are copied,
  // others leave the flag as it is. Missing entries change nothing.
  void SetEpistasis(const std::vector<std::vector<std::vector<int>>>& flags);

  // The m chromosome indexes (0-based) and positions (cM) of population p.
  virtual void SetQtlPositions(int population, const int* chromosomes, const double* positions);

  // The trait's mask: one value per included effect (further values are
  // ignored, missing ones count as 0); 1 holds the effect at 0 in the fit.
  void SetEffectMask(int population, int trait, std::span<const int> values);
  void ClearEffectMasks();

  // Writes `values` (one per individual) into trait column `trait` of
  // population p.
  void SetTraitColumn(int population, int trait, std::span<const double> values);

  // EM fit; `extra` 1 also computes the genetic and phenotypic
  // (co)variances; a non-empty report name writes the report there. Returns
  // `logLkVal`.
  double Fit(int extra, const std::string& reportName);

  // Appends dump section 0 or 10 to 15 (mt_mim_report.cpp) to the model's
  // file; `argument` is section 12's iteration count.
  void DumpToFile(int section, int argument) const;
  // The report "Result of Mt-MIM analysis", written to `out`.
  void WriteReport(std::FILE* out);

  bool FitFailed() const { return m_fitFailed; }
  const std::string& FitMessage() const { return m_fitMessage; }
  const CMtMimPopulation& Pop(int p) const { return m_pops[p]; }
  // Individuals of population p left out of the last fit (or of the trait
  // moments) because one of their selected traits is missing.
  int LeftOutIndividuals(int p) const {
    return m_pops[p].m_indnum - static_cast<int>(m_pops[p].fitIndividuals.size());
  }
  // A line per population that leaves individuals out, saying how many
  // ("" when none does): "\n%d individual(s) of population %d left out of
  // the fits: a selected trait is missing\n".
  std::string LeftOutNote() const;
  const std::string& KindName(int kind) const { return m_kindNames[kind]; }
  int EpistaticKinds() const { return m_efftypenum - m_crosstype + 1; }
  int MainKinds() const { return m_crosstype - 1; }
  const CMtMimData& Data() const { return *m_data; }
  const std::string& FileName() const { return m_name; }

  int m_popnum = 0;
  int m_chrnum = 0;
  std::vector<int> m_mknum;
  int m_tmknum = 0;
  int m_crosstype = 2;  // genotype classes c
  int m_crogenum = 0;   // generation
  int m_croflag = 1;
  int m_efftypenum = 2;
  double logLkVal = 0.0;
  double m_lr = 0.0;     // 2 (last - first log-likelihood) of the last converged fit
  int m_iterations = 0;  // E-steps of the last fit (201 when it did not converge)
  int m_extra = 0;       // the extra-statistics flag of the last Fit
  int m_noQtl = 0;       // 1 when a population was given 0 QTL

 protected:
  // Builds every table; the QTL counts hold one entry per population of the
  // block.
  CMtMimModelBase(const int* qtlCounts, const CMtMimData* data, std::string name);

  // The configuration entries and priors of population p from its "QQ"
  // probabilities, and the slots' configuration indexes.
  virtual void BuildConfigurationPriors(int population) = 0;
  // The centring value of each included effect for the genetic variances.
  virtual void CentringValues(int population, std::vector<double>& centre) const = 0;

  // The fit without its statistics and report; `fixGeneration` replaces a
  // generation of 0 by 1 first. kEmNoQtl: a population was given no QTL and
  // the fit stopped after its first E-step.
  enum EmStatus { kEmDone, kEmNoQtl, kEmFailed };
  int RunEm(bool fixGeneration);
  // One E-step over all populations; false (and the failure recorded) when
  // it does not give a finite log-likelihood.
  bool EStep();
  // Design value of an effect in the configuration whose QTL genotypes
  // (class indexes) are `digits`.
  double DesignValue(const MtMimEffectDescriptor& effect, const int* digits) const;
  // The individuals whose selected traits are all present.
  static void UpdateFitIndividuals(CMtMimPopulation& pop);
  // Fills the slots' design rows of the included effects.
  void BuildDesignRows(CMtMimPopulation& pop) const;
  // Per individual the posterior (or prior) mean of its design row.
  void ExpectedDesign(const CMtMimPopulation& pop, const std::vector<double>& weights,
                      std::vector<double>& out) const;
  // The genetic and phenotypic (co)variances of every population.
  void ComputeGeneticVariances();
  void ComputePhenotypicVariances();
  void Fail(const std::string& message);

  // QTL genotype probabilities (mt_mim_genotype_probabilities.cpp); false
  // (and the fit failed) for a QTL on a chromosome the map does not have or
  // off its chromosome's markers.
  bool ComputeQtlProbabilities();
  bool ComputeHalfSibProbabilities();
  // Prior class frequencies of the cross at the model's generation.
  void ClassPrior(double* prior) const;

  // The recount after a flag change.
  void Recount(CMtMimPopulation& pop, bool pairsChanged);
  void ResizeEffects(CMtMimPopulation& pop);

  const CMtMimData* m_data;
  std::string m_name;
  std::vector<CMtMimPopulation> m_pops;
  std::vector<std::string> m_kindNames;
  double m_additive[3] = {0, 0, 0};
  double m_dominance[3] = {0, 0, 0};
  bool m_fitFailed = false;
  std::string m_fitMessage;
  int m_emSteps = 0;  // E-steps of the last RunEm

  // Equality constraints: groups of effects held equal by the fit.
  std::vector<std::vector<MtMimEffectRef>> m_equalityGroups;

 private:
  void MStep();
  // The posterior design moments of the M-step.
  void AccumulateMoments(CMtMimPopulation& pop);
  // One sweep over every trait's effects; returns the largest change.
  double SweepEffects(CMtMimPopulation& pop);
  // Effect a of every trait from the trait's own sums (no trait holds or
  // ties it); returns the largest change.
  double StepEffectOfEachTrait(CMtMimPopulation& pop, int a);
  // Effect a where a trait holds or ties it (mt_mim_restricted_effects.cpp):
  // the other traits' values weighted by the residual covariance.
  double StepRestrictedEffect(CMtMimPopulation& pop, int a);
  // The common value of every tie group; returns the largest change.
  double UpdateTiedEffects();
  // The tie groups and restricted effects of the population at the start
  // of a fit.
  void MarkRestrictedEffects(CMtMimPopulation& pop, int population) const;
  double UpdateMeans(CMtMimPopulation& pop);
  void UpdateVariance(CMtMimPopulation& pop);
  void PrepareFit();
};

// The dense model: every configuration of every individual.
class CMtMimModel : public CMtMimModelBase {
 public:
  CMtMimModel(const int* qtlCounts, const CMtMimData* data, std::string name);

  // The same EM without the generation fix-up, the statistics and the
  // report; returns `logLkVal`.
  double FitQuiet();

  // Population p's first trait takes column `column` of the table
  // [population][individual][trait] (individual i takes individual
  // order[i]'s value in the permuted form).
  void SetTraitValues(const std::vector<std::vector<std::vector<double>>>& table, int population,
                      int column);
  void SetTraitValuesPermuted(std::span<const int> order,
                              const std::vector<std::vector<std::vector<double>>>& table,
                              int population, int column);

  // The share of trait 0's variance of population 0 that the first included
  // effect explains over configurations 0 and 1 (the one-QTL two-class
  // model of the half-sib scans); stored in m_explained.
  void ExplainedVariance();
  double m_explained = 0.0;

 protected:
  void BuildConfigurationPriors(int population) override;
  void CentringValues(int population, std::vector<double>& centre) const override;
};

// The trait values of traits a and b of the data set (of the population that
// the model's block selects first) into trait columns 0 and 1 of the model's
// first population; nothing when that population has fewer than two traits.
void LoadTraitPair(CMtMimModelBase& model, const CSourceData& source, int a, int b);
inline void LoadTraitPairDense(CMtMimModel& model, const CSourceData& source, int a, int b) {
  LoadTraitPair(model, source, a, b);
}
