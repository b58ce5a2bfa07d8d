/*
 * Lets the user type the numbers of other traits and hands the text back in m_list, with its
 * ranges unexpanded. The caller sets m_pData and may preset m_list; with no data set the total
 * reads 0 and the list button does nothing.
 */
#include "app/scan/other_trait_select_dlg.h"

#include "app/shell/number_boxes.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "platform/message_box.h"
#include "resources/resource_ids.h"

std::string OtherTraitListText(const CSourceData& data) {
  std::string text;
  for (int k = 0; k < data.m_otherTraitCount; ++k)
    text += FormatText("%3d -------- %s     \r\n", k + 1, data.m_otherTraits[k].m_name.c_str());
  return text;
}

COtherTraitSelectDlg::COtherTraitSelectDlg(platform::ui::Window* owner)
    : Dialog(resources::kOtherTraitSelectDialog, owner) {
  OnNotification(kListButton, platform::ui::Notify::kClicked, [this] { ShowOtherTraitList(); });
}

void COtherTraitSelectDlg::DoDataExchange(platform::ui::DataExchange& exchange) {
  exchange.Text(kListEdit, m_list);
}

bool COtherTraitSelectDlg::OnInitDialog() {
  const int count = m_pData != nullptr ? m_pData->m_otherTraitCount : 0;
  SetItemText(kGroupBox, FormatText("Other Traits selection (total otraits = %d)", count));
  UpdateData(false);
  return true;
}

void COtherTraitSelectDlg::OnOK() {
  // The transfer fills m_list before the check, so it can hold a refused list while the dialog
  // stays open; callers should read it only after IDOK.
  if (!UpdateData(true) || !ReadNumberRangeTextBox(*this, kListEdit, "Other traits")) return;
  EndDialog(platform::IDOK);
}

void COtherTraitSelectDlg::ShowOtherTraitList() {
  if (m_pData != nullptr) platform::MessageBox(OtherTraitListText(*m_pData));
}
