#pragma once
// CMtMimSparseModel: the multi-trait MIM model for larger QTL counts. Each
// individual keeps only the genotype configurations whose prior stays above
// 0.0001 while the QTL probabilities are multiplied in (with one QTL every
// configuration is kept); the design rows are those of the configurations
// that some individual keeps. It also clamps QTL positions to the map and
// offers equality constraints, per-QTL masks and the null log-likelihood.

#include "analyses/multitrait_mim/mt_mim_model.h"

// A partial product of QTL probabilities at or below this drops the
// configuration for that individual.
inline constexpr double kMtMimSparseThreshold = 0.0001;

class CMtMimSparseModel : public CMtMimModelBase {
 public:
  CMtMimSparseModel(const int* qtlCounts, const CMtMimData* data, std::string name);

  // As the base, each position clamped: a position that is not >= 0 becomes
  // 1.0, one beyond the last marker of its chromosome that position - 1.0.
  void SetQtlPositions(int population, const int* chromosomes, const double* positions) override;

  // Installs the groups whose effects the fit holds equal (each group one
  // common value, fitted with the residual covariances as every other
  // effect is); an empty list removes the constraints. A member that names no included effect of the
  // model (as its effects are chosen now) is refused with a UserError, and
  // the constraints stay as they were.
  void SetEqualityConstraints(const std::vector<std::vector<MtMimEffectRef>>& groups);
  bool HasIncludedEffect(const MtMimEffectRef& member) const;

  // Sets to 1 the trait's mask entry of every included effect of the QTL:
  // its main effects and the pair effects of its pairs.
  void MaskQtlEffects(int population, int trait, int qtl);

  // The log-likelihood of the data without QTL effects at the current means
  // and V (the sum of the individuals' multivariate normal log-densities);
  // also stored in `logLkVal`. NaN, with the failure recorded, when a V has
  // a determinant that is not positive.
  double NullLogLikelihood();

 protected:
  void BuildConfigurationPriors(int population) override;
  void CentringValues(int population, std::vector<double>& centre) const override;
};

inline void LoadTraitPairSparse(CMtMimSparseModel& model, const CSourceData& source, int a, int b) {
  LoadTraitPair(model, source, a, b);
}
