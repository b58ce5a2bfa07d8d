// Effect tests and position optimisation of the half-sib MIM models, and the
// criteria's penalties.

#include <cmath>
#include <cstdio>

#include "analyses/mim/criterion_penalty_table.h"
#include "analyses/mim/half_sib/half_sib_mim.h"
#include "foundation/format_text.h"

double CriterionPenalty(int code, int n, double x) {
  // Any other code is the first criterion's.
  const int index = code >= 1 && code <= kCriterionPenaltyCodes ? code - 1 : 0;
  // With n = 100, code 5 gives 3 x 4.605 = 13.82, while code 2 gives 2 whatever n is.
  const CriterionPenaltyTerms terms = CriterionPenaltyTable(n, x)[index];
  // BIC-X multiplies in its own order: ln n x X x 0.1.
  if (code == 6) return terms.term * x * 0.1;
  return terms.factor * terms.term;
}

// The report is opened before any fitting, so a file that cannot be created returns false without
// the cost of a fit.
bool WriteEffectTestsDense(CMtMimModel& model, std::span<const MtMimQtlList> qtl,
                           std::span<const MtMimPairList> pairs) {
  std::FILE* out = std::fopen(kEffectTestFileName, "w");
  if (out == nullptr) return false;
  std::fputs("Num   QTL1   QTL2       LR        Type\n--------------\n", out);
  // The whole model is fitted first because every restricted fit below is compared with this
  // value.
  const double full = FitWholeMtModel(model, qtl, pairs);
  int number = 1;
  ForEachEffectHeldAtZero(model, nullptr, nullptr, [&](int p, int, int e, double restricted) {
    // A failed fit still takes a number, and its row shows the model's message in place of a
    // ratio.
    if (std::isnan(full) || std::isnan(restricted)) {
      std::fputs(FormatText("%2d     %s\n", number++, model.FitMessage().c_str()).c_str(), out);
      return;
    }
    // A main effect names its QTL, a pair effect both of the pair's.
    const MtMimEffectDescriptor& d = model.Pop(p).descriptors[model.Pop(p).includedEffects[e]];
    // A negative second QTL marks a main effect and prints as X. The ratio is twice the drop in
    // log-likelihood: -100 in full and -103 restricted give 6.
    const std::string second = d.qtl2 < 0 ? std::string("X") : FormatText("%2d", d.qtl2 + 1);
    std::fputs(FormatText("%2d     %2d     %2s   %10.4f   %s\n", number++, d.qtl1 + 1,
                          second.c_str(), 2.0 * (full - restricted), model.KindName(d.kind).c_str())
                   .c_str(),
               out);
  });
  std::fclose(out);
  return true;
}

bool WriteEffectTestsSparse(CMtMimSparseModel& model, std::span<const MtMimQtlList> qtl,
                            std::span<const MtMimPairList> pairs) {
  // Creates or empties the report and closes it again, because the calls below receive the file by
  // name, not as an open stream.
  std::FILE* created = std::fopen(kEffectTestFileName, "w");
  if (created == nullptr) return false;
  std::fclose(created);
  const double full = FitFinalMtModel(model, qtl, pairs, kEffectTestFileName);
  TestIncludedEffects(model, full, kEffectTestFileName, nullptr, nullptr);
  return true;
}

double OptimizeMtQtlPositions(CMtMimModelBase& model, std::span<MtMimQtlList> qtl,
                              std::span<const MtMimPairList> pairs, const std::string& reportFile,
                              const CSourceData& source, double step) {
  // The positions are settled before the refit, so the returned value belongs to the model at the
  // positions left in the list.
  MoveQtlToBestPositions(model, qtl, pairs, source, step, reportFile, nullptr, nullptr);
  return FitWholeMtModel(model, qtl, pairs);
}
