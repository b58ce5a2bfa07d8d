#pragma once
// The single-trait MIM likelihood that the two-genotype and three-genotype
// models share: an individual with present trait value y and QTL-genotype
// configuration c has y = mean + beta . x(c) + e, e normal with standard
// deviation sigma, and its likelihood is the mixture over its kept
// configurations weighted by their priors. The model classes supply the
// genotype probabilities of their QTL and the design row x(c) of a
// configuration over their active effects; this class holds the data, the
// configurations and the parameters, and does the E-step, the M-step (one
// Gauss-Seidel sweep over the normal equations, then mean and sigma), the
// masked efficient-score test and the breeding-value report.
//
// Per-configuration work is done once per distinct configuration (see
// MimConfigurations): the design rows are built once per fit, genetic values
// once per parameter change, and the normal equations from the weights
// summed per distinct configuration. Work arrays are sized once per model
// and fit, so iterations allocate nothing.
//
// Results are public members with the names the callers know; callers read
// them after a fit and may set `beta` before a score test.

#include <cstdint>
#include <ostream>
#include <vector>

#include "analyses/mim/mim_configurations.h"
#include "analyses/mim/mim_data.h"
#include "analyses/mim/mim_parameters.h"
#include "analyses/mim/symmetric_inverse.h"
#include "foundation/matrix.h"

// How the last fit or test ended. A failed one has a log-likelihood or
// estimates that are not finite, a residual variance that is not positive,
// or a zero pivot in its normal equations or information matrix; callers
// treat it as a failed fit. A stopped fit (Design III) was told to stop.
enum MimFitStatus { kMimFitConverged, kMimFitIterationLimit, kMimFitFailed, kMimFitStopped };

// Iterations of one fit at most; the relative change of the log-likelihood
// below which it has converged.
inline constexpr int kMimMaxIterations = 200;
inline constexpr double kMimConvergence = 1e-8;
// The standard normal density's constant as the models use it.
inline constexpr double kMimNormalDensity = 0.3989422734164849;

// The state of an EM fit after an E-step: kMimFitFailed for a
// log-likelihood that is not finite, kMimFitConverged when it changed by less
// than kMimConvergence relative to the previous one, else
// kMimFitIterationLimit (the fit goes on).
MimFitStatus ConvergenceAfterEStep(double loglik, double previous);

class MimNormalMixture {
 public:
  virtual ~MimNormalMixture() = default;
  MimNormalMixture(const MimNormalMixture&) = delete;
  MimNormalMixture& operator=(const MimNormalMixture&) = delete;

  // Attaches another record of the same data set (another trait or a
  // resampled copy); the per-individual storage follows its number of
  // present trait values. Mean and sigma keep their values until a fit.
  void SetData(CMimData* record);

  // Takes another model's individuals on the same record: its trait values
  // and the individuals whose half-sib grid probabilities they read (a
  // worker's copy of a resampled model).
  void CopyIndividuals(const MimNormalMixture& other);

  // QTL positions: chromosome chrom[q] (0-based) at pos[q] cM, kept within
  // [0, last marker of the chromosome - 0.1 cM].
  void SetQtlPositions(const int* chrom, const double* pos);

  // Tests jointly the active effects k < paramnum with mask[k] = 1 at the
  // model's current parameters (the last fit's, usually with the tested
  // effects held at zero): writes each individual's efficient-score
  // contribution of tested effect l into contrib[l][i] (rows of validnum
  // entries), sets scoresum, scoreouter, scoreinv and scorestat and returns
  // the statistic. mask has paramnum + 2 entries; the last two (mean,
  // variance) are set to 0. With nothing marked, the effect at position
  // qtlnum - 1 (the last active effect when there are fewer) is tested.
  // A singular information matrix or sum of outer products fails the test:
  // fitstatus kMimFitFailed and a statistic that is not a number.
  double ScoreTestMasked(double* const* contrib, int* mask);

  // The breeding-value report of the last fit: for each individual its kept
  // configurations in descending order of posterior weight, their design
  // rows and contributions (detail), and at most five of them (summary).
  // Sets gvalue.
  void WriteReport(std::ostream& detail, std::ostream& summary);

  // Kept configurations of present individual i (posterior weights after a
  // fit, priors after an enumeration).
  int ConfigurationCount(int i) const { return configurations_.Count(i); }
  double ConfigurationWeight(int i, int k) const { return configurations_.Weights(i)[k]; }
  int ConfigurationCode(int i, int q, int k) const {
    return configurations_.Codes(configurations_.Ids(i)[k])[q];
  }
  // Genotype probability of code g of QTL q for present individual i.
  double QtlProbability(int q, int i, int g) const {
    return qtlprob[(static_cast<size_t>(q) * validnum + i) * classes_ + g];
  }

  CMimData* data = nullptr;  // borrowed
  int mapfunc = 1;
  int qtlnum = 0;
  int pairnum = 0;
  int generation = 0;
  int indnum = 0;
  int validnum = 0;
  std::vector<double> yval;  // the present trait values in individual order
  double mean = 0.0;
  double sigma = 0.0;
  double loglik = 0.0;
  std::vector<int> qtlchrom;
  std::vector<double> qtlpos;
  std::vector<MimQtlPair> pairs;
  int paramnum = 0;
  std::vector<int> active;      // full-layout positions of the active effects
  std::vector<double> beta;     // their values, in the same order
  double threshold = 1e-6;      // prior weight a kept configuration exceeds
  int capacity = 0;             // configurations one individual may keep
  std::vector<double> qtlprob;  // [q][present individual][code]
  std::vector<double> gvalue;   // posterior mean genetic value per present individual

  // Results of the last score test.
  double usum = 0.0;
  double usumsq = 0.0;
  double scorestat = 0.0;
  CMatrix scoresum;
  CMatrix scoreouter;
  CMatrix scoreinv;

  // How the last fit ended, its iterations, the individuals that kept no
  // configuration because they had more than `capacity` of them, and the
  // share of the trait variance it explains: 1 - sigma^2 / the variance of
  // the trait (divisor n).
  MimFitStatus fitstatus = kMimFitConverged;
  int iterations = 0;
  int droppedindividuals = 0;
  double rsquared = 0.0;

 protected:
  // m QTL (0 makes one), `classes` genotype codes per QTL, `layoutSize`
  // positions in the full parameter layout, at most `capacity` kept
  // configurations per individual.
  MimNormalMixture(int qtlCount, int classes, int layoutSize, int capacity, int generation,
                   CMimData* record);

  // The design row of a configuration (its m codes) over the active list.
  virtual void FillDesignRow(const uint8_t* codes, double* row) const = 0;

  // The texts in which the models' breeding-value summaries differ: the
  // legend of the genotype digits and the label of the weighted-sum line
  // with the blanks behind it.
  struct ReportLabels {
    const char* genotypeLegend;
    const char* weightedSum;
  };
  virtual ReportLabels SummaryLabels() const = 0;

  // Ends the run through the fatal-error path when a QTL names a chromosome
  // the record does not have.
  void CheckQtlChromosomes() const;
  // Positions of the present individuals in the record.
  const std::vector<int>& PresentIndividuals() const { return present_; }

  // Start values: every active effect 0, the mean and the standard
  // deviation (divisor n - 1) of the trait.
  void ResetStartValues();
  // Enumerates the configurations from qtlprob and builds the design rows
  // of the active list; every fit calls it once after filling qtlprob.
  void PrepareConfigurations();
  // Posterior weights from the priors at the current parameters; sets
  // loglik (an individual whose likelihood is at most 1e-308 adds nothing).
  void EStep();
  // Drops configurations of posterior weight below 0.1 x threshold.
  void PruneConfigurations();
  // Normal equations from the working weights and one Gauss-Seidel sweep
  // over the active effects; held[k] != 0 keeps effect k at 0. False on a
  // zero pivot.
  bool SweepEffects(const std::vector<uint8_t>& held);
  // gvalue, mean and sigma after a sweep.
  void UpdateMeanAndSigma();
  // True when loglik, beta, mean and sigma are finite and sigma positive.
  bool EstimatesAreSound() const;
  // After a fit: marks it failed (and returns NaN) or stores rsquared and
  // returns loglik.
  double FinishFit(bool failed);
  // The log-likelihood of the trait under the normal of the current mean and
  // sigma, without QTL.
  double NullLogLikelihood() const;
  // Genetic value of each distinct configuration at the current beta.
  void ComputeConfigurationValues();

  // Sums over the working configurations at the current parameters, r the
  // residual y - mean - x . beta: the weights, weighted residuals and
  // weighted squared residuals in total, and the design moments
  // nmat = sum w x x', MomentX() = sum w x and MomentRX() = sum w r x. They
  // are summed per distinct configuration.
  struct WeightSums {
    double weight = 0.0;
    double residual = 0.0;
    double squaredResidual = 0.0;
  };
  WeightSums SumDesignMoments();
  const std::vector<double>& MomentX() const { return momentX_; }
  const std::vector<double>& MomentRX() const { return momentRX_; }
  // Design row of distinct configuration d.
  const double* DesignRow(int d) const {
    return design_.data() + static_cast<size_t>(d) * paramnum;
  }

  int classes_;
  MimConfigurations configurations_;
  // For each present slot, the data-set individual whose half-sib grid
  // probabilities it reads: the record's present individuals after
  // SetData, the individual a bootstrap drew into the slot after a
  // resample. Marker genotypes move with the resample; the grid, shared
  // with the data set, stays indexed by the data set's individuals.
  std::vector<int> gridIndividuals_;
  std::vector<double> nmat;  // paramnum x paramnum, row-major
  std::vector<double> nrhs;

 private:
  void CountPresentValues();
  // The information matrix over (effects, mean, variance) at the current
  // parameters, (paramnum + 2)^2, row-major.
  void FillInformationMatrix(std::vector<double>& h);
  // The scores of individual i over (effects, mean, variance).
  void IndividualScores(int i, double* scores) const;

  std::vector<int> present_;
  std::vector<double> design_;              // distinct configuration x paramnum
  std::vector<double> configurationValue_;  // genetic value per distinct configuration
  std::vector<double> weightByConfiguration_;
  std::vector<double> residualByConfiguration_;
  std::vector<double> momentX_;
  std::vector<double> momentRX_;
  SymmetricInverse inverse_;
};
