// The MIM window's commands that start with a dialog: New Model (Create New
// MIM Model, then for the MIM forward search its parameters) and Refine
// Model, each turned into a model or a job. On half-sib data read without
// their probability grid, which no job can fit, both are refused before
// their dialogs are filled in.

#include "analyses/scan/map_reading_note.h"
#include "app/mim/create_new_mim_model_dlg.h"
#include "app/mim/mim_window.h"
#include "app/mim/model_selection_criterion_dlgs.h"
#include "app/mim/refine_mim_model_dlg.h"
#include "app/shell/document.h"
#include "dataset/half_sib_grid_absence.h"
#include "dataset/source_data.h"
#include "platform/message_box.h"

namespace {

// The refine job of the dialog's function and kind.
int RefineJobOf(const CRefineMimModelDlg& dialog) {
  switch (dialog.m_function) {
    case CRefineMimModelDlg::kOptimize:
      return kMimOptimize;
    case CRefineMimModelDlg::kSearchNew:
      return dialog.m_newKind == 0 ? kMimAddQtl : kMimAddEpistasis;
    default:
      return dialog.m_testKind == 0 ? kMimTestQtl : kMimTestEpistasis;
  }
}

}  // namespace

bool CVeltrixpadForm4View::RefusedWithoutHalfSibGrid() {
  const std::string missing = MissingHalfSibGridMessage(Data());
  if (missing.empty()) return false;
  platform::MessageBox(missing);
  return true;
}

bool CVeltrixpadForm4View::RefusedWithoutEngineMap() {
  if (design3_ || Data().m_halfSib == 1) return false;
  const std::string refusal = EngineMapRefusal(Data());
  if (refusal.empty()) return false;
  platform::MessageBox(refusal);
  return true;
}

void CVeltrixpadForm4View::OnNewModel() {
  if (running_ || RefusedWithoutHalfSibGrid() || RefusedWithoutEngineMap()) return;
  if (!design3_ && !ChooseFirstModel()) return;
  CMimSearchParamsDlg search(this);
  search.m_criterionCode = design3_ ? criterion_ : 7;
  search.m_walkSpeed = walkSpeed_;
  search.m_genotypeClasses = dominance_ == 1 ? 3 : 2;
  search.m_pData = data_.get();
  if (search.DoModal() != platform::IDOK) return;
  StartNewModelSearch(search.m_criterionCode, search.m_walkSpeed, search.m_xValue);
}

bool CVeltrixpadForm4View::ChooseFirstModel() {
  CNewMimModelDlg dialog(this);
  dialog.m_pData = data_.get();
  dialog.m_trait = trait_;
  dialog.m_maxQtlCount = DefaultMaxQtlCount(Data());
  if (dialog.DoModal() != platform::IDOK) return false;
  if (dialog.m_method == CNewMimModelDlg::kMimForwardSearch) return true;
  if (dialog.m_qtl.empty()) return false;
  if (models_.Full()) {
    platform::MessageBox(kTooManyModels);
    return false;
  }
  MimModel model;
  model.qtl = dialog.m_qtl;
  for (CMimQtlRow& row : model.qtl) row.additive = row.dominance = kMimStartEffect;
  model.pairs = dialog.m_pairs;
  models_.Current() = std::move(model);
  AddModel();
  return false;
}

void CVeltrixpadForm4View::OnRefineModel() {
  if (running_ || !models_.HasCurrent() || models_.Current().QtlCount() == 0) return;
  if (RefusedWithoutHalfSibGrid()) return;
  const MimModel& model = models_.Current();
  CRefineMimModelDlg dialog(this);
  dialog.m_qtlCount = model.QtlCount();
  dialog.m_pairCount = model.PairCount();
  dialog.m_design3 = design3_ ? 1 : 0;
  dialog.m_genotypeClasses = dominance_ == 1 ? 3 : 2;
  dialog.m_pData = data_.get();
  dialog.m_crossType = Data().m_crossType;
  if (dialog.DoModal() != platform::IDOK) return;
  MimRefineChoice choice;
  choice.job = RefineJobOf(dialog);
  choice.criterion = dialog.m_criterionIndex + 1;
  choice.walkSpeed = dialog.m_walkSpeed;
  choice.x = dialog.m_x;
  choice.exclusionWindow = dialog.m_windowSize;
  choice.optimizeInProcess = dialog.m_testMainAndEpistatic;
  choice.epistasisSearchKind = dialog.m_scanType;
  choice.backwardMode = dialog.m_onlyWithoutInteraction;
  choice.produceGraph = dialog.m_produceGraph;
  choice.d3Thresholds = dialog.m_thresholds;
  StartRefineJob(choice);
}

// The criterion button belongs to the Design III path; on one population it
// does nothing.
void CVeltrixpadForm4View::OnCriterion() {
  if (design3_) OnD3Criterion();
}
