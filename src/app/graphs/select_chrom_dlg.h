#pragma once
// CSelectChromDlg: which chromosomes the chromosome graph draws and in what
// order, typed as a list of numbers and ranges ("8,2,1,10-12"); a button
// lists the chromosomes' names.

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

class CSelectChromDlg : public platform::ui::Dialog {
 public:
  static constexpr int kList = 1183;
  static constexpr int kCount = 1082;
  static constexpr int kNames = 1117;

  explicit CSelectChromDlg(platform::ui::Window* owner = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;
  void OnOK() override;

  std::vector<std::string> m_names;  // of the chromosomes
  std::vector<int> m_rank;           // in and out: rank per chromosome, 0 not drawn
  std::string m_list;

 private:
  void OnListNames();
};
