#pragma once
// A reference fit of the interval-mapping mixture model, written for the
// tests apart from the module: a textbook EM algorithm over the expanded data
// (each individual once per QTL genotype, weighted by its posterior) whose
// M-step solves the weighted normal equations of all coefficients at once.

#include <vector>

namespace engine::testing::scan {

// The QTL effects a hypothesis fits. Class means: backcross QQ a, Qq 0; F2
// additive QQ 2a, Qq a, qq 0; dominance Qq d; both QQ 2a, Qq a + d, qq 0.
enum class QtlEffects { kBackcross, kAdditive, kDominance, kBoth };

struct MixtureReference {
  double lr;        // 2 (ln L1 - ln L0)
  double a;         // additive effect
  double d;         // dominance effect
  double variance;  // residual variance
};

// Fits y on the covariates X (rows of individuals, the intercept first) and
// the QTL genotype with priors (QQ, Qq, qq) per individual.
MixtureReference fit_mixture(const std::vector<std::vector<double>>& X,
                             const std::vector<double>& y,
                             const std::vector<std::vector<double>>& priors, QtlEffects effects);

}  // namespace engine::testing::scan
