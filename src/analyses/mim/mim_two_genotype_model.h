#pragma once
// CMimTwoGenotypeModel: the MIM likelihood model of crosses whose loci have
// two genotype classes (backcrosses, test crosses to a parent, recombinant
// inbred lines). A QTL genotype is an index 0 (marker code 2; design value
// +0.5) or 1 (marker code 1; -0.5); a pair's epistatic design value is the
// product of its QTL's values. The full parameter layout is the m main
// effects, then the m(m-1)/2 pairs in pair order. Priors come from the
// flanking markers of each QTL, or for half-sib data from the data set's
// probability tables.
//
// Calling order: construct (or reuse a model of the right QTL count),
// SetData, SetMainEffects, SetEpistasis, SetQtlPositions, then Fit or
// FitRestricted, then a score test or WriteReport.

#include <cstdint>
#include <vector>

#include "analyses/mim/mim_normal_mixture.h"

class CMimTwoGenotypeModel : public MimNormalMixture {
 public:
  // A model of qtlCount QTL on the record's single trait; 0 makes the null
  // model (one QTL, nullflag 1). The generation is only kept.
  CMimTwoGenotypeModel(int qtlCount, int generation, CMimData* record);

  void SetMainEffects(const int* flags);  // m flags; only 1 is active
  void SetEpistasis(const int* flags);    // one flag per pair

  // Fills qtlprob from the flanking markers of each QTL, or from the data
  // set's half-sib probability tables.
  void FillQtlGenotypeProbabilities();
  void FillQtlGenotypeProbabilitiesFromTables();
  // Builds the active list and the configuration lists from qtlprob.
  void EnumerateConfigurations();

  // Maximum-likelihood fit: with resetStart 1 from zero effects and the
  // trait's mean and standard deviation, else from the current values.
  // After emFirst pure EM iterations each iteration tries a scoring step
  // first. Active-list positions heldA and heldB (-1 for none) stay 0.
  // Returns the log-likelihood (NaN when the fit failed, see fitstatus).
  // The null model returns the log-likelihood at its mean and sigma.
  double Fit(int resetStart, int emFirst, int heldA, int heldB);
  // EM fit on the priors Fit reads (flanking markers, or the half-sib
  // grid), holding at 0 every active effect k with mask[k] = 1 (mask has
  // paramnum entries or more).
  double FitRestricted(int resetStart, const int* mask);

  // The efficient-score test of active effect k: contributions U_i into
  // contrib[0..validnum-1]; sets usum, usumsq and scorestat = usum^2 /
  // usumsq.
  double ScoreTestParameter(int k, double* contrib);
  // The test of the last active effect (the last QTL's main effect when no
  // pair is active).
  double ScoreTestNewQtl(double* contrib);

  // Replaces the trait values and the record's genotypes by a bootstrap
  // sample of the source's individuals that have a trait value in the
  // record (the source is a copy of the record), seeded from the clock and
  // a counter that all models share. Each slot then reads the value, the
  // genotypes and, on half-sib data, the grid probabilities of the
  // individual drawn into it.
  void Resample(const CMimData* source);

  int nullflag = 0;
  std::vector<int> aflag;   // [m]
  std::vector<int> aaflag;  // [pairs]
  int effcount[2] = {0, 0};
  std::vector<double> aval;   // main effects after a fit
  std::vector<double> aaval;  // epistatic effects after a fit

 protected:
  void FillDesignRow(const uint8_t* codes, double* row) const override;
  ReportLabels SummaryLabels() const override;

 private:
  void BuildActiveList();
  // One EM iteration: prune, sweep, mean and sigma, E-step. False when the
  // estimates fail.
  bool EmStep(const std::vector<uint8_t>& held);
  // One scoring step (tried at factors 1.0 to 0.2); true when it raised the
  // log-likelihood.
  bool ScoringStep(const std::vector<uint8_t>& held);
  // The EM loop shared by Fit and FitRestricted.
  double RunFit(int resetStart, int emFirst, const std::vector<uint8_t>& held);
  // How this cross reads the symbols AA, Aa, aa: their marker codes (2
  // stands for index 0, 1 for index 1, 0 for the class outside the cross's
  // two), and whether the cross has a side (backcrosses, test crosses to a
  // parent, recombinant inbred lines). A cross with a side passes over a
  // score of code 0, which it cannot produce, like a missing one, and reads
  // a QTL typed on one side only from that side. A cross without one
  // (half-sib data) reads a score of code 0 at its marker, and leaves the
  // QTL at its prior unless both sides give a class.
  struct CrossReading {
    const int* codes;
    bool hasSide;
  };
  CrossReading ReadingOfCross() const;
  // A flank of a QTL for one individual: the code of the nearest marker
  // whose genotype the cross reads (2 or 1, or 0 where code 0 is not passed
  // over), and that marker's index (code -1 and marker -1 when there is
  // none).
  struct Flank {
    int code = -1;
    int marker = -1;
  };
  // The flank from marker k of chromosome c for record individual j,
  // searching outwards in direction step (-1 left, +1 right) past markers
  // whose genotype is missing, dominant or one the cross cannot produce.
  Flank FlankCode(int c, int k, int j, int step, const CrossReading& cross) const;
};
