/*
 * Carries the six choices between the radio groups and the members, each group named by one
 * control id, in whichever direction the exchange runs.
 */
#include "app/graphs/hypothesis_dlg.h"

#include "resources/result_graph_ids.h"

CHypothesisDlg::CHypothesisDlg(platform::ui::Window* owner)
    : Dialog(resources::kHypothesisDialog, owner) {}

void CHypothesisDlg::DoDataExchange(platform::ui::DataExchange& exchange) {
  exchange.Radio(1087, m_testidx);
  exchange.Radio(1090, m_addidx);
  exchange.Radio(1095, m_domidx);
  exchange.Radio(1144, m_sidx);
  exchange.Radio(1147, m_r2idx);
  exchange.Radio(1151, m_tr2idx);
}
