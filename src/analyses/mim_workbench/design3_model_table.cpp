/*
 * Prepares one Design III model for each QTL count from 0 to kD3MaxQtl, all sharing one set of
 * markers and trait values, so that a job can pick its model by count. Each model starts with zero
 * effects and the flags of the initial layout.
 */
#include "analyses/mim/half_sib/half_sib_mim.h"
#include "analyses/mim/mim_map_function.h"
#include "analyses/mim_workbench/design3_job_record.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"

void BuildD3ModelTable(const CSourceData& source, int b1Trait, int b2Trait, int generation,
                       double precision, int adjustW, D3ModelTable& table) {
  // The trait numbers go out 1-based: traits 2 and 4 are passed as "3 5". Their order fixes the
  // traitlist columns read below, B1 in 0 and B2 in 1.
  BuildMimData(b1Trait, source, table.markers, FormatText("%d %d", b1Trait + 1, b2Trait + 1));
  const int n = table.markers.indnum;
  CD3Data data;
  data.generation = generation;
  data.b1trait = b1Trait;
  data.b2trait = b2Trait;
  data.indnum = n;
  data.markers = &table.markers;
  data.b1values.resize(n);
  data.b2values.resize(n);
  for (int i = 0; i < n; ++i) {
    data.b1values[i] = table.markers.traitlist[i][0];
    data.b2values[i] = table.markers.traitlist[i][1];
  }
  data.mapfunc = MimMapFunctionFlag(source.m_mapFunction);
  data.precision = precision;
  data.adjustw = adjustW;
  const CD3ModelSpec flags = InitialD3Spec();
  table.models.clear();
  table.pointers.clear();
  for (int m = 0; m <= kD3MaxQtl; ++m) {
    data.qtlnum = m;
    auto model = std::make_unique<CMimDesign3Model>(data);
    model->SetAllEffects(0.0);
    model->SetMainEffects(flags.additive, flags.dominance);
    model->SetEpistasis(flags.aadd, flags.adda);
    // The raw pointer must be taken before the move empties the local owner. Position m in both
    // lists is the model of m QTL.
    table.pointers.push_back(model.get());
    table.models.push_back(std::move(model));
  }
}

CD3ModelSpec InitialD3Spec() {
  CD3ModelSpec spec;
  for (int q = 0; q < kD3MaxQtl; ++q) spec.additive[q] = spec.dominance[q] = 1;
  return spec;
}

double D3CriterionPenalty(int criterionIndex, int n) {
  // The list's indexes 0 to 4 are the criterion codes 1 to 5.
  if (criterionIndex < 0 || criterionIndex > 4) return 0.0;
  return CriterionPenalty(criterionIndex + 1, n, 0.0);
}
