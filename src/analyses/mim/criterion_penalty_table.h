#pragma once
// The penalties of the model-selection criteria for n individuals, shared by
// the half-sib, Design III and ordinal-trait MIM searches. Entry k belongs to
// criterion code k + 1: 1 BIC-M0 (ln n), 2 AIC (2), 3 BIC-M1 (2 ln(ln n)),
// 4 BIC-M2 (2 ln n), 5 BIC-M3 (3 ln n), 6 BIC-X (0.1 X ln n).
//
// Each entry is kept as a factor and a term of n, and every caller scales by
// its own count (effects per QTL, parameters) before multiplying by the term,
// so that each keeps its own order of multiplication, and with it its last
// bit.

#include <array>

struct CriterionPenaltyTerms {
  double factor = 0.0;
  double term = 0.0;  // of n
};

inline constexpr int kCriterionPenaltyCodes = 6;

std::array<CriterionPenaltyTerms, kCriterionPenaltyCodes> CriterionPenaltyTable(int n, double x);
