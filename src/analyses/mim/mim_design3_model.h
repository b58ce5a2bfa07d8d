#pragma once
// CMimDesign3Model: the MIM likelihood model of Design III data. F_t
// individuals of known marker genotypes are each backcrossed to both
// parents; an individual carries two trait values, the means of its progeny
// in the backcross to parent 1 (B1) and to parent 2 (B2). The populations
// share one set of QTL effects, which enter them with coefficients c1 and c2
// differing only in sign; each population has its own mean and residual
// standard deviation.
//
// QTL genotype codes are 0 (AA), 1 (Aa), 2 (aa), with the F_t probabilities
// from all markers of the QTL's chromosome as priors. The parameters are the
// additive effects of the m QTL, their dominance effects, the AA+DD effects
// of the pairs and their AD+DA effects, numbered in this order:
//
//   additive of QTL i   c1 = x[g_i]      c2 = x[g_i]
//   dominance of QTL i  c1 = x[g_i]      c2 = -x[g_i]
//   AA+DD of (i, j)     c1 = w[g_i][g_j]  c2 = w[g_i][g_j]
//   AD+DA of (i, j)     c1 = w[g_i][g_j]  c2 = -w[g_i][g_j]
//
// with x = (1, 0, -1) and w a table that depends on the generation.
// Configurations are kept when their prior exceeds the EM precision.
//
// A trait value within 1e-6 of -0.06789876 is missing: it is not data, so
// its population's density factor is left out of that individual's
// likelihood, and that population's mean and standard deviation count only
// present values.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "analyses/mim/mim_configurations.h"
#include "analyses/mim/mim_normal_mixture.h"
#include "analyses/mim/mim_parameters.h"

struct CMimData;

// The data of a Design III model, handed to it by value.
struct CD3Data {
  int qtlnum = 0;      // 0 to 20; 0 builds the null model
  int generation = 2;  // t of the F_t individuals, at least 2
  int b1trait = 0;     // kept, not used in computing
  int b2trait = 0;
  int indnum = 0;
  // The map, the individuals' marker genotypes and the genotype symbols;
  // borrowed, and must outlive the model.
  const CMimData* markers = nullptr;
  std::vector<double> b1values;  // [individual]
  std::vector<double> b2values;
  int mapfunc = 1;  // 1 Haldane, any other value Kosambi
  std::string name;
  double precision = 1e-6;  // the EM precision
  int adjustw = 0;          // 1: the epistasis weights adjusted for the generation
};

// The parameter kinds of a Design III model.
enum D3ParameterKind { kD3Additive = 0, kD3Dominance = 1, kD3AaDd = 2, kD3AdDa = 3 };

class CMimDesign3Model {
 public:
  explicit CMimDesign3Model(CD3Data data);
  CMimDesign3Model(const CMimDesign3Model&) = delete;
  CMimDesign3Model& operator=(const CMimDesign3Model&) = delete;

  // The first m entries; a negative position becomes 0, one beyond the
  // chromosome's last marker - 0.1 cM that value.
  void SetQtlPositions(const int* chromosome, const double* position);
  void SetMainEffects(const int* additiveFlags, const int* dominanceFlags);
  void SetEpistasis(const int* aaddFlags, const int* addaFlags);
  // Every effect value becomes `value`; the start means and standard
  // deviations are computed again.
  void SetAllEffects(double value);
  void SetEffects(const double* additiveValues, const double* dominanceValues,
                  const double* aaddValues, const double* addaValues);

  // Fills qtlprob with the F_t probabilities of every individual.
  void FillQtlGenotypeProbabilities();
  // Enumerates the configurations from qtlprob.
  void EnumerateConfigurations();

  // EM fit of the active effects; reset != 0 starts from zero effects. The
  // fit tests `stop` (may be null) before every iteration and returns the
  // log-likelihood so far when it is set. On return `iterations` holds the
  // iterations done; with full = 1 the fit also computes xbar1 and v1. The
  // null model returns the log-likelihood at its start values and leaves
  // `iterations` alone. A failed fit returns NaN (see fitstatus).
  double Fit(const std::atomic<bool>* stop, int& iterations, int full, int reset);

  // Kept configurations of individual i.
  int ConfigurationCount(int i) const { return configurations_.Count(i); }
  double ConfigurationWeight(int i, int k) const { return configurations_.Weights(i)[k]; }
  int ConfigurationCode(int i, int q, int k) const {
    return configurations_.Codes(configurations_.Ids(i)[k])[q];
  }
  double QtlProbability(int q, int i, int g) const {
    return qtlprob[(static_cast<size_t>(q) * indnum + i) * 3 + g];
  }
  // The epistasis weight w[g1][g2].
  double EpistasisWeight(int g1, int g2) const { return w_[g1][g2]; }

  // The copied data.
  int qtlnum;
  int pairnum;
  int generation;
  int b1trait;
  int b2trait;
  int indnum;
  int mapfunc;
  std::string name;
  double precision;
  int adjustw;
  const CMimData* markers;
  std::vector<double> b1values;
  std::vector<double> b2values;

  int nullflag = 0;
  int capacity = 0;
  int effcount[4] = {0, 0, 0, 0};  // active additive, dominance, AA+DD, AD+DA
  std::vector<int> qtlchrom;
  std::vector<double> qtlpos;
  std::vector<int> additiveflag;  // [m]
  std::vector<int> dominanceflag;
  std::vector<int> aaddflag;  // [pairs]
  std::vector<int> addaflag;
  std::vector<double> additive;
  std::vector<double> dominance;
  std::vector<double> aadd;
  std::vector<double> adda;
  double mu1 = 0.0;
  double mu2 = 0.0;
  double s1 = 0.0;
  double s2 = 0.0;
  int paramnum = 0;
  std::vector<int> active;   // full parameter number of each active parameter
  std::vector<double> beta;  // the active effects' values
  double loglik = 0.0;
  std::atomic<int> iteration{0};  // the iteration running, for progress displays
  double fittime = 0.0;           // seconds of the last fit
  // -2 lnL plus these gives BIC-M0, AIC, BIC-M1, BIC-M2, BIC-M3 and EMPTY:
  // p ln n, 2p, 2p ln(ln n), 2p ln n, 3p ln n, 0.
  double penalty[6] = {0, 0, 0, 0, 0, 0};
  std::vector<double> qtlprob;  // [q][individual][code]
  std::vector<double> g1;       // fitted genetic values of each individual
  std::vector<double> g2;
  // Results of a full fit: the mean B1 coefficient of each active effect
  // and the genetic variance components (paramnum x paramnum, row-major).
  std::vector<double> xbar1;
  std::vector<double> v1;
  MimFitStatus fitstatus = kMimFitConverged;

 private:
  struct Parameter {
    D3ParameterKind kind;
    int first;   // 0-based QTL; the pair's first for an epistatic effect
    int second;  // -1 for a main effect
  };

  void ComputeStartValues();
  void BuildActiveList();
  // The effect value of full parameter number k.
  double& EffectValue(int k);
  void PackEffects();
  void UnpackEffects();
  // c1 of every active parameter for a configuration.
  void FillCoefficients(const uint8_t* codes, double* c1) const;
  double NullLogLikelihood() const;
  void PrepareConfigurations();
  void ComputeConfigurationValues();
  void EStep();
  // Weights and weighted deviations from the mean of one population's
  // present values, summed per distinct configuration.
  void SumPopulation(const std::vector<double>& y, double mu, std::vector<double>& weight,
                     std::vector<double>& residual) const;
  // S1, S2 (sum w c c' over each population's present values) and r1, r2.
  void BuildNormalEquations();
  // One Gauss-Seidel sweep over the effects; false on a zero pivot.
  bool SweepEffects();
  // g1 and g2 at the current effects.
  void ComputeGeneticValues();
  // A population's mean and standard deviation after the sweep.
  void UpdatePopulation(const std::vector<double>& y, const std::vector<double>& g,
                        const std::vector<double>& s, double& mu, double& sd) const;
  bool MStep();
  void FullFitResults();
  void SetPenalties();
  bool EstimatesAreSound() const;

  std::vector<MimQtlPair> pairs_;
  std::vector<Parameter> parameters_;  // m(m + 1) in the full numbering
  double w_[3][3];
  MimConfigurations configurations_;
  std::vector<int> everyone_;         // 0 .. n - 1
  std::vector<double> coefficients_;  // distinct configuration x paramnum (c1)
  std::vector<double> secondSign_;    // c2 / c1 of each active parameter
  std::vector<double> value1_;        // c1 . beta per distinct configuration
  std::vector<double> value2_;        // c2 . beta
  std::vector<double> s1mat_;         // paramnum x paramnum
  std::vector<double> s2mat_;
  std::vector<double> r1_;
  std::vector<double> r2_;
  std::vector<double> weight1_;  // per distinct configuration
  std::vector<double> weight2_;
  std::vector<double> residual1_;
  std::vector<double> residual2_;
};
