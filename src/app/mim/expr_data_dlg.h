#pragma once
// Dialog 140 "EQTL Working Dialog": turns a GEO SOFT platform file
// (chosen with "Browe...") into the trait list "Traits.txt" in the current
// folder (import_export/soft_platform_traits.h) when OK is pressed. The
// edit beside "Search String" is not used.

#include <string>

#include "platform/ui/dialog.h"

class CExprDataDlg : public platform::ui::Dialog {
 public:
  static constexpr int kBrowse = 1123;
  static constexpr int kStatus = 1137;
  static constexpr int kSearchString = 1031;

  explicit CExprDataDlg(platform::ui::Window* owner = nullptr);

  void DoDataExchange(platform::ui::DataExchange& exchange) override;
  void OnOK() override;

  std::string m_platformFile;
  std::string m_status;

 private:
  void OnBrowse();
};
