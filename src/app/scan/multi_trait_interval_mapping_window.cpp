/*
 * Supplies the interval-mapping parts of the shared form; its settings button works only when the
 * data set has other traits to choose from.
 */
#include "app/scan/multi_trait_interval_mapping_window.h"

#include "analyses/scan/other_trait_marks.h"
#include "app/scan/other_trait_select_dlg.h"
#include "dataset/source_data.h"
#include "resources/resource_ids.h"

CVeltrixpadForm6View::CVeltrixpadForm6View(CVeltrixpadDoc& doc, const EngineDrivers& drivers)
    : MultiTraitScanForm({resources::kMultiTraitImForm, kStart, kClose, kOtherTraits,
                          MappingMethod::kInterval, "\r\n"},
                         doc, drivers) {}

bool CVeltrixpadForm6View::SettingsAvailable() const {
  return Data() && Data()->m_otherTraitCount > 0;
}

// Cancel leaves the list and marks alone. After OK the marks in the shared data set are renewed to
// agree with m_otraitlist.
void CVeltrixpadForm6View::OnSettings() {
  if (!UpdateData(true) || !Data()) return;
  COtherTraitSelectDlg dialog(this);
  dialog.m_pData = Data().get();
  dialog.m_list = m_otraitlist;
  if (dialog.DoModal() != platform::IDOK) return;
  m_otraitlist = dialog.m_list;
  MarkChosenOtherTraits(*Data(), m_otraitlist);
}
