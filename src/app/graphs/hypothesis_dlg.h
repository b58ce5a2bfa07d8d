#pragma once
// CHypothesisDlg: which test the result graph's profiles show and which
// columns its effect kinds read (additive, dominance, S, R2 and TR2), each
// a group of radio buttons.

#include "platform/ui/dialog.h"

class CHypothesisDlg : public platform::ui::Dialog {
 public:
  explicit CHypothesisDlg(platform::ui::Window* owner = nullptr);

  void DoDataExchange(platform::ui::DataExchange& exchange) override;

  int m_testidx = 0;  // 0 H0:H3, 1 H1:H3, 2 H2:H3, 3 H0:H1, 4 H0:H2, 5 G x E
  int m_addidx = 0;
  int m_domidx = 0;
  int m_sidx = 0;
  int m_r2idx = 0;
  int m_tr2idx = 0;
};
