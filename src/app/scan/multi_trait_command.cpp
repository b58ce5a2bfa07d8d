// The document's Method > Multiple Traits IM-CIM Analysis.

#include "analyses/scan/multi_trait_setting.h"
#include "app/scan/multi_trait_setting_dlg.h"
#include "app/shell/document.h"
#include "dataset/source_data.h"
#include "platform/message_box.h"

// Without a data set nothing happens. The tree selection is remembered before the dialog opens, so
// m_treememo is updated even when the user cancels.
void CVeltrixpadDoc::OnMethodMultiTraits() {
  if (!m_pSrcData) return;
  m_treememo = m_treesel;
  CMultiTraitSettingDlg dialog;
  dialog.m_pSrcData = m_pSrcData.get();
  if (dialog.DoModal() != platform::IDOK) return;
  StartMultiTraitMethod(dialog);
}

bool CVeltrixpadDoc::StartMultiTraitMethod(const CMultiTraitSettingDlg& answers) {
  if (!m_pSrcData) return false;
  CSourceData& data = *m_pSrcData;
  m_mtpairwise = answers.m_pairwise;
  m_mtlist = answers.m_traitlist;
  // The selection goes into the data set first, because the count below reads it from there; a
  // refused choice leaves the new list and flags stored.
  m_mtflags = SelectTraitsByList(data, m_mtlist);
  if (data.CountSelectedTraits() <= 1) {
    platform::MessageBox("You should choose more than one trait for multiple-trait analysis! ");
    return false;
  }
  m_mtcode = MultiTraitHypothesisCode(answers.m_hypo, data.IsF2TypeCross() != 0);
  // The window reads the pairs from the document when it opens, and only in pairwise mode, so
  // otherwise the earlier ones may stay.
  if (m_mtpairwise == 1) {
    m_mtpairs = SelectedTraitPairs(data);
    m_mtpairnum = static_cast<int>(m_mtpairs.size());
  }
  m_runstate = 0;
  m_mtcim = answers.m_imcim;
  m_method = m_mtcim == 1 ? 7 : 6;
  UpdateTitle();
  return m_mtcim == 1 ? ShowMultiTraitCimView() : ShowMultiTraitImView();
}
