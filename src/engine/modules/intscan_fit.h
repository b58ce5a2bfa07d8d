#pragma once
// The mixture fits of Intscan at one test position: the ECM algorithm for an
// unobserved QTL genotype with the background design as fixed covariates,
// and the result row of likelihood ratios, effects, coefficients of
// determination and normality statistics built from the fits.

namespace engine {

struct genome_node;
struct IntscanRun;

// What one single-trait mixture fit leaves behind.
struct SingleTraitFit {
  int error = 0;           // 0 success; else a sum of 1, 10, 100 and 1000
  double L = 0.0;          // log-likelihood (666.0 after a failure)
  double a = 0.0;          // additive effect (666.0 after a failure)
  double d = 0.0;          // dominance effect (666.0 after a failure)
  double variance = 0.0;   // residual variance sigma^2
  double normality = 0.0;  // n/6 skewness^2 + n/24 excess kurtosis^2 of the residuals
};

// Fits hypothesis h (1 additive effect only, 2 dominance effect only, 3 both;
// backcross-type classes use h = 1) to the response of the individuals in
// use, with the priors of the position in the workspace's C and D and the
// QR factors and residuals of the interval's background fit. The posteriors
// are left in E and F. With run.statistic_only (a permutation scan) the
// normality statistic is not computed and stays 0.
SingleTraitFit ecm_single_trait(IntscanRun& run, int h);

// The single-trait fits this process has run and their passes, for measuring.
struct EcmCounts {
  unsigned long long fits = 0;
  unsigned long long passes = 0;
};
EcmCounts ecm_counts();

// Computes the priors at the position `left` Morgans right of the node's
// marker and `right` Morgans left of the next one (-2.0 for a telomere side),
// or takes them from the run's cache of the scan's position `index`, runs the
// fits of the cross and fills the result row results[1][1..18] (with
// run.statistic_only, entry 1 alone: intercross-type crosses fit the full
// model only).
void test_position(IntscanRun& run, genome_node* node, double left, double right, double L0,
                   int index);

// Appends the table of prior and posterior QTL genotype probabilities of the
// individuals in use to the log file.
void write_genotype_table(const IntscanRun& run);

}  // namespace engine
