/*
 * Takes the logarithm of n once and pairs each criterion's factor with its term.
 */
#include "analyses/mim/criterion_penalty_table.h"

#include <cmath>

std::array<CriterionPenaltyTerms, kCriterionPenaltyCodes> CriterionPenaltyTable(int n, double x) {
  const double ln = std::log(static_cast<double>(n));
  return {{{1.0, ln}, {2.0, 1.0}, {2.0, std::log(ln)}, {2.0, ln}, {3.0, ln}, {0.1 * x, ln}}};
}
