/*
 * Takes the traits one at a time: builds a data block for the population at index 0 and that
 * trait, and fits a model without QTL for the baseline log-likelihood. A second model on the same
 * block then has its single QTL moved along the chromosomes and refitted. Each fit gives one
 * output line, whose LR is twice its gain over the baseline.
 */
#include "analyses/multitrait_mim/mim_score_profile.h"

#include <cmath>

#include "analyses/mim/mt_mim_data.h"
#include "analyses/multitrait_mim/mt_mim_sparse_model.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"

namespace {

constexpr double kStep = 0.5;

}  // namespace

void WriteMimScoreProfile(const CSourceData& data, std::ostream& out) {
  for (int t = 0; t < data.m_traitCount; ++t) {
    CMtMimSelection selection;
    selection.popnum = 1;
    selection.popindex = {0};
    selection.traitnum = {1};
    selection.traitindex = {{t}};
    // Declared before the two models that hold its address, so it is destroyed after them.
    CMtMimData block;
    if (BuildMtMimData(data, block, selection) != 0) continue;
    const int qtl_counts[1] = {1};
    CMtMimSparseModel null_model(qtl_counts, &block, "rlt.txt");
    const double l0 = null_model.NullLogLikelihood();
    CMtMimSparseModel model(qtl_counts, &block, "rlt.txt");
    model.SetAllMainEffects(1);
    model.SetAllEpistasis(0);
    out << FormatText("Trait = %d\n", t + 1) << "Position  LR  effect\n";
    for (int c = 0; c < data.m_chromosomeCount; ++c) {
      const int n = data.m_markerCounts[c];
      if (n < 1) continue;
      const double last = data.m_markers[c][n - 1].m_position;
      for (double x = data.m_markers[c][0].m_position; x < last; x += kStep) {
        // Snaps to multiples of 0.5: a first marker at 10.3 gives 10.5, then 10.8 gives 11.0.
        const double position = std::round(x / kStep) * kStep;
        model.SetQtlPositions(0, &c, &position);
        const double l = model.Fit(0, "");
        const auto& effects = model.Pop(0).effect;
        const double effect = effects.empty() || effects[0].empty() ? 0.0 : effects[0][0];
        out << FormatText("%5.2f  %8.3f  %10.5f\n", position, 2.0 * (l - l0), effect);
      }
    }
    out.flush();
  }
}
