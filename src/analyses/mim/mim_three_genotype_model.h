#pragma once
// CMimThreeGenotypeModel: the MIM likelihood model of crosses whose loci
// have three genotype classes (F2-type generations and their test crosses).
// A QTL genotype is a code 0 (QQ), 1 (Qq) or 2 (qq) with additive design
// value xcode (1, 0, -1) and dominance value zcode (-0.5, 0.5, -0.5); a
// pair's AA, AD, DA and DD values are the products xx, xz, zx and zz of its
// QTL's values. The full parameter layout is, per QTL, its additive and its
// dominance effect (positions 2q, 2q + 1), then the AA, AD, DA and DD
// effects of the pairs in pair order, one block of pairs per kind. Priors
// are the F_t genotype probabilities from all markers of each QTL's
// chromosome, selfed or random-mated as the record's cross is bred.
//
// Calling order: construct (or reuse a model of the right QTL count),
// SetData, SetMainEffects, SetEpistasis, SetQtlPositions, then Fit or
// FitRestricted, then ScoreTestMasked or WriteReport.

#include <cstdint>
#include <vector>

#include "analyses/mim/mim_normal_mixture.h"

// The four epistasis flag arrays of a three-genotype model, one flag per
// pair each.
struct MimEpistasisFlags {
  const int* aa;
  const int* ad;
  const int* da;
  const int* dd;
};

class CMimThreeGenotypeModel : public MimNormalMixture {
 public:
  // A model of qtlCount QTL (0 is taken as 1) for generation t of an F_t
  // cross, on the record's single trait.
  CMimThreeGenotypeModel(int qtlCount, int generation, CMimData* record);

  void SetMainEffects(const int* aflags, const int* dflags);
  void SetEpistasis(const MimEpistasisFlags& flags);

  // Fills qtlprob with the F_t probabilities of generation t of the line of
  // the record's cross (FtLineCross).
  void FillQtlGenotypeProbabilities(int t);
  // Builds the active list and the configuration lists from qtlprob.
  void EnumerateConfigurations();

  // EM fit. reset != 0 starts from zero effects and the trait's mean and
  // standard deviation. Restriction type 1 holds active-list position
  // 2 index, 2 position 2 index + 1, 3 both (while below 2m), 4 position
  // 2m + index (from 2m on); any other type holds nothing. Returns the
  // log-likelihood (NaN when the fit failed, see fitstatus).
  double Fit(int reset, int index, int type);
  // EM fit holding every active-list position j with mask[j] = 1 at 0.
  double FitRestricted(int reset, const int* mask);

  std::vector<int> aflag;   // [m]
  std::vector<int> dflag;   // [m]
  std::vector<int> aaflag;  // [pairs]
  std::vector<int> adflag;
  std::vector<int> daflag;
  std::vector<int> ddflag;
  int effcount[6] = {0, 0, 0, 0, 0, 0};  // active a, d, AA, AD, DA, DD

 protected:
  void FillDesignRow(const uint8_t* codes, double* row) const override;
  ReportLabels SummaryLabels() const override;

 private:
  void BuildActiveList();
  double RunFit(int reset, const std::vector<uint8_t>& held);
};
