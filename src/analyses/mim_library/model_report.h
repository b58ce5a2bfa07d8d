#pragma once
// The report of a library job (its "-o" file; the MIM window's summary reads
// "mimrltM.txt"): six heading lines, of which the sixth states the model's
// log-likelihood, its likelihood ratio against no QTL, its BIC and R2; the
// effect table; the variance-covariance matrix of the effect estimates; and
// the R2 of each effect.
//
// The effect table begins with the line "QTL(pair)     Type     Chrom ..."
// and a rule, and ends with a rule. Each QTL has a row for its additive
// effect and, in three-genotype models, a row for its dominance effect right
// after it, with the words QTL, type, chromosome (from 1), position (cM on
// the user's map: the model's position moved by the map shift), effect, LOD, LR and R2 (the LOD is the sixth word); each epistatic effect
// has a row with the words QTL 1, "*" followed by QTL 2, type, LOD, effect,
// LR and R2 (the LOD is the fourth word). An effect's LR is 2 (ln L of the
// model - ln L with the effect held at zero), its LOD LR / (2 ln 10), its R2
// the share of the trait's variance lost when it is held at zero.
//
// The matrix block runs from the line "This is the Variance-Covariance
// Matrix." and the R2 block from the line "Here are the R2 values" to a
// line of asterisks each.

#include <string>
#include <vector>

#include "analyses/mim_library/library_jobs.h"

namespace mim_library {

// What the heading lines name.
struct ReportHeading {
  int trait = 1;  // 1-based
  std::string trait_name;
  std::string map_file;
  std::string cross_file;
  std::string model_file;
  std::string work_code;
  std::string cross;
  std::string map_function;
  int criterion = 1;
  double penalty = 0.0;
};

// The report of the fitted model from its effect tests and covariance
// matrix (empty when it could not be formed).
std::string ModelReportText(const ReportHeading& heading, const MimSearchModel& model,
                            bool threeGenotype, int individuals, const ModelFit& null_fit,
                            const ModelFit& fit, const EffectTests& tests,
                            const std::vector<double>& covariance, const MapShift& shift);

// The name of a criterion code: "BIC-M0", "AIC", "BIC-M1", "BIC-M2",
// "BIC-M3", "BIC-X"; any other code counts as BIC-M0.
const char* CriterionName(int code);

}  // namespace mim_library
