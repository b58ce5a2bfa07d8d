/*
 * Moves the multi-trait choices between the dialog's controls and its plain fields. The caller
 * sets the data set before the dialog opens; OnInitDialog words the hypothesis group for the cross
 * and then fills the controls from the fields. OK copies the controls back and closes only when
 * the trait list passes its check. Without a data set the dialog still opens, showing a total of
 * 0.
 */
#include "app/scan/multi_trait_setting_dlg.h"

#include "app/shell/number_boxes.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "platform/message_box.h"
#include "resources/resource_ids.h"

std::string TraitListText(const CSourceData& data) {
  std::string text;
  // The index counts from 0 and the shown number from 1, so t = 9 is listed as 10.
  for (int t = 0; t < data.TraitsInMemory(); ++t)
    text += FormatText("%3d -------- %s     \r\n", t + 1, data.m_traits[t].m_name.c_str());
  return text;
}

CMultiTraitSettingDlg::CMultiTraitSettingDlg(platform::ui::Window* owner)
    : Dialog(resources::kMultiTraitSettingDialog, owner) {
  OnNotification(kTraitListButton, platform::ui::Notify::kClicked, [this] { ShowTraitList(); });
}

void CMultiTraitSettingDlg::DoDataExchange(platform::ui::DataExchange& exchange) {
  exchange.Radio(kImMethod, m_imcim);
  exchange.Radio(kHypothesis, m_hypo);
  exchange.Text(kTraitList, m_traitlist);
  exchange.Check(kPairwise, m_pairwise);
}

bool CMultiTraitSettingDlg::OnInitDialog() {
  // A null data set takes the wording of a cross that is not F2-type.
  AdaptToCross(m_pSrcData != nullptr && m_pSrcData->IsF2TypeCross() != 0);
  const int traits = m_pSrcData != nullptr ? m_pSrcData->m_traitCount : 0;
  SetItemText(kTraitsGroup, FormatText("Traits selection (total traits = %d)", traits));
  UpdateData(false);
  return true;
}

// An F2-type cross tests a and d, dominance, additivity or GxE; any other
// cross its additive effect or GxE ("H4" stays in both).
void CMultiTraitSettingDlg::AdaptToCross(bool f2_type) {
  SetItemText(kHypothesis, f2_type ? "H3:H0" : "H1:H0");
  SetItemText(kFirstDefinition, f2_type ? "H0:    a=0 and d=0" : "H0:    a=0");
  SetItemText(kFirstDefinition + 1, f2_type ? "H1:    a<>0 and d=0" : "H1:    a<>0");
  SetItemText(kFirstTestLabel, f2_type ? "Test a and d" : "Test additive");
  for (int id : {kHypothesis + 1, kHypothesis + 2, kFirstDefinition + 2, kFirstDefinition + 3,
                 kFirstTestLabel + 1, kFirstTestLabel + 2})
    EnableItem(id, f2_type);
}

void CMultiTraitSettingDlg::OnOK() {
  // Either failure leaves the dialog open, and the list is checked only once the transfer has
  // succeeded.
  if (!UpdateData(true) || !ReadNumberRangeTextBox(*this, kTraitList, "Traits")) return;
  EndDialog(platform::IDOK);
}

void CMultiTraitSettingDlg::ShowTraitList() {
  if (m_pSrcData != nullptr) platform::MessageBox(TraitListText(*m_pSrcData));
}
